#include "steady.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>

#include "ztvexp/recorder.h"

namespace host {

namespace {

// The flash basis a host starts the model's flash from: its own routine's T-P flash.
constexpr const char* kStartBasis = "Procedure";
// Where a flash has no such basis, the property mode whose fit splits its feed (the liquid-liquid
// and liquid-water splits' local models: the routine fits them to its own split of the feed).
constexpr const char* kSplittingMode = "Local";

bool Is(const char* value, const char* literal) { return value && KWValue::CompareCI(value, literal) == 0; }

QX_STRINGPARAMETER* TextMember(QX_ModelType& model, const char* path) {
    QX_Containable* member = ztv::FindByPath(&model, path);
    return member ? dynamic_cast<QX_STRINGPARAMETER*>(member) : nullptr;
}

bool Offers(QX_STRINGPARAMETER& parameter, const char* value) {
    for (const KWValue::Member& m : parameter.Valid().members())
        if (Is(m.text.c_str(), value)) return true;
    return false;
}

// The flashes that have no routine flash of their own: the liquid-liquid and liquid-water splits,
// whose local models' fits split the feed, and the electrolyte flash, on its true composition ZT.
// (Their flash basis takes Procedure too, but their writers have no Procedure basis: every basis
// but Equation is the smoothed one, which starts as the others do.)
constexpr const char* kSplitByTheirFit[] = {"PROPS_LLE", "PROPS_LLE_EXT", "PROPS_LWE", "PROPS_LWE_EXT"};
constexpr const char* kOnTheTrueComposition[] = {"PROPS_EFLASH", "PROPS_EFLASH_EXT"};

template <size_t N>
bool OneOf(const std::string& name, const char* const (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// How a flash on an equation basis starts from its routine: its equations written once with a text
// member switched (to the Procedure basis, or to the property mode whose fit splits the feed), or as
// they are (the electrolyte flash: from the liquid at its feed, StartOnTheFeedLiquid).
struct FlashStart {
    QX_STRINGPARAMETER* member = nullptr;   // switched for the start; none: written as they are
    const char* value = nullptr;
    bool fromTheFeedLiquid = false;
    // The specification the start's flash reads (H, or the required VF), and the model's own unknown
    // that takes its value first (H, or VF within [0, 1]).
    const QX_REALVARIABLE* given = nullptr;
    const char* seeded = nullptr;
};

bool Given(const QX_REALVARIABLE* v) { return v && IsFixed(v->Spec()); }

// The variable of the name that the user fixed: the model's own, or that of the nearest model above
// it that has one (a stream's VFR or H, which its flash's equal by an equation of the stream).
const QX_REALVARIABLE* GivenAt(QX_ModelType& model, const char* name) {
    for (QX_Containable* at = &model; at; at = at->HostParent()) {
        auto* holder = dynamic_cast<QX_ModelType*>(at);
        if (!holder || holder->IsAnArray()) continue;
        if (const QX_REALVARIABLE* v = RealAt(*holder, name)) {
            if (Given(v)) return v;
            if (holder == &model) continue;
            return nullptr;   // the holder's own is the specification, and it is not given
        }
    }
    return nullptr;
}

std::optional<FlashStart> StartOf(QX_ModelType& model) {
    QX_STRINGPARAMETER* basis = TextMember(model, "FLASHBASIS");
    if (!basis || !basis->v()) return std::nullopt;
    const std::string type = TypeName(model);
    // A model that only hands its basis down (a stream to its flash) writes no equation by it: its
    // own calls answer as its equations stand.
    if (type.rfind("PROPS_", 0) != 0) return FlashStart{};
    if (OneOf(type, kOnTheTrueComposition)) return FlashStart{nullptr, nullptr, true};
    if (OneOf(type, kSplitByTheirFit)) {
        QX_STRINGPARAMETER* mode = TextMember(model, "PROPMODE");
        if (!mode || !Offers(*mode, kSplittingMode)) return std::nullopt;
        return Is(mode->v(), kSplittingMode) ? FlashStart{} : FlashStart{mode, kSplittingMode};
    }
    // The routine's flash at the specification: at T where T is given, else from H (its PH flash, so
    // that the start lies at the T the routines' enthalpy gives, not at a root beyond where their
    // enthalpy turns back) or from the required VF (its PV flash: a three-phase dew or bubble point
    // from the three-phase routine).
    const QX_REALVARIABLE* t = RealAt(model, "T");
    const bool byT = !t || Given(t);
    const QX_REALVARIABLE *h = byT ? nullptr : GivenAt(model, "H"), *vfr = byT || h ? nullptr : GivenAt(model, "VFR");
    FlashStart start{basis, kStartBasis};
    if (h && Offers(*basis, "ProcedurePH")) start = {basis, "ProcedurePH", false, h, "H"};
    else if (vfr && Offers(*basis, "ProcedurePV")) start = {basis, "ProcedurePV", false, vfr, "VF"};
    // The routine's flash is the model's own: written as it is, from the specification.
    if (Is(basis->v(), start.value)) return start.given ? std::optional(FlashStart{nullptr, nullptr, false, start.given, start.seeded}) : std::nullopt;
    if (Offers(*basis, start.value)) return start;
    return std::nullopt;
}

// The unknowns' values, to be put back should Newton fail from the routines' start.
void Record(EquationSystem& system, std::vector<std::pair<QX_REALVARIABLE*, double>>& before) {
    for (size_t c = 0; c < system.Columns(); ++c) before.emplace_back(&system.Unknown(c), system.Unknown(c).v());
}

// The electrolyte flash starts on the liquid at its feed: ZT, where it is an unknown, its feed ZF; X
// its true composition ZT, no vapour (VF
// 0), all liquid (LF 1), and the vapour the incipient one over that liquid: each call row that reads
// the vapour's fractions and moves with one of them alone (the equilibrium Y_i - K_i X_i) takes one
// Newton step on it; below its bubble point (sum Y <= 1) the phase factors then close the flash's
// sums, sum Y + VFACTOR = sum X + LFACTOR, the liquid present (LFACTOR 0). From the type's own start
// (X = 1/n: the ions at some 55 mol/kg) Newton ends on a vapour that boiled the brine away, or
// nowhere. Only unknowns move; returns, per column, whether it gave the column its value.
std::vector<char> StartOnTheFeedLiquid(QX_ModelType& model, const std::string& path, EquationSystem& system) {
    const size_t n = system.Columns();
    std::vector<char> set(n, 0);
    auto variable = [&](const std::string& member) { return RealAt(model, member); };
    auto put = [&](size_t column, double v) {
        if (!std::isfinite(v)) return;
        system.SetValues({int32_t(column)}, &v);
        set[column] = 1;
    };
    const QX_REALVARIABLE *vf = variable("VF"), *lf = variable("LF");
    const std::string prefix = path.empty() ? "" : path + ".", liquid = prefix + "X(", vapour = prefix + "Y(",
                      trueFeed = prefix + "ZT(";
    auto starts = [](const std::string& text, const std::string& with) { return text.compare(0, with.size(), with) == 0; };
    // The true composition first, where the model's balances make it an unknown: its feed's, as the
    // balances give it before any reaction has run (the type's own 1/n puts the ions at some 55 mol/kg).
    for (size_t c = 0; c < n; ++c)
        if (const std::string& at = ztv::PathOf(&system.Unknown(c)); starts(at, trueFeed))
            if (const QX_REALVARIABLE* zf = variable("ZF" + at.substr(trueFeed.size() - 1))) put(c, zf->v());
    std::vector<char> inVapour(n, 0);
    for (size_t c = 0; c < n; ++c) {
        const QX_REALVARIABLE* u = &system.Unknown(c);
        const std::string& at = ztv::PathOf(u);
        inVapour[c] = starts(at, vapour);
        if (u == vf) put(c, 0.0);
        else if (u == lf) put(c, 1.0);
        else if (starts(at, liquid))
            if (const QX_REALVARIABLE* z = variable("ZT" + at.substr(liquid.size() - 1))) put(c, z->v());
    }
    std::vector<double> dense(n, 0.0);
    for (size_t r = 0; r < system.Rows(); ++r) {
        if (!system.IsCall(r)) continue;
        double value = 0.0;
        const bool ok = system.Residual(r, value) && system.Gradient(r, dense.data());
        // The row's own vapour fraction: the one it moves with most (a real vapour's K-values read
        // the others too, but far less).
        int32_t own = -1;
        for (const auto& [column, entry] : system.RowPattern(r))
            if (inVapour[size_t(column)] && dense[size_t(column)] != 0.0 &&
                (own < 0 || std::fabs(dense[size_t(column)]) > std::fabs(dense[size_t(own)])))
                own = column;
        const double slope = own >= 0 ? dense[size_t(own)] : 0.0;
        for (const auto& [column, entry] : system.RowPattern(r)) dense[size_t(column)] = 0.0;
        if (ok && own >= 0) put(size_t(own), system.Unknown(size_t(own)).v() - value / slope);
    }
    double sumY = 0.0;
    for (size_t c = 0; c < n; ++c)
        if (inVapour[c]) sumY += system.Unknown(c).v();
    if (sumY > 1.0) return set;
    const QX_REALVARIABLE *vfactor = variable("VFACTOR"), *lfactor = variable("LFACTOR");
    for (size_t c = 0; c < n; ++c) {
        if (&system.Unknown(c) == vfactor) put(c, 1.0 - sumY);
        else if (&system.Unknown(c) == lfactor) put(c, 0.0);
    }
    return set;
}

// The outputs of the model's procedure calls take their routines' answers at the current inputs
// (twice, so that a call reading another's outputs, the K-values from the flash's phases, reads its
// answer); then each other equation left with one unknown the calls did not give (a phase fraction
// from its complement) takes one Newton step on it. False, the values partly moved, when a routine
// refuses the point.
// set: per column, whether the start has given it its value already (none where empty); seeded: the
// column the specification seeded (a VF from the required VF, which the phase fractions and the
// enthalpy balance then read), or -1.
bool TakeTheRoutinesAnswers(EquationSystem& system, const std::vector<char>& set = {}, int32_t seeded = -1) {
    const size_t n = system.Columns();
    if (system.Rows() == 0 || n == 0) return true;
    const std::vector<EquationSystem::Torn> outputs = system.OutputRows();
    std::vector<double> f(system.Rows()), x(n);
    for (int pass = 0; pass < 2; ++pass) {
        if (!system.Residuals(f.data())) return false;
        system.Values(x.data());
        for (const EquationSystem::Torn& o : outputs) x[size_t(o.column)] -= f[size_t(o.row)];
        system.SetValues(x.data());
    }
    std::vector<char> given(n, 0);   // bytes: the loops below read millions of entries at 1000 components
    // The calls' outputs, and what the start set. An input of the calls that no other equation reads
    // (T, where H is given) is theirs; one that another equation reads (a phase fraction, which
    // Phase_fractions gives from the routine's VF, and the enthalpy balance then reads) is the
    // equations' to give.
    for (size_t c = 0; c < set.size() && c < n; ++c) given[c] = set[c] != 0;
    for (const EquationSystem::Torn& o : outputs) given[size_t(o.column)] = true;
    if (seeded >= 0 && size_t(seeded) < n) given[size_t(seeded)] = true;
    std::vector<char> readByEquations(n, 0);
    for (size_t r = 0; r < system.Rows(); ++r)
        if (!system.IsCall(r))
            for (const auto& [column, entry] : system.RowPattern(r)) readByEquations[size_t(column)] = true;
    for (size_t r = 0; r < system.Rows() && set.empty(); ++r)
        if (system.IsCall(r))
            for (const auto& [column, entry] : system.RowPattern(r))
                if (!readByEquations[size_t(column)]) given[size_t(column)] = true;
    std::vector<double> dense(n, 0.0);
    // Twice over the rows: an equation may read what one after it gives.
    for (int sweep = 0; sweep < 2; ++sweep)
        for (size_t r = 0; r < system.Rows(); ++r) {
            if (system.IsCall(r)) continue;
            int32_t open = -1;
            int count = 0;
            for (const auto& [column, entry] : system.RowPattern(r))
                if (!given[size_t(column)]) open = column, ++count;
            if (count != 1) continue;
            double value = 0.0;
            const bool ok = system.Residual(r, value) && system.Gradient(r, dense.data());
            const double slope = dense[size_t(open)];
            for (const auto& [column, entry] : system.RowPattern(r)) dense[size_t(column)] = 0.0;
            if (!ok) return false;
            if (slope == 0.0) continue;
            const double v = system.Unknown(size_t(open)).v() - value / slope;
            system.SetValues({open}, &v);
            given[size_t(open)] = true;
        }
    return true;
}

// Each flash of the tree on an equation basis starts where its own routine puts it at its current
// specification (StartOf): written once for the start, its calls answer, and what was switched is
// restored. True when the type itself is such a flash (its equations are to be written again).
bool StartFlashesFromTheirRoutines(const std::vector<TreeModel>& tree,
                                   std::vector<std::pair<QX_REALVARIABLE*, double>>& before) {
    bool own = false;
    // The host's last group number is every thread's: read, raised and put back under the passes' lock.
    const std::lock_guard<std::mutex> held(EquationPasses());
    const int lastGroup = QX_ModelType::m_stLastGroup;
    for (const TreeModel& m : tree) {
        const std::optional<FlashStart> start = StartOf(*m.model);
        if (!start) continue;
        const std::string asked = start->member ? start->member->v() : "";
        if (start->member && !start->member->SetFromText(QX_AttributeKind::Value, start->value)) continue;
        auto restore = [&] {
            if (start->member) start->member->SetFromText(QX_AttributeKind::Value, asked.c_str());
            QX_ModelType::m_stLastGroup = lastGroup;
        };
        try {
            // The type's own equations, unswitched, stand as the run wrote them.
            if (start->member || !m.path.empty()) WriteEquationsHeld(*m.model, lastGroup);
            const ztv::Programs programs = ztv::ReadPrograms(m.model->HostEquations());
            EquationSystem system(programs);
            Record(system, before);
            int32_t seededColumn = -1;
            if (start->given)
                if (const QX_REALVARIABLE* seeded = RealAt(*m.model, start->seeded))
                    for (size_t c = 0; c < system.Columns(); ++c)
                        if (&system.Unknown(c) == seeded) {
                            const double v = start->given->v();
                            const double at = Is(start->seeded, "VF") ? std::clamp(v, 0.0, 1.0) : v;
                            system.SetValues({int32_t(c)}, &at);
                            seededColumn = int32_t(c);
                        }
            if (start->fromTheFeedLiquid) {
                // Twice: the calls then answer at the fractions the first pass's equations gave.
                const std::vector<char> set = StartOnTheFeedLiquid(*m.model, m.path, system);
                if (TakeTheRoutinesAnswers(system, set)) TakeTheRoutinesAnswers(system, set);
            } else {
                TakeTheRoutinesAnswers(system, {}, seededColumn);   // a refusal leaves Newton the values it reached
            }
        } catch (...) {
            restore();
            throw;
        }
        restore();
        own = own || (m.path.empty() && start->member);
    }
    return own;
}

// What the property routines need that the run does not give, in words ("" for nothing): any
// components at all, and the free-water flashes' water (the component WATERID names; their routines'
// water K-values refuse a list without it at every point).
std::string Missing(const std::vector<TreeModel>& models, const Options& options) {
    const KWValue components = options.components ? ParseComponents(*options.components) : KWValue();
    for (const TreeModel& m : models) {
        const std::string type = TypeName(*m.model);
        if (type.rfind("PROPS_", 0) != 0) continue;
        if (components.members().empty()) return "no components: the property routines' calls need some (--components)";
        if (type.rfind("PROPS_FLASH2W", 0) != 0 && type.rfind("PROPS_LWE", 0) != 0) continue;
        QX_Containable* id = ztv::Through(ztv::FindByPath(m.model, "WATERID"));
        const auto* water = id ? dynamic_cast<QX_STRINGPARAMETER*>(id) : nullptr;
        if (!water || !water->v()) continue;
        const auto& listed = components.members();
        if (std::none_of(listed.begin(), listed.end(), [&](const KWValue::Member& c) { return Is(c.text.c_str(), water->v()); }))
            return (m.path.empty() ? "" : m.path + ": ") + "no component " + water->v() +
                   " (WATERID), its free water, in the list: its routines' water K-values refuse the list";
    }
    return "";
}

}  // namespace

QX_REALVARIABLE* RealAt(QX_ModelType& model, const std::string& path) {
    return dynamic_cast<QX_REALVARIABLE*>(ztv::Through(ztv::FindByPath(&model, path)));
}

// The type's name, from its identity text "Model NAME\tVn".
std::string TypeName(QX_ModelType& model) {
    const char* id = Guard("QX_DefaultDESCRIPTION", [&] { return model.QX_DefaultDESCRIPTION(); });
    std::string name = id ? id : "";
    if (const size_t space = name.find(' '); space != std::string::npos) name.erase(0, space + 1);
    if (const size_t tab = name.find('\t'); tab != std::string::npos) name.resize(tab);
    return name;
}

SteadyState::SteadyState(const Product& product, const std::string& type, const Options& options)
    : m_resolver(*product.library, product.exports), m_subject(product.Make(type)), m_type(type) {
    if (!m_subject.model) throw Failure(type + ": " + m_subject.problem);

    QX_ModelType& model = *m_subject.model;
    Outcome own = Run(model, options, &m_resolver);
    if (StartFlashesFromTheirRoutines(TreeModels(model, own), m_typeStart)) {
        const Outcome again = WriteEquations(model, options.lastGroup);
        own.equationCount = again.equationCount;
        own.written = again.written;
        own.patternEntries = again.patternEntries;
        own.equationText = again.equationText;
        own.writtenText = again.writtenText;
    }
    const std::vector<TreeModel> models = WriteSubmodelEquations(model, own);
    m_missing = Missing(models, options);
    m_refusals = host::Refusals(models, own);
    if (!m_refusals.empty()) return;
    std::vector<EquationSystem::Part> parts;
    m_programs.reserve(models.size());   // the parts point into them
    for (const TreeModel& m : models) {
        m_programs.push_back(ztv::ReadPrograms(m.model->HostEquations()));
        parts.push_back({&m_programs.back(), m.path});
    }
    m_system = std::make_unique<EquationSystem>(parts);
    // The system has compiled the equations' tokens into its own tapes; it keeps reading the
    // conditions' and the equations' names, outputs and calls, not their tokens.
    for (ztv::Programs& p : m_programs)
        for (ztv::Equation& e : p.equations) std::vector<const ztv::HostCall*>().swap(e.program.tokens);
    // Nor the calls that made them, once the conditions have their own copies: a large type's record
    // is as large as the system itself.
    for (ztv::Programs& p : m_programs)
        for (ztv::Condition& c : p.conditions)
            for (const ztv::HostCall*& t : c.program.tokens) t = &m_conditionTokens.emplace_back(*t);
    for (const TreeModel& m : models) {
        ztv::CallLog().swap(m.model->HostEquations().registration);
        ztv::CallLog().swap(m.model->HostEquations().writing);
    }
}

std::string SteadyState::Named(const std::string& failure) const {
    if (m_missing.empty() || failure.find("procedure ") == std::string::npos) return failure;
    return m_missing + "; " + failure;
}

EquationSystem& SteadyState::System() {
    if (!m_system) throw Failure(m_type + ": " + RefusalText(m_refusals.front(), m_type));
    return *m_system;
}

SteadyState::~SteadyState() {
    m_system.reset();
    m_programs.clear();
    m_subject.Release();
}

}  // namespace host
