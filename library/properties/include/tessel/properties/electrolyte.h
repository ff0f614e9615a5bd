// The true-species electrolyte flash: a feed turned into true species through the reactions of a
// global chemistry record, split into a vapour, a liquid and one salt phase per salt reaction, with
// the liquid and the salts as one mixture. The reactions it carries are those of the record whose
// species are all in its component list. The variant writes the same statements with twelve of its
// quantities an enclosing model's.
#pragma once
#include "tessel/properties/chemistry.h"

// Arrays over the reactions or the salt reactions of the chemistry the model refers to; none while it
// refers to none.
#define QX_EFLASH_SALT_ARRAY(M, TYPE, NAME, DESCRIPTION)          \
    M(QX_ARRAY_I<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0,       \
      QX_SizedBy(NAME.SetDim(tessel::properties::ChemistrySet(CHEM, &QX_CHEMISTRY::NSRXN))))
// The dimension is QX_CHEMISTRY::NRXN, the record's whole reaction set, and not the model's own
// NRXN of the same name. An array declared here can therefore hold elements for reactions the
// model does not carry, so a loop over the array and a loop over the local set may visit different
// members. The expression names CHEM, so the macro fits only a class that has that member.
#define QX_EFLASH_REACTION_ARRAY(M, TYPE, NAME, DESCRIPTION)      \
    M(QX_ARRAY_I<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0,       \
      QX_SizedBy(NAME.SetDim(tessel::properties::ChemistrySet(CHEM, &QX_CHEMISTRY::NRXN))))

// These are the smoothing links and the four limits, without the mode link that
// QX_PROPERTY_GLOBALS puts first. AssignLimits and AssignBounds need just the limits and fit these
// models. AssignModeGlobals and BranchOf also read GLOBALPROPMODE, PROPMODE or POLYMERPROP, which
// neither member list below declares.
#define QX_EFLASH_GLOBALS(M)                                                                 \
    QX_SMOOTHING_GLOBALS(M)                                                                  \
    M(QX_Global<QX_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)", 0)                   \
    M(QX_Global<QX_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)", 0)                   \
    M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)                  \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)
// CHEM decides the size of the salt and reaction arrays further down, while NRXN and NSRXN here
// are the model's local subsets. Say the record has reactions 1, 2 and 3 and a species of 3 is
// absent from the component list: the local NRXN is 1 and 2, yet EXT is dimensioned over 1, 2 and
// 3. Keep the two kinds of set apart when adding a loop or an array.
#define QX_EFLASH_CHEMISTRY(M)                                                               \
    M(QX_STRINGPARAMETER, CHEMISTRYNAME, nullptr, 0)                                         \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>, CHEM, nullptr, 0)                             \
    M(QX_INTEGERSET, NRXN, "Set of all local reactions", 0)                                  \
    M(QX_INTEGERSET, NSRXN, "Set of local salt reactions", 0)                                \
    M(QX_VALIDPHASETYPE, VALIDPHASES, nullptr, 0)                                            \
    M(QX_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash", 0)
// Both flashes expand this list, so a member added or renamed here changes the two types together.
// METHOD has the type QX_COMPONENTS although its description is that of a formulation option.
// APPROXSOLIDDEN concerns the salt density, for which the statement tables hold two calls,
// DensityS and DensityS25, under one statement name.
#define QX_EFLASH_OPTIONS(M)                                                                 \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                \
    M(QX_COMPONENTS, METHOD, "Log-transformed formulation option", 0)                        \
    M(QX_REALPARAMETER, T_25, nullptr, 0)                                                    \
    M(QX_REALPARAMETER, P_1, nullptr, 0)                                                     \
    M(QX_YESNO, APPROXSOLIDDEN, "Yes to calculate solid density at std. T & P", 0)           \
    M(QX_YESNO, ENTROPYCALCULATION, "Flag for perform entropy calculation", 0)               \
    M(QX_YESNO, MATERIALBALANCE, "Flag for perform material balance", 0)                     \
    M(QX_YESNO, ENERGYBALANCE, "Flag for perform energy balance", 0)                         \
    M(QX_YESNO, TCRXNS, "'NO' to disable electrolyte reactions", 0)                          \
    M(QX_NOTYPE, FF, "Feed fraction", 0)                                                     \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, ZF, "Feed mole fractions")                         \
    M(QX_ENTH_MOL, HF, "Feed enthalpy", 0)
// Names ending in LS describe the liquid and the salts as one mixture, those ending in L the
// liquid alone, so RHOLS and RHOL differ as soon as a salt phase is present. LSF, XS and HLS
// belong to the mixture too but stand outside this list: QX_PROPS_EFLASH owns them and the variant
// takes them from its enclosing model, so adding them here would declare them twice. XLOG holds
// logarithms of X, and a mole fraction of 0 has no finite one.
#define QX_EFLASH_LIQUID(M)                                                                  \
    M(QX_ENTR_MOL, SLS, "Liquid+salt entropy", 0)                                            \
    M(QX_DENS_MOL, RHOLS, "Liquid+salt density", 0)                                          \
    M(QX_DENS_MASS_LIQ, RHOMLS, "Liquid+salt mass density", 0)                               \
    M(QX_MOLWEIGHT, MWLS, "Liquid+salt mole weight", 0)                                      \
    M(QX_NOTYPE, LF, "Liquid fraction", 0)                                                   \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, X, "Liquid mole fractions")                        \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, XT, nullptr)                                       \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, XLOG, "Log of liquid mole fractions")                    \
    M(QX_ENTH_MOL_LIQ, HL, "Liquid enthalpy", 0)                                             \
    M(QX_ENTR_MOL_LIQ, SL, "Liquid entropy", 0)                                              \
    M(QX_DENS_MOL_LIQ, RHOL, "Liquid density", 0)                                            \
    M(QX_DENS_MASS_LIQ, RHOML, "Liquid mass density", 0)                                     \
    M(QX_MOLWEIGHT, MWL, "Liquid mole weight", 0)
// W has two indexes, the salt reaction first and the component second, and the order of the SetDim
// arguments has to match the W(r, i) the sums read. With 2 salt reactions in the chemistry and 5
// components it spans 2 x 5 = 10 index pairs, while HS, SF and the other salt arrays span 2. VF1
// and LF1 are fractions on a salt-free basis and are not interchangeable with VF and LF.
#define QX_EFLASH_SALTS(M)                                                                   \
    M(QX_NOTYPE, TF, "True fraction", 0)                                                     \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, ZT, "True mole fractions")                         \
    M(QX_ENTH_MOL, HT, "True enthalpy", 0)                                                   \
    M(QX_ENTR_MOL, ST, "True entropy", 0)                                                    \
    M(QX_ARRAY_IS<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, W, "Salt phase compositions", 0, \
      QX_SizedBy(W.SetDim(tessel::properties::ChemistrySet(CHEM, &QX_CHEMISTRY::NSRXN), m_ComponentList))) \
    QX_EFLASH_SALT_ARRAY(M, QX_ENTH_MOL_SOL, HS, "Salt phase enthalpies")                    \
    QX_EFLASH_SALT_ARRAY(M, QX_ENTR_MOL_SOL, SS, "Salt phase entropies")                     \
    QX_EFLASH_SALT_ARRAY(M, QX_DENS_MOL_SOL, RHOS, "Salt phase densities")                   \
    QX_EFLASH_SALT_ARRAY(M, QX_DENS_MASS_SOL, RHOMS, "Salt phase mass densities")            \
    QX_EFLASH_SALT_ARRAY(M, QX_MOLWEIGHT, MWS, "Salt phase mole weights")                    \
    QX_EFLASH_SALT_ARRAY(M, QX_NOTYPE, SF, "Salt phase fractions")                           \
    QX_EFLASH_SALT_ARRAY(M, QX_NOTYPE, SFACTOR, "Salt phase slack")                          \
    QX_EFLASH_SALT_ARRAY(M, QX_NOTYPE, SFACTORLOG, "Log of salt phase slack")                \
    M(QX_NOTYPE, VF1, "Vapor fraction (salt free)", 0)                                       \
    M(QX_NOTYPE, LF1, "Liquid fraction (salt free)", 0)                                      \
    M(QX_NOTYPE, VFACTOR, "Vapor phase slack", 0)                                            \
    M(QX_NOTYPE, LFACTOR, "Liquid phase slack", 0)                                           \
    M(QX_NOTYPE, ZFACTOR, nullptr, 0)
// RESID and EQRESID carry the same description but not the same index: RESID runs over the
// components, EQRESID over the chemistry's reactions. KTOL is a single floor for the K-values, not
// one per component. EXT is left to the member lists because the variant places TERMP, TERMR and
// KCHELOG between these members and it.
#define QX_EFLASH_EQUILIBRIUM(M)                                                             \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, KVLE, "Phase equilibrium K-values")                      \
    QX_PROPERTY_ARRAY(M, QX_POS_SMALL, EFF, "Component VLE efficiency")                      \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, YIN, nullptr)                                      \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, RESID, "Phase equilibrium residuals")                    \
    M(QX_REALPARAMETER, KTOL, "Minimum value for equilibrium K value", 0)                    \
    QX_EFLASH_REACTION_ARRAY(M, QX_NOTYPE, EQRESID, "Phase equilibrium residuals")
// PT is a pressure of the model's own, separate from P, and stays so in the variant, where P is a
// reference. XSALT and XIONPROD hold one parameter per salt reaction of the chemistry, so they are
// empty while CHEM designates no record.
#define QX_EFLASH_IONS(M)                                                                    \
    M(QX_PRESSURE, PT, nullptr, 0)                                                           \
    QX_EFLASH_SALT_ARRAY(M, QX_REALPARAMETER, XSALT, nullptr)                                \
    QX_EFLASH_SALT_ARRAY(M, QX_REALPARAMETER, XIONPROD, nullptr)

// The shared lists are cut at the places where the two types differ. EFFTYPE, LSF, XS, HLS, VF, Y,
// HV, RHOV, MWV, GEN, T and P are the model's own here and references in the variant. VFR and SV
// are owned by both. Two of the twelve also change type: LSF and VF are QX_NOTYPE here but
// QX_LIQFRACTION and QX_VAPFRACTION there, so code shared by both types must not count on one type
// for them.
#define QX_PROPS_EFLASH_MEMBERS(M)                                                           \
    QX_EFLASH_GLOBALS(M)                                                                     \
    QX_EFLASH_CHEMISTRY(M)                                                                   \
    M(QX_EFFICTYPE, EFFTYPE, "Efficiency type", 0)                                           \
    QX_EFLASH_OPTIONS(M)                                                                     \
    M(QX_NOTYPE, LSF, "Liquid+salt fraction", 0)                                             \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, XS, "Liquid+salt mole fractions")                  \
    M(QX_ENTH_MOL, HLS, "Liquid+salt enthalpy", 0)                                           \
    QX_EFLASH_LIQUID(M)                                                                      \
    M(QX_NOTYPE, VF, "Vapor fraction", 0)                                                    \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                                  \
    QX_PROPERTY_ARRAY(M, QX_MOLEFRACTION, Y, "Vapor mole fractions")                         \
    M(QX_ENTH_MOL_VAP, HV, "Vapor enthalpy", 0)                                              \
    M(QX_ENTR_MOL_VAP, SV, "Vapor entropy", 0)                                               \
    M(QX_DENS_MOL_VAP, RHOV, "Vapor density", 0)                                             \
    M(QX_MOLWEIGHT, MWV, "Vapor mole weight", 0)                                             \
    QX_EFLASH_SALTS(M)                                                                       \
    QX_PROPERTY_ARRAY(M, QX_NOTYPE, GEN, "Component generation")                             \
    QX_EFLASH_EQUILIBRIUM(M)                                                                 \
    QX_EFLASH_REACTION_ARRAY(M, QX_NOTYPE, EXT, "Extent of reaction")                        \
    M(QX_TEMPERATURE, T, "Temperature", 0)                                                   \
    M(QX_PRESSURE, P, "Pressure", 0)                                                         \
    QX_EFLASH_IONS(M)

// The enclosing model's efficiency type, generation, liquid-and-salt fraction, composition and
// enthalpy, vapour fraction, composition and properties, temperature and pressure.
#define QX_PROPS_EFLASH_EXT_MEMBERS(M)                                                       \
    QX_EFLASH_GLOBALS(M)                                                                     \
    M(QX_External<QX_EFFICTYPE>, EFFTYPE, nullptr, 0)                                        \
    M(QX_External<QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>>, GEN, nullptr, 0)                \
    M(QX_External<QX_ENTH_MOL>, HLS, nullptr, 0)                                             \
    M(QX_External<QX_ENTH_MOL_VAP>, HV, nullptr, 0)                                          \
    M(QX_External<QX_LIQFRACTION>, LSF, nullptr, 0)                                          \
    M(QX_External<QX_MOLWEIGHT>, MWV, nullptr, 0)                                            \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                               \
    M(QX_External<QX_DENS_MOL_VAP>, RHOV, nullptr, 0)                                        \
    M(QX_External<QX_TEMPERATURE>, T, nullptr, 0)                                            \
    M(QX_External<QX_VAPFRACTION>, VF, nullptr, 0)                                           \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, XS, nullptr, 0)     \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Y, nullptr, 0)      \
    QX_EFLASH_CHEMISTRY(M)                                                                   \
    QX_EFLASH_OPTIONS(M)                                                                     \
    QX_EFLASH_LIQUID(M)                                                                      \
    QX_PROPERTY_ARRAY(M, QX_ACT_COEFF_LIQ, ACTC, "Activity coeficients")                     \
    M(QX_VAPFRACTION_WIDE, VFR, nullptr, 0)                                                  \
    M(QX_ENTR_MOL_VAP, SV, "Vapor entropy", 0)                                               \
    QX_EFLASH_SALTS(M)                                                                       \
    QX_EFLASH_EQUILIBRIUM(M)                                                                 \
    M(QX_ARRAY_IS<QX_NOTYPE QX_COMMA QX_NOTYPE>, TERMP, "Equilibrium product terms", 0,      \
      QX_SizedBy(TERMP.SetDim(tessel::properties::ChemistrySet(CHEM, &QX_CHEMISTRY::NRXN), m_ComponentList))) \
    M(QX_ARRAY_IS<QX_NOTYPE QX_COMMA QX_NOTYPE>, TERMR, "Equilibrium reaction terms", 0,     \
      QX_SizedBy(TERMR.SetDim(tessel::properties::ChemistrySet(CHEM, &QX_CHEMISTRY::NRXN), m_ComponentList))) \
    QX_EFLASH_REACTION_ARRAY(M, QX_NOTYPE, KCHELOG, "Log of the equlibrium constants")       \
    QX_EFLASH_REACTION_ARRAY(M, QX_NOTYPE, EXT, "Extent of reaction")                        \
    QX_EFLASH_IONS(M)

namespace tessel::properties {
// The chemistry a model's reference designates; null while it designates none.
TESSEL_API QX_CHEMISTRY* ChemistryOf(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>& reference);
// One of its reaction sets, or an empty set while the reference designates no chemistry.
TESSEL_API QX_INTEGERSET& ChemistrySet(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>& reference,
                                       QX_INTEGERSET QX_CHEMISTRY::*set);
}  // namespace tessel::properties

// The equations both electrolyte flashes write, under their names.
#define QX_PROPS_ELECTROLYTE_EQUATIONS(S)                                 \
    S(MaterialBalance, .group = 1, .name = "Material_Bal")                \
    S(ComponentBalance, .group = 1, .name = "Component_Bal")              \
    S(EnergyBalance, .group = 2, .name = "Energy_Bal")                    \
    S(TrueFixed, .group = 3, .name = "True_Fix")                          \
    S(TrueMole, .group = 4, .name = "True_mole")                          \
    S(TrueEnthalpy, .group = 4, .name = "True_enth")                      \
    S(TrueEntropy, .group = 4, .name = "True_entr")                       \
    S(TrueSaltComposition, .group = 4, .name = "True_comp_salt")          \
    S(TrueComposition, .group = 4, .name = "True_comp")                   \
    S(SaltLiquidMole, .group = 5, .name = "Mole_liq_salt")                \
    S(SaltLiquidEnthalpy, .group = 5, .name = "Rig_enth_mol_liq_salt")    \
    S(SaltLiquidEntropy, .group = 5, .name = "Rig_entr_mol_liq_salt")     \
    S(SaltLiquidDensity, .group = 5, .name = "Rig_dens_mol_liq_salt")     \
    S(SaltLiquidMassDensity, .group = 5, .name = "Rig_dens_mas_liq_salt") \
    S(SaltLiquidComposition, .group = 5, .name = "Liq_salt_comp")         \
    S(LiquidMassDensity, .group = 5, .name = "Rig_dens_mas_liq")          \
    S(SaltSmoothed, .group = 5, .name = "Salt_Factor")                    \
    S(SaltOne, .group = 5, .name = "Salt_comp_one")                       \
    S(SaltZero, .group = 5, .name = "Salt_comp_zero")                     \
    S(SaltMassDensity, .group = 5, .name = "Rig_dens_mas_salt")           \
    S(RequiredVF, .group = 5, .name = "Required_VF")                      \
    S(VapourFraction, .group = 5, .name = "Vapor_Fraction")               \
    S(LiquidFraction, .group = 5, .name = "Liquid_Fraction")              \
    S(VapourSmoothed, .group = 5, .name = "Vapor_Factor")                 \
    S(LiquidSmoothed, .group = 5, .name = "Liquid_Factor")                \
    S(FlashClosure, .group = 5, .name = "Flash")                          \
    S(SaltConsumed, .group = 5, .name = "Salt_comp")                      \
    S(EquilibriumOff, .group = 5, .name = "Equilibrium_off")              \
    S(Dissociated, .group = 5, .name = "Dis_Rxn")                         \
    S(Extent, .group = 5, .name = "Extent")

// The statements (tessel/frame/statements.h): those equations, the two by number, and the calls,
// each with its call site, under the names the programs know them by; the salt factors by number. A call no known program gives a site id
// carries one of ours: 184300000 (the variant's 184400000) and 16 per statement number.
#define QX_PROPS_EFLASH_STATEMENTS(S, IF)                                          \
    S(FactorsFixed, 35, 5)                                                         \
    S(NoGeneration, 63, 5)                                                         \
    QX_PROPS_ELECTROLYTE_EQUATIONS(S)                                              \
    S(AloneEnthalpyV, .group = 5, .site = 184086064, .name = "Rig_enth_mol_vap")   \
    S(AloneEntropyV, .group = 5, .site = 184085168, .name = "Rig_entr_mol_vap")    \
    S(AloneDensityV, .group = 5, .site = 184300272, .name = "Rig_dens_mol_vap")    \
    S(AloneWeightV, .group = 5, .site = 184300288, .name = "Rig_molweight")        \
    S(WeightLS, .group = 5, .site = 184300384, .name = "Rig_MW_liq_salt")          \
    S(EnthalpyL, .group = 5, .site = 184084720, .name = "Rig_enth_mol_liq")        \
    S(EntropyL, .group = 5, .site = 184089424, .name = "Rig_entr_mol_liq")         \
    S(DensityL, .group = 5, .site = 184300448, .name = "Rig_dens_mol_liq")         \
    S(WeightL, .group = 5, .site = 184300480, .name = "Rig_MW_liq")                \
    S(EnthalpyV, .group = 5, .site = 184088304, .name = "Rig_enth_mol_vap")        \
    S(EntropyV, .group = 5, .site = 184087408, .name = "Rig_entr_mol_vap")         \
    S(DensityV, .group = 5, .site = 184300528, .name = "Rig_dens_mol_vap")         \
    S(WeightV, .group = 5, .site = 184300544, .name = "Rig_MW_vap")                \
    S(SaltFactor, .n = 36, .group = 5, .site = 184300576, .mode = 20)              \
    S(EnthalpyS, .group = 5, .site = 184091104, .name = "Rig_enth_mol_salt")       \
    S(EntropyS, .group = 5, .site = 184090544, .name = "Rig_entr_mol_salt")        \
    S(DensityS, .group = 5, .site = 184300672, .name = "Rig_dens_mol_salt")        \
    S(DensityS25, .group = 5, .site = 184300688, .name = "Rig_dens_mol_salt")      \
    S(WeightS, .group = 5, .site = 184300720, .name = "Rig_MW_sol")                \
    S(LFactor, .group = 5, .site = 184300784, .mode = 20, .name = "LFactorEq")     \
    S(VFactor, .group = 5, .site = 184300800, .mode = 20, .name = "VFactorEq")     \
    S(Stage, .group = 5, .site = 184300864, .name = "VLE")                         \
    S(StageMurphree, .group = 5, .site = 184300880, .name = "VLE_Murphree")        \
    S(Equilibrium, .group = 5, .site = 184095584, .name = "Equilibrium")           \
    S(SaltEquilibrium, .group = 5, .site = 184095360, .name = "SaltEquilibrium")

// Some rows share a statement name and differ by call site: AloneEnthalpyV and EnthalpyV are both
// Rig_enth_mol_vap, with the sites 184086064 and 184088304. A made-up id follows from the
// statement number: SaltFactor is number 36, and 184300000 + 16 x 36 = 184300576. Inserting a
// statement shifts the numbers after it, so the rows numbered by hand (35, 36 and 63) and the ids
// derived this way have to be checked with it.
QX_STATEMENT_TABLE(QX_PROPS_EFLASH_STATEMENTS)
class TESSEL_API QX_PROPS_EFLASH : public QX_GENERICMODEL {
    // The rows of the member list size their arrays by m_ComponentList, which the list does not
    // declare: it has to come from the base class or the container macro. The salt and reaction
    // arrays are sized through ChemistrySet, which returns an empty set while CHEM designates no
    // chemistry, so they have no elements until the reference is set.
    QX_CONTAINER(QX_PROPS_EFLASH, QX_GENERICMODEL, QX_PROPS_EFLASH_MEMBERS)
    QX_STATEMENTS(QX_PROPS_EFLASH_STATEMENTS)

public:
    // The products over the liquid mole fractions of the chemistry's P1 (0010) and, squared, P2 (0020)
    // of the iterator's salt reaction, leaving out the member at zero-based position n (none for -1).
    double Prod00000000E1F30010(QX_IntegerSetIter& s, int n);
    // The position n counts within the reaction's P2 set, not within the component list. For three
    // members at 0.1, 0.2 and 0.5, n = -1 gives (0.1 x 0.2 x 0.5) squared = 0.0001, and n = 1
    // gives (0.1 x 0.5) squared = 0.0025. Leaving the factor out, rather than dividing the full
    // product by it, also works where that mole fraction is 0.
    double Prod00000000E1F30020(QX_IntegerSetIter& s, int n);

    // The sums the programs write, on current values, over the components or the own salt
    // reactions: GEN (0100); SF (0201, 0202, 0203); SF HS (0301, 0302, 0303); SF SS (0401, 0402, 0403);
    // SF / RHOS (0500); SF W(r, i) for the iterator's component (0600); Y (0700); X (0800); and over
    // the chemistry's reactions of the iterator's component, STOIC EXT (0900). NaN where an element
    // is missing.
    double Sigma00000000E1F30100();
    // The three names stand for one sum, so on the same current values they agree; a change to
    // what is summed has to reach 0201, 0202 and 0203 alike. The sum runs over the local salt
    // reactions, which can be fewer than the elements SF is dimensioned for.
    double Sigma00000000E1F30201();
    double Sigma00000000E1F30202();
    double Sigma00000000E1F30203();
    // The fraction-weighted salt enthalpy, again one sum under three names. With SF of 0.1 and 0.3
    // and HS of -400 and -380 it is -40 - 114 = -154. It is not divided by the sum of SF, so it is
    // the salts' share of a total and not a mean salt enthalpy.
    double Sigma00000000E1F30301();
    double Sigma00000000E1F30302();
    double Sigma00000000E1F30303();
    // The same weighting as for the enthalpies, with SS in place of HS. SF and SS are both
    // dimensioned by the chemistry's salt reactions, so a local reaction finds its fraction and
    // its entropy under the same index.
    double Sigma00000000E1F30401();
    double Sigma00000000E1F30402();
    double Sigma00000000E1F30403();
    // A fraction over a molar density is a volume, and volumes add where densities do not: 0.2 at
    // a density of 40 contributes 0.005. The density is a divisor, so RHOS has to be nonzero for
    // the local salt reactions, even for a salt whose fraction is 0, or the sum is not finite.
    double Sigma00000000E1F30500();
    // The component is fixed by the iterator and the sum runs over the salt reactions: the amount
    // of that component held in the salt phases. With SF of 0.1 and 0.3 and W(r, i) of 0.5 and 0
    // it is 0.05. The iterator has to stand on a member, which it does inside a loop driven by
    // Next, as in AssignEvenly.
    double Sigma00000000E1F30600(QX_StringSetIter& i);
    // One missing element makes the whole result NaN, not just that component's share. NaN
    // compares false with everything, itself included, so a caller has to test for it explicitly
    // and not by a range check.
    double Sigma00000000E1F30700();
    double Sigma00000000E1F30800();
    // This sum follows the chemistry's reactions, unlike the salt sums over the local set, which
    // fits EXT being dimensioned by the chemistry's NRXN. Coefficients of -1 and 2 with extents of
    // 0.02 and 0.03 give -0.02 + 0.06 = 0.04, so the result can take either sign.
    double Sigma00000000E1F30900(QX_StringSetIter& i);

private:
    // The pass returns nothing, so a global the host has not linked has to be reported through the
    // assigner, as AssignModeGlobals in common.h does with a.fail, while the assignments that do
    // not need that global still go ahead.
    void Globals(tessel::frame::Assigner& a);
    // Array elements may not exist yet when this runs: those over salts and reactions depend on
    // CHEM, those over components on the component list. A missing element has to be passed over
    // and left to a later round, as AssignEvenly does by testing the result of Find.
    void Assignments(tessel::frame::Assigner& a);
    // The rows of the statement table are what this writes, from group 1 to group 5. Values read
    // for an equation go through the writer: Components has an overload that takes it and calls
    // e.val, and the one without it, which reads v() directly, belongs to the assignments.
    void Equations(tessel::frame::EquationWriter& e);
};

// The variant writes no entropy in its vapour-only block: its AloneEntropyV is there for the rows
// the two types share.
#define QX_PROPS_EFLASH_EXT_STATEMENTS(S, IF)                                      \
    S(FactorsFixed, 34, 5)                                                         \
    S(NoGeneration, 62, 5)                                                         \
    QX_PROPS_ELECTROLYTE_EQUATIONS(S)                                              \
    S(AloneEnthalpyV, .group = 5, .site = 184067360, .name = "Rig_enth_mol_vap")   \
    S(AloneEntropyV, .group = 5, .site = 184400256, .name = "Rig_entr_mol_vap")    \
    S(AloneDensityV, .group = 5, .site = 184400272, .name = "Rig_dens_mol_vap")    \
    S(AloneWeightV, .group = 5, .site = 184400288, .name = "Rig_molweight")        \
    S(WeightLS, .group = 5, .site = 184400384, .name = "Rig_MW_liq_salt")          \
    S(EnthalpyL, .group = 5, .site = 184064560, .name = "Rig_enth_mol_liq")        \
    S(EntropyL, .group = 5, .site = 184067024, .name = "Rig_entr_mol_liq")         \
    S(DensityL, .group = 5, .site = 184400448, .name = "Rig_dens_mol_liq")         \
    S(WeightL, .group = 5, .site = 184400480, .name = "Rig_MW_liq")                \
    S(EnthalpyV, .group = 5, .site = 184069376, .name = "Rig_enth_mol_vap")        \
    S(EntropyV, .group = 5, .site = 184063664, .name = "Rig_entr_mol_vap")         \
    S(DensityV, .group = 5, .site = 184400528, .name = "Rig_dens_mol_vap")         \
    S(WeightV, .group = 5, .site = 184400544, .name = "Rig_MW_vap")                \
    S(SaltFactor, .n = 35, .group = 5, .site = 184400576, .mode = 20)              \
    S(EnthalpyS, .group = 5, .site = 184065232, .name = "Rig_enth_mol_salt")       \
    S(EntropyS, .group = 5, .site = 184065904, .name = "Rig_entr_mol_salt")        \
    S(DensityS, .group = 5, .site = 184400672, .name = "Rig_dens_mol_salt")        \
    S(DensityS25, .group = 5, .site = 184400688, .name = "Rig_dens_mol_salt")      \
    S(WeightS, .group = 5, .site = 184400720, .name = "Rig_MW_sol")                \
    S(LFactor, .group = 5, .site = 184400784, .mode = 20, .name = "LFactorEq")     \
    S(VFactor, .group = 5, .site = 184400800, .mode = 20, .name = "VFactorEq")     \
    S(Stage, .group = 5, .site = 184400864, .name = "VLE")                         \
    S(StageMurphree, .group = 5, .site = 184400880, .name = "VLE_Murphree")        \
    S(Equilibrium, .group = 5, .site = 184066800, .name = "Equilibrium")           \
    S(SaltEquilibrium, .group = 5, .site = 184071056, .name = "SaltEquilibrium")

// The statement numbers run one behind the twin's here, because the vapour-only block writes no
// entropy: FactorsFixed is 34, SaltFactor 35 and NoGeneration 62. The made-up ids keep the twin's
// offsets instead, 100000 higher: SaltFactor has 184400576 beside 184300576, which is 16 x 36
// above the base although its number is 35. Derive a new id from the twin's row, not from the
// number in this table.
QX_STATEMENT_TABLE(QX_PROPS_EFLASH_EXT_STATEMENTS)
class TESSEL_API QX_PROPS_EFLASH_EXT : public QX_GENERICMODEL {
    // Twelve members are references that can be unlinked, so code must go through Linked and test
    // for null before it uses T, P, Y or the others. The variant also owns what the twin lacks:
    // ACTC, the two-index TERMP and TERMR over reaction and component, and KCHELOG. Their
    // dimensions come from the model's own CHEM and component list, not from the enclosing model.
    QX_CONTAINER(QX_PROPS_EFLASH_EXT, QX_GENERICMODEL, QX_PROPS_EFLASH_EXT_MEMBERS)
    QX_STATEMENTS(QX_PROPS_EFLASH_EXT_STATEMENTS)

public:
    // The twin's products and sums, GEN and Y those of the enclosing model (their sums 0 while unlinked).
    double Prod00000000E1F40010(QX_IntegerSetIter& s, int n);
    // The mole fractions multiplied are those of X, which the variant owns like its twin, so the
    // products do not depend on the links to the enclosing model. As there, n = -1 keeps the whole
    // product, and another n drops the member at that position before squaring.
    double Prod00000000E1F40020(QX_IntegerSetIter& s, int n);

    // Two results must be told apart: 0 can mean that GEN is not linked at all, NaN that it is
    // linked but lacks an element. A sum of 0 is therefore no proof that the components generated
    // cancel out.
    double Sigma00000000E1F40100();
    // SF, HS, SS, RHOS and W are the variant's own members, so this sum and those down to 0600
    // have no unlinked case. They follow the twin's one by one: the last four digits of the names
    // match.
    double Sigma00000000E1F40201();
    double Sigma00000000E1F40202();
    double Sigma00000000E1F40203();
    double Sigma00000000E1F40301();
    double Sigma00000000E1F40302();
    double Sigma00000000E1F40303();
    double Sigma00000000E1F40401();
    double Sigma00000000E1F40402();
    double Sigma00000000E1F40403();
    double Sigma00000000E1F40500();
    double Sigma00000000E1F40600(QX_StringSetIter& i);
    // Y is the enclosing model's composition, so this gives 0 while the link is missing, where the
    // twin's sum has no such case. A check that vapour fractions add up to 1 would fail then for
    // want of a link and not because of the values.
    double Sigma00000000E1F40700();
    // X is the variant's own although Y is not, so this sum and the one before it can come from
    // two different models and need not be ready at the same time.
    double Sigma00000000E1F40800();
    // EXT is the variant's own but GEN is the enclosing model's: the reactions' contribution to a
    // component is computed from members here, while the generation it may be compared with lives
    // outside.
    double Sigma00000000E1F40900(QX_StringSetIter& i);

private:
    // The limits and smoothing links are the twin's, so the same helpers apply. They are global
    // links, separate from the twelve references to the enclosing model, and one kind can be
    // linked while the other is not.
    void Globals(tessel::frame::Assigner& a);
    // T and P may be null here, a case AssignBounds takes: it fails the pass if either is missing
    // but still sets the bounds of the one that is present. The bounds it sets are then those of
    // the enclosing model's variables, not of copies in this one.
    void Assignments(tessel::frame::Assigner& a);
    // The equations share their names and groups with the twin's through
    // QX_PROPS_ELECTROLYTE_EQUATIONS, so a change to a shared row reaches both types. What differs
    // is where twelve of the quantities live, which makes their links a precondition for the
    // equations that use them.
    void Equations(tessel::frame::EquationWriter& e);
};
