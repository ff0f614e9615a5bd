// The material port family: the mole-fraction port and the material ports grown from it, with the
// reverse-flow variants and the two that carry an extra constraint variable. Ports only carry
// variables; the models that hold or connect to them write the equations.
#pragma once
#include "stratum.h"
#include "tessel/frame/container.h"
#include "tessel/frame/mainport.h"
#include "tessel/members/instances.h"

// Grows a family of ports by inheritance, each level adding its member rows through QX_CONTAINER.
// The main line runs from the mole-fraction port through QX_MATERIALPORT and QX_MATERIALPORTR to
// the polymer port, and the reverse-flow rows are then applied to each of the last three. A row
// gives type, name, description or nullptr and, for an array, the sets that size it.
#define QX_MOLEFRACTIONPORT_MEMBERS(M) \
    M(QX_VOL_MOL, V, "Molar Volume", 0)

class TESSEL_API QX_MOLEFRACTIONPORT : public QX_MAINPORT {
    QX_CONTAINER(QX_MOLEFRACTIONPORT, QX_MAINPORT, QX_MOLEFRACTIONPORT_MEMBERS)
};

// T_MAX and T_MIN are QX_Global rows, so the limits, in degrees Celsius, belong to the simulation
// and are shared between ports, while AV is the port's own.
#define QX_MATERIALPORT_MEMBERS(M)                                                      \
    M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)             \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)             \
    M(QX_FRACTION, AV, nullptr, 0)

class TESSEL_API QX_MATERIALPORT : public QX_MOLEFRACTIONPORT {
    QX_CONTAINER(QX_MATERIALPORT, QX_MOLEFRACTIONPORT, QX_MATERIALPORT_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// SLIP enters the family here, so ports derived from QX_MATERIALPORTR have it and
// QX_MATERIALPORTREV, which derives from QX_MATERIALPORT, does not.
#define QX_MATERIALPORTR_MEMBERS(M) \
    M(QX_NOTYPE, SLIP, nullptr, 0)

class TESSEL_API QX_MATERIALPORTR : public QX_MATERIALPORT {
    QX_CONTAINER(QX_MATERIALPORTR, QX_MATERIALPORT, QX_MATERIALPORTR_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// The polymer attribute sets stay empty until the holder assigns them.
#define QX_MATERIALPORTRP_MEMBERS(M)                                                                     \
    M(QX_STRINGSET,  SEGMENTS,    nullptr, 0)                                                            \
    M(QX_INTEGERSET, SITES,       nullptr, 0)                                                            \
    M(QX_STRINGSET,  ATTS,        nullptr, 0)                                                            \
    M(QX_STRINGSET,  SEGATTS,     nullptr, 0)                                                            \
    M(QX_STRINGSET,  SITEATTS,    nullptr, 0)                                                            \
    M(QX_STRINGSET,  SITESEGATTS, nullptr, 0)                                                            \
    M(QX_STRINGSET,  CATATTS,     nullptr, 0)                                                            \
    M(QX_STRINGSET,  CATSITEATTS, nullptr, 0)                                                            \
    M(QX_ARRAY_S<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSCALAR, nullptr, 0,                     \
      QX_SizedBy(POLSCALAR.SetDim(ATTS)))                                                                \
    M(QX_ARRAY_SS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSEG, nullptr, 0,                       \
      QX_SizedBy(POLSEG.SetDim(SEGMENTS, SEGATTS)))                                                      \
    M(QX_ARRAY_IS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSITE, nullptr, 0,                      \
      QX_SizedBy(POLSITE.SetDim(SITES, SITEATTS)))                                                       \
    M(QX_ARRAY_SIS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSITESEG, nullptr, 0,                  \
      QX_SizedBy(POLSITESEG.SetDim(SEGMENTS, SITES, SITESEGATTS)))                                       \
    M(QX_ARRAY_S<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, CATSCALAR, nullptr, 0,                     \
      QX_SizedBy(CATSCALAR.SetDim(CATATTS)))                                                             \
    M(QX_ARRAY_IS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, CATSITE, nullptr, 0,                      \
      QX_SizedBy(CATSITE.SetDim(SITES, CATSITEATTS)))                                                    \
    M(QX_INTEGERSET, RSET, nullptr, 0)                                                                   \
    M(QX_ARRAY_I<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, W, nullptr, 0, QX_SizedBy(W.SetDim(RSET)))

// The order of indexes follows SetDim, not the array's name: POLSITESEG is indexed by segment,
// then site, then attribute. With 2 segments, 3 sites and 4 names in SITESEGATTS it spans 2 * 3 *
// 4 = 24 elements. While the holder has not assigned the sets, the arrays over them have no
// elements, so a port without polymers carries none.
class TESSEL_API QX_MATERIALPORTRP : public QX_MATERIALPORTR {
    QX_CONTAINER(QX_MATERIALPORTRP, QX_MATERIALPORTR, QX_MATERIALPORTRP_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// Flow in the opposite direction: its own temperature, enthalpy, composition and fraction.
#define QX_REVERSEFLOW_MEMBERS(M)                                                          \
    M(QX_FRACTION,    AVREV, nullptr, 0)                                                   \
    M(QX_TEMPERATURE, TREV,  nullptr, 0)                                                   \
    M(QX_ENTH_MOL,    HREV,  nullptr, 0)                                                   \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZREV, nullptr, 0,              \
      QX_SizedBy(ZREV.SetDim(m_ComponentList)))

// The reverse-flow ports share a member list but no reverse-flow base class. Code for all three
// must be a template or take QX_MATERIALPORT, through which TREV, HREV, AVREV and ZREV cannot be
// reached.
class TESSEL_API QX_MATERIALPORTRPREV : public QX_MATERIALPORTRP {
    QX_CONTAINER(QX_MATERIALPORTRPREV, QX_MATERIALPORTRP, QX_REVERSEFLOW_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

class TESSEL_API QX_MATERIALPORTRREV : public QX_MATERIALPORTR {
    // ZREV follows m_ComponentList, like the forward composition. After that list changes, a
    // component can lack its element until the arrays are sized again, so look elements up with
    // Find and test the result, as the adapters do.
    QX_CONTAINER(QX_MATERIALPORTRREV, QX_MATERIALPORTR, QX_REVERSEFLOW_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

class TESSEL_API QX_MATERIALPORTREV : public QX_MATERIALPORT {
    QX_CONTAINER(QX_MATERIALPORTREV, QX_MATERIALPORT, QX_REVERSEFLOW_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

// Both EXT ports take this one row, so EXTRA has the same type and description with or without
// reverse flow.
#define QX_EXTRACONSTRAINT_MEMBERS(M) \
    M(QX_REALVARIABLE, EXTRA, "Extra constraint variable for external condenser option in Vardel", 0)

class TESSEL_API QX_MATERIALPORT_EXT : public QX_MATERIALPORT {
    QX_CONTAINER(QX_MATERIALPORT_EXT, QX_MATERIALPORT, QX_EXTRACONSTRAINT_MEMBERS)
};

// Derives from QX_MATERIALPORTREV and not from QX_MATERIALPORT_EXT, so a reference to the latter
// cannot bind to this port even though both have EXTRA.
class TESSEL_API QX_MATERIALPORTREV_EXT : public QX_MATERIALPORTREV {
    QX_CONTAINER(QX_MATERIALPORTREV_EXT, QX_MATERIALPORTREV, QX_EXTRACONSTRAINT_MEMBERS)
};
