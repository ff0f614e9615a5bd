// The full protocol cycle of the work and heat streams, of control models with deep conditions,
// list operators and procedure calls, and of the dew point, the two-phase flash and the free-water
// flash over long component lists, and of the stream sensor with every property requested, as a host
// drives them.
#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host_setup.h"
#include "tessel/frame/heat.h"
#include "tessel/frame/work.h"
#include "tessel/properties/boundary.h"
#include "tessel/properties/flash.h"
#include "tessel/properties/flash2_entr.h"
#include "tessel/properties/flash2w.h"
#include "tessel/properties/electrolyte.h"
#include "tessel/properties/flash3.h"
#include "tessel/properties/flash3_entr.h"
#include "tessel/properties/flash4.h"
#include "tessel/properties/liquid_liquid.h"
#include "tessel/properties/liquid_water.h"
#include "tessel/reactions/classes.h"
#include "tessel/reactions/concentration.h"
#include "tessel/reactions/custom_rate.h"
#include "tessel/reactions/equilibrium_rate.h"
#include "tessel/reactions/heat.h"
#include "tessel/reactions/power_law.h"
#include "tessel/reactions/lhhw.h"
#include "tessel/reactions/reaction_model.h"
#include "tessel/reactions/entry.h"
#include "tessel/streams/material.h"
#include "tessel/streams/polymer.h"
#include "tessel/streams/sensor.h"
#include "ztvexp/recorder.h"

extern "C" QX_Containable* WORKSTREAMFactory();
extern "C" QX_Containable* HEATSTREAMFactory();
extern "C" QX_Containable* ONOFFCONTROLFactory();
extern "C" QX_Containable* LOGICGATEFactory();
extern "C" QX_Containable* SENSORFactory();
extern "C" QX_Containable* PROPS_DEW2Factory();
extern "C" QX_Containable* PROPS_FLASH2Factory();
extern "C" QX_Containable* PROPS_FLASH2_EXTFactory();
extern "C" QX_Containable* PROPS_FLASH2_ENTRFactory();
extern "C" QX_Containable* PROPS_FLASH2WFactory();
extern "C" QX_Containable* PROPS_FLASH2W_EXTFactory();
extern "C" QX_Containable* PROPS_FLASH2W_ENTRFactory();
extern "C" QX_Containable* PROPS_FLASH3Factory();
extern "C" QX_Containable* PROPS_FLASH3_ENTRFactory();
extern "C" QX_Containable* PROPS_FLASH3_EXTFactory();
extern "C" QX_Containable* PROPS_FLASH4Factory();
extern "C" QX_Containable* PROPS_LWEFactory();
extern "C" QX_Containable* PROPS_LWE_EXTFactory();
extern "C" QX_Containable* PROPS_LLEFactory();
extern "C" QX_Containable* CHEMISTRYFactory();
extern "C" QX_Containable* PROPS_EFLASHFactory();
extern "C" QX_Containable* PROPS_EFLASH_EXTFactory();
extern "C" QX_Containable* PROPS_LLE_EXTFactory();
extern "C" QX_Containable* STRMSENSORFactory();
extern "C" QX_Containable* MATERIALSTREAMFactory();
extern "C" QX_Containable* POLYMERSTREAMFactory();
extern "C" QX_Containable* ZELRXNCFGFactory();
extern "C" QX_Containable* CALCDHRXNFactory();
// Concentration bases.
extern "C" QX_Containable* MF2CONCFactory();
// GLHHW class adsorption model.
extern "C" QX_Containable* GLHHWCLSDISTFactory();
// Power-law and LHHW kinetics.
extern "C" QX_Containable* POWERLAWRXNRATEFactory();
extern "C" QX_Containable* LHHWRXNRATEFactory();
// GLHHW, equilibrium and custom kinetics.
extern "C" QX_Containable* EQUILRXNRATEFactory();
// Reaction model.
extern "C" QX_Containable* ZELRXNMODELFactory();
// The custom rate model.
extern "C" QX_Containable* CUSTOMRXNRATEFactory();
// Rate entry models.
extern "C" QX_Containable* ZELRXNRATEFactory();
extern "C" QX_Containable* ZELPLUGRXNRATEFactory();

namespace {

// Room for the pattern of the largest case: over 1000 components the procedure flash writes some
// 4 million entries, most of them its routine's outputs and K-values, each on every component.
std::vector<int64_t> g_pattern(1 << 23);

void Cycle(QX_ModelType& m) {
    m.SetDims();
    m.ExecuteAssignments(1, 0);
    QX_ModelType::m_stLastGroup = 0;
    benchmark::DoNotOptimize(m.SetUpEquations());
    ztv::SetPatternLimit(g_pattern.data() + g_pattern.size());
    int64_t* pattern = g_pattern.data();
    int64_t* pattern2 = nullptr;
    benchmark::DoNotOptimize(m.JacPattern(pattern, pattern2, nullptr));
}

// The recorder keeps every registration and assignment; empty it now and then, off the clock.
void TrimLog(benchmark::State& state, int64_t i) {
    if (i % 4096 == 0) {
        state.PauseTiming();
        ztv::ClearLog();
        state.ResumeTiming();
    }
}

// What a case sets on the type before its first pass, from the benchmark's arguments.
using Setup = void (*)(QX_ModelType&, const benchmark::State&);

// The type made by its factory, its globals linked and its case set up.
template <QX_Containable* (*Factory)(), Setup setup>
QX_Containable* Make(const benchmark::State& state) {
    QX_Containable* o = Factory();
    bench::LinkGlobals(*o);
    if constexpr (setup != nullptr) setup(*dynamic_cast<QX_ModelType*>(o), state);
    return o;
}

template <QX_Containable* (*Factory)(), Setup setup = nullptr>
void FullLife(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        QX_Containable* o = Make<Factory, setup>(state);
        Cycle(*dynamic_cast<QX_ModelType*>(o));
        o->Release();
        TrimLog(state, ++i);
    }
}

template <QX_Containable* (*Factory)(), Setup setup = nullptr>
void RepeatedCycle(benchmark::State& state) {
    QX_Containable* o = Make<Factory, setup>(state);
    auto& m = *dynamic_cast<QX_ModelType*>(o);
    int64_t i = 0;
    for (auto _ : state) {
        Cycle(m);
        TrimLog(state, ++i);
    }
    o->Release();
}

// As many components as the argument says; with water, water the first of them.
template <bool water = false>
void SetComponents(QX_ModelType& m, const benchmark::State& state) {
    dynamic_cast<QX_GENERICMODEL&>(m).m_ComponentList.Components().HostSetContents(
        water ? bench::ComponentNames(state.range(0), {"Water"}) : bench::ComponentNames(state.range(0)));
}

// An option fixed as a user fixes it: the library's assignments to it do not apply.
void Fix(QX_VarParam& option, const char* text) {
    option.SetFromText(QX_AttributeKind::Value, text);
    option.FixAttribute(QX_AttributeKind::Value);
}

// The dew point in the mode the global gives (rigorous) or fixed to the local one.
template <bool local>
void DewPoint(QX_ModelType& m, const benchmark::State& state) {
    SetComponents(m, state);
    if (local) Fix(dynamic_cast<QX_PROPS_DEW2&>(m).PROPMODE, "Local");
}

// The flash on the basis and in the mode the globals give (the model's own equations, rigorous), in
// the local mode (one stage-relation procedure per component) or on the T-P flash routine.
enum class FlashCase { Rigorous, Local, Procedure };
template <FlashCase c>
void Flash(QX_ModelType& m, const benchmark::State& state) {
    SetComponents(m, state);
    auto& flash = dynamic_cast<QX_PROPS_FLASH2&>(m);
    if (c == FlashCase::Local) Fix(flash.PROPMODE, "Local");
    if (c == FlashCase::Procedure) Fix(flash.FLASHBASIS, "Procedure");
}

// The flash with entropies on the basis and in the mode the globals give (its own equations,
// rigorous) or on the P-H flash routine.
template <bool procedure>
void FlashEntropy(QX_ModelType& m, const benchmark::State& state) {
    SetComponents(m, state);
    if (procedure) Fix(dynamic_cast<QX_PROPS_FLASH2_ENTR&>(m).FLASHBASIS, "ProcedurePH");
}

// The free-water flash (M, or its variant) on the T-P flash routine.
template <class M>
void ProcedureBasis(QX_ModelType& m, const benchmark::State&) {
    Fix(dynamic_cast<M&>(m).FLASHBASIS, "Procedure");
}

// The free-water flash over water and as many other components as the argument says, on the basis
// the global gives (its own equations, rigorous) or on the T-P flash routine.
template <bool procedure>
void FreeWater(QX_ModelType& m, const benchmark::State& state) {
    SetComponents<true>(m, state);
    if (procedure) ProcedureBasis<QX_PROPS_FLASH2W>(m, state);
}

// The free-water flash with entropies over water and as many other components as the argument says,
// under its defaults (its own equations, rigorous) or on the P-H flash routine.
template <bool procedure>
void FreeWaterEntropy(QX_ModelType& m, const benchmark::State& state) {
    SetComponents<true>(m, state);
    if (procedure) Fix(dynamic_cast<QX_PROPS_FLASH2W_ENTR&>(m).FLASHBASIS, "ProcedurePH");
}

// The three-phase flash over water and as many other components as the argument says, under the
// defaults (its own equations, rigorous, with the stability check's fit), in the local mode or on the
// key-component T-P flash routine.
template <FlashCase c>
void ThreePhase(QX_ModelType& m, const benchmark::State& state) {
    SetComponents<true>(m, state);
    auto& flash = dynamic_cast<QX_PROPS_FLASH3&>(m);
    if (c == FlashCase::Local) Fix(flash.PROPMODE, "Local");
    if (c == FlashCase::Procedure) Fix(flash.FLASHBASIS, "Procedure");
}

// The three-phase flash with entropies over water and as many other components as the argument says,
// under its defaults (its own equations, rigorous, with the stability check's fit) or on the
// key-component P-H flash routine.
template <bool procedure>
void ThreePhaseEntropy(QX_ModelType& m, const benchmark::State& state) {
    SetComponents<true>(m, state);
    if (procedure) Fix(dynamic_cast<QX_PROPS_FLASH3_ENTR&>(m).FLASHBASIS, "ProcedurePH");
}

// A variant on a flash of the type that encloses it (Outer), one per number of components, kept for
// the run as the globals are; then the variant's own options.
template <QX_Containable* (*Outer)(), bool water = false, Setup options = nullptr>
void OnEnclosing(QX_ModelType& m, const benchmark::State& state) {
    static std::map<int64_t, QX_ModelType*> enclosing;
    QX_ModelType*& outer = enclosing[state.range(0)];
    if (!outer) {
        outer = dynamic_cast<QX_ModelType*>(Outer());
        bench::LinkGlobals(*outer);
        SetComponents<water>(*outer, state);
        outer->SetDims();
    }
    SetComponents<water>(m, state);
    bench::LinkReferences(m, *outer);
    if constexpr (options != nullptr) options(m, state);
}
constexpr Setup FlashOnEnclosing = OnEnclosing<PROPS_FLASH2Factory>;
// The splits of a liquid on an enclosing three-phase flash's state; the liquid-liquid split (M, or
// its variant) on the mole basis or on the mass basis.
template <bool mass, class M = QX_PROPS_LLE_EXT>
void LiquidBasis(QX_ModelType& m, const benchmark::State&) {
    if (mass) Fix(dynamic_cast<M&>(m).KLLBASIS, "Mass");
}
// The liquid-liquid split over as many components as the argument says, on its own state.
template <bool mass>
void Liquids(QX_ModelType& m, const benchmark::State& state) {
    SetComponents(m, state);
    LiquidBasis<mass, QX_PROPS_LLE>(m, state);
}
constexpr Setup WaterOnEnclosing = OnEnclosing<PROPS_FLASH3Factory, true>;
constexpr Setup LiquidsOnEnclosing = OnEnclosing<PROPS_FLASH3Factory, true, LiquidBasis<false>>;
constexpr Setup LiquidsOnEnclosingByMass = OnEnclosing<PROPS_FLASH3Factory, true, LiquidBasis<true>>;
constexpr Setup ThreePhaseOnEnclosing = OnEnclosing<PROPS_FLASH3Factory, true>;

// What the flash with a polymer phase references: a model holding every member of those names,
// its arrays over the components (SFLOWC over one segment).
struct PolymerHolder {
    template <class T>
    using Array = QX_ARRAY_S<T, T>;
    QX_Containable model;
    QX_STRINGSET segments{true};
    Array<QX_POS_LARGE> CHI;
    Array<QX_K_VALUE> KP2;
    Array<QX_MOLWEIGHT> MWC;
    Array<QX_PRESSURE> PSAT;
    Array<QX_SEG_MASS> SFLOWC;
    Array<QX_MOLEFRACTION> X1, X2, XP, Y;
    Array<QX_MASSFRACTION> XMA, XMM, XMP;
    QX_ENTH_MOL_LIQ HL1{true}, HL2{true}, HLP{true};
    QX_ENTH_MOL_VAP HV{true};
    QX_LIQFRACTION LF1{true}, LF2{true}, LFP{true};
    QX_MOLWEIGHT MWL1{true}, MWL2{true}, MWP{true};
    QX_PRESSURE P{true};
    QX_YESNO PARTITION{true};
    QX_FRACTION PHIP{true};
    QX_DENS_MOL_LIQ RHOL1{true}, RHOL2{true}, RHOLP{true};
    QX_DENS_MASS_LIQ RHOML1{true};
    QX_DENS_MOL_VAP RHOV{true};
    QX_SMOM_MASS SMOMC{true};
    QX_TEMPERATURE T{true};
    QX_REALPARAMETER TAU_KPY{true};
    QX_VAPFRACTION VF{true};
    QX_ZMOM_MASS ZMOMC{true};

    explicit PolymerHolder(QX_STRINGSET& components) {
        const std::pair<QX_Containable*, const char*> members[] = {
            {&CHI, "CHI"}, {&KP2, "KP2"}, {&MWC, "MWC"}, {&PSAT, "PSAT"}, {&SFLOWC, "SFLOWC"}, {&X1, "X1"},
            {&X2, "X2"}, {&XP, "XP"}, {&Y, "Y"}, {&XMA, "XMA"}, {&XMM, "XMM"}, {&XMP, "XMP"}, {&HL1, "HL1"},
            {&HL2, "HL2"}, {&HLP, "HLP"}, {&HV, "HV"}, {&LF1, "LF1"}, {&LF2, "LF2"}, {&LFP, "LFP"}, {&MWL1, "MWL1"},
            {&MWL2, "MWL2"}, {&MWP, "MWP"}, {&P, "P"}, {&PARTITION, "PARTITION"}, {&PHIP, "PHIP"}, {&RHOL1, "RHOL1"},
            {&RHOL2, "RHOL2"}, {&RHOLP, "RHOLP"}, {&RHOML1, "RHOML1"}, {&RHOV, "RHOV"}, {&SMOMC, "SMOMC"},
            {&T, "T"}, {&TAU_KPY, "TAU_KPY"}, {&VF, "VF"}, {&ZMOMC, "ZMOMC"}};
        for (const auto& [member, name] : members) member->HostAttach(&model, name);
        for (QX_BASE_S* a : std::initializer_list<QX_BASE_S*>{&CHI, &KP2, &MWC, &PSAT, &X1, &X2, &XP, &Y, &XMA, &XMM, &XMP})
            a->SetDim(components);
        segments.HostSetContents(bench::ComponentNames(1, {"SEG"}));
        SFLOWC.SetDim(segments);
    }
};

// The flash with a polymer phase, the first component its polymer, on a holder kept for the run.
void PolymerPhase(QX_ModelType& m, const benchmark::State& state) {
    static std::map<int64_t, std::unique_ptr<PolymerHolder>> holders;
    SetComponents(m, state);
    auto& flash = dynamic_cast<QX_PROPS_FLASH4&>(m);
    std::unique_ptr<PolymerHolder>& holder = holders[state.range(0)];
    if (!holder) holder = std::make_unique<PolymerHolder>(flash.m_ComponentList.Components());
    flash.m_ComponentList.Options().HostSetOption("POLYMER", bench::ComponentNames(1));
    flash.m_ComponentList.Options().HostSetOption("SEGMENTS", holder->segments.v());
    bench::LinkReferences(m, holder->model);
}

constexpr Setup FreeWaterOnEnclosing = OnEnclosing<PROPS_FLASH2WFactory, true>;
constexpr Setup FreeWaterOnEnclosingByProcedure = OnEnclosing<PROPS_FLASH2WFactory, true, ProcedureBasis<QX_PROPS_FLASH2W_EXT>>;

// A member of a model by its name.
template <class T>
T& Member(QX_Containable& m, const char* name) {
    for (QX_Containable* child : m.HostChildren())
        if (child->HostName() == name) return dynamic_cast<T&>(*child);
    throw std::invalid_argument(name);
}

// The electrolyte flash over water, sodium and potassium chloride and as many other components as
// the argument says, with the two salt reactions of a chemistry named for the run (one per number of
// components, kept as the globals are).
void Brine(QX_ModelType& m, const benchmark::State& state) {
    static std::map<int64_t, QX_CHEMISTRY*> chemistries;
    const KWValue names = bench::ComponentNames(state.range(0), {"WATER", "NA+", "CL-", "NACL", "K+", "KCL"});
    QX_CHEMISTRY*& c = chemistries[state.range(0)];
    if (!c) {
        c = dynamic_cast<QX_CHEMISTRY*>(CHEMISTRYFactory());
        c->m_ComponentList.Components().HostSetContents(names);
        Fix(c->NRXN, "1,2");
        Fix(c->NSRXN, "1,2");
        c->SetDims();
        for (auto [r, salt, ion] : {std::tuple{1, "NACL", "NA+"}, std::tuple{2, "KCL", "K+"}}) {
            Fix(c->RXN_TYPE(r), "Salt");
            Fix(c->REAC(r), salt);
            Fix(c->PROD(r), (std::string(ion) + ",CL-").c_str());
            Fix(c->STOIC(r, salt), "-1");
            Fix(c->STOIC(r, ion), "1");
            Fix(c->STOIC(r, "CL-"), "1");
            Fix(c->CTYPE(salt), "Salt");
            Fix(c->CTYPE(ion), "Ion");
            Fix(c->CSALT(salt), r == 1 ? "1" : "2");
        }
        Fix(c->CTYPE("CL-"), "Ion");
        for (int round = 0; round < 3; ++round) {
            c->SetDims();
            c->ExecuteAssignments(1, 0);
        }
    }
    const std::string name = "BRINE" + std::to_string(state.range(0));
    ztv::NameGlobalStructure(name.c_str(), c);
    Member<QX_GLOBALSTRUCTUREREFNAME<QX_CHEMISTRY>>(m, "CHEM").SetFromText(QX_AttributeKind::Value, name.c_str());
    dynamic_cast<QX_GENERICMODEL&>(m).m_ComponentList.Components().HostSetContents(names);
}
// The variant's quantities on an enclosing model of the right kinds, one per number of components,
// kept for the run.
struct BrineEnclosing {
    explicit BrineEnclosing(const KWValue& names) {
        components.HostSetContents(names);
        for (QX_KeyedBase* array : std::initializer_list<QX_KeyedBase*>{&gen, &xs, &y})
            static_cast<QX_BASE_S*>(array)->SetDim(components);
    }
    QX_STRINGSET components{true};
    QX_EFFICTYPE efftype{true};
    QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE> gen;
    QX_ENTH_MOL hls{true};
    QX_ENTH_MOL_VAP hv{true};
    QX_LIQFRACTION lsf{true};
    QX_MOLWEIGHT mwv{true};
    QX_PRESSURE p{true};
    QX_DENS_MOL_VAP rhov{true};
    QX_TEMPERATURE t{true};
    QX_VAPFRACTION vf{true};
    QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION> xs, y;
};
void BrineOnEnclosing(QX_ModelType& m, const benchmark::State& state) {
    static std::map<int64_t, std::unique_ptr<BrineEnclosing>> enclosing;
    std::unique_ptr<BrineEnclosing>& e = enclosing[state.range(0)];
    if (!e) e = std::make_unique<BrineEnclosing>(bench::ComponentNames(state.range(0), {"WATER", "NA+", "CL-", "NACL", "K+", "KCL"}));
    Brine(m, state);
    auto& v = dynamic_cast<QX_PROPS_EFLASH_EXT&>(m);
    v.EFFTYPE.HostLink(&e->efftype);
    v.GEN.HostLink(&e->gen);
    v.HLS.HostLink(&e->hls);
    v.HV.HostLink(&e->hv);
    v.LSF.HostLink(&e->lsf);
    v.MWV.HostLink(&e->mwv);
    v.P.HostLink(&e->p);
    v.RHOV.HostLink(&e->rhov);
    v.T.HostLink(&e->t);
    v.VF.HostLink(&e->vf);
    v.XS.HostLink(&e->xs);
    v.Y.HostLink(&e->y);
}
// The heat of reaction of one reaction over every component (the first half reactants, the rest
// products, each coefficient 1 in size) in a configuration named for the run, one per number of
// components, with the enclosing model's arrays kept as the globals are; rigorous or simple.
struct ReactionEnclosing {
    QX_ARRAY_S<QX_ENTH_MOL, QX_ENTH_MOL> dhrxnref, dhrxncorr, hreaction;
    QX_ARRAY_SS<QX_ENTH_MOL, QX_ENTH_MOL> corrphase;
};
template <bool simple>
void OneReaction(QX_ModelType& m, const benchmark::State& state) {
    static std::map<int64_t, std::pair<QX_ZELRXNCFG*, std::unique_ptr<ReactionEnclosing>>> configurations;
    const KWValue names = bench::ComponentNames(state.range(0));
    auto& [c, e] = configurations[state.range(0)];
    if (!c) {
        c = dynamic_cast<QX_ZELRXNCFG*>(ZELRXNCFGFactory());
        c->m_ComponentList.Components().HostSetContents(names);
        Fix(c->RXNSET, "R1");
        std::string reactants, products;
        const auto& members = names.members();
        for (size_t k = 0; k < members.size(); ++k)
            ((k < members.size() / 2 ? reactants : products) += members[k].text) += ",";
        for (int round = 0; round < 3; ++round) {
            c->SetDims();
            c->ExecuteAssignments(1, 0);
            auto* r = static_cast<QX_ZELRXNPARAMUNION*>(c->RXNPARAM.Find("R1"));
            if (!r) continue;
            r->SetDims();
            Fix(r->REACTANTS, reactants.c_str());
            Fix(r->PRODUCTS, products.c_str());
            r->ExecuteAssignments(2, 0);
            for (size_t k = 0; k < members.size(); ++k)
                if (auto* s = static_cast<QX_CSTOICHPARAM*>(c->CSTOICH.Find("Vapor", members[k].text.c_str()))) {
                    Fix(s->ACTIVERXN, "R1");
                    s->SetDims();
                    if (auto* nu = static_cast<QX_REALVARIABLE*>(s->COEF.Find("R1")))
                        nu->SetCurrentValue(k < members.size() / 2 ? -1.0 : 1.0);
                }
        }
        e = std::make_unique<ReactionEnclosing>();
        for (auto* a : {&e->dhrxnref, &e->dhrxncorr, &e->hreaction}) a->SetDim(c->RXNSET);
        e->corrphase.SetDim(c->ACTIVEPHASE, c->RXNSET);
    }
    const std::string name = "RXNS" + std::to_string(state.range(0));
    ztv::NameGlobalStructure(name.c_str(), c);
    auto& h = dynamic_cast<QX_CALCDHRXN&>(m);
    h.IRXNCFG.SetFromText(QX_AttributeKind::Value, name.c_str());
    h.m_ComponentList.Components().HostSetContents(names);
    h.DHRXNREF.HostLink(&e->dhrxnref);
    h.DHRXNCORR.HostLink(&e->dhrxncorr);
    h.HREACTION.HostLink(&e->hreaction);
    h.DHRXNCORRPHASE.HostLink(&e->corrphase);
    if (simple) Fix(h.PROPOPTION, "Simple");
    // The mixtures' fractions and the inerts exist from the second round on.
    h.SetDims();
    h.ExecuteAssignments(1, 0);
}
BENCHMARK(FullLife<CALCDHRXNFactory, OneReaction<false>>)->Name("HeatOfReaction/Rigorous/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<CALCDHRXNFactory, OneReaction<true>>)->Name("HeatOfReaction/Simple/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<CALCDHRXNFactory, OneReaction<false>>)->Name("HeatOfReaction/Rigorous/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<CALCDHRXNFactory, OneReaction<true>>)->Name("HeatOfReaction/Simple/Cycle")->RangeMultiplier(10)->Range(10, 1000);

// A reaction configuration's records appear round by round, each sized and assigned after the one
// holding it: the whole tree below a structure sized, then assigned.
void SizeTree(QX_Containable& o) {
    if (auto* m = dynamic_cast<QX_ModelType*>(&o)) m->SetDims();
    for (size_t i = 0; i < o.HostChildren().size(); ++i) SizeTree(*o.HostChildren()[i]);
}
void AssignTree(QX_Containable& o) {
    if (auto* m = dynamic_cast<QX_ModelType*>(&o)) (void)m->ExecuteAssignments(1, 0);
    for (size_t i = 0; i < o.HostChildren().size(); ++i) AssignTree(*o.HostChildren()[i]);
}

// What an enclosing model gives a reaction submodel, made once per number of components.
template <class Enclosing>
Enclosing& EnclosingFor(const benchmark::State& state, const KWValue& names) {
    static std::map<int64_t, std::unique_ptr<Enclosing>> enclosing;
    std::unique_ptr<Enclosing>& e = enclosing[state.range(0)];
    if (!e) e = std::make_unique<Enclosing>(names);
    return *e;
}

// ---- concentration bases ----
// What a reaction model gives its concentration submodel: the configuration model ICFG names, with
// the molar weights of the argument's components, and the state; one per number of components.
struct ConcentrationEnclosing {
    explicit ConcentrationEnclosing(const KWValue& names) {
        one.HostSetContents(QX_IntSetValue(1, 1));
        models.SetDim(one);
        QX_ZELRXNCFGMODEL& cfg = models(1);
        cfg.m_ComponentList.Components().HostSetContents(names);
        cfg.SetDims();
    }
    QX_INTEGERPARAMETER icfg{true};
    QX_INTEGERSET one;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models;
    QX_PRESSURE p{true};
    QX_TEMPERATURE t{true};
};
// The liquid's concentrations in the basis given, water the first component.
template <const char* basis>
void Concentrations(QX_ModelType& m, const benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0), {"Water"});
    ConcentrationEnclosing* e = &EnclosingFor<ConcentrationEnclosing>(state, names);
    auto& c = dynamic_cast<QX_MF2CONC&>(m);
    c.m_ComponentList.Components().HostSetContents(names);
    c.ICFG.HostLink(&e->icfg);
    c.IRXNCFGMODEL.HostLink(&e->models);
    c.P.HostLink(&e->p);
    c.T.HostLink(&e->t);
    Fix(c.CBASIS, basis);
    Fix(c.PHASE, "Liquid");
}
constexpr char kMoleGamma[] = "Mole gamma", kMolality[] = "Molality";
BENCHMARK(FullLife<MF2CONCFactory, Concentrations<kMoleGamma>>)->Name("Concentration/MoleGamma/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<MF2CONCFactory, Concentrations<kMolality>>)->Name("Concentration/Molality/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<MF2CONCFactory, Concentrations<kMoleGamma>>)->Name("Concentration/MoleGamma/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<MF2CONCFactory, Concentrations<kMolality>>)->Name("Concentration/Molality/Cycle")->RangeMultiplier(10)->Range(10, 1000);

// ---- GLHHW class adsorption model ----
// A configuration with one GLHHW class of two adsorption terms, each over every component, and what
// a reaction model gives the class model: the class's concentration model and the configuration
// model ICFG names; one per number of components.
struct ClassEnclosing {
    explicit ClassEnclosing(const KWValue& names) {
        std::string all;
        for (const KWValue::Member& m : names.members()) (all += m.text) += ",";
        cfg = dynamic_cast<QX_ZELRXNCFG*>(ZELRXNCFGFactory());
        cfg->m_ComponentList.Components().HostSetContents(names);
        Fix(cfg->NCLS, "1");
        Fix(cfg->NCONCTYPE, "1");
        for (int round = 0; round < 6; ++round) {
            SizeTree(*cfg);
            if (auto* t = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECLS.Find(1))) Fix(*t, "GLHHW");
            if (auto* p = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECONCTYPE.Find(1, 1))) Fix(*p, "Vapor");
            if (auto* b = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECONCTYPE.Find(1, 2))) Fix(*b, "Molarity");
            auto* cls = static_cast<QX_ZELCLSPARAMUNION*>(cfg->CLSPARAM.Find(1));
            auto* g = cls ? static_cast<QX_GLHHWCLSPARAM*>(cls->GLHHW.Find(1)) : nullptr;
            if (g) {
                Fix(g->NADSTERM, "2");
                for (int i = 1; i <= 2; ++i)
                    if (auto* term = static_cast<QX_ADSPARAM*>(g->ADSPARAM.Find(i))) Fix(term->ACTIVECOMPS, all.c_str());
            }
            AssignTree(*cfg);
        }
        one.HostSetContents(QX_IntSetValue(1, 1));
        drvforce.SetDim(one);
        drvforce(1).m_ComponentList.Components().HostSetContents(names);
        drvforce(1).SetDims();
        models.SetDim(one);
        icfg.SetCurrentValue(1);
        icls.SetCurrentValue(1);
    }
    ~ClassEnclosing() { cfg->Release(); }
    QX_ZELRXNCFG* cfg;
    QX_INTEGERPARAMETER icfg{true}, icls{true};
    QX_INTEGERSET one;
    QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC> drvforce;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models;
    QX_TEMPERATURE t{true};
};
void AdsorptionClass(QX_ModelType& m, const benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    ClassEnclosing* e = &EnclosingFor<ClassEnclosing>(state, names);
    const std::string name = "GLHHWCLASS" + std::to_string(state.range(0));
    ztv::NameGlobalStructure(name.c_str(), e->cfg);
    auto& c = dynamic_cast<QX_GLHHWCLSDIST&>(m);
    c.m_ComponentList.Components().HostSetContents(names);
    c.IRXNCFG.SetFromText(QX_AttributeKind::Value, name.c_str());
    c.DRVFORCE.HostLink(&e->drvforce);
    c.IRXNCFGMODEL.HostLink(&e->models);
    c.ICFG.HostLink(&e->icfg);
    c.ICLS.HostLink(&e->icls);
    c.T.HostLink(&e->t);
    // The terms and active components exist from the second round on.
    c.SetDims();
    c.ExecuteAssignments(1, 0);
}
BENCHMARK(FullLife<GLHHWCLSDISTFactory, AdsorptionClass>)->Name("GlhhwClass/TwoTerms/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<GLHHWCLSDISTFactory, AdsorptionClass>)->Name("GlhhwClass/TwoTerms/Cycle")->RangeMultiplier(10)->Range(10, 1000);

// ---- power-law rate ----
// What a reaction model gives the rate model of the configuration's reaction R1, the configuration
// made by the derived setup, which then calls Enclose.
struct RateEnclosing {
    RateEnclosing() = default;
    RateEnclosing(const RateEnclosing&) = delete;
    RateEnclosing& operator=(const RateEnclosing&) = delete;
    ~RateEnclosing() {
        if (cfg) cfg->Release();
    }
    void Enclose(const KWValue& names) {
        one.HostSetContents(QX_IntSetValue(1, 1));
        drvforce.SetDim(one);
        drvforce(1).m_ComponentList.Components().HostSetContents(names);
        drvforce(1).SetDims();
        models.SetDim(one);
        models(1).POWMETHOD.SetFromText(QX_AttributeKind::Value, "Standard");
        for (auto* a : {&k, &krev, &dft, &dftrev}) a->SetDim(cfg->RXNSET);
        rate.SetDim(cfg->RXNSET);
        irxn.SetFromText(QX_AttributeKind::Value, "R1");
        icfg.SetCurrentValue(1);
        itype.SetCurrentValue(1);
    }
    // Names the configuration `name` and links a rate model over `names` to this setup.
    template <class Model>
    void Link(Model& r, const KWValue& names, const std::string& name) {
        ztv::NameGlobalStructure(name.c_str(), cfg);
        r.m_ComponentList.Components().HostSetContents(names);
        r.IRXNCFG.SetFromText(QX_AttributeKind::Value, name.c_str());
        r.IRXN.HostLink(&irxn);
        r.ICFG.HostLink(&icfg);
        r.IRXNCONCTYPE.HostLink(&itype);
        r.DRVFORCE.HostLink(&drvforce);
        r.IRXNCFGMODEL.HostLink(&models);
        r.K.HostLink(&k);
        r.KREV.HostLink(&krev);
        r.DRVFORCETERM.HostLink(&dft);
        r.DRVFORCETERMREV.HostLink(&dftrev);
        r.RATE.HostLink(&rate);
        r.T.HostLink(&t);
    }
    QX_ZELRXNCFG* cfg = nullptr;
    QX_STRINGPARAMETER irxn{true};
    QX_INTEGERPARAMETER icfg{true}, itype{true};
    QX_INTEGERSET one;
    QX_ARRAY_I<QX_MF2CONC, QX_MF2CONC> drvforce;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models;
    QX_ARRAY_S<QX_POS_LARGE, QX_POS_LARGE> k, krev, dft, dftrev;
    QX_ARRAY_S<QX_REACTION, QX_REACTION> rate;
    QX_TEMPERATURE t{true};
};
// A configuration with one reversible power-law reaction whose forward and reverse sides run over
// every component, and what a reaction model gives the rate model; one per number of components.
// `more` gives the reaction's record what another kind of rate model reads, each round.
struct PowerLawEnclosing : RateEnclosing {
    explicit PowerLawEnclosing(const KWValue& names,
                               const std::function<void(QX_ZELRXNPARAMUNION&, const std::string&)>& more = {}) {
        std::string all;
        for (const KWValue::Member& m : names.members()) (all += m.text) += ",";
        cfg = dynamic_cast<QX_ZELRXNCFG*>(ZELRXNCFGFactory());
        cfg->m_ComponentList.Components().HostSetContents(names);
        Fix(cfg->RXNSET, "R1");
        for (int round = 0; round < (more ? 6 : 4); ++round) {
            SizeTree(*cfg);
            if (auto* r = static_cast<QX_ZELRXNPARAMUNION*>(cfg->RXNPARAM.Find("R1"))) {
                Fix(r->ACTIVECOMPS, all.c_str());
                Fix(r->REVERSIBLE, "Yes");
                Fix(r->REVPARAMCALC, "User-Specified");
                if (more) more(*r, all);
            }
            AssignTree(*cfg);
        }
        Enclose(names);
    }
};
// A rate model of type Model over the enclosing setup of its kind, its configuration named `prefix`
// and the number of components.
template <class Model, class Enclosing>
void RateReaction(QX_ModelType& m, const benchmark::State& state, const char* prefix) {
    const KWValue names = bench::ComponentNames(state.range(0));
    Enclosing* e = &EnclosingFor<Enclosing>(state, names);
    const std::string name = prefix + std::to_string(state.range(0));
    auto& r = dynamic_cast<Model&>(m);
    e->Link(r, names, name);
    // The power terms and the concentrations in user units exist from the second round on (LHHW's
    // adsorption factors from the third).
    for (int round = 0; round < (std::is_same_v<Model, QX_POWERLAWRXNRATE> ? 1 : 2); ++round) {
        r.SetDims();
        r.ExecuteAssignments(1, 0);
    }
}
void PowerLawReaction(QX_ModelType& m, const benchmark::State& state) {
    RateReaction<QX_POWERLAWRXNRATE, PowerLawEnclosing>(m, state, "POWERLAW");
}
BENCHMARK(FullLife<POWERLAWRXNRATEFactory, PowerLawReaction>)->Name("PowerLaw/Reversible/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<POWERLAWRXNRATEFactory, PowerLawReaction>)->Name("PowerLaw/Reversible/Cycle")->RangeMultiplier(10)->Range(10, 1000);

// ---- LHHW rate ----
// The power-law setup with the reaction of class LHHW and two adsorption terms, each over every
// component.
struct LhhwEnclosing : PowerLawEnclosing {
    explicit LhhwEnclosing(const KWValue& names)
        : PowerLawEnclosing(names, [](QX_ZELRXNPARAMUNION& r, const std::string& all) {
              Fix(r.RXNCLASS, "LHHW");
              auto* l = static_cast<QX_LHHWRXNPARAM*>(r.LHHW.Find(1));
              if (!l) return;
              Fix(l->NADSTERM, "2");
              Fix(l->ADS_POWER, "2");
              for (int i = 1; i <= 2; ++i)
                  if (auto* term = static_cast<QX_ADSPARAM*>(l->ADSPARAM.Find(i))) Fix(term->ACTIVECOMPS, all.c_str());
          }) {}
};
void LhhwReaction(QX_ModelType& m, const benchmark::State& state) {
    RateReaction<QX_LHHWRXNRATE, LhhwEnclosing>(m, state, "LHHW");
}
BENCHMARK(FullLife<LHHWRXNRATEFactory, LhhwReaction>)->Name("Lhhw/TwoTerms/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<LHHWRXNRATEFactory, LhhwReaction>)->Name("Lhhw/TwoTerms/Cycle")->RangeMultiplier(10)->Range(10, 1000);

// ---- GLHHW, equilibrium and custom kinetics ----
// An equilibrium reaction of the first two components in the vapour, in the activity form: the
// phase's composition and the fugacity call run over every component; one configuration per
// number of components.
struct EquilibriumEnclosing {
    explicit EquilibriumEnclosing(const KWValue& names) {
        const std::string a = names.members().at(0).text, b = names.members().at(1).text;
        cfg = dynamic_cast<QX_ZELRXNCFG*>(ZELRXNCFGFactory());
        cfg->m_ComponentList.Components().HostSetContents(names);
        Fix(cfg->RXNSET, "R1");
        Fix(cfg->NCLS, "1");
        for (int round = 0; round < 6; ++round) {
            SizeTree(*cfg);
            if (auto* t = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECLS.Find(1))) Fix(*t, "Equil");
            if (auto* r = static_cast<QX_ZELRXNPARAMUNION*>(cfg->RXNPARAM.Find("R1"))) {
                Fix(r->RXNCLASS, "Equil");
                Fix(r->KEQMETHOD, "Rigorous");
                Fix(r->REACTANTS, a.c_str());
                Fix(r->PRODUCTS, b.c_str());
            }
            for (const std::string& c : {a, b})
                if (auto* s = static_cast<QX_CSTOICHPARAM*>(cfg->CSTOICH.Find("Vapor", c.c_str()))) Fix(s->ACTIVERXN, "R1");
            AssignTree(*cfg);
        }
        one.HostSetContents(QX_IntSetValue(1, 1));
        models.SetDim(one);
        phases.HostSetContents(QX_StrSetValue("Vapor\""));
        components.HostSetContents(names);
        z.SetDim(phases, components);
        keq.SetDim(cfg->RXNSET);
        rate.SetDim(cfg->RXNSET);
        irxn.SetFromText(QX_AttributeKind::Value, "R1");
        for (QX_INTEGERPARAMETER* i : {&icfg, &icls, &itype}) i->SetCurrentValue(1);
    }
    ~EquilibriumEnclosing() {
        z = QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION>();
        cfg->Release();
    }
    QX_ZELRXNCFG* cfg;
    QX_STRINGPARAMETER irxn{true};
    QX_INTEGERPARAMETER icfg{true}, icls{true}, itype{true};
    QX_INTEGERSET one;
    QX_STRINGSET phases, components;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models;
    QX_ARRAY_SS<QX_MOLEFRACTION, QX_MOLEFRACTION> z;
    QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE> keq;
    QX_ARRAY_S<QX_REACTION, QX_REACTION> rate;
    QX_TEMPERATURE t{true};
    QX_PRESSURE p{true};
};
void EquilibriumReaction(QX_ModelType& m, const benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    EquilibriumEnclosing* e = &EnclosingFor<EquilibriumEnclosing>(state, names);
    const std::string name = "EQUILRXN" + std::to_string(state.range(0));
    ztv::NameGlobalStructure(name.c_str(), e->cfg);
    auto& r = dynamic_cast<QX_EQUILRXNRATE&>(m);
    r.m_ComponentList.Components().HostSetContents(names);
    r.IRXNCFG.SetFromText(QX_AttributeKind::Value, name.c_str());
    r.IRXN.HostLink(&e->irxn);
    r.ICFG.HostLink(&e->icfg);
    r.ICLS.HostLink(&e->icls);
    r.IRXNCONCTYPE.HostLink(&e->itype);
    r.IRXNCFGMODEL.HostLink(&e->models);
    r.Z.HostLink(&e->z);
    r.KEQ.HostLink(&e->keq);
    r.RATE.HostLink(&e->rate);
    r.T.HostLink(&e->t);
    r.P.HostLink(&e->p);
    // The reaction's components exist from the second round on.
    r.SetDims();
    r.ExecuteAssignments(1, 0);
}
BENCHMARK(FullLife<EQUILRXNRATEFactory, EquilibriumReaction>)->Name("EquilibriumRate/Activities/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<EQUILRXNRATEFactory, EquilibriumReaction>)->Name("EquilibriumRate/Activities/Cycle")->RangeMultiplier(10)->Range(10, 1000);

// ---- reaction model ----
// A configuration with one power-law reaction in the vapour in which every component takes part, and
// the configuration model over it that the reaction model reads; one per number of components.
struct ReactionModelEnclosing {
    explicit ReactionModelEnclosing(const KWValue& names)
        : name("RXNMODEL" + std::to_string(names.members().size())) {
        cfg = dynamic_cast<QX_ZELRXNCFG*>(ZELRXNCFGFactory());
        cfg->m_ComponentList.Components().HostSetContents(names);
        Fix(cfg->RXNSET, "R1");
        Fix(cfg->NCLS, "1");
        for (int round = 0; round < 6; ++round) {
            SizeTree(*cfg);
            if (auto* t = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECLS.Find(1))) Fix(*t, "PowerLaw");
            if (auto* l = static_cast<QX_STRINGPARAMETER*>(cfg->RXNLIST.Find(1))) Fix(*l, "R1");
            if (auto* k = static_cast<QX_INTEGERPARAMETER*>(cfg->RXNCLS.Find("R1", 1))) Fix(*k, "1");
            if (auto* r = static_cast<QX_ZELRXNPARAMUNION*>(cfg->RXNPARAM.Find("R1"))) Fix(r->PHASE, "Vapor");
            int i = 0;
            for (const KWValue::Member& c : names.members()) {
                auto* st = static_cast<QX_CSTOICHPARAM*>(cfg->CSTOICH.Find("Vapor", c.text.c_str()));
                if (!st) continue;
                Fix(st->ACTIVERXN, "R1");
                if (auto* nu = static_cast<QX_REALVARIABLE*>(st->COEF.Find("R1"))) Fix(*nu, i++ % 2 ? "1" : "-1");
            }
            AssignTree(*cfg);
        }
        ztv::NameGlobalStructure(name.c_str(), cfg);
        one.HostSetContents(QX_IntSetValue(1, 1));
        models.SetDim(one);
        QX_ZELRXNCFGMODEL& m = models(1);
        m.m_ComponentList.Components().HostSetContents(names);
        m.IRXNCFG.SetFromText(QX_AttributeKind::Value, name.c_str());
        m.SetDims();
        (void)m.ExecuteAssignments(1, 0);
        m.SetDims();
    }
    ~ReactionModelEnclosing() {
        models = QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL>();
        cfg->Release();
    }
    std::string name;
    QX_ZELRXNCFG* cfg;
    QX_INTEGERSET one;
    QX_ARRAY_I<QX_ZELRXNCFGMODEL, QX_ZELRXNCFGMODEL> models;
};
void ReactionModel(QX_ModelType& m, const benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    ReactionModelEnclosing* e = &EnclosingFor<ReactionModelEnclosing>(state, names);
    auto& r = dynamic_cast<QX_ZELRXNMODEL&>(m);
    r.m_ComponentList.Components().HostSetContents(names);
    r.IRXNCFG.SetFromText(QX_AttributeKind::Value, e->name.c_str());
    r.IRXNCFGMODEL.HostLink(&e->models);
    // The holders exist from the second round on.
    r.SetDims();
    (void)r.ExecuteAssignments(1, 0);
}
BENCHMARK(FullLife<ZELRXNMODELFactory, ReactionModel>)->Name("ReactionModel/OneReaction/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<ZELRXNMODELFactory, ReactionModel>)->Name("ReactionModel/OneReaction/Cycle")->RangeMultiplier(10)->Range(10, 1000);

// ---- the custom rate model ----
// A custom reaction over every component whose expression names a property of each kind in each
// phase, so that every flag and phase flag is set; one configuration per number of components.
struct CustomEnclosing : RateEnclosing {
    explicit CustomEnclosing(const KWValue& names) {
        std::string all;
        for (const KWValue::Member& m : names.members()) (all += m.text) += ",";
        const std::pair<const char*, const char*> variables[] = {
            {"Saturation Pressure", "Liquid"}, {"Partial Pressure", "Vapor"}, {"Fugacity", "Liquid"},
            {"Mole-Gamma", "Liquid1"},         {"pH", "Liquid2"},             {"Molarity", "Liquid+Solid"}};
        cfg = dynamic_cast<QX_ZELRXNCFG*>(ZELRXNCFGFactory());
        cfg->m_ComponentList.Components().HostSetContents(names);
        Fix(cfg->RXNSET, "R1");
        for (int round = 0; round < 5; ++round) {
            SizeTree(*cfg);
            auto* r = static_cast<QX_ZELRXNPARAMUNION*>(cfg->RXNPARAM.Find("R1"));
            if (r) {
                Fix(r->RXNCLASS, "Custom");
                Fix(r->ACTIVECOMPS, all.c_str());
            }
            if (auto* c = r ? static_cast<QX_CUSTOMRXNPARAM*>(r->CUSTOM.Find(1)) : nullptr) {
                Fix(c->VARNAMELIST, "V0,V1,V2,V3,V4,V5");
                for (int i = 0; i < 6; ++i)
                    if (auto* v = static_cast<QX_CUSTOMVARSTRUCT*>(c->CUSTOMVARS.Find(std::string("V").append(std::to_string(i)).c_str()))) {
                        Fix(v->VARTYPE, variables[i].first);
                        Fix(v->VARPHASE, variables[i].second);
                    }
            }
            AssignTree(*cfg);
        }
        Enclose(names);
    }
    QX_PRESSURE p{true};
};
void CustomReaction(QX_ModelType& m, const benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    CustomEnclosing* e = &EnclosingFor<CustomEnclosing>(state, names);
    const std::string name = "CUSTOMRXN" + std::to_string(state.range(0));
    auto& r = dynamic_cast<QX_CUSTOMRXNRATE&>(m);
    e->Link(r, names, name);
    r.P.HostLink(&e->p);
    // The concentrations in user units, the power terms and the variables exist from the second round on.
    r.SetDims();
    r.ExecuteAssignments(1, 0);
}
BENCHMARK(FullLife<CUSTOMRXNRATEFactory, CustomReaction>)->Name("CustomRate/EveryProperty/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<CUSTOMRXNRATEFactory, CustomReaction>)->Name("CustomRate/EveryProperty/Cycle")->RangeMultiplier(10)->Range(10, 1000);


// ---- rate entry models ----
// The entries with their whole trees: configuration model, heat-of-reaction submodel, reaction
// model(s), concentration model, feeder, holders and rate models, each sized, linked, assigned and
// written as a host drives a tree. The configuration holds three reactions in the vapour over every
// component, one kinetic class each (power law, LHHW, equilibrium), the first half of the
// components reacting to the second; one per number of components.
struct EntryConfiguration {
    explicit EntryConfiguration(const KWValue& names) : name("RXNENTRY" + std::to_string(names.members().size())) {
        cfg = dynamic_cast<QX_ZELRXNCFG*>(ZELRXNCFGFactory());
        cfg->m_ComponentList.Components().HostSetContents(names);
        const char* reactions[] = {"R1", "R2", "R3"};
        const char* classes[] = {"PowerLaw", "LHHW", "Equil"};
        std::string reactants, products;
        const size_t n = names.members().size();
        for (size_t i = 0; i < n; ++i) (i < n / 2 ? reactants : products) += (i % (n / 2) ? "," : "") + names.members()[i].text;
        Fix(cfg->RXNSET, "R1,R2,R3");
        Fix(cfg->ACTIVEPHASE, "Vapor");
        Fix(cfg->NCLS, "3");
        Fix(cfg->NCONCTYPE, "1");
        for (int round = 0; round < 6; ++round) {
            SizeTree(*cfg);
            if (auto* p = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECONCTYPE.Find(1, 1))) Fix(*p, "Vapor");
            if (auto* p = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECONCTYPE.Find(1, 2))) Fix(*p, "Molarity");
            for (int k = 1; k <= 3; ++k) {
                const std::string number = std::to_string(k);
                if (auto* t = static_cast<QX_STRINGPARAMETER*>(cfg->ACTIVECLS.Find(k))) Fix(*t, classes[k - 1]);
                if (auto* t = static_cast<QX_INTEGERPARAMETER*>(cfg->CLSCONCTYPE.Find(k))) Fix(*t, "1");
                if (auto* c = static_cast<QX_ZELCLSPARAMUNION*>(cfg->CLSPARAM.Find(k))) Fix(c->NSUBCLS, "1");
                if (auto* l = static_cast<QX_STRINGPARAMETER*>(cfg->RXNLIST.Find(k))) Fix(*l, reactions[k - 1]);
                if (auto* c = static_cast<QX_INTEGERPARAMETER*>(cfg->RXNCLS.Find(reactions[k - 1], 1)))
                    Fix(*c, number.c_str());
                if (auto* c = static_cast<QX_INTEGERPARAMETER*>(cfg->RXNCLS.Find(reactions[k - 1], 2))) Fix(*c, "1");
                if (auto* c = static_cast<QX_INTEGERPARAMETER*>(cfg->RXNCONCTYPE.Find(reactions[k - 1]))) Fix(*c, "1");
                if (auto* r = static_cast<QX_ZELRXNPARAMUNION*>(cfg->RXNPARAM.Find(reactions[k - 1]))) {
                    Fix(r->RXNCLASS, classes[k - 1]);
                    Fix(r->PHASE, "Vapor");
                    Fix(r->REACTANTS, reactants.c_str());
                    Fix(r->PRODUCTS, products.c_str());
                    Fix(r->ACTIVECOMPS, reactants.c_str());
                }
            }
            for (size_t i = 0; i < n; ++i) {
                auto* st = static_cast<QX_CSTOICHPARAM*>(cfg->CSTOICH.Find("Vapor", names.members()[i].text.c_str()));
                if (!st) continue;
                Fix(st->ACTIVERXN, "R1,R2,R3");
                for (const char* r : reactions)
                    if (auto* nu = static_cast<QX_REALVARIABLE*>(st->COEF.Find(r))) Fix(*nu, i < n / 2 ? "-1" : "1");
            }
            AssignTree(*cfg);
        }
        ztv::NameGlobalStructure(name.c_str(), cfg);
    }
    ~EntryConfiguration() { cfg->Release(); }
    std::string name;
    QX_ZELRXNCFG* cfg;
};

// What a host gives the models of an entry's tree each round: the run's components to every model
// that has none, a structure of its type to every structure reference naming none (held here), and
// to every reference the member of its name of the nearest model above that has one (what that
// member stands for, when it is a reference itself).
struct EntryTree {
    explicit EntryTree(const KWValue& components) : names(components) {}
    const KWValue& names;
    std::vector<std::unique_ptr<QX_ModelType>> structures;
    std::vector<std::string> named;

    ~EntryTree() {
        for (const std::string& n : named) ztv::NameGlobalStructure(n.c_str(), nullptr);
    }
    void Link(QX_Containable& o) {
        if (auto* m = dynamic_cast<QX_GENERICMODEL*>(&o); m && m->m_ComponentList.Components().v().members().empty())
            m->m_ComponentList.Components().HostSetContents(names);
        if (auto* r = dynamic_cast<QX_GlobalStructureRefBase*>(&o); r && !r->Dereference()) {
            const std::string path = ztv::PathOf(r);
            r->SetFromText(QX_AttributeKind::Value, path.c_str());
            structures.emplace_back(r->CreateDummyInstance());
            ztv::NameGlobalStructure(path.c_str(), structures.back().get());
            named.push_back(path);
        }
        if (auto* r = dynamic_cast<QX_ExternalBase*>(&o); r && !r->ExternalLink()) {
            for (QX_Containable* above = o.HostParent() ? o.HostParent()->HostParent() : nullptr; above && !r->ExternalLink();
                 above = above->HostParent())
                for (QX_Containable* member : above->HostChildren())
                    if (member != &o && member->HostName() == o.HostName()) {
                        auto* through = dynamic_cast<QX_ExternalBase*>(member);
                        if (QX_Containable* target = through ? through->ExternalLink() : member) r->HostLink(target);
                        break;
                    }
        }
        for (size_t i = 0; i < o.HostChildren().size(); ++i) Link(*o.HostChildren()[i]);
    }
    // One round: every model sized, linked, then assigned one level below the model holding it.
    void Round(QX_ModelType& top) {
        SizeTree(top);
        bench::LinkGlobals(top);
        Link(top);
        Assign(top, 1);
    }
    static void Assign(QX_Containable& o, int level) {
        auto* m = dynamic_cast<QX_ModelType*>(&o);
        if (m) (void)m->ExecuteAssignments(level, 0);
        for (size_t i = 0; i < o.HostChildren().size(); ++i) Assign(*o.HostChildren()[i], level + (m ? 1 : 0));
    }
    // Both equation passes on every model of the tree, parents first.
    static void Write(QX_ModelType& top) {
        QX_ModelType::m_stLastGroup = 0;
        Each(top, [](QX_ModelType& m) { benchmark::DoNotOptimize(m.SetUpEquations()); });
        ztv::SetPatternLimit(g_pattern.data() + g_pattern.size());
        Each(top, [](QX_ModelType& m) {
            int64_t* pattern = g_pattern.data();
            int64_t* pattern2 = nullptr;
            benchmark::DoNotOptimize(m.JacPattern(pattern, pattern2, nullptr));
        });
    }
    template <class F>
    static void Each(QX_Containable& o, const F& f) {
        if (auto* m = dynamic_cast<QX_ModelType*>(&o)) f(*m);
        for (size_t i = 0; i < o.HostChildren().size(); ++i) Each(*o.HostChildren()[i], f);
    }
};

// An entry over the configuration, at three points for the distributed one, built round by round
// until its tree is complete.
template <QX_Containable* (*Factory)()>
QX_ModelType& MakeEntry(const benchmark::State& state, const KWValue& names, EntryTree& tree) {
    const EntryConfiguration& c = EnclosingFor<EntryConfiguration>(state, names);
    auto& m = *dynamic_cast<QX_GENERICMODEL*>(Factory());
    m.m_ComponentList.Components().HostSetContents(names);
    if (auto* one = dynamic_cast<QX_ZELRXNRATE*>(&m)) one->IRXNCFG.SetFromText(QX_AttributeKind::Value, c.name.c_str());
    if (auto* plug = dynamic_cast<QX_ZELPLUGRXNRATE*>(&m)) {
        plug->IRXNCFG.SetFromText(QX_AttributeKind::Value, c.name.c_str());
        Fix(plug->NPOINTS, "3");
    }
    for (int round = 0; round < 6; ++round) tree.Round(m);
    return m;
}

template <QX_Containable* (*Factory)()>
void EntryFullLife(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        EntryTree tree(names);
        QX_ModelType& m = MakeEntry<Factory>(state, names, tree);
        EntryTree::Write(m);
        m.Release();
        TrimLog(state, ++i);
    }
}

template <QX_Containable* (*Factory)()>
void EntryCycle(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    EntryTree tree(names);
    QX_ModelType& m = MakeEntry<Factory>(state, names, tree);
    int64_t i = 0;
    for (auto _ : state) {
        tree.Round(m);
        EntryTree::Write(m);
        TrimLog(state, ++i);
    }
    m.Release();
}
BENCHMARK(EntryFullLife<ZELRXNRATEFactory>)->Name("RateEntry/OnePoint/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(EntryCycle<ZELRXNRATEFactory>)->Name("RateEntry/OnePoint/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(EntryFullLife<ZELPLUGRXNRATEFactory>)->Name("RateEntry/ThreePoints/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(EntryCycle<ZELPLUGRXNRATEFactory>)->Name("RateEntry/ThreePoints/Cycle")->RangeMultiplier(10)->Range(10, 1000);

BENCHMARK(FullLife<PROPS_EFLASHFactory, Brine>)->Name("ElectrolyteFlash/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_EFLASHFactory, Brine>)->Name("ElectrolyteFlash/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_EFLASH_EXTFactory, BrineOnEnclosing>)->Name("ElectrolyteFlashOnEnclosing/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_EFLASH_EXTFactory, BrineOnEnclosing>)->Name("ElectrolyteFlashOnEnclosing/Cycle")->RangeMultiplier(10)->Range(10, 1000);
// The members of a stream a sensor refers to, over as many components as the argument says; one
// stream per number of components, kept for the run as the globals are.
struct Stream {
    explicit Stream(int64_t n) {
        components.HostSetContents(bench::ComponentNames(n));
        MWC.SetDim(components);
        Z.SetDim(components);
        for (auto [member, name] : std::initializer_list<std::pair<QX_Containable*, const char*>>{
                 {&F, "F"}, {&FV, "FV"}, {&H, "H"}, {&MWC, "MWC"}, {&P, "P"}, {&TSTREAM, "TSTREAM"}, {&Z, "Z"}})
            member->HostAttach(&root, name);
    }
    QX_Containable root;
    QX_STRINGSET components{true};
    QX_FLOW_MOL_REV F{true};
    QX_FLOW_VOL_REV FV{true};
    QX_ENTH_MOL H{true};
    QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT> MWC;
    QX_PRESSURE P{true};
    QX_TEMPERATURE TSTREAM{true};
    QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION> Z;
};

// The sensor in a phase case with all eighteen properties requested, the phase properties and the
// polymer ties included, over the argument's components and two segments; its references linked to
// the stream, and the host's first rounds run so that the case's submodel is there, with the
// sensor's components.
enum class Phases { Vapour, Liquid, LiquidWater, TwoPhase, FreeWater, ThreePhase, Solid };
template <Phases c>
void StreamSensor(QX_ModelType& m, const benchmark::State& state) {
    static const char* const phases[] = {"Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                                         "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Solid-Only"};
    static std::map<int64_t, std::unique_ptr<Stream>> streams;
    std::unique_ptr<Stream>& stream = streams[state.range(0)];
    if (!stream) stream = std::make_unique<Stream>(state.range(0));
    auto& s = dynamic_cast<QX_STRMSENSOR&>(m);
    SetComponents(m, state);
    Fix(s.VALIDPHASES, phases[int(c)]);
    Fix(s.PROPERTYLIST,
        "ASTM D1160 Temperature,ASTM D86 Temperature,Cetane Number,Critical Pressure,Critical Temperature,"
        "Cumulative flows,Dew Temperature,Dynamic Viscosity,Entropy,Heat Capacity,Low Heating Values,pH,"
        "Reid Vapor Pressure,Specific Gravity (60/60 F),Thermal Conductivity,True Composition,Vapor Pressure,"
        "Watson UOP K-factor");
    Fix(s.CALCPHASEPROPS, "Yes");
    Fix(s.POLYMER_IN_STREAM, "Yes");
    Fix(s.SEGMENTS, "S1,S2");
    bench::LinkReferences(s, stream->root);
    for (int round = 0; round < 2; ++round) {
        s.SetDims();
        s.ExecuteAssignments(1, 0);
    }
    for (QX_Containable* child : s.HostChildren())
        for (QX_Containable* element : child->HostChildren())
            if (auto* sub = dynamic_cast<QX_GENERICMODEL*>(element)) {
                bench::LinkGlobals(*sub);
                SetComponents(*sub, state);
                sub->SetDims();
                sub->ExecuteAssignments(2, 0);
            }
}

BENCHMARK(FullLife<WORKSTREAMFactory>)->Name("WorkStream/FullLife");
BENCHMARK(FullLife<HEATSTREAMFactory>)->Name("HeatStream/FullLife");
BENCHMARK(RepeatedCycle<WORKSTREAMFactory>)->Name("WorkStream/Cycle");
BENCHMARK(RepeatedCycle<HEATSTREAMFactory>)->Name("HeatStream/Cycle");
BENCHMARK(FullLife<ONOFFCONTROLFactory>)->Name("OnOffControl/FullLife");
BENCHMARK(FullLife<LOGICGATEFactory>)->Name("LogicGate/FullLife");
BENCHMARK(FullLife<SENSORFactory>)->Name("Sensor/FullLife");
BENCHMARK(RepeatedCycle<ONOFFCONTROLFactory>)->Name("OnOffControl/Cycle");
BENCHMARK(RepeatedCycle<SENSORFactory>)->Name("Sensor/Cycle");
BENCHMARK(FullLife<PROPS_DEW2Factory, DewPoint<false>>)->Name("DewPoint/Rigorous/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_DEW2Factory, DewPoint<true>>)->Name("DewPoint/Local/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_DEW2Factory, DewPoint<false>>)->Name("DewPoint/Rigorous/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_DEW2Factory, DewPoint<true>>)->Name("DewPoint/Local/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2Factory, Flash<FlashCase::Rigorous>>)->Name("Flash/Rigorous/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2Factory, Flash<FlashCase::Local>>)->Name("Flash/Local/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2Factory, Flash<FlashCase::Procedure>>)->Name("Flash/Procedure/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2Factory, Flash<FlashCase::Rigorous>>)->Name("Flash/Rigorous/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2Factory, Flash<FlashCase::Local>>)->Name("Flash/Local/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2Factory, Flash<FlashCase::Procedure>>)->Name("Flash/Procedure/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2_EXTFactory, FlashOnEnclosing>)->Name("FlashOnEnclosing/Rigorous/Cycle")->Arg(100);
BENCHMARK(FullLife<PROPS_FLASH2_ENTRFactory, FlashEntropy<false>>)->Name("FlashEntropy/Equation/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2_ENTRFactory, FlashEntropy<true>>)->Name("FlashEntropy/ProcedurePH/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2_ENTRFactory, FlashEntropy<false>>)->Name("FlashEntropy/Equation/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2_ENTRFactory, FlashEntropy<true>>)->Name("FlashEntropy/ProcedurePH/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2WFactory, FreeWater<false>>)->Name("FreeWater/Equation/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2WFactory, FreeWater<true>>)->Name("FreeWater/Procedure/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2WFactory, FreeWater<false>>)->Name("FreeWater/Equation/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2WFactory, FreeWater<true>>)->Name("FreeWater/Procedure/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2W_ENTRFactory, FreeWaterEntropy<false>>)->Name("FreeWaterEntropy/Equation/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2W_ENTRFactory, FreeWaterEntropy<true>>)->Name("FreeWaterEntropy/ProcedurePH/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2W_ENTRFactory, FreeWaterEntropy<false>>)->Name("FreeWaterEntropy/Equation/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2W_ENTRFactory, FreeWaterEntropy<true>>)->Name("FreeWaterEntropy/ProcedurePH/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH3Factory, ThreePhase<FlashCase::Rigorous>>)->Name("ThreePhase/Rigorous/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH3Factory, ThreePhase<FlashCase::Local>>)->Name("ThreePhase/Local/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH3Factory, ThreePhase<FlashCase::Procedure>>)->Name("ThreePhase/Procedure/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH3Factory, ThreePhase<FlashCase::Rigorous>>)->Name("ThreePhase/Rigorous/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH3Factory, ThreePhase<FlashCase::Local>>)->Name("ThreePhase/Local/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH3Factory, ThreePhase<FlashCase::Procedure>>)->Name("ThreePhase/Procedure/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH3_ENTRFactory, ThreePhaseEntropy<false>>)->Name("ThreePhaseEntropy/Rigorous/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH3_ENTRFactory, ThreePhaseEntropy<true>>)->Name("ThreePhaseEntropy/ProcedurePH/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH3_ENTRFactory, ThreePhaseEntropy<false>>)->Name("ThreePhaseEntropy/Rigorous/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH3_ENTRFactory, ThreePhaseEntropy<true>>)->Name("ThreePhaseEntropy/ProcedurePH/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH3_EXTFactory, ThreePhaseOnEnclosing>)->Name("ThreePhaseOnEnclosing/Rigorous/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH3_EXTFactory, ThreePhaseOnEnclosing>)->Name("ThreePhaseOnEnclosing/Rigorous/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH4Factory, PolymerPhase>)->Name("PolymerPhase/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH4Factory, PolymerPhase>)->Name("PolymerPhase/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_LWEFactory, FreeWater<false> >)->Name("LiquidWater/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_LWE_EXTFactory, WaterOnEnclosing>)->Name("LiquidWaterOnEnclosing/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_LLEFactory, Liquids<false>>)->Name("LiquidLiquid/Mole/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_LLEFactory, Liquids<true>>)->Name("LiquidLiquid/Mass/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_LLEFactory, Liquids<false>>)->Name("LiquidLiquid/Mole/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_LLEFactory, Liquids<true>>)->Name("LiquidLiquid/Mass/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_LLE_EXTFactory, LiquidsOnEnclosing>)->Name("LiquidLiquidOnEnclosing/Mole/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_LLE_EXTFactory, LiquidsOnEnclosingByMass>)->Name("LiquidLiquidOnEnclosing/Mass/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_LLE_EXTFactory, LiquidsOnEnclosing>)->Name("LiquidLiquidOnEnclosing/Mole/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_LLE_EXTFactory, LiquidsOnEnclosingByMass>)->Name("LiquidLiquidOnEnclosing/Mass/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2W_EXTFactory, FreeWaterOnEnclosing>)->Name("FreeWaterOnEnclosing/Equation/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<PROPS_FLASH2W_EXTFactory, FreeWaterOnEnclosingByProcedure>)->Name("FreeWaterOnEnclosing/Procedure/FullLife")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2W_EXTFactory, FreeWaterOnEnclosing>)->Name("FreeWaterOnEnclosing/Equation/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<PROPS_FLASH2W_EXTFactory, FreeWaterOnEnclosingByProcedure>)->Name("FreeWaterOnEnclosing/Procedure/Cycle")->RangeMultiplier(10)->Range(10, 1000);

BENCHMARK(RepeatedCycle<STRMSENSORFactory, StreamSensor<Phases::Vapour>>)->Name("StreamSensor/Vapour/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<STRMSENSORFactory, StreamSensor<Phases::Liquid>>)->Name("StreamSensor/Liquid/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<STRMSENSORFactory, StreamSensor<Phases::LiquidWater>>)->Name("StreamSensor/LiquidWater/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<STRMSENSORFactory, StreamSensor<Phases::TwoPhase>>)->Name("StreamSensor/TwoPhase/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<STRMSENSORFactory, StreamSensor<Phases::FreeWater>>)->Name("StreamSensor/FreeWater/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<STRMSENSORFactory, StreamSensor<Phases::ThreePhase>>)->Name("StreamSensor/ThreePhase/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(RepeatedCycle<STRMSENSORFactory, StreamSensor<Phases::Solid>>)->Name("StreamSensor/Solid/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(FullLife<STRMSENSORFactory, StreamSensor<Phases::TwoPhase>>)->Name("StreamSensor/TwoPhase/FullLife")->RangeMultiplier(10)->Range(10, 1000);

// The material stream's sizing and assignment rounds as a host runs them: the stream, then every model
// it holds (its ports and its flash), each sized before any is assigned; components given to every
// list, globals linked, as the host does for what a round makes.
void ForEachModel(QX_Containable& object, int depth, const std::function<void(QX_ModelType&, int)>& f) {
    const bool model = dynamic_cast<QX_ModelType*>(&object) != nullptr;
    if (model) f(*dynamic_cast<QX_ModelType*>(&object), depth);
    for (size_t i = 0; i < object.HostChildren().size(); ++i)
        ForEachModel(*object.HostChildren()[i], depth + (model ? 1 : 0), f);
}
void StreamRound(QX_ModelType& stream, const KWValue& names) {
    ForEachModel(stream, 0, [&](QX_ModelType& m, int) {
        m.SetDims();
        if (auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(m.ComponentList()); list && list->Components().v().members().empty())
            list->Components().HostSetContents(names);
    });
    bench::LinkGlobals(stream);
    ForEachModel(stream, 0, [](QX_ModelType& m, int depth) { m.ExecuteAssignments(1 + depth, 0); });
}
QX_ModelType& NewStream(const KWValue& names) {
    auto& s = dynamic_cast<QX_ModelType&>(*MATERIALSTREAMFactory());
    bench::LinkGlobals(s);
    ForEachModel(s, 0, [&](QX_ModelType& m, int) {
        if (auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(m.ComponentList())) list->Components().HostSetContents(names);
    });
    return s;
}

// A feed stream over the argument's components: three rounds, as a host settles it, from creation.
void MaterialStreamSettle(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        QX_ModelType& s = NewStream(names);
        for (int round = 0; round < 3; ++round) StreamRound(s, names);
        s.Release();
        TrimLog(state, ++i);
    }
}
// One more round of a settled feed stream.
void MaterialStreamRound(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    QX_ModelType& s = NewStream(names);
    for (int round = 0; round < 3; ++round) StreamRound(s, names);
    int64_t i = 0;
    for (auto _ : state) {
        StreamRound(s, names);
        TrimLog(state, ++i);
    }
    s.Release();
}
BENCHMARK(MaterialStreamSettle)->Name("MaterialStream/Settle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(MaterialStreamRound)->Name("MaterialStream/Round")->RangeMultiplier(10)->Range(10, 1000);

// A settled stream's full cycle, a round then both passes over its equations, into a buffer as a
// minimal host records tokens; the time per token written is the figure to keep flat.
void StreamCycle(benchmark::State& state, QX_ModelType& s, const KWValue& names) {
    ForEachModel(s, 0, [&](QX_ModelType& m, int) {
        if (auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(m.ComponentList())) list->Components().HostSetContents(names);
    });
    for (int round = 0; round < 3; ++round) StreamRound(s, names);
    std::vector<ztv::Token> buffer(size_t(1) << 24);
    size_t tokens = 0;
    int64_t i = 0;
    for (auto _ : state) {
        StreamRound(s, names);
        ztv::TokenSink sink{buffer.data(), buffer.data() + buffer.size(), 0};
        ztv::SetTokenSink(&sink);
        QX_ModelType::m_stLastGroup = 0;
        benchmark::DoNotOptimize(s.SetUpEquations());
        ztv::SetPatternLimit(g_pattern.data() + g_pattern.size());
        int64_t* pattern = g_pattern.data();
        int64_t* pattern2 = nullptr;
        benchmark::DoNotOptimize(s.JacPattern(pattern, pattern2, nullptr));
        ztv::SetTokenSink(nullptr);
        tokens = size_t(sink.next - buffer.data());
        TrimLog(state, ++i);
    }
    state.counters["tokens"] = double(tokens);
    state.counters["time_per_token"] =
        benchmark::Counter(double(tokens) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A default feed, or a stream whose inlet is connected under reverse flow.
template <bool connected>
void MaterialStreamCycle(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    auto& s = dynamic_cast<QX_MATERIALSTREAM&>(*MATERIALSTREAMFactory());
    QX_LOGICALPARAMETER reverse{true};
    if (connected) {
        Fix(s.IN_F.m_IsConnected, "true");
        Fix(s.PDRIVEN, "true");
        Fix(reverse, "true");
        s.GLOBALRFLOW.HostLink(&reverse);
    }
    bench::LinkGlobals(s);
    StreamCycle(state, s, names);
    s.GLOBALRFLOW.HostLink(nullptr);
    s.Release();
}
BENCHMARK(MaterialStreamCycle<false>)->Name("MaterialStream/Feed/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(MaterialStreamCycle<true>)->Name("MaterialStream/ConnectedReverse/Cycle")->RangeMultiplier(10)->Range(10, 1000);

}  // namespace

// A polymer feed stream created, registered, sized and assigned as a host settles it: three rounds
// with the distribution on (100 points), two sites, two segments and attributes of every kind.
void PolymerStreamSettle(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    auto texts = [](std::initializer_list<const char*> items) {
        KWValue set = QX_StrSetValue(nullptr);
        for (const char* item : items) set += item;
        return set;
    };
    const KWValue segments = texts({"S1", "S2"});
    const KWValue sites = texts({"2"});
    const KWValue polymer =
        texts({"ZMOM", "SMOM", "SFLOW", "LSFLOW", "LEFLOW", "SZMOM", "SSMOM", "SSFLOW", "LSSFLOW", "LSEFLOW"});
    const KWValue catalyst = texts({"CPSFLOW", "CVSFLOW"});
    int64_t i = 0;
    for (auto _ : state) {
        auto& s = dynamic_cast<QX_POLYMERSTREAM&>(*POLYMERSTREAMFactory());
        bench::LinkGlobals(s);
        Fix(*s.DISTRIBUTION, "On");
        Fix(s.POLYMER_IN_STREAM, "Yes");
        QX_ComponentListOptionArray& options = s.m_ComponentList.Options();
        options.HostSetOption("Segments", segments);
        options.HostSetOption("SITES", sites);
        options.HostSetOption("POLY-ATT", polymer);
        options.HostSetOption("CATA-ATT", catalyst);
        ForEachModel(s, 0, [&](QX_ModelType& m, int) {
            if (auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(m.ComponentList())) list->Components().HostSetContents(names);
        });
        for (int round = 0; round < 3; ++round) StreamRound(s, names);
        s.Release();
        TrimLog(state, ++i);
    }
    state.counters["per_component"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PolymerStreamSettle)->Name("PolymerStream/Settle")->RangeMultiplier(10)->Range(10, 1000);

// The full cycle of a settled polymer feed with two sites, three segments, every attribute selected,
// derived attributes and the distribution on.
void PolymerStreamAttributesCycle(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0), {"HDPE", "TICL4", "ETHYLENE", "HEXANE"});
    auto texts = [](std::initializer_list<const char*> items) {
        KWValue set = QX_StrSetValue(nullptr);
        for (const char* item : items) set += item;
        return set;
    };
    auto& s = dynamic_cast<QX_POLYMERSTREAM&>(*POLYMERSTREAMFactory());
    bench::LinkGlobals(s);
    Fix(*s.DISTRIBUTION, "On");
    Fix(*s.POLYMERSTREAMATTS, "Yes");
    Fix(s.POLYMER_IN_STREAM, "Yes");
    QX_ComponentListOptionArray& options = s.m_ComponentList.Options();
    options.HostSetOption("Segments", texts({"ETHYLENE", "PROPYLENE", "STYRENE"}));
    options.HostSetOption("SITES", texts({"2"}));
    options.HostSetOption("Polymer", texts({"HDPE"}));
    options.HostSetOption("Catalyst", texts({"TICL4"}));
    options.HostSetOption(
        "POLY-ATT", texts({"ZMOM", "SFLOW", "SMOM", "TMOM", "LCB", "SCB", "FRAGFLOW", "HTHFLOW", "LSMOM", "CIS-FLOW",
                           "TRANSFLO", "TDBFLOW", "XFLOW", "LSFLOW", "LEFLOW", "SZMOM", "SSFLOW", "SSMOM", "STMOM",
                           "SLCB", "SSCB", "SATFLOW", "LSSFLOW", "LSEFLOW", "LSSMOM", "ASSFLOW", "ASEFLOW", "ASSMOM",
                           "DSSFLOW", "DSEFLOW", "DSSMOM"}));
    options.HostSetOption("CATA-ATT", texts({"CPSFLOW", "CDSFLOW", "CVSFLOW", "CISFLOW", "P0FLOW", "PT0FLOW", "CIONFLOW"}));
    StreamCycle(state, s, names);
    s.Release();
}

// The full cycle of a feed with the defaults, or of a stream whose inlet is connected.
template <bool connected>
void PolymerStreamCycle(benchmark::State& state) {
    const KWValue names = bench::ComponentNames(state.range(0));
    auto& s = dynamic_cast<QX_POLYMERSTREAM&>(*POLYMERSTREAMFactory());
    if (connected) Fix(s.IN_F.m_IsConnected, "true");
    bench::LinkGlobals(s);
    StreamCycle(state, s, names);
    s.Release();
}
BENCHMARK(PolymerStreamAttributesCycle)->Name("PolymerStream/Attributes/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(PolymerStreamCycle<false>)->Name("PolymerStream/Feed/Cycle")->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(PolymerStreamCycle<true>)->Name("PolymerStream/Connected/Cycle")->RangeMultiplier(10)->Range(10, 1000);

BENCHMARK_MAIN();
