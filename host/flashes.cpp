// The flash models of a driven tree: what each is (FlashKindOf), where each starts before Newton runs
// (from its own routine's answer), and what their routines need that the run does not give.
#include "flashes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "steady.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {

// The flash basis a host starts the model's flash from: its own routine's T-P flash.
constexpr const char* kStartBasis = "Procedure";
// Where a flash has no such basis, the property mode whose fit splits its feed (the liquid-liquid
// and liquid-water splits' local models: the routine fits them to its own split of the feed).
constexpr const char* kSplittingMode = "Local";
// 0 C in K: the routines' temperatures are in C.
constexpr double kZeroCelsius = 273.15;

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

}  // namespace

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

namespace {

std::optional<FlashStart> StartOf(const TreeModel& m, const std::vector<TreeModel>& tree) {
    QX_ModelType& model = *m.model;
    QX_STRINGPARAMETER* basis = TextMember(model, "FLASHBASIS");
    if (!basis || !basis->v()) return std::nullopt;
    switch (FlashKindOf(m, tree)) {
    case FlashKind::None: return std::nullopt;
    // It writes no equation by its basis: its own calls answer as its equations stand.
    case FlashKind::HandedDown: return FlashStart{};
    case FlashKind::OnTrueComposition: return FlashStart{nullptr, nullptr, true};
    case FlashKind::SplitByItsFit: {
        QX_STRINGPARAMETER* mode = TextMember(model, "PROPMODE");
        if (!mode || !Offers(*mode, kSplittingMode)) return std::nullopt;
        return Is(mode->v(), kSplittingMode) ? FlashStart{} : FlashStart{mode, kSplittingMode};
    }
    case FlashKind::RoutineFlash: break;
    }
    // The routine's flash at the specification: at T and P where both are given, else from H (its PH
    // flash, so that the start lies at the T the routines' enthalpy gives, not at a root beyond where
    // their enthalpy turns back) or from the required VF (its PV flash: a three-phase dew or bubble
    // point from the three-phase routine; its TV flash where T is given and P is not, the pressure
    // at which the feed parts so, where a T-P flash from the type's own P finds one phase and no slope).
    // T is given where its own is or its holder's (a stream's, by FEEDSPEC TV): from the PV flash at
    // the stream's start P, Newton on a basis whose VF is clipped went into the flat region beyond the
    // bubble or dew point, a state the equations do not determine.
    const QX_REALVARIABLE* t = RealAt(model, "T");
    const bool byT = !t || GivenAt(model, "T"), byTV = byT && t && RealAt(model, "P") && !GivenAt(model, "P");
    const QX_REALVARIABLE *h = byT ? nullptr : GivenAt(model, "H"),
                          *vfr = (byT && !byTV) || h ? nullptr : GivenAt(model, "VFR");
    FlashStart start{basis, kStartBasis};
    if (h && Offers(*basis, "ProcedurePH")) start = {basis, "ProcedurePH", false, h, "H"};
    else if (vfr && !byT && Offers(*basis, "ProcedurePV")) start = {basis, "ProcedurePV", false, vfr, "VF"};
    else if (vfr && byTV && Offers(*basis, "ProcedureTV")) start = {basis, "ProcedureTV", false, vfr, "VF"};
    // The routine's T-P flash is the model's own, given P and S, T free: Newton from the type's T stepped
    // T off a vapour's S into a region the routine answers with no slope (natural gas at 5-40 bar, from
    // 25 C or 30 K above): it starts on the T-P flash at the T whose phases give S (AtTheGivenEntropy).
    if (Is(basis->v(), kStartBasis) && Is(start.value, kStartBasis) && !byT && GivenAt(model, "S") && GivenAt(model, "P") &&
        !GivenAt(model, "VFR"))
        return start;
    // The routine's flash is the model's own: written as it is, from the specification.
    if (Is(basis->v(), start.value)) return start.given ? std::optional(FlashStart{nullptr, nullptr, false, start.given, start.seeded}) : std::nullopt;
    if (Offers(*basis, start.value)) return start;
    return std::nullopt;
}

// The rows of one model's equations in a system: those of one part, or every row.
struct Rows {
    static constexpr size_t kEvery = SIZE_MAX;
    std::vector<int32_t> list;
    size_t part = kEvery;
    bool Has(const EquationSystem& system, size_t row) const { return part == kEvery || system.RowPart(row) == part; }
};

Rows AllRows(const EquationSystem& system) {
    Rows rows;
    for (size_t r = 0; r < system.Rows(); ++r) rows.list.push_back(int32_t(r));
    return rows;
}

// The electrolyte flash starts on the liquid at its feed: ZT, where it is an unknown, its feed ZF; X
// its true composition ZT, no vapour (VF 0), all liquid (LF 1), and the vapour the incipient one over
// that liquid: each call row that reads the vapour's fractions and moves with one of them alone (the
// equilibrium Y_i - K_i X_i) takes one Newton step on it; below its bubble point (sum Y <= 1) the
// phase factors then close the flash's sums, sum Y + VFACTOR = sum X + LFACTOR, the liquid present
// (LFACTOR 0). From the type's own start (X = 1/n: the ions at some 55 mol/kg) Newton ends on a vapour
// that boiled the brine away, or nowhere. Only unknowns move, those of the model's rows; returns, per
// column, whether it gave the column its value.
std::vector<char> StartOnTheFeedLiquid(QX_ModelType& model, const std::string& path, EquationSystem& system, const Rows& rows,
                                       const std::vector<int32_t>& columns) {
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
    for (const int32_t column : columns)
        if (const std::string& at = ztv::PathOf(&system.Unknown(size_t(column))); starts(at, trueFeed))
            if (const QX_REALVARIABLE* zf = variable("ZF" + at.substr(trueFeed.size() - 1))) put(size_t(column), zf->v());
    std::vector<char> inVapour(n, 0);
    for (const int32_t column : columns) {
        const size_t c = size_t(column);
        const QX_REALVARIABLE* u = &system.Unknown(c);
        const std::string& at = ztv::PathOf(u);
        inVapour[c] = starts(at, vapour);
        if (u == vf) put(c, 0.0);
        else if (u == lf) put(c, 1.0);
        else if (starts(at, liquid))
            if (const QX_REALVARIABLE* z = variable("ZT" + at.substr(liquid.size() - 1))) put(c, z->v());
    }
    std::vector<double> dense(n, 0.0);
    for (const int32_t row : rows.list) {
        const size_t r = size_t(row);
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
    for (const int32_t c : columns)
        if (inVapour[size_t(c)]) sumY += system.Unknown(size_t(c)).v();
    if (sumY > 1.0) return set;
    const QX_REALVARIABLE *vfactor = variable("VFACTOR"), *lfactor = variable("LFACTOR");
    for (const int32_t c : columns) {
        if (&system.Unknown(size_t(c)) == vfactor) put(size_t(c), 1.0 - sumY);
        else if (&system.Unknown(size_t(c)) == lfactor) put(size_t(c), 0.0);
    }
    return set;
}

// The unknowns the rows read, in column order.
std::vector<int32_t> ColumnsOf(const EquationSystem& system, const Rows& rows) {
    std::vector<char> read(system.Columns(), 0);
    // A group's inputs once (a flash's K-values read thousands each), each row's own output besides.
    std::vector<char> groups;
    for (int32_t r : rows.list) {
        if (const int32_t g = system.RowGroup(size_t(r)); g >= 0) {
            if (size_t(g) >= groups.size()) groups.resize(size_t(g) + 1, 0);
            if (!groups[size_t(g)]) {
                groups[size_t(g)] = 1;
                for (int32_t column : system.GroupInputs(size_t(g))) read[size_t(column)] = 1;
            }
            if (const int32_t own = system.GroupRowOwn(size_t(r)); own >= 0) read[size_t(own)] = 1;
            continue;
        }
        for (const auto& [column, entry] : system.RowPattern(size_t(r))) read[size_t(column)] = 1;
    }
    std::vector<int32_t> columns;
    for (size_t c = 0; c < read.size(); ++c)
        if (read[c]) columns.push_back(int32_t(c));
    return columns;
}

// The unknowns' values, to be put back should Newton fail from the routines' start.
void Record(EquationSystem& system, const std::vector<int32_t>& columns, std::vector<std::pair<QX_REALVARIABLE*, double>>& before) {
    for (int32_t c : columns) before.emplace_back(&system.Unknown(size_t(c)), system.Unknown(size_t(c)).v());
}

// The model's own unknown that the specification seeds (its H, or its VF within [0, 1]), where it is
// one of the columns: its column, or -1.
int32_t Seed(EquationSystem& system, const std::vector<int32_t>& columns, QX_ModelType& model, const FlashStart& start) {
    if (!start.given) return -1;
    const QX_REALVARIABLE* seeded = RealAt(model, start.seeded);
    int32_t at = -1;
    for (int32_t c : columns)
        if (seeded && &system.Unknown(size_t(c)) == seeded) {
            const double v = start.given->v();
            const double value = Is(start.seeded, "VF") ? std::clamp(v, 0.0, 1.0) : v;
            system.SetValues({c}, &value);
            at = c;
        }
    return at;
}

// Twice over the rows (an equation may read what one after it gives): each equation left with one
// unknown not given takes one Newton step on it, which is given from then on. alone: only those that
// read one unknown at all, once over. barred: per column, where not empty, the columns whose rows are
// left alone. False when a row cannot be evaluated.
bool StepTheOneUnknownRows(EquationSystem& system, const Rows& rows, std::vector<char>& given, bool alone = false,
                           const std::vector<char>& barred = {}) {
    std::vector<double> dense(system.Columns(), 0.0);
    for (int sweep = 0; sweep < (alone ? 1 : 2); ++sweep)
        for (int32_t at : rows.list) {
            const size_t r = size_t(at);
            if (system.IsCall(r) || (alone && system.RowPattern(r).size() != 1)) continue;
            int32_t open = -1;
            int count = 0;
            bool left = false;
            for (const auto& [column, entry] : system.RowPattern(r)) {
                if (!given[size_t(column)]) open = column, ++count;
                left = left || (!barred.empty() && barred[size_t(column)]);
            }
            if (count != 1 || left) continue;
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

// The outputs of the model's procedure calls take their routines' answers at the current inputs
// (twice, so that a call reading another's outputs, the K-values from the flash's phases, reads its
// answer); then each other equation left with one unknown the calls did not give (a phase fraction
// from its complement) takes one Newton step on it. False, the values partly moved, when a routine
// refuses the point. Only the model's rows are evaluated.
// set: per column, whether the start has given it its value already (none where empty); seeded: the
// column the specification seeded (a VF from the required VF, which the phase fractions and the
// enthalpy balance then read), or -1.
bool TakeTheRoutinesAnswers(EquationSystem& system, const Rows& rows, const std::vector<char>& set = {}, int32_t seeded = -1) {
    const size_t n = system.Columns();
    if (rows.list.empty() || n == 0) return true;
    std::vector<EquationSystem::Torn> outputs = system.OutputRows();
    std::erase_if(outputs, [&](const EquationSystem::Torn& o) { return !rows.Has(system, size_t(o.row)); });
    // Where a fit reads the model's unknowns (a torn call of inputs, as a local model's fit reads the
    // phases), first what an equation of one unknown alone fixes whatever the rest (a component the
    // model keeps out of a phase, Identity(X1("STYRENE"))), so that the fit answers at it: splitting
    // the phases' feed, it would count the polymer in the liquids the model keeps it out of.
    const std::vector<EquationSystem::Torn> torn = system.TornRows();
    const bool fits = std::any_of(torn.begin(), torn.end(), [&](const EquationSystem::Torn& t) {
        return rows.Has(system, size_t(t.row)) && system.RowPattern(size_t(t.row)).size() > 1;
    });
    std::vector<char> none(n, 0);
    if (fits && !StepTheOneUnknownRows(system, rows, none, true)) return false;
    std::vector<double> f(system.Rows()), x(n);
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t r : rows.list)
            if (!system.Residual(size_t(r), f[size_t(r)])) return false;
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
    for (int32_t r : rows.list)
        if (!system.IsCall(size_t(r)))
            for (const auto& [column, entry] : system.RowPattern(size_t(r))) readByEquations[size_t(column)] = true;
    for (size_t k = 0; k < rows.list.size() && set.empty(); ++k)
        if (const size_t r = size_t(rows.list[k]); system.IsCall(r))
            for (const auto& [column, entry] : system.RowPattern(r))
                if (!readByEquations[size_t(column)]) given[size_t(column)] = true;
    return StepTheOneUnknownRows(system, rows, given);
}

// A liquid split with H given and T free starts from its fit's split at the T where that split has
// the enthalpy LF1 HL1 + LF2 HL2 given: from the split at the type's or the user's T, Newton on the
// rigorous equations ended on one liquid at another T (water/benzene given the H of 60 C: one liquid
// at 50.3 C), a split that meets H too. The secant on T, each point refitted; where it does not
// settle, T and the split stay where they were.
void SplitAtTheGivenEnthalpy(QX_ModelType& model, EquationSystem& system, const Rows& rows, const std::vector<int32_t>& columns) {
    const QX_REALVARIABLE* h = GivenAt(model, "H");
    const QX_REALVARIABLE* t = RealAt(model, "T");
    const QX_REALVARIABLE *lf1 = RealAt(model, "LF1"), *lf2 = RealAt(model, "LF2"), *hl1 = RealAt(model, "HL1"),
                          *hl2 = RealAt(model, "HL2");
    if (!h || !t || !lf1 || !lf2 || !hl1 || !hl2 || Given(t)) return;
    int32_t column = -1;
    for (int32_t c : columns)
        if (&system.Unknown(size_t(c)) == t) column = c;
    if (column < 0) return;
    auto off = [&](double at, double& by) {
        system.SetValues({column}, &at);
        if (!system.Refit() || !TakeTheRoutinesAnswers(system, rows)) return false;
        by = lf1->v() * hl1->v() + lf2->v() * hl2->v() - h->v();
        return std::isfinite(by);
    };
    const double from = t->v(), tolerance = 1e-12 * std::max(1.0, std::fabs(h->v()));
    double t0 = from, g0 = 0.0, t1 = from + 5.0, g1 = 0.0;
    bool settled = off(t0, g0) && off(t1, g1);
    for (int step = 0; settled && std::fabs(g1) > tolerance && step < 20; ++step) {
        if (g1 == g0) {
            settled = false;
            break;
        }
        // A step of at most 50 K: the split's enthalpy jumps where a liquid appears.
        const double t2 = std::clamp(t1 - g1 * (t1 - t0) / (g1 - g0), t1 - 50.0, t1 + 50.0);
        t0 = t1, g0 = g1, t1 = t2;
        settled = off(t1, g1);
    }
    if (settled && std::fabs(g1) <= tolerance) return;
    double ignored = 0.0;
    off(from, ignored);
}

// The routines' flashes of every family, in the table's order, each basis's arguments by role.
enum class Family : uint8_t {
#define FLASH_FAMILY(family, words, polymer, has, alsoHas, lacks) family,
#include "flash_roles.def"
};
using enum Role;
#define FLASH_ROLES(...) {__VA_ARGS__}
#define FLASH_BASIS(family, basis, procedureClass, entry, inputs, outputs)  \
    constexpr Role k##family##basis##Inputs[] = FLASH_ROLES inputs;          \
    constexpr Role k##family##basis##Outputs[] = FLASH_ROLES outputs;
#include "flash_roles.def"
constexpr RoutineFlashCall kCalls[] = {
#define FLASH_BASIS(family, basis, procedureClass, entry, inputs, outputs) \
    {#basis, #procedureClass, entry, k##family##basis##Inputs, k##family##basis##Outputs},
#include "flash_roles.def"
};
#undef FLASH_ROLES
constexpr Family kFamilyOfCall[] = {
#define FLASH_BASIS(family, basis, procedureClass, entry, inputs, outputs) Family::family,
#include "flash_roles.def"
};
// A family's calls: its rows, which stand together.
constexpr std::span<const RoutineFlashCall> CallsOf(Family family) {
    size_t first = 0, count = 0;
    for (size_t k = 0; k < std::size(kCalls); ++k)
        if (kFamilyOfCall[k] == family && count++ == 0) first = k;
    return std::span<const RoutineFlashCall>(kCalls).subspan(first, count);
}
constexpr bool EachFamilyStandsTogether() {
    for (size_t k = 1; k < std::size(kFamilyOfCall); ++k)
        for (size_t j = 0; j + 1 < k; ++j)
            if (kFamilyOfCall[j] == kFamilyOfCall[k] && kFamilyOfCall[k - 1] != kFamilyOfCall[k]) return false;
    return true;
}
static_assert(EachFamilyStandsTogether());
// What makes a flash one of another kind than the routines' own (FLASH_KIND), the first row that fits.
struct KindRow {
    FlashKind kind;
    Role has, lacks;
};
constexpr KindRow kKinds[] = {
#define FLASH_KIND(kind, has, lacks) {FlashKind::kind, has, lacks},
#include "flash_roles.def"
};
// Whether the model has the role's member: every model has None, and lacks it.
bool Has(QX_ModelType& model, Role role) { return role == None || ztv::FindByPath(&model, MemberOf(role)); }
bool Lacks(QX_ModelType& model, Role role) { return role == None || !ztv::FindByPath(&model, MemberOf(role)); }
constexpr RoutineFlashFamily kRoutineFlashFamilies[] = {
#define FLASH_FAMILY(family, words, polymer, has, alsoHas, lacks) {words, polymer, has, alsoHas, lacks, CallsOf(Family::family)},
#include "flash_roles.def"
};
// A text in the routines' work array: 40 blank-padded bytes.
constexpr size_t kTextWords = 5;

Shape ShapeOf(Role argument) { return RowOf(argument).shape; }
bool PerComponent(Role argument) { return ShapeOf(argument) == Shape::PerComponent; }
bool OverASet(Role argument) { return ShapeOf(argument) == Shape::OverSet; }
bool IsArray(Role argument) { return PerComponent(argument) || OverASet(argument); }
bool KeyTexts(Role argument) { return ShapeOf(argument) == Shape::KeyTexts; }
bool IsText(Role argument) { return ShapeOf(argument) == Shape::Text || KeyTexts(argument); }

// The texts of a text argument of the routine's call: the member's, or the key components' in the
// order of KEYCOMPS (those KEYCOMPSA holds, as the model's call passes them); none when the model
// lacks it.
std::optional<std::vector<std::string>> TextsOf(QX_ModelType& model, Role argument) {
    const char* member = MemberOf(argument);
    if (!KeyTexts(argument)) {
        QX_STRINGPARAMETER* text = TextMember(model, member);
        if (!text) return std::nullopt;
        return std::vector<std::string>{text->v() ? text->v() : ""};
    }
    const auto* keys = dynamic_cast<QX_Set*>(ztv::Through(ztv::FindByPath(&model, MemberOf(RowOf(argument).over))));
    const auto* array = dynamic_cast<QX_KeyedBase*>(ztv::Through(ztv::FindByPath(&model, member)));
    if (!keys || !array) return std::nullopt;
    std::vector<std::string> texts;
    for (QX_StringSetIter k(keys->HostValue()); k.Next();) {
        const QX_Key key = TextKey(k.HostText());
        QX_Type* element = array->FindKeys(&key, 1);
        if (auto* text = element ? dynamic_cast<QX_STRINGPARAMETER*>(ztv::Through(element)) : nullptr)
            texts.emplace_back(text->v() ? text->v() : "");
    }
    return texts;
}

// The variables of one argument of the routine's call: the member's, or its elements' in the order
// of the components; none when the model lacks one.
std::vector<QX_REALVARIABLE*> ArgumentOf(QX_ModelType& model, Role argument, const std::vector<KWValue::Member>& components) {
    const char* member = MemberOf(argument);
    if (OverASet(argument)) {
        // Its elements in the order of the set member's keys.
        const auto* keys = dynamic_cast<QX_Set*>(ztv::Through(ztv::FindByPath(&model, MemberOf(RowOf(argument).over))));
        const auto* array = dynamic_cast<QX_KeyedBase*>(ztv::Through(ztv::FindByPath(&model, member)));
        if (!keys || !array) return {};
        std::vector<QX_REALVARIABLE*> elements;
        for (QX_StringSetIter k(keys->HostValue()); k.Next();) {
            const QX_Key key = TextKey(k.HostText());
            QX_Type* element = array->FindKeys(&key, 1);
            auto* v = element ? dynamic_cast<QX_REALVARIABLE*>(ztv::Through(element)) : nullptr;
            if (!v) return {};
            elements.push_back(v);
        }
        return elements;
    }
    if (!PerComponent(argument)) {
        QX_REALVARIABLE* v = RealAt(model, member);
        return v ? std::vector<QX_REALVARIABLE*>{v} : std::vector<QX_REALVARIABLE*>{};
    }
    const auto* array = dynamic_cast<QX_KeyedBase*>(ztv::Through(ztv::FindByPath(&model, member)));
    std::vector<QX_REALVARIABLE*> elements;
    for (const KWValue::Member& c : components) {
        const QX_Key key = TextKey(c.text.c_str());
        QX_Type* element = array ? array->FindKeys(&key, 1) : nullptr;
        auto* v = element ? dynamic_cast<QX_REALVARIABLE*>(ztv::Through(element)) : nullptr;
        if (!v) return {};
        elements.push_back(v);
    }
    return elements;
}

// A flash the host starts by calling its routine itself: the call, its component list and the
// variables of its arguments (the texts of its text inputs, whose variables are none).
struct RoutineStart {
    const RoutineFlashCall* routine = nullptr;
    QX_COMPONENTLISTNAME* list = nullptr;
    std::vector<std::vector<QX_REALVARIABLE*>> inputs, outputs;
    std::vector<std::vector<std::string>> texts;
};

// Where the start's switched basis is a Procedure basis of a flash that the routines' flashes start
// (the two-phase, three-phase and free-water flashes, and their polymer forms): its routine's call at
// the flash's own variables, without the model written on that basis.
std::optional<RoutineStart> RoutineStartOf(QX_ModelType& model, const FlashStart& start) {
    if (!start.member || start.member != TextMember(model, "FLASHBASIS")) return std::nullopt;
    const RoutineFlashFamily* family = RoutineFlashFamilyOf(model);
    if (!family) return std::nullopt;
    RoutineStart s;
    for (const RoutineFlashCall& r : family->calls)
        if (Is(start.value, r.basis)) s.routine = &r;
    QX_Containable* list = ztv::FindByPath(&model, "ComponentList");
    s.list = list ? dynamic_cast<QX_COMPONENTLISTNAME*>(list) : nullptr;
    if (!s.routine || !s.list) return std::nullopt;
    const std::vector<KWValue::Member>& components = s.list->Components().HostValue().members();
    if (components.empty()) return std::nullopt;
    for (const Role name : s.routine->inputs) {
        if (IsText(name)) {
            std::optional<std::vector<std::string>> texts = TextsOf(model, name);
            if (!texts) return std::nullopt;
            s.inputs.emplace_back();
            s.texts.push_back(std::move(*texts));
            continue;
        }
        if (s.inputs.push_back(ArgumentOf(model, name, components)); s.inputs.back().empty()) return std::nullopt;
        s.texts.emplace_back();
    }
    for (const Role name : s.routine->outputs)
        if (s.outputs.push_back(ArgumentOf(model, name, components)); s.outputs.back().empty()) return std::nullopt;
    return s;
}

// Whether an answer the routine gave without a failure status can be a state: every value finite, VF
// within [0, 1] and no fraction negative. Else it is taken as a refusal: half of it put into the
// unknowns would start Newton from no state at all.
bool Plausible(const RoutineStart& s, const std::vector<double>& answer) {
    if (!std::all_of(answer.begin(), answer.end(), [](double v) { return std::isfinite(v); })) return false;
    size_t k = 0;
    for (size_t a = 0; a < s.outputs.size(); k += s.outputs[a++].size()) {
        const Role name = s.routine->outputs[a];
        const auto first = answer.begin() + std::ptrdiff_t(k), last = first + std::ptrdiff_t(s.outputs[a].size());
        if (name == VF && !(*first >= 0.0 && *first <= 1.0)) return false;
        if (PerComponent(name) && std::any_of(first, last, [](double v) { return v < 0.0; })) return false;
    }
    return true;
}

// The routines' properties call on a component list, closed however the call ends: left open, the
// list the routines read would outlive the model that holds it.
class PropertiesCall {
public:
    explicit PropertiesCall(QX_COMPONENTLISTNAME& list) : m_list(list) { m_list.BeginPropertiesCall(); }
    ~PropertiesCall() { m_list.EndPropertiesCall(); }
    PropertiesCall(const PropertiesCall&) = delete;
    PropertiesCall& operator=(const PropertiesCall&) = delete;

private:
    QX_COMPONENTLISTNAME& m_list;
};

// A start that an error inside the library or a routine stopped fails the run: only a refusal of the
// point leaves Newton the values the start reached.
void ThrowOnFault(const EquationSystem& system) {
    if (!system.Fault().empty()) throw LibraryFault(system.Fault());
}

// The routine's answer at the flash's variables, in its outputs' order; none when it refuses them or
// answers what cannot be a state. missing: why, when the routine was not found.
std::optional<std::vector<double>> CallTheRoutine(QX_ModelType& model, const RoutineStart& s, std::string& missing) {
    // The routine's work array: every argument a run of words, inputs then outputs, at 1-based offsets;
    // the sizes of the arrays among them, the inputs' then the outputs'.
    std::vector<double> words;
    std::vector<int64_t> offsets, sizes;
    for (size_t a = 0; a < s.inputs.size(); ++a) {
        const Role name = s.routine->inputs[a];
        offsets.push_back(int64_t(words.size()) + 1);
        if (IsText(name)) {
            if (KeyTexts(name)) sizes.push_back(int64_t(s.texts[a].size()));
            for (const std::string& text : s.texts[a]) {
                const size_t at = words.size();
                words.resize(at + kTextWords);
                char* field = reinterpret_cast<char*>(words.data() + at);
                std::memset(field, ' ', kTextWords * sizeof(double));
                std::memcpy(field, text.data(), std::min(text.size(), kTextWords * sizeof(double)));
            }
            continue;
        }
        if (IsArray(name)) sizes.push_back(int64_t(s.inputs[a].size()));
        for (const QX_REALVARIABLE* v : s.inputs[a]) words.push_back(v->v());
    }
    const size_t firstOutput = offsets.size(), firstOutputSize = sizes.size();
    int64_t inputs = int64_t(words.size());
    for (const std::vector<QX_REALVARIABLE*>& a : s.outputs) {
        offsets.push_back(int64_t(words.size()) + 1);
        if (PerComponent(s.routine->outputs[size_t(&a - s.outputs.data())])) sizes.push_back(int64_t(a.size()));
        words.resize(words.size() + a.size(), 0.0);
    }
    int64_t outputs = int64_t(words.size()) - inputs, status = 1, kind = QX_ProcedureType::ResidualCall, word = 1, nReals = 0;
    double reals = 0.0;
    // Found as the procedure that calls it finds it: from the library's own folder first.
    const void* anchor = *reinterpret_cast<const void* const*>(&model);
    std::string error;
    auto entry = reinterpret_cast<QX_Routine14>(ztv::FindRoutineSymbol(kFlashLibrary, s.routine->entry, &error, anchor));
    if (!entry) {
        missing = std::string(s.routine->entry) + " not found in " + kFlashLibrary + (error.empty() ? "" : ": " + error);
        return std::nullopt;
    }
    try {
        const PropertiesCall call(*s.list);
        entry(words.data(), sizes.data(), words.data(), sizes.data() + firstOutputSize, offsets.data(), offsets.data() + firstOutput,
              &status, &word, &reals, &nReals, nullptr, &outputs, &inputs, &kind);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw LibraryFault(std::string(s.routine->entry) + " threw: " + e.what());
    }
    // Its status word: the routine's own refusal of the point.
    if (status < 0) return std::nullopt;
    words.erase(words.begin(), words.begin() + std::ptrdiff_t(inputs));
    if (!Plausible(s, words)) return std::nullopt;
    return words;
}

// A one-valued argument's value in the routine's call: its answer's, else what it was given.
double ScalarOf(const RoutineStart& s, const std::vector<double>& answer, Role name) {
    size_t k = 0;
    for (size_t a = 0; a < s.outputs.size(); k += s.outputs[a++].size())
        if (s.routine->outputs[a] == name) return answer[k];
    for (size_t a = 0; a < s.inputs.size(); ++a)
        if (s.routine->inputs[a] == name && !s.inputs[a].empty()) return s.inputs[a].front()->v();
    return std::numeric_limits<double>::quiet_NaN();
}

// The phase factors at the routine's answer, which gives none: a present phase's is 0, an absent
// one's closes its phase's sums (sum Y + VFACTOR = sum X1 + L1FACTOR), each from the one equation
// that reads it and no phase fraction. Left as they were, an absent phase's fraction and factor
// both 0 sit on the phase-factor routine's kink, where its derivatives (1 - 1/sqrt 2 each) send
// Newton's first step astray: steam given its S, from the T-P flash at 160 C, stepped to -5 C and
// stalled there. Only where the answer holds a vapour: without one (a liquid, two liquids) Newton
// reaches the state from the factors as they stand, and they are left so. Where a row cannot be
// evaluated the factors stepped so far keep their values.
void ClosePhaseFactors(QX_ModelType& model, EquationSystem& system, const Rows& rows, const std::vector<int32_t>& columns) {
    if (const QX_REALVARIABLE* vf = RealAt(model, kFlashPhases[0].fraction); !vf || !(vf->v() > 0.0)) return;
    const auto columnOf = [&](const QX_REALVARIABLE* v) {
        for (int32_t c : columns)
            if (&system.Unknown(size_t(c)) == v) return c;
        return int32_t(-1);
    };
    std::vector<char> given(system.Columns(), 1), fraction(system.Columns(), 0);
    bool absent = false;
    for (const FlashPhase& phase : kFlashPhases) {
        const QX_REALVARIABLE* f = RealAt(model, phase.fraction);
        const int32_t at = columnOf(RealAt(model, phase.factor));
        if (!f || at < 0) continue;
        if (const int32_t c = columnOf(f); c >= 0) fraction[size_t(c)] = 1;
        if (f->v() > 0.0) {
            const double zero = 0.0;
            system.SetValues({at}, &zero);
        } else {
            given[size_t(at)] = 0;
            absent = true;
        }
    }
    if (absent) StepTheOneUnknownRows(system, rows, given, false, fraction);
}

// The flash's routine called at its variables, its answer put into the flash's unknowns as a host
// puts it; then each of the model's calls whose every input is known answers, and each equation left
// with one unknown takes a Newton step on it (the phase fractions, the mixture's enthalpy), twice
// over. A refusal of the routine leaves the values as they were; missing: why, when it was not found.
// True when the routine's answer was put in.
bool StartByTheRoutine(QX_ModelType& model, const RoutineStart& s, EquationSystem& system, const Rows& rows,
                       const std::vector<int32_t>& columns, std::vector<std::pair<QX_REALVARIABLE*, double>>& before,
                       int32_t seeded, std::string& missing) {
    const std::optional<std::vector<double>> answer = CallTheRoutine(model, s, missing);
    if (!answer) return false;
    std::unordered_map<const QX_REALVARIABLE*, int32_t> columnOf;
    for (int32_t c : columns) columnOf.emplace(&system.Unknown(size_t(c)), c);
    std::vector<char> given(system.Columns(), 0);
    if (seeded >= 0) given[size_t(seeded)] = 1;
    auto know = [&](const QX_REALVARIABLE* v) {
        if (const auto at = columnOf.find(v); at != columnOf.end()) given[size_t(at->second)] = 1;
    };
    for (const std::vector<QX_REALVARIABLE*>& a : s.inputs)
        for (const QX_REALVARIABLE* v : a) know(v);
    size_t k = 0;
    for (const std::vector<QX_REALVARIABLE*>& a : s.outputs)
        for (QX_REALVARIABLE* v : a) {
            const double value = (*answer)[k++];
            if (!v->IsSolverVariable()) continue;
            before.emplace_back(v, v->v());
            v->SetCurrentValue(value);
            know(v);
        }
    // The mixture's enthalpy, where the routine was not given it: VF HV + (1 - VF) HL of its answer, or
    // VF HV + LF1 HL1 + LF2 HL2 with two liquids (on a basis whose equations do not give it, a
    // ProcedurePH flash at T, Newton would have to find it).
    const bool givenH = std::ranges::find(s.routine->inputs, H) != s.routine->inputs.end();
    if (QX_REALVARIABLE* h = RealAt(model, "H"); h && h->IsSolverVariable() && !givenH) {
        const double vf = ScalarOf(s, *answer, VF), hv = ScalarOf(s, *answer, HV);
        const bool twoLiquids = std::ranges::find(s.routine->outputs, LF2) != s.routine->outputs.end();
        const double lf2 = twoLiquids ? ScalarOf(s, *answer, LF2) : 0.0;
        const double mixed = twoLiquids ? vf * hv + (1.0 - vf - lf2) * ScalarOf(s, *answer, HL1) + lf2 * ScalarOf(s, *answer, HL2)
                                        : vf * hv + (1.0 - vf) * ScalarOf(s, *answer, HL);
        if (std::isfinite(mixed)) {
            before.emplace_back(h, h->v());
            h->SetCurrentValue(mixed);
            know(h);
        }
    }
    system.Forget();
    // The calls that read only what is known answer.
    std::vector<EquationSystem::Torn> outputs = system.OutputRows();
    std::erase_if(outputs, [&](const EquationSystem::Torn& o) { return !rows.Has(system, size_t(o.row)); });
    for (int sweep = 0; sweep < 2; ++sweep) {
        std::vector<int32_t> answered;
        std::vector<double> values;
        for (const EquationSystem::Torn& o : outputs) {
            if (given[size_t(o.column)]) continue;
            const auto& pattern = system.RowPattern(size_t(o.row));
            if (!std::all_of(pattern.begin(), pattern.end(), [&](const auto& e) { return e.first == o.column || given[size_t(e.first)]; }))
                continue;
            double f = 0.0;
            if (!system.Residual(size_t(o.row), f)) return true;
            answered.push_back(o.column);
            values.push_back(system.Unknown(size_t(o.column)).v() - f);
        }
        system.SetValues(answered, values.data());
        for (int32_t c : answered) given[size_t(c)] = 1;
        if (!StepTheOneUnknownRows(system, rows, given)) return true;
    }
    return true;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

std::string Valued(const QX_REALVARIABLE& v) { return Number(v.v()) + (v.BaseUnit().empty() ? "" : " " + v.BaseUnit()); }

// Where the model's own basis is ProcedurePV (ProcedureTV), T and P are given and the routines' T-P
// flash, its start, finds the point without a vapour or without a liquid (VF 0 or 1): the basis's
// routine at that VF gives another T (P), the bubble or dew point, and no VF within [0, 1] gives the
// point's. Newton would search VF until a routine refused a step (the vapour density routine, for a
// pure liquid's vapour far below its saturation). Why, in the state's terms, or "".
std::string NoVapourFraction(QX_ModelType& model, const FlashStart& start) {
    QX_STRINGPARAMETER* basis = TextMember(model, "FLASHBASIS");
    const bool pv = Is(basis->v(), "ProcedurePV");
    if (!pv && !Is(basis->v(), "ProcedureTV")) return "";
    const QX_REALVARIABLE *t = RealAt(model, "T"), *p = RealAt(model, "P"), *vf = RealAt(model, "VF"), *lf2 = RealAt(model, "LF2");
    const auto given = [&](const QX_REALVARIABLE* v, const char* name) { return Given(v) || GivenAt(model, name); };
    // Or P and H given, started on the routines' P-H flash: the same holds at the T it found.
    const QX_REALVARIABLE* h = Is(start.value, "ProcedurePH") && !given(t, "T") ? start.given : nullptr;
    if (!h && !Is(start.value, kStartBasis)) return "";
    if (!t || !p || !vf || !(h || given(t, "T")) || !given(p, "P") || (vf->v() != 0.0 && vf->v() != 1.0)) return "";
    const std::optional<RoutineStart> own = RoutineStartOf(model, FlashStart{basis, basis->v()});
    if (!own) return "";
    std::string missing;
    const std::optional<std::vector<double>> answer = CallTheRoutine(model, *own, missing);
    if (!missing.empty()) return "";
    // The bubble or dew point at the point's P (T), to the routine's resolution; where the routine
    // finds none (acetone/water's bubble pressure at -50 C lies below its search), none is the point.
    const double at = pv ? t->v() : p->v();
    if (answer) {
        const double found = ScalarOf(*own, *answer, pv ? T : P);
        if (!(std::fabs(found - at) > 1e-7 * (pv ? kZeroCelsius + std::fabs(at) : std::fabs(at)))) return "";
    }
    const bool twoLiquids = vf->v() == 0.0 && lf2 && lf2->v() > 0.0;
    return h ? NoVapourFractionGivesAt(model, basis->v(), *h, true, twoLiquids) : NoVapourFractionGives(model, basis->v(), twoLiquids);
}

}  // namespace

std::string BasisRoutine(QX_ModelType& model) {
    QX_STRINGPARAMETER* basis = TextMember(model, "FLASHBASIS");
    if (!basis || !basis->v()) return "";
    const std::optional<RoutineStart> own = RoutineStartOf(model, FlashStart{basis, basis->v()});
    return own ? own->routine->entry : "";
}

// "no vapour fraction <sought>: <point> is one phase, and <basis> needs two (Procedure takes it)", or
// two liquids without a vapour; `known` where the point is found, not only the search's failure.
static std::string NoVapourFractionSaid(const std::string& sought, const std::string& point, bool known, const char* basis,
                                        bool twoLiquids) {
    return "no vapour fraction " + sought + ": " + point +
           (twoLiquids ? (known ? "has" : "have") + std::string(" two liquids and no vapour, and ") + basis + " needs a vapour"
                       : (known ? "is" : "be") + std::string(" one phase, and ") + basis + " needs two") +
           " (Procedure takes it)";
}

std::string NoVapourFractionGives(QX_ModelType& model, const char* basis, bool twoLiquids) {
    const QX_REALVARIABLE *t = RealAt(model, "T"), *p = RealAt(model, "P");
    const bool pv = Is(basis, "ProcedurePV");
    const QX_REALVARIABLE &given = pv ? *t : *p, &other = pv ? *p : *t;
    return NoVapourFractionSaid(std::string("gives ") + (pv ? "T" : "P") + " = " + Valued(given) + " at " + (pv ? "P" : "T") +
                                    " = " + Valued(other),
                                "the point ", true, basis, twoLiquids);
}

std::string NoVapourFractionGivesAt(QX_ModelType& model, const char* basis, const QX_REALVARIABLE& given, bool known,
                                    bool twoLiquids) {
    const QX_REALVARIABLE *t = RealAt(model, "T"), *p = RealAt(model, "P");
    return NoVapourFractionSaid(std::string(known ? "gives " : "found gives ") + given.Name() + " = " + Valued(given) +
                                    " at P = " + Valued(*p),
                                known ? "the point (T " + Valued(*t) + ") " : "the point may ", known, basis, twoLiquids);
}

namespace {

// Where the model's own basis is a P-H routine's and its start another routine's (T-P, P-VF, T-VF),
// the state that start found is that basis's only where the P-H routine, at the state's enthalpy,
// gives its T and VF back. The routines' enthalpy may turn back with T (a cold dense liquid's above
// that of a warmer two-phase mixture, a vapour's below its liquid's near the critical point), and
// their P-H flash then finds another state of that enthalpy, or none: Newton on that basis cannot
// reach the state every other basis finds. Why, in the state's terms, or "".
std::string OutOfReach(QX_ModelType& model, const FlashStart& start) {
    QX_STRINGPARAMETER* basis = TextMember(model, "FLASHBASIS");
    if (!start.member || start.member != basis || !Is(basis->v(), "ProcedurePH") || Is(start.value, "ProcedurePH")) return "";
    const std::optional<RoutineStart> ph = RoutineStartOf(model, FlashStart{basis, "ProcedurePH"});
    const QX_REALVARIABLE *t = RealAt(model, "T"), *p = RealAt(model, "P"), *h = RealAt(model, "H"), *vf = RealAt(model, "VF");
    if (!ph || !t || !p || !h || !vf) return "";
    std::string missing;
    const std::optional<std::vector<double>> answer = CallTheRoutine(model, *ph, missing);
    if (!missing.empty()) return "";
    // The specification, as the start's routine took it.
    const std::string given = Is(start.value, "ProcedurePV")   ? "VF " + Number(vf->v()) + " at P " + Number(p->v())
                              : Is(start.value, "ProcedureTV") ? "VF " + Number(vf->v()) + " at T " + Number(t->v())
                                                               : "T " + Number(t->v()) + " at P " + Number(p->v());
    const std::string state = "the state there (T " + Number(t->v()) + ", P " + Number(p->v()) + ", VF " + Number(vf->v()) +
                              ", H " + Number(h->v()) + ")";
    const std::string others = "; the other bases do not pass through that flash";
    if (!answer) return given + " is out of reach of ProcedurePH: the routines' P-H flash refuses the enthalpy of " + state + others;
    const double found = ScalarOf(*ph, *answer, T), phaseFraction = ScalarOf(*ph, *answer, VF);
    // The state comes back, where it is that state, to the P-H flash's resolution: its enthalpy's
    // tolerance, 1e-9 of the phases' and a J/kmol, is some 1e-5 K in a liquid, whose enthalpy moves
    // little with T (two liquids at their bubble point came back 4e-5 K off); a state the enthalpy
    // turned back to lies degrees away.
    if (!(std::fabs(found - t->v()) > 1e-3 || std::fabs(phaseFraction - vf->v()) > 1e-6)) return "";
    return given + " is out of reach of ProcedurePH: " + state + " has the enthalpy of another, at T " + Number(found) + " (VF " +
           Number(phaseFraction) + "), where the routines' P-H flash puts it (their enthalpy turns back with T here)" + others;
}

// The mixture's entropy the flash's phases give, VF SV + LF1 SL1 + LF2 SL2 (SL with one liquid), as
// its entropy balance reads it; NaN where the flash has no such members.
double MixedEntropy(QX_ModelType& model) {
    const QX_REALVARIABLE *vf = RealAt(model, "VF"), *sv = RealAt(model, "SV"), *lf2 = RealAt(model, "LF2");
    const QX_REALVARIABLE *sl1 = RealAt(model, lf2 ? "SL1" : "SL"), *sl2 = lf2 ? RealAt(model, "SL2") : nullptr;
    if (!vf || !sv || !sl1 || (lf2 && !sl2)) return std::numeric_limits<double>::quiet_NaN();
    const double second = lf2 ? lf2->v() : 0.0;
    return vf->v() * sv->v() + (1.0 - vf->v() - second) * sl1->v() + (lf2 ? second * sl2->v() : 0.0);
}

bool OnAnEquationBasis(const QX_STRINGPARAMETER& basis) { return Is(basis.v(), "Equation") || Is(basis.v(), "SmoothEquation"); }

// Where P and S are given (T free), no routine flashes at S, and the start is the T-P flash at the
// type's T. On ProcedurePV or ProcedureTV Newton from there searched VF and T until the solve's time
// limit (water/heptane/toluene at 80 C, 1 atm on the two-phase flash; a liquid on either); on an
// equation basis it climbed from that mixture's liquid at 25 C to another root of the same S, a liquid
// inside the two liquids' gap at 63.2 C, VF 0.892, that no routine's flash gives. The routines' P-VF
// flash at VF 0 and 1 gives the bubble and dew points' entropies: outside them no VF gives S, which
// ProcedurePV and ProcedureTV say at once in the state's terms (returned); between them the start is
// the P-VF flash at the VF whose phases give S, by regula falsi. Where none does on an equation basis,
// and on Procedure and ProcedurePH, the start is the T-P flash at the T whose phases give S
// (ByTheTemperature): from the T-P flash at the start's T ProcedurePH's Newton stalled too (natural
// gas's vapours at 5-40 bar, its liquids at 40 bar, from 25 C).
// placed: whether the start is there; else they are the last flash's (VF put back to it where a
// routine refused), and refused says why where a routine's refusal ended the search.
constexpr int kEntropySteps = 10;

// Regula falsi with a kept end's value halved (Illinois) from a < b, whose values off gives, of
// opposite sign, until one is within tolerance of 0 (or the ends meet): the last point off was
// called at, b where the ends need no step, is the answer. False where off refused a point.
template <typename Off>
bool Illinois(double a, double fa, double b, double fb, double tolerance, const Off& off) {
    int kept = 0;
    double fc = fb;
    for (int step = 0; step < 60 && std::fabs(fc) > tolerance && b > a; ++step) {
        double c = (a * fb - b * fa) / (fb - fa);
        if (!(c > a && c < b)) c = 0.5 * (a + b);
        if (c == a || c == b) break;
        if (!off(c, fc)) return false;
        if ((fc > 0.0) == (fb > 0.0)) {
            b = c, fb = fc;
            if (kept == 1) fa /= 2;
            kept = 1;
        } else {
            a = c, fa = fc;
            if (kept == -1) fb /= 2;
            kept = -1;
        }
    }
    return true;
}

// Where no VF of the P-VF flash gives S (a one-phase state, or a P above the mixture's cricondenbar,
// where that flash has no bubble point), or on the T-P and P-H flashes' own bases: the start is the
// T-P flash at the T whose phases give S. Its mixed S rises with T at fixed P, so the T is bracketed
// outward from the start's, in steps that double, then found by regula falsi (Illinois). From the T-P
// flash at the start's T, 30 K above a vapour at 20-80 bar, Newton on the equations stalled where the
// cubic's liquid root gives out, or landed on another state of that S (80 bar, -20.3 C for -20 C).
// Each T's flash starts from the type's values (typed): what its answer does not set is no other T's.
// From the start's T a three-phase flash's liquid-liquid lock (LOCK2, 0.088 at -10 C) stood at the
// placed T, where no call answers it, and Newton left natural gas's liquid at 80 bar, -40 C for
// another of its S (-39.63 C, flagged as forming a vapour).
// False, the values the last answer put, where a routine refused a T or no T within the bounds gives S.
bool ByTheTemperature(QX_ModelType& model, const RoutineStart& flash, EquationSystem& system, const Rows& rows,
                      const std::vector<int32_t>& columns, std::vector<std::pair<QX_REALVARIABLE*, double>>& before,
                      const QX_REALVARIABLE& t, const QX_REALVARIABLE& s, const std::vector<double>& typed) {
    int32_t column = -1;
    for (int32_t c : columns)
        if (&system.Unknown(size_t(c)) == &t) column = c;
    if (column < 0) return false;
    std::string missing;
    const auto off = [&](double at, double& by) {
        if (!typed.empty()) system.SetValues(typed.data());
        system.SetValues({column}, &at);
        if (!StartByTheRoutine(model, flash, system, rows, columns, before, column, missing)) return false;
        by = MixedEntropy(model) - s.v();
        return std::isfinite(by);
    };
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(s.v()));
    double a = t.v(), fa = 0.0;
    if (!off(a, fa)) return false;
    if (std::fabs(fa) <= tolerance) return true;
    // Toward the S sought: down where the start's is above it.
    const double toward = fa > 0.0 ? -1.0 : 1.0, bound = toward < 0.0 ? t.Lower() : t.Upper();
    double b = a, fb = fa;
    for (double step = 5.0;; step *= 2.0) {
        if (step > 1e5) return false;
        double next = a + toward * step;
        if (toward * (next - bound) > 0.0) next = bound;
        if (!(toward * (next - a) > 0.0) || !off(next, fb)) return false;
        b = next;
        if (std::fabs(fb) <= tolerance) return true;
        if ((fb > 0.0) != (fa > 0.0)) break;
        a = b, fa = fb;
    }
    if (a > b) std::swap(a, b), std::swap(fa, fb);
    return Illinois(a, fa, b, fb, tolerance, off);
}

std::string AtTheGivenEntropy(QX_ModelType& model, const FlashStart& start, EquationSystem& system, const Rows& rows,
                              const std::vector<int32_t>& columns, std::vector<std::pair<QX_REALVARIABLE*, double>>& before,
                              bool& placed, std::string& refused, const std::vector<double>& typed) {
    placed = false;
    refused.clear();
    QX_STRINGPARAMETER* basis = TextMember(model, "FLASHBASIS");
    const bool pv = Is(basis->v(), "ProcedurePV"), equations = OnAnEquationBasis(*basis),
               own = Is(basis->v(), kStartBasis) || Is(basis->v(), "ProcedurePH");
    if (!start.member || start.member != basis || (!pv && !equations && !own && !Is(basis->v(), "ProcedureTV")) ||
        !Is(start.value, kStartBasis))
        return "";
    const QX_REALVARIABLE *t = RealAt(model, "T"), *p = RealAt(model, "P"), *s = GivenAt(model, "S");
    QX_REALVARIABLE* vf = RealAt(model, "VF");
    if (!t || !p || !s || !vf || GivenAt(model, "T") || Given(t) || !GivenAt(model, "P") || GivenAt(model, "VFR") || GivenAt(model, "H"))
        return "";
    // A state no VF gives, on the equations, and every state on Procedure and ProcedurePH start on the
    // T-P flash at the T whose phases give S.
    const auto byT = [&] {
        const std::optional<RoutineStart> tp = RoutineStartOf(model, start);
        if (!tp || !ByTheTemperature(model, *tp, system, rows, columns, before, *t, *s, typed)) return false;
        if (equations) ClosePhaseFactors(model, system, rows, columns);
        refused.clear();
        placed = true;
        return true;
    };
    if (own) {
        byT();
        return "";
    }
    int32_t column = -1;
    for (int32_t c : columns)
        if (&system.Unknown(size_t(c)) == vf) column = c;
    const std::optional<RoutineStart> flash = RoutineStartOf(model, FlashStart{basis, "ProcedurePV"});
    if (column < 0 || !flash) return "";
    std::string missing;
    // S's distance from the phases' at vapour fraction v, the flash put there. A refusal leaves the
    // other values as the last answer put them (or as they were), so VF goes back to that answer's.
    double answered = vf->v();
    bool anAnswer = false;
    const auto off = [&](double v, double& by) {
        system.SetValues({column}, &v);
        if (!StartByTheRoutine(model, *flash, system, rows, columns, before, column, missing)) {
            system.SetValues({column}, &answered);
            refused = "not started at S = " + Valued(*s) + ": " +
                      (missing.empty() ? std::string(flash->routine->entry) + " refused VF " + Number(v) + " at P = " + Valued(*p)
                                       : missing) +
                      (equations || !anAnswer ? "; it starts on the T-P flash's answer"
                                              : "; it starts on that flash's answer at VF " + Number(answered));
            return false;
        }
        answered = v;
        anAnswer = true;
        by = MixedEntropy(model) - s->v();
        return std::isfinite(by);
    };
    // S need not rise with VF all the way: where the routines' S turns back with T (natural gas at 70
    // bar) two states have it, and from the start's T the Equation basis finds the nearer (the T-P
    // flash's VF at -60 C, 0.34, that state; at the type's own T, a vapour, the one at VF 0.61): of
    // the crossings over ten steps from VF 0 to 1, the one nearest the start's VF is taken.
    const double from = vf->v();
    double a = 0.0, fa = 0.0;
    if (!off(a, fa)) {
        if (equations) byT();
        return "";
    }
    const QX_REALVARIABLE* lf2 = RealAt(model, "LF2");
    const bool twoLiquids = lf2 && lf2->v() > 0.0;
    const double bubble = fa + s->v();
    double b = a, fb = fa, last = a, fLast = fa, nearest = HUGE_VAL;
    int crossed = -1;
    for (int step = 1; step <= kEntropySteps; ++step) {
        const double v = double(step) / kEntropySteps;
        double fv = 0.0;
        if (!off(v, fv)) {
            if (equations) byT();
            return "";
        }
        const double distance = from < last ? last - from : from > v ? from - v : 0.0;
        if (((fv > 0.0) != (fLast > 0.0) || fv == 0.0) && distance < nearest)
            crossed = step, nearest = distance, a = last, fa = fLast, b = v, fb = fv;
        last = v, fLast = fv;
    }
    const double dew = fLast + s->v();
    if (crossed < 0) {
        if (equations) {
            byT();   // a one-phase state
            return "";
        }
        const bool below = fLast > 0.0;
        const std::string unit = s->BaseUnit().empty() ? "" : " " + s->BaseUnit();
        return NoVapourFractionSaid("gives S = " + Valued(*s) + " at P = " + Valued(*p),
                                    std::string("the point (") + (below ? "below the bubble point's S = " + Number(bubble)
                                                                        : "above the dew point's S = " + Number(dew)) +
                                        unit + ") ",
                                    true, basis->v(), below && twoLiquids);
    }
    if (crossed < kEntropySteps && !off(b, fb)) return "";
    if (!Illinois(a, fa, b, fb, 1e-12 * std::max(1.0, std::fabs(s->v())), off)) return "";
    placed = true;
    return "";
}

}  // namespace

std::span<const RoutineFlashFamily> RoutineFlashFamilies() { return kRoutineFlashFamilies; }

const RoutineFlashFamily* RoutineFlashFamilyOf(QX_ModelType& model) {
    const QX_STRINGPARAMETER* polymer = TextMember(model, MemberOf(POLYMERPROP));
    const bool plain = !polymer || Is(polymer->v(), "No");
    for (const RoutineFlashFamily& family : kRoutineFlashFamilies)
        if (family.polymer != plain && Has(model, family.has) && Has(model, family.alsoHas) && Lacks(model, family.lacks))
            return &family;
    return nullptr;
}

FlashKind FlashKindOf(const TreeModel& m, const std::vector<TreeModel>& tree) {
    QX_ModelType& model = *m.model;
    const char* basis = MemberOf(FLASHBASIS);
    if (!TextMember(model, basis)) return FlashKind::None;
    const std::string below = m.path.empty() ? "" : m.path + ".";
    for (const TreeModel& held : tree)
        if (held.model != &model && held.path.compare(0, below.size(), below) == 0 && TextMember(*held.model, basis))
            return FlashKind::HandedDown;
    for (const KindRow& row : kKinds)
        if (Has(model, row.has) && Lacks(model, row.lacks)) return row.kind;
    return FlashKind::RoutineFlash;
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
        const std::optional<FlashStart> start = StartOf(m, tree);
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
            const Rows rows = AllRows(system);
            const std::vector<int32_t> columns = ColumnsOf(system, rows);
            Record(system, columns, before);
            const int32_t seededColumn = Seed(system, columns, *m.model, *start);
            if (start->fromTheFeedLiquid) {
                // Twice: the calls then answer at the fractions the first pass's equations gave.
                const std::vector<char> set = StartOnTheFeedLiquid(*m.model, m.path, system, rows, columns);
                if (TakeTheRoutinesAnswers(system, rows, set)) TakeTheRoutinesAnswers(system, rows, set);
            } else {
                // A refusal leaves Newton the values it reached.
                if (TakeTheRoutinesAnswers(system, rows, {}, seededColumn) && FlashKindOf(m, tree) == FlashKind::SplitByItsFit)
                    SplitAtTheGivenEnthalpy(*m.model, system, rows, columns);
            }
            ThrowOnFault(system);
        } catch (...) {
            restore();
            throw;
        }
        restore();
        own = own || (m.path.empty() && start->member);
    }
    return own;
}

void TellTheRoutinesEachFlashsSplit(const std::vector<TreeModel>& tree) {
    for (const TreeModel& m : tree) {
        const QX_STRINGPARAMETER* rigor = TextMember(*m.model, "RIGOR");
        auto* list = dynamic_cast<QX_COMPONENTLISTNAME*>(ztv::Through(ztv::FindByPath(m.model, "ComponentList")));
        if (rigor && rigor->v() && list) list->Options().HostSetOption("RIGOR", KWValue::OfText(rigor->v()));
    }
}

bool StartsOnTheSystem(const std::vector<TreeModel>& tree) {
    for (const TreeModel& m : tree) {
        const std::optional<FlashStart> start = StartOf(m, tree);
        if (!start) continue;
        if (start->member && !RoutineStartOf(*m.model, *start)) return false;
    }
    return true;
}

void StartFlashesOnTheSystem(const std::vector<TreeModel>& tree, EquationSystem& system,
                             std::vector<std::pair<QX_REALVARIABLE*, double>>& before, std::vector<std::string>& notes,
                             std::vector<std::string>& cannot) {
    std::vector<Rows> parts(tree.size());
    for (size_t p = 0; p < parts.size(); ++p) parts[p].part = p;
    for (size_t r = 0; r < system.Rows(); ++r)
        if (const size_t p = system.RowPart(r); p < parts.size()) parts[p].list.push_back(int32_t(r));
    for (size_t k = 0; k < tree.size(); ++k) {
        const std::optional<FlashStart> start = StartOf(tree[k], tree);
        if (!start) continue;
        const std::vector<int32_t> columns = ColumnsOf(system, parts[k]);
        Record(system, columns, before);
        const int32_t seededColumn = Seed(system, columns, *tree[k].model, *start);
        if (const std::optional<RoutineStart> routine = RoutineStartOf(*tree[k].model, *start)) {
            std::string missing;
            const std::string at = tree[k].path.empty() ? "" : tree[k].path + ": ";
            // The type's values, from which a start at the given S but another T than the start's begins.
            std::vector<double> typed(GivenAt(*tree[k].model, "S") ? system.Columns() : 0);
            if (!typed.empty()) system.Values(typed.data());
            if (StartByTheRoutine(*tree[k].model, *routine, system, parts[k], columns, before, seededColumn, missing)) {
                // An equation basis not placed at the given S starts where the T-P flash put it at the
                // start's T, its phase factors closing the sums there (the Procedure basis too, as is).
                const bool equations = OnAnEquationBasis(*TextMember(*tree[k].model, "FLASHBASIS")) && GivenAt(*tree[k].model, "S");
                std::vector<double> flashed(equations ? system.Columns() : 0);
                if (equations) system.Values(flashed.data());
                bool placed = false;
                std::string refused;
                std::string why = AtTheGivenEntropy(*tree[k].model, *start, system, parts[k], columns, before, placed, refused, typed);
                if (equations && !placed) {
                    system.SetValues(flashed.data());
                    ClosePhaseFactors(*tree[k].model, system, parts[k], columns);
                }
                // So too at a given H: the routine's answer leaves an absent phase on the kink as well
                // (nitrogen, oxygen and water 0.3/0.1/0.6 at 5 bar, liquid 1 absent, on the equations
                // stalled from the H of 14.18 C and converged from 1e-10 below it).
                if (OnAnEquationBasis(*TextMember(*tree[k].model, "FLASHBASIS")) && GivenAt(*tree[k].model, "H"))
                    ClosePhaseFactors(*tree[k].model, system, parts[k], columns);
                if (!refused.empty()) notes.push_back(at + refused);
                if (why.empty()) why = NoVapourFraction(*tree[k].model, *start);
                if (why.empty()) why = OutOfReach(*tree[k].model, *start);
                if (!why.empty()) cannot.push_back(at + why);
            }
            if (!missing.empty()) notes.push_back(at + "not started on its routine's answer: " + missing);
        } else if (start->fromTheFeedLiquid) {
            // Twice: the calls then answer at the fractions the first pass's equations gave.
            const std::vector<char> set = StartOnTheFeedLiquid(*tree[k].model, tree[k].path, system, parts[k], columns);
            if (TakeTheRoutinesAnswers(system, parts[k], set)) TakeTheRoutinesAnswers(system, parts[k], set);
        } else
            TakeTheRoutinesAnswers(system, parts[k], {}, seededColumn);   // a refusal leaves Newton the values it reached
        ThrowOnFault(system);
    }
}

// What the property routines need that the run does not give, in words ("" for nothing): any
// components at all, and the free-water flashes' water (the component WATERID names; their routines'
// water K-values refuse a list without it at every point).
std::string Missing(const std::vector<TreeModel>& models, const Options& options) {
    const KWValue components = options.components ? ParseComponents(*options.components) : KWValue();
    for (const TreeModel& m : models) {
        // A property mode or a flash basis picks the property routines a model calls.
        if (!Has(*m.model, PROPMODE) && !Has(*m.model, FLASHBASIS)) continue;
        if (components.members().empty()) return "no components: the property routines' calls need some (--components)";
        QX_Containable* id = ztv::Through(ztv::FindByPath(m.model, MemberOf(WATERID)));
        const auto* water = id ? dynamic_cast<QX_STRINGPARAMETER*>(id) : nullptr;
        if (!water || !water->v()) continue;
        const auto& listed = components.members();
        if (std::none_of(listed.begin(), listed.end(), [&](const KWValue::Member& c) { return Is(c.text.c_str(), water->v()); }))
            return (m.path.empty() ? "" : m.path + ": ") + "no component " + water->v() +
                   " (" + MemberOf(WATERID) + "), its free water, in the list: its routines' water K-values refuse the list";
    }
    return "";
}

}  // namespace host
