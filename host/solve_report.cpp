/*
 * Turns a solve's results into text and JSON, reading values straight from the model tree and the
 * equation system, so the solution must still be in place when these functions run. The stability
 * findings, the solve result and the list of missed specifications come in ready made, and the
 * writers only lay them out. Only finding the flashes that miss their specification does a
 * comparison of its own, against a tolerance read from each flash's basis. A variable that a model
 * lacks leaves a dash in the flash table, while an optional section of the text reports with
 * nothing to say loses its heading as well.
 */
#include "solve_report.h"

#include <cmath>
#include <cstdio>
#include <iomanip>

#include "json_writer.h"
#include "flashes.h"
#include "steady.h"
#include "ztvexp/program.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {

void WriteNames(std::ostream& out, const char* what, const std::vector<std::string>& names) {
    // An empty list leaves no line at all, so a square, fully matched system shows its three
    // counts alone.
    if (names.empty()) return;
    out << "  " << what << ":";
    for (const std::string& n : names) out << " " << n;
    out << "\n";
}

// A phase's path: its flash's, then its composition's array.
std::string PhasePath(const Instability& i) { return (i.model.empty() ? "" : i.model + ".") + i.phase; }

std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// A number as a table shows it: six digits.
std::string Short(double value) {
    // The longest text %.6g can give, such as -1.23457e-308, is 13 characters, so 32 leave ample
    // room.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
// Lookups by path hand over null where the model has no such variable; the dash keeps that cell in
// its row, so later columns do not shift.
std::string Short(const QX_REALVARIABLE* v) { return v ? Short(v->v()) : "-"; }

std::string WithUnit(const QX_REALVARIABLE* v) {
    // The null test comes before BaseUnit, so a missing variable prints as a bare dash and one
    // without a unit as a bare number.
    return Short(v) + (v && !v->BaseUnit().empty() ? " " + v->BaseUnit() : "");
}

// What the stability test says of one flash.
std::string Verdict(const std::string& model, FlashKind kind, const Stability& stability, bool tested) {
    // Findings for one flash run together on one line. A flash with two split phases reads "not
    // stable: X would form a vapour, 0.12 of it; Y would form a liquid, 0.03 of it". The model's
    // path is left out because the line stands under that flash's heading.
    std::string verdict;
    for (const Instability& i : stability.unstable)
        if (i.model == model)
            verdict += (verdict.empty() ? "not stable: " : "; ") + i.phase + " would form " + i.forms + ", " + Short(i.amount) + " of it";
    // Comes after the splits because one flash can have both: a phase found unstable before the
    // test of a later phase threw. The reason is then appended to the finding.
    for (const Untested& u : stability.untested)
        if (u.model == model) verdict += (verdict.empty() ? "not tested: " : "; not tested: ") + u.why;
    if (!verdict.empty()) return verdict;
    // No findings is not yet a pass. Without components TestStability returns an empty report, and
    // it passes over flashes of kind OnTrueComposition, so both must be ruled out before the word
    // "stable".
    if (!tested || kind == FlashKind::OnTrueComposition) return "not tested";
    return "stable";
}

// The flash's tolerance on its vapour fraction: FLASHSMOOTHTOL on the smoothed basis, else what the
// solve holds an equation to.
double VfTolerance(QX_ModelType& model) {
    // Any link that is missing (no FLASHBASIS, one that is not a string parameter, a null value,
    // another basis, no real FLASHSMOOTHTOL) falls through to the fixed 1e-9 at the end.
    const auto* basis = dynamic_cast<QX_STRINGPARAMETER*>(ztv::FindByPath(&model, "FLASHBASIS"));
    const bool smoothed = basis && basis->v() && KWValue::CompareCI(basis->v(), "SmoothEquation") == 0;
    QX_Containable* member = smoothed ? ztv::Through(ztv::FindByPath(&model, "FLASHSMOOTHTOL")) : nullptr;
    if (const auto* tolerance = member ? dynamic_cast<QX_REALPARAMETER*>(member) : nullptr) return tolerance->v();
    return 1e-9;
}

}  // namespace

std::vector<OffSpecification> OffSpecifications(QX_ModelType& type) {
    std::vector<OffSpecification> off;
    const std::vector<TreeModel> tree = TreeModels(type);
    for (const TreeModel& m : tree) {
        // The kind depends on the flash's place among the others, so the whole tree is passed
        // along with the one model.
        const FlashKind kind = FlashKindOf(m, tree);
        if (kind == FlashKind::None || kind == FlashKind::HandedDown) continue;
        const QX_REALVARIABLE *vfr = GivenAt(*m.model, "VFR"), *vf = RealAt(*m.model, "VF");
        // Without both a given VFR and a VF there is nothing to compare.
        if (!vfr || !vf) continue;
        const double tolerance = VfTolerance(*m.model);
        // The distance must exceed the tolerance, not just reach it. With VFR 0 and VF 0.0003, a
        // smoothed basis with tolerance 0.001 passes, while the fixed 1e-9 records the flash.
        if (std::fabs(vf->v() - vfr->v()) > tolerance) off.push_back({m.path, vfr->v(), vf->v(), tolerance});
    }
    return off;
}

void WriteFlashStates(std::ostream& out, QX_ModelType& type, const std::vector<std::string>& components,
                      const Stability& stability) {
    const std::vector<TreeModel> tree = TreeModels(type);
    for (const TreeModel& m : tree) {
        const FlashKind kind = FlashKindOf(m, tree);
        if (kind == FlashKind::None || kind == FlashKind::HandedDown) continue;
        const std::string name = TypeName(*m.model);
        // A model gets a column only for the phases whose fraction it has, so tables of different
        // flashes may differ in width. The pointers refer to the entries of kFlashPhases itself,
        // not to copies.
        std::vector<const FlashPhase*> phases;
        for (const FlashPhase& p : kFlashPhases)
            if (RealAt(*m.model, p.fraction)) phases.push_back(&p);
        // Rows of cells: the phases' names, their fractions, then a row per component.
        std::vector<std::vector<std::string>> rows;
        // These two rows must exist before the loop below, which adds to rows[0] and rows[1] by
        // index.
        rows.push_back({"phase"});
        rows.push_back({"fraction"});
        for (const FlashPhase* p : phases) {
            rows[0].push_back(p->name);
            rows[1].push_back(Short(RealAt(*m.model, p->fraction)));
        }
        for (const std::string& c : components) {
            rows.push_back({c});
            for (const FlashPhase* p : phases)
                rows.back().push_back(Short(RealAt(*m.model, std::string(p->composition) + "(\"" + c + "\")")));
        }
        // One width for the label column and one per phase. Each row gets exactly one cell per
        // phase, a dash if need be, so the index k stays in range.
        std::vector<size_t> widths(phases.size() + 1, 0);
        for (const auto& row : rows)
            for (size_t k = 0; k < row.size(); ++k) widths[k] = std::max(widths[k], row[k].size());
        out << "flash " << (m.path.empty() ? name + " (the type)" : m.path + " (" + name + ")") << ": T "
            << WithUnit(RealAt(*m.model, "T")) << ", P " << WithUnit(RealAt(*m.model, "P")) << "\n";
        for (const auto& row : rows) {
            std::string line = " ";
            // Each cell is padded to its column's width plus two. If "fraction" (8) is the longest
            // label, "phase" (5) gets 3 + 2 = 5 spaces after it.
            for (size_t k = 0; k < row.size(); ++k) line += " " + row[k] + std::string(widths[k] - row[k].size() + 2, ' ');
            // Drops the padding behind the last cell, so no line ends in blanks.
            line.erase(line.find_last_not_of(' ') + 1);
            out << line << "\n";
        }
        out << "  stability  " << Verdict(m.path, kind, stability, !components.empty()) << "\n";
    }
}

void WriteDofText(std::ostream& out, const DegreesOfFreedom& dof) {
    out << "degrees of freedom\n"
        << "  equations  " << dof.equations << "\n"
        << "  unknowns   " << dof.unknowns << "\n"
        << "  fixed      " << dof.fixed << "\n";
    WriteNames(out, "unmatched equations", dof.unmatchedEquations);
    WriteNames(out, "unmatched unknowns", dof.unmatchedUnknowns);
}

void WriteSolutionText(std::ostream& out, const EquationSystem& system, const SolveResult& result,
                       const Stability& stability, const std::vector<OffSpecification>& off) {
    out << "solved in " << result.iterations << (result.iterations == 1 ? " iteration" : " iterations");
    // The blocks are mentioned only if some were solved first, as in "solved in 1 iteration after
    // 12 in 3 blocks".
    if (result.blocks > 0)
        out << " after " << result.blockIterations << " in " << result.blocks << (result.blocks == 1 ? " block" : " blocks");
    out << ", largest scaled residual " << ztv::RealText(result.residualNorm) << "\n";
    if (!result.movedOntoBounds.empty()) out << "held on their bounds\n";
    // The column is an index into this system's unknowns, so the result must come from solving
    // this same system.
    for (const MovedOntoBound& m : result.movedOntoBounds)
        out << "  " << ztv::PathOf(&system.Unknown(m.column)) << "  " << ztv::RealText(m.bound) << " (solved at "
            << ztv::RealText(m.solved) << ")\n";
    if (!off.empty()) out << "vapour fraction off its specification, beyond the basis's tolerance\n";
    for (const OffSpecification& o : off)
        out << "  " << (o.model.empty() ? "the type" : o.model) << ": VF " << ztv::RealText(o.solved) << " where VFR is "
            << ztv::RealText(o.specified) << ", " << Short(std::fabs(o.solved - o.specified)) << " off (tolerance "
            << Short(o.tolerance) << ")\n";
    if (!stability.unstable.empty())
        out << "not stable: the stand-in routines split a phase, flashed on its own at the solved T and P\n";
    for (const Instability& i : stability.unstable)
        out << "  " << PhasePath(i) << "  would form " << i.forms << ", " << ztv::RealText(i.amount) << " of it\n";
    if (!stability.untested.empty()) out << "stability not tested\n";
    for (const Untested& u : stability.untested) out << "  " << (u.model.empty() ? "the type" : u.model) << ": " << u.why << "\n";
    out << "values\n";
    // A first pass over the paths finds the longest, so that the second can line up the values
    // behind them.
    size_t width = 0;
    for (size_t c = 0; c < system.Columns(); ++c) width = std::max(width, ztv::PathOf(&system.Unknown(c)).size());
    // The width set by setw holds for the next item only and is set again on each line; std::left
    // stays in force on the stream afterwards.
    for (size_t c = 0; c < system.Columns(); ++c)
        out << "  " << std::left << std::setw(int(width)) << ztv::PathOf(&system.Unknown(c)) << "  "
            << ztv::RealText(system.Unknown(c).v()) << "\n";
}

void WriteSolveJson(std::ostream& out, const std::string& type, const DegreesOfFreedom& dof,
                    const EquationSystem& system, const SolveResult& result, const Stability& stability,
                    const std::vector<std::string>& startNotes, const std::vector<OffSpecification>& off) {
    JsonWriter w(out);
    w.BeginObject();
    w.Key("type").String(type);
    w.Key("dof").BeginObject();
    w.Key("equations").Integer(dof.equations);
    w.Key("unknowns").Integer(dof.unknowns);
    w.Key("fixed").Integer(dof.fixed);
    w.Key("unmatchedEquations").BeginArray();
    for (const std::string& n : dof.unmatchedEquations) w.String(n);
    w.EndArray();
    w.Key("unmatchedUnknowns").BeginArray();
    for (const std::string& n : dof.unmatchedUnknowns) w.String(n);
    w.EndArray();
    w.EndObject();
    // Written as an array because its order matters: it gives the solver's column order, while the
    // values at the end are looked up by path.
    w.Key("unknowns").BeginArray();
    for (size_t c = 0; c < system.Columns(); ++c) w.String(ztv::PathOf(&system.Unknown(c)));
    w.EndArray();
    w.Key("iterations").Integer(result.iterations);
    w.Key("blocks").Integer(result.blocks);
    w.Key("blockIterations").Integer(result.blockIterations);
    w.Key("residualNorm").Real(result.residualNorm);
    w.Key("movedOntoBounds").BeginArray();
    for (const MovedOntoBound& m : result.movedOntoBounds) {
        w.BeginObject();
        w.Key("unknown").String(ztv::PathOf(&system.Unknown(m.column)));
        w.Key("bound").Real(m.bound);
        w.Key("solved").Real(m.solved);
        w.EndObject();
    }
    w.EndArray();
    // Unlike the two optional keys further down, this array and stabilityUntested are written even
    // when empty, so a reader can count on finding them.
    w.Key("unstable").BeginArray();
    for (const Instability& i : stability.unstable) {
        w.BeginObject();
        w.Key("phase").String(PhasePath(i));
        w.Key("model").String(i.model);
        w.Key("forms").String(i.forms);
        w.Key("amount").Real(i.amount);
        w.EndObject();
    }
    w.EndArray();
    w.Key("stabilityUntested").BeginArray();
    for (const Untested& u : stability.untested) {
        w.BeginObject();
        w.Key("model").String(u.model);
        w.Key("why").String(u.why);
        w.EndObject();
    }
    w.EndArray();
    // Only where a flash did not start on its routine's answer: every other report stays as it was.
    if (!startNotes.empty()) {
        w.Key("startNotes").BeginArray();
        for (const std::string& n : startNotes) w.String(n);
        w.EndArray();
    }
    // Only where a vapour fraction misses its specification, as startNotes.
    if (!off.empty()) {
        w.Key("offSpecification").BeginArray();
        for (const OffSpecification& o : off) {
            w.BeginObject();
            w.Key("model").String(o.model);
            w.Key("specified").Real(o.specified);
            w.Key("solved").Real(o.solved);
            w.Key("distance").Real(std::fabs(o.solved - o.specified));
            w.Key("tolerance").Real(o.tolerance);
            w.EndObject();
        }
        w.EndArray();
    }
    w.Key("values").BeginObject();
    for (size_t c = 0; c < system.Columns(); ++c) w.Key(ztv::PathOf(&system.Unknown(c))).Real(system.Unknown(c).v());
    w.EndObject();
    w.EndObject();
}

std::string Unsolvable(const DegreesOfFreedom& dof) {
    // Unequal counts are reported first, with whichever unmatched names exist, as in "not square:
    // 3 equations, 2 unknowns; unmatched equations: ...".
    if (!dof.Square())
        return "not square: " + std::to_string(dof.equations) + " equations, " + std::to_string(dof.unknowns) +
               " unknowns" + (dof.unmatchedEquations.empty() ? "" : "; unmatched equations: " + Joined(dof.unmatchedEquations)) +
               (dof.unmatchedUnknowns.empty() ? "" : "; unmatched unknowns: " + Joined(dof.unmatchedUnknowns));
    // Reached only with a square system, where equal counts can still hide a bad structure: if two
    // equations both contain only x, one of them stays unmatched and so does y.
    if (!dof.Solvable())
        return "structurally singular: unmatched equations: " + Joined(dof.unmatchedEquations) +
               "; unmatched unknowns: " + Joined(dof.unmatchedUnknowns);
    // Callers tell a solvable system by the empty text, so every refusal above must return some
    // words.
    return "";
}

}  // namespace host
