// The phase property models: from the temperature, pressure and composition of one phase, the
// calls of the outside property routines that give its molar enthalpy, densities and molar weight
// (and, in the entropy variants, its molar entropy): rigorous, in polymer form, or through a local
// model that a fitting call makes. The streams hold the vapour, liquid and solid models as submodels.
#pragma once
#include "tessel/properties/common.h"

#define QX_PROPS_VAPOR_MEMBERS(M)                                                    \
    QX_PROPERTY_HEAD(M, "Property calculation method", Y) \
    M(QX_ENTH_MOL_VAP, H, nullptr, 0)                                                \
    M(QX_DENS_MOL_VAP, RHO, nullptr, 0)                                              \
    M(QX_MOLWEIGHT, MW, nullptr, 0)                                                  \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                   \
    QX_PROPERTY_POLYMER(M)

#define QX_PROPS_LIQUID_MEMBERS(M)                                                   \
    QX_PROPERTY_HEAD(M, "Property calculation method", X) \
    M(QX_ENTH_MOL_LIQ, H, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHO, nullptr, 0)                                              \
    M(QX_MOLWEIGHT, MW, nullptr, 0)                                                  \
    M(QX_DENS_MASS_LIQ, RHOM, nullptr, 0)                                            \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                   \
    QX_PROPERTY_POLYMER(M)

#define QX_PROPS_SOLID_MEMBERS(M)                                                    \
    QX_PROPERTY_HEAD(M, "Property calculation method", X) \
    M(QX_ENTH_MOL_SOL, H, nullptr, 0)                                                \
    M(QX_DENS_MOL_SOL, RHO, nullptr, 0)                                              \
    M(QX_MOLWEIGHT, MW, nullptr, 0)

// The liquid model on the state of an enclosing model: T, P and X are that model's members.
#define QX_PROPS_LIQUID_EXT_MEMBERS(M)                                               \
    QX_PROPERTY_GLOBALS(M)                                                           \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                       \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                    \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, X, nullptr, 0) \
    M(QX_PROPERTYMODE, PROPMODE, "Property calculation method", 0)                   \
    M(QX_ENTH_MOL_LIQ, H, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHO, nullptr, 0)                                              \
    M(QX_MOLWEIGHT, MW, nullptr, 0)                                                  \
    M(QX_DENS_MASS_LIQ, RHOM, nullptr, 0)                                            \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                   \
    QX_PROPERTY_POLYMER(M)

// What the vapour model with entropy adds to the vapour model.
#define QX_PROPS_VAP_ENTR_MEMBERS(M)                                                 \
    M(QX_ENTR_MOL_VAP, S, nullptr, 0)                                                \
    M(QX_NOTYPE, DSID_ENTR, nullptr, 0)

#define QX_PROPS_LIQ_ENTR_MEMBERS(M)                                                 \
    QX_PROPERTY_HEAD(M, "Property calculation method", X) \
    M(QX_ENTH_MOL_LIQ, H, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHO, nullptr, 0)                                              \
    M(QX_MOLWEIGHT, MW, nullptr, 0)                                                  \
    M(QX_ENTR_MOL_LIQ, S, nullptr, 0)                                                \
    M(QX_DENS_MASS_LIQ, RHOM, nullptr, 0)                                            \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                   \
    M(QX_NOTYPE, DSID_ENTR, nullptr, 0)                                              \
    QX_PROPERTY_POLYMER(M)

// One class per model, each with its assignments and its equations (written once for both passes).
#define QX_PROPERTY_MODEL_CLASS(T, Base)                              \
    class TESSEL_API T : public Base {                                \
        QX_CONTAINER(T, Base, T##_MEMBERS)                            \
                                                                      \
    private:                                                          \
        void Assignments(tessel::frame::Assigner& a);                 \
        void Equations(tessel::frame::EquationWriter& e);             \
    };

QX_PROPERTY_MODEL_CLASS(QX_PROPS_VAPOR, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_LIQUID, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_SOLID, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_LIQUID_EXT, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_LIQ_ENTR, QX_GENERICMODEL)

// Derived from the vapour model, whose assignments are all it makes: its entropy calls follow the
// base's equations in a group of its own level.
class TESSEL_API QX_PROPS_VAP_ENTR : public QX_PROPS_VAPOR {
    QX_CONTAINER(QX_PROPS_VAP_ENTR, QX_PROPS_VAPOR, QX_PROPS_VAP_ENTR_MEMBERS)

private:
    void Equations(tessel::frame::EquationWriter& e);
};
