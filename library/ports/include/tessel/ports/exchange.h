// The exchange port of the material stream: the polymer reverse-flow port with solid substreams of
// two kinds (NC and CI), their particle size distributions and component attribute arrays, and the
// simulation globals that name the attribute components and elements and the interval counts.
#pragma once
#include "tessel/ports/material.h"

// Adds solid substreams to the reverse-flow polymer port through one list of member rows. The list
// brings in the simulation globals, then the component lists and index sets, then the arrays sized
// by them; flow, composition, volume and enthalpy are mass-based for NC and molar for CI. Extents
// depend on sets held partly in the port and partly in the simulation, so both must hold their
// values before the arrays can have the right size. QX_COMMA stands for the comma inside a
// template argument list, since a bare comma there would split the row's arguments.
#define QX_TVPORT_ISS QX_ARRAY_ISS<QX_COMPONENTATTRIBUTE QX_COMMA QX_COMPONENTATTRIBUTE>
// A CI attribute array over (CISOLID, its components global, CAUSRATTS).
#define QX_TVPORT_CAUSR(M, NAME)                                                         \
    M(QX_TVPORT_ISS, NAME, #NAME " attributes", 0,                                       \
      QX_SizedBy(NAME.SetDim(CISOLID, *NAME##COMPS, *CAUSRATTS)))
// An NC analysis array over (NCSOLID, its components global, its elements global).
#define QX_TVPORT_ANALYSIS(M, NAME)                                                      \
    M(QX_TVPORT_ISS, NAME, #NAME, 0, QX_SizedBy(NAME.SetDim(NCSOLID, *NAME##COMPS, *NAME##ATTS)))

// The helper rows find their globals by name pasting: QX_TVPORT_CAUSR(M, CAUSR1) sizes CAUSR1 by
// CISOLID, *CAUSR1COMPS and *CAUSRATTS. A new CI attribute therefore needs its own COMPS row, and
// a new analysis needs both a COMPS and an ATTS row; renaming a global without its array breaks
// the expansion. With 2 members in CISOLID, 3 in *CAUSR1COMPS and 4 in *CAUSRATTS, the array spans
// 2 * 3 * 4 = 24 elements, and an empty set in any place leaves none. The CAUSR arrays share
// CAUSRATTS, so a change to it alters the extent of them all.
#define QX_TVPORT_MEMBERS(M)                                                                              \
    M(QX_Global<QX_STRINGSET>,        CAUSR1COMPS,   "Components with CAUSR1 attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSR2COMPS,   "Components with CAUSR2 attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSR3COMPS,   "Components with CAUSR3 attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSR4COMPS,   "Components with CAUSR4 attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSR5COMPS,   "Components with CAUSR5 attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSRACOMPS,   "Components with CAUSRA attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSRATTS,     nullptr, 0)                                          \
    M(QX_Global<QX_STRINGSET>,        CAUSRBCOMPS,   "Components with CAUSRB attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSRCCOMPS,   "Components with CAUSRC attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSRDCOMPS,   "Components with CAUSRD attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        CAUSRECOMPS,   "Components with CAUSRE attribute", 0)               \
    M(QX_Global<QX_STRINGSET>,        GENANALATTS,   nullptr, 0)                                          \
    M(QX_Global<QX_STRINGSET>,        GENANALCOMPS,  "Components with GENANAL attribute", 0)              \
    M(QX_Global<QX_INTEGERPARAMETER>, NINTERVALSCI,  "Number of intervals for CI substreams", 0)          \
    M(QX_Global<QX_INTEGERPARAMETER>, NINTERVALSNC,  "Number of intervals for NC substreams", 0)          \
    M(QX_Global<QX_STRINGSET>,        PROXANALATTS,  nullptr, 0)                                          \
    M(QX_Global<QX_STRINGSET>,        PROXANALCOMPS, "Components with PROXANAL attribute", 0)             \
    M(QX_Global<QX_STRINGSET>,        SULFANALATTS,  nullptr, 0)                                          \
    M(QX_Global<QX_STRINGSET>,        SULFANALCOMPS, "Components with SULFANAL attribute", 0)             \
    M(QX_Global<QX_STRINGSET>,        ULTANALATTS,   nullptr, 0)                                          \
    M(QX_Global<QX_STRINGSET>,        ULTANALCOMPS,  "Components with ULTANAL attribute", 0)              \
    M(QX_COMPONENTLISTNAME, NCSOLIDS, nullptr, 0)                                                         \
    M(QX_COMPONENTLISTNAME, CISOLIDS, nullptr, 0)                                                         \
    M(QX_INTEGERSET,        NCSOLID,  nullptr, 0)                                                         \
    M(QX_INTEGERSET,        CISOLID,  nullptr, 0)                                                         \
    M(QX_INTEGERPARAMETER,  PSDCI,    nullptr, 0)                                                         \
    M(QX_INTEGERPARAMETER,  PSDNC,    nullptr, 0)                                                         \
    M(QX_ARRAY_I<QX_TEMPERATURE QX_COMMA QX_TEMPERATURE>, T_NC, "Temperature", 0,                         \
      QX_SizedBy(T_NC.SetDim(NCSOLID)))                                                                   \
    M(QX_ARRAY_I<QX_FLOW_MASS QX_COMMA QX_FLOW_MASS>, FM_NC, "Mass flow rate", 0,                         \
      QX_SizedBy(FM_NC.SetDim(NCSOLID)))                                                                  \
    M(QX_ARRAY_IS<QX_MASSFRACTION QX_COMMA QX_MASSFRACTION>, ZM_NC, "Mass fractions", 0,                  \
      QX_SizedBy(ZM_NC.SetDim(NCSOLID, NCSOLIDS.Components())))                                           \
    M(QX_ARRAY_I<QX_VOL_MASS QX_COMMA QX_VOL_MASS>, VM_NC, "Mass specific volume", 0,                     \
      QX_SizedBy(VM_NC.SetDim(NCSOLID)))                                                                  \
    M(QX_ARRAY_I<QX_ENTH_MASS QX_COMMA QX_ENTH_MASS>, HM_NC, "Mass specific enthalpy", 0,                 \
      QX_SizedBy(HM_NC.SetDim(NCSOLID)))                                                                  \
    M(QX_ARRAY_II<QX_MASSFRACTION QX_COMMA QX_MASSFRACTION>, PSD_NC, "PSD weight fractions", 0,           \
      QX_IndexedBy1(QX_PSD_NC_SET2, PSD_NC.SetDim(NCSOLID, QX_PSD_NC_SET2)))                              \
    M(QX_INTEGERSET, QX_PSD_NC_SET2, nullptr, 0, QX_IndexSetOption)                                       \
    QX_TVPORT_ANALYSIS(M, PROXANAL)                                                                       \
    QX_TVPORT_ANALYSIS(M, ULTANAL)                                                                        \
    QX_TVPORT_ANALYSIS(M, SULFANAL)                                                                       \
    QX_TVPORT_ANALYSIS(M, GENANAL)                                                                        \
    M(QX_ARRAY_I<QX_TEMPERATURE QX_COMMA QX_TEMPERATURE>, T_CI, "Temperature", 0,                         \
      QX_SizedBy(T_CI.SetDim(CISOLID)))                                                                   \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, F_CI, "Molar flow rate", 0,                           \
      QX_SizedBy(F_CI.SetDim(CISOLID)))                                                                   \
    M(QX_ARRAY_IS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Z_CI, "Mole fractions", 0,                   \
      QX_SizedBy(Z_CI.SetDim(CISOLID, CISOLIDS.Components())))                                            \
    M(QX_ARRAY_I<QX_VOL_MOL QX_COMMA QX_VOL_MOL>, V_CI, "Molar volume", 0,                                \
      QX_SizedBy(V_CI.SetDim(CISOLID)))                                                                   \
    M(QX_ARRAY_I<QX_ENTH_MOL QX_COMMA QX_ENTH_MOL>, H_CI, "Molar enthalpy", 0,                            \
      QX_SizedBy(H_CI.SetDim(CISOLID)))                                                                   \
    M(QX_ARRAY_II<QX_MASSFRACTION QX_COMMA QX_MASSFRACTION>, PSD_CI, "PSD weight fractions", 0,           \
      QX_IndexedBy1(QX_PSD_CI_SET2, PSD_CI.SetDim(CISOLID, QX_PSD_CI_SET2)))                              \
    M(QX_INTEGERSET, QX_PSD_CI_SET2, nullptr, 0, QX_IndexSetOption)                                       \
    QX_TVPORT_CAUSR(M, CAUSR1)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSR2)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSR3)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSR4)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSR5)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSRA)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSRB)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSRC)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSRD)                                                                            \
    QX_TVPORT_CAUSR(M, CAUSRE)

// The first index of every solid array is the substream, so one port can carry several, where
// QX_SOLIDPORT holds a single substream in plain variables. NC and CI arrays run over separate
// sets: element 1 of FM_NC and element 1 of F_CI have no connection. Each substream has its own
// temperature in T_NC or T_CI, apart from the TREV of the reverse flow. Compositions also take
// their components from the substream kind's own list, NCSOLIDS or CISOLIDS, and not from
// m_ComponentList.
class TESSEL_API QX_TVPORT : public QX_MATERIALPORTRPREV {
    // The second argument repeats the base from the class head, so a change of base must be made
    // in both places. The third passes the list's name without calling it, which leaves
    // QX_CONTAINER to apply it to a row macro. The base matters for more than the reverse flow: it
    // also supplies the polymer arrays, SLIP, AV and the temperature limits.
    QX_CONTAINER(QX_TVPORT, QX_MATERIALPORTRPREV, QX_TVPORT_MEMBERS)
    void IndexSets(tessel::frame::Assigner& a);
    // A plain call on a QX_TVPORT finds this function and not the one of the same name in
    // QX_MATERIALPORTRPREV; code that wants the base's must name the base class. PSD_NC and PSD_CI
    // take their second dimension from QX_PSD_NC_SET2 and QX_PSD_CI_SET2, not from an interval
    // count, so a new value in NINTERVALSNC or NINTERVALSCI changes an extent only once the
    // matching set has been filled again.
    void Assignments(tessel::frame::Assigner& a);
};
