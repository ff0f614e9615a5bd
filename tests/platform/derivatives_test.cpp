// Every derivative the stand-in routine libraries return (jqp, QXPropMod, tessel, and the procedure
// template's test routine) against central differences of the same routine's own values, called by
// name as the host calls them, inside a properties call over the row's components.
//
// The difference: Richardson's extrapolation of central differences, D = (4 D(h/2) - D(h)) / 3, with
// h = 1e-4 max(|v|, floor) for an input value v (temperatures: floor 100 K, so steps of 0.01 K near
// ambient; pressures, fractions and the other inputs: relative steps). Its truncation error is
// O((h / L)^4) for a function smooth on the scale L of its input: below 1e-12 of the derivative
// wherever L exceeds 1e-2 of the value (the Debye-Hueckel terms of a 5e-4 ion fraction have L near the
// fraction itself, still 1e-11). Its rounding error is about 3 eps |f| / h. So a row compares
//   |analytic - difference| <= rtol |difference| + 1e3 eps max(|f|, scale) / h
// with rtol 1e-7 for the closed forms (1e4 times the truncation bound, far below any wrong term) and
// 1e-6 where a routine's value is itself a converged iteration (the boiling points and flashes below:
// their roots and compositions converge to 1e-13 relative, which against the change a step of 1e-4
// makes in them can reach 1e-8 of the derivative); `scale` is the size of the terms of an output that
// can cancel to a small value (the stage residuals, the formation Gibbs energies over T). An input value of 0 is not moved: a fraction's derivative there can be one-sided (the
// mixing term's x ln x, an absent ion's square root). Kinks (the limiter's bounds, the phase factor's
// f = F = 0, a phase's change in the stable-phase entries) are kept away from.
//
// The flash, equilibrium-constant and electrolyte routines return no derivatives. Their values are
// checked against the derivatives of the routines they rest on: the bubble point's slopes against
// the K-values' (sum x K = 1), a single-phase flash's against the K-values' and the enthalpies', a
// two-phase flash's as the implicit function of its equations in them, an equilibrium constant's T
// slope against the enthalpies (van 't Hoff, and Gibbs-Helmholtz for the formation Gibbs energies),
// and the electrolyte residuals' slopes against the activity coefficients' (through jqidkll) and the
// enthalpies.
//
// Published values, where cheap (the physics tests check them at length): the standard enthalpy of
// combustion of methane to water vapour, -802.3 kJ/mol, and of reaction of NaCl(s) to its aqueous ions,
// +3.9 kJ/mol, from the NBS tables of chemical thermodynamic properties; liquid water's heat capacity at
// 25 C, 75.3 kJ/kmol/K, from the steam tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "jqp/flashing.h"
#include "routines/routine.h"
#include "ztvexp/objects.h"
#include "ztvexp/procedure.h"

namespace {

using Fractions = std::vector<double>;
using Names = std::vector<const char*>;
using Entry14 = void (*)(ROUTINE14_PARAMS);
using Entry16 = void (*)(ROUTINE16_PARAMS);

constexpr double kStep = 1e-4;
constexpr double kEps = std::numeric_limits<double>::epsilon();

// One input argument of a call.
struct Arg {
    enum Kind { Real, Reals, Integer, Text, Texts } kind = Real;
    std::vector<double> v = {};        // the real values
    double floor = 0.0;                // h = kStep max(|v|, floor)
    bool moved = true;                 // false: a handle or a selector, not a variable
    int64_t integer = 0;
    std::vector<std::string> texts = {};
    int64_t Values() const { return kind == Reals ? int64_t(v.size()) : kind == Texts ? int64_t(texts.size()) : 1; }
};
Arg T(double c) { return {.kind = Arg::Real, .v = {c}, .floor = 100.0}; }
Arg R(double v) { return {.kind = Arg::Real, .v = {v}}; }
Arg X(const Fractions& x) { return {.kind = Arg::Reals, .v = x}; }
Arg Fixed(double v) { return {.kind = Arg::Real, .v = {v}, .moved = false}; }
Arg Int(int64_t i) { return {.kind = Arg::Integer, .moved = false, .integer = i}; }
Arg Txt(const std::string& s) { return {.kind = Arg::Text, .moved = false, .texts = {s}}; }
Arg Txts(const std::vector<std::string>& s) { return {.kind = Arg::Texts, .moved = false, .texts = s}; }
using Args = std::vector<Arg>;

// The outputs: the sizes of each output argument (none for a scalar).
using Outputs = std::vector<std::vector<int64_t>>;
const Outputs kScalar{{}};
Outputs PerComponent(size_t n) { return {{int64_t(n)}}; }

// The host's component list around a call, as a properties call brackets it.
class Listed {
public:
    explicit Listed(const Names& names) : m_open(!names.empty()) {
        KWValue set;
        for (const char* n : names) set += n;
        m_list.Components().HostSetContents(set);
        if (m_open) m_list.BeginPropertiesCall();
    }
    ~Listed() {
        if (m_open) m_list.EndPropertiesCall();
    }
    // A setting of the list, as the host gives it (the split the polymer three-phase routines take).
    void Option(const char* name, const char* value) { m_list.Options().HostSetOption(name, KWValue::OfText(value)); }

private:
    QX_COMPONENTLISTNAME m_list;
    bool m_open;
};

struct Result {
    int64_t status = 0;
    std::vector<double> out;
    std::vector<double> d;   // d(output o)/d(input value i) at o * inputs + i
    Args written;            // the inputs as the routine left them
};

// Calls a routine by name as the procedure template does: one work array of 8-byte words, inputs then
// outputs, offsets from a base index of 1, sizes of the array inputs then of the outputs.
Result Call(const char* library, const char* entry, int form, const Args& args, const Outputs& outputs, bool derivatives) {
    std::vector<double> work;
    std::vector<int64_t> offsets, dims;
    int64_t nIn = 0, nOut = 0;
    auto word = [&](const void* bytes) {
        double w;
        std::memcpy(&w, bytes, 8);
        work.push_back(w);
    };
    for (const Arg& a : args) {
        offsets.push_back(int64_t(work.size()) + 1);
        nIn += a.Values();
        if (a.kind == Arg::Reals) dims.push_back(int64_t(a.v.size()));
        if (a.kind == Arg::Texts) dims.push_back(int64_t(a.texts.size()));
        if (a.kind == Arg::Real || a.kind == Arg::Reals) work.insert(work.end(), a.v.begin(), a.v.end());
        if (a.kind == Arg::Integer) word(&a.integer);
        if (a.kind == Arg::Text || a.kind == Arg::Texts)
            for (const std::string& s : a.texts) {
                char field[40];
                std::memset(field, ' ', 40);
                std::memcpy(field, s.data(), std::min<size_t>(s.size(), 40));
                for (int k = 0; k < 5; ++k) word(field + 8 * k);
            }
    }
    const size_t firstOutputDim = dims.size();
    for (const auto& o : outputs) {
        offsets.push_back(int64_t(work.size()) + 1);
        int64_t count = 1;
        for (int64_t s : o) dims.push_back(s), count *= s;
        nOut += count;
        work.resize(work.size() + size_t(count), 0.0);
    }
    dims.push_back(0);   // a valid address when no argument has a size
    std::string error;
    void* symbol = ztv::FindRoutineSymbol(library, entry, &error);
    EXPECT_TRUE(symbol) << error;
    Result r;
    r.status = -99;
    if (!symbol) return r;
    int64_t kind = derivatives ? 4 : 0, status = 0, routineWord = 1, nReals = 1;
    double reals[1] = {0.0};
    std::vector<double> d(size_t(nOut * nIn), std::nan(""));
    const size_t nInputs = args.size();
    if (form == 16) {
        std::vector<int64_t> rows, cols;
        for (int64_t o = 0; o < nOut; ++o)
            for (int64_t i = 0; i < nIn; ++i) rows.push_back(o + 1), cols.push_back(i + 1);
        int64_t count = int64_t(rows.size()), scratch = 0;
        reinterpret_cast<Entry16>(symbol)(&kind, work.data(), dims.data(), work.data(), &dims[firstOutputDim], offsets.data(),
                                          &offsets[nInputs], &routineWord, reals, &nReals, &count, rows.data(),
                                          cols.data(), &scratch, d.data(), &status);
    } else {
        reinterpret_cast<Entry14>(symbol)(work.data(), dims.data(), work.data(), &dims[firstOutputDim], offsets.data(),
                                          &offsets[nInputs], &status, &routineWord, reals, &nReals, d.data(), &nOut,
                                          &nIn, &kind);
    }
    r.status = status;
    r.out.assign(work.begin() + (offsets[nInputs] - 1), work.end());
    r.d = std::move(d);
    r.written = args;
    for (size_t j = 0; j < nInputs; ++j)
        if (args[j].kind == Arg::Real || args[j].kind == Arg::Reals)
            for (size_t k = 0; k < args[j].v.size(); ++k) r.written[j].v[k] = work[size_t(offsets[j] - 1) + k];
    return r;
}

// ---- the table --------------------------------------------------------------------------------------

struct Case {
    std::string label;
    Args args;
};

struct Row {
    const char* library;
    const char* entry;
    Names components;   // none: no list open
    Outputs outputs;
    std::vector<Case> cases;
    double rtol = 1e-7;
    double scale = 0.0;   // of an output's terms that may cancel
    int form = 14;
};

// States of a phase: T (C), P (bar), a composition and a second one.
struct State {
    const char* label;
    double t, p;
    Fractions x, x2;
};

const Names kOrganics{"BENZENE", "TOLUENE", "ETHANOL"};
const Names kAir{"NITROGEN", "OXYGEN", "WATER", "CO2"};
const Names kLight{"METHANE", "PROPANE"};
const Names kBrine{"WATER", "NA+", "CL-", "NACL", "ETHANOL"};
const Names kAqueous{"WATER", "BENZENE"};
const Names kAlcohol{"WATER", "ETHANOL", "HEXANE"};
const Names kSolvents{"WATER", "METHANOL", "ACETONE", "AMMONIA", "N-PENTANE", "H2S"};
const Names kHeavy{"BENZENE", "TOLUENE", "HEXANE"};

// A liquid, a vapour, and the incipient phase of a two-phase state (fractions that do not sum to 1),
// of each mixture.
const std::vector<State> kOrganicStates{{"organic liquid", 25.0, 1.0, {0.3, 0.5, 0.2}, {0.1, 0.1, 0.8}},
                                        {"organic vapour", 150.0, 2.0, {0.3, 0.5, 0.2}, {0.6, 0.3, 0.1}},
                                        {"organic incipient", 95.0, 1.0, {0.5, 0.2, 0.45}, {0.2, 0.7, 0.05}}};
const std::vector<State> kAirStates{{"humid air", 150.0, 1.0, {0.7, 0.18, 0.1, 0.02}, {0.75, 0.2, 0.03, 0.02}},
                                    {"aerated water", 25.0, 5.0, {1e-5, 5e-6, 0.99998, 5e-6}, {2e-5, 1e-5, 0.99996, 1e-5}}};
// Propane at 0.9 of its critical temperature, where Watson's and Rackett's terms curve most.
const std::vector<State> kLightStates{{"propane near Tc", 60.0, 20.0, {0.05, 0.95}, {0.2, 0.8}}};
const std::vector<State> kBrineStates{{"brine", 25.0, 1.0, {0.8, 0.05, 0.05, 0.01, 0.09}, {0.9, 0.02, 0.03, 0.0, 0.05}},
                                      {"dilute brine", 60.0, 1.0, {0.7, 5e-4, 6e-4, 1e-4, 0.2989}, {0.95, 1e-3, 1e-3, 0.0, 0.048}}};
// Water with ethanol (the fitted pair) and a little hexane (the regular-solution pairs, far from ideal).
const std::vector<State> kAlcoholStates{{"aqueous ethanol", 80.0, 1.0, {0.5, 0.49, 0.01}, {0.35, 0.6, 0.05}},
                                        {"near the azeotrope", 78.0, 1.0, {0.1, 0.894, 0.006}, {0.11, 0.88, 0.01}}};
// Water with solvents it mixes with, a dissolved gas and an alkane of the estimated pairs, in and
// across the top of the heat-capacity correlations' ranges (pentane's 390 K, acetone's 329 K).
const std::vector<State> kSolventStates{{"aqueous solvents", 40.0, 3.0, {0.6, 0.15, 0.15, 0.05, 1e-4, 0.0499}, {0.3, 0.2, 0.2, 0.2, 0.05, 0.05}},
                                        {"hot solvents", 115.0, 20.0, {0.5, 0.2, 0.2, 0.05, 0.03, 0.02}, {0.4, 0.2, 0.2, 0.1, 0.05, 0.05}}};
// Water in liquid methane, inside the blend of methane's vapour curve into Wagner's form and inside
// Wagner's own range: its T derivatives to the third enter the pair's excess enthalpy through Henry's
// tau.
const Names kCryogen{"METHANE", "WATER"};
const std::vector<State> kCryogenStates{{"methane's blend", -150.0, 5.0, {0.999, 0.001}, {0.99, 0.01}},
                                        {"methane's Wagner curve", -130.0, 10.0, {0.998, 0.002}, {0.99, 0.01}}};
// Hydrogen in liquid methane where the cubic's share of the liquid rises with the hydrogen, inside
// the share in T, and where methane's anchor fades in a liquid of 0.3 hydrogen.
const Names kHydrogen{"HYDROGEN", "METHANE"};
const std::vector<State> kHydrogenStates{{"inside the share in T", -153.0, 20.0, {0.05, 0.95}, {0.7, 0.3}},
                                         {"methane's anchor fading", -145.0, 300.0, {0.3, 0.7}, {0.8, 0.2}}};
// A heavy liquid (Tm 563 K) where its H and S join the anchored cubic's, and inside its share in T and
// its anchors' fade.
const std::vector<State> kHeavyStates{{"heavy liquid joining the cubic", 121.0, 300.0, {0.4, 0.4, 0.2}, {0.3, 0.5, 0.25}},
                                      {"heavy liquid near its Tm", 245.0, 100.0, {0.4, 0.4, 0.2}, {0.45, 0.35, 0.2}}};
// Acetone with methanol (Tc 508 and 513 K), each pure liquid where its H and S join its anchored
// cubic, and both inside their fugacities' share far above their Pc.
const Names kHeavyPolar{"ACETONE", "METHANOL"};
const std::vector<State> kHeavyPolarStates{{"heavy polar liquid joining the cubic", 90.0, 50.0, {0.4, 0.6}, {0.55, 0.45}},
                                           {"heavy polar liquid inside the share", 197.0, 150.0, {0.6, 0.4}, {0.5, 0.5}}};
// Propane with hexane (Tm 439 K at half each) where their H and S join the anchored cubic's, with a
// little hexane where the light liquid's share gives way to the heavy one's, and near Tm inside the
// share in T.
const Names kJoined{"PROPANE", "HEXANE"};
const std::vector<State> kJoinedStates{{"light and heavy joining the cubic", 40.0, 100.0, {0.5, 0.5}, {0.6, 0.4}},
                                       {"a little heavy in the light", 10.0, 50.0, {0.95, 0.05}, {0.9, 0.1}},
                                       {"light and heavy near their Tm", 140.0, 150.0, {0.6, 0.4}, {0.7, 0.3}},
                                       {"a little light in the heavy", 152.0, 100.0, {0.05, 0.95}, {0.1, 0.9}}};
// A little propane in hexane and octane (Tm 530 K, past hexane's Tc), where their anchors go over to the
// heavy liquid's, hexane's faded by its own Tc.
const Names kJoinedHeavy{"PROPANE", "HEXANE", "N-OCTANE"};
const std::vector<State> kJoinedHeavyStates{{"a little light in two heavy", 133.0, 100.0, {0.04, 0.5, 0.46}, {0.1, 0.5, 0.4}}};
// Ethane with octane, a fifth of ethane (Tm 516 K), where the gas has lowered both joins' starts
// partway: its H and S joining the anchored cubic at -70 C and inside the share in T at 120 C.
const Names kGas{"ETHANE", "N-OCTANE"};
const std::vector<State> kGasStates{{"a gas and heavy joining the cubic", -70.0, 50.0, {0.2, 0.8}, {0.3, 0.7}},
                                    {"a gas and heavy inside the share", 120.0, 100.0, {0.2, 0.8}, {0.25, 0.75}}};
// A little methane in hexane (Tm 495 K), its depth most of the way to the full shift: its H and S
// joining the anchored cubic at -65 C, and inside the share in T at 100 C.
const Names kMethane{"METHANE", "HEXANE"};
const std::vector<State> kMethaneStates{{"a little methane joining the cubic", -65.0, 50.0, {0.04, 0.96}, {0.1, 0.9}},
                                        {"a little methane inside the share", 100.0, 100.0, {0.04, 0.96}, {0.06, 0.94}}};
const std::vector<State> kAqueousStates{{"water-rich", 25.0, 1.0, {1 - 4.1e-4, 4.1e-4}, {2.7e-3, 1 - 2.7e-3}},
                                        {"benzene-rich", 80.0, 1.5, {2.7e-3, 1 - 2.7e-3}, {1 - 4.1e-4, 4.1e-4}},
                                        {"benzene-rich far above its vapour pressure, joining its cubic", 120.0, 200.0,
                                         {2.7e-3, 1 - 2.7e-3}, {1 - 4.1e-4, 4.1e-4}}};

// The argument lists of the entries' shapes, at each state.
using Shape = std::function<Args(const State&)>;
const Shape kTPx = [](const State& s) { return Args{T(s.t), R(s.p), X(s.x)}; };
const Shape kTPxy = [](const State& s) { return Args{T(s.t), R(s.p), X(s.x), X(s.x2)}; };
const Shape kTP = [](const State& s) { return Args{T(s.t), R(s.p)}; };
// The polymer forms: zeroth moment, segment flows and second moment after the composition.
const Shape kPolymer = [](const State& s) { return Args{T(s.t), R(s.p), X(s.x), R(0.01), X({0.3, 0.2}), R(2.0)}; };
const Shape kPolymerY = [](const State& s) {
    return Args{T(s.t), R(s.p), X(s.x), R(0.01), X({0.3, 0.2}), R(2.0), X(s.x2)};
};

std::vector<Case> Cases(const std::vector<State>& states, const Shape& shape) {
    std::vector<Case> cases;
    for (const State& s : states) cases.push_back({s.label, shape(s)});
    return cases;
}

// Rows of one entry over every mixture's states.
struct Mixtures {
    Names components;
    const std::vector<State>* states;
};
std::vector<Row> Over(const char* library, const char* entry, const std::vector<Mixtures>& mixtures, const Shape& shape,
                      bool perComponent = false, double rtol = 1e-7) {
    std::vector<Row> rows;
    for (const Mixtures& m : mixtures)
        rows.push_back({library, entry, m.components, perComponent ? PerComponent(m.components.size()) : kScalar,
                        Cases(*m.states, shape), rtol});
    return rows;
}

// The organic liquid compressed far past the aromatics' vapour pressures (their compression term in
// full) and where that term comes in, 5-10 bar above it.
const std::vector<State> kCompressedStates{{"compressed organic liquid", 60.0, 80.0, {0.3, 0.5, 0.2}, {0.1, 0.1, 0.8}},
                                           {"organic liquid, compression coming in", 60.0, 8.0, {0.3, 0.5, 0.2}, {0.1, 0.1, 0.8}}};
const std::vector<Mixtures> kFluids{{kOrganics, &kOrganicStates}, {kAir, &kAirStates}, {kLight, &kLightStates}};
const std::vector<Mixtures> kLiquids{{kOrganics, &kOrganicStates}, {kAir, &kAirStates},   {kLight, &kLightStates},
                                     {kBrine, &kBrineStates},       {kAqueous, &kAqueousStates}, {kAlcohol, &kAlcoholStates},
                                     {kSolvents, &kSolventStates}, {kHeavy, &kHeavyStates},     {kJoined, &kJoinedStates},
                                     {kJoinedHeavy, &kJoinedHeavyStates}, {kGas, &kGasStates}, {kOrganics, &kCompressedStates},
                                     {kMethane, &kMethaneStates}, {kHeavyPolar, &kHeavyPolarStates}};
const std::vector<State> kSolidStates{{"solids", 25.0, 1.0, {0.5, 0.3, 0.2}, {}},
                                          {"hot solids", 400.0, 3.0, {0.2, 0.1, 0.7}, {}}};
const std::vector<Mixtures> kSolids{{{"COAL", "ASH", "NACL"}, &kSolidStates}};

std::vector<Row> Table() {
    std::vector<Row> rows;
    auto add = [&](std::vector<Row> more) { rows.insert(rows.end(), more.begin(), more.end()); };
    // jqp's phase properties: densities, enthalpies, heat capacities, entropies, Gibbs energies.
    for (const char* e : {"KW55IF_jqidlmx", "KW55IF_jqidldx", "KW55IF_jqidlhx", "KW55IF_jqidlcp", "KW55IF_jqidlcv",
                          "KW55IF_jqidlsx", "KW55IF_jqidlgx"})
        add(Over("jqp", e, kLiquids, kTPx));
    for (const char* e : {"KW55IF_jqidvmx", "KW55IF_jqidvdx", "KW55IF_jqidvhx", "KW55IF_jqidvcp", "KW55IF_jqidvcv",
                          "KW55IF_jqidvsx", "KW55IF_jqidvgx"})
        add(Over("jqp", e, kFluids, kTPx));
    // The hydrogen liquid's Cp scatters by some 2e-11 of itself from T to T (its cubic's root), which
    // differences at a step of 1e-4 of T carry into dCp/dT as up to 3e-7 of it.
    for (const char* e : {"KW55IF_jqidlhx", "KW55IF_jqidlcp", "KW55IF_jqidlsx", "KW55IF_jqidlgx"}) {
        add(Over("jqp", e, {{kCryogen, &kCryogenStates}}, kTPx));
        add(Over("jqp", e, {{kHydrogen, &kHydrogenStates}}, kTPx, false, 1e-6));
    }
    add(Over("jqp", "KW55IF_jqid0kx", {{kHydrogen, &kHydrogenStates}}, kTPxy, true));
    add(Over("jqp", "KW55IF_jqidlfu", {{kHydrogen, &kHydrogenStates}}, kTPx, true));
    // Each component in its own stable phase, away from where one changes phase.
    for (const char* e : {"KW55IF_jqi2ex", "KW55IF_jqi2sx"}) add(Over("jqp", e, {{kOrganics, &kOrganicStates}}, kTPx));
    for (const char* e : {"KW55IF_jqismx", "KW55IF_jqismxci", "KW55IF_jqisdx", "KW55IF_jqisex", "KW55IF_jqisexci",
                          "KW55IF_jqissx", "KW55IF_jqisgx"})
        add(Over("jqp", e, kSolids, kTPx));
    for (const char* e : {"KW55IF_jqipden", "KW55IF_jqipenth", "KW55IF_jqipcp", "KW55IF_jqipent", "KW55IF_jqipdenv",
                          "KW55IF_jqipenthv"})
        add(Over("jqp", e, {{kOrganics, &kOrganicStates}}, kPolymer));
    // Free water, whatever the list.
    const std::vector<State> water{{"cold water", 5.0, 1.0, {}, {}}, {"hot water", 180.0, 12.0, {}, {}}};
    for (const char* e : {"KW55IF_jqidlmw", "KW55IF_jqidlhw", "KW55IF_jqidlsw"}) add(Over("jqp", e, {{kAir, &water}}, kTP));
    // K-values, fugacity coefficients and liquid-liquid K-values; the activity model is a black box
    // through them, brines included.
    add(Over("jqp", "KW55IF_jqid0kx", kLiquids, kTPxy, true));
    add(Over("jqp", "KW55IF_jqidlfu", kLiquids, kTPx, true));
    add(Over("jqp", "KW55IF_jqidvfu", kFluids, kTPx, true));
    add(Over("jqp", "KW55IF_jqidkll", kLiquids, kTPxy, true));
    add(Over("jqp", "KW55IF_jqipkvl", {{kOrganics, &kOrganicStates}, {kBrine, &kBrineStates}}, kPolymerY, true));
    add(Over("jqp", "KW55IF_jqipkll", {{kAqueous, &kAqueousStates}, {kBrine, &kBrineStates}}, kPolymerY, true));
    // Transport.
    for (const char* e : {"KW55IF_jqidlvx", "KW55IF_jqidlkx", "KW55IF_jqidltx"}) add(Over("jqp", e, kLiquids, kTPx));
    for (const char* e : {"KW55IF_jqidvvx", "KW55IF_jqidvkx"}) add(Over("jqp", e, kFluids, kTPx));
    for (const char* e : {"KW55IF_jqipvisc", "KW55IF_JQIPLKX"}) add(Over("jqp", e, {{kOrganics, &kOrganicStates}}, kPolymer));
    add(Over("jqp", "KW55IF_jqiltxy", {{kOrganics, &kOrganicStates}, {kLight, &kLightStates}}, kTPxy));
    add(Over("jqp", "KW55IF_jqidldc", {{kOrganics, &kOrganicStates}, {kAqueous, &kAqueousStates}}, kTPx, true));
    add(Over("jqp", "KW55IF_jqidvdc", kFluids, kTPx, true));
    // Solids splits: amounts and the number of solids.
    rows.push_back({"jqp", "KW55IF_sasolfrac", {}, kScalar,
                    {{"two solids of four", {X({2.0, 1.0, 3.0, 0.5}), Int(2)}}, {"all solid", {X({2.0, 1.0}), Int(2)}}}});
    rows.push_back({"jqp", "KW55IF_sasolsplt", {}, {{2}, {2}, {}}, {{"two solids of four", {X({2.0, 1.0, 3.0, 0.5}), Int(2)}}}});
    rows.push_back({"jqp", "KW55IF_sasolsplt", {}, {{1}, {2}, {}}, {{"one solid of three", {X({0.2, 1.0, 3.0}), Int(1)}}}});
    // tessel's utilities, away from their kinks.
    rows.push_back({"tessel", "KW55IF_spphasef", {}, kScalar,
                    {{"both present", {R(0.3), R(0.5)}}, {"one negative", {R(-0.2), R(0.7)}}, {"one absent", {R(0.4), R(1e-3)}}}});
    rows.push_back({"tessel", "ZTV13_spPow", {}, kScalar,
                    {{"c > eps", {R(2.0), R(1.5), R(1e-2)}}, {"c < eps", {R(-1e-3), R(0.7), R(1e-2)}}}, 1e-7, 0.0, 16});
    rows.push_back({"tessel", "KW55IF_splim", {}, kScalar,
                    {{"inside", {R(0.5), R(0.1), R(0.9)}}, {"below", {R(-0.5), R(0.1), R(0.9)}}, {"above", {R(1.5), R(0.1), R(0.9)}}}});
    rows.push_back({"tessel", "KW55IF_splmtd", {}, kScalar,
                    {{"countercurrent", {R(150.0), R(90.0), R(20.0), R(60.0), Txt("Countercurrent")}},
                     {"cocurrent", {R(150.0), R(90.0), R(20.0), R(60.0), Txt("Cocurrent")}},
                     {"nearly even", {R(150.0), R(100.0), R(50.0), R(100.0 + 1e-3), Txt("Countercurrent")}},
                     {"even to 1e-7", {R(150.0), R(100.0), R(50.0), R(100.0 + 5e-6), Txt("Countercurrent")}},
                     {"even", {R(150.0), R(100.0), R(50.0), R(100.0), Txt("Countercurrent")}}}});
    // The procedure template's own test routine: every input a real.
    rows.push_back({"testroutines", "TST_quad", {}, {{}, {}}, {{"three inputs", {R(0.5), R(-2.0), R(3.0)}}}});
    // QXPropMod's evaluators over the reference data set (a handle that names none), off its anchor.
    const Names three{"A", "B", "C"};
    auto local = [&](const char* e, Outputs outputs, std::function<Args(double t, double p, const Fractions& x)> shape) {
        Row row{"QXPropMod", e, three, outputs, {}};
        for (auto [t, p] : {std::pair{80.0, 3.0}, {-20.0, 0.5}}) row.cases.push_back({"local model", shape(t, p, {0.2, 0.3, 0.5})});
        rows.push_back(row);
    };
    const double none = 0.0;
    local("KW55IF_jqpldx", kScalar, [&](double t, double, const Fractions&) { return Args{T(t), Fixed(none), Int(2)}; });
    local("KW55IF_jqpwdx", kScalar, [&](double t, double, const Fractions&) { return Args{T(t), Fixed(none)}; });
    local("KW55IF_jqpvmx", kScalar, [&](double t, double p, const Fractions&) { return Args{T(t), R(p), Fixed(none)}; });
    local("KW55IF_jqp0wx", kScalar, [&](double, double, const Fractions& x) { return Args{X(x), Fixed(none)}; });
    local("KW55IF_jqplex", kScalar, [&](double t, double, const Fractions& x) { return Args{T(t), X(x), Fixed(none), Int(1)}; });
    local("KW55IF_jqpvex", kScalar, [&](double t, double p, const Fractions& x) { return Args{T(t), R(p), X(x), Fixed(none)}; });
    local("KW55IF_jqpwex", kScalar, [&](double t, double, const Fractions&) { return Args{T(t), Fixed(none)}; });
    local("KW55IF_jqplsx", kScalar, [&](double t, double, const Fractions& x) { return Args{T(t), X(x), Fixed(none)}; });
    local("KW55IF_jqpvsx", kScalar, [&](double t, double p, const Fractions& x) { return Args{T(t), R(p), X(x), Fixed(none)}; });
    local("KW55IF_jqpwsx", kScalar, [&](double t, double, const Fractions&) { return Args{T(t), Fixed(none)}; });
    local("KW55IF_jqp0kx", PerComponent(3), [&](double t, double p, const Fractions&) { return Args{T(t), R(p), Fixed(none), Int(2)}; });
    local("KW55IF_jqp0kw", kScalar, [&](double t, double p, const Fractions&) { return Args{T(t), R(p), Fixed(none)}; });
    local("KW55IF_jqpkll", PerComponent(3), [&](double t, double, const Fractions&) { return Args{T(t), Fixed(none)}; });
    local("KW55IF_jqpklw", kScalar, [&](double t, double, const Fractions&) { return Args{T(t), Fixed(none)}; });
    // The stage relations: on jqp's K-values (array forms) and on the data set's (local forms).
    for (const auto& [names, states] : {Mixtures{kOrganics, &kOrganicStates}, Mixtures{kBrine, &kBrineStates}}) {
        const size_t n = names.size();
        const Fractions eff(n, 0.9), yin(n, 0.1);
        Row d{"QXPropMod", "KW55IF_spykxD", names, PerComponent(n), {}, 1e-7, 1.0};
        Row w{"QXPropMod", "KW55IF_spykxw", names, PerComponent(n), {}, 1e-7, 1.0};
        Row md{"QXPropMod", "KW55IF_spykx_murphreeD", names, PerComponent(n), {}, 1e-7, 1.0};
        Row mw{"QXPropMod", "KW55IF_spykx_murphreew", names, PerComponent(n), {}, 1e-7, 1.0};
        for (const State& s : *states) {
            d.cases.push_back({s.label, {X(s.x2), X(s.x), X(eff), R(0.05), T(s.t), R(s.p), Txt("VL")}});
            w.cases.push_back({s.label, {X(s.x2), X(s.x), X(eff), T(s.t), R(s.p)}});
            md.cases.push_back({s.label, {X(s.x2), X(s.x), X(eff), R(0.05), X(yin), T(s.t), R(s.p), Txt("VL")}});
            mw.cases.push_back({s.label, {X(s.x2), X(s.x), X(eff), X(yin), T(s.t), R(s.p)}});
        }
        rows.insert(rows.end(), {d, w, md, mw});
    }
    rows.push_back({"QXPropMod", "KW55IF_spykxl", three, kScalar,
                    {{"local stage", {R(0.4), R(0.3), R(0.8), R(0.1), T(60.0), R(2.0), Txt("b"), Fixed(none), Int(1)}}}, 1e-7, 1.0});
    rows.push_back({"QXPropMod", "KW55IF_spykx_murphreel", three, kScalar,
                    {{"local stage", {R(0.4), R(0.3), R(0.8), R(0.1), R(0.05), T(60.0), R(2.0), Txt("C"), Fixed(none), Int(2)}}},
                    1e-7, 1.0});
    return rows;
}

std::string Describe(const Row& row, const Case& c) { return std::string(row.library) + " " + row.entry + " at " + c.label; }

TEST(RoutineDerivatives, MatchDifferencesOfTheRoutinesOwnValues) {
    for (const Row& row : Table()) {
        const Listed list(row.components);
        for (const Case& c : row.cases) {
            const std::string where = Describe(row, c);
            const Result at = Call(row.library, row.entry, row.form, c.args, row.outputs, true);
            ASSERT_EQ(at.status, 0) << where;
            const size_t nOut = at.out.size(), nIn = at.d.size() / std::max<size_t>(nOut, 1);
            int64_t value = 0;
            for (size_t j = 0; j < c.args.size(); ++j) {
                const Arg& a = c.args[j];
                for (int64_t k = 0; k < a.Values(); ++k, ++value) {
                    if (!a.moved || (a.kind != Arg::Real && a.kind != Arg::Reals)) continue;
                    const double v = a.v[size_t(k)], h = kStep * std::fmax(std::fabs(v), a.floor);
                    if (h == 0) continue;
                    auto values = [&](double step) {
                        Args moved = c.args;
                        moved[j].v[size_t(k)] = v + step;
                        const Result r = Call(row.library, row.entry, row.form, moved, row.outputs, false);
                        EXPECT_EQ(r.status, 0) << where << " moved " << j << "," << k;
                        return r.out;
                    };
                    const std::vector<double> up = values(h), down = values(-h), up2 = values(h / 2), down2 = values(-h / 2);
                    for (size_t o = 0; o < nOut; ++o) {
                        const double coarse = (up[o] - down[o]) / (2 * h), fine = (up2[o] - down2[o]) / h;
                        const double difference = (4 * fine - coarse) / 3;
                        const double analytic = at.d[o * nIn + size_t(value)];
                        const double size = std::max({std::fabs(up[o]), std::fabs(down[o]), row.scale});
                        const double tolerance = row.rtol * std::fabs(difference) + 1e3 * kEps * size / h;
                        EXPECT_NEAR(analytic, difference, tolerance)
                            << where << ": d(output " << o << ")/d(input " << j << "[" << k << "] = " << v << ")";
                    }
                }
            }
        }
    }
}

// ---- the routines without derivatives, against those of the routines they rest on -----------------

constexpr double kR = 8314.462618;   // J/kmol/K
constexpr double kGJ = 1e9;          // J per GJ

// Output o of a call's values.
double Value(const char* library, const char* entry, const Args& args, const Outputs& outputs, size_t o = 0) {
    const Result r = Call(library, entry, 14, args, outputs, false);
    EXPECT_EQ(r.status, 0) << library << " " << entry;
    return o < r.out.size() ? r.out[o] : std::nan("");
}

// The Richardson-extrapolated central difference of f at v, as the table's rows take it, with its
// rounding floor (`scale`: the size of terms of f that cancel).
struct Slope {
    double d, noise;
};
Slope Difference(const std::function<double(double)>& f, double v, double floor = 0.0, double scale = 0.0) {
    const double h = kStep * std::fmax(std::fabs(v), floor);
    const double up = f(v + h), down = f(v - h);
    const double d = (4 * (f(v + h / 2) - f(v - h / 2)) / h - (up - down) / (2 * h)) / 3;
    return {d, 1e3 * kEps * std::max({std::fabs(up), std::fabs(down), scale}) / h};
}

// A derivative of a converged iteration's result (rtol 1e-6, as the header says) or of closed forms.
void ExpectSlope(double analytic, const Slope& difference, double rtol, const std::string& what) {
    EXPECT_NEAR(analytic, difference.d, rtol * std::fabs(difference.d) + difference.noise) << what;
}

Fractions Unit(size_t n, size_t i) {
    Fractions e(n, 0.0);
    e[i] = 1.0;
    return e;
}

// The ideal-gas enthalpy of each pure component at t (J/kmol), as jqidvhx gives it at a pressure so
// low (1e-7 bar) that the real vapour's departure from the ideal gas is below the comparisons' digits.
Fractions GasEnthalpies(size_t n, double t) {
    Fractions h(n);
    for (size_t i = 0; i < n; ++i) h[i] = Value("jqp", "KW55IF_jqidvhx", {T(t), R(1e-7), X(Unit(n, i))}, kScalar) * kGJ;
    return h;
}

// van 't Hoff: d ln K / dT = dH / (R T^2), dH the reaction's enthalpy from the enthalpy entry; and
// Gibbs-Helmholtz for the formation Gibbs energies, d(G_i / T) / dT = -H_i / T^2.
TEST(RoutineDerivatives, EquilibriumConstantsFollowTheEnthalpies) {
    const struct {
        Names components;
        Fractions nu;
        std::vector<double> temperatures;
        double kJPerMolAt25;   // published
    } reactions[] = {{{"METHANE", "OXYGEN", "CO2", "WATER"}, {-1, -2, 1, 2}, {25.0, 500.0, 1000.0}, -802.3},
                     {{"NACL", "NA+", "CL-"}, {-1, 1, 1}, {25.0, 80.0}, 3.9}};
    for (const auto& r : reactions) {
        const Listed list(r.components);
        const size_t n = r.nu.size();
        for (double t : r.temperatures) {
            const std::string where = std::string(r.components[0]) + " reaction at " + std::to_string(t) + " C";
            const double tk = t + 273.15;
            const Fractions h = GasEnthalpies(n, t);
            double dh = 0.0;
            for (size_t i = 0; i < n; ++i) dh += r.nu[i] * h[i];
            auto lnK = [&](double tt) { return std::log(Value("jqp", "KW55IF_jqikeq_elec", {T(tt), X(r.nu)}, kScalar)); };
            ExpectSlope(dh / (kR * tk * tk), Difference(lnK, t, 100.0), 1e-7, where);
            // The other forms give the same constant; the initialiser writes its logarithm back.
            const double k = std::exp(lnK(t));
            EXPECT_DOUBLE_EQ(Value("jqp", "KW55IF_jqikrxn_elec", {T(t), R(0.5), X(r.nu)}, kScalar), k) << where;
            const Result init = Call("jqp", "KW55IF_jqikrxn_init", 14, {T(t), R(0.5), R(0.0), X(r.nu)}, kScalar, false);
            EXPECT_DOUBLE_EQ(init.out[0], k) << where;
            EXPECT_DOUBLE_EQ(init.written[2].v[0], std::log(k)) << where;
            for (size_t i = 0; i < n; ++i) {
                auto g = [&](double tt) {
                    return Value("jqp", "KW55IF_jqizgx_idlgas", {T(tt), X(Fractions(n, 1.0))}, PerComponent(n), i) * kGJ / (tt + 273.15);
                };
                // G / T is H / T less an entropy difference: terms near 1e6 J/kmol/K cancel.
                ExpectSlope(-h[i] / (tk * tk), Difference(g, t, 100.0, 1e6), 1e-7, where + ", G of " + r.components[i]);
            }
            if (t == 25.0) {
                EXPECT_NEAR(dh / 1e6, r.kJPerMolAt25, 0.2) << where;
            }
        }
    }
}

// The law of mass action in a brine, r = sum nu_i ln(x_i gamma_i) - ln K (and the salt's Q / K - 1 + s),
// moved by T and each fraction: the activity coefficients' slopes from jqidkll against pure water
// (whose coefficients are 1 at every T), ln K's from the enthalpies.
TEST(RoutineDerivatives, ElectrolyteResidualsFollowTheActivitiesAndEnthalpies) {
    const Names brine{"WATER", "NA+", "CL-", "NACL", "ETHANOL"};
    const Listed list(brine);
    const size_t n = brine.size();
    const std::vector<std::string> types{"Solvent", "Cation", "Anion", "Salt", "Solvent"};
    const Fractions nu{0.0, 1.0, 1.0, -1.0, 0.0}, water = Unit(n, 0);
    for (const State& s : kBrineStates) {
        const Result kll = Call("jqp", "KW55IF_jqidkll", 14, {T(s.t), R(s.p), X(s.x), X(water)}, PerComponent(n), true);
        ASSERT_EQ(kll.status, 0) << s.label;
        const size_t nIn = 2 + 2 * n;
        auto dLnGamma = [&](size_t j, size_t input) { return kll.d[j * nIn + input] / kll.out[j]; };
        const Fractions h = GasEnthalpies(n, s.t);
        double dh = 0.0, byT = 0.0;
        for (size_t i = 0; i < n; ++i) dh += nu[i] * h[i];
        const double tk = s.t + 273.15;
        for (size_t j = 0; j < n; ++j)
            if (nu[j] != 0 && j != 3) byT += nu[j] * dLnGamma(j, 0);
        byT -= dh / (kR * tk * tk);
        for (const bool salt : {false, true}) {
            const char* entry = salt ? "KW55IF_jqpSaltResid" : "KW55IF_jqpEqResid";
            const double slack = 0.2;
            auto residual = [&](double t, const Fractions& x, double sl) {
                Args a{T(t), R(s.p), X(x), Txts(types), X(nu)};
                if (salt) a.push_back(R(sl));
                return Value("jqp", entry, a, kScalar);
            };
            const double r = residual(s.t, s.x, slack);
            // d(Q / K - 1 + s) = (Q / K) d ln(Q / K)
            const double chain = salt ? r + 1 - slack : 1.0;
            const std::string where = std::string(entry) + " at " + s.label;
            ExpectSlope(chain * byT, Difference([&](double t) { return residual(t, s.x, slack); }, s.t, 100.0), 1e-7, where + " by T");
            for (size_t k = 0; k < n; ++k) {
                if (s.x[k] == 0) continue;
                double analytic = 0.0;
                for (size_t j = 0; j < n; ++j)
                    if (nu[j] != 0 && j != 3) analytic += nu[j] * ((j == k ? 1 / s.x[j] : 0.0) + dLnGamma(j, 2 + k));
                auto moved = [&](double v) {
                    Fractions x = s.x;
                    x[k] = v;
                    return residual(s.t, x, slack);
                };
                ExpectSlope(chain * analytic, Difference(moved, s.x[k]), 1e-7, where + " by x" + std::to_string(k));
            }
            if (salt) {
                ExpectSlope(1.0, Difference([&](double sl) { return residual(s.t, s.x, sl); }, slack), 1e-7, where + " by s");
            }
        }
    }
}

// The bubble point of a liquid u (x normalised) and its vapour y: G_i = y_i - K_i(T, P, u, y) u_i = 0
// and sum y = 1, so that (dy, dT) = -J^-1 dG with the K-values' own derivatives. A liquid well below
// its bubble point flashes to itself: Y = K(X, Y) X (its incipient vapour), and HV and HL move as the
// enthalpy entries' derivatives say. An enthalpy flash in one phase moves T by dH / Cp.
TEST(RoutineDerivatives, BoilingPointsAndFlashesFollowTheKValuesAndEnthalpies) {
    const struct {
        Names components;
        Fractions x;
        std::vector<double> pressures;
    } liquids[] = {{kOrganics, {0.3, 0.5, 0.2}, {1.0, 3.0}}, {{"WATER", "ETHANOL"}, {0.6, 0.4}, {1.0}},
                   {kLight, {0.2, 0.8}, {15.0}}};
    for (const auto& l : liquids) {
        const Listed list(l.components);
        const size_t n = l.x.size(), nIn = 2 + 2 * n;
        double total = 0.0;
        for (double v : l.x) total += v;
        Fractions u = l.x;
        for (double& v : u) v /= total;
        // y = K(u, y) u at T, P by substitution, and the K-values there.
        auto vapour = [&](double t, double p) {
            Fractions y = u;
            Result k;
            for (int round = 0; round < 200; ++round) {
                k = Call("jqp", "KW55IF_jqid0kx", 14, {T(t), R(p), X(u), X(y)}, PerComponent(n), true);
                for (size_t i = 0; i < n; ++i) y[i] = k.out[i] * u[i];
            }
            return std::pair{y, k};
        };
        // (I - diag(u) dK/dy) dy = rhs: y's move under a move of its K-values' other inputs.
        auto solved = [&](const Result& k, Fractions rhs, const Fractions* sumRow) {
            const size_t m = n + (sumRow ? 1 : 0);
            std::vector<double> a(m * m, 0.0);
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = 0; j < n; ++j) a[i * m + j] = (i == j ? 1.0 : 0.0) - u[i] * k.d[i * nIn + 2 + n + j];
                if (sumRow) a[i * m + n] = -(*sumRow)[i];
            }
            if (sumRow)
                for (size_t j = 0; j < n; ++j) a[n * m + j] = 1.0;
            EXPECT_TRUE(jqp::flashing::Solve(a, rhs));
            return rhs;
        };
        for (double p : l.pressures) {
            const std::string where = std::string(l.components[0]) + " liquid at " + std::to_string(p) + " bar";
            auto bubble = [&](double pp, const Fractions& x) { return Value("jqp", "KW55IF_jqibtx", {R(pp), X(x)}, kScalar); };
            const double tb = bubble(p, l.x);
            const auto incipient = vapour(tb, p);
            const auto& yb = incipient.first;
            const auto& k = incipient.second;   // a name of its own: Clang 14 captures no structured binding
            double sum = 0.0;
            Fractions byT(n);
            for (size_t i = 0; i < n; ++i) sum += yb[i], byT[i] = u[i] * k.d[i * nIn];
            EXPECT_NEAR(sum, 1.0, 1e-9) << where;
            // The unknowns (dy, dT); each input's move of G on the right.
            auto dTb = [&](const Fractions& dG) {
                Fractions rhs(n + 1, 0.0);
                for (size_t i = 0; i < n; ++i) rhs[i] = -dG[i];
                return solved(k, rhs, &byT)[n];
            };
            Fractions byP(n);
            for (size_t i = 0; i < n; ++i) byP[i] = -u[i] * k.d[i * nIn + 1];
            ExpectSlope(dTb(byP), Difference([&](double pp) { return bubble(pp, l.x); }, p), 1e-6, where + ": dTb/dP");
            for (size_t j = 0; j < n; ++j) {
                // dG_i/dx_j = -sum_m (K_i delta_im + u_i dK_i/du_m) du_m/dx_j, du_m/dx_j = (delta_mj - u_m) / total.
                Fractions dG(n, 0.0);
                for (size_t i = 0; i < n; ++i)
                    for (size_t m = 0; m < n; ++m)
                        dG[i] -= ((i == m ? k.out[i] : 0.0) + u[i] * k.d[i * nIn + 2 + m]) * ((m == j ? 1.0 : 0.0) - u[m]) / total;
                auto moved = [&](double v) {
                    Fractions x = l.x;
                    x[j] = v;
                    return bubble(p, x);
                };
                ExpectSlope(dTb(dG), Difference(moved, l.x[j]), 1e-6, where + ": dTb/dx" + std::to_string(j));
            }
            // 40 K below the bubble point: the flash at T and P is the liquid itself.
            const double t = tb - 40.0;
            const Outputs flash{{int64_t(n)}, {int64_t(n)}, {}, {}, {}};
            auto fe = [&](double tt, double pp, size_t o) { return Value("jqp", "KW55IF_jqi2fe", {T(tt), R(pp), X(l.x)}, flash, o); };
            ASSERT_EQ(fe(t, p, 2 * n), 0.0) << where;
            // The absent vapour Y = K X as the flash gives it, unscaled, and the K-values' derivatives
            // by y there.
            const auto [y, kl] = vapour(t, p);
            for (size_t i = 0; i < n; ++i) ASSERT_NEAR(fe(t, p, i), y[i], 1e-12) << where;
            const Result hl = Call("jqp", "KW55IF_jqidlhx", 14, {T(t), R(p), X(u)}, kScalar, true);
            const Result hvy = Call("jqp", "KW55IF_jqidvhx", 14, {T(t), R(p), X(y)}, kScalar, true);
            for (size_t by : {0, 1}) {   // T, then P
                auto along = [&](size_t o) {
                    return [&, o](double v) { return by == 0 ? fe(v, p, o) : fe(t, v, o); };
                };
                const double at = by == 0 ? t : p, floor = by == 0 ? 100.0 : 0.0;
                const std::string what = where + (by == 0 ? ", flashed liquid by T: " : ", flashed liquid by P: ");
                Fractions rhs(n);
                for (size_t i = 0; i < n; ++i) rhs[i] = u[i] * kl.d[i * nIn + by];
                const Fractions dy = solved(kl, rhs, nullptr);
                double dhv = hvy.d[by];
                for (size_t i = 0; i < n; ++i) {
                    ExpectSlope(dy[i], Difference(along(i), at, floor), 1e-6, what + "Y" + std::to_string(i));
                    dhv += hvy.d[2 + i] * dy[i];
                }
                ExpectSlope(dhv, Difference(along(2 * n + 1), at, floor), 1e-6, what + "HV");
                ExpectSlope(hl.d[by], Difference(along(2 * n + 2), at, floor), 1e-6, what + "HL");
            }
            // The enthalpy flash of the liquid at t, and of the vapour 40 K above the dew point.
            const double dew = Value("jqp", "KW55IF_jqidtx", {R(p), X(l.x)}, kScalar);
            for (const auto& [phase, tt, entry] : {std::tuple{"liquid", t, "KW55IF_jqidlhx"}, {"vapour", dew + 40.0, "KW55IF_jqidvhx"}}) {
                const Result hr = Call("jqp", entry, 14, {T(tt), R(p), X(l.x)}, kScalar, true);
                const Outputs ph{{}, {}, {int64_t(n)}, {int64_t(n)}, {}, {}};
                auto flashT = [&](double pp, double hh, const Fractions& z) { return Value("jqp", "KW55IF_jqi2ph", {R(pp), R(hh), X(z)}, ph); };
                const double h = hr.out[0];
                const std::string at = where + ", enthalpy flash of the " + phase;
                ASSERT_NEAR(flashT(p, h, l.x), tt, 1e-9) << at;
                ExpectSlope(1 / hr.d[0], Difference([&](double hh) { return flashT(p, hh, l.x); }, h), 1e-6, at + ": dT/dH");
                ExpectSlope(-hr.d[1] / hr.d[0], Difference([&](double pp) { return flashT(pp, h, l.x); }, p), 1e-6, at + ": dT/dP");
                for (size_t j = 0; j < n; ++j) {
                    auto moved = [&](double v) {
                        Fractions z = l.x;
                        z[j] = v;
                        return flashT(p, h, z);
                    };
                    ExpectSlope(-hr.d[2 + j] / hr.d[0], Difference(moved, l.x[j]), 1e-6, at + ": dT/dz" + std::to_string(j));
                }
            }
        }
    }
}

// In two phases the flash at T and P solves F_i = x_i (1 - VF) + VF y_i - u_i = 0, G_i = y_i - K_i(x,
// y) x_i = 0 and sum y - sum x = 0 (u the feed normalised): its outputs move as the implicit function of
// those equations says, dw = -J^-1 dF for w = (x, y, VF), with the K-values' and the enthalpies' own
// derivatives. Midway between the bubble and the dew point.
TEST(RoutineDerivatives, TwoPhaseFlashesFollowTheKValuesAndEnthalpies) {
    const struct {
        Names components;
        Fractions z;
        double p;
    } feeds[] = {{kOrganics, {0.3, 0.5, 0.2}, 1.0}, {{"WATER", "ETHANOL"}, {0.6, 0.4}, 2.0}, {kLight, {0.5, 0.5}, 20.0}};
    for (const auto& f : feeds) {
        const Listed list(f.components);
        const size_t n = f.z.size(), nIn = 2 + 2 * n, m = 2 * n + 1;
        const std::string where = std::string(f.components[0]) + " feed in two phases";
        const double t = (Value("jqp", "KW55IF_jqibtx", {R(f.p), X(f.z)}, kScalar) +
                          Value("jqp", "KW55IF_jqidtx", {R(f.p), X(f.z)}, kScalar)) / 2;
        const Outputs flash{{int64_t(n)}, {int64_t(n)}, {}, {}, {}};
        auto fe = [&](double tt, double pp, const Fractions& z, size_t o) {
            return Value("jqp", "KW55IF_jqi2fe", {T(tt), R(pp), X(z)}, flash, o);
        };
        const Result s = Call("jqp", "KW55IF_jqi2fe", 14, {T(t), R(f.p), X(f.z)}, flash, false);
        const Fractions y(s.out.begin(), s.out.begin() + long(n)), x(s.out.begin() + long(n), s.out.begin() + long(2 * n));
        const double vf = s.out[2 * n];
        ASSERT_GT(vf, 0.05) << where;
        ASSERT_LT(vf, 0.95) << where;
        const Result k = Call("jqp", "KW55IF_jqid0kx", 14, {T(t), R(f.p), X(x), X(y)}, PerComponent(n), true);
        const Result hl = Call("jqp", "KW55IF_jqidlhx", 14, {T(t), R(f.p), X(x)}, kScalar, true);
        const Result hv = Call("jqp", "KW55IF_jqidvhx", 14, {T(t), R(f.p), X(y)}, kScalar, true);
        auto dK = [&](size_t i, size_t input) { return k.d[i * nIn + input]; };
        double total = 0.0;
        for (double v : f.z) total += v;
        // J by (x_0 .. x_n-1, y_0 .. y_n-1, VF), row-major: rows F, then G, then the closure.
        std::vector<double> jacobian(m * m, 0.0);
        for (size_t i = 0; i < n; ++i) {
            jacobian[i * m + i] = 1 - vf;
            jacobian[i * m + n + i] = vf;
            jacobian[i * m + 2 * n] = y[i] - x[i];
            for (size_t j = 0; j < n; ++j) {
                jacobian[(n + i) * m + j] = -((i == j ? k.out[i] : 0.0) + x[i] * dK(i, 2 + j));
                jacobian[(n + i) * m + n + j] = (i == j ? 1.0 : 0.0) - x[i] * dK(i, 2 + n + j);
            }
            jacobian[2 * n * m + i] = -1.0;
            jacobian[2 * n * m + n + i] = 1.0;
        }
        // The inputs: T, P, then each z_k.
        for (size_t by = 0; by < 2 + n; ++by) {
            std::vector<double> a = jacobian, dw(m, 0.0);
            for (size_t i = 0; i < n; ++i) {
                if (by < 2) dw[n + i] = x[i] * dK(i, by);
                else dw[i] = ((i == by - 2 ? 1.0 : 0.0) - f.z[i] / total) / total;
            }
            ASSERT_TRUE(jqp::flashing::Solve(a, dw)) << where;
            const std::string what = where + " by input " + std::to_string(by) + ": ";
            auto along = [&](size_t o) {
                return [&, o](double v) {
                    Fractions z = f.z;
                    if (by >= 2) z[by - 2] = v;
                    return fe(by == 0 ? v : t, by == 1 ? v : f.p, z, o);
                };
            };
            const double at = by == 0 ? t : by == 1 ? f.p : f.z[by - 2], floor = by == 0 ? 100.0 : 0.0;
            double dhl = by < 2 ? hl.d[by] : 0.0, dhv = by < 2 ? hv.d[by] : 0.0;
            for (size_t i = 0; i < n; ++i) {
                ExpectSlope(dw[n + i], Difference(along(i), at, floor), 1e-6, what + "Y" + std::to_string(i));
                ExpectSlope(dw[i], Difference(along(n + i), at, floor), 1e-6, what + "X" + std::to_string(i));
                dhl += hl.d[2 + i] * dw[i];
                dhv += hv.d[2 + i] * dw[n + i];
            }
            ExpectSlope(dw[2 * n], Difference(along(2 * n), at, floor), 1e-6, what + "VF");
            ExpectSlope(dhv, Difference(along(2 * n + 1), at, floor), 1e-6, what + "HV");
            ExpectSlope(dhl, Difference(along(2 * n + 2), at, floor), 1e-6, what + "HL");
        }
    }
}

// Published values through the routines' interface, where a row above already has the state.
TEST(RoutineDerivatives, LiquidWaterTakesItsPublishedHeatCapacity) {
    const Listed list({"WATER"});
    const Result cp = Call("jqp", "KW55IF_jqidlcp", 14, {T(25.0), R(1.01325), X({1.0})}, kScalar, true);
    EXPECT_NEAR(cp.out[0], 75.3, 0.05 * 75.3);
    const Result h = Call("jqp", "KW55IF_jqidlhx", 14, {T(25.0), R(1.01325), X({1.0})}, kScalar, true);
    EXPECT_NEAR(h.d[0] * 1e6, cp.out[0], 1e-9 * cp.out[0]);   // GJ/kmol/K as kJ/kmol/K
}

// An enthalpy flash ends on the flash at T and P of the T it finds: given the enthalpy of the flash at
// T, it finds that T, and each output, bit for bit, is what the flash at that T gives (the search's own
// flash there, not one of its other points). Two phases of a gas with its heavier ends at 20 bar, and
// three of water over the aromatics at 1 atm.
TEST(RoutineFlashes, AnEnthalpyFlashIsTheFlashAtTheTItFinds) {
    {
        const Names names{"METHANE", "PROPANE", "HEXANE", "N-OCTANE"};
        const Listed list(names);
        const Fractions z{0.7, 0.15, 0.1, 0.05};
        const size_t n = z.size();
        const Outputs atTP{{int64_t(n)}, {int64_t(n)}, {}, {}, {}}, atPH{{}, {}, {int64_t(n)}, {int64_t(n)}, {}, {}};
        const Result given = Call("jqp", "KW55IF_jqi2fe", 14, {T(20.0), R(20.0), X(z)}, atTP, false);
        ASSERT_EQ(given.status, 0);
        const double vf = given.out[2 * n];
        ASSERT_GT(vf, 0.1);
        ASSERT_LT(vf, 0.9);
        const double h = vf * given.out[2 * n + 1] + (1 - vf) * given.out[2 * n + 2];
        const Result found = Call("jqp", "KW55IF_jqi2ph", 14, {R(20.0), R(h), X(z)}, atPH, false);
        ASSERT_EQ(found.status, 0);
        EXPECT_NEAR(found.out[0], 20.0, 1e-6);
        const Result there = Call("jqp", "KW55IF_jqi2fe", 14, {T(found.out[0]), R(20.0), X(z)}, atTP, false);
        ASSERT_EQ(there.status, 0);
        EXPECT_EQ(found.out[1], there.out[2 * n]);   // VF
        for (size_t k = 0; k < 2 * n; ++k) EXPECT_EQ(found.out[2 + k], there.out[k]) << "Y, X " << k;
        EXPECT_EQ(found.out[2 + 2 * n], there.out[2 * n + 1]);   // HV
        EXPECT_EQ(found.out[3 + 2 * n], there.out[2 * n + 2]);   // HL
    }
    const Names names{"WATER", "BENZENE", "TOLUENE"};
    const Listed list(names);
    const Fractions z{0.4, 0.3, 0.3};
    const size_t n = z.size();
    const Outputs atTP{{int64_t(n)}, {int64_t(n)}, {int64_t(n)}, {}, {}, {}, {}, {}};
    const Outputs atPH{{}, {}, {int64_t(n)}, {int64_t(n)}, {int64_t(n)}, {}, {}, {}, {}};
    const Result given = Call("jqp", "KW55IF_jqi3fh", 14, {T(77.0), R(1.01325), X(z), Txt("FULL")}, atTP, false);
    ASSERT_EQ(given.status, 0);
    // Y, X1, X2, then VF, LF2, HV, HL1, HL2.
    const double vf = given.out[3 * n], lf2 = given.out[3 * n + 1];
    ASSERT_GT(vf, 0.0);
    ASSERT_GT(lf2, 0.0);
    ASSERT_GT(1 - vf - lf2, 0.0);
    const double h = vf * given.out[3 * n + 2] + (1 - vf - lf2) * given.out[3 * n + 3] + lf2 * given.out[3 * n + 4];
    const Result found = Call("jqp", "KW55IF_jqi3ph", 14, {R(1.01325), R(h), X(z), Txt("FULL")}, atPH, false);
    ASSERT_EQ(found.status, 0);
    EXPECT_NEAR(found.out[0], 77.0, 1e-6);
    const Result there = Call("jqp", "KW55IF_jqi3fh", 14, {T(found.out[0]), R(1.01325), X(z), Txt("FULL")}, atTP, false);
    ASSERT_EQ(there.status, 0);
    EXPECT_EQ(found.out[1], there.out[3 * n]);   // VF
    for (size_t k = 0; k < 3 * n; ++k) EXPECT_EQ(found.out[2 + k], there.out[k]) << "Y, X1, X2 " << k;
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(found.out[2 + 3 * n + k], there.out[3 * n + 1 + k]) << "LF2, HV, HL1, HL2 " << k;
}

// A vapour of which the two-phase flash forms no liquid: the three-phase flash keeps it alone, over the
// incipient liquids its split finds where one is nearer to forming than the two-phase flash's (water's
// over water and the aromatics, its fractions summing to 0.60 against the aromatic liquid's 0.56), else
// over the two-phase flash's (water and ethanol). Both at 95 C and 1 atm.
TEST(RoutineFlashes, AVapourKeepsTheIncipientLiquidNearestToForming) {
    const struct {
        Names names;
        Fractions z;
        bool nearer;   // whether a liquid other than the two-phase flash's is nearer to forming
    } rows[] = {{{"WATER", "BENZENE", "TOLUENE"}, {0.5, 0.25, 0.25}, true}, {{"WATER", "ETHANOL"}, {0.5, 0.5}, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.names.front()) + ", " + row.names.back());
        const Listed list(row.names);
        const size_t n = row.z.size();
        const Result two = Call("jqp", "KW55IF_jqi2fe", 14, {T(95.0), R(1.01325), X(row.z)},
                                {{int64_t(n)}, {int64_t(n)}, {}, {}, {}}, false);
        ASSERT_EQ(two.status, 0);
        ASSERT_EQ(two.out[2 * n], 1.0);   // VF
        const Result three = Call("jqp", "KW55IF_jqi3fh", 14, {T(95.0), R(1.01325), X(row.z), Txt("FULL")},
                                  {{int64_t(n)}, {int64_t(n)}, {int64_t(n)}, {}, {}, {}, {}, {}}, false);
        ASSERT_EQ(three.status, 0);
        EXPECT_EQ(three.out[3 * n], 1.0);       // VF
        EXPECT_EQ(three.out[3 * n + 1], 0.0);   // LF2
        double apart = 0.0;   // of the liquids from the two-phase flash's
        for (size_t i = 0; i < n; ++i)
            apart = std::max({apart, std::fabs(three.out[n + i] - two.out[n + i]), std::fabs(three.out[2 * n + i] - two.out[n + i])});
        if (row.nearer) EXPECT_GT(apart, 0.1);
        else EXPECT_EQ(apart, 0.0);
    }
}

// Water, hexane, heptane and methane 30/30/20/20 at 140 C and 60 bar, free water decanted: a
// methane-rich vapour over the hydrocarbon liquid and the water. The two-phase flash of the feed is
// the vapour alone there (the liquid of all four would boil), and the split started from that vapour
// lost the hydrocarbon liquid (VF 0.82, its "vapour" the hydrocarbons).
TEST(RoutineFlashes, DecantedWaterLeavesTheHydrocarbonLiquidPastTheFeedsBubblePoint) {
    const Names names{"WATER", "HEXANE", "N-HEPTANE", "METHANE"};
    const Listed list(names);
    const Fractions z{0.3, 0.3, 0.2, 0.2};
    const size_t n = z.size();
    const Result two = Call("jqp", "KW55IF_jqi2fe", 14, {T(140.0), R(60.0), X(z)}, {{int64_t(n)}, {int64_t(n)}, {}, {}, {}}, false);
    ASSERT_EQ(two.status, 0);
    ASSERT_EQ(two.out[2 * n], 1.0);   // VF
    const Result three = Call("jqp", "KW55IF_jqi3fh", 14, {T(140.0), R(60.0), X(z), Txt("DECANT")},
                              {{int64_t(n)}, {int64_t(n)}, {int64_t(n)}, {}, {}, {}, {}, {}}, false);
    ASSERT_EQ(three.status, 0);
    // Y, X1, X2, then VF, LF2: the vapour's methane, the liquid's hexane and heptane, the water apart.
    const double vf = three.out[3 * n], lf2 = three.out[3 * n + 1];
    EXPECT_NEAR(vf, 0.285, 0.02);
    EXPECT_NEAR(lf2, 0.28, 0.01);
    EXPECT_GT(three.out[3], 0.6);
    EXPECT_GT(three.out[n + 1] + three.out[n + 2], 0.9);
    EXPECT_EQ(three.out[2 * n], 1.0);
}

// Air in 60% water at 60 bar, free water decanted: the air is the vapour over the water, at 0 C and
// where the water is held liquid at -60 C. From the water-free feed as the liquid the split closed on
// the air as a "liquid" under a water-rich "vapour" the cubic does not hold (0 C: VF 0), or on a water
// liquid holding 2.5% air (-60 C: VF 0.385).
TEST(RoutineFlashes, DecantedWaterLeavesAirItsVapour) {
    const Names names{"NITROGEN", "OXYGEN", "WATER"};
    const Listed list(names);
    const Fractions z{0.3, 0.1, 0.6};
    const size_t n = z.size();
    for (const double t : {0.0, -60.0}) {
        SCOPED_TRACE(t);
        const Result three = Call("jqp", "KW55IF_jqi3fh", 14, {T(t), R(60.0), X(z), Txt("DECANT")},
                                  {{int64_t(n)}, {int64_t(n)}, {int64_t(n)}, {}, {}, {}, {}, {}}, false);
        ASSERT_EQ(three.status, 0);
        EXPECT_NEAR(three.out[3 * n], 0.4, 1e-3);       // VF
        EXPECT_NEAR(three.out[3 * n + 1], 0.6, 1e-3);   // LF2
        EXPECT_NEAR(three.out[0], 0.75, 1e-3);          // the vapour's nitrogen
        EXPECT_EQ(three.out[3 * n - 1], 1.0);           // X2's water
    }
}

// The three-phase flashes' option texts: a split or an identification method they do not know is
// refused with words saying which, not flashed as another; blank is the first of each.
TEST(RoutineTexts, ThreePhaseFlashesRefuseOptionTextsTheyDoNotKnow) {
    const Listed list({"BENZENE", "TOLUENE", "WATER"});
    const Outputs outputs{{3}, {3}, {3}, {}, {}, {}, {}, {}};
    auto words = [] { return std::string(reinterpret_cast<const char* (*)()>(ztv::FindRoutineSymbol("jqp", "RoutineFailureWords"))()); };
    const Fractions z{0.3, 0.3, 0.4};
    for (const char* rigor : {"FULL", "DECANT", "decant", ""}) {
        SCOPED_TRACE(rigor);
        EXPECT_EQ(Call("jqp", "KW55IF_jqi3fh", 14, {T(50.0), R(1.01325), X(z), Txt(rigor)}, outputs, false).status, 0);
        EXPECT_EQ(words(), "");
    }
    EXPECT_EQ(Call("jqp", "KW55IF_jqi3fh", 14, {T(50.0), R(1.01325), X(z), Txt("SPLIT")}, outputs, false).status, -1);
    EXPECT_EQ(words(), "the option \"SPLIT\" is neither \"FULL\" nor \"DECANT\"");
    for (const char* method : {"Density", "Key components", ""}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(Call("jqp", "KW55IF_jqi3fhkc", 14, {T(50.0), R(1.01325), X(z), Txt("FULL"), Txt(method), Txts({"BENZENE"})},
                       outputs, false).status, 0);
    }
    EXPECT_EQ(Call("jqp", "KW55IF_jqi3fhkc", 14, {T(50.0), R(1.01325), X(z), Txt("FULL"), Txt("Mass"), Txts({"BENZENE"})},
                   outputs, false).status, -1);
    EXPECT_EQ(words(), "the identification method \"Mass\" is neither \"Density\" nor \"Key components\"");
}

// The polymer forms take no option text: their component list's option "RIGOR" picks the split, as
// a property method's settings do. "DECANT" gives free water of pure water; "FULL" or none the two
// liquids of the rigorous split, the water-rich one holding some of the aromatics; anything else is
// refused with words.
TEST(RoutineTexts, ThePolymerThreePhaseFlashTakesItsSplitFromItsList) {
    const Fractions z{0.3, 0.3, 0.4};
    const Outputs outputs{{3}, {3}, {3}, {}, {}, {}, {}, {}};
    auto words = [] { return std::string(reinterpret_cast<const char* (*)()>(ztv::FindRoutineSymbol("jqp", "RoutineFailureWords"))()); };
    auto flash = [&](const char* rigor) {
        Listed list({"BENZENE", "TOLUENE", "WATER"});
        if (rigor) list.Option("RIGOR", rigor);
        return Call("jqp", "KW55IF_jqipfl3", 14, {T(50.0), R(1.01325), X(z), R(0.01), X({0.3, 0.2}), R(2.0)}, outputs, false);
    };
    const Result decant = flash("decant"), full = flash("FULL"), none = flash(nullptr);
    ASSERT_EQ(decant.status, 0);
    ASSERT_EQ(full.status, 0);
    ASSERT_EQ(none.status, 0);
    // X2 is outputs 6 to 8, LF2 output 10.
    EXPECT_EQ(decant.out[8], 1.0);
    EXPECT_GT(decant.out[10], 0.0);
    EXPECT_LT(full.out[8], 1.0 - 1e-6);
    EXPECT_GT(full.out[10], 0.0);
    EXPECT_EQ(none.out, full.out);
    EXPECT_EQ(flash("SPLIT").status, -1);
    EXPECT_EQ(words(), "the component list's option \"RIGOR\", \"SPLIT\", is neither \"FULL\" nor \"DECANT\"");
}

// The routines keep what they found for the open list while it stands: its contents changed in place
// (the same list, its call still open) are read again, as is a list made where one went.
TEST(RoutineTexts, AListChangedInPlaceIsReadAgain) {
    auto weight = [] { return Call("jqp", "KW55IF_jqi0wx", 14, {X({0.5, 0.5})}, kScalar, false); };
    std::optional<QX_COMPONENTLISTNAME> list(std::in_place);
    KWValue first, second;
    for (const char* n : {"WATER", "METHANE"}) first += n;
    for (const char* n : {"WATER", "ETHANE"}) second += n;
    list->Components().HostSetContents(first);
    list->BeginPropertiesCall();
    const Result before = weight(), again = weight();
    list->Components().HostSetContents(second);
    const Result after = weight();
    list->EndPropertiesCall();
    list.reset();
    list.emplace();   // most likely where the last one was
    list->Components().HostSetContents(first);
    list->BeginPropertiesCall();
    const Result remade = weight();
    list->EndPropertiesCall();
    ASSERT_EQ(before.status, 0);
    ASSERT_EQ(after.status, 0);
    // Water 18.015, methane 16.043, ethane 30.07 kg/kmol.
    EXPECT_NEAR(before.out[0], 17.03, 0.01);
    EXPECT_EQ(again.out, before.out);
    EXPECT_NEAR(after.out[0], 24.04, 0.01);
    EXPECT_EQ(remade.out, before.out);
}

}  // namespace
