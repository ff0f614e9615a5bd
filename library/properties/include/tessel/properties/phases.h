// The phase property models: from the temperature, pressure and composition of one phase, the
// calls of the outside property routines that give its molar enthalpy, densities and molar weight
// (and, in the entropy variants, its molar entropy): rigorous, in polymer form, or through a local
// model that a fitting call makes. The streams hold the vapour, liquid and solid models as submodels.
#pragma once
#include "tessel/properties/common.h"

// The vapour is the one model here whose composition member is Y; the other phases use X. Each M
// entry gives a type, a member name, a text or nullptr, and a number, and the class macro takes
// the whole list, so a new output is added here once instead of in the class body. There is no
// mass density member, because both the rigorous and the local rows for this phase give the molar
// density directly.
#define QX_PROPS_VAPOR_MEMBERS(M)                                                    \
    QX_PROPERTY_HEAD(M, "Property calculation method", Y) \
    M(QX_ENTH_MOL_VAP, H, nullptr, 0)                                                \
    M(QX_DENS_MOL_VAP, RHO, nullptr, 0)                                              \
    M(QX_MOLWEIGHT, MW, nullptr, 0)                                                  \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                   \
    QX_PROPERTY_POLYMER(M)

// RHOM stands beside RHO because the two routes give different densities: the rigorous call is for
// the molar one, the local call for the mass one. MW links them, as RHO = RHOM / MW; a mass
// density of 800 with a molar weight of 20 gives 40. Dropping RHOM or MW would leave the local
// route without a way to reach RHO.
#define QX_PROPS_LIQUID_MEMBERS(M)                                                   \
    QX_PROPERTY_HEAD(M, "Property calculation method", X) \
    M(QX_ENTH_MOL_LIQ, H, nullptr, 0)                                                \
    M(QX_DENS_MOL_LIQ, RHO, nullptr, 0)                                              \
    M(QX_MOLWEIGHT, MW, nullptr, 0)                                                  \
    M(QX_DENS_MASS_LIQ, RHOM, nullptr, 0)                                            \
    M(QX_NOTYPE, DSID, nullptr, 0)                                                   \
    QX_PROPERTY_POLYMER(M)

// The solid has no DSID and no polymer members, since its statement table holds neither a fitting
// call nor a polymer call that would need them.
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

// This list is complete in itself, because the class made from it derives from the generic model
// and not from the liquid model. A member added to the plain liquid list does not arrive here and
// has to be entered twice. DSID and DSID_ENTR are separate because the table has two fitting
// calls, Fit and EntropyFit, and the entropy fit must not take the place of the other one.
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

// The statements (tessel/frame/statements.h): the procedure calls, each with its call site, under
// the names the programs know them by; the polymer calls by number.
#define QX_PROPS_VAPOR_STATEMENTS(S, IF)                                                         \
    S(RigEnthalpy, .group = 1, .site = 181875728, .name = "Rig_enth_mol_vap")                    \
    S(RigDensity, .group = 1, .site = 181880544, .name = "Rig_dens_mol_vap")                     \
    S(PolEnthalpy, 3, 1, 181876288)                                                              \
    S(PolDensity, 4, 1, 181880656)                                                               \
    S(Fit, .group = 1, .site = 181881216, .torn = 1, .mode = 5, .name = "Loc_vapor_par")         \
    S(LocEnthalpy, .group = 1, .site = 181881888, .name = "Loc_enth_mol_vap")                    \
    S(LocDensity, .group = 1, .site = 181876400, .name = "Loc_dens_mol_vap")                     \
    S(Weight, .group = 2, .site = 181877072, .name = "Rig_molweight")

// The liquids' molar density from the mass density, under each mode's name.
#define QX_PROPS_LIQUID_EQUATIONS(S)                            \
    S(LocMolarDensity, .group = 1, .name = "Loc_dens_mol_liq")  \
    S(RigMolarDensity, .group = 1, .name = "Rig_dens_mass_liq")

// The first word of a row is the identifier by which the equations pick that statement, so
// renaming a row means changing the code that writes it. The polymer numbers agree with the rows'
// places in the table: two rigorous rows come first, so the polymer rows are 3 and 4. A row put in
// ahead of them shifts that count. The molar density has no call of its own on the local route; it
// follows from LocMassDensity and LocWeight through the shared equation rows at the end.
#define QX_PROPS_LIQUID_STATEMENTS(S, IF)                                                        \
    S(RigEnthalpy, .group = 1, .site = 181868896, .name = "Rig_enth_mol_liq")                    \
    S(RigDensity, .group = 1, .site = 181874496, .name = "Rig_dens_mol_liq")                     \
    S(PolEnthalpy, 3, 1, 181873712)                                                              \
    S(PolDensity, 4, 1, 181873040)                                                               \
    S(Weight, .group = 1, .site = 181872816, .name = "Rig_molweight")                            \
    S(Fit, .group = 1, .site = 181870240, .torn = 1, .mode = 5, .name = "Loc_Params")            \
    S(LocEnthalpy, .group = 1, .site = 181871360, .name = "Loc_enth_mol_liq")                    \
    S(LocMassDensity, .group = 1, .site = 181870352, .name = "Loc_dens_mass_liq")                \
    S(LocWeight, .group = 1, .site = 181871472, .name = "Loc_molweight")                         \
    QX_PROPS_LIQUID_EQUATIONS(S)

// Row for row this is the liquid table with the same identifiers, names and groups; only the call
// sites differ. A change to the rows of one table usually belongs in the other as well. No site
// number occurs twice in the tables of this header, so a copied row needs a site of its own.
#define QX_PROPS_LIQUID_EXT_STATEMENTS(S, IF)                                                    \
    S(RigEnthalpy, .group = 1, .site = 181871136, .name = "Rig_enth_mol_liq")                    \
    S(RigDensity, .group = 1, .site = 181869344, .name = "Rig_dens_mol_liq")                     \
    S(PolEnthalpy, 3, 1, 181875504)                                                              \
    S(PolDensity, 4, 1, 181875616)                                                               \
    S(Weight, .group = 1, .site = 181869008, .name = "Rig_molweight")                            \
    S(Fit, .group = 1, .site = 181869120, .torn = 1, .mode = 5, .name = "Loc_Params")            \
    S(LocEnthalpy, .group = 1, .site = 181871920, .name = "Loc_enth_mol_liq")                    \
    S(LocMassDensity, .group = 1, .site = 181869232, .name = "Loc_dens_mass_liq")                \
    S(LocWeight, .group = 1, .site = 181872032, .name = "Loc_molweight")                         \
    QX_PROPS_LIQUID_EQUATIONS(S)

// A third rigorous row, RigEntropy, comes before the polymer rows here, so those are numbered 4, 5
// and 6 and not 3 and 4 as in the plain liquid. The local route has two torn fitting rows, Fit for
// enthalpy, density and weight and EntropyFit for the entropy.
#define QX_PROPS_LIQ_ENTR_STATEMENTS(S, IF)                                                      \
    S(RigEnthalpy, .group = 1, .site = 181880096, .name = "Rig_enth_mol_liq")                    \
    S(RigDensity, .group = 1, .site = 181876736, .name = "Rig_dens_mol_liq")                     \
    S(RigEntropy, .group = 1, .site = 181877968, .name = "Rig_entr_mol_liq")                     \
    S(PolEnthalpy, 4, 1, 181877520)                                                              \
    S(PolDensity, 5, 1, 181875840)                                                               \
    S(PolEntropy, 6, 1, 181882672)                                                               \
    S(Weight, .group = 1, .site = 181879872, .name = "Rig_molweight")                            \
    S(Fit, .group = 1, .site = 181882560, .torn = 1, .mode = 5, .name = "Loc_Params")            \
    S(EntropyFit, .group = 1, .site = 181881664, .torn = 1, .mode = 5, .name = "Loc_entr_par")   \
    S(LocEnthalpy, .group = 1, .site = 181878640, .name = "Loc_enth_mol_liq")                    \
    S(LocMassDensity, .group = 1, .site = 181881104, .name = "Loc_dens_mass_liq")                \
    S(LocWeight, .group = 1, .site = 181876960, .name = "Loc_molweight")                         \
    S(LocEntropy, .group = 1, .site = 181877744, .name = "Loc_entr_mol_liq")                     \
    QX_PROPS_LIQUID_EQUATIONS(S)

// One route only: with no fitting row there is no local model of a solid to choose. Each call also
// sits in a group of its own, 1 to 3, where the liquid tables keep their rows together in group 1.
#define QX_PROPS_SOLID_STATEMENTS(S, IF)                                                         \
    S(Enthalpy, .group = 1, .site = 181874608, .name = "Rig_enth_mol_sol")                       \
    S(Density, .group = 2, .site = 181869792, .name = "Rig_dens_mol_sol")                        \
    S(Weight, .group = 3, .site = 181871248, .name = "Rig_molweight")

// Only the entropy rows are listed, because the rows for enthalpy, density and weight stay in the
// table of the vapour model this one derives from. Repeating them here would describe the same
// calls twice.
#define QX_PROPS_VAP_ENTR_STATEMENTS(S, IF)                                                      \
    S(RigEntropy, .group = 1, .site = 181878752, .name = "Rig_entr_mol_vap")                     \
    S(EntropyFit, .group = 1, .site = 181878864, .torn = 1, .mode = 5, .name = "Loc_entr_par")   \
    S(LocEntropy, .group = 1, .site = 181876624, .name = "Loc_entr_mol_vap")

// One class per model, each with its assignments and its equations (written once for both passes).
#define QX_PROPERTY_MODEL_CLASS(T, Base)                              \
    QX_STATEMENT_TABLE(T##_STATEMENTS)                                \
    class TESSEL_API T : public Base {                                \
        QX_CONTAINER(T, Base, T##_MEMBERS)                            \
        QX_STATEMENTS(T##_STATEMENTS)                                 \
                                                                      \
    private:                                                          \
        void Assignments(tessel::frame::Assigner& a);                 \
        void Equations(tessel::frame::EquationWriter& e);             \
    };

// The macro builds the names of the two lists by pasting, so a model needs macros called exactly
// its own name plus _MEMBERS and _STATEMENTS: QX_PROPS_SOLID draws on QX_PROPS_SOLID_MEMBERS and
// QX_PROPS_SOLID_STATEMENTS. Both have to be defined above the invocation. Each class also
// declares Assignments and Equations, and a source file must define both for every model listed
// here.
QX_PROPERTY_MODEL_CLASS(QX_PROPS_VAPOR, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_LIQUID, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_SOLID, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_LIQUID_EXT, QX_GENERICMODEL)
QX_PROPERTY_MODEL_CLASS(QX_PROPS_LIQ_ENTR, QX_GENERICMODEL)

QX_STATEMENT_TABLE(QX_PROPS_VAP_ENTR_STATEMENTS)

// Derived from the vapour model, whose assignments are all it makes: its entropy calls follow the
// base's equations in a group of its own level.
class TESSEL_API QX_PROPS_VAP_ENTR : public QX_PROPS_VAPOR {
    // The class is written by hand because the macro would also declare an Assignments method,
    // which this model does not have. The container gets only the added members, S and DSID_ENTR;
    // the state, H, RHO and MW are inherited. The vapour class must therefore be complete before
    // this point.
    QX_CONTAINER(QX_PROPS_VAP_ENTR, QX_PROPS_VAPOR, QX_PROPS_VAP_ENTR_MEMBERS)
    QX_STATEMENTS(QX_PROPS_VAP_ENTR_STATEMENTS)

private:
    // This writes the entropy calls alone. The vapour model's own Equations remains answerable for
    // enthalpy, density and weight, so writing those here too would give each of them two
    // equations.
    void Equations(tessel::frame::EquationWriter& e);
};
