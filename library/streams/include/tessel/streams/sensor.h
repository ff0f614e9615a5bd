// The stream sensor: the submodel a stream holds to report the properties its user lists. It reads
// the stream through references, flashes it at its pressure and enthalpy through one of six optional
// property submodels chosen by the valid phases, and calls property procedures for the rest.
#pragma once
#include "tessel/properties/instances.h"
#include "tessel/streams/types.h"

// Declares the model that turns a stream's state into the properties reported for it. One macro
// list supplies the members and a second the numbered statements, and the class expands both. Data
// enters through the reference members, goes to whichever optional submodel exists, and comes back
// through tie equations as phase results, from which the overall densities, mixed heat capacities
// and entropies follow. The index sets decide which submodels exist, so a tie has nothing to reach
// until its set is filled. Equations reads the stream and options once and hands that reading to
// the group methods.
#define QX_SENSOR_ARRAY(M, TYPE, NAME, DESCRIPTION) \
    M(QX_ARRAY_S<TYPE QX_COMMA TYPE>, NAME, DESCRIPTION, 0, QX_SizedBy(NAME.SetDim(m_ComponentList)))
// An optional submodel: an array over an index set that holds {1} or nothing.
#define QX_OPTIONAL_SUBMODEL(M, TYPE, NAME, SET)                                                             \
    M(QX_ARRAY_I<TYPE QX_COMMA TYPE>, NAME, nullptr, 0, QX_IndexedBy1(SET, NAME.SetDim(SET)))         \
    M(QX_INTEGERSET, SET, nullptr, 0, QX_IndexSetOption)

// Each row gives M a type, a name, a description or nullptr, a 0 and, where needed, an option. A
// comma inside a type's template arguments is written QX_COMMA, because the preprocessor would
// otherwise split the type into two arguments. The QX_SENSOR_ARRAY rows are sized by
// m_ComponentList, but SFLOWC is sized by SEGMENTS. An optional submodel row yields two members,
// an array and its set, so the six at the end add twelve. The list is one logical line: each row
// but the last needs its backslash, and a // comment between rows would end it or swallow what
// follows.
#define QX_STRMSENSOR_MEMBERS(M)                                                                               \
    M(QX_Global<QX_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit", 0)                   \
    M(QX_External<QX_FLOW_MOL_REV>, F, nullptr, 0)                                                             \
    M(QX_External<QX_FLOW_VOL_REV>, FV, nullptr, 0)                                                            \
    M(QX_External<QX_ENTH_MOL>, H, nullptr, 0)                                                                 \
    M(QX_External<QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>>, MWC, nullptr, 0)                            \
    M(QX_External<QX_PRESSURE>, P, nullptr, 0)                                                                 \
    M(QX_External<QX_TEMPERATURE>, TSTREAM, nullptr, 0)                                                        \
    M(QX_External<QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>>, Z, nullptr, 0)                        \
    M(QX_TIMESCALERPARAMETER, TIMESCALER, nullptr, 0)                                                          \
    M(QX_STRINGSET, VALIDPROPERTIES, nullptr, 0)                                                               \
    M(QX_VALIDFWPHASETYPE, VALIDPHASES, "Valid phases", 0)                                                     \
    M(QX_YESNO, CALCPHASEPROPS, "Calculate phase properties", 0)                                               \
    M(QX_STRINGSET, PROPERTYLIST, "Required properties", 0)                                                    \
    M(QX_PROPPHASETYPE_STRMSENSOR, PROPPHASE, "Calculate properties for phase", 0)                             \
    M(QX_PRESSURE, PROPPRESSURE, "Property pressure", 0)                                                       \
    M(QX_PERCENT, PROPLVOLPCDIST, "Property liquid volume % distilled", 0)                                     \
    M(QX_INTEGERPARAMETER, UOM, "UOM parameter for some procedures, 1 = metric, 2 = US", 0)                    \
    M(QX_LOGICALPARAMETER, DOFLASH, "Force flash if certain properties are requested", 0)                      \
    M(QX_REALVARIABLE, SG, "Specific Gravity (60/60F)", 0)                                                     \
    M(QX_REALVARIABLE, WAT, "Watson UOP K-factor", 0)                                                          \
    M(QX_REALVARIABLE, CETANENO, "Cetane Number", 0)                                                           \
    M(QX_PRESSURE, REIDVP, "Reid Vapor Pressure", 0)                                                           \
    M(QX_TEMPERATURE, D86T, "ASTM D86 Temperature", 0)                                                         \
    M(QX_TEMPERATURE, D1160T, "ASTM D1160 Temperature", 0)                                                     \
    M(QX_ENTH_MASS, QVALGRS, "Gross heating value", 0)                                                         \
    M(QX_ENTH_MASS, QVALNET, "Net heating value", 0)                                                           \
    M(QX_PH, PH, "pH", 0)                                                                                      \
    M(QX_TEMPERATURE, TC, "Critical Temperature", 0)                                                           \
    M(QX_PRESSURE, PC, "Critical Pressure", 0)                                                                 \
    M(QX_PRESSURE, PVAPOR, "Vapor Pressure", 0)                                                                \
    M(QX_TEMPERATURE, TDEW, "Dew Temperature", 0)                                                              \
    M(QX_VISCOSITY, VISC, "Stream viscosity", 0)                                                               \
    M(QX_VISCOSITY, VISCV, "Vapor viscosity", 0)                                                               \
    M(QX_VISCOSITY, VISCL, "Liquid viscosity", 0)                                                              \
    M(QX_VISCOSITY, VISCL1, "Liquid 1 viscosity", 0)                                                           \
    M(QX_VISCOSITY, VISCL2, "Liquid 2 viscosity", 0)                                                           \
    M(QX_CP_MOL, CP, "Stream molar heat capacity at constant pressure", 0)                                     \
    M(QX_CP_MOL, CPV, "Vapor molar heat capacity at constant pressure", 0)                                     \
    M(QX_CP_MOL, CPL, "Liquid molar heat capacity at constant pressure", 0)                                    \
    M(QX_CP_MOL, CPL1, "Liquid1 molar heat capacity at constant pressure", 0)                                  \
    M(QX_CP_MOL, CPL2, "Liquid2 molar heat capacity at constant pressure", 0)                                  \
    M(QX_CONDUCTIVITY, K, "Stream Thermal Conductivity", 0)                                                    \
    M(QX_CONDUCTIVITY, KV, "Vapor Thermal Conductivity", 0)                                                    \
    M(QX_CONDUCTIVITY, KL, "Liquid Thermal Conductivity", 0)                                                   \
    M(QX_CONDUCTIVITY, KL1, "Liquid 1 Thermal Conductivity", 0)                                                \
    M(QX_CONDUCTIVITY, KL2, "Liquid 2 Thermal Conductivity", 0)                                                \
    M(QX_ENTR_MOL, S, "Stream Entropy", 0)                                                                     \
    M(QX_ENTR_MOL, SV, "Vapor Entropy", 0)                                                                     \
    M(QX_ENTR_MOL, SL, "Liquid Entropy", 0)                                                                    \
    M(QX_ENTR_MOL, SL1, "Liquid1 Entropy", 0)                                                                  \
    M(QX_ENTR_MOL, SL2, "Liquid2 Entropy", 0)                                                                  \
    QX_SENSOR_ARRAY(M, QX_HOLDUP_MOL, FCCUM, "Cumulative component mole flow")                                    \
    QX_SENSOR_ARRAY(M, QX_HOLDUP_MASS, FMCCUM, "Cumulative component mass flow")                                  \
    M(QX_HOLDUP_MOL, FCUM, "Cumulative total mole flow", 0)                                                    \
    M(QX_HOLDUP_MASS, FMCUM, "Cumulative total mass flow", 0)                                                  \
    M(QX_VOLUME, FVCUM, "Cumulative total volume flow", 0)                                                     \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, TRUE_Y, "True vapor phase molefraction")                                  \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, TRUE_X, "True liquid phase molefraction")                                 \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, TRUE_S, "True solid phase molefraction")                                  \
    M(QX_VAPFRACTION, TRUE_VF, "True molar vapor fraction", 0)                                                 \
    M(QX_SOLFRACTION, TRUE_SF, "True molar solid fraction", 0)                                                 \
    M(QX_RATIO_, TRUEAPPRATIO, "True to apparent mole ratio", 0)                                               \
    M(QX_FLOW_MOL_REV, TRUETOTALFLOW, "True total mole flow", 0)                                               \
    M(QX_FLOW_MOL_REV, TRUETOTALLIQUIDFLOW, "True liquid mole flow", 0)                                        \
    M(QX_FLOW_MOL_REV, TRUETOTALSOLIDFLOW, "True solid mole flow", 0)                                          \
    M(QX_FLOW_MOL_REV, TRUETOTALVAPORFLOW, "True vapor mole flow", 0)                                          \
    QX_SENSOR_ARRAY(M, QX_FLOW_MOL_REV, TRUESOLIDFLOW, "True solid component mole flow")                          \
    QX_SENSOR_ARRAY(M, QX_FLOW_MOL_REV, TRUELIQUIDFLOW, "True liquid component mole flow")                        \
    QX_SENSOR_ARRAY(M, QX_FLOW_MOL_REV, TRUEVAPORFLOW, "True vapor component mole flow")                          \
    QX_SENSOR_ARRAY(M, QX_FLOW_MOL_REV, TRUEFLOW, "True total component mole flow")                               \
    M(QX_YESNO, POLYMER_IN_STREAM, "Yes if stream contains any polymer", 0)                                    \
    M(QX_STRINGSET, SEGMENTS, nullptr, 0)                                                                      \
    M(QX_ZMOM_MASS, ZMOMC, nullptr, 0)                                                                         \
    M(QX_ARRAY_S<QX_SEG_MASS QX_COMMA QX_SEG_MASS>, SFLOWC, nullptr, 0, QX_SizedBy(SFLOWC.SetDim(SEGMENTS)))    \
    M(QX_SMOM_MASS, SMOMC, nullptr, 0)                                                                         \
    M(QX_TEMPERATURE, T, "Temperature", 0)                                                                     \
    M(QX_TEMPERATURE, TFLASH, nullptr, 0)                                                                      \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, ZPROPS, nullptr)                                                          \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, Y, "Vapor mole fraction")                                                 \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, X, "Liquid mole fraction")                                                \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, X1, "Liquid 1 mole fraction")                                             \
    QX_SENSOR_ARRAY(M, QX_MOLEFRACTION, X2, "Liquid 2 mole fraction")                                             \
    M(QX_FRACTION, VF, "Molar vapor fraction", 0)                                                              \
    M(QX_FRACTION, LF, "Molar liquid fraction", 0)                                                             \
    M(QX_FRACTION, LF1, "Molar liquid 1 fraction", 0)                                                          \
    M(QX_FRACTION, LF2, "Molar liquid 2 fraction", 0)                                                          \
    M(QX_MOLWEIGHT, MW, "Molar weight", 0)                                                                     \
    M(QX_DENS_MOL, RHO, "Molar density", 0)                                                                    \
    M(QX_DENS_MASS, RHOM, "Mass density", 0)                                                                   \
    M(QX_DENS_MASS_VAP, RHOMV, "Vapor mass density", 0)                                                        \
    M(QX_DENS_MASS_LIQ, RHOML, "Liquid mass density", 0)                                                       \
    M(QX_DENS_MASS_LIQ, RHOML1, "Liquid1 mass density", 0)                                                     \
    M(QX_DENS_MASS_LIQ, RHOML2, "Liquid2 mass density", 0)                                                     \
    M(QX_ENTH_MOL_VAP, HV, "Vapor molar enthalpy", 0)                                                          \
    M(QX_ENTH_MOL_LIQ, HL, "Liquid molar enthalpy", 0)                                                         \
    M(QX_ENTH_MOL_LIQ, HL1, "Liquid 1 molar enthalpy", 0)                                                      \
    M(QX_ENTH_MOL_LIQ, HL2, "Liquid 2 molar enthalpy", 0)                                                      \
    M(QX_DENS_MOL_VAP, RHOV, "Vapor molar density", 0)                                                         \
    M(QX_DENS_MOL_LIQ, RHOL, "Liquid molar density", 0)                                                        \
    M(QX_DENS_MOL_LIQ, RHOL1, "Liquid 1 molar density", 0)                                                     \
    M(QX_DENS_MOL_LIQ, RHOL2, "Liquid 2 molar density", 0)                                                     \
    M(QX_MOLWEIGHT, MWV, "Vapor molar weight ", 0)                                                             \
    M(QX_MOLWEIGHT, MWL, "Liquid molar weight", 0)                                                             \
    M(QX_MOLWEIGHT, MWL1, "Liquid 1 molar weight", 0)                                                          \
    M(QX_MOLWEIGHT, MWL2, "Liquid 2 molar weight", 0)                                                          \
    M(QX_NOTYPE, SOLMODE, nullptr, 0)                                                                          \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_VAPOR, PVAP, QX_PVAP_SET1)                                                  \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LIQUID, PLIQ, QX_PLIQ_SET1)                                                 \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LWE, PLIQW, QX_PLIQW_SET1)                                                  \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2, PFLASH2, QX_PFLASH2_SET1)                                           \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2W, PFLASH2W, QX_PFLASH2W_SET1)                                        \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH3, PFLASH3, QX_PFLASH3_SET1)

// The statements (tessel/frame/statements.h): the sensor's procedure calls, with their call sites,
// and the equations that mix the heat capacities and entropies of the phases. The property groups
// (viscosity, heat capacity, conductivity, entropy) have one row per phase and composition they
// are called for, their names the group's and the role's; the dew temperature and the solution
// mode carry the site 182800000 + n.
#define QX_STRMSENSOR_STATEMENTS(S, IF)                   \
    S(FlashTemperature, 1, 1)                             \
    S(StreamTemperature, 2, 1)                            \
    S(StreamComposition, 3, 2)                            \
    S(VapourComposition, 4, 2)                            \
    S(Liquid1Composition, 5, 2)                           \
    S(Liquid2Composition, 6, 2)                           \
    S(LiquidComposition, 7, 2)                            \
    S(LiquidsComposition, 8, 2)                           \
    S(VapourT, 9, 3)                                      \
    S(VapourP, 10, 4)                                     \
    S(VapourY, 11, 5)                                     \
    S(VapourH, 12, 6)                                     \
    S(VapourRHO, 13, 7)                                   \
    S(VapourMW, 14, 8)                                    \
    S(LiquidT, 15, 9)                                     \
    S(LiquidP, 16, 10)                                    \
    S(LiquidX, 17, 11)                                    \
    S(LiquidH, 18, 12)                                    \
    S(LiquidRHO, 19, 13)                                  \
    S(LiquidMW, 20, 14)                                   \
    S(LiquidWaterT, 21, 15)                               \
    S(LiquidWaterP, 22, 16)                               \
    S(LiquidWaterZ, 23, 17)                               \
    S(LiquidWaterX1, 24, 18)                              \
    S(LiquidWaterX2, 25, 19)                              \
    S(LiquidWaterLF1, 26, 20)                             \
    S(LiquidWaterLF2, 27, 21)                             \
    S(LiquidWaterH, 28, 22)                               \
    S(LiquidWaterHL1, 29, 23)                             \
    S(LiquidWaterHL2, 30, 24)                             \
    S(LiquidWaterRHOL1, 31, 25)                           \
    S(LiquidWaterRHOL2, 32, 26)                           \
    S(LiquidWaterMWL1, 33, 27)                            \
    S(LiquidWaterMWL2, 34, 28)                            \
    S(Flash2T, 35, 29)                                    \
    S(Flash2P, 36, 30)                                    \
    S(Flash2Z, 37, 31)                                    \
    S(Flash2X, 38, 32)                                    \
    S(Flash2Y, 39, 33)                                    \
    S(Flash2VF, 40, 34)                                   \
    S(Flash2LF, 41, 35)                                   \
    S(Flash2H, 42, 36)                                    \
    S(Flash2HL, 43, 37)                                   \
    S(Flash2HV, 44, 38)                                   \
    S(Flash2RHOV, 45, 39)                                 \
    S(Flash2RHOL, 46, 40)                                 \
    S(Flash2MWV, 47, 41)                                  \
    S(Flash2MWL, 48, 42)                                  \
    S(FreeWaterT, 49, 43)                                 \
    S(FreeWaterP, 50, 44)                                 \
    S(FreeWaterZ, 51, 45)                                 \
    S(FreeWaterX1, 52, 46)                                \
    S(FreeWaterX2, 53, 47)                                \
    S(FreeWaterY, 54, 48)                                 \
    S(FreeWaterVF, 55, 49)                                \
    S(FreeWaterLF1, 56, 50)                               \
    S(FreeWaterLF2, 57, 51)                               \
    S(FreeWaterH, 58, 52)                                 \
    S(FreeWaterHL1, 59, 53)                               \
    S(FreeWaterHL2, 60, 54)                               \
    S(FreeWaterHV, 61, 55)                                \
    S(FreeWaterRHOV, 62, 56)                              \
    S(FreeWaterRHOL1, 63, 57)                             \
    S(FreeWaterRHOL2, 64, 58)                             \
    S(FreeWaterMWV, 65, 59)                               \
    S(FreeWaterMWL1, 66, 60)                              \
    S(FreeWaterMWL2, 67, 61)                              \
    S(Flash3T, 68, 62)                                    \
    S(Flash3P, 69, 63)                                    \
    S(Flash3Z, 70, 64)                                    \
    S(Flash3X1, 71, 65)                                   \
    S(Flash3X2, 72, 66)                                   \
    S(Flash3Y, 73, 67)                                    \
    S(Flash3VF, 74, 68)                                   \
    S(Flash3LF1, 75, 69)                                  \
    S(Flash3LF2, 76, 70)                                  \
    S(Flash3H, 77, 71)                                    \
    S(Flash3HL1, 78, 72)                                  \
    S(Flash3HL2, 79, 73)                                  \
    S(Flash3HV, 80, 74)                                   \
    S(Flash3RHOV, 81, 75)                                 \
    S(Flash3RHOL1, 82, 76)                                \
    S(Flash3RHOL2, 83, 77)                                \
    S(Flash3MWV, 84, 78)                                  \
    S(Flash3MWL1, 85, 79)                                 \
    S(Flash3MWL2, 86, 80)                                 \
    S(LiquidWaterWeight, 87, 81)                          \
    S(LiquidWaterDensity, 88, 81)                         \
    S(LiquidWaterMassDensity1, 89, 81)                    \
    S(LiquidWaterMassDensity2, 90, 81)                    \
    S(TwoPhaseWeight, 91, 81)                             \
    S(TwoPhaseDensity, 92, 81)                            \
    S(TwoPhaseMassDensityL, 93, 81)                       \
    S(TwoPhaseMassDensityV, 94, 81)                       \
    S(ThreePhaseWeight, 95, 81)                           \
    S(ThreePhaseDensity, 96, 81)                          \
    S(ThreePhaseMassDensity1, 97, 81)                     \
    S(ThreePhaseMassDensity2, 98, 81)                     \
    S(ThreePhaseMassDensityV, 99, 81)                     \
    S(MassDensity, 100, 81)                               \
    S(TrueComposition, 101, 82, 185897712)                \
    S(TrueTotalFlow, 102, 82)                             \
    S(TrueLiquidTotal, 103, 82)                           \
    S(TrueSolidTotal, 104, 82)                            \
    S(TrueVapourTotal, 105, 82)                           \
    S(TrueSolidFlows, 106, 82)                            \
    S(TrueLiquidFlows, 107, 82)                           \
    S(TrueVapourFlows, 108, 82)                           \
    S(TrueFlows, 109, 82)                                 \
    S(SpecificGravity, 110, 83, 185903760)                \
    S(WatsonFactor, 111, 84, 185901072)                   \
    S(CetaneNumber, 112, 85, 185901296)                   \
    S(ReidVapourPressure, 113, 86, 185901408)             \
    S(GrossHeatingValue, 114, 87, 185900512)              \
    S(NetHeatingValue, 115, 87, 185901968)                \
    S(D86Temperature, 116, 88, 185899728)                 \
    S(D1160Temperature, 117, 89, 185904768)               \
    S(Ph, 118, 90, 185899952)                             \
    S(CriticalTemperature, 119, 91, 185900288)            \
    S(CriticalPressure, 120, 92, 185897824)               \
    S(VapourPressure, 121, 93, 185898048)                 \
    S(DewTemperature, 122, 94, 182800122)                 \
    S(ViscosityPhaseVapour, 123, 95, 185906224)           \
    S(ViscosityPhaseLiquid, 124, 95, 185905440)           \
    S(ViscosityPhaseLiquidPolymer, 125, 95, 185910256)    \
    S(ViscosityVapour, 126, 95, 185905328)                \
    S(ViscosityVapourOnly, 127, 95, 185905888)            \
    S(ViscosityLiquid, 128, 95, 185906672)                \
    S(ViscosityLiquidOnly, 129, 95, 185907008)            \
    S(ViscosityLiquid1, 130, 95, 185906896)               \
    S(ViscosityLiquid2, 131, 95, 185907792)               \
    S(ViscosityLiquidPolymer, 132, 95, 185908912)         \
    S(ViscosityLiquidOnlyPolymer, 133, 95, 185910480)     \
    S(ViscosityLiquid1Polymer, 134, 95, 185905776)        \
    S(ViscosityLiquid2Polymer, 135, 95, 185911712)        \
    S(HeatCapacityPhaseVapour, 136, 96, 185906336)        \
    S(HeatCapacityPhaseLiquid, 137, 96, 185911264)        \
    S(HeatCapacityPhaseLiquidPolymer, 138, 96, 185904880) \
    S(HeatCapacityVapourOnly, 139, 96, 185911376)         \
    S(HeatCapacityVapour, 140, 96, 185910144)             \
    S(HeatCapacityLiquidOnly, 141, 96, 185910368)         \
    S(HeatCapacityLiquidOnlyPolymer, 142, 96, 185904992)  \
    S(HeatCapacityLiquid, 143, 96, 185911824)             \
    S(HeatCapacityLiquidPolymer, 144, 96, 185907456)      \
    S(HeatCapacityMix, 145, 96)                           \
    S(HeatCapacityLiquid1, 146, 96, 185909136)            \
    S(HeatCapacityLiquid2, 147, 96, 185905664)            \
    S(HeatCapacityLiquid1Polymer, 148, 96, 185905104)     \
    S(HeatCapacityLiquid2Polymer, 149, 96, 185909248)     \
    S(HeatCapacityFreeWaterMix, 150, 96)                  \
    S(HeatCapacityLiquidMean, 151, 96)                    \
    S(HeatCapacityThreePhaseMix, 152, 96)                 \
    S(ConductivityPhaseVapour, 153, 97, 185908128)        \
    S(ConductivityPhaseLiquid, 154, 97, 185908464)        \
    S(ConductivityPhaseLiquidPolymer, 155, 97, 185908576) \
    S(ConductivityVapourOnly, 156, 97, 185917424)         \
    S(ConductivityVapour, 157, 97, 185913392)             \
    S(ConductivityLiquidOnly, 158, 97, 185918432)         \
    S(ConductivityLiquidOnlyPolymer, 159, 97, 185919104)  \
    S(ConductivityLiquid, 160, 97, 185918544)             \
    S(ConductivityLiquidPolymer, 161, 97, 185917200)      \
    S(ConductivityLiquid1, 162, 97, 185916192)            \
    S(ConductivityLiquid2, 163, 97, 185913504)            \
    S(ConductivityLiquid1Polymer, 164, 97, 185918768)     \
    S(ConductivityLiquid2Polymer, 165, 97, 185912384)     \
    S(EntropyPhaseVapour, 166, 98, 185918320)             \
    S(EntropyPhaseLiquid, 167, 98, 185915744)             \
    S(EntropyPhaseLiquidPolymer, 168, 98, 185914624)      \
    S(EntropyVapourOnly, 169, 98, 185915968)              \
    S(EntropyVapour, 170, 98, 185918656)                  \
    S(EntropyLiquidOnly, 171, 98, 185917088)              \
    S(EntropyLiquidOnlyPolymer, 172, 98, 185916416)       \
    S(EntropyLiquid, 173, 98, 185916080)                  \
    S(EntropyLiquidPolymer, 174, 98, 185917536)           \
    S(EntropyMix, 175, 98)                                \
    S(EntropyLiquid1, 176, 98, 185916640)                 \
    S(EntropyLiquid2, 177, 98, 185913616)                 \
    S(EntropyLiquid1Polymer, 178, 98, 185918992)          \
    S(EntropyLiquid2Polymer, 179, 98, 185912496)          \
    S(EntropyFreeWaterMix, 180, 98)                       \
    S(EntropyLiquidMean, 181, 98)                         \
    S(EntropyThreePhaseMix, 182, 98)                      \
    S(SolutionMode, 183, 99, 182800183)                   \
    S(DecayMoles, 184, 99)                                \
    S(DecayMass, 185, 99)                                 \
    S(DecayVolume, 186, 99)                               \
    S(CumulativeMoles, 187, 99)                           \
    S(CumulativeMass, 188, 99)                            \
    S(CumulativeVolume, 189, 99)                          \
    S(CumulativeMoleTotal, 190, 99)                       \
    S(CumulativeMassTotal, 191, 99)                       \
    S(PolymerLiquidZMOM, 192, 100)                        \
    S(PolymerLiquidSFLOW, 193, 100)                       \
    S(PolymerLiquidSMOM, 194, 100)                        \
    S(PolymerLiquidWaterZMOM, 195, 100)                   \
    S(PolymerLiquidWaterSFLOW, 196, 100)                  \
    S(PolymerLiquidWaterSMOM, 197, 100)                   \
    S(PolymerFlash2ZMOM, 198, 100)                        \
    S(PolymerFlash2SFLOW, 199, 100)                       \
    S(PolymerFlash2SMOM, 200, 100)                        \
    S(PolymerFreeWaterZMOM, 201, 100)                     \
    S(PolymerFreeWaterSFLOW, 202, 100)                    \
    S(PolymerFreeWaterSMOM, 203, 100)                     \
    S(PolymerFlash3ZMOM, 204, 100)                        \
    S(PolymerFlash3SFLOW, 205, 100)                       \
    S(PolymerFlash3SMOM, 206, 100)

// In a row the first number is the statement's own, running from 1 to 206 without gaps, and the
// second is a group number that related rows share. Rows 9 to 86 have a group each, the row number
// less 6: VapourT is 9 in group 3, Flash3MWL2 is 86 in group 80. A third number marks a procedure
// call and is its site. Two sites follow from the row number, 182800122 for row 122 and 182800183
// for row 183; the others follow no such order (row 123 has 185906224, row 124 has 185905440), so
// they cannot be recomputed after renumbering.
QX_STATEMENT_TABLE(QX_STRMSENSOR_STATEMENTS)
class TESSEL_API QX_STRMSENSOR : public QX_GENERICMODEL {
    // Members and statements both come from the lists above, so a member is added as a row there
    // and not as a declaration here. The statement list is expanded twice, by QX_STATEMENT_TABLE
    // ahead of the class and by QX_STATEMENTS inside it; using the same list for both keeps names,
    // numbers and sites in step. The array rows name m_ComponentList, which is not a row of the
    // member list, so it has to be visible from this class by another route for their size options
    // to compile.
    QX_CONTAINER(QX_STRMSENSOR, QX_GENERICMODEL, QX_STRMSENSOR_MEMBERS)
    QX_STATEMENTS(QX_STRMSENSOR_STATEMENTS)

public:
    // Sums over the components of the current cumulative mole flows (0A00), cumulative mass flows
    // (0A40), and molar weights times mole fractions of the stream (0A80, 0AC0, 0B00: one for each
    // option branch that states the mixture's molar weight).
    double Sigma000000000B2E0A00();
    // The mass counterpart of the sum above: it adds up the component values of FMCCUM, the
    // quantity that FMCUM reports as one number. Two components with 36 and 64 accumulated give
    // 100. Cumulative volume has no such sum, because FVCUM is already a single value and not an
    // array over components. Like the other sums it takes no arguments and works on the sensor's
    // current state, so its result is only as recent as the array it reads.
    double Sigma000000000B2E0A40();
    // A plain sum of molar weight times mole fraction, so it is the mean molar weight only while
    // the fractions add up to 1. Weights of 18 and 32 with fractions 0.25 and 0.75 give 4.5 + 24 =
    // 28.5; the same weights with fractions 0.125 and 0.375, which add up to 0.5, give 14.25, half
    // of that. It uses the composition of the stream as a whole, not that of a phase such as X1 or
    // X2.
    double Sigma000000000B2E0A80();
    // The same quantity as 0A80, kept as a function of its own for another option branch. Which of
    // the three applies depends on the branch in force, not on the numbers, so for the same
    // weights and fractions they have to agree: 18 and 32 at 0.25 and 0.75 must give 28.5 here
    // too. A change to how the sum is formed therefore belongs in all three.
    double Sigma000000000B2E0AC0();
    // The last of the three molar weight sums. The statement list likewise has three rows for an
    // overall weight, LiquidWaterWeight (87), TwoPhaseWeight (91) and ThreePhaseWeight (95). A
    // single vapour or liquid phase needs no such sum, since its submodel's weight is tied
    // directly by VapourMW (14) or LiquidMW (20). These functions are not const, so they cannot be
    // called through a const reference to the sensor.
    double Sigma000000000B2E0B00();

private:
    // Takes the same Assigner as the two passes below. The streams' shared helpers show how a
    // value is written through it: a.set receives a statement number, the target and the value, so
    // a write is identified by its number and not just by its target. The member list has a single
    // QX_Global row, GLOBALTIMESCALER, in seconds per model time unit; a model that counts time in
    // hours has 3600 there.
    void Globals(tessel::frame::Assigner& a);
    // The sets matter beyond their own values because arrays are keyed by them. With {1} in
    // QX_PVAP_SET1 the array PVAP has one submodel, under key 1; with the set empty it has none,
    // and a lookup finds nothing to write to or tie. SEGMENTS governs the size of SFLOWC in the
    // same way. An array may not yet hold the elements of a set filled in the current pass, so
    // code that uses a new key has to allow for a missing element until a later round.
    void IndexSets(tessel::frame::Assigner& a);
    // The host runs assignments in rounds, so one may be carried out again and should give the
    // same result when repeated; a value that grew with each round would come out wrong. The
    // shared helpers look up an array element by key and skip it if it is absent, which lets a
    // round succeed before the arrays have caught up with their sets. Specifications are targets
    // apart from values: the helpers set a variable's SPEC, with code 1 for free and 4 for fixed,
    // separately from its number.
    void Assignments(tessel::frame::Assigner& a);
    // Gathers the stream and the options into one Reading and passes it by const reference to the
    // groups below, so that they all work from the same choice of phases and options and cannot
    // alter it through that reference. If a group read the options for itself, one group could
    // state equations for two phases while another assumed three. The writer is passed by
    // non-const reference, so the groups add to the same set of equations.
    void Equations(tessel::frame::EquationWriter& e);
    // The equations by their groups, over the stream and options Equations reads once.
    struct Reading;
    // Covers the rows that link the sensor to the submodel in use. The number of ties depends on
    // the form: 6 for Vapour and for Liquid, 14 for LiquidWater and Flash2, 19 for FreeWater and
    // Flash3, which makes up rows 9 to 86. The two single-phase forms tie the overall density and
    // weight directly, while the others tie values per phase. It is the one group that returns a
    // result. Reading must be declared above this line because parameter types are looked up where
    // the method is declared, though a reference does not need its full definition.
    bool SubmodelTies(tessel::frame::EquationWriter& e, const Reading& stream);
    // Rows 87 to 100. The submodels with several phases have ties for the density and weight of
    // each phase but none for the whole, so overall weight and molar density are stated here. The
    // row names know LiquidWater, TwoPhase and ThreePhase, with no separate prefix for FreeWater,
    // although its ties are separate. Molar and mass density differ by the molar weight: 55 kmol
    // per cubic metre at 18 kg per kmol corresponds to 990 kg per cubic metre. A mass density
    // therefore depends on the matching weight as well as the molar density.
    void Densities(tessel::frame::EquationWriter& e, const Reading& stream);
    // Rows 101 to 109. TrueComposition is the one row here with a call site, so a single procedure
    // call supplies the true composition and the other eight rows are plain equations for totals
    // and component flows. True flows count the species actually present in solution, so their
    // total can differ from the stream's apparent flow: with TRUEAPPRATIO at 1.2, an apparent 10
    // corresponds to a true 12. The component arrays are sized by the same component list as the
    // apparent ones.
    void TrueFlows(tessel::frame::EquationWriter& e, const Reading& stream);
    // Viscosity, heat capacity, conductivity and entropy share a pattern of 13 calls: 3 for vapour
    // roles, 5 for liquid roles and a Polymer twin for each of those 5. Vapour has no twin. Heat
    // capacity and entropy add 4 equations that combine phases, making 17 rows each (136 to 152
    // and 166 to 182), while viscosity and conductivity stay at 13, with no mixing row. A new
    // liquid role therefore needs two rows, and each variant needs its own call site.
    void Properties(tessel::frame::EquationWriter& e, const Reading& stream);
    // Moles, mass and volume each have a Decay row and a Cumulative row (184 to 189). Two further
    // rows, 190 and 191, state totals for moles and mass, because those accumulate per component
    // in FCCUM and FMCCUM; volume accumulates directly in the scalar FVCUM and needs none. With 3
    // and 5 moles accumulated for two components, FCUM is 8. SolutionMode shares group number 99
    // with these rows, but its call site marks it as a procedure call and not an accumulation.
    void CumulativeFlows(tessel::frame::EquationWriter& e, const Reading& stream);
    // Rows 192 to 206: three ties, for ZMOM, SFLOW and SMOM, in each of the five submodel forms
    // that contain a liquid. The Vapour form has none, so a vapour-only sensor has no polymer ties
    // to state. The sensor's side of the ties is ZMOMC, SFLOWC and SMOMC. SFLOWC is keyed by
    // SEGMENTS and not by components, so a loop over the component list would use the wrong keys
    // for it.
    void PolymerTies(tessel::frame::EquationWriter& e, const Reading& stream);
};
