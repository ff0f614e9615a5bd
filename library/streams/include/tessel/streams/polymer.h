// The polymer stream: a material stream that also carries the attributes of polymers and catalysts
// (moments, segment flows, branching, site-based, live, aggregate and dissociated distributions,
// catalyst sites and a sampled molecular-weight distribution) from its inlet IN_F to its outlet OUT_P.
// It switches on at most one forward property submodel (open inlet) and its stream sensor.
#pragma once
#include "tessel/frame/script.h"
#include "tessel/ports/instances.h"
#include "tessel/properties/instances.h"
#include "tessel/streams/sensor.h"

// Rows: the 47 simulation globals, the ports, options and sets, flows, compositions, state and phase
// results, the property submodels, assays, blends, the sensor, the polymer description, the attribute
// scales and feed attributes, the composite, site, catalyst and distribution attributes.
#define QX_POLYMERSTREAM_MEMBERS(M) \
    M(QX_Global<QX_REALPARAMETER>, ASEFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, ASSFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, ASSMOM_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_REALPARAMETER>, ASTMOM_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_STRINGSET>, ATTSET, nullptr, 0)                                                                            \
    M(QX_Global<QX_STRINGSET>, CATATTSET, nullptr, 0)                                                                         \
    M(QX_Global<QX_STRINGSET>, CATSITEATTSET, nullptr, 0)                                                                     \
    M(QX_Global<QX_REALPARAMETER>, CDSFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, CIONFLOW_SCALE, nullptr, 0)                                                                \
    M(QX_Global<QX_REALPARAMETER>, CIS_FLOW_SCALE, nullptr, 0)                                                                \
    M(QX_Global<QX_REALPARAMETER>, CISFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, CPSFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, CVSFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_ONOFF>, DISTRIBUTION, "Switch for Polymer MWD", 0)                                                         \
    M(QX_Global<QX_DISTTYPES>, DISTTYPE, "Distribution plot style: MWD or CLD", 0)                                            \
    M(QX_Global<QX_REALPARAMETER>, DSEFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, DSSFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, DSSMOM_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_REALPARAMETER>, DSTMOM_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_REALPARAMETER>, FRAGFLOW_SCALE, nullptr, 0)                                                                \
    M(QX_Global<QX_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method", 0)                                        \
    M(QX_Global<QX_NOTYPE>, GLOBALMAX_SITES, nullptr, 0)                                                                      \
    M(QX_Global<QX_LOGICALPARAMETER>, GLOBALPDRIVEN, "Simulation is pressure driven", 0)                                      \
    M(QX_Global<QX_REALPARAMETER>, HTHFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, LCB_SCALE, nullptr, 0)                                                                     \
    M(QX_Global<QX_REALPARAMETER>, LEFLOW_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_REALPARAMETER>, LSFLOW_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_REALPARAMETER>, LSMOM_SCALE, nullptr, 0)                                                                   \
    M(QX_Global<QX_REALPARAMETER>, LSTMOM_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_INTEGERPARAMETER>, NPTSMWD, "Number of points sampled in calculation of MWD", 0)                           \
    M(QX_Global<QX_REALPARAMETER>, P0FLOW_SCALE, nullptr, 0)                                                                  \
    M(QX_Global<QX_YESNO>, POLYMERSTREAMATTS, nullptr, 0)                                                                     \
    M(QX_Global<QX_REALPARAMETER>, PT0FLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, SATFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, SCB_SCALE, nullptr, 0)                                                                     \
    M(QX_Global<QX_STRINGSET>, SEGATTSET, nullptr, 0)                                                                         \
    M(QX_Global<QX_REALPARAMETER>, SFLOW_SCALE, nullptr, 0)                                                                   \
    M(QX_Global<QX_STRINGSET>, SITEATTSET, nullptr, 0)                                                                        \
    M(QX_Global<QX_STRINGSET>, SITESEGATTSET, nullptr, 0)                                                                     \
    M(QX_Global<QX_REALPARAMETER>, SMOM_SCALE, nullptr, 0)                                                                    \
    M(QX_Global<QX_REALPARAMETER>, TDBFLOW_SCALE, nullptr, 0)                                                                 \
    M(QX_Global<QX_REALPARAMETER>, TMOM_SCALE, nullptr, 0)                                                                    \
    M(QX_Global<QX_REALPARAMETER>, TRANSFLO_SCALE, nullptr, 0)                                                                \
    M(QX_Global<QX_REALPARAMETER>, UPDATEVERSION, nullptr, 0)                                                                 \
    M(QX_Global<QX_INTEGERPARAMETER>, UPPER, "Upper limit on distribution", 0)                                                \
    M(QX_Global<QX_REALPARAMETER>, XFLOW_SCALE, nullptr, 0)                                                                   \
    M(QX_Global<QX_REALPARAMETER>, ZMOM_SCALE, nullptr, 0)                                                                    \
    M(QX_MATERIALPORTRP, IN_F, "Input, (Optional)", 4, QX_HostPort(1))                                                        \
    M(QX_MATERIALPORTRP, OUT_P, "Output, (Optional)", 8, QX_HostPort(1))                                                      \
    M(QX_VALIDFWPHASETYPE, VALIDPHASES, "Valid phases", 0)                                                                    \
    M(QX_FLOWBASISVAL_POLYMERSTREAM, FLOWBASIS, "Flow basis", 0)                                                              \
    M(QX_COMPBASISVAL_POLYMERSTREAM, COMPBASIS, "Composition basis", 0)                                                       \
    M(QX_LOGICALPARAMETER, TOTFLOWSPEC, "Normalize component flows", 0)                                                       \
    M(QX_FEEDSPECTYPE_POLYMERSTREAM, FEEDSPEC, "Default specification for feed stream", 0)                                    \
    M(QX_LOGICALPARAMETER, PDRIVEN, "Model is pressure driven", 0)                                                            \
    M(QX_SOLVENTTYPE_POLYMERSTREAM, SOLVENT, "Component ID of solvent", 0)                                                    \
    M(QX_LOGICALPARAMETER, ASSAYBLEND, "Use petroleum assays/blends", 0)                                                      \
    M(QX_STRINGSET, FEEDCOMPS, nullptr, 0)                                                                                    \
    M(QX_STRINGSET, FEEDINDEX, nullptr, 0)                                                                                    \
    M(QX_STRINGSET, FEEDINDEX1, nullptr, 0)                                                                                   \
    M(QX_STRINGSET, VCOMPS, nullptr, 0)                                                                                       \
    M(QX_STRINGSET, LCOMPS, nullptr, 0)                                                                                       \
    M(QX_STRINGSET, L1COMPS, nullptr, 0)                                                                                      \
    M(QX_STRINGSET, L2COMPS, nullptr, 0)                                                                                      \
    M(QX_STRINGSET, ASSAYNAMES, nullptr, 0)                                                                                   \
    M(QX_STRINGSET, BLENDNAMES, nullptr, 0)                                                                                   \
    M(QX_YESNO, SENSORACTIVE, "Stream sensor is active", 0)                                                                   \
    M(QX_PASSTHROUGHVAL_POLYMERSTREAM, PASSTHROUGH, "Input to output connection", 0)                                          \
    M(QX_FLASHMODE, FLASHBASIS, "Basis for solving flash", 0)                                                                 \
    M(QX_FLOW_MOL_REV, F, "Total mole flow", 0)                                                                               \
    M(QX_FLOW_MASS, FM, "Total mass flow", 0)                                                                                 \
    M(QX_FLOW_VOL_REV, FV, "Total volume flow", 0)                                                                            \
    M(QX_FLOW_VOL, FVLSTD, "Total std. liq. vol. flow", 0)                                                                    \
    M(QX_FLOW_MOL, FR, "Specified total molar flow", 0)                                                                       \
    M(QX_FLOW_MASS, FMR, "Specified total mass flow", 0)                                                                      \
    M(QX_FLOW_VOL, FVR, "Specified total volume flow", 0)                                                                     \
    M(QX_FLOW_VOL, FVLSTDR, "Specified total std. liq. vol. flow", 0)                                                         \
    M(QX_ARRAY_S<QX_MOLEFRACTION_WIDE QX_COMMA QX_MOLEFRACTION_WIDE>, ZR, "Specified mole fraction", 0,                       \
      QX_SizedBy(ZR.SetDim(FEEDINDEX)))                                                                                       \
    M(QX_ARRAY_S<QX_MASSFRACTION_WIDE QX_COMMA QX_MASSFRACTION_WIDE>, ZMR, "Specified mass fraction", 0,                      \
      QX_SizedBy(ZMR.SetDim(FEEDINDEX)))                                                                                      \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, ZVLSTDR, "Specified std. liq. vol. fraction", 0,                        \
      QX_SizedBy(ZVLSTDR.SetDim(FEEDINDEX)))                                                                                  \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, FCR, "Specified component mole flow", 0,                                  \
      QX_SizedBy(FCR.SetDim(FEEDINDEX)))                                                                                      \
    M(QX_ARRAY_S<QX_FLOW_MASS QX_COMMA QX_FLOW_MASS>, FMCR, "Specified component mass flow", 0,                               \
      QX_SizedBy(FMCR.SetDim(FEEDINDEX)))                                                                                     \
    M(QX_ARRAY_S<QX_FLOW_VOL QX_COMMA QX_FLOW_VOL>, FVLSTDCR, "Specified component std. liq. vol. flow", 0,                   \
      QX_SizedBy(FVLSTDCR.SetDim(FEEDINDEX)))                                                                                 \
    M(QX_ARRAY_S<QX_MOLEFRACTION_WIDE QX_COMMA QX_MOLEFRACTION_WIDE>, Z, nullptr, 0,                                          \
      QX_SizedBy(Z.SetDim(m_ComponentList)))                                                                                  \
    M(QX_ARRAY_S<QX_MASSFRACTION_WIDE QX_COMMA QX_MASSFRACTION_WIDE>, ZM, nullptr, 0,                                         \
      QX_SizedBy(ZM.SetDim(m_ComponentList)))                                                                                 \
    M(QX_ARRAY_S<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, ZVLSTD, nullptr, 0,                                                     \
      QX_SizedBy(ZVLSTD.SetDim(FEEDINDEX1)))                                                                                  \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, FC, nullptr, 0,                                                           \
      QX_SizedBy(FC.SetDim(m_ComponentList)))                                                                                 \
    M(QX_ARRAY_S<QX_FLOW_MASS QX_COMMA QX_FLOW_MASS>, FMC, nullptr, 0,                                                        \
      QX_SizedBy(FMC.SetDim(m_ComponentList)))                                                                                \
    M(QX_ARRAY_S<QX_FLOW_VOL QX_COMMA QX_FLOW_VOL>, FVLSTDC, nullptr, 0,                                                      \
      QX_SizedBy(FVLSTDC.SetDim(FEEDINDEX1)))                                                                                 \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZN, "Mole fraction", 0,                                           \
      QX_SizedBy(ZN.SetDim(m_ComponentList)))                                                                                 \
    M(QX_ARRAY_S<QX_MASSFRACTION QX_COMMA QX_MASSFRACTION>, ZMN, "Mass fraction", 0,                                          \
      QX_SizedBy(ZMN.SetDim(m_ComponentList)))                                                                                \
    M(QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>, ZVLSTDN, "std. liq. vol. fraction", 0,                                    \
      QX_SizedBy(ZVLSTDN.SetDim(FEEDINDEX1)))                                                                                 \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, FCN, "Component mole flow", 0,                                            \
      QX_SizedBy(FCN.SetDim(m_ComponentList)))                                                                                \
    M(QX_ARRAY_S<QX_FLOW_MASS QX_COMMA QX_FLOW_MASS>, FMCN, "Component mass flow", 0,                                         \
      QX_SizedBy(FMCN.SetDim(m_ComponentList)))                                                                               \
    M(QX_ARRAY_S<QX_FLOW_VOL QX_COMMA QX_FLOW_VOL>, FVLSTDCN, "Component std. liq. vol. flow", 0,                             \
      QX_SizedBy(FVLSTDCN.SetDim(FEEDINDEX1)))                                                                                \
    M(QX_ARRAY_S<QX_CONC_MOLE QX_COMMA QX_CONC_MOLE>, C, "Mole concentration", 0,                                             \
      QX_SizedBy(C.SetDim(FEEDINDEX1)))                                                                                       \
    M(QX_ARRAY_S<QX_CONC_MASS QX_COMMA QX_CONC_MASS>, CM, "Mass concentration", 0,                                            \
      QX_SizedBy(CM.SetDim(FEEDINDEX1)))                                                                                      \
    M(QX_TEMPERATURE, T, "Temperature", 0)                                                                                    \
    M(QX_PRESSURE, P, "Pressure", 0)                                                                                          \
    M(QX_NOTYPE, VFR, "Specified molar vapor fraction", 0)                                                                    \
    M(QX_NOTYPE, VFMR, "Specified mass vapor fraction", 0)                                                                    \
    M(QX_ENTH_MOL, H, "Molar enthalpy", 0)                                                                                    \
    M(QX_MOLWEIGHT, MW, "Molar weight", 0)                                                                                    \
    M(QX_DENS_MOL, RHO, "Molar density", 0)                                                                                   \
    M(QX_DENS_MASS, RHOM, "Mass density", 0)                                                                                  \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Y, "Vapor mole fraction", 0,                                      \
      QX_SizedBy(Y.SetDim(VCOMPS)))                                                                                           \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, X, "Liquid mole fraction", 0,                                     \
      QX_SizedBy(X.SetDim(LCOMPS)))                                                                                           \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, X1, "Liquid 1 mole fraction", 0,                                  \
      QX_SizedBy(X1.SetDim(L1COMPS)))                                                                                         \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, X2, "Liquid 2 mole fraction", 0,                                  \
      QX_SizedBy(X2.SetDim(L2COMPS)))                                                                                         \
    M(QX_FRACTION, VF, "Molar vapor fraction", 0)                                                                             \
    M(QX_FRACTION, LF, "Molar liquid fraction", 0)                                                                            \
    M(QX_FRACTION, LF1, "Molar liquid 1 fraction", 0)                                                                         \
    M(QX_FRACTION, LF2, "Molar liquid 2 fraction", 0)                                                                         \
    M(QX_FRACTION, BETA, "Molar ratio of the first liquid phase to the total liquid mixture", 0)                              \
    M(QX_ENTH_MOL_VAP, HV, "Vapor molar enthalpy", 0)                                                                         \
    M(QX_ENTH_MOL_LIQ, HL, "Liquid molar enthalpy", 0)                                                                        \
    M(QX_ENTH_MOL_LIQ, HL1, "Liquid 1 molar enthalpy", 0)                                                                     \
    M(QX_ENTH_MOL_LIQ, HL2, "Liquid 2 molar enthalpy", 0)                                                                     \
    M(QX_DENS_MOL_VAP, RHOV, "Vapor molar density", 0)                                                                        \
    M(QX_DENS_MOL_LIQ, RHOL, "Liquid molar density", 0)                                                                       \
    M(QX_DENS_MOL_LIQ, RHOL1, "Liquid 1 molar density", 0)                                                                    \
    M(QX_DENS_MOL_LIQ, RHOL2, "Liquid 2 molar density", 0)                                                                    \
    M(QX_MOLWEIGHT, MWV, "Vapor molar weight ", 0)                                                                            \
    M(QX_MOLWEIGHT, MWL, "Liquid molar weight", 0)                                                                            \
    M(QX_MOLWEIGHT, MWL1, "Liquid 1 molar weight", 0)                                                                         \
    M(QX_MOLWEIGHT, MWL2, "Liquid 2 molar weight", 0)                                                                         \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWC, "Component molar weight", 0,                                       \
      QX_SizedBy(MWC.SetDim(m_ComponentList)))                                                                                \
    M(QX_ARRAY_S<QX_VOL_MOL_LIQ QX_COMMA QX_VOL_MOL_LIQ>, VLSTDC, "Component std. liq. volume", 0,                            \
      QX_SizedBy(VLSTDC.SetDim(m_ComponentList)))                                                                             \
    M(QX_NOTYPE, AV_DIFF, "In/Out diff", 0)                                                                                   \
    M(QX_NOTYPE, F_DIFF, "In/Out diff", 0)                                                                                    \
    M(QX_NOTYPE, T_DIFF, "In/Out diff", 0)                                                                                    \
    M(QX_NOTYPE, P_DIFF, "In/Out diff", 0)                                                                                    \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, Z_DIFF, "In/Out diff", 0,                                                     \
      QX_SizedBy(Z_DIFF.SetDim(m_ComponentList)))                                                                             \
    M(QX_NOTYPE, H_DIFF, "In/Out diff", 0)                                                                                    \
    M(QX_NOTYPE, V_DIFF, "In/Out diff", 0)                                                                                    \
    M(QX_NOTYPE, SLIP_DIFF, "In/Out diff", 0)                                                                                 \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_VAPOR, PVAP, QX_PVAP_SET1)                                                               \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LIQUID, PLIQ, QX_PLIQ_SET1)                                                              \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_LWE, PLIQW, QX_PLIQW_SET1)                                                               \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2, PFLASH2, QX_PFLASH2_SET1)                                                        \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH2W, PFLASH2W, QX_PFLASH2W_SET1)                                                     \
    QX_OPTIONAL_SUBMODEL(M, QX_PROPS_FLASH3, PFLASH3, QX_PFLASH3_SET1)                                                        \
    M(QX_ARRAY_S<QX_ASSAY QX_COMMA QX_ASSAY>, ASSAYS, nullptr, 0,                                                             \
      QX_SizedBy(ASSAYS.SetDim(ASSAYNAMES)))                                                                                  \
    M(QX_ARRAY_S<QX_BLEND QX_COMMA QX_BLEND>, BLENDS, nullptr, 0,                                                             \
      QX_SizedBy(BLENDS.SetDim(BLENDNAMES)))                                                                                  \
    M(QX_ARRAY_I<QX_STRMSENSOR QX_COMMA QX_STRMSENSOR>, SSENSOR, nullptr, 0,                                                  \
      QX_IndexedBy1Mapped(QX_SSENSOR_SET1, "TSTREAM", SSENSOR.SetDim(QX_SSENSOR_SET1)))                                       \
    M(QX_INTEGERSET, QX_SSENSOR_SET1, nullptr, 0, QX_IndexSetOption)                                                          \
    M(QX_REALPARAMETER, EPS, nullptr, 0)                                                                                      \
    M(QX_YESNO, POLYMER_IN_STREAM, "Yes if stream contains any polymer", 0)                                                   \
    M(QX_YESNO, CATALYST_IN_STREAM, "Yes if stream contains any ZN catalyst", 0)                                              \
    M(QX_YESNO, DERIVEDATTRIBUTES, "Calculate derived polymer attributes?", 0)                                                \
    M(QX_STRINGSET, POLYMER, nullptr, 0)                                                                                      \
    M(QX_STRINGSET, CATALYST, nullptr, 0)                                                                                     \
    M(QX_STRINGSET, SEGMENTS, nullptr, 0)                                                                                     \
    M(QX_STRINGPARAMETER, ASEG, nullptr, 0)                                                                                   \
    M(QX_INTEGERPARAMETER, NSITES, nullptr, 0)                                                                                \
    M(QX_INTEGERSET, SITES, nullptr, 0)                                                                                       \
    M(QX_STRINGSET, POLYATTSEL, nullptr, 0)                                                                                   \
    M(QX_STRINGSET, CATATTSEL, nullptr, 0)                                                                                    \
    M(QX_STRINGSET, ATTS, nullptr, 0)                                                                                         \
    M(QX_STRINGSET, SEGATTS, nullptr, 0)                                                                                      \
    M(QX_STRINGSET, SITEATTS, nullptr, 0)                                                                                     \
    M(QX_STRINGSET, SITESEGATTS, nullptr, 0)                                                                                  \
    M(QX_STRINGSET, CATATTS, nullptr, 0)                                                                                      \
    M(QX_STRINGSET, CATSITEATTS, nullptr, 0)                                                                                  \
    M(QX_STRINGSET, ALLATTS, nullptr, 0)                                                                                      \
    M(QX_ARRAY_S<QX_REALPARAMETER QX_COMMA QX_REALPARAMETER>, POLSCALES, nullptr, 0,                                          \
      QX_SizedBy(POLSCALES.SetDim(ALLATTS)))                                                                                  \
    M(QX_ARRAY_S<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSCALAR, "Scalar atts feed", 0,                               \
      QX_SizedBy(POLSCALAR.SetDim(ATTS)))                                                                                     \
    M(QX_ARRAY_SS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSEG, "Seg atts feed", 0,                                    \
      QX_SizedBy(POLSEG.SetDim(SEGMENTS, SEGATTS)))                                                                           \
    M(QX_ARRAY_IS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSITE, "Scalar atts feed", 0,                                \
      QX_SizedBy(POLSITE.SetDim(SITES, SITEATTS)))                                                                            \
    M(QX_ARRAY_SIS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, POLSITESEG, "Seg atts feed", 0,                               \
      QX_SizedBy(POLSITESEG.SetDim(SEGMENTS, SITES, SITESEGATTS)))                                                            \
    M(QX_ARRAY_S<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, CATSCALAR, "Scalar atts feed", 0,                               \
      QX_SizedBy(CATSCALAR.SetDim(CATATTS)))                                                                                  \
    M(QX_ARRAY_IS<QX_POLATTRIBUTES QX_COMMA QX_POLATTRIBUTES>, CATSITE, "Scalar atts feed", 0,                                \
      QX_SizedBy(CATSITE.SetDim(SITES, CATSITEATTS)))                                                                         \
    M(QX_FLOW_MASS, RATE_POL, "Polymer mass flow", 0)                                                                         \
    M(QX_FLOW_MASS, RATE_CAT, "Catalyst mass flow", 0)                                                                        \
    M(QX_FLOW_MOL, ZMOM, "Composite zeroth moment", 0)                                                                        \
    M(QX_FLOW_MOL, FMOM, "Composite first moment", 0)                                                                         \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SFLOW, "Composite segment flow", 0,                                       \
      QX_SizedBy(SFLOW.SetDim(SEGMENTS)))                                                                                     \
    M(QX_FLOW_MOL, SMOM, "Composite second moment", 0)                                                                        \
    M(QX_FLOW_MOL, LSMOM, "Composite live second moment", 0)                                                                  \
    M(QX_FLOW_MOL, TMOM, "Composite third moment", 0)                                                                         \
    M(QX_ZMOM_MASS, ZMOMC, nullptr, 0)                                                                                        \
    M(QX_ARRAY_S<QX_SEG_MASS QX_COMMA QX_SEG_MASS>, SFLOWC, nullptr, 0,                                                       \
      QX_SizedBy(SFLOWC.SetDim(SEGMENTS)))                                                                                    \
    M(QX_SMOM_MASS, SMOMC, nullptr, 0)                                                                                        \
    M(QX_TMOM_MASS, TMOMC, nullptr, 0)                                                                                        \
    M(QX_FLOW_MOL, LCB, "Composite long chain branching", 0)                                                                  \
    M(QX_FLOW_MOL, SCB, "Composite short chain branching", 0)                                                                 \
    M(QX_FLOW_MOL, FRAGFLOW, "Undecomposed initiator fragments", 0)                                                           \
    M(QX_FLOW_MOL, HTHFLOW, "Head-to-head flow", 0)                                                                           \
    M(QX_MOLEFRACTION, HTHFRAC, "Head-to-head fraction", 0)                                                                   \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LSFLOW, "Composite live segments", 0,                                     \
      QX_SizedBy(LSFLOW.SetDim(SEGMENTS)))                                                                                    \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LEFLOW, "Composite live end segments", 0,                                 \
      QX_SizedBy(LEFLOW.SetDim(SEGMENTS)))                                                                                    \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, CIS_FLOW, "Cis isomer flow", 0,                                           \
      QX_SizedBy(CIS_FLOW.SetDim(SEGMENTS)))                                                                                  \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, CIS_FRAC, "Cis isomer fraction", 0,                               \
      QX_SizedBy(CIS_FRAC.SetDim(SEGMENTS)))                                                                                  \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, TRANSFLO, "Trans isomer", 0,                                              \
      QX_SizedBy(TRANSFLO.SetDim(SEGMENTS)))                                                                                  \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, TRANSFRA, "Trans isomer fraction", 0,                             \
      QX_SizedBy(TRANSFRA.SetDim(SEGMENTS)))                                                                                  \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, TDBFLOW, "Terminal double bonds", 0,                                      \
      QX_SizedBy(TDBFLOW.SetDim(SEGMENTS)))                                                                                   \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, TDBFRAC, "Terminal double bonds fraction", 0,                     \
      QX_SizedBy(TDBFRAC.SetDim(SEGMENTS)))                                                                                   \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, VINYLFLO, "Vinyl isomer", 0,                                              \
      QX_SizedBy(VINYLFLO.SetDim(SEGMENTS)))                                                                                  \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, VINYLFRA, "Vinyl isomer fraction", 0,                             \
      QX_SizedBy(VINYLFRA.SetDim(SEGMENTS)))                                                                                  \
    M(QX_ARRAY_S<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, XFLOW, "Cross link flow", 0,                                              \
      QX_SizedBy(XFLOW.SetDim(SEGMENTS)))                                                                                     \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, XDENSITY, "Cross link density", 0,                                \
      QX_SizedBy(XDENSITY.SetDim(SEGMENTS)))                                                                                  \
    M(QX_MOLWEIGHT, MWSEG, "Average segment MW", 0)                                                                           \
    M(QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, MWSEGS, "Segment molweights", 0,                                        \
      QX_SizedBy(MWSEGS.SetDim(SEGMENTS)))                                                                                    \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, SFRAC, "Segment molefractions", 0,                                \
      QX_SizedBy(SFRAC.SetDim(SEGMENTS)))                                                                                     \
    M(QX_MOLWEIGHT, MWN, "Average distribution MW", 0)                                                                        \
    M(QX_MOLWEIGHT, MWW, "Average distribution MW", 0)                                                                        \
    M(QX_MOLWEIGHT, MWZ, "Average distribution MW", 0)                                                                        \
    M(QX_POSITIVE, DPN, "Av degree of polymerization", 0)                                                                     \
    M(QX_POSITIVE, DPW, "Av degree of polymerization", 0)                                                                     \
    M(QX_POSITIVE, DPZ, "Av degree of polymerization", 0)                                                                     \
    M(QX_POSITIVE, PDI, "Polydispersity Index", 0)                                                                            \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, LSFRAC, "Live Segment molefractions (1st)", 0,                    \
      QX_SizedBy(LSFRAC.SetDim(SEGMENTS)))                                                                                    \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, LEFRAC, "Live End Segment molefractions (0th)", 0,                \
      QX_SizedBy(LEFRAC.SetDim(SEGMENTS)))                                                                                    \
    M(QX_MOLWEIGHT, LMWSEG, "Average live segment MW", 0)                                                                     \
    M(QX_POSITIVE, FLCB, "Long chain branching frequency", 0)                                                                 \
    M(QX_POSITIVE, FSCB, "Short chain branching frequency", 0)                                                                \
    M(QX_MOLWEIGHT, LMWN, "Live average distribution MW", 0)                                                                  \
    M(QX_MOLWEIGHT, LMWW, "Live average distribution MW", 0)                                                                  \
    M(QX_POSITIVE, LDPN, "Live Av degree of polymerization", 0)                                                               \
    M(QX_POSITIVE, LDPW, "Live Av degree of polymerization", 0)                                                               \
    M(QX_POSITIVE, LPDI, "Live Polydispersity Index", 0)                                                                      \
    M(QX_FLOW_MOL, LZMOM, "Live zeroth moment", 0)                                                                            \
    M(QX_FLOW_MOL, LFMOM, "Live first moment", 0)                                                                             \
    M(QX_MOLEFRACTION, LPFRAC, "Fraction of live polymer", 0)                                                                 \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SZMOM, "Site zeroth moment", 0,                                           \
      QX_SizedBy(SZMOM.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SFMOM, "Site first moment", 0,                                            \
      QX_SizedBy(SFMOM.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_SI<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SSFLOW, "Site segment flow", 0,                                          \
      QX_SizedBy(SSFLOW.SetDim(SEGMENTS, SITES)))                                                                             \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SSMOM, "Site second moment", 0,                                           \
      QX_SizedBy(SSMOM.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, STMOM, "Site third moment", 0,                                            \
      QX_SizedBy(STMOM.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SLCB, "Site long chain branching", 0,                                     \
      QX_SizedBy(SLCB.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SSCB, "Site short chain branching", 0,                                    \
      QX_SizedBy(SSCB.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, SATFLOW, "Site atactic segment flow", 0,                                  \
      QX_SizedBy(SATFLOW.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, SATFRAC, "Site atactic segment fraction", 0,                      \
      QX_SizedBy(SATFRAC.SetDim(SITES)))                                                                                      \
    M(QX_FLOW_MOL, ATFLOW, "Composite atactic segment flow", 0)                                                               \
    M(QX_MOLEFRACTION, ATFRAC, "Composite atactic segment fraction", 0)                                                       \
    M(QX_ARRAY_SI<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, ASEFLOW, "Site aggregate end segments", 0,                               \
      QX_SizedBy(ASEFLOW.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_SI<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, ASSFLOW, "Site aggregate segments", 0,                                   \
      QX_SizedBy(ASSFLOW.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, ASSMOM, "Site second moment of aggregate polymer", 0,                     \
      QX_SizedBy(ASSMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, ASTMOM, "Site third moment of aggregate polymer", 0,                      \
      QX_SizedBy(ASTMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ASSFRAC, "Site aggregate Segment molefractions (1st)", 0,        \
      QX_SizedBy(ASSFRAC.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ASEFRAC, "Site aggregate End Segment molefractions (0th)", 0,    \
      QX_SizedBy(ASEFRAC.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, ASMWSEG, "Site aggregate average  segment MW", 0,                       \
      QX_SizedBy(ASMWSEG.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, ASMWN, "Site aggregate average distribution MW", 0,                     \
      QX_SizedBy(ASMWN.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, ASMWW, "Site aggregate average distribution MW", 0,                     \
      QX_SizedBy(ASMWW.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, ASDPN, "Site aggregate Av degree of polymerization", 0,                   \
      QX_SizedBy(ASDPN.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, ASDPW, "Site aggregate Av degree of polymerization", 0,                   \
      QX_SizedBy(ASDPW.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, ASPDI, "Site aggregate Polydispersity Index", 0,                          \
      QX_SizedBy(ASPDI.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, ASZMOM, "Site aggregate zeroth moment", 0,                                \
      QX_SizedBy(ASZMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, ASFMOM, "Site aggregate first moment", 0,                                 \
      QX_SizedBy(ASFMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ASPFRAC, "Site aggregate fraction of polymer", 0,                 \
      QX_SizedBy(ASPFRAC.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_SI<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, DSEFLOW, "Site dissociated end segments", 0,                             \
      QX_SizedBy(DSEFLOW.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_SI<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, DSSFLOW, "Site dissociated segments", 0,                                 \
      QX_SizedBy(DSSFLOW.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, DSSMOM, "Site second moment of dissociated polymer", 0,                   \
      QX_SizedBy(DSSMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, DSTMOM, "Site third moment of dissociated polymer", 0,                    \
      QX_SizedBy(DSTMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, DSSFRAC, "Site dissociated Segment molefractions (1st)", 0,      \
      QX_SizedBy(DSSFRAC.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, DSEFRAC, "Site dissociated end Segment molefractions (0th)", 0,  \
      QX_SizedBy(DSEFRAC.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, DSMWSEG, "Site dissociated average segment MW", 0,                      \
      QX_SizedBy(DSMWSEG.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, DSMWN, "Site dissociated average distribution MW", 0,                   \
      QX_SizedBy(DSMWN.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, DSMWW, "Site dissociated average distribution MW", 0,                   \
      QX_SizedBy(DSMWW.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, DSDPN, "Site dissociated Av degree of polymerization", 0,                 \
      QX_SizedBy(DSDPN.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, DSDPW, "Site dissociated Av degree of polymerization", 0,                 \
      QX_SizedBy(DSDPW.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, DSPDI, "Site dissociated Polydispersity Index", 0,                        \
      QX_SizedBy(DSPDI.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, DSZMOM, "Site dissociated zeroth moment", 0,                              \
      QX_SizedBy(DSZMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, DSFMOM, "Site dissociated first moment", 0,                               \
      QX_SizedBy(DSFMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, DSPFRAC, "Site dissociated fraction of polymer", 0,               \
      QX_SizedBy(DSPFRAC.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_SI<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LSEFLOW, "Site live end segments", 0,                                    \
      QX_SizedBy(LSEFLOW.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_SI<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LSSFLOW, "Site live segments", 0,                                        \
      QX_SizedBy(LSSFLOW.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LSSMOM, "Site live second moment", 0,                                     \
      QX_SizedBy(LSSMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LSTMOM, "Site live third moment", 0,                                      \
      QX_SizedBy(LSTMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, LSSFRAC, "Live Segment molefractions (1st)", 0,                  \
      QX_SizedBy(LSSFRAC.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_SI<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, LSEFRAC, "Live End Segment molefractions (0th)", 0,              \
      QX_SizedBy(LSEFRAC.SetDim(SEGMENTS, SITES)))                                                                            \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, LSMWSEG, "Average live segment MW", 0,                                  \
      QX_SizedBy(LSMWSEG.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, LSMWN, "Live average distribution MW", 0,                               \
      QX_SizedBy(LSMWN.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, LSMWW, "Live average distribution MW", 0,                               \
      QX_SizedBy(LSMWW.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, LSDPN, "Live Av degree of polymerization", 0,                             \
      QX_SizedBy(LSDPN.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, LSDPW, "Live Av degree of polymerization", 0,                             \
      QX_SizedBy(LSDPW.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, LSPDI, "Live Polydispersity Index", 0,                                    \
      QX_SizedBy(LSPDI.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LSZMOM, "Live zeroth moment", 0,                                          \
      QX_SizedBy(LSZMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, LSFMOM, "Live first moment", 0,                                           \
      QX_SizedBy(LSFMOM.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, LSPFRAC, "Fraction of live polymer", 0,                           \
      QX_SizedBy(LSPFRAC.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, SMWSEG, "Average segment MW", 0,                                        \
      QX_SizedBy(SMWSEG.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_SI<QX_FRACTION QX_COMMA QX_FRACTION>, SSFRAC, "Segment molefractions", 0,                                      \
      QX_SizedBy(SSFRAC.SetDim(SEGMENTS, SITES)))                                                                             \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, SMWN, "Average distribution MW", 0,                                     \
      QX_SizedBy(SMWN.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, SMWW, "Average distribution MW", 0,                                     \
      QX_SizedBy(SMWW.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>, SMWZ, "Average distribution MW", 0,                                     \
      QX_SizedBy(SMWZ.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, SDPN, "Av degree of polymerization", 0,                                   \
      QX_SizedBy(SDPN.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, SDPW, "Av degree of polymerization", 0,                                   \
      QX_SizedBy(SDPW.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, SDPZ, "Av degree of polymerization", 0,                                   \
      QX_SizedBy(SDPZ.SetDim(SITES)))                                                                                         \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, SPDI, "Polydispersity Index", 0,                                          \
      QX_SizedBy(SPDI.SetDim(SITES)))                                                                                         \
    M(QX_FLOW_MOL, CPSFLOW, "Catalyst potential sites", 0)                                                                    \
    M(QX_CAT_FRACTION, CPSFRAC, "Catalyst potential site fraction", 0)                                                        \
    M(QX_FLOW_MOL, CDSFLOW, "Catalyst dead sites", 0)                                                                         \
    M(QX_CAT_FRACTION, CDSFRAC, "Catalyst dead site fraction", 0)                                                             \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, CVSFLOW, "Catalyst vacant sites", 0,                                      \
      QX_SizedBy(CVSFLOW.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_CAT_FRACTION QX_COMMA QX_CAT_FRACTION>, CVSFRAC, "Catalyst vacant site fraction", 0,                      \
      QX_SizedBy(CVSFRAC.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, CISFLOW, "Catalyst inhibited sites", 0,                                   \
      QX_SizedBy(CISFLOW.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_CAT_FRACTION QX_COMMA QX_CAT_FRACTION>, CISFRAC, "Catalyst inhibited site fraction", 0,                   \
      QX_SizedBy(CISFRAC.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, P0FLOW, "Initiator P0 flow", 0,                                           \
      QX_SizedBy(P0FLOW.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, PT0FLOW, "Initiator PT0 flow", 0,                                         \
      QX_SizedBy(PT0FLOW.SetDim(SITES)))                                                                                      \
    M(QX_ARRAY_I<QX_FLOW_MOL QX_COMMA QX_FLOW_MOL>, CIONFLOW, "Initiator counter-ion flow", 0,                                \
      QX_SizedBy(CIONFLOW.SetDim(SITES)))                                                                                     \
    M(QX_NOTYPE, MAX_SITES, "Moles of catalytic sites per unit mass of catalyst", 0)                                          \
    M(QX_ARRAY_I<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, SPFRAC, "Fraction of polymer at this site", 0,                    \
      QX_SizedBy(SPFRAC.SetDim(SITES)))                                                                                       \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, SFLCB, "Long chain branching frequency", 0,                               \
      QX_SizedBy(SFLCB.SetDim(SITES)))                                                                                        \
    M(QX_ARRAY_I<QX_POSITIVE QX_COMMA QX_POSITIVE>, SFSCB, "Short chain branching frequency", 0,                              \
      QX_SizedBy(SFSCB.SetDim(SITES)))                                                                                        \
    M(QX_INTEGERSET, RSET, nullptr, 0)                                                                                        \
    M(QX_ARRAY_I<QX_INTEGERPARAMETER QX_COMMA QX_INTEGERPARAMETER>, RARRAY, nullptr, 0,                                       \
      QX_IndexedBy1(QX_RARRAY_SET1, RARRAY.SetDim(QX_RARRAY_SET1)))                                                           \
    M(QX_INTEGERSET, QX_RARRAY_SET1, nullptr, 0, QX_IndexSetOption)                                                           \
    M(QX_ARRAY_I<QX_POS_LARGE QX_COMMA QX_POS_LARGE>, N, "DPN or MWN", 0,                                                     \
      QX_SizedBy(N.SetDim(RSET)))                                                                                             


namespace tessel::streams::polymer {
// Both types are declared here and left incomplete. The class below uses them only as reference
// parameters of private methods, so a source file that includes this header compiles without their
// definitions. A source file that defines or calls those methods and touches a member of either
// type needs the full definition first.
class Items;
// Handed to CatalystSites by const reference to say which statements it writes. Keep the struct
// keyword in step with the definition: Microsoft's compiler encodes class and struct differently
// in decorated names, so a mismatch can surface as a link error rather than a compile error.
struct CatalystSiteRows;
}

// The statements (tessel/frame/statements.h): the stream's equations and calls, each with its number,
// group and, for a call, site; the tear's copies are torn and take no component list.
#define QX_POLYMERSTREAM_STATEMENTS(S, IF)           \
    S(VapourT, 1, 1)                                 \
    S(VapourP, 2, 2)                                 \
    S(VapourY, 3, 3)                                 \
    S(VapourH, 4, 4)                                 \
    S(VapourRHO, 5, 5)                               \
    S(LiquidT, 6, 6)                                 \
    S(LiquidP, 7, 7)                                 \
    S(LiquidX, 8, 8)                                 \
    S(LiquidH, 9, 9)                                 \
    S(LiquidRHO, 10, 10)                             \
    S(LiquidWaterT, 11, 11)                          \
    S(LiquidWaterP, 12, 12)                          \
    S(LiquidWaterZ, 13, 13)                          \
    S(LiquidWaterX1, 14, 14)                         \
    S(LiquidWaterX2, 15, 15)                         \
    S(LiquidWaterLF1, 16, 16)                        \
    S(LiquidWaterLF2, 17, 17)                        \
    S(LiquidWaterH, 18, 18)                          \
    S(LiquidWaterRHOL1, 19, 19)                      \
    S(LiquidWaterRHOL2, 20, 20)                      \
    S(LiquidWaterMWL1, 21, 21)                       \
    S(LiquidWaterMWL2, 22, 22)                       \
    S(Flash2T, 23, 23)                               \
    S(Flash2P, 24, 24)                               \
    S(Flash2Z, 25, 25)                               \
    S(Flash2X, 26, 26)                               \
    S(Flash2Y, 27, 27)                               \
    S(Flash2VF, 28, 28)                              \
    S(Flash2VFR, 29, 29)                             \
    S(Flash2LF, 30, 30)                              \
    S(Flash2H, 31, 31)                               \
    S(Flash2RHOV, 32, 32)                            \
    S(Flash2RHOL, 33, 33)                            \
    S(Flash2MWV, 34, 34)                             \
    S(Flash2MWL, 35, 35)                             \
    S(FreeWaterT, 36, 36)                            \
    S(FreeWaterP, 37, 37)                            \
    S(FreeWaterZ, 38, 38)                            \
    S(FreeWaterX1, 39, 39)                           \
    S(FreeWaterX2, 40, 40)                           \
    S(FreeWaterY, 41, 41)                            \
    S(FreeWaterVF, 42, 42)                           \
    S(FreeWaterVFR, 43, 43)                          \
    S(FreeWaterLF1, 44, 44)                          \
    S(FreeWaterLF2, 45, 45)                          \
    S(FreeWaterH, 46, 46)                            \
    S(FreeWaterRHOV, 47, 47)                         \
    S(FreeWaterRHOL1, 48, 48)                        \
    S(FreeWaterRHOL2, 49, 49)                        \
    S(FreeWaterMWV, 50, 50)                          \
    S(FreeWaterMWL1, 51, 51)                         \
    S(FreeWaterMWL2, 52, 52)                         \
    S(Flash3T, 53, 53)                               \
    S(Flash3P, 54, 54)                               \
    S(Flash3Z, 55, 55)                               \
    S(Flash3X1, 56, 56)                              \
    S(Flash3X2, 57, 57)                              \
    S(Flash3Y, 58, 58)                               \
    S(Flash3VF, 59, 59)                              \
    S(Flash3VFR, 60, 60)                             \
    S(Flash3LF1, 61, 61)                             \
    S(Flash3LF2, 62, 62)                             \
    S(Flash3H, 63, 63)                               \
    S(Flash3RHOV, 64, 64)                            \
    S(Flash3RHOL1, 65, 65)                           \
    S(Flash3RHOL2, 66, 66)                           \
    S(Flash3MWV, 67, 67)                             \
    S(Flash3MWL1, 68, 68)                            \
    S(Flash3MWL2, 69, 69)                            \
    S(PassAV, 70, 70)                                \
    S(PassF, 71, 70)                                 \
    S(PassT, 72, 70)                                 \
    S(PassP, 73, 70)                                 \
    S(PassZ, 74, 70)                                 \
    S(PassH, 75, 70)                                 \
    S(PassV, 76, 70)                                 \
    S(CopyAV, 77, 70, 187777680, 1)                  \
    S(CopyF, 78, 70, 187780592, 1)                   \
    S(CopyT, 79, 70, 187777792, 1)                   \
    S(CopyZ, 80, 70, 187778464, 1)                   \
    S(CopyH, 81, 70, 187789440, 1)                   \
    S(CopyV, 82, 70, 187786192, 1)                   \
    S(CopyForwardP, 83, 70, 187788432, 1)            \
    S(CopyReverseP, 84, 70, 187784176, 1)            \
    S(CutAV, 85, 70)                                 \
    S(CutAVFixed, 86, 70)                            \
    S(CutF, 87, 70)                                  \
    S(CutT, 88, 70)                                  \
    S(CutP, 89, 70)                                  \
    S(CutZ, 90, 70)                                  \
    S(CutH, 91, 70)                                  \
    S(CutV, 92, 70)                                  \
    S(CutSlip, 93, 70)                               \
    S(StreamF, 94, 71)                               \
    S(StreamT, 95, 72)                               \
    S(StreamP, 96, 73)                               \
    S(StreamZ, 97, 74)                               \
    S(StreamH, 98, 75)                               \
    S(ComponentWeights, 99, 76, 187784400, 1)        \
    S(MixtureWeight, 100, 77, 187785632)             \
    S(MassDensity, 101, 78)                          \
    S(MoleGiven, 102, 79)                            \
    S(MoleFree, 103, 79)                             \
    S(MassGiven, 104, 79)                            \
    S(MassFree, 105, 79)                             \
    S(VolumeGiven, 106, 79)                          \
    S(VolumeFree, 107, 79)                           \
    S(StdVolGiven, 108, 79)                          \
    S(StdVolFree, 109, 79)                           \
    S(DensityLiquids, 110, 79)                       \
    S(DensityVapourLiquid, 111, 79)                  \
    S(DensityThreePhase, 112, 79)                    \
    S(InletVolume, 113, 79)                          \
    S(OutletShare, 114, 79)                          \
    S(MassFlow, 115, 79)                             \
    S(StdVolume, 116, 79)                            \
    S(VolumeFlow, 117, 79)                           \
    S(MassFractions, 118, 79)                        \
    S(StdVolFractions, 119, 79)                      \
    S(SpecifiedMoleFlows, 120, 79)                   \
    S(ComponentMoleFlows, 121, 79)                   \
    S(MassFlowFractions, 122, 79)                    \
    S(ComponentMassFlows, 123, 79)                   \
    S(SpecifiedStdVolFlows, 124, 79)                 \
    S(ComponentStdVolFlows, 125, 79)                 \
    S(MoleFracGross, 126, 79)                        \
    S(MoleFracNormalised, 127, 79)                   \
    S(MoleFracSpecified, 128, 79)                    \
    S(MassFracGross, 129, 79)                        \
    S(MassFracNormalised, 130, 79)                   \
    S(MassFracSpecified, 131, 79)                    \
    S(StdVolFracGross, 132, 79)                      \
    S(StdVolFracNormalised, 133, 79)                 \
    S(StdVolFracSpecified, 134, 79)                  \
    S(MoleFlowGrossScaled, 135, 79)                  \
    S(MoleFlowScaled, 136, 79)                       \
    S(MoleFlowScaledSpecified, 137, 79)              \
    S(MoleFlowGross, 138, 79)                        \
    S(MoleFlowCopied, 139, 79)                       \
    S(MoleFlowCopiedSpecified, 140, 79)              \
    S(MoleFlowSum, 141, 79)                          \
    S(MassFlowGrossScaled, 142, 79)                  \
    S(MassFlowScaled, 143, 79)                       \
    S(MassFlowScaledSpecified, 144, 79)              \
    S(MassFlowGross, 145, 79)                        \
    S(MassFlowCopied, 146, 79)                       \
    S(MassFlowCopiedSpecified, 147, 79)              \
    S(MassFlowSum, 148, 79)                          \
    S(StdVolFlowGrossScaled, 149, 79)                \
    S(StdVolFlowScaled, 150, 79)                     \
    S(StdVolFlowScaledSpecified, 151, 79)            \
    S(StdVolFlowGross, 152, 79)                      \
    S(StdVolFlowCopied, 153, 79)                     \
    S(StdVolFlowCopiedSpecified, 154, 79)            \
    S(StdVolFlowSum, 155, 79)                        \
    S(MoleConc, 156, 79)                             \
    S(MassConc, 157, 79)                             \
    S(AssayVolumes, 158, 79)                         \
    S(BlendVolumes, 159, 79)                         \
    S(TailVapourMassFraction, 160, 79)               \
    S(TailSlipMatched, 161, 79)                      \
    S(TailSlipFixed, 162, 79)                        \
    S(TailSlipOpen, 163, 79)                         \
    S(ConnectedMoleFlows, 164, 80)                   \
    S(ConnectedMassFracs, 165, 80)                   \
    S(ConnectedMassFlows, 166, 80)                   \
    S(ConnectedMassTotal, 167, 80)                   \
    S(ConnectedVolumeFlow, 168, 80)                  \
    S(ConnectedInletVolume, 169, 80)                 \
    S(GivenFlow, 170, 80)                            \
    S(FlowFree, 171, 80)                             \
    S(GivenMassFlow, 172, 80)                        \
    S(MassFlowFree, 173, 80)                         \
    S(ConnectedSlipMatched, 174, 80)                 \
    S(ConnectedSlipFixed, 175, 80)                   \
    S(ChainLengthPoint, 176, 81)                     \
    S(CompositePoint, 177, 81)                       \
    S(SitePoint, 178, 81)                            \
    S(CatalystOutletScalar, 179, 82)                 \
    S(CatalystOutletSite, 180, 82)                   \
    S(CatalystUnmatchedScalar, 181, 82)              \
    S(CatalystUnmatchedSite, 182, 82)                \
    S(CatalystFeedPotential, 183, 82)                \
    S(CatalystFeedDead, 184, 82)                     \
    S(CatalystFeedVacant, 185, 82)                   \
    S(CatalystFeedInhibited, 186, 82)                \
    S(CatalystFeedP0, 187, 82)                       \
    S(CatalystFeedPT0, 188, 82)                      \
    S(CatalystFeedCION, 189, 82)                     \
    S(CatalystDerivedPotential, 190, 82)             \
    S(CatalystDerivedDead, 191, 82)                  \
    S(CatalystDerivedVacant, 192, 82)                \
    S(CatalystDerivedInhibited, 193, 82)             \
    S(CatalystMassFlow, 194, 82)                     \
    S(CatalystPerMassPotential, 195, 82)             \
    S(CatalystPerMassDead, 196, 82)                  \
    S(CatalystPerMassVacant, 197, 82)                \
    S(CatalystPerMassInhibited, 198, 82)             \
    S(OutletScalar, 199, 82)                         \
    S(OutletSegment, 200, 82)                        \
    S(OutletSite, 201, 82)                           \
    S(OutletSiteSegment, 202, 82)                    \
    S(OutletCatalyst, 203, 82)                       \
    S(OutletCatalystSite, 204, 82)                   \
    S(OutletChains, 205, 82)                         \
    S(ZeroScalar, 206, 82)                           \
    S(ZeroSegment, 207, 82)                          \
    S(ZeroChains, 208, 82)                           \
    S(SiteZeroSite, 209, 82)                         \
    S(SiteZeroSiteSegment, 210, 82)                  \
    S(SiteZeroCatalyst, 211, 82)                     \
    S(SiteZeroCatalystSite, 212, 82)                 \
    S(SiteZeroChains, 213, 82)                       \
    S(FeedSegmentWeights, 214, 82, 187835808)        \
    S(FeedSegmentWeight, 215, 82)                    \
    S(FeedDPN, 216, 82)                              \
    S(FeedSFRAC, 217, 82)                            \
    S(FeedZMOM, 218, 82)                             \
    S(FeedSFLOW, 219, 82)                            \
    S(FeedDPW, 220, 82)                              \
    S(FeedSMOM, 221, 82)                             \
    S(FeedNoSMOM, 222, 82)                           \
    S(FeedTMOM, 223, 82)                             \
    S(FeedLCB, 224, 82)                              \
    S(FeedSCB, 225, 82)                              \
    S(FeedFRAGFLOW, 226, 82)                         \
    S(FeedHTHFLOW, 227, 82)                          \
    S(FeedCISFLOW, 228, 82)                          \
    S(FeedTRANSFLO, 229, 82)                         \
    S(FeedTDBFLOW, 230, 82)                          \
    S(FeedXFLOW, 231, 82)                            \
    S(FeedLSFLOW, 232, 82)                           \
    S(FeedLEFLOW, 233, 82)                           \
    S(FeedLSMOM, 234, 82)                            \
    S(FeedSPFRAC, 235, 82)                           \
    S(FeedSiteZMOM, 236, 82)                         \
    S(FeedSiteSFLOW, 237, 82)                        \
    S(FeedSSFRAC, 238, 82)                           \
    S(FeedSMWSEG, 239, 82)                           \
    S(FeedSiteSMOM, 240, 82)                         \
    S(FeedSDPW, 241, 82)                             \
    S(FeedSiteNoSMOM, 242, 82)                       \
    S(FeedSTMOM, 243, 82)                            \
    S(FeedSLCB, 244, 82)                             \
    S(FeedSSCB, 245, 82)                             \
    S(FeedSATFLOW, 246, 82)                          \
    S(FeedLSSFLOW, 247, 82)                          \
    S(FeedLSEFLOW, 248, 82)                          \
    S(FeedLSSMOM, 249, 82)                           \
    S(FeedASSFLOW, 250, 82)                          \
    S(FeedASEFLOW, 251, 82)                          \
    S(FeedASSMOM, 252, 82)                           \
    S(FeedDSSFLOW, 253, 82)                          \
    S(FeedDSEFLOW, 254, 82)                          \
    S(FeedDSSMOM, 255, 82)                           \
    S(FeedSitePotential, 256, 82)                    \
    S(FeedSiteDead, 257, 82)                         \
    S(FeedSiteVacant, 258, 82)                       \
    S(FeedSiteInhibited, 259, 82)                    \
    S(FeedSiteP0, 260, 82)                           \
    S(FeedSitePT0, 261, 82)                          \
    S(FeedSiteCION, 262, 82)                         \
    S(DerivedSegmentWeights, 263, 82, 187845440)     \
    S(DerivedSFRAC, 264, 82)                         \
    S(DerivedSegmentWeight, 265, 82)                 \
    S(DerivedDPN, 266, 82)                           \
    S(DerivedDPW, 267, 82)                           \
    S(DerivedDPZ, 268, 82)                           \
    S(DerivedFLCB, 269, 82)                          \
    S(DerivedFSCB, 270, 82)                          \
    S(DerivedLDPN, 271, 82)                          \
    S(DerivedLPFRAC, 272, 82)                        \
    S(DerivedLSFRAC, 273, 82)                        \
    S(DerivedLEFRAC, 274, 82)                        \
    S(DerivedLDPW, 275, 82)                          \
    S(DerivedFRAGFLOW, 276, 82)                      \
    S(DerivedHTHFLOW, 277, 82)                       \
    S(DerivedCISFLOW, 278, 82)                       \
    S(DerivedTRANSFLO, 279, 82)                      \
    S(DerivedTDBFLOW, 280, 82)                       \
    S(DerivedVINYLFRA, 281, 82)                      \
    S(DerivedXFLOW, 282, 82)                         \
    S(DerivedSDPN, 283, 82)                          \
    S(DerivedSPFRAC, 284, 82)                        \
    S(DerivedSSFRAC, 285, 82)                        \
    S(DerivedSDPW, 286, 82)                          \
    S(DerivedSDPZ, 287, 82)                          \
    S(DerivedSFLCB, 288, 82)                         \
    S(DerivedSFSCB, 289, 82)                         \
    S(DerivedSATFRAC, 290, 82)                       \
    S(DerivedLSDPN, 291, 82)                         \
    S(DerivedLSPFRAC, 292, 82)                       \
    S(DerivedLSSFRAC, 293, 82)                       \
    S(DerivedLSEFRAC, 294, 82)                       \
    S(DerivedLSDPW, 295, 82)                         \
    S(DerivedASDPN, 296, 82)                         \
    S(DerivedASPFRAC, 297, 82)                       \
    S(DerivedASSFRAC, 298, 82)                       \
    S(DerivedASEFRAC, 299, 82)                       \
    S(DerivedASDPW, 300, 82)                         \
    S(DerivedDSDPN, 301, 82)                         \
    S(DerivedDSPFRAC, 302, 82)                       \
    S(DerivedDSSFRAC, 303, 82)                       \
    S(DerivedDSEFRAC, 304, 82)                       \
    S(DerivedDSDPW, 305, 82)                         \
    S(DerivedSMWSEG, 306, 82)                        \
    S(DerivedLEFLOW, 307, 82)                        \
    S(DerivedLSFLOW, 308, 82)                        \
    S(DerivedSiteLSFRAC, 309, 82)                    \
    S(DerivedSiteLEFRAC, 310, 82)                    \
    S(DerivedLZMOM, 311, 82)                         \
    S(DerivedLFMOM, 312, 82)                         \
    S(DerivedSiteLDPN, 313, 82)                      \
    S(DerivedSiteLPFRAC, 314, 82)                    \
    S(DerivedSitePotential, 315, 82)                 \
    S(DerivedSiteDead, 316, 82)                      \
    S(DerivedSiteVacant, 317, 82)                    \
    S(DerivedSiteInhibited, 318, 82)                 \
    S(CompositePolymerMass, 319, 82)                 \
    S(CompositeZMOM, 320, 82)                        \
    S(CompositeSFLOW, 321, 82)                       \
    S(CompositeFMOM, 322, 82)                        \
    S(CompositeMWN, 323, 82)                         \
    S(CompositeSMOM, 324, 82)                        \
    S(CompositePDI, 325, 82)                         \
    S(CompositeMWW, 326, 82)                         \
    S(CompositeTMOM, 327, 82)                        \
    S(CompositeMWZ, 328, 82)                         \
    S(CompositeLCB, 329, 82)                         \
    S(CompositeSCB, 330, 82)                         \
    S(CompositeLSMOM, 331, 82)                       \
    S(CompositeLMWW, 332, 82)                        \
    S(CompositeLPDI, 333, 82)                        \
    S(CompositeLMWSEG, 334, 82)                      \
    S(CompositeLEFLOW, 335, 82)                      \
    S(CompositeLZMOM, 336, 82)                       \
    S(CompositeLSFLOW, 337, 82)                      \
    S(CompositeLFMOM, 338, 82)                       \
    S(CompositeLMWN, 339, 82)                        \
    S(CompositeCatalystMass, 340, 82)                \
    S(CompositeSiteSZMOM, 341, 82)                   \
    S(CompositeSiteZMOM, 342, 82)                    \
    S(CompositeSiteSSFLOW, 343, 82)                  \
    S(CompositeSiteSFLOW, 344, 82)                   \
    S(CompositeSiteSFMOM, 345, 82)                   \
    S(CompositeSiteFMOM, 346, 82)                    \
    S(CompositeSiteMWSEG, 347, 82)                   \
    S(CompositeSiteDPN, 348, 82)                     \
    S(CompositeSiteMWN, 349, 82)                     \
    S(CompositeSiteSFRAC, 350, 82)                   \
    S(CompositeSiteSMWN, 351, 82)                    \
    S(CompositeSiteSSMOM, 352, 82)                   \
    S(CompositeSiteSPDI, 353, 82)                    \
    S(CompositeSiteSMWW, 354, 82)                    \
    S(CompositeSiteSMOM, 355, 82)                    \
    S(CompositeSiteDPW, 356, 82)                     \
    S(CompositeSiteMWW, 357, 82)                     \
    S(CompositeSitePDI, 358, 82)                     \
    S(CompositeSiteSTMOM, 359, 82)                   \
    S(CompositeSiteSMWZ, 360, 82)                    \
    S(CompositeSiteTMOM, 361, 82)                    \
    S(CompositeSiteDPZ, 362, 82)                     \
    S(CompositeSiteMWZ, 363, 82)                     \
    S(SiteSLCB, 364, 82)                             \
    S(SiteLCB, 365, 82)                              \
    S(SiteFLCB, 366, 82)                             \
    S(SiteSSCB, 367, 82)                             \
    S(SiteSCB, 368, 82)                              \
    S(SiteFSCB, 369, 82)                             \
    S(SiteSATFLOW, 370, 82)                          \
    S(SiteATFLOW, 371, 82)                           \
    S(SiteATFRAC, 372, 82)                           \
    S(SiteLSSMOM, 373, 82)                           \
    S(SiteLSMOM, 374, 82)                            \
    S(SiteLSPDI, 375, 82)                            \
    S(SiteLSMWW, 376, 82)                            \
    S(SiteLSMWN, 377, 82)                            \
    S(SiteLSEFLOW, 378, 82)                          \
    S(SiteLSSFLOW, 379, 82)                          \
    S(SiteLSZMOM, 380, 82)                           \
    S(SiteLSFMOM, 381, 82)                           \
    S(SiteLSMWSEG, 382, 82)                          \
    S(SiteASSMOM, 383, 82)                           \
    S(SiteASPDI, 384, 82)                            \
    S(SiteASMWW, 385, 82)                            \
    S(SiteASMWN, 386, 82)                            \
    S(SiteASEFLOW, 387, 82)                          \
    S(SiteASSFLOW, 388, 82)                          \
    S(SiteASZMOM, 389, 82)                           \
    S(SiteASFMOM, 390, 82)                           \
    S(SiteASMWSEG, 391, 82)                          \
    S(SiteDSSMOM, 392, 82)                           \
    S(SiteDSPDI, 393, 82)                            \
    S(SiteDSMWW, 394, 82)                            \
    S(SiteDSMWN, 395, 82)                            \
    S(SiteDSEFLOW, 396, 82)                          \
    S(SiteDSSFLOW, 397, 82)                          \
    S(SiteDSZMOM, 398, 82)                           \
    S(SiteDSFMOM, 399, 82)                           \
    S(SiteDSMWSEG, 400, 82)                          \
    S(SitePerMassPotential, 401, 82)                 \
    S(SitePerMassDead, 402, 82)                      \
    S(SitePerMassVacant, 403, 82)                    \
    S(SitePerMassInhibited, 404, 82)                 \
    S(MomentsVapourZMOM, 405, 83)                    \
    S(MomentsVapourSFLOW, 406, 83)                   \
    S(MomentsVapourSMOM, 407, 83)                    \
    S(MomentsLiquidZMOM, 408, 83)                    \
    S(MomentsLiquidSFLOW, 409, 83)                   \
    S(MomentsLiquidSMOM, 410, 83)                    \
    S(MomentsLiquidWaterZMOM, 411, 83)               \
    S(MomentsLiquidWaterSFLOW, 412, 83)              \
    S(MomentsLiquidWaterSMOM, 413, 83)               \
    S(MomentsFlash2ZMOM, 414, 83)                    \
    S(MomentsFlash2SFLOW, 415, 83)                   \
    S(MomentsFlash2SMOM, 416, 83)                    \
    S(MomentsFreeWaterZMOM, 417, 83)                 \
    S(MomentsFreeWaterSFLOW, 418, 83)                \
    S(MomentsFreeWaterSMOM, 419, 83)                 \
    S(MomentsFlash3ZMOM, 420, 83)                    \
    S(MomentsFlash3SFLOW, 421, 83)                   \
    S(MomentsFlash3SMOM, 422, 83)                    \
    S(MomentsSensorZMOM, 423, 83)                    \
    S(MomentsSensorSFLOW, 424, 83)                   \
    S(MomentsSensorSMOM, 425, 83)                    \
    S(SensorZMOM, 426, 83)                           \
    S(SensorSFLOW, 427, 83)                          \
    S(SensorSMOM, 428, 83)                           \
    S(SensorNoSMOM, 429, 83)                         \
    S(SensorSiteZMOM, 430, 83)                       \
    S(SensorSiteSFLOW, 431, 83)                      \
    S(SensorSiteSMOM, 432, 83)                       \
    S(SensorSiteNoSMOM, 433, 83)

// Stands at namespace scope ahead of the class, and the same list is handed to QX_STATEMENTS
// inside it, so one edit to the list serves both. Numbers run from 1 to 433 without a gap and
// groups from 1 to 83 without going back. Number and group agree up to 70 and then part: PassAV is
// 70 in group 70, PassF is 71 but still in group 70, and StreamF is 94 in group 71. Inserting a
// statement therefore shifts the later numbers, which the ranges beside the private methods also
// quote.
QX_STATEMENT_TABLE(QX_POLYMERSTREAM_STATEMENTS)
class TESSEL_API QX_POLYMERSTREAM : public QX_GENERICSTREAM {
    // The rows fix what sizes each array. Specified feed arrays such as ZR and FCR run over
    // FEEDINDEX, mole and mass results such as Z, FC and ZMN over the component list, and the
    // standard-volume results and the concentrations C and CM over FEEDINDEX1. An element present
    // in one may be missing in another, so a loop must use the set of the array it reads. SSENSOR
    // and RARRAY are sized by sets declared just after them. QX_COMMA keeps the comma between
    // template arguments from splitting a row into too many macro arguments.
    QX_CONTAINER(QX_POLYMERSTREAM, QX_GENERICSTREAM, QX_POLYMERSTREAM_MEMBERS)
    QX_STATEMENTS(QX_POLYMERSTREAM_STATEMENTS)

public:
    QX_SCRIPT_DECLARE

    // The most sites and distribution points the options may ask for: each site has an element in 59
    // site arrays and 14 segment-by-site arrays, each point one in RARRAY and N. A count above these
    // builds nothing and the assignment pass returns a negative status.
    static constexpr int32_t kMaxSites = int32_t(tessel::kMaxPolymerSites);
    // Points cost less than sites, because a point adds no element per segment. With 4 sites and 3
    // segments the site arrays hold 59 x 4 = 236 elements and the segment-by-site arrays 14 x 3 x
    // 4 = 168, before the feed arrays POLSITE, POLSITESEG and CATSITE, which also grow with the
    // sites. Both limits are taken from shared constants at compile time, so they change there and
    // not here.
    static constexpr int32_t kMaxPoints = int32_t(tessel::kMaxPolymerPoints);

    // The distinct distribution points of RARRAY, in one result all polymer streams share: valid until
    // the next call on any of them.
    QX_SetValue& UnionFn000000000A9778A0();

    // Sums over the stream's current values, exported for the host; c and k are the iterators the
    // host evaluates them at, read and never moved.
    double Sigma000000000B4443A0();
    // The result belongs to the element c stands on, so the caller places c before the call and
    // calls again after moving it. The type says only that c walks a string set. Components,
    // segments and attribute names are all string sets here, so the compiler accepts an iterator
    // over the wrong one.
    double Sigma000000000B444720(QX_StringSetIter& c);
    // Here the position comes from an integer set. The class declares several of these, among them
    // SITES for the catalyst sites and RSET for the distribution points, and their iterators share
    // one type. Which set k must walk follows from the sum itself and is not checked by the
    // signature.
    double Sigma000000000B446B20(QX_IntegerSetIter& k);
    double Sigma000000000B447F20(QX_IntegerSetIter& k);
    // With no iterator the result is one number for the whole stream. It is returned by value, so
    // unlike the set returned by reference from UnionFn000000000A9778A0 it stays usable after
    // later calls.
    double Sigma000000000B449FE0();
    double Sigma000000000B44AAE0();
    double Sigma000000000B44BDA0(QX_StringSetIter& c);
    double Sigma000000000B44C1A0(QX_IntegerSetIter& k);
    double Sigma000000000B44C760();
    double Sigma000000000B44CB60(QX_StringSetIter& c);
    // The class is exported, and a C++ compiler builds the exported symbol from the method's name
    // and parameter types. Renaming one of these methods, or adding, dropping or reordering its
    // iterators, changes the symbol the host has to find. Renaming the parameters c and k does
    // not.
    double Sigma000000000B44D0A0();
    double Sigma000000000B44F7E0();
    double Sigma000000000B44FAE0(QX_StringSetIter& c);
    double Sigma000000000B4502E0();
    double Sigma000000000B450420();
    double Sigma000000000B4509A0();
    double Sigma000000000B450B60();
    double Sigma000000000B450C60();
    double Sigma000000000B451520();
    double Sigma000000000B451B60();
    // The declarations follow the hexadecimal value in their names in ascending order: B451B60,
    // B451C20, B451CA0, B451D20. Keeping a new one in its place makes a missing or doubled entry
    // easy to spot in a list this long.
    double Sigma000000000B451C20(QX_StringSetIter& c);
    double Sigma000000000B451CA0();
    double Sigma000000000B451D20(QX_StringSetIter& c);
    double Sigma000000000B451F60();
    double Sigma000000000B452460(QX_IntegerSetIter& k);
    double Sigma000000000B452D20(QX_IntegerSetIter& k);
    double Sigma000000000B453120(QX_StringSetIter& c);
    // Where both iterators are taken, k comes first and c second. That is the reverse of the
    // segment-by-site arrays, whose dimensions are set as (SEGMENTS, SITES). The two iterator
    // types differ, so swapped arguments here normally fail to compile, but an array index written
    // from this signature has to be turned round.
    double Sigma000000000B453520(QX_IntegerSetIter& k, QX_StringSetIter& c);
    double Sigma000000000B4535A0(QX_IntegerSetIter& k);
    double Sigma000000000B4535E0(QX_IntegerSetIter& k);
    double Sigma000000000B453920(QX_IntegerSetIter& k);
    double Sigma000000000B453BE0(QX_IntegerSetIter& k);
    double Sigma000000000B4541A0(QX_IntegerSetIter& k);
    double Sigma000000000B454260(QX_IntegerSetIter& k, QX_StringSetIter& c);
    double Sigma000000000B4544A0(QX_IntegerSetIter& k);
    double Sigma000000000B4544E0(QX_IntegerSetIter& k);
    double Sigma000000000B454660(QX_IntegerSetIter& k, QX_StringSetIter& c);
    double Sigma000000000B454A20(QX_IntegerSetIter& k);
    double Sigma000000000B454A60(QX_IntegerSetIter& k);
    double Sigma000000000B454EA0(QX_IntegerSetIter& k);
    double Sigma000000000B4554A0(QX_IntegerSetIter& k);
    double Sigma000000000B455620(QX_IntegerSetIter& k, QX_StringSetIter& c);
    double Sigma000000000B455660(QX_IntegerSetIter& k);
    double Sigma000000000B455960(QX_IntegerSetIter& k, QX_StringSetIter& c);
    double Sigma000000000B455AE0(QX_IntegerSetIter& k);
    double Sigma000000000B455CA0(QX_IntegerSetIter& k, QX_StringSetIter& c);
    double Sigma000000000B455E20(QX_IntegerSetIter& k, QX_StringSetIter& c);
    double Sigma000000000B455EE0(QX_IntegerSetIter& k);
    double Sigma000000000B4560A0(QX_IntegerSetIter& k);
    double Sigma000000000B456120(QX_IntegerSetIter& k);
    double Sigma000000000B456220();
    double Sigma000000000B4562E0();
    double Sigma000000000B4563E0(QX_IntegerSetIter& k);
    double Sigma000000000B4564A0(QX_StringSetIter& c);
    double Sigma000000000B4564E0(QX_StringSetIter& c);
    double Sigma000000000B456620();
    double Sigma000000000B456860();
    double Sigma000000000B456A20(QX_StringSetIter& c);
    double Sigma000000000B456A60(QX_IntegerSetIter& k);
    double Sigma000000000B456F60(QX_StringSetIter& c);
    double Sigma000000000B4570A0(QX_StringSetIter& c);
    double Sigma000000000B4570E0(QX_StringSetIter& c);
    double Sigma000000000B4571E0();
    double Sigma000000000B4573E0();
    double Sigma000000000B458EE0();
    double Sigma000000000B459960();
    double Sigma000000000B459AE0();
    double Sigma000000000B45A520();
    double Sigma000000000B45A660(QX_StringSetIter& c);
    double Sigma000000000B45A6A0();
    double Sigma000000000B45A960();
    double Sigma000000000B45AAA0(QX_IntegerSetIter& k);
    double Sigma000000000B45AB60();
    double Sigma000000000B45AF60();
    double Sigma000000000B45B760(QX_StringSetIter& c);
    double Sigma000000000B45B7E0(QX_StringSetIter& c);
    double Sigma000000000B45BB20();
    double Sigma000000000B45C020(QX_StringSetIter& c);
    double Sigma000000000B45C160(QX_StringSetIter& c);
    double Sigma000000000B45C460(QX_StringSetIter& c);
    double Sigma000000000B45CD60(QX_StringSetIter& c);
    double Sigma000000000B45D260(QX_StringSetIter& c);
    double Sigma000000000B45D2A0(QX_StringSetIter& c);
    double Sigma000000000B45D6A0(QX_StringSetIter& c);
    double Sigma000000000B45D960(QX_StringSetIter& c);
    double Sigma000000000B45DCE0(QX_StringSetIter& c);
    double Sigma000000000B45DD20(QX_StringSetIter& c);
    double Sigma000000000B45E360(QX_StringSetIter& c);
    double Sigma000000000B45E7E0(QX_StringSetIter& c);
    double Sigma000000000B45E9A0(QX_StringSetIter& c);
    double Sigma000000000B45EA60(QX_StringSetIter& c);
    double Sigma000000000B45EAE0(QX_StringSetIter& c);
    double Sigma000000000B45ECA0(QX_StringSetIter& c);
    double Sigma000000000B45F420(QX_StringSetIter& c);
    double Sigma000000000B45F4A0(QX_StringSetIter& c);
    double Sigma000000000B45F5A0(QX_StringSetIter& c);
    double Sigma000000000B45F660(QX_StringSetIter& c);
    double Sigma000000000B45F8A0(QX_StringSetIter& c);
    double Sigma000000000B45FB60(QX_StringSetIter& c);
    double Sigma000000000B45FDA0(QX_StringSetIter& c);
    // Takes no iterator although its neighbours take c. The signature belongs to the single sum
    // and not to the run it stands in, so it cannot be evened out with the lines around it without
    // changing what the host calls.
    double Sigma000000000B460260();
    double Sigma000000000B4602A0(QX_StringSetIter& c);
    double Sigma000000000B460420(QX_StringSetIter& c);
    double Sigma000000000B4607A0(QX_StringSetIter& c);
    double Sigma000000000B460DE0(QX_StringSetIter& c);
    double Sigma000000000B461860(QX_StringSetIter& c);
    double Sigma000000000B461A60(QX_StringSetIter& c);
    double Sigma000000000B461AE0(QX_StringSetIter& c);
    double Sigma000000000B461CA0(QX_StringSetIter& c);
    double Sigma000000000B461D20(QX_StringSetIter& c);
    double Sigma000000000B4620E0(QX_StringSetIter& c);
    double Sigma000000000B4624A0();
    double Sigma000000000B462520(QX_StringSetIter& c);
    double Sigma000000000B4625A0(QX_StringSetIter& c);
    double Sigma000000000B462820(QX_StringSetIter& c);
    double Sigma000000000B4629A0(QX_StringSetIter& c);
    double Sigma000000000B463520(QX_StringSetIter& c);
    double Sigma000000000B463720(QX_StringSetIter& c);
    double Sigma000000000B463820(QX_StringSetIter& c);
    double Sigma000000000B463C60(QX_StringSetIter& c);
    double Sigma000000000B463D60(QX_StringSetIter& c);
    double Sigma000000000B464720();
    double Sigma000000000B464AE0();
    double Sigma000000000B464B60();
    // The names jump here from B464B60 to B4D5230, but the ascending order goes on, and the rules
    // for c and k are the same as above.
    double Sigma000000000B4D5230();
    double Sigma000000000B4D5DF0();
    double Sigma000000000B4D5F30(QX_StringSetIter& c);
    double Sigma000000000B4EEB70();
    double Sigma000000000B4EEBB0();
    double Sigma000000000B4EEDB0(QX_StringSetIter& c);
    double Sigma000000000B4EF0F0(QX_StringSetIter& c);
    double Sigma000000000B4EF430();
    double Sigma000000000B4EF9B0();
    double Sigma000000000B4EFA30();
    double Sigma000000000B4EFC70();
    double Sigma000000000B4EFF70();
    double Sigma000000000B4F05B0();
    double Sigma000000000B4F0630();
    double Sigma000000000B4F08B0();
    double Sigma000000000B4F0D30();
    double Sigma000000000B4F1030();
    double Sigma000000000B4F1130();
    double Sigma000000000B4F1430();
    double Sigma000000000B4F14B0();
    double Sigma000000000B4F18B0();
    double Sigma000000000B4F1D30();
    // From here to the end of the list each sum takes k alone, so the caller has to place an
    // integer-set iterator before each of these calls.
    double Sigma000000000B4F27F0(QX_IntegerSetIter& k);
    double Sigma000000000B4F2D70(QX_IntegerSetIter& k);
    double Sigma000000000B4F2DB0(QX_IntegerSetIter& k);
    double Sigma000000000B4F3870(QX_IntegerSetIter& k);
    double Sigma000000000B4F3A70(QX_IntegerSetIter& k);
    double Sigma000000000B4F3E70(QX_IntegerSetIter& k);
    double Sigma000000000B4F44B0(QX_IntegerSetIter& k);
    double Sigma000000000B4F44F0(QX_IntegerSetIter& k);
    double Sigma000000000B4F46F0(QX_IntegerSetIter& k);

private:
    // The 47 rows typed QX_Global are the simulation-wide values. Three of them have a counterpart
    // in the stream itself: GLOBALFLASHBASIS beside FLASHBASIS, GLOBALPDRIVEN beside PDRIVEN, and
    // GLOBALMAX_SITES beside MAX_SITES. They are different members, so code that means this
    // stream's setting must name the one without the GLOBAL prefix. Another 32 are scale factors
    // ending in _SCALE.
    void Globals(tessel::frame::Assigner& a);
    // Two members are marked as index sets, QX_SSENSOR_SET1 and QX_RARRAY_SET1. They are the
    // dimensions of SSENSOR and RARRAY, while the other arrays are sized by sets with names of
    // their own or by the component list. The number of sensor instances and of distribution
    // points thus depends on these sets and not on a separate count.
    void IndexSets(tessel::frame::Assigner& a);
    // The six methods after this one carry assignment numbers that join without gap or overlap: 72
    // + 20 + 81 + 3 + 80 + 14 = 270, which is 78 to 347. A step added to one of them moves the
    // ranges of the ones after it. The pass can end early with a negative status when a site or
    // point count is above its limit, so a caller has to look at the status before it relies on
    // the arrays.
    void Assignments(tessel::frame::Assigner& a);
    // These numbers count assignments and are separate from the statement numbers of the
    // equations. Assignment 78 belongs to this method, while statement 78 is CopyF in the
    // pass-through block. The name differs by one letter from FeedSpecification further down,
    // which takes an EquationWriter and writes equations 102 to 163.
    void FeedSpecifications(tessel::frame::Assigner& a);    // 78 to 149
    // Among the polymer description members are SEGMENTS and SITES, and those two size nearly all
    // the polymer arrays. A change to either reaches far: SEGMENTS is the dimension of composite
    // arrays such as SFLOW and SFRAC, SITES of site arrays such as SZMOM, and the two together of
    // arrays such as SSFLOW. NSITES is a separate integer next to the set SITES, so the two have
    // to tell the same story.
    void PolymerDescription(tessel::frame::Assigner& a);    // 150 to 169
    // POLSCALES has one entry for each name in ALLATTS, so a scale is looked up by attribute name.
    // Two of the scale globals are easy to mix up: CIS_FLOW_SCALE goes by name with CIS_FLOW, the
    // cis isomer flow of each segment, and CISFLOW_SCALE with CISFLOW, the inhibited catalyst
    // sites. One underscore is the whole difference.
    void ScalesAndInitials(tessel::frame::Assigner& a);     // 170 to 250
    // The points sit in RARRAY as integers and N holds a value for each element of RSET. The union
    // method above returns the distinct points, so repeated entries count once: 10, 20, 20 gives a
    // set of two points, 10 and 20. The size of that set can thus be smaller than the number of
    // entries in RARRAY, and the two counts are not interchangeable.
    void DistributionPoints(tessel::frame::Assigner& a);    // 251 to 253
    // The ports concerned are the two material ports of the member list, IN_F and OUT_P, both
    // labelled optional there. The range has 80 assignments, second in size only to
    // ScalesAndInitials with 81. Its numbers overlap those of the polymer equations: 254 to 333
    // here has nothing to do with statements 254 to 333 in the table.
    void PortAttributes(tessel::frame::Assigner& a);        // 254 to 333
    // The submodels a stream can hold are the six optional ones, PVAP, PLIQ, PLIQW, PFLASH2,
    // PFLASH2W and PFLASH3, and the sensor array SSENSOR. The six are alternatives, and
    // SubmodelTies and MomentTies keep a block of statements for each of them. Which submodel is
    // active therefore has to be decided the same way in the assignments and in both equation
    // methods, or a submodel would run without its ties.
    void SubmodelSettings(tessel::frame::Assigner& a);      // 334 to 347

    // The equations, one description run by both passes, block by block in the host's order.
    void Equations(tessel::frame::EquationWriter& e);           // polymer_equations.cpp
    // One block for each property submodel: vapour 1 to 5, liquid 6 to 10, liquid with water 11 to
    // 22, two-phase flash 23 to 35, free-water flash 36 to 52 and three-phase flash 53 to 69. Each
    // of these statements has a group of its own. Only the three flash blocks tie a vapour
    // fraction, as VF and again as VFR (29, 43 and 60). The two-phase block ties X and LF, while
    // the blocks with two liquids tie X1, X2, LF1 and LF2, so a property added to one block needs
    // the matching phase names in the others.
    void SubmodelTies(tessel::frame::EquationWriter& e);        // QX_Eqn1 to 69
    // Three ways of joining inlet to outlet come first, all in group 70: Pass 70 to 76, Copy 77 to
    // 84 and Cut 85 to 93. The copies are calls, and pressure has two of them, one forward and one
    // reverse, where the other quantities have one. The cut covers the same seven quantities as
    // Pass and adds a fixed form of AV and a slip statement. The member list holds matching
    // variables from AV_DIFF to SLIP_DIFF. Statements 94 to 98 follow for the stream values, then
    // 99 to 101 for molar weights and mass density.
    void PassThrough(tessel::frame::EquationWriter& e);         // QX_Eqn70 to 101
    // The mole, mass and standard-volume forms repeat one pattern, so a change in one basis
    // normally has two counterparts. Fractions come in threes at 126, 129 and 132, and component
    // flows in sevens at 135, 142 and 149. For example MoleFlowScaled is 136, its mass form is 136
    // + 7 = 143 and its standard-volume form 150. The total flow has a Given and a Free statement
    // in four bases, 102 to 109, since volume flow counts as well. Statements 160 to 163 close the
    // block with the tail and three slip cases: matched, fixed and open.
    void FeedSpecification(tessel::frame::EquationWriter& e);   // QX_Eqn102 to 163, open inlet or cut
    // The counterpart of FeedSpecification for a connected inlet, with 12 statements in a group of
    // their own, 80. It is much shorter, and its Given and Free pairs exist for mole flow (170,
    // 171) and mass flow (172, 173) only, not for the volume bases. The slip has a matched and a
    // fixed case here but no open one, so the two methods cannot be matched statement by
    // statement.
    void ConnectedInlet(tessel::frame::EquationWriter& e);      // QX_Eqn164 to 175
    // Three statements: one for the chain length at a point, one for the composite distribution
    // and one for the distribution of a site. The first fits N, which is declared over RSET and
    // labelled as either DPN or MWN. The site statement scales with both limits above, because it
    // is needed for a site and a point together: 4 sites and 50 points make 200 equations against
    // 50 for the composite.
    void DistributionGrid(tessel::frame::EquationWriter& e);    // QX_Eqn176 to 178
    // Runs through outlet 179 and 180, unmatched 181 and 182, feed 183 to 189, derived 190 to 193,
    // mass flow 194 and per-mass 195 to 198. The feed part has seven statements and the derived
    // and per-mass parts four, because P0FLOW, PT0FLOW and CIONFLOW have no fraction among the
    // members, while the potential, dead, vacant and inhibited sites each have one. Potential and
    // dead sites are single values for the stream, whereas vacant and inhibited ones are held per
    // site.
    void CatalystAttributes(tessel::frame::EquationWriter& e);  // QX_Eqn179 to 198, polymer_attributes.cpp
    // Covers 206 statements and shares group 82 with the catalyst method above. The helper methods
    // below account for 189 of them. The other 17 fall outside their ranges: 199 to 205 for the
    // outlet, 206 to 213 for the zero cases, and the two segment-weight calls, 214 and 263. Each
    // call has the number just before the feed or derived block that follows it, and that place
    // matters if blocks are moved, because the numbers are expected in the host's order.
    void PolymerAttributes(tessel::frame::EquationWriter& e);   // QX_Eqn199 to 404, polymer_attributes.cpp
    // The first 21 statements are seven groups of three, ZMOM, SFLOW and SMOM: one for each
    // property submodel in the order used by SubmodelTies, and one for the sensor. The flash with
    // three phases, for example, has 420, 421 and 422. A new submodel needs its ties in both
    // methods. Statements 426 to 433 serve the sensor alone, four for composite values and four
    // for site values, each four holding two forms for the second moment, with and without SMOM.
    void MomentTies(tessel::frame::EquationWriter& e);          // QX_Eqn405 to 433, polymer_attributes.cpp
    // Parts of the polymer branch, polymer_attributes.cpp and polymer_attributes_derived.cpp.
    void FeedAttributes(tessel::streams::polymer::Items& w);         // 215 to 234
    // Statements 235 to 255 set the polymer attributes of each site, and 256 to 262 the catalyst
    // and initiator sites. Live, aggregate and dissociated polymer take three statements each, for
    // segments, end segments and second moment: 247 to 249, 250 to 252 and 253 to 255. The range
    // includes 256 to 259, which CatalystSites also lists as its own, so those four come in the
    // middle, with P0, PT0 and CION at 260 to 262 still to follow.
    void FeedSiteAttributes(tessel::streams::polymer::Items& w);     // 235 to 262
    // One body serves two blocks, and rows tells it which. Both blocks hold potential, dead,
    // vacant and inhibited sites in that order, so each derived number is its feed number plus 59:
    // 256 goes with 315 and 259 with 318. The order inside rows must match this, as a swapped pair
    // would write a correct equation under the wrong number. The rows are read only, while w is
    // changed by the writing.
    void CatalystSites(tessel::streams::polymer::Items& w,
                       const tessel::streams::polymer::CatalystSiteRows& rows);  // 256 to 259, 315 to 318
    // Links the composite flows and moments to averages and fractions. By the usual definitions
    // the number-average degree of polymerization is first moment over zeroth and the weight
    // average is second over first. Moments of 2, 200 and 40000 give DPN = 100, DPW = 200 and a
    // polydispersity of 2. A zeroth moment of zero leaves DPN undefined, so a stream without
    // polymer needs other treatment. DerivedCISFLOW stands among the isomer statements, next to
    // DerivedTRANSFLO, and concerns CIS_FLOW rather than the catalyst member CISFLOW.
    void DerivedAttributes(tessel::streams::polymer::Items& w);      // 264 to 282
    // After the site polymer, 283 to 290, come three blocks of five in one order: live from 291,
    // aggregate from 296, dissociated from 301. Statements 307 to 314 then return to composite
    // live values, so LSFRAC, LEFRAC, LDPN and LPFRAC are named here a second time after 271 to
    // 274. Writing both forms for the same stream would give each of these variables two defining
    // equations. The method ends with the four catalyst site statements, 315 to 318.
    void DerivedSiteAttributes(tessel::streams::polymer::Items& w);  // 283 to 318
    // Gives two routes to the composite values. Statements 319 to 339 work on the composite
    // directly, and 341 to 363 start from the sites, mostly with a site statement followed by its
    // composite one: SZMOM at 341 and ZMOM at 342, SSFLOW at 343 and SFLOW at 344. Moments are
    // additive, so site zeroth moments of 2 and 3 make a composite of 5. Averages such as MWN are
    // not additive and have to be formed again from the summed moments. ZMOM is named at 320 and
    // at 342, so a stream needs one route or the other.
    void CompositeAttributes(tessel::streams::polymer::Items& w);    // 319 to 363
    // Branching and atactic flow go from site to composite to frequency or fraction, as in SLCB,
    // LCB, FLCB at 364 to 366. Live polymer has ten statements from 373, aggregate nine from 383
    // and dissociated nine from 392. The extra live one is LSMOM, the composite live second
    // moment, for which the other two have no counterpart. Take care with that prefix: LSMOM is a
    // single value for the stream and LSSMOM the array over sites, just as LSFLOW runs over
    // segments and LSSFLOW over segments and sites. Statements 401 to 404 are the per-mass
    // catalyst sites.
    void SiteAttributes(tessel::streams::polymer::Items& w);         // 364 to 404
};
