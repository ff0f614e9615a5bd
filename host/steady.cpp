#include "steady.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "flashes.h"
#include "ztvexp/recorder.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {

namespace {
// A freed record's blocks stay resident until the allocator reuses them, and the system's large
// arrays are mapped apart from them: their pages go back at once, or the peak holds both.
void ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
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
    if (!m_subject.model) {
        if (m_subject.outOfMemory) throw LibraryFault(type + ": " + m_subject.problem);
        throw Failure(type + ": " + m_subject.problem);
    }

    QX_ModelType& model = *m_subject.model;
    Outcome own = Run(model, options, &m_resolver);
    const std::vector<TreeModel> tree = TreeModels(model, own);
    TellTheRoutinesEachFlashsSplit(tree);
    const bool onTheSystem = StartsOnTheSystem(tree);
    if (!onTheSystem && StartFlashesFromTheirRoutines(tree, m_typeStart)) {
        const Outcome again = WriteEquations(model, options.lastGroup);
        own.equationCount = again.equationCount;
        own.written = again.written;
        own.patternEntries = again.patternEntries;
        own.equationText = again.equationText;
        own.writtenText = again.writtenText;
    }
    // The registration calls are read for their nonzeros as they are written, and by nothing a solve
    // does after: a large type's are as many as its terms, and the submodels' writing comes next.
    ztv::CallLog().swap(model.HostEquations().registration);
    const std::vector<TreeModel> models = WriteSubmodelEquations(model, own);
    for (const TreeModel& m : models) ztv::CallLog().swap(m.model->HostEquations().registration);
    m_missing = Missing(models, options);
    m_refusals = host::Refusals(models, own);
    if (!m_refusals.empty()) return;
    std::vector<EquationSystem::Part> parts;
    m_programs.reserve(models.size());   // the parts point into them
    for (const TreeModel& m : models) {
        m_programs.push_back(ztv::ReadPrograms(m.model->HostEquations()));
        parts.push_back({&m_programs.back(), m.path});
    }
    // The system compiles the equations' tokens into its own tapes; it keeps reading the conditions'
    // and the equations' names, outputs and calls, not their tokens, nor the calls that made them once
    // the conditions have their own copies. A large type's record is as large as the system itself:
    // each model's goes once the system has compiled it.
    m_system = std::make_unique<EquationSystem>(parts, 0.0, [&](size_t part) {
        ztv::Programs& p = m_programs[part];
        for (ztv::Equation& e : p.equations) std::vector<const ztv::HostCall*>().swap(e.program.tokens);
        for (ztv::Condition& c : p.conditions)
            for (const ztv::HostCall*& t : c.program.tokens) t = &m_conditionTokens.emplace_back(*t);
        ztv::CallLog().swap(models[part].model->HostEquations().writing);
        ReturnFreedPages();
    });
    if (onTheSystem) StartFlashesOnTheSystem(models, *m_system, m_typeStart, m_startNotes, m_outOfReach);
}

namespace {

bool Is(const char* value, const char* literal) { return value && KWValue::CompareCI(value, literal) == 0; }

constexpr const char* kDoesNotFix = " does not fix ";

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string Valued(const QX_REALVARIABLE* v) { return Number(v->v()) + (v->BaseUnit().empty() ? "" : " " + v->BaseUnit()); }

bool Offers(QX_ModelType& model, const char* member, const char* value) {
    auto* text = dynamic_cast<QX_STRINGPARAMETER*>(ztv::FindByPath(&model, member));
    if (!text) return false;
    for (const KWValue::Member& m : text->Valid().members())
        if (Is(m.text.c_str(), value)) return true;
    return false;
}

std::string Bounded(const char* name, const QX_REALVARIABLE* v) {
    char text[80];
    std::snprintf(text, sizeof text, "%.6g to %.6g", v->Lower(), v->Upper());
    return std::string("no ") + name + " from " + text + (v->BaseUnit().empty() ? "" : " " + v->BaseUnit());
}

// What a flash's routine, given two of T, P, VF and H, cannot meet, in the state's terms; "" where
// the failure is not its routine's or the flash is on no such basis.
std::string Unmet(const TreeModel& m, const std::string& failure) {
    const auto* basis = dynamic_cast<QX_STRINGPARAMETER*>(ztv::FindByPath(m.model, "FLASHBASIS"));
    if (!basis || !basis->v()) return "";
    const QX_REALVARIABLE *t = RealAt(*m.model, "T"), *p = RealAt(*m.model, "P"), *vfr = GivenAt(*m.model, "VFR"),
                          *h = GivenAt(*m.model, "H");
    if (!t || !p) return "";
    const bool givenT = IsFixed(t->Spec()) || GivenAt(*m.model, "T"), givenP = IsFixed(p->Spec()) || GivenAt(*m.model, "P");
    // The basis's own routine said so: the two-phase, three-phase or free-water one, or a polymer form.
    const std::string routine = BasisRoutine(*m.model);
    const bool named = !routine.empty() && failure.find("procedure " + routine + " ") != std::string::npos;
    const std::string at = m.path.empty() ? "" : m.path + ": ";
    // Each in the terms of what is given: a T or P the search left is no specification.
    const QX_REALVARIABLE* heat = h ? h : GivenAt(*m.model, "S");
    for (const char* each : {"ProcedurePV", "ProcedureTV"}) {
        if (!Is(basis->v(), each) || !named) continue;
        if (givenT && givenP) return at + NoVapourFractionGives(*m.model, each);
        // Found: the routine refused where the search went, which need not be every T or P (water/
        // heptane/toluene's dew pressure at 25 C, which the Equation basis finds, three-phase).
        if (vfr && givenP) return at + Bounded("T", t) + " found gives VF = " + Number(vfr->v()) + " at P = " + Valued(p);
        if (vfr && givenT) return at + Bounded("P", p) + " found gives VF = " + Number(vfr->v()) + " at T = " + Valued(t);
        if (heat && givenP) return at + NoVapourFractionGivesAt(*m.model, each, *heat, false);
    }
    if (Is(basis->v(), "ProcedurePH") && named && h && !givenT)
        return at + Bounded("T", t) + " gives H = " + Valued(h) + " at P = " + Valued(p);
    return "";
}

// What is given of a flash's state, in its words ("S = 101 kJ/kmol/K at P = 1 bar"); "" where
// neither T nor P is.
std::string GivenState(const TreeModel& m) {
    const QX_REALVARIABLE *t = RealAt(*m.model, "T"), *p = RealAt(*m.model, "P"), *vfr = GivenAt(*m.model, "VFR");
    if (!t || !p) return "";
    const bool givenT = IsFixed(t->Spec()) || GivenAt(*m.model, "T"), givenP = IsFixed(p->Spec()) || GivenAt(*m.model, "P");
    const QX_REALVARIABLE* other = vfr ? vfr : GivenAt(*m.model, "H");
    if (!other) other = GivenAt(*m.model, "S");
    if (givenT && givenP) return "T = " + Valued(t) + " at P = " + Valued(p);
    if (!other || givenT == givenP) return "";
    const std::string first = other == vfr ? "VF = " + Number(vfr->v()) : std::string(other->Name()) + " = " + Valued(other);
    return first + " at " + (givenT ? "T = " + Valued(t) : "P = " + Valued(p));
}

// A property routine that refused a point on Newton's way, said in the state's terms: what was
// sought on which basis (the routine's own words follow); "" where the flash's state is not one so
// given. The point itself is gone: the starts' values are put back between the tries.
std::string Refused(const TreeModel& m, const std::string& failure) {
    const auto* basis = dynamic_cast<QX_STRINGPARAMETER*>(ztv::FindByPath(m.model, "FLASHBASIS"));
    const std::string given = GivenState(m);
    if (!basis || !basis->v() || given.empty()) return "";
    const std::string at = m.path.empty() ? "" : m.path + ": ";
    // The P-H flash has edges (water/heptane/toluene's bubble point at 1 atm: it finds no T for the
    // enthalpies just above), where it has no derivatives: only that basis passes through it.
    const std::string routine = BasisRoutine(*m.model);
    if (Is(basis->v(), "ProcedurePH") && !routine.empty() &&
        failure.find("procedure " + routine + " failed on its derivatives") != std::string::npos)
        return at + given + " is out of reach of ProcedurePH: the routines' P-H flash has no derivatives on the search's " +
               "way there; the other bases do not pass through that flash";
    // Where the routines' VF leaves 0 (reaches 1) the search on the P-H flash may stall a hair short
    // of the tolerance (a pure fluid's VF crosses a sliver of its vapour pressure there).
    const QX_REALVARIABLE* vfr = GivenAt(*m.model, "VFR");
    if (Is(basis->v(), "ProcedurePH") && vfr && (vfr->v() == 0.0 || vfr->v() == 1.0) &&
        failure.find("the line search found no better point") != std::string::npos)
        return at + given + " is out of reach of ProcedurePH: the search stalls short of the tolerance at the edge where " +
               "the routines' VF " + (vfr->v() == 0.0 ? "leaves 0" : "reaches 1") + "; the other bases do not pass through that flash";
    return at + "no state found with " + given + " on " + basis->v() + ": a property routine refused a point on the search's way";
}

}  // namespace

std::string SteadyState::Named(const std::string& failure) const {
    std::string named = failure;
    // What cannot be met, in the state's terms, before the routine that said so (where nothing the
    // routines need is missing: that is said first, below).
    if (failure.find("procedure ") != std::string::npos) {
        const std::vector<TreeModel> tree = TreeModels(*m_subject.model);
        std::vector<const TreeModel*> flashes;
        for (const TreeModel& m : tree)
            if (const FlashKind kind = FlashKindOf(m, tree); kind != FlashKind::None && kind != FlashKind::HandedDown)
                flashes.push_back(&m);
        for (const TreeModel* m : flashes)
            if (std::string unmet = Unmet(*m, failure); !unmet.empty()) {
                named = unmet + "; " + failure;
                break;
            }
        // A property routine's refusal names no flash: said in a flash's terms only where the tree
        // holds one, so that no other flash takes the blame.
        if (named == failure && m_missing.empty() && flashes.size() == 1)
            if (const std::string refused = Refused(*flashes.front(), failure); !refused.empty()) named = refused + "; " + failure;
    }
    // A Jacobian singular where Newton went, with a vapour fraction given at 0 or 1 on a basis that
    // clips it: the flat region it went into is the cause.
    if (failure.find(kSingular) != std::string::npos && named == failure && failure.find(kDoesNotFix) == std::string::npos) {
        const std::string clipped = Clipped([&](const QX_REALVARIABLE* v) {
            for (size_t c = 0; c < m_system->Columns(); ++c)
                if (&m_system->Unknown(c) == v) return true;
            return false;
        });
        // Where no state has that VF (a gas that does not condense) the other basis cannot either.
        if (!clipped.empty()) named = clipped + " where a state has that VF; " + failure;
    }
    if (!m_missing.empty() && failure.find("procedure ") != std::string::npos) named = m_missing + "; " + named;
    for (const std::string& note : m_startNotes) named += "; " + note;
    return named;
}

std::string SteadyState::Undetermined(const UndeterminedFailure& failure) const {
    const std::string clipped = Clipped([&](const QX_REALVARIABLE* v) {
        return std::any_of(failure.columns.begin(), failure.columns.end(), [&](size_t c) { return &m_system->Unknown(c) == v; });
    });
    return clipped.empty() ? failure.what() : clipped;
}

std::string SteadyState::Clipped(const std::function<bool(const QX_REALVARIABLE*)>& free) const {
    const std::vector<TreeModel> tree = TreeModels(*m_subject.model);
    for (const TreeModel& m : tree) {
        const FlashKind kind = FlashKindOf(m, tree);
        if (kind == FlashKind::None || kind == FlashKind::HandedDown) continue;
        auto* basis = dynamic_cast<QX_STRINGPARAMETER*>(ztv::FindByPath(m.model, "FLASHBASIS"));
        const QX_REALVARIABLE* vfr = GivenAt(*m.model, "VFR");
        // The bases whose routine gives VF from T and P (or H) and holds it at 0 or 1 outside two phases.
        const bool clips = basis && (Is(basis->v(), "Procedure") || Is(basis->v(), "ProcedurePH"));
        if (!clips || !vfr || (vfr->v() != 0.0 && vfr->v() != 1.0)) continue;
        const QX_REALVARIABLE *t = RealAt(*m.model, "T"), *p = RealAt(*m.model, "P");
        const bool byT = t && free(t);
        if (!byT && !(p && free(p))) continue;
        const bool bubble = vfr->v() == 0.0;
        const char* unknown = byT ? "T" : "P";
        // Below the bubble point in T the flash is liquid, above it in P; the dew point the other way.
        const char* side = byT == bubble ? "below" : "above";
        const char* determining = byT ? "ProcedurePV" : "ProcedureTV";
        if (!Offers(*m.model, "FLASHBASIS", determining)) determining = "Equation";
        return (m.path.empty() ? "" : m.path + ": ") + "VF fixed at " + (bubble ? "0" : "1") + " on " + basis->v() +
               kDoesNotFix + unknown + ": the routine's VF is " + (bubble ? "0" : "1") + " for every " + unknown + " " +
               side + " the " + (bubble ? "bubble" : "dew") + " point; " + determining + " determines it";
    }
    return "";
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
