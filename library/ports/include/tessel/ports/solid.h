// The solid port: the mole-fraction port with one solid substream, its particle size distribution
// and component attribute arrays, whose names, interval counts and component sets come from the
// options of the port's component list.
#pragma once
#include "tessel/ports/material.h"

// An attribute array over (its own component set, CAUSRELEMENTS), with that set's row after it.
#define QX_SOLIDPORT_ATTRIBUTE(M, NAME)                                                                   \
    M(QX_ARRAY_SS<QX_COMPONENTATTRIBUTE QX_COMMA QX_COMPONENTATTRIBUTE>, NAME, #NAME, 0,                  \
      QX_IndexedBy1(QX_##NAME##_SET1, NAME.SetDim(QX_##NAME##_SET1, CAUSRELEMENTS)))                       \
    M(QX_STRINGSET, QX_##NAME##_SET1, nullptr, 0, QX_IndexSetOption)
// An analysis array over (its own component set, its own attribute set).
#define QX_SOLIDPORT_ANALYSIS(M, NAME)                                                                    \
    M(QX_ARRAY_SS<QX_COMPONENTATTRIBUTE QX_COMMA QX_COMPONENTATTRIBUTE>, NAME, #NAME, 0,                  \
      QX_IndexedBy2(QX_##NAME##_SET1, QX_##NAME##_SET2, NAME.SetDim(QX_##NAME##_SET1, QX_##NAME##_SET2)))  \
    M(QX_STRINGSET, QX_##NAME##_SET1, nullptr, 0, QX_IndexSetOption)                                      \
    M(QX_STRINGSET, QX_##NAME##_SET2, nullptr, 0, QX_IndexSetOption)

// SIZES runs over INTERVALS1 and PSDZW over INTERVALS, so the two may differ in length and neither
// should be walked with the other's set. Each attribute row pastes its own component set, CAUSR1
// giving QX_CAUSR1_SET1, but all of them, CACLASS0 included, share CAUSRELEMENTS as second
// dimension. An analysis row pastes a second set too, as in QX_PROXANAL_SET2. That makes 11 + 4 *
// 2 = 19 index sets to fill. With 2 components in QX_CAUSR1_SET1 and 5 names in CAUSRELEMENTS,
// CAUSR1 spans 10 elements.
#define QX_SOLIDPORT_MEMBERS(M)                                                                           \
    M(QX_SUBSTREAMTYPES,     SUBSTREAMTYPE, "Substream type", 0)                                          \
    M(QX_SUBSTREAMNAMESTYPE, SUBSTREAMNAME, "Substream Name", 0)                                          \
    M(QX_FLOW_MASS,          FM,            "Mass flow rate for SubstreamType=NC", 0)                     \
    M(QX_ARRAY_S<QX_MASSFRACTION QX_COMMA QX_MASSFRACTION>, ZM, "Mass fractions for SubstreamType=NC", 0,  \
      QX_SizedBy(ZM.SetDim(m_ComponentList)))                                                             \
    M(QX_VOL_MASS,           VM,            "Mass specific volume for SubstreamType=NC", 0)               \
    M(QX_ENTH_MASS,          HM,            "Mass specific enthalpy for SubstreamType=NC", 0)             \
    M(QX_STRINGPARAMETER,    PSDNAME,       "Name of the PSD", 0)                                         \
    M(QX_INTEGERPARAMETER,   NINTERVALS,    "Number of PSD intervals", 0)                                 \
    M(QX_INTEGERSET,         INTERVALS,     nullptr, 0)                                                   \
    M(QX_INTEGERSET,         INTERVALS1,    nullptr, 0)                                                   \
    M(QX_ARRAY_I<QX_LENGTHPARAMETER QX_COMMA QX_LENGTHPARAMETER>, SIZES, "PSD size range", 0,             \
      QX_SizedBy(SIZES.SetDim(INTERVALS1)))                                                               \
    M(QX_ARRAY_I<QX_FRACTION QX_COMMA QX_FRACTION>, PSDZW, "PSD weight fractions", 0,                     \
      QX_SizedBy(PSDZW.SetDim(INTERVALS)))                                                                \
    M(QX_STRINGSET,          CAUSRELEMENTS, "Names of Comp. Attr. Elements", 0)                           \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSR1)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSR2)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSR3)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSR4)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSR5)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSRA)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSRB)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSRC)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSRD)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CAUSRE)                                                                     \
    QX_SOLIDPORT_ATTRIBUTE(M, CACLASS0)                                                                   \
    QX_SOLIDPORT_ANALYSIS(M, PROXANAL)                                                                    \
    QX_SOLIDPORT_ANALYSIS(M, ULTANAL)                                                                     \
    QX_SOLIDPORT_ANALYSIS(M, SULFANAL)                                                                    \
    QX_SOLIDPORT_ANALYSIS(M, GENANAL)

// Holds one substream whose kind is data, in SUBSTREAMTYPE, and not part of the type. FM, ZM, VM
// and HM are declared for every kind although their descriptions tie them to NC, so code must look
// at SUBSTREAMTYPE before it gives them meaning. ZM spans the port's whole component list, unlike
// ZM_NC in QX_TVPORT, which spans the NC components.
class TESSEL_API QX_SOLIDPORT : public QX_MOLEFRACTIONPORT {
    // The base is the mole-fraction port, so this port has neither AV nor the temperature limits,
    // and it cannot be passed where a QX_MATERIALPORT is expected.
    QX_CONTAINER(QX_SOLIDPORT, QX_MOLEFRACTIONPORT, QX_SOLIDPORT_MEMBERS)
    void IndexSets(tessel::frame::Assigner& a);
    // The attribute arrays can be sized only from sets that are already filled, and those sets are
    // the port's own members, where QX_TVPORT reads simulation globals. Two solid ports can
    // therefore differ in the extents of the same array, so take the index sets from the port
    // being read and not from its neighbour.
    void Assignments(tessel::frame::Assigner& a);
};
