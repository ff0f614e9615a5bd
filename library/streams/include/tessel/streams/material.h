// The material stream: carries material from its inlet IN_F to its outlet OUT_P, turns a feed's
// specification into defaults and specification codes, and switches on at most one forward property
// submodel (open inlet), one reverse one (open outlet under reverse flow) and its stream sensor.
#pragma once
#include "tessel/frame/script.h"
#include "tessel/ports/instances.h"
#include "tessel/properties/instances.h"
#include "tessel/streams/sensor.h"

// Rows: the 29 simulation globals, the ports, options and sets, flows, compositions, state, the
// chemistry block, the 20 switched property submodels, assays, blends, the sensor, the solids.
#define QX_MATERIALSTREAM_MEMBERS(M) \
    M(QX_Global<QX_STRINGSET>, CAUSR1COMPS, "Components with CAUSR1 attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSR2COMPS, "Components with CAUSR2 attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSR3COMPS, "Components with CAUSR3 attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSR4COMPS, "Components with CAUSR4 attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSR5COMPS, "Components with CAUSR5 attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSRACOMPS, "Components with CAUSRA attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSRATTS, nullptr, 0)                                                                                  \
    M(QX_Global<QX_STRINGSET>, CAUSRBCOMPS, "Components with CAUSRB attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSRCCOMPS, "Components with CAUSRC attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSRDCOMPS, "Components with CAUSRD attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, CAUSRECOMPS, "Components with CAUSRE attribute", 0)                                                     \
    M(QX_Global<QX_STRINGSET>, GENANALATTS, nullptr, 0)                                                                                \
    M(QX_Global<QX_STRINGSET>, GENANALCOMPS, "Components with GENANAL attribute", 0)                                                   \
    M(QX_Global<QX_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method", 0)                                                 \
    M(QX_Global<QX_LOGICALPARAMETER>, GLOBALPDRIVEN, "Simulation is pressure driven", 0)                                               \
    M(QX_Global<QX_LOGICALPARAMETER>, GLOBALRFLOW, "Simulation supports reverse flow", 0)                                              \
    M(QX_Global<QX_COMPONENTS>, GLOBALSTREAMCLASS, "Global Stream Class", 0)                                                           \
    M(QX_Global<QX_INTEGERPARAMETER>, NINTERVALSCI, "Number of intervals for CI substreams", 0)                                        \
    M(QX_Global<QX_INTEGERPARAMETER>, NINTERVALSNC, "Number of intervals for NC substreams", 0)                                        \
    M(QX_Global<QX_STRINGSET>, PROXANALATTS, nullptr, 0)                                                                               \
    M(QX_Global<QX_STRINGSET>, PROXANALCOMPS, "Components with PROXANAL attribute", 0)                                                 \
    M(QX_Global<QX_STRINGSET>, STREAMCLASSSET, nullptr, 0)                                                                             \
    M(QX_Global<QX_STRINGSET>, SULFANALATTS, nullptr, 0)                                                                               \
    M(QX_Global<QX_STRINGSET>, SULFANALCOMPS, "Components with SULFANAL attribute", 0)                                                 \
    M(QX_Global<QX_REALPARAMETER>, T_MAX, "Temperature upper limit (C)", 0)                                                            \
    M(QX_Global<QX_REALPARAMETER>, T_MIN, "Temperature lower limit (C)", 0)                                                            \
    M(QX_Global<QX_STRINGSET>, ULTANALATTS, nullptr, 0)                                                                                \
    M(QX_Global<QX_STRINGSET>, ULTANALCOMPS, "Components with ULTANAL attribute", 0)                                                   \
    M(QX_Global<QX_REALPARAMETER>, UPDATEVERSION, nullptr, 0)                                                                          \
    M(QX_TVPORT, IN_F, "Input, (Optional)", 4, QX_HostPort(1))                                                                         \
    M(QX_TVPORT, OUT_P, "Output, (Optional)", 8, QX_HostPort(1))                                                                       \
    M(QX_VALIDFWPHASETYPE, VALIDPHASES, "Valid phases", 0)                                                                             \
    M(QX_FLOWBASISVAL_MATERIALSTREAM, FLOWBASIS, "Flow basis", 0)                                                                      \
    M(QX_COMPBASISVAL_MATERIALSTREAM, COMPBASIS, "Composition basis", 0)                                                               \
    M(QX_LOGICALPARAMETER, TOTFLOWSPEC, "Normalize component flows", 0)                                                                \
    M(QX_FEEDSPECTYPE_MATERIALSTREAM, FEEDSPEC, "Default specification for feed stream", 0)                                            \
    M(QX_LOGICALPARAMETER, PDRIVEN, "Model is pressure driven", 0)                                                                     \
    M(QX_SOLVENTTYPE_MATERIALSTREAM, SOLVENT, "Component ID of solvent", 0)                                                            \
    M(QX_LOGICALPARAMETER, ASSAYBLEND, "Use petroleum assays/blends", 0)                                                               \
    M(QX_STRINGSET, FEEDCOMPS, nullptr, 0)                                                                                             \
    M(QX_STRINGSET, FEEDINDEX, nullptr, 0)                                                                                             \
    M(QX_STRINGSET, FEEDINDEX1, nullptr, 0)                                                                                            \
    M(QX_STRINGSET, VCOMPS, nullptr, 0)                                                                                                \
    M(QX_STRINGSET, LCOMPS, nullptr, 0)                                                                                                \
    M(QX_STRINGSET, SCOMPS, nullptr, 0)                                                                                                \
    M(QX_STRINGSET, L1COMPS, nullptr, 0)                                                                                               \
    M(QX_STRINGSET, L2COMPS, nullptr, 0)                                                                                               \
    M(QX_STRINGSET, ASSAYNAMES, nullptr, 0)                                                                                            \
    M(QX_STRINGSET, BLENDNAMES, nullptr, 0)                                                                                            \
    M(QX_YESNO, SENSORACTIVE, "Stream sensor is active", 0)                                                                            \
    M(QX_PASSTHROUGHVAL_MATERIALSTREAM, PASSTHROUGH, "Input to output connection", 0)                                                  \
    M(QX_LOGICALPARAMETER, TEARSTREAM, "Tear the stream", 0)                                                                           \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                                                          \
    M(QX_FLOW_MOL_REV, F, "Total mole flow", 0)                                                                                        \
    M(QX_FLOW_MASS_REV, FM, "Total mass flow", 0)                                                                                      \
    M(QX_FLOW_VOL_REV, FV, "Total volume flow", 0)                                                                                     \
    M(QX_FLOW_VOL_REV, FVLSTD, "Total std. liq. vol. flow", 0)                                                                         \
    M(QX_FLOW_MOL_REV, FR, "Specified total molar flow", 0)                                                                            \
    M(QX_FLOW_MASS_REV, FMR, "Specified total mass flow", 0)                                                                           \
    M(QX_FLOW_VOL_REV, FVR, "Specified total volume flow", 0)                                                                          \
    M(QX_FLOW_VOL_REV, FVLSTDR, "Specified total std. liq. vol. flow", 0)                                                              \
    M(QX_ARRAY_S<QX_MOLEFRACTION_WIDE QX_COMMA QX_MOLEFRACTION_WIDE>, ZR, "Specified mole fraction", 0,                                \
      QX_SizedBy(ZR.SetDim(FEEDINDEX)))                                                                                                \
    M(QX_ARRAY_S<QX_MASSFRACTION_WIDE QX_COMMA QX_MASSFRACTION_WIDE>, ZMR, "Specified mass fraction", 0,                               \
      QX_SizedBy(ZMR.SetDim(FEEDINDEX)))                                                                                               \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, ZVLSTDR, "Specified std. liq. vol. fraction", 0,                                 \
      QX_SizedBy(ZVLSTDR.SetDim(FEEDINDEX)))                                                                                           \
    M(QX_ARRAY_S<QX_FLOW_MOL_REV QX_COMMA QX_FLOW_MOL_REV>, FCR, "Specified component mole flow", 0,                                   \
      QX_SizedBy(FCR.SetDim(FEEDINDEX)))                                                                                               \
    M(QX_ARRAY_S<QX_FLOW_MASS_REV QX_COMMA QX_FLOW_MASS_REV>, FMCR, "Specified component mass flow", 0,                                \
      QX_SizedBy(FMCR.SetDim(FEEDINDEX)))                                                                                              \
    M(QX_ARRAY_S<QX_FLOW_VOL_REV QX_COMMA QX_FLOW_VOL_REV>, FVLSTDCR, "Specified component std. liq. vol. flow", 0,                    \
      QX_SizedBy(FVLSTDCR.SetDim(FEEDINDEX)))                                                                                          \
    M(QX_ARRAY_S<QX_MOLEFRACTION_WIDE QX_COMMA QX_MOLEFRACTION_WIDE>, Z, nullptr, 0,                                                   \
      QX_SizedBy(Z.SetDim(m_ComponentList)))                                                                                           \
    M(QX_ARRAY_S<QX_MASSFRACTION_WIDE QX_COMMA QX_MASSFRACTION_WIDE>, ZM, nullptr, 0,                                                  \
      QX_SizedBy(ZM.SetDim(m_ComponentList)))                                                                                          \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, ZVLSTD, nullptr, 0,                                                              \
      QX_SizedBy(ZVLSTD.SetDim(FEEDINDEX1)))                                                                                           \
    M(QX_ARRAY_S<QX_FLOW_MOL_REV QX_COMMA QX_FLOW_MOL_REV>, FC, nullptr, 0,                                                            \
      QX_SizedBy(FC.SetDim(m_ComponentList)))                                                                                          \
    M(QX_ARRAY_S<QX_FLOW_MASS_REV QX_COMMA QX_FLOW_MASS_REV>, FMC, nullptr, 0,                                                         \
      QX_SizedBy(FMC.SetDim(m_ComponentList)))                                                                                         \
    M(QX_ARRAY_S<QX_FLOW_VOL_REV QX_COMMA QX_FLOW_VOL_REV>, FVLSTDC, nullptr, 0,                                                       \
      QX_SizedBy(FVLSTDC.SetDim(FEEDINDEX1)))                                                                                          \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZN, "Mole fraction", 0,                                                    \
      QX_SizedBy(ZN.SetDim(m_ComponentList)))                                                                                          \
    M(QX_ARRAY_S<QX_MASSFRACTION QX_COMMA QX_MASSFRACTION>, ZMN, "Mass fraction", 0,                                                   \
      QX_SizedBy(ZMN.SetDim(m_ComponentList)))                                                                                         \
    M(QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>, ZVLSTDN, "std. liq. vol. fraction", 0,                                             \
      QX_SizedBy(ZVLSTDN.SetDim(FEEDINDEX1)))                                                                                          \
    M(QX_ARRAY_S<QX_FLOW_MOL_REV QX_COMMA QX_FLOW_MOL_REV>, FCN, "Component mole flow", 0,                                             \
      QX_SizedBy(FCN.SetDim(m_ComponentList)))                                                                                         \
    M(QX_ARRAY_S<QX_FLOW_MASS_REV QX_COMMA QX_FLOW_MASS_REV>, FMCN, "Component mass flow", 0,                                          \
      QX_SizedBy(FMCN.SetDim(m_ComponentList)))                                                                                        \
    M(QX_ARRAY_S<QX_FLOW_VOL_REV QX_COMMA QX_FLOW_VOL_REV>, FVLSTDCN, "Component std. liq. vol. flow", 0,                              \
      QX_SizedBy(FVLSTDCN.SetDim(FEEDINDEX1)))                                                                                         \
    M(QX_ARRAY_S<QX_CONC_MOLE QX_COMMA QX_CONC_MOLE>, C, "Mole concentration", 0,                                                      \
      QX_SizedBy(C.SetDim(FEEDINDEX)))                                                                                                 \
    M(QX_ARRAY_S<QX_CONC_MASS QX_COMMA QX_CONC_MASS>, CM, "Mass concentration", 0,                                                     \
      QX_SizedBy(CM.SetDim(FEEDINDEX)))                                                                                                \
    M(QX_TEMPERATURE, T, "Temperature", 0)                                                                                             \
    M(QX_PRESSURE, P, "Pressure", 0)                                                                                                   \
    M(QX_NOTYPE, VFR, "Specified molar vapor fraction", 0)                                                                             \
    M(QX_NOTYPE, VFMR, "Specified mass vapor fraction", 0)                                                                             \
    M(QX_ENTH_MOL, H, "Molar enthalpy", 0)                                                                                             \
    M(QX_MOLWEIGHT, MW, "Molar weight", 0)                                                                                             \
    M(QX_DENS_MOL, RHO, "Molar density", 0)                                                                                            \
    M(QX_DENS_MASS, RHOM, "Mass density", 0)                                                                                           \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Y, "Vapor mole fraction", 0,                                               \
      QX_SizedBy(Y.SetDim(VCOMPS)))                                                                                                    \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, X, "Liquid mole fraction", 0,                                              \
      QX_SizedBy(X.SetDim(LCOMPS)))                                                                                                    \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, X1, "Liquid 1 mole fraction", 0,                                           \
      QX_SizedBy(X1.SetDim(L1COMPS)))                                                                                                  \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, X2, "Liquid 2 mole fraction", 0,                                           \
      QX_SizedBy(X2.SetDim(L2COMPS)))                                                                                                  \
    M(QX_FRACTION, VF, "Molar vapor fraction", 0)                                                                                      \
    M(QX_FRACTION, LF, "Molar liquid fraction", 0)                                                                                     \
    M(QX_FRACTION, LF1, "Molar liquid 1 fraction", 0)                                                                                  \
    M(QX_FRACTION, LF2, "Molar liquid 2 fraction", 0)                                                                                  \
    M(QX_FRACTION, BETA, "Molar ratio of the first liquid phase to the total liquid mixture", 0)                                       \
    M(QX_ENTH_MOL_VAP, HV, "Vapor molar enthalpy", 0)                                                                                  \
    M(QX_ENTH_MOL_LIQ, HL, "Liquid molar enthalpy", 0)                                                                                 \
    M(QX_ENTH_MOL_LIQ, HL1, "Liquid 1 molar enthalpy", 0)                                                                              \
    M(QX_ENTH_MOL_LIQ, HL2, "Liquid 2 molar enthalpy", 0)                                                                              \
    M(QX_DENS_MOL_VAP, RHOV, "Vapor molar density", 0)                                                                                 \
    M(QX_DENS_MOL_LIQ, RHOL, "Liquid molar density", 0)                                                                                \
    M(QX_DENS_MOL_LIQ, RHOL1, "Liquid 1 molar density", 0)                                                                             \
    M(QX_DENS_MOL_LIQ, RHOL2, "Liquid 2 molar density", 0)                                                                             \
    M(QX_MOLWEIGHT, MWV, "Vapor molar weight ", 0)                                                                                     \
    M(QX_MOLWEIGHT, MWL, "Liquid molar weight", 0)                                                                                     \
    M(QX_MOLWEIGHT, MWL1, "Liquid 1 molar weight", 0)                                                                                  \
    M(QX_MOLWEIGHT, MWL2, "Liquid 2 molar weight", 0)                                                                                  \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWC, "Component molar weight", 0,                                                \
      QX_SizedBy(MWC.SetDim(m_ComponentList)))                                                                                         \
    M(QX_ARRAY_S<QX_VOL_MOL_LIQ QX_COMMA QX_VOL_MOL_LIQ>, VLSTDC, "Component std. liq. volume", 0,                                     \
      QX_SizedBy(VLSTDC.SetDim(m_ComponentList)))                                                                                      \
    M(QX_NOTYPE, AV_DIFF, "In/Out diff", 0)                                                                                            \
    M(QX_NOTYPE, F_DIFF, "In/Out diff", 0)                                                                                             \
    M(QX_NOTYPE, T_DIFF, "In/Out diff", 0)                                                                                             \
    M(QX_NOTYPE, P_DIFF, "In/Out diff", 0)                                                                                             \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, Z_DIFF, "In/Out diff", 0,                                                              \
      QX_SizedBy(Z_DIFF.SetDim(m_ComponentList)))                                                                                      \
    M(QX_NOTYPE, H_DIFF, "In/Out diff", 0)                                                                                             \
    M(QX_NOTYPE, V_DIFF, "In/Out diff", 0)                                                                                             \
    M(QX_NOTYPE, SLIP_DIFF, "In/Out diff", 0)                                                                                          \
    M(QX_STRINGPARAMETER, CHEMID, nullptr, 0)                                                                                          \
    M(QX_FLOW_MOL_REV, F_T, "True total mole flow", 0)                                                                                 \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, GEN, "Electrolyte Chemistry Component Generation", 0,                                  \
      QX_SizedBy(GEN.SetDim(m_ComponentList)))                                                                                         \
    M(QX_STRINGSET, GLOBALCHEM, nullptr, 0)                                                                                            \
    M(QX_MOLWEIGHT, MW_A, "Molar weight of specified feed", 0)                                                                         \
    M(QX_DENS_MOL_LIQ, RHO_A, "Liquid molar density", 0)                                                                               \
    M(QX_STRINGSET, SIMAPP, "Simulation approach", 0)                                                                                  \
    M(QX_STRINGPARAMETER, SSIMAPP, nullptr, 0)                                                                                         \
    M(QX_YESNO, TRUECOMPS, "Flash uses True Components", 0)                                                                            \
    M(QX_YESNO, EFLASH, "Flash uses True Components", 0)                                                                               \
    M(QX_ARRAY_S<QX_MOLEFRACTION_WIDE QX_COMMA QX_MOLEFRACTION_WIDE>, ZR_N, nullptr, 0,                                                \
      QX_SizedBy(ZR_N.SetDim(m_ComponentList)))                                                                                        \
    M(QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>, CHEMISTRYNAME, "Name of the Global Structure of Electrolyte Chemistry Information", 0)  \
    M(QX_YESNO, MIXEDSUBSTREAM, "Mixed substream is present", 0)                                                                       \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_SOLID, PSOL, QX_PSOL_SET1)                                                                        \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_VAPOR, PVAP, QX_PVAP_SET1)                                                                        \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_EFLASH, PEVAP, QX_PEVAP_SET1)                                                                     \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LIQUID, PLIQ, QX_PLIQ_SET1)                                                                       \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_EFLASH, PELIQ, QX_PELIQ_SET1)                                                                     \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LWE, PLIQW, QX_PLIQW_SET1)                                                                        \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2, PFLASH2, QX_PFLASH2_SET1)                                                                 \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_EFLASH, PEFLASH2, QX_PEFLASH2_SET1)                                                               \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2W, PFLASH2W, QX_PFLASH2W_SET1)                                                              \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH3, PFLASH3, QX_PFLASH3_SET1)                                                                 \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_SOLID, PSOL_REV, QX_PSOL_REV_SET1)                                                                \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_VAPOR, PVAP_REV, QX_PVAP_REV_SET1)                                                                \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_EFLASH, PEVAP_REV, QX_PEVAP_REV_SET1)                                                             \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LIQUID, PLIQ_REV, QX_PLIQ_REV_SET1)                                                               \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_EFLASH, PELIQ_REV, QX_PELIQ_REV_SET1)                                                             \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LWE, PLIQW_REV, QX_PLIQW_REV_SET1)                                                                \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2, PFLASH2_REV, QX_PFLASH2_REV_SET1)                                                         \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_EFLASH, PEFLASH2_REV, QX_PEFLASH2_REV_SET1)                                                       \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2W, PFLASH2W_REV, QX_PFLASH2W_REV_SET1)                                                      \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH3, PFLASH3_REV, QX_PFLASH3_REV_SET1)                                                         \
    M(QX_ARRAY_S<QX_ASSAY QX_COMMA QX_ASSAY>, ASSAYS, nullptr, 0,                                                                      \
      QX_SizedBy(ASSAYS.SetDim(ASSAYNAMES)))                                                                                           \
    M(QX_ARRAY_S<QX_BLEND QX_COMMA QX_BLEND>, BLENDS, nullptr, 0,                                                                      \
      QX_SizedBy(BLENDS.SetDim(BLENDNAMES)))                                                                                           \
    M(QX_ARRAY_I<QX_STRMSENSOR QX_COMMA QX_STRMSENSOR>, SSENSOR, nullptr, 0,                                                           \
      QX_IndexedBy1Mapped(QX_SSENSOR_SET1, "TSTREAM", SSENSOR.SetDim(QX_SSENSOR_SET1)))                                                \
    M(QX_INTEGERSET, QX_SSENSOR_SET1, nullptr, 0, QX_IndexSetOption)                                                                   \
    M(QX_COMPONENTS, STREAMCLASS, "Local stream class", 0)                                                                             \
    M(QX_YESNO, SOLIDSPRESENT, "NC or CI solids present?", 0)                                                                          \
    M(QX_INTEGERSET, NCSOLID, nullptr, 0)                                                                                              \
    M(QX_INTEGERSET, CISOLID, nullptr, 0)                                                                                              \
    M(QX_INTEGERPARAMETER, PSDCI, nullptr, 0)                                                                                          \
    M(QX_INTEGERPARAMETER, PSDNC, nullptr, 0)                                                                                          \
    M(QX_COMPONENTLISTNAME, NCSOLIDS, "Componentlist name of NC substream", 0)                                                         \
    M(QX_COMPONENTLISTNAME, CISOLIDS, "Componentlist name of CI substream", 0)                                                         \
    M(QX_POS_SMALL, RHOM_NC, nullptr, 0)                                                                                               \
    M(QX_DENS_MOL, RHO_CI, nullptr, 0)                                                                                                


// The statements (tessel/frame/statements.h), each with its number and group, the calls with their
// call site too; the tear's copies are torn and take no component list, the solid calls take their
// substream's.
#define QX_MATERIALSTREAM_STATEMENTS(S, IF)         \
    S(SolidT, 1, 1)                                 \
    S(SolidP, 2, 2)                                 \
    S(SolidX, 3, 3)                                 \
    S(SolidH, 4, 4)                                 \
    S(SolidRHO, 5, 5)                               \
    S(VapourT, 6, 6)                                \
    S(VapourP, 7, 7)                                \
    S(VapourY, 8, 8)                                \
    S(VapourH, 9, 9)                                \
    S(VapourRHO, 10, 10)                            \
    S(EVapourT, 11, 11)                             \
    S(EVapourP, 12, 12)                             \
    S(EVapourY, 13, 13)                             \
    S(EVapourHV, 14, 14)                            \
    S(EVapourRHOV, 15, 15)                          \
    S(LiquidT, 16, 16)                              \
    S(LiquidP, 17, 17)                              \
    S(LiquidX, 18, 18)                              \
    S(LiquidH, 19, 19)                              \
    S(LiquidRHO, 20, 20)                            \
    S(ELiquidT, 21, 21)                             \
    S(ELiquidP, 22, 22)                             \
    S(ELiquidXS, 23, 23)                            \
    S(ELiquidRHOLS, 24, 24)                         \
    S(ELiquidRHOL, 25, 25)                          \
    S(ELiquidHLS, 26, 26)                           \
    S(ELiquidGEN, 27, 27)                           \
    S(LiquidWaterT, 28, 28)                         \
    S(LiquidWaterP, 29, 29)                         \
    S(LiquidWaterZ, 30, 30)                         \
    S(LiquidWaterX1, 31, 31)                        \
    S(LiquidWaterX2, 32, 32)                        \
    S(LiquidWaterLF1, 33, 33)                       \
    S(LiquidWaterLF2, 34, 34)                       \
    S(LiquidWaterH, 35, 35)                         \
    S(LiquidWaterRHOL1, 36, 36)                     \
    S(LiquidWaterRHOL2, 37, 37)                     \
    S(LiquidWaterMWL1, 38, 38)                      \
    S(LiquidWaterMWL2, 39, 39)                      \
    S(Flash2T, 40, 40)                              \
    S(Flash2P, 41, 41)                              \
    S(Flash2Z, 42, 42)                              \
    S(Flash2X, 43, 43)                              \
    S(Flash2Y, 44, 44)                              \
    S(Flash2VF, 45, 45)                             \
    S(Flash2VFR, 46, 46)                            \
    S(Flash2LF, 47, 47)                             \
    S(Flash2H, 48, 48)                              \
    S(Flash2RHOV, 49, 49)                           \
    S(Flash2RHOL, 50, 50)                           \
    S(Flash2MWV, 51, 51)                            \
    S(Flash2MWL, 52, 52)                            \
    S(EFlash2T, 53, 53)                             \
    S(EFlash2P, 54, 54)                             \
    S(EFlash2ZT, 55, 55)                            \
    S(EFlash2XS, 56, 56)                            \
    S(EFlash2Y, 57, 57)                             \
    S(EFlash2VF, 58, 58)                            \
    S(EFlash2VFR, 59, 59)                           \
    S(EFlash2LSF, 60, 60)                           \
    S(EFlash2HT, 61, 61)                            \
    S(EFlash2RHOV, 62, 62)                          \
    S(EFlash2RHOLS, 63, 63)                         \
    S(EFlash2RHOL, 64, 64)                          \
    S(EFlash2MWV, 65, 65)                           \
    S(EFlash2MWLS, 66, 66)                          \
    S(EFlash2GEN, 67, 67)                           \
    S(FreeWaterT, 68, 68)                           \
    S(FreeWaterP, 69, 69)                           \
    S(FreeWaterZ, 70, 70)                           \
    S(FreeWaterX1, 71, 71)                          \
    S(FreeWaterX2, 72, 72)                          \
    S(FreeWaterY, 73, 73)                           \
    S(FreeWaterVF, 74, 74)                          \
    S(FreeWaterVFR, 75, 75)                         \
    S(FreeWaterLF1, 76, 76)                         \
    S(FreeWaterLF2, 77, 77)                         \
    S(FreeWaterH, 78, 78)                           \
    S(FreeWaterRHOV, 79, 79)                        \
    S(FreeWaterRHOL1, 80, 80)                       \
    S(FreeWaterRHOL2, 81, 81)                       \
    S(FreeWaterMWV, 82, 82)                         \
    S(FreeWaterMWL1, 83, 83)                        \
    S(FreeWaterMWL2, 84, 84)                        \
    S(Flash3T, 85, 85)                              \
    S(Flash3P, 86, 86)                              \
    S(Flash3Z, 87, 87)                              \
    S(Flash3X1, 88, 88)                             \
    S(Flash3X2, 89, 89)                             \
    S(Flash3Y, 90, 90)                              \
    S(Flash3VF, 91, 91)                             \
    S(Flash3VFR, 92, 92)                            \
    S(Flash3LF1, 93, 93)                            \
    S(Flash3LF2, 94, 94)                            \
    S(Flash3H, 95, 95)                              \
    S(Flash3RHOV, 96, 96)                           \
    S(Flash3RHOL1, 97, 97)                          \
    S(Flash3RHOL2, 98, 98)                          \
    S(Flash3MWV, 99, 99)                            \
    S(Flash3MWL1, 100, 100)                         \
    S(Flash3MWL2, 101, 101)                         \
    S(BackSolidT, 102, 102)                         \
    S(BackSolidP, 103, 103)                         \
    S(BackSolidX, 104, 104)                         \
    S(BackSolidH, 105, 105)                         \
    S(BackVapourT, 106, 106)                        \
    S(BackVapourP, 107, 107)                        \
    S(BackVapourY, 108, 108)                        \
    S(BackVapourH, 109, 109)                        \
    S(BackEVapourT, 110, 110)                       \
    S(BackEVapourP, 111, 111)                       \
    S(BackEVapourY, 112, 112)                       \
    S(BackEVapourHV, 113, 113)                      \
    S(BackLiquidT, 114, 114)                        \
    S(BackLiquidP, 115, 115)                        \
    S(BackLiquidX, 116, 116)                        \
    S(BackLiquidH, 117, 117)                        \
    S(BackELiquidT, 118, 118)                       \
    S(BackELiquidP, 119, 119)                       \
    S(BackELiquidXS, 120, 120)                      \
    S(BackELiquidHLS, 121, 121)                     \
    S(BackELiquidGEN, 122, 122)                     \
    S(BackLiquidWaterT, 123, 123)                   \
    S(BackLiquidWaterP, 124, 124)                   \
    S(BackLiquidWaterZ, 125, 125)                   \
    S(BackLiquidWaterH, 126, 126)                   \
    S(BackFlash2T, 127, 127)                        \
    S(BackFlash2P, 128, 128)                        \
    S(BackFlash2Z, 129, 129)                        \
    S(BackFlash2H, 130, 130)                        \
    S(BackEFlash2T, 131, 131)                       \
    S(BackEFlash2P, 132, 132)                       \
    S(BackEFlash2ZT, 133, 133)                      \
    S(BackEFlash2HT, 134, 134)                      \
    S(BackEFlash2GEN, 135, 135)                     \
    S(BackFreeWaterT, 136, 136)                     \
    S(BackFreeWaterP, 137, 137)                     \
    S(BackFreeWaterZ, 138, 138)                     \
    S(BackFreeWaterH, 139, 139)                     \
    S(BackFlash3T, 140, 140)                        \
    S(BackFlash3P, 141, 141)                        \
    S(BackFlash3Z, 142, 142)                        \
    S(BackFlash3H, 143, 143)                        \
    S(ShortAV, 144, 144)                            \
    S(ShortF, 145, 144)                             \
    S(ShortT, 146, 144)                             \
    S(ShortP, 147, 144)                             \
    S(ShortStreamP, 148, 144)                       \
    S(ShortZ, 149, 144)                             \
    S(ShortH, 150, 144)                             \
    S(ShortV, 151, 144)                             \
    S(ShortSlip, 152, 144)                          \
    S(PassAV, 153, 144)                             \
    S(PassF, 154, 144)                              \
    S(PassT, 155, 144)                              \
    S(PassP, 156, 144)                              \
    S(PassZ, 157, 144)                              \
    S(PassH, 158, 144)                              \
    S(PassV, 159, 144)                              \
    S(CopyAV, 160, 144, 185938368, 1)               \
    S(CopyF, 161, 144, 185940048, 1)                \
    S(CopyT, 162, 144, 185934560, 1)                \
    S(CopyZ, 163, 144, 185934784, 1)                \
    S(CopyH, 164, 144, 185938704, 1)                \
    S(CopyV, 165, 144, 185935232, 1)                \
    S(CopyForwardP, 166, 144, 185935792, 1)         \
    S(CopyReverseP, 167, 144, 185938480, 1)         \
    S(CutAV, 168, 144)                              \
    S(CutAVFixed, 169, 144)                         \
    S(CutF, 170, 144)                               \
    S(CutT, 171, 144)                               \
    S(CutP, 172, 144)                               \
    S(CutZ, 173, 144)                               \
    S(CutH, 174, 144)                               \
    S(CutV, 175, 144)                               \
    S(CutSlip, 176, 144)                            \
    S(ReverseF, 177, 144)                           \
    S(ReverseP, 178, 144)                           \
    S(ReverseT, 179, 144)                           \
    S(ReverseZ, 180, 144)                           \
    S(ReverseH, 181, 144)                           \
    S(ReverseV, 182, 144)                           \
    S(ReverseAV, 183, 144)                          \
    S(ReverseTRev, 184, 144)                        \
    S(ReverseHRev, 185, 144)                        \
    S(ReverseZRev, 186, 144)                        \
    S(ReverseAVRev, 187, 144)                       \
    S(StreamF, 188, 144)                            \
    S(StreamP, 189, 144)                            \
    S(OpenT, 190, 144)                              \
    S(ForwardT, 191, 144)                           \
    S(BackwardT, 192, 144)                          \
    S(InletT, 193, 144)                             \
    S(ForwardH, 194, 144)                           \
    S(ForwardZ, 195, 144)                           \
    S(BackwardH, 196, 144)                          \
    S(BackwardZ, 197, 144)                          \
    S(InletH, 198, 144)                             \
    S(InletZ, 199, 144)                             \
    S(ComponentWeights, 200, 144, 185939824, 1)     \
    S(MixtureWeight, 201, 144, 181851648)           \
    S(MassDensity, 202, 144)                        \
    S(TrueFlow, 203, 144)                           \
    S(TrueFractions, 204, 144)                      \
    S(FeedWeight, 205, 144, 187870752)              \
    S(MoleTrueForward, 206, 144)                    \
    S(MoleTrueBackward, 207, 144)                   \
    S(MoleForward, 208, 144)                        \
    S(MoleBackward, 209, 144)                       \
    S(MoleTrueGiven, 210, 144)                      \
    S(MoleGiven, 211, 144)                          \
    S(MoleTrueFree, 212, 144)                       \
    S(MoleFree, 213, 144)                           \
    S(MoleTrueMassFlow, 214, 144)                   \
    S(MoleMassFlow, 215, 144)                       \
    S(MoleVolumeFlow, 216, 144)                     \
    S(MassForward, 217, 144)                        \
    S(MassBackward, 218, 144)                       \
    S(MassGiven, 219, 144)                          \
    S(MassTrueFree, 220, 144)                       \
    S(MassFree, 221, 144)                           \
    S(MassTrueMoleFlow, 222, 144)                   \
    S(MassMoleFlow, 223, 144)                       \
    S(MassVolumeFlow, 224, 144)                     \
    S(VolumeGiven, 225, 144)                        \
    S(VolumeFree, 226, 144)                         \
    S(VolumeMassFlow, 227, 144)                     \
    S(VolumeMoleFlow, 228, 144)                     \
    S(StdVolTrueForward, 229, 144)                  \
    S(StdVolTrueBackward, 230, 144)                 \
    S(StdVolForward, 231, 144)                      \
    S(StdVolBackward, 232, 144)                     \
    S(StdVolTrueGiven, 233, 144)                    \
    S(StdVolGiven, 234, 144)                        \
    S(StdVolTrueFree, 235, 144)                     \
    S(StdVolFree, 236, 144)                         \
    S(DensityLiquids, 237, 144)                     \
    S(DensityVapourLiquid, 238, 144)                \
    S(DensityThreePhase, 239, 144)                  \
    S(InletVolume, 240, 144)                        \
    S(VolumeFlow, 241, 144)                         \
    S(MassFlow, 242, 144)                           \
    S(TrueStdVolume, 243, 144)                      \
    S(TrueStdVolumeFlow, 244, 144)                  \
    S(StdVolume, 245, 144)                          \
    S(TrueMassFractions, 246, 144)                  \
    S(MassFractions, 247, 144)                      \
    S(StdVolFractions, 248, 144)                    \
    S(TrueComponentFlows, 249, 144)                 \
    S(ComponentFlows, 250, 144)                     \
    S(ComponentMoleFlows, 251, 144)                 \
    S(TrueMassFlows, 252, 144)                      \
    S(MassFlowFractions, 253, 144)                  \
    S(MassFlows, 254, 144)                          \
    S(TrueStdVolFlows, 255, 144)                    \
    S(StdVolFlowFractions, 256, 144)                \
    S(StdVolFlows, 257, 144)                        \
    S(MixedMoleFracs, 258, 144)                     \
    S(MoleFracFractions, 259, 144)                  \
    S(TrueMoleFracs, 260, 144)                      \
    S(MoleFracs, 261, 144)                          \
    S(MixedMassFracs, 262, 144)                     \
    S(MassFracFractions, 263, 144)                  \
    S(TrueMassFracs, 264, 144)                      \
    S(MassFracs, 265, 144)                          \
    S(MixedStdVolFracs, 266, 144)                   \
    S(StdVolFracFractions, 267, 144)                \
    S(TrueStdVolFracs, 268, 144)                    \
    S(StdVolFracs, 269, 144)                        \
    S(MixedNormalMoleFlows, 270, 144)               \
    S(NormalMoleFlowsMixed, 271, 144)               \
    S(NormalMoleFlows, 272, 144)                    \
    S(MixedMoleFlows, 273, 144)                     \
    S(MoleFlowsMixed, 274, 144)                     \
    S(TrueMoleFlowTotal, 275, 144)                  \
    S(TrueMoleFlows, 276, 144)                      \
    S(SpecifiedMoleFlows, 277, 144)                 \
    S(MoleFlowTotal, 278, 144)                      \
    S(MixedNormalMassFlows, 279, 144)               \
    S(NormalMassFlowsMixed, 280, 144)               \
    S(NormalMassFlows, 281, 144)                    \
    S(MixedMassFlows, 282, 144)                     \
    S(MassFlowsMixed, 283, 144)                     \
    S(TrueMassFlowTotal, 284, 144)                  \
    S(TrueSpecMassFlows, 285, 144)                  \
    S(SpecifiedMassFlows, 286, 144)                 \
    S(MassFlowTotal, 287, 144)                      \
    S(MixedNormalStdVolFlows, 288, 144)             \
    S(NormalStdVolFlowsMixed, 289, 144)             \
    S(NormalStdVolFlows, 290, 144)                  \
    S(MixedStdVolFlows, 291, 144)                   \
    S(StdVolFlowsMixed, 292, 144)                   \
    S(TrueStdVolFlowTotal, 293, 144)                \
    S(SpecifiedStdVolFlows, 294, 144)               \
    S(StdVolFlowTotal, 295, 144)                    \
    S(TrueMoleConc, 296, 144)                       \
    S(MoleConc, 297, 144)                           \
    S(TrueMassConc, 298, 144)                       \
    S(MassConc, 299, 144)                           \
    S(TrueSpecMassFracs, 300, 144)                  \
    S(SpecMassFracs, 301, 144)                      \
    S(TrueSpecMoleFracs, 302, 144)                  \
    S(SpecMoleFracs, 303, 144)                      \
    S(TailVapourMassFraction, 304, 144)             \
    S(TailSlipMatched, 305, 144)                    \
    S(TailSlipFixed, 306, 144)                      \
    S(TailSlipOpen, 307, 144)                       \
    S(ConnectedTrueFlow, 308, 144)                  \
    S(ConnectedTrueFractions, 309, 144)             \
    S(SpecifiedWeight, 310, 144, 187889120)         \
    S(ConnectedMoleFlows, 311, 144)                 \
    S(ConnectedMassFracs, 312, 144)                 \
    S(ConnectedMassFlows, 313, 144)                 \
    S(ConnectedMassTotal, 314, 144)                 \
    S(ConnectedVolumeFlow, 315, 144)                \
    S(ConnectedInletVolume, 316, 144)               \
    S(GivenTrueForward, 317, 144)                   \
    S(GivenForward, 318, 144)                       \
    S(GivenTrueBackward, 319, 144)                  \
    S(GivenBackward, 320, 144)                      \
    S(GivenFlow, 321, 144)                          \
    S(TrueFlowFree, 322, 144)                       \
    S(FlowFree, 323, 144)                           \
    S(GivenMassForward, 324, 144)                   \
    S(GivenMassBackward, 325, 144)                  \
    S(GivenMassTrue, 326, 144)                      \
    S(GivenMassFlow, 327, 144)                      \
    S(TrueMassFree, 328, 144)                       \
    S(MassFlowFree, 329, 144)                       \
    S(BackMixedMass, 330, 144)                      \
    S(BackMassMixed, 331, 144)                      \
    S(BackTrueMass, 332, 144)                       \
    S(BackMass, 333, 144)                           \
    S(BackMixedMole, 334, 144)                      \
    S(BackMoleMixed, 335, 144)                      \
    S(BackTrueMole, 336, 144)                       \
    S(BackMole, 337, 144)                           \
    S(BackShare, 338, 144)                          \
    S(ConnectedSlipMatched, 339, 144)               \
    S(ConnectedSlipFixed, 340, 144)                 \
    S(SensorVF, 341, 145)                           \
    S(NcEnthalpy, 342, 146, 187898304)              \
    S(NcDensity, 343, 146, 187899312)               \
    S(NcVolume, 344, 146)                           \
    S(NcEnthalpyTie, 345, 146)                      \
    S(NcVolumeTie, 346, 146)                        \
    S(NcFlow, 347, 146)                             \
    S(NcT, 348, 146)                                \
    S(NcZ, 349, 146)                                \
    S(NcPsd, 350, 146)                              \
    S(NcProximate, 351, 146)                        \
    S(NcUltimate, 352, 146)                         \
    S(NcGeneric, 353, 146)                          \
    S(NcSulfur, 354, 146)                           \
    S(CiEnthalpy, 355, 146, 187768944)              \
    S(CiDensity, 356, 146, 187772304)               \
    S(CiVolume, 357, 146)                           \
    S(CiEnthalpyTie, 358, 146)                      \
    S(CiVolumeTie, 359, 146)                        \
    S(CiFlow, 360, 146)                             \
    S(CiT, 361, 146)                                \
    S(CiZ, 362, 146)                                \
    S(CiPsd, 363, 146)                              \
    S(CiUser1, 364, 146)                            \
    S(CiUser2, 365, 146)                            \
    S(CiUser3, 366, 146)                            \
    S(CiUser4, 367, 146)                            \
    S(CiUser5, 368, 146)                            \
    S(CiUserA, 369, 146)                            \
    S(CiUserB, 370, 146)                            \
    S(CiUserC, 371, 146)                            \
    S(CiUserD, 372, 146)                            \
    S(CiUserE, 373, 146)

// The same statement list is expanded here, ahead of the class, and again inside it, so a row is
// edited in one place and reaches both. Numbers run from 1 to 373 without a gap. The group equals
// the number up to 143; from 144 to 340 the statements share group 144, then 341 has group 145 and
// 342 to 373 have group 146. A row added in the middle therefore changes the numbers of the rows
// after it and, with them, the block ranges below the class.
QX_STATEMENT_TABLE(QX_MATERIALSTREAM_STATEMENTS)
class TESSEL_API QX_MATERIALSTREAM : public QX_GENERICSTREAM {
    // The component arrays do not share one index set. The specified values such as ZR and FCR,
    // and the concentrations C and CM, are dimensioned by FEEDINDEX; Z, ZN, FC and FCN by
    // m_ComponentList; the standard volume arrays ZVLSTD, ZVLSTDN, FVLSTDC and FVLSTDCN by
    // FEEDINDEX1; Y, X, X1 and X2 by the component set of their own phase. A component found in
    // one array is therefore not known to be in another, and a loop over several of them has to
    // start from a set that suits each.
    QX_CONTAINER(QX_MATERIALSTREAM, QX_GENERICSTREAM, QX_MATERIALSTREAM_MEMBERS)
    QX_STATEMENTS(QX_MATERIALSTREAM_STATEMENTS)

public:
    QX_SCRIPT_DECLARE

    // Sums and maxima over the stream's current values, exported for the host. i is the iterator
    // the host evaluates them at; the Max methods give the largest component molar weight for index
    // -1, else whether the weight at that position equals x.
    double Sigma000000000B2737D0();
    // The class is exported and the host calls these methods by name, so the name and the
    // parameter list both belong to the interface: in C++ the parameter types enter the linked
    // symbol, and changing the iterator type breaks the link as surely as renaming the method. The
    // iterator comes by non-const reference, so the caller needs a named iterator object, and
    // nothing in the signature promises that it is left where it was.
    double Sigma000000000B345470(QX_StringSetIter& i);
    double Sigma000000000B3458B0(QX_StringSetIter& i);
    double Sigma000000000B345AB0(QX_StringSetIter& i);
    double Sigma000000000B345FB0(QX_StringSetIter& i);
    double Sigma000000000B3462B0(QX_StringSetIter& i);
    double Sigma000000000B346330(QX_StringSetIter& i);
    double Sigma000000000B3466F0(QX_StringSetIter& i);
    double Sigma000000000B346D70(QX_StringSetIter& i);
    double Sigma000000000B346DB0(QX_StringSetIter& i);
    double Sigma000000000B347130(QX_StringSetIter& i);
    double Sigma000000000B347A30(QX_StringSetIter& i);
    double Sigma000000000B347EB0(QX_StringSetIter& i);
    double Sigma000000000B3481B0(QX_StringSetIter& i);
    double Sigma000000000B348B30(QX_StringSetIter& i);
    double Sigma000000000B348CB0(QX_StringSetIter& i);
    double Sigma000000000B348FF0(QX_StringSetIter& i);
    double Sigma000000000B349670(QX_StringSetIter& i);
    double Sigma000000000B349830(QX_StringSetIter& i);
    double Sigma000000000B349C70(QX_StringSetIter& i);
    double Sigma000000000B34A230(QX_StringSetIter& i);
    double Sigma000000000B34A9B0(QX_StringSetIter& i);
    double Sigma000000000B34ABB0(QX_StringSetIter& i);
    double Sigma000000000B34ADB0(QX_StringSetIter& i);
    double Sigma000000000B34B170(QX_StringSetIter& i);
    // The forms without an iterator stand between the others because the declarations follow the
    // ascending hexadecimal suffix: B34B170, then B34B4F0, then B34B5B0. Neighbours need not be
    // related, so check the signature of the one you want. Here the caller passes no position in a
    // set, and the result belongs to the stream as a whole, not to one component.
    double Sigma000000000B34B4F0();
    double Sigma000000000B34B5B0(QX_StringSetIter& i);
    double Sigma000000000B34B9B0(QX_StringSetIter& i);
    double Sigma000000000B34BE70();
    double Sigma000000000B34C1B0(QX_StringSetIter& i);
    double Sigma000000000B34C470(QX_StringSetIter& i);
    double Sigma000000000B34C670(QX_StringSetIter& i);
    double Sigma000000000B34C8B0(QX_StringSetIter& i);
    double Sigma000000000B34CCF0(QX_StringSetIter& i);
    double Sigma000000000B34CDF0(QX_StringSetIter& i);
    double Sigma000000000B34D170();
    double Sigma000000000B34D630(QX_StringSetIter& i);
    double Sigma000000000B34D870(QX_StringSetIter& i);
    double Sigma000000000B34DD30();
    double Sigma000000000B34DFB0(QX_StringSetIter& i);
    double Sigma000000000B34E1B0(QX_StringSetIter& i);
    double Sigma000000000B34E1F0(QX_StringSetIter& i);
    double Sigma000000000B34E3B0(QX_StringSetIter& i);
    double Sigma000000000B34E4B0(QX_StringSetIter& i);
    double Sigma000000000B34EF70(QX_StringSetIter& i);
    double Sigma000000000B34F370(QX_StringSetIter& i);
    double Sigma000000000B34F670(QX_StringSetIter& i);
    double Sigma000000000B34FB30();
    double Sigma000000000B34FCB0();
    double Sigma000000000B3505B0();
    double Sigma000000000B350630();
    double Sigma000000000B351030();
    double Sigma000000000B351230();
    double Sigma000000000B3516B0(QX_StringSetIter& i);
    double Sigma000000000B352870(QX_StringSetIter& i);
    double Sigma000000000B3530F0(QX_StringSetIter& i);
    double Sigma000000000B353730(QX_StringSetIter& i);
    double Sigma000000000B3539B0(QX_StringSetIter& i);
    double Sigma000000000B353AB0(QX_StringSetIter& i);
    double Sigma000000000B354070(QX_StringSetIter& i);
    double Sigma000000000B3547F0(QX_StringSetIter& i);
    double Sigma000000000B354BF0(QX_StringSetIter& i);
    double Sigma000000000B354D70(QX_StringSetIter& i);
    double Sigma000000000B354EF0(QX_StringSetIter& i);
    double Sigma000000000B3551F0(QX_StringSetIter& i);
    double Sigma000000000B355270(QX_StringSetIter& i);
    double Sigma000000000B3552B0(QX_StringSetIter& i);
    double Sigma000000000B355AB0(QX_StringSetIter& i);
    double Sigma000000000B355EB0(QX_StringSetIter& i);
    double Sigma000000000B3564B0(QX_StringSetIter& i);
    double Sigma000000000B3567B0(QX_StringSetIter& i);
    double Sigma000000000B356B70(QX_StringSetIter& i);
    double Sigma000000000B363330();
    double Sigma000000000B363770();
    double Sigma000000000B363B30(QX_StringSetIter& i);
    double Sigma000000000B363FF0(QX_StringSetIter& i);
    double Sigma000000000B3641B0(QX_StringSetIter& i);
    double Sigma000000000B3642F0(QX_StringSetIter& i);
    double Sigma000000000B364730(QX_StringSetIter& i);
    double Sigma000000000B364BF0(QX_StringSetIter& i);
    double Sigma000000000B365270(QX_StringSetIter& i);
    double Sigma000000000B3658F0(QX_StringSetIter& i);
    // One signature answers two questions, and both answers come back as a double. For component
    // weights of 18, 44 and 44, index -1 asks for the maximum, 44; a call with another index and x
    // = 44 then asks whether the weight at that position is the maximum. Two positions answer yes
    // here, so a caller must not count on a single match. Pass x as it was returned: a rounded
    // value may no longer compare equal.
    double Max000000000B347530(QX_StringSetIter& i, int index, double x);
    double Max000000000B347D30(QX_StringSetIter& i, int index, double x);
    double Max000000000B348F30(QX_StringSetIter& i, int index, double x);

private:
    // Twenty-nine member rows are simulation globals, and some have a counterpart that belongs to
    // the stream: GLOBALPDRIVEN and PDRIVEN, GLOBALFLASHBASIS and FLASHBASIS, GLOBALSTREAMCLASS
    // and STREAMCLASS. They are separate members, so code that needs the setting of this stream
    // must read the local one, and a change meant for a single stream belongs there too.
    void Globals(tessel::frame::Assigner& a);
    // Some arrays are keyed by helper sets instead of the stream's named component sets: SSENSOR
    // is dimensioned by QX_SSENSOR_SET1, and each of the twenty switched property submodels names
    // a _SET1 companion in its row. SSENSOR is an integer-indexed array, whereas the component
    // arrays are indexed by string, so the two kinds of key cannot be exchanged.
    void IndexSets(tessel::frame::Assigner& a);
    void Assignments(tessel::frame::Assigner& a);
    // Total flow exists on four bases, and each basis has two members: F with FR, FM with FMR, FV
    // with FVR, and FVLSTD with FVLSTDR. The component quantities come in threes, for example ZR,
    // labelled as specified, Z, which has no label, and ZN, labelled as the mole fraction. These
    // are separate variables, so a default or code given to one does not reach its partners; a
    // change to one basis usually has to be checked against the other three.
    void Specifications(tessel::frame::Assigner& a);
    // Works on the Assigner like the four methods above, while the equations of the same
    // substreams are written by SolidSubstreams through an EquationWriter. The NC and CI
    // substreams have parallel members, such as NCSOLID and CISOLID, PSDNC and PSDCI, or NCSOLIDS
    // and CISOLIDS, so a change for one substream usually has a twin for the other. The pairing is
    // not complete: the density members are RHOM_NC, declared as a small positive quantity, and
    // RHO_CI, declared as a molar density.
    void Solids(tessel::frame::Assigner& a);

    // The equations, block by block in the order the host numbers them (each block's statement
    // numbers below the class).
    void Equations(tessel::frame::EquationWriter& e);
    // Covers ten families of statements, one per forward property submodel and in the same order
    // as the member rows from PSOL to PFLASH3. The families differ in length: five statements each
    // for Solid, Vapour, EVapour and Liquid, then 7, 12, 13, 15, 17 and 17, which add up to 101.
    // PEVAP, PELIQ and PEFLASH2 share the type QX_PROPS_EFLASH, yet each has a family of its own,
    // so a change to that submodel's variables has to be followed through three families here.
    void ForwardTies(tessel::frame::EquationWriter& e);
    // Mirrors the ten forward families for the submodels whose names end in _REV, but with far
    // fewer statements: temperature, pressure, composition and enthalpy for each family, and a GEN
    // statement more for ELiquid and EFlash2. That makes eight families of four and two of five,
    // 42 in all. The densities, phase fractions and phase weights that the forward families list
    // have no row here, so a quantity added to a forward family does not automatically need a
    // reverse partner.
    void ReverseTies(tessel::frame::EquationWriter& e);
    // Nine statements with their own Short names and numbers, although most quantities appear
    // again in PassThrough. The two methods share group 144 but no statement number, so a
    // correction to a shared relation has to be made in both. StreamP at 148 and Slip at 152 stand
    // in this list without a Pass counterpart; in the longer block, slip appears among the Cut
    // statements.
    void ShortPassThrough(tessel::frame::EquationWriter& e);   // without a mixed substream
    // Holds four families in sequence: Pass at 153 to 159, Copy at 160 to 167, Cut at 168 to 176
    // and Reverse at 177 to 187. The Copy rows are calls, and each has a call site of its own in
    // the statement list. Pressure has two of them, CopyForwardP and CopyReverseP, where the other
    // copied quantities have one, so the pressure copy cannot be handled as just one more item in
    // a uniform list.
    void PassThrough(tessel::frame::EquationWriter& e);        // with the copies
    // Fifteen statements, three of which, 200 to 202, concern molar weight and mass density.
    // Temperature has four variants, Open, Forward, Backward and Inlet, while enthalpy and
    // composition have only the last three. The numbers are not grouped by quantity either: the
    // temperatures stand together at 190 to 193, but H and Z alternate from 194 to 199.
    // ComponentWeights and MixtureWeight are calls with call sites; MassDensity is a plain
    // statement.
    void StreamState(tessel::frame::EquationWriter& e);
    // First of the two methods that make up the feed block, with 49 statements. After the true
    // flow, the true fractions and the feed weight come the families by flow basis: Mole at 206 to
    // 216, Mass at 217 to 224, Volume at 225 to 228 and StdVol at 229 to 236. They are not copies
    // of one another. The Volume family has no forward, backward or true variant, so a change made
    // to the mole family cannot simply be repeated four times.
    void FeedFlows(tessel::frame::EquationWriter& e);          // the feed block
    // Second part of the feed block, 56 statements, continuing at the number after FeedFlows. The
    // mole, mass and standard volume fractions take four statements each, at 258 to 269. The
    // component flows follow with nine for mole, nine for mass and eight for standard volume:
    // TrueMoleFlows and TrueSpecMassFlows have no row on the volume basis. Concentrations,
    // specified fractions and the four Tail statements close the block, the last three of those
    // being variants for slip.
    void FeedCompositions(tessel::frame::EquationWriter& e);   // the feed block
    // Thirty-three statements in group 144, like the feed block, but with their own numbers.
    // SpecifiedWeight at 310 is a call with a different call site from FeedWeight at 205, so the
    // two are separate calls and a change to one leaves the other as it was. The Given and Free
    // statements run from 317 to 329, the Back statements from 330 to 338, and two slip variants
    // end the block.
    void ConnectedFlows(tessel::frame::EquationWriter& e);
    // Writes one statement, SensorVF, which is alone in group 145. It is kept apart from the
    // stream's own equations because the groups change on both sides of it: 340 is still in group
    // 144 and 342 already in group 146.
    void SensorTie(tessel::frame::EquationWriter& e);
    // The NC statements come first, then the CI ones, and the first nine of each follow the same
    // order: enthalpy and density calls, volume, the two ties, flow, temperature, composition and
    // size distribution. In that stretch the CI number is the NC number plus 13, for example
    // NcFlow 347 and CiFlow 360. After it they part: NC adds four attribute statements, CI adds
    // ten, which gives 13 and 19.
    void SolidSubstreams(tessel::frame::EquationWriter& e);
};

// The statement numbers ("QX_Eqn<n>") each block of the stream's equations keeps to, first to last:
// the writer checks every numbered statement of a block against them, in a debug build.
namespace tessel::streams::material_blocks {
using Numbers = tessel::frame::EquationWriter::Numbers;
// Both ends are inclusive, so 1 to 101 covers 101 statements and the next block starts at 102. A
// statement inserted in this block moves everything behind it: this pair would become 1 to 102 and
// each later pair would rise by one at both ends, up to 343 to 374 for the solids. Update the
// statement list and these ranges together. Since the check runs in a debug build, a release build
// will not report a range that was left behind.
inline constexpr Numbers kForwardTies{1, 101};
// The last block in which a statement's group equals its number; at 143 that rule ends. A
// statement added here therefore needs a group of its own, and the shared groups after it, 144 to
// 146, would move up as well.
inline constexpr Numbers kReverseTies{102, 143};
// The first block of the shared group 144. The number goes on counting while the group stands
// still, so ShortAV is 144 in group 144 and ShortF is 145 in the same group. Do not derive one
// from the other from here on.
inline constexpr Numbers kShortPassThrough{144, 152};
// Starts after ShortPassThrough's last number although the two blocks serve different cases. The
// numbers of both are reserved in the list, so this block begins at 153 whether or not the short
// form is written.
inline constexpr Numbers kPassThrough{153, 187};
// Ends at 202 with the mass density. The next number, 203, already belongs to the feed block, so a
// further state statement cannot be appended without shifting what follows.
inline constexpr Numbers kStreamState{188, 202};
// The feed block is split between two methods, and the cut lies between ComponentMoleFlows at 251
// and TrueMassFlows at 252. Moving a statement from one method to the other means moving this end
// and the next start together; with only one of them changed, the ranges would overlap or leave a
// gap.
inline constexpr Numbers kFeedFlows{203, 251};
// The largest block after the forward ties, with 56 statements, and it ends with the slip variants
// TailSlipMatched, TailSlipFixed and TailSlipOpen at 305 to 307.
inline constexpr Numbers kFeedCompositions{252, 307};
// Closes group 144, which spans six blocks and 197 statements, from 144 to 340.
inline constexpr Numbers kConnectedFlows{308, 340};
// A range of one statement: first and last are equal because the end is inclusive, so 341 is
// inside and neither neighbour is.
inline constexpr Numbers kSensorTie{341, 341};
// One range covers both solid substreams: NC has 342 to 354 and CI has 355 to 373. The check can
// therefore not tell them apart, and an NC equation written under a CI number would still fall
// inside the range.
inline constexpr Numbers kSolidSubstreams{342, 373};
}  // namespace tessel::streams::material_blocks
