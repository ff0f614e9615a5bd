// Newton's method as KINSOL runs it, on the whole system and, first, block by block.
//
// Blocks: a maximum matching pairs each equation with an unknown it determines; the strongly
// connected parts of the dependencies that gives are solved one after another, each from the values
// the blocks before it found, as a host initialises a flowsheet. A block that does not solve leaves
// its values as they were. Then the whole system is solved from there, which the blocks may already
// have done.
//
// Bounds: KINSOL sees u, each unknown measured from a bound of its type (u = x - lower where the
// lower bound is finite, else u = upper - x where the upper one is, else u = x; the map is affine, so
// Newton's iterates are those of x). A pass first shortens steps to stay inside the bounds (KINSOL's
// constraints u >= 0): that keeps a density or a fraction that is small at the solution from being
// thrown onto its bound on the way. Such steps reach a solution that lies on a bound (a vapour
// fraction of 0) only in the limit and stall short of it; from there a pass puts every trial point
// back inside both bounds before its residuals are evaluated, and a last free pass counts only if its
// solution lies inside them.
//
// A converged solution that lies outside a bound by less than 1e-6 of the unknown's scale (where a
// smoothed switch leaves a fraction, or rounding a vapour fraction of 0) is held on the bound and
// reported so; one further out is refused.
//
// Scaling u by 1/scale of each type makes steps of unknowns of different sizes comparable. A point a
// routine refuses is a recoverable failure: the line search steps back from it.
//
// Convergence: each residual is divided by its row's size (RowSize: the largest of 1 and its terms'
// |df/dx x|), and a point where the largest of these is within the tolerance is a solution, whatever
// KINSOL's line search said of it.
#include "solve.h"

#include <kinsol/kinsol.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <klu.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunlinsol/sunlinsol_spgmr.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "protocol.h"
#include "ztvexp/program.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kUnbounded = 1e19;   // a bound at or beyond this is none
constexpr double kNearBound = 1e3;    // a bound beyond this many times a value's size bounds its steps not
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kBlur = 1e-2;        // of the tolerance: how far a bound's rounding may blur a value

// The map between x and u for one unknown: x = origin + sign * u.
struct Shift {
    double origin = 0.0, sign = 1.0;
    bool bounded = false;
    double width = HUGE_VAL;   // u's upper end: the distance to the other bound, when there is one
};

enum class Bounds { Shortened, Projected, Free };

constexpr size_t kLargeScratch = size_t(1) << 20;   // entries of scratch not kept past the problem made
constexpr int32_t kWide = 64;         // a row reading more unknowns is a wide one
constexpr double kNegligible = 1e-3;  // a wide row's entry below this part of its largest (weighed by
                                      // the unknowns' scales) is left out of the preconditioner

// A row's size: the largest of 1 and its terms' sizes |df/dx x| over the unknowns it reads (those of
// other blocks included), at the current values. A residual is judged against it, so that a flow of
// 100 kg/s balances to the same relative digits as a fraction does. dense: a zero per column, left so.
bool RowSize(EquationSystem& system, size_t row, double* dense, double& size) {
    size = 1.0;
    const bool ok = system.Gradient(row, dense);
    for (const auto& [column, entry] : system.RowPattern(row)) {
        const double term = std::fabs(dense[size_t(column)] * system.Unknown(size_t(column)).v());
        if (std::isfinite(term)) size = std::max(size, term);
        dense[size_t(column)] = 0.0;
    }
    return ok;
}

// A routine's output at a kink (a pure liquid's T in H at its bubble point: 1/Cp below, the boiling
// band's near-flat slope above) has the derivatives of the side its differences stepped to, and a
// row's size from them misses the other side's terms. There the digits u keeps of H (measured from its
// bound -1000, 1.1e-13 GJ/kmol apart) move T by up to 7e-10 K on the liquid's side, past the
// tolerance, which the flat side's size does not see and no Newton step can undo. So a call's row
// that a point misses by no more than kKinkReach tolerances is judged against its terms on the steep
// side too, where its differences over kSide of each unknown's size either way differ kKink-fold
// (rows reading few unknowns: a wide one would cost a call per unknown).
constexpr double kKinkReach = 1e3;
constexpr double kSide = 1e-7;
constexpr double kKink = 10.0;

// The row's size (at least size, its own) with the steep side's terms at a kink; unchanged where a
// routine refuses a step or the row is no such call's.
void SizeBothSides(EquationSystem& system, size_t row, double f, double& size) {
    if (!system.IsCall(row) || system.RowPattern(row).size() > size_t(kWide)) return;
    double steepest = 0.0;
    for (const auto& [column, entry] : system.RowPattern(row)) {
        const QX_REALVARIABLE& v = system.Unknown(size_t(column));
        const double x = v.v(), scale = std::isfinite(v.Scale()) && v.Scale() > 0.0 ? v.Scale() : 1.0;
        const double h = kSide * std::max(std::fabs(x), scale);
        // A probe past the unknown's bounds could draw a routine's error, which fails the whole solve.
        if ((v.Lower() > -kUnbounded && x - h < v.Lower()) || (v.Upper() < kUnbounded && x + h > v.Upper())) continue;
        double slopes[2] = {0.0, 0.0};
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const double side = k == 0 ? -h : h, at = x + side;
            double moved = 0.0;
            system.SetValues({column}, &at);
            ok = system.Residual(row, moved);
            system.SetValues({column}, &x);
            slopes[k] = std::fabs((moved - f) / side);
        }
        if (!ok) return;
        // Not a smooth output's nor a noisy one's: slopes that differ kKink-fold.
        const double steep = std::max(slopes[0], slopes[1]), flat = std::min(slopes[0], slopes[1]);
        if (std::isfinite(steep) && steep > kKink * flat) steepest = std::max(steepest, steep * std::fabs(x));
    }
    size = std::max(size, steepest);
}

// The largest of largest and the torn rows' residuals f divided by their sizes. A size is at least 1,
// so |f| bounds a scaled residual: only a row whose |f| passes the largest yet needs its size, which
// costs its call's whole Jacobian (for a fit without derivatives of its own, a split per input).
bool LargestTornResidual(EquationSystem& system, const std::vector<EquationSystem::Torn>& torn,
                         const std::vector<double>& f, std::vector<double>& dense, double& largest) {
    for (const EquationSystem::Torn& t : torn) {
        const double r = std::fabs(f[size_t(t.row)]);
        if (r <= largest) continue;
        double size = 1.0;
        if (!RowSize(system, size_t(t.row), dense.data(), size)) return false;
        largest = std::max(largest, r / size);
    }
    return true;
}

// Owners of the SUNDIALS objects: whatever happens, nothing is left behind.
struct Vector {
    N_Vector v;
    Vector(size_t n, SUNContext c) : v(N_VNew_Serial(sunindextype(n), c)) {
        if (!v) throw SolveFailure("no memory for the solver");
    }
    ~Vector() { N_VDestroy(v); }
    double* data() { return N_VGetArrayPointer(v); }
};
struct Solver {
    void* memory;
    explicit Solver(SUNContext c) : memory(KINCreate(c)) {
        if (!memory) throw SolveFailure("no memory for the solver");
    }
    ~Solver() { KINFree(&memory); }
};
struct Matrix {
    SUNMatrix m;
    Matrix(size_t n, size_t entries, SUNContext c)
        : m(SUNSparseMatrix(sunindextype(n), sunindextype(n), sunindextype(std::max<size_t>(entries, 1)), CSC_MAT, c)) {
        if (!m) throw SolveFailure("no memory for the solver");
    }
    ~Matrix() { SUNMatDestroy(m); }
};
struct Linear {
    SUNLinearSolver s;
    // KLU on the Jacobian, or, without a matrix, GMRES preconditioned on the right.
    Linear(N_Vector v, SUNMatrix m, SUNContext c) : s(m ? SUNLinSol_KLU(v, m, c) : SUNLinSol_SPGMR(v, SUN_PREC_RIGHT, 50, c)) {
        if (!s) throw SolveFailure("no memory for the solver");
    }
    ~Linear() { SUNLinSolFree(s); }
};

// The SUNDIALS objects of one small problem size, made once in a solve and reused by every block of
// that size (most blocks are of one or two unknowns): each pass starts them as a fresh set starts,
// its factors analysed anew.
struct Vectors {
    Vector u, constraints, uScale, fScale;
    Vectors(size_t n, size_t m, SUNContext c) : u(n, c), constraints(n, c), uScale(n, c), fScale(m, c) {}
};
struct SolverSet {
    Vectors vectors;
    // One for the passes that shorten steps at the bounds and one for those that do not: a solver
    // keeps its constraints once given them.
    Solver shortened, unconstrained;
    bool started[2] = {false, false};   // KINInit has run on each
    Matrix j;
    Linear linear;
    SolverSet(size_t n, SUNContext c)
        : vectors(n, n, c), shortened(c), unconstrained(c), j(n, n * n, c), linear(vectors.u.v, j.m, c) {}
};
constexpr size_t kSetSizes = 16;   // the sizes whose sets are kept: a set's matrix holds n^2 entries

// What the problems of one solve share, each used by one problem at a time and left as it came
// (but the derivatives, which a problem writes before it reads): a block's set-up then costs its own
// entries, not the whole system's.
struct Scratch {
    std::vector<double> zeros;       // a zero per system column
    std::vector<int32_t> local;      // -1 per system column
    std::vector<int32_t> localRow;   // -1 per system row
    UnsetVector<double> derivatives;   // the rows' derivatives, end to end, of the largest problem yet
    struct Found {
        int32_t column, row;   // the problem's
        uint32_t source;
    };
    std::vector<Found> found;
    std::vector<std::unique_ptr<SolverSet>> sets;   // by size, made when first needed
    // An attempt's start, residuals, u, constraints, scales and last pass's start: one attempt at a time.
    struct AttemptWork {
        std::vector<double> start, f, u0, constraints0, uScale0, last;
    } attempt;
    SUNContext context;
    Scratch(size_t n, SUNContext c) : zeros(n, 0.0), local(n, -1), localRow(n, -1), sets(kSetSizes + 1), context(c) {}
    // The set of a square problem of n unknowns without wide rows; null past the sizes kept.
    SolverSet* SetOf(size_t n) {
        if (n == 0 || n > kSetSizes) return nullptr;
        if (!sets[n]) sets[n] = std::make_unique<SolverSet>(n, context);
        return sets[n].get();
    }
};

// The rows and unknowns one solve works on: a block, or the whole system.
struct Problem {
    EquationSystem& system;
    std::vector<int32_t> rows, columns;
    std::vector<Shift> shifts;   // per column of the problem
    std::vector<double> x;
    // The Jacobian's pattern over the problem's own rows and columns, by column, and where each
    // entry comes from in the rows' derivatives laid end to end (each row's pattern in order).
    std::vector<sunindextype> starts;
    UnsetVector<sunindextype> rowIndices;   // written whole once sized
    UnsetVector<uint32_t> sources;    // fewer than 2^31 (the system's entries)
    UnsetVector<double>& derivatives;   // the rows' derivatives, end to end (at least that long)
    bool byEntry = false;              // laid out as the system's entries instead
    std::vector<double>& dense;        // one row's derivatives by system column, scratch
    Scratch& shared;                   // what every problem of the solve uses in turn
    std::vector<size_t> order;         // rows by their residuals, scratch
    std::string kinsolMessage;
    Bounds bounds = Bounds::Shortened;
    // The solve's backstop: past it the next evaluation is refused, so that a solve whose every
    // evaluation is slow (a routine that searches) ends within one of it, not within ten iterations.
    Clock::time_point deadline = Clock::time_point::max();
    bool late = false;
    bool Late() { return late || (late = Clock::now() > deadline); }
    bool block = false;                // one of the blocks solved before the whole: its norm is not reported
    // Rows that read many of the problem's unknowns (a flash's equilibrium over every composition)
    // make a direct factorisation's cost grow as the cube of their number; a problem with any is
    // solved by Krylov steps preconditioned with the factors of its Jacobian less the small entries
    // of those rows (their derivatives by the other components' amounts).
    std::vector<bool> wide;            // per row of the problem
    bool anyWide = false;
    std::vector<double> jacobian;      // in the pattern's order, at the last preconditioner set-up
    std::vector<double> inverseScale;  // per column: 1 / scale, as KINSOL weighs steps
    std::vector<sunindextype> pStarts, pRows;
    std::vector<double> pValues;
    klu_l_common common{};
    klu_l_symbolic* symbolic = nullptr;
    klu_l_numeric* numeric = nullptr;

    Problem(EquationSystem& s, std::vector<int32_t> r, std::vector<int32_t> c, Scratch& scratch)
        : system(s), rows(std::move(r)), columns(std::move(c)), shifts(columns.size()), x(columns.size()),
          derivatives(scratch.derivatives), dense(scratch.zeros), shared(scratch) {
        klu_l_defaults(&common);
    }
    // The pattern, made when a solve first needs it: most blocks are solved where they start, and a
    // block's pattern reads its rows' whole patterns (a flash's call rows read thousands).
    bool patterned = false;
    void Pattern() {
        if (patterned) return;
        patterned = true;
        std::vector<int32_t>& local = shared.local;
        starts.assign(columns.size() + 1, 0);
        wide.assign(rows.size(), false);
        size_t at = 0;
        // Most of the system in its own row order (the rest of a torn system, the whole) whose columns'
        // entries are not many more than its own: the system's pattern by column, read in order less
        // the other rows' entries, is the problem's, and the derivatives are laid out as the system's
        // entries (a block's laid out so would hold the scratch at the system's size from the first).
        size_t ownEntries = 0, columnEntries = 0;
        for (int32_t r : rows) ownEntries += system.RowPattern(size_t(r)).size();
        const std::vector<int64_t>& systemStarts = system.ColumnStarts();
        for (int32_t column : columns)
            columnEntries += size_t(systemStarts[size_t(column) + 1] - systemStarts[size_t(column)]);
        byEntry = 2 * rows.size() > system.Rows() && columnEntries <= 2 * ownEntries &&
                  std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<>()) == rows.end();
        if (!byEntry)
            for (size_t k = 0; k < columns.size(); ++k) local[size_t(columns[k])] = int32_t(k);
        if (byEntry) {
            std::vector<int32_t>& localRow = shared.localRow;
            for (size_t i = 0; i < rows.size(); ++i) localRow[size_t(rows[i])] = int32_t(i);
            const UnsetVector<int64_t>& systemRows = system.RowIndices();
            // Each column's entries less those of the few rows left out.
            for (size_t k = 0; k < columns.size(); ++k) {
                const auto column = size_t(columns[k]);
                local[column] = int32_t(k);
                starts[k + 1] = sunindextype(systemStarts[column + 1] - systemStarts[column]);
            }
            for (size_t r = 0, next = 0; r < system.Rows(); ++r) {
                if (next < rows.size() && size_t(rows[next]) == r) {
                    ++next;
                    continue;
                }
                for (const auto& [column, entry] : system.RowPattern(r))
                    if (const int32_t k = local[size_t(column)]; k >= 0) --starts[size_t(k) + 1];
            }
            for (int32_t column : columns) local[size_t(column)] = -1;
            for (size_t k = 0; k < columns.size(); ++k) starts[k + 1] += starts[k];
            rowIndices.resize(size_t(starts.back()));
            sources.resize(rowIndices.size());
            std::vector<int32_t> counts(rows.size(), 0);
            size_t e = 0;
            for (int32_t column : columns)
                for (int64_t from = systemStarts[size_t(column)]; from < systemStarts[size_t(column) + 1]; ++from)
                    if (const int32_t i = localRow[size_t(systemRows[size_t(from)])]; i >= 0) {
                        rowIndices[e] = sunindextype(i);
                        sources[e++] = uint32_t(from);
                        ++counts[size_t(i)];
                    }
            for (size_t i = 0; i < rows.size(); ++i) wide[i] = counts[i] > kWide;
            for (int32_t r : rows) localRow[size_t(r)] = -1;
            at = systemRows.size();
        } else if (2 * rows.size() <= system.Rows()) {
            // A block: one pass over its rows' patterns (which read the rest of the system too)
            // finds its own entries, then placed by column, each column's in the order of the rows.
            std::vector<Scratch::Found>& found = shared.found;
            found.clear();
            for (size_t i = 0; i < rows.size(); ++i) {
                const size_t before = found.size();
                for (const auto& [column, entry] : system.RowPattern(size_t(rows[i]))) {
                    if (const int32_t k = local[size_t(column)]; k >= 0) {
                        found.push_back({k, int32_t(i), uint32_t(at)});
                        ++starts[size_t(k) + 1];
                    }
                    ++at;
                }
                wide[i] = found.size() - before > size_t(kWide);
            }
            for (size_t k = 0; k < columns.size(); ++k) starts[k + 1] += starts[k];
            rowIndices.resize(found.size());
            sources.resize(found.size());
            std::vector<sunindextype> next(starts.begin(), starts.end() - 1);
            for (const Scratch::Found& f : found) {
                const auto e = size_t(next[size_t(f.column)]++);
                rowIndices[e] = sunindextype(f.row);
                sources[e] = f.source;
            }
            // A large block's scratch goes with it.
            if (found.capacity() > kLargeScratch) std::vector<Scratch::Found>().swap(found);
        } else {
            // Most of the system: its pattern is its largest part, counted first and made at its size.
            for (int32_t r : rows)
                for (const auto& [column, entry] : system.RowPattern(size_t(r))) {
                    if (local[size_t(column)] >= 0) ++starts[size_t(local[size_t(column)]) + 1];
                    ++at;
                }
            for (size_t k = 0; k < columns.size(); ++k) starts[k + 1] += starts[k];
            rowIndices.resize(size_t(starts.back()));
            sources.resize(rowIndices.size());
            std::vector<sunindextype> next(starts.begin(), starts.end() - 1);
            std::vector<int32_t> counts(rows.size(), 0);
            size_t from = 0;
            for (size_t i = 0; i < rows.size(); ++i)
                for (const auto& [column, entry] : system.RowPattern(size_t(rows[i]))) {
                    if (const int32_t k = local[size_t(column)]; k >= 0) {
                        const auto e = size_t(next[size_t(k)]++);
                        rowIndices[e] = sunindextype(i);
                        sources[e] = uint32_t(from);
                        ++counts[i];
                    }
                    ++from;
                }
            for (size_t i = 0; i < rows.size(); ++i) wide[i] = counts[i] > kWide;
        }
        if (!byEntry)
            for (int32_t column : columns) local[size_t(column)] = -1;
        if (derivatives.size() < at) derivatives.resize(at);
        anyWide = std::find(wide.begin(), wide.end(), true) != wide.end();
    }
    // Whether a row reads more than kWide of the problem's unknowns, as the pattern would say, without
    // making it: a row's count stops there (a flash's call rows read thousands).
    bool AnyWide() {
        if (patterned) return anyWide;
        std::vector<int32_t>& local = shared.local;
        for (size_t k = 0; k < columns.size(); ++k) local[size_t(columns[k])] = int32_t(k);
        bool any = false;
        for (size_t i = 0; i < rows.size() && !any; ++i) {
            int32_t count = 0;
            for (const auto& [column, entry] : system.RowPattern(size_t(rows[i])))
                if (local[size_t(column)] >= 0 && ++count > kWide) break;
            any = count > kWide;
        }
        for (int32_t column : columns) local[size_t(column)] = -1;
        return any;
    }
    ~Problem() { Unfactor(); }
    Problem(const Problem&) = delete;
    Problem& operator=(const Problem&) = delete;
    void Unfactor() {
        if (numeric) klu_l_free_numeric(&numeric, &common);
        if (symbolic) klu_l_free_symbolic(&symbolic, &common);
    }
    // Factorises the pattern's entries that keep(column, entry) chooses; false when singular.
    template <class Keep>
    bool Factor(Keep&& keep) {
        Unfactor();
        pStarts.assign(1, 0);
        pRows.clear();
        pValues.clear();
        for (size_t c = 0; c + 1 < starts.size(); ++c) {
            for (sunindextype e = starts[c]; e < starts[c + 1]; ++e)
                if (keep(c, e)) pRows.push_back(rowIndices[size_t(e)]), pValues.push_back(jacobian[size_t(e)]);
            pStarts.push_back(sunindextype(pRows.size()));
        }
        const auto n = sunindextype(columns.size());
        symbolic = klu_l_analyze(n, pStarts.data(), pRows.data(), &common);
        if (symbolic) numeric = klu_l_factor(pStarts.data(), pRows.data(), pValues.data(), symbolic, &common);
        return numeric && common.status == KLU_OK;
    }

    void ToX(const double* u) {
        for (size_t k = 0; k < shifts.size(); ++k) x[k] = shifts[k].origin + shifts[k].sign * u[k];
        system.SetValues(columns, x.data());
    }
    bool Residuals(double* f) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (!system.Residual(size_t(rows[i]), f[i])) return false;
        return true;
    }
    // The largest residual divided by its row's size, and the first row where it is (f nonempty). A
    // size is at least 1, so |f| bounds a row's scaled residual: sizes are found in the order of |f|
    // until no row left can reach the largest found. At a converged point few rows need one, and
    // a size costs the row's derivatives (a call's whole Jacobian).
    bool Largest(const std::vector<double>& f, double& largest, size_t& at, double bothSidesPast = HUGE_VAL) {
        order.resize(f.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return std::fabs(f[a]) > std::fabs(f[b]); });
        largest = -1.0;
        at = 0;
        for (size_t i : order) {
            if (std::fabs(f[i]) < largest) break;
            double size = 1.0;
            if (!RowSize(system, size_t(rows[i]), dense.data(), size)) return false;
            if (std::fabs(f[i]) / size > bothSidesPast) SizeBothSides(system, size_t(rows[i]), f[i], size);
            const double scaled = std::fabs(f[i]) / size;
            if (scaled > largest || (scaled == largest && i < at)) largest = scaled, at = i;
        }
        return true;
    }
    bool Jacobian(double* values) {
        // Row by row through the dense scratch into the rows' derivatives, then into the entries.
        size_t at = 0;
        for (int32_t r : rows) {
            const bool ok = system.Gradient(size_t(r), dense.data());
            for (const auto& [column, entry] : system.RowPattern(size_t(r))) {
                derivatives[byEntry ? size_t(entry) : at++] = dense[size_t(column)];
                dense[size_t(column)] = 0.0;
            }
            if (!ok) return false;
        }
        for (size_t e = 0; e < sources.size(); ++e) values[e] = derivatives[sources[e]];
        return true;
    }
};

int ResidualsOf(N_Vector u, N_Vector f, void* data) {
    auto& p = *static_cast<Problem*>(data);
    // The trial point back inside the bounds: the line search then judges the point the residuals
    // are of, and it becomes the next iterate.
    double* v = N_VGetArrayPointer(u);
    for (size_t k = 0; p.bounds == Bounds::Projected && k < p.shifts.size(); ++k)
        if (p.shifts[k].bounded) v[k] = std::clamp(v[k], 0.0, p.shifts[k].width);
    if (p.Late()) return -1;
    p.ToX(v);
    return p.Residuals(N_VGetArrayPointer(f)) ? 0 : 1;
}

int JacobianOf(N_Vector u, N_Vector, SUNMatrix j, void* data, N_Vector, N_Vector) {
    auto& p = *static_cast<Problem*>(data);
    if (p.Late()) return -1;
    p.ToX(N_VGetArrayPointer(u));
    std::copy(p.starts.begin(), p.starts.end(), SUNSparseMatrix_IndexPointers(j));
    std::copy(p.rowIndices.begin(), p.rowIndices.end(), SUNSparseMatrix_IndexValues(j));
    double* values = SUNSparseMatrix_Data(j);
    if (!p.Jacobian(values)) return -1;
    for (size_t c = 0; c + 1 < p.starts.size(); ++c)
        for (sunindextype e = p.starts[c]; e < p.starts[c + 1]; ++e) values[e] *= p.shifts[c].sign;
    return 0;
}

// The preconditioner of a problem with wide rows, at the current iterate: the Jacobian, factorised
// less the wide rows' negligible entries; the whole where that is singular.
int PreconditionerOf(N_Vector u, N_Vector, N_Vector, N_Vector, void* data) {
    auto& p = *static_cast<Problem*>(data);
    if (p.Late()) return -1;
    p.ToX(N_VGetArrayPointer(u));
    p.jacobian.resize(p.rowIndices.size());
    if (!p.Jacobian(p.jacobian.data())) return -1;
    std::vector<double> largest(p.rows.size(), 0.0);
    for (size_t c = 0; c + 1 < p.starts.size(); ++c)
        for (sunindextype e = p.starts[c]; e < p.starts[c + 1]; ++e) {
            double& v = p.jacobian[size_t(e)];
            v *= p.shifts[c].sign;
            double& m = largest[size_t(p.rowIndices[size_t(e)])];
            m = std::max(m, std::fabs(v) / p.inverseScale[c]);
        }
    const bool factored = p.Factor([&](size_t c, sunindextype e) {
        const auto i = size_t(p.rowIndices[size_t(e)]);
        return !p.wide[i] || std::fabs(p.jacobian[size_t(e)]) / p.inverseScale[c] >= kNegligible * largest[i];
    });
    // Where the entries left out were what kept it regular, the whole: slow, but the step is Newton's.
    return factored || p.Factor([](size_t, sunindextype) { return true; }) ? 0 : 1;
}

int PreconditionedSolve(N_Vector, N_Vector, N_Vector, N_Vector, N_Vector v, void* data) {
    auto& p = *static_cast<Problem*>(data);
    const auto n = sunindextype(p.columns.size());
    return klu_l_solve(p.symbolic, p.numeric, n, 1, N_VGetArrayPointer(v), &p.common) ? 0 : 1;
}

// The Jacobian the preconditioner was set up with (at the same iterate) times v.
int JacobianTimes(N_Vector v, N_Vector jv, N_Vector, sunbooleantype* fresh, void* data) {
    auto& p = *static_cast<Problem*>(data);
    *fresh = SUNFALSE;
    const double* in = N_VGetArrayPointer(v);
    double* out = N_VGetArrayPointer(jv);
    std::fill(out, out + p.rows.size(), 0.0);
    for (size_t c = 0; c + 1 < p.starts.size(); ++c)
        for (sunindextype e = p.starts[c]; e < p.starts[c + 1]; ++e)
            out[p.rowIndices[size_t(e)]] += p.jacobian[size_t(e)] * in[c];
    return 0;
}

// SUNDIALS 7 reports errors through the context's handlers, where 6 had one per solver.
#if SUNDIALS_VERSION_MAJOR >= 7
void KeepMessage(int, const char*, const char*, const char* message, SUNErrCode, void* data, SUNContext) {
    static_cast<Problem*>(data)->kinsolMessage = message ? message : "";
}
// In place of the default handler, which prints.
int KeepMessages(void*, SUNContext context, Problem& p) {
    if (SUNContext_ClearErrHandlers(context) != SUN_SUCCESS) return -1;
    return SUNContext_PushErrHandler(context, KeepMessage, &p) == SUN_SUCCESS ? 0 : -1;
}
SUNComm NoCommunicator() { return SUN_COMM_NULL; }
#else
void KeepMessage(int, const char*, const char*, char* message, void* data) {
    static_cast<Problem*>(data)->kinsolMessage = message ? message : "";
}
int KeepMessages(void* solver, SUNContext, Problem& p) { return KINSetErrHandlerFn(solver, KeepMessage, &p); }
void* NoCommunicator() { return nullptr; }
#endif

struct Context {
    SUNContext context = nullptr;
    Context() {
        if (SUNContext_Create(NoCommunicator(), &context) != 0) throw SolveFailure("the solver could not start");
    }
    ~Context() { SUNContext_Free(&context); }
};

const char* Why(int flag) {
    switch (flag) {
    case KIN_LINESEARCH_NONCONV: return "the line search found no better point";
    case KIN_MAXITER_REACHED: return "the iteration limit was reached";
    case KIN_MXNEWT_5X_EXCEEDED: return "five steps in a row were the longest allowed: the system may have no solution";
    case KIN_LINESEARCH_BCFAIL: return "the line search could not make enough progress";
    case KIN_LSETUP_FAIL: return kSingular;
    case KIN_LSOLVE_FAIL: return "the linear solve failed";
    case KIN_STEP_LT_STPTOL: return "the steps became too small before the residuals did";
    default: return "the solver stopped";
    }
}

bool Unevaluated(int flag) { return flag == KIN_SYSFUNC_FAIL || flag == KIN_FIRST_SYSFUNC_ERR || flag == KIN_REPTD_SYSFUNC_ERR; }

// The first unknown outside its type's bounds: "T = -300.0, below its lower bound -253.15".
std::string Outside(const EquationSystem& system, const std::vector<int32_t>& columns, const std::vector<double>& x) {
    for (size_t k = 0; k < x.size(); ++k) {
        const QX_REALVARIABLE& v = system.Unknown(size_t(columns[k]));
        const double slack = 1e-12 * std::max(1.0, std::fabs(x[k]));
        const bool below = v.Lower() > -kUnbounded && x[k] < v.Lower() - slack;
        if (below || (v.Upper() < kUnbounded && x[k] > v.Upper() + slack))
            return ztv::PathOf(&v) + " = " + ztv::RealText(x[k]) + (below ? ", below its lower bound " : ", above its upper bound ") +
                   ztv::RealText(below ? v.Lower() : v.Upper());
    }
    return "";
}

// How far outside a bound a converged solution may put an unknown and be held on it: what a
// smoothed equation's tolerance can move a fraction by, and well above rounding.
constexpr double kBoundReach = 1e-6;

// Moves the unknowns that lie outside their bounds by less than the reach onto them, noting each;
// false (nothing moved) when one lies further out.
bool OntoBounds(const EquationSystem& system, const std::vector<int32_t>& columns, std::vector<double>& x,
                std::vector<MovedOntoBound>& moved) {
    std::vector<MovedOntoBound> found;
    for (size_t k = 0; k < x.size(); ++k) {
        const QX_REALVARIABLE& v = system.Unknown(size_t(columns[k]));
        const double bound = v.Lower() > -kUnbounded && x[k] < v.Lower() ? v.Lower()
                           : v.Upper() < kUnbounded && x[k] > v.Upper() ? v.Upper()
                                                                         : x[k];
        if (bound == x[k]) continue;
        const double scale = std::isfinite(v.Scale()) && v.Scale() > 0.0 ? v.Scale() : 1.0;
        if (std::fabs(x[k] - bound) > kBoundReach * scale) return false;
        found.push_back({size_t(columns[k]), x[k], bound});
    }
    for (const MovedOntoBound& m : found)
        x[size_t(std::find(columns.begin(), columns.end(), int32_t(m.column)) - columns.begin())] = m.bound;
    moved.insert(moved.end(), found.begin(), found.end());
    return true;
}

// A pass looks at its progress every few iterations; it has stalled when the largest scaled
// residual at its last look is not below half the best before it. A cheap crawl may yet break
// through (a liquid split's 138 steps on 19 unknowns, a three-phase flash's 80 on one residual), so
// a pass is ended for it only past its patience, counted in work (its steps times its unknowns) so
// that the same input gives the same answer however loaded the machine: an expensive one (416
// unknowns) would take past any wait to arrive.
constexpr long kLookEvery = 10;
constexpr size_t kStallLooks = 1;
constexpr double kProgress = 0.5;
constexpr int kStalled = 1000;   // a pass's flag of its own: ended for want of progress
constexpr int kLate = 1001;      // and ended at the solve's backstop

// Time is not asked here: its answer would depend on the load. The solve's backstop is the
// deadline its evaluations keep (Problem::Late).
bool PastPatience(const SolveSettings& settings, long steps, size_t unknowns) {
    return double(steps) * double(unknowns) > settings.patience;
}

bool Stalled(const std::vector<double>& looks) {
    if (looks.size() <= kStallLooks) return false;
    const auto recent = looks.end() - std::ptrdiff_t(kStallLooks);
    return *std::min_element(recent, looks.end()) > kProgress * *std::min_element(looks.begin(), recent);
}

// Whether an unknown lies within a thousandth of its scale of one of its bounds (u its distance from
// the one it is measured from, weights 1 / scale): there a pass that shortens steps at the bounds
// stalls short of a solution on one, which the later passes, projecting or free, reach.
bool NearABound(const Problem& p, const double* u, const double* weights) {
    for (size_t k = 0; k < p.shifts.size(); ++k) {
        const Shift& s = p.shifts[k];
        const double near = 1e-3 / weights[k];
        if (s.bounded && (u[k] <= near || s.width - u[k] <= near)) return true;
    }
    return false;
}

// Where a pass stalled: its iterations, and the largest scaled residual and its row there.
struct Stall {
    long iterations = 0;
    double residualNorm = NAN;
    int32_t worst = -1;
};

// How one problem's solve ended.
struct Outcome {
    std::optional<Stall> stalled;   // the last pass that ended for want of progress
    bool solved = false;
    int flag = 0;              // KINSOL's last word
    bool evaluated = false;    // the residuals at the end could be evaluated
    double residualNorm = NAN;
    long iterations = 0;
    std::string outside;       // where a solution outside the bounds lies
    std::vector<MovedOntoBound> moved;   // unknowns the solution was held on their bounds
    int32_t worst = -1;        // the row of the largest scaled residual at the end
};

// Solves the problem from the unknowns' current values; on success they hold the solution, otherwise
// the values it started from.
Outcome Attempt(SUNContext context, Problem& p, const SolveSettings& settings, Clock::time_point began) {
    const size_t n = p.columns.size();
    Outcome out;
    // Written whole before they are read.
    Scratch::AttemptWork& w = p.shared.attempt;
    std::vector<double>&start = w.start, &f = w.f, &u0 = w.u0, &constraints0 = w.constraints0, &uScale0 = w.uScale0;
    for (std::vector<double>* v : {&start, &u0, &constraints0, &uScale0}) v->resize(n);
    f.resize(p.rows.size());
    for (size_t k = 0; k < n; ++k) start[k] = p.system.Unknown(size_t(p.columns[k])).v();
    // u, its constraints and its scales; KINSOL's vectors are made only when a pass needs them (most
    // blocks are solved where they start).
    for (size_t k = 0; k < n; ++k) {
        const QX_REALVARIABLE& v = p.system.Unknown(size_t(p.columns[k]));
        Shift& s = p.shifts[k];
        const double lower = v.Lower(), upper = v.Upper();
        const double x = std::clamp(start[k], lower > -kUnbounded ? lower : start[k], upper < kUnbounded ? upper : start[k]);
        // u carries the digits of x only to |origin| times the precision: a bound far beyond the
        // value's size (a flow's -1e8) would blur it past the tolerance, and bounds nothing that
        // matters; it is taken as none.
        // Nor is one whose rounding blurs x by more than a hundredth of the tolerance relative to x:
        // a row's size is at least x's term in it, so then no scaled residual moves by more than
        // that with the blur (hydrogen's enthalpy, 5e-5 GJ/kmol, measured from -1000 put its T
        // through the P-H flash 4e-9 K apart, and Newton could not meet T).
        const double reach = kNearBound * std::max({1.0, std::fabs(x), std::isfinite(v.Scale()) ? std::fabs(v.Scale()) : 1.0});
        auto sharp = [&](double bound) { return kEpsilon * std::fabs(bound) <= kBlur * settings.tolerance * std::fabs(x); };
        const bool nearLower = lower > -kUnbounded && std::fabs(lower) <= reach;
        const bool nearUpper = upper < kUnbounded && std::fabs(upper) <= reach;
        s = {};
        if (nearLower && sharp(lower)) s = {lower, 1.0, true, nearUpper ? upper - lower : HUGE_VAL};
        else if (nearUpper && sharp(upper)) s = {upper, -1.0, true};
        u0[k] = (x - s.origin) * s.sign;
        constraints0[k] = s.bounded ? 1.0 : 0.0;
        const double scale = v.Scale();
        uScale0[k] = std::isfinite(scale) && scale > 0.0 ? 1.0 / scale : 1.0;
    }
    p.inverseScale = uScale0;
    double* uData = u0.data();
    SolverSet* set = nullptr;   // chosen once the pattern is made
    std::optional<Vectors> own;
    Vectors* vectors = nullptr;
    auto made = [&]() -> Vectors& {
        if (!vectors) {
            vectors = set ? &set->vectors : &own.emplace(n, p.rows.size(), context);
            std::copy(u0.begin(), u0.end(), vectors->u.data());
            std::copy(constraints0.begin(), constraints0.end(), vectors->constraints.data());
            std::copy(uScale0.begin(), uScale0.end(), vectors->uScale.data());
            // KINSOL's line search works on the plain residuals (scaled by the rows' sizes it fares
            // worse on the three-phase flashes); they are judged scaled.
            std::fill(vectors->fScale.data(), vectors->fScale.data() + p.rows.size(), 1.0);
            uData = vectors->u.data();
        }
        return *vectors;
    };

    // Judged on the scaled residuals at the point a pass ended on, whatever KINSOL and its line search
    // say: a point where every one is within the tolerance is a solution.
    auto judge = [&] {
        p.ToX(uData);
        size_t at = 0;
        out.evaluated = p.Residuals(f.data()) && (f.empty() || p.Largest(f, out.residualNorm, at));
        // Near the tolerance, a call's row at a kink is judged with its steep side's terms: in the whole
        // problem only, so that no block accepted early moves where the whole starts.
        if (!p.block && out.evaluated && !f.empty() && out.residualNorm > settings.tolerance &&
            out.residualNorm <= kKinkReach * settings.tolerance)
            out.evaluated = p.Largest(f, out.residualNorm, at, settings.tolerance);
        if (out.evaluated && !f.empty()) {
            out.worst = p.rows[at];
        } else {
            out.residualNorm = out.evaluated ? 0.0 : NAN;
        }
        return out.evaluated && out.residualNorm <= settings.tolerance;
    };

    auto pass = [&](Bounds bounds) {
        p.bounds = bounds;
        Vectors& vs = made();
        Vector& u = vs.u;
        std::optional<Solver> solver;
        std::optional<Matrix> j;
        std::optional<Linear> linear;
        if (!set) {
            solver.emplace(context);
            if (!p.anyWide) j.emplace(n, p.rowIndices.size(), context);
            linear.emplace(u.v, j ? j->m : nullptr, context);
            if (p.anyWide) SUNLinSol_SPGMRSetMaxRestarts(linear->s, 4);
        }
        const bool constrained = bounds == Bounds::Shortened;
        void* k = !set ? solver->memory : constrained ? set->shortened.memory : set->unconstrained.memory;
        SUNMatrix matrix = set ? set->j.m : j ? j->m : nullptr;
        SUNLinearSolver solve = set ? set->linear.s : linear->s;
        auto check = [&](int flag) {
            if (flag < 0)
                throw SolveFailure("the solver could not be set up" + (p.kinsolMessage.empty() ? "" : ": " + p.kinsolMessage));
        };
        check(KeepMessages(k, context, p));
        if (!set || !set->started[constrained]) check(KINInit(k, ResidualsOf, u.v));
        if (set) {
            set->started[constrained] = true;
            // The last problem's factors and pattern go: this one's are analysed from its first Jacobian.
            check(SUNLinSol_KLUReInit(solve, matrix, sunindextype(n * n), SUNKLU_REINIT_PARTIAL));
        }
        check(KINSetUserData(k, &p));
        if (constrained) check(KINSetConstraints(k, vs.constraints.v));
        check(KINSetFuncNormTol(k, settings.tolerance));
        check(KINSetScaledStepTol(k, 1e-15));
        check(KINSetNumMaxIters(k, settings.maxIterations));
        check(KINSetMaxSetupCalls(k, 1));   // Newton's method: a new Jacobian every iteration
        check(KINSetLinearSolver(k, solve, matrix));
        if (matrix) {
            check(KINSetJacFn(k, JacobianOf));
        } else {
            check(KINSetPreconditioner(k, PreconditionerOf, PreconditionedSolve));
            check(KINSetJacTimesVecFn(k, JacobianTimes));
            check(KINSetEtaForm(k, KIN_ETACONSTANT));   // steps as exact as a direct solve's
            check(KINSetEtaConstValue(k, 1e-9));
        }
        // Newton's steps a few at a time (each call goes on from where the last ended, with a fresh
        // Jacobian as every step has): between them, a pass whose largest scaled residual has stopped
        // falling is ended, so that a search that cannot reach the solution says so early.
        std::vector<double> looks;   // the largest scaled residual at the pass's start and after each run
        if (!judge() && out.evaluated) looks.push_back(out.residualNorm);
        long done = 0;
        int flag = 0;
        for (;;) {
            check(KINSetNumMaxIters(k, std::min(kLookEvery, settings.maxIterations - done)));
            flag = KINSol(k, u.v, KIN_LINESEARCH, vs.uScale.v, vs.fScale.v);
            long iterations = 0;
            KINGetNumNonlinSolvIters(k, &iterations);
            done += iterations;
            out.iterations += iterations;
            if (p.late) return kLate;
            if (flag != KIN_MAXITER_REACHED || done >= settings.maxIterations || looks.empty()) break;
            if (judge() || !out.evaluated) break;
            looks.push_back(out.residualNorm);
            if (PastPatience(settings, done, n) && Stalled(looks)) {
                out.stalled = {done, out.residualNorm, out.worst};
                return kStalled;
            }
        }
        return flag;
    };

    // A start that already solves the problem needs no factorisation: the blocks before it (or
    // the start values) may have solved it, and a large system's Jacobian costs more than all of them.
    // A block whose residuals are each within the tolerance is solved whatever its rows' sizes (each at
    // least 1): they are not found, which for a procedure's row costs its call's whole Jacobian (a
    // mean molar weight over 1000 components, a split per input).
    if (p.block) {
        p.ToX(uData);
        bool within = p.Residuals(f.data());
        for (size_t i = 0; i < f.size() && within; ++i) within = std::fabs(f[i]) <= settings.tolerance;
        if (within && Outside(p.system, p.columns, p.x).empty()) {
            out.evaluated = true;
            out.solved = true;
            return out;
        }
    }
    if (judge()) {
        out.outside = Outside(p.system, p.columns, p.x);
        if (out.outside.empty()) {
            out.solved = true;
            return out;
        }
    }
    p.Pattern();
    // A small problem takes its size's set; the others make their own.
    set = p.anyWide || p.rows.size() != n ? nullptr : p.shared.SetOf(n);
    std::vector<double>& last = w.last;
    last.resize(n);
    made();
    p.deadline = began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.backstop));
    for (Bounds bounds : {Bounds::Shortened, Bounds::Projected, Bounds::Free}) {
        std::copy(uData, uData + n, last.begin());
        const double lastNorm = out.residualNorm;
        const int32_t lastWorst = out.worst;
        const int flag = pass(bounds);
        if (judge()) {
            out.outside = Outside(p.system, p.columns, p.x);
            if (out.outside.empty() || OntoBounds(p.system, p.columns, p.x, out.moved)) {
                p.system.SetValues(p.columns, p.x.data());
                out.outside.clear();
                out.solved = true;
                return out;
            }
        }
        if (flag == kLate) {
            out.flag = flag;
            break;
        }
        if (bounds == Bounds::Free && (Unevaluated(flag) || !out.evaluated)) {
            // What the free pass met says nothing of the bounded passes' end.
            std::copy(last.begin(), last.end(), uData);
            out.residualNorm = lastNorm;
            out.worst = lastWorst;
            out.evaluated = true;
            break;
        }
        out.flag = flag;
        if (Unevaluated(flag) || !out.evaluated) break;
        // The later passes differ from a stalled one only where it ended near a bound.
        if (flag == kStalled && !NearABound(p, uData, vectors->uScale.data())) break;
    }
    p.system.SetValues(p.columns, start.data());
    return out;
}

// The same; where the Jacobian is singular at the start (two phases of one composition, where the
// split is undetermined), once more from a neighbouring point where it is not.
Outcome NewtonOnce(SUNContext context, Problem& p, const SolveSettings& settings, Clock::time_point began) {
    Outcome out = Attempt(context, p, settings, began);
    if (out.solved || out.flag != KIN_LSETUP_FAIL) return out;
    const size_t n = p.columns.size();
    std::vector<double> start(n), moved(n);
    for (size_t k = 0; k < n; ++k) {
        const QX_REALVARIABLE& v = p.system.Unknown(size_t(p.columns[k]));
        start[k] = v.v();
        const double size = std::max(std::fabs(start[k]), v.Scale());
        moved[k] = start[k] + (k % 2 ? 1e-3 : -1e-3) * (1.0 + double(k % 7) / 7.0) * size;
    }
    p.system.SetValues(p.columns, moved.data());
    const long before = out.iterations;
    out = Attempt(context, p, settings, began);
    out.iterations += before;
    if (!out.solved) p.system.SetValues(p.columns, start.data());
    return out;
}

// The same, from a problem as it was made: a block's is solved again in each round of the torn
// calls, and keeps between them only its pattern.
Outcome Newton(SUNContext context, Problem& p, const SolveSettings& settings, Clock::time_point began) {
    p.kinsolMessage.clear();
    p.bounds = Bounds::Shortened;
    klu_l_defaults(&p.common);
    Outcome out = NewtonOnce(context, p, settings, began);
    p.Unfactor();
    std::vector<double>().swap(p.jacobian);
    std::vector<double>().swap(p.pValues);
    std::vector<sunindextype>().swap(p.pRows);
    return out;
}

// How little the scaled residuals may move with an unknown, per unit of its scale, for the solution
// to determine it: with the residuals judged to 1e-10, one that moves them by less than 1e-8 is fixed
// only to a hundredth of its scale, and a clipped output (a vapour fraction held at 0 below the bubble
// point) moves them by nothing at all.
constexpr double kDetermined = 1e-8;
constexpr double kShift = 1e-12;   // the diagonal added so that a singular Jacobian factorises
constexpr double kAlong = 1e-3;
constexpr double kProbe = 1e-4;    // the step, in scales of the most moved unknown, off a flat region's edge
constexpr double kMoved = 1e-8;    // a scaled residual the step moves past this was not flat    // an unknown moving this part of the most moved one moves with it

// The unknowns the solution does not determine, most moved first: the direction in which the scaled
// Jacobian (each entry by its unknown's scale or size, over its row's size) moves the residuals least, found
// by two steps of inverse iteration on it plus a small diagonal, where that moves them by less than
// kDetermined; the unknowns that move along it, most first, named of them those that move at least
// kAlong as far as the most moved. Empty when
// every unknown is determined, and for a problem with wide rows (whose factors cost the cube of its
// components).
std::vector<size_t> Undetermined(Problem& p, size_t& named) {
    const size_t n = p.columns.size();
    if (n == 0 || p.rows.size() != n || p.AnyWide()) return {};
    p.Pattern();
    std::vector<double> j(p.rowIndices.size());
    if (!p.Jacobian(j.data())) return {};
    std::vector<double> size(n, 1.0), scale(n, 1.0);
    for (size_t c = 0; c < n; ++c) {
        const QX_REALVARIABLE& v = p.system.Unknown(size_t(p.columns[c]));
        // Measured by the larger of its type's scale and its size: a rate of 1e12 moves by its digits.
        scale[c] = std::max(std::isfinite(v.Scale()) && v.Scale() > 0.0 ? v.Scale() : 1.0, std::fabs(v.v()));
        for (sunindextype e = p.starts[c]; e < p.starts[c + 1]; ++e) {
            const double term = std::fabs(j[size_t(e)] * v.v());
            double& s = size[size_t(p.rowIndices[size_t(e)])];
            if (std::isfinite(term)) s = std::max(s, term);
        }
    }
    // The scaled Jacobian, and the same with the diagonal added, by columns.
    std::vector<sunindextype> starts(n + 1, 0), rowsOf;
    std::vector<double> shifted;
    for (size_t c = 0; c < n; ++c) {
        bool diagonal = false;
        for (sunindextype e = p.starts[c]; e < p.starts[c + 1]; ++e) {
            const auto r = size_t(p.rowIndices[size_t(e)]);
            double& v = j[size_t(e)];
            v *= scale[c] / size[r];
            if (!std::isfinite(v)) return {};
            if (!diagonal && r >= c) {
                if (r > c) rowsOf.push_back(sunindextype(c)), shifted.push_back(0.0);
                diagonal = true;
            }
            rowsOf.push_back(sunindextype(r));
            shifted.push_back(v);
        }
        if (!diagonal) rowsOf.push_back(sunindextype(c)), shifted.push_back(0.0);
        starts[c + 1] = sunindextype(rowsOf.size());
    }
    for (size_t c = 0; c < n; ++c)
        for (sunindextype e = starts[c]; e < starts[c + 1]; ++e)
            if (size_t(rowsOf[size_t(e)]) == c) shifted[size_t(e)] += kShift;
    klu_l_common common{};
    klu_l_defaults(&common);
    klu_l_symbolic* symbolic = klu_l_analyze(sunindextype(n), starts.data(), rowsOf.data(), &common);
    klu_l_numeric* numeric = symbolic ? klu_l_factor(starts.data(), rowsOf.data(), shifted.data(), symbolic, &common) : nullptr;
    std::vector<double> v(n);
    for (size_t k = 0; k < n; ++k) v[k] = (k % 2 ? 1.0 : -1.0) * (1.0 + double(k % 5) / 5.0);
    bool solved = numeric != nullptr;
    auto normalised = [&] {
        double largest = 0.0;
        for (double x : v) largest = std::max(largest, std::fabs(x));
        if (!(largest > 0.0) || !std::isfinite(largest)) return false;
        for (double& x : v) x /= largest;
        return true;
    };
    for (int step = 0; step < 2 && solved; ++step)
        solved = klu_l_solve(symbolic, numeric, sunindextype(n), 1, v.data(), &common) && normalised();
    if (numeric) klu_l_free_numeric(&numeric, &common);
    if (symbolic) klu_l_free_symbolic(&symbolic, &common);
    if (!solved) {
            return {};
    }
    std::vector<double> moved(n, 0.0);
    for (size_t c = 0; c < n; ++c)
        for (sunindextype e = p.starts[c]; e < p.starts[c + 1]; ++e) moved[size_t(p.rowIndices[size_t(e)])] += j[size_t(e)] * v[c];
    double largest = 0.0;
    for (double m : moved) largest = std::max(largest, std::fabs(m));
    if (!(largest < kDetermined)) return {};
    // A solution on the edge of where the residuals are flat (a dew point, where VF leaves 1) is
    // determined from one side: a small step along the direction moves them one way and not the other.
    // The difference of the two steps' residuals is that kink's; the curvature that a curved direction
    // (K-values as 1/P) meets moves them alike both ways and cancels.
    std::vector<double> x0(n), x(n);
    std::array<std::vector<double>, 2> f{std::vector<double>(n), std::vector<double>(n)};
    for (size_t c = 0; c < n; ++c) x0[c] = p.system.Unknown(size_t(p.columns[c])).v();
    bool evaluated = true;
    for (size_t k = 0; k < 2 && evaluated; ++k) {
        const double side = k == 0 ? 1.0 : -1.0;
        for (size_t c = 0; c < n; ++c) {
            const QX_REALVARIABLE& u = p.system.Unknown(size_t(p.columns[c]));
            x[c] = std::clamp(x0[c] + side * kProbe * v[c] * scale[c], u.Lower(), u.Upper());
        }
        p.system.SetValues(p.columns, x.data());
        evaluated = p.Residuals(f[k].data());
    }
    p.system.SetValues(p.columns, x0.data());
    // A step the routines refuse is off the region: not flat there.
    bool edge = !evaluated;
    for (size_t i = 0; i < n && !edge; ++i) edge = std::fabs(f[0][i] - f[1][i]) / size[i] > kMoved;
    if (edge) return {};
    // Those that move far less follow (a P of 5 bar beside K-values of 1e3), for the flashes' terms.
    std::vector<size_t> order;
    for (size_t c = 0; c < n; ++c)
        if (std::fabs(v[c]) >= kAlong * kAlong) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return std::fabs(v[a]) > std::fabs(v[b]); });
    named = size_t(std::count_if(order.begin(), order.end(), [&](size_t c) { return std::fabs(v[c]) >= kAlong; }));
    for (size_t& c : order) c = size_t(p.columns[c]);
    return order;
}

[[noreturn]] void Unsolved(EquationSystem& system, const Outcome& out, long iterations) {
    if (Unevaluated(out.flag) || !out.evaluated)
        throw SolveFailure(system.Problem().empty() ? "the equations could not be evaluated" : system.Problem());
    if (!out.outside.empty()) throw SolveFailure("the solution lies outside the bounds: " + out.outside);
    if (out.flag == KIN_LSETUP_FAIL && !system.Problem().empty()) throw SolveFailure(system.Problem());
    char norm[32];
    std::snprintf(norm, sizeof norm, "%.3g", out.residualNorm);
    // Where the largest residual is tells the user which relation the point fails.
    const std::string where = out.worst >= 0 ? " (" + system.RowName(size_t(out.worst)) + ")" : "";
    const std::string why = out.flag == kStalled ? "the search stalled, its largest scaled residual not halved in " +
                                                       std::to_string(kStallLooks * kLookEvery) + " iterations"
                          : out.flag == kLate ? "the search ran past the solve's time limit"
                          : out.flag >= 0 ? Why(KIN_STEP_LT_STPTOL)
                                          : Why(out.flag);
    throw SolveFailure(std::string("no convergence: ") + why +
                       " after " + std::to_string(iterations) + (iterations == 1 ? " iteration" : " iterations") +
                       ", largest scaled residual " + norm + where);
}

// The unknowns the solves held on a bound that are on it still, each once (the last solve's record).
void StillOnBounds(const EquationSystem& system, std::vector<MovedOntoBound>& moved) {
    std::vector<MovedOntoBound> kept;
    for (size_t i = moved.size(); i-- > 0;) {
        const MovedOntoBound& m = moved[i];
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const MovedOntoBound& k) { return k.column == m.column; });
        if (!seen && system.Unknown(m.column).v() == m.bound) kept.push_back(m);
    }
    std::sort(kept.begin(), kept.end(), [](const MovedOntoBound& a, const MovedOntoBound& b) { return a.column < b.column; });
    moved = std::move(kept);
}

constexpr int kTornRounds = 60;
constexpr double kSettled = 1e-9;   // relative change of every unknown over a round

// Torn calls (the fits of local property models) by substitution, as a host does: their outputs take
// their routines' values, Newton solves the rest with them held, and the fits are refitted at the
// point it found, round after round, until a round moves nothing.
SolveResult SolveTorn(EquationSystem& system, const SolveSettings& settings, const std::vector<EquationSystem::Torn>& torn,
                      SUNContext context, Scratch& scratch, Clock::time_point began) {
    const size_t n = system.Columns();
    std::vector<bool> tornRow(n, false), tornColumn(n, false);
    for (const EquationSystem::Torn& t : torn) tornRow[size_t(t.row)] = tornColumn[size_t(t.column)] = true;
    std::vector<int32_t> rows, columns;
    for (size_t k = 0; k < n; ++k) {
        if (!tornRow[k]) rows.push_back(int32_t(k));
        if (!tornColumn[k]) columns.push_back(int32_t(k));
    }
    if (rows.size() != columns.size()) throw SolveFailure("the torn calls do not each determine an unknown of their own");
    const std::vector<EquationSystem::Block> blocks = system.Blocks();
    SolveResult result;
    std::vector<double> before(n), after(n), last(n), f(n);
    // Each block's problem, less the torn rows and outputs, made in the first round for all.
    std::vector<std::unique_ptr<Problem>> problems;
    for (const EquationSystem::Block& b : blocks) {
        std::vector<int32_t> r, c;
        for (int32_t row : b.rows)
            if (!tornRow[size_t(row)]) r.push_back(row);
        for (int32_t column : b.columns)
            if (!tornColumn[size_t(column)]) c.push_back(column);
        if (r.empty() || r.size() != c.size() || r.size() == rows.size()) continue;
        problems.push_back(std::make_unique<Problem>(system, std::move(r), std::move(c), scratch));
        problems.back()->block = true;
    }
    std::optional<Problem> rest;
    for (int round = 0; round < kTornRounds; ++round) {
        if (round > 0 && !system.Refit()) throw SolveFailure(system.Problem());
        for (const EquationSystem::Torn& t : torn) {
            double r = 0.0;
            if (!system.Residual(size_t(t.row), r)) throw SolveFailure(system.Problem());
            const double v = system.Unknown(size_t(t.column)).v() - r;
            system.SetValues({t.column}, &v);
        }
        system.Values(before.data());
        // The blocks first, as without torn calls, each less the torn rows and outputs.
        for (const std::unique_ptr<Problem>& block : problems) {
            const Outcome solved = Newton(context, *block, settings, began);
            result.blockIterations += solved.iterations;
            result.movedOntoBounds.insert(result.movedOntoBounds.end(), solved.moved.begin(), solved.moved.end());
            ++result.blocks;
        }
        // The rest, made once after the first round's blocks and solved again in each round; its
        // factors go with each solve (Newton), its pattern stays.
        if (!rest) rest.emplace(system, rows, columns, scratch);
        const Outcome out = Newton(context, *rest, settings, began);
        result.iterations += out.iterations;
        if (!out.solved) Unsolved(system, out, result.iterations);
        result.movedOntoBounds.insert(result.movedOntoBounds.end(), out.moved.begin(), out.moved.end());
        system.Values(after.data());
        if (!system.Residuals(f.data())) throw SolveFailure(system.Problem());
        // A round settles where it moves nothing, or where it ends where the last one ended: a fit
        // that writes its own split back into the phases (a liquid split on the smoothed basis, whose
        // solution lies 2e-9 off that split) is moved back to the same point round after round.
        bool settled = true, again = round > 0;
        for (size_t k = 0; k < n && settled; ++k)
            settled = std::fabs(after[k] - before[k]) <= kSettled * std::max(1.0, std::fabs(after[k]));
        for (size_t k = 0; k < n && again && !settled; ++k)
            again = std::fabs(after[k] - last[k]) <= kSettled * std::max(1.0, std::fabs(after[k]));
        settled = settled || again;
        last.swap(after);
        // Newton judged the rest at the point it found (before any unknown was held on a bound);
        // the torn rows say whether the fits agree with it, which only a settled round asks.
        result.residualNorm = out.residualNorm;
        if (settled && !LargestTornResidual(system, torn, f, scratch.zeros, result.residualNorm))
            throw SolveFailure(system.Problem());
        if (settled && result.residualNorm <= settings.tolerance) {
            StillOnBounds(system, result.movedOntoBounds);
            // The torn outputs are their calls' values: the rest is what must determine its unknowns.
            size_t named = 0;
            result.undetermined = Undetermined(*rest, named);
            if (!result.undetermined.empty()) throw UndeterminedFailure(system, result.undetermined, named);
            return result;
        }
    }
    throw SolveFailure("no convergence: the local models' fits did not settle in " + std::to_string(kTornRounds) + " rounds");
}

SolveResult SolveFromHere(EquationSystem& system, const SolveSettings& settings) {
    const Clock::time_point began = Clock::now();
    const size_t n = system.Columns();
    if (system.Rows() != n) throw SolveFailure("the system is not square");
    SolveResult result;
    std::vector<double> f(n);
    system.Forget();   // the values may have changed since the system last evaluated them
    if (n == 0) {
        if (!system.Residuals(f.data())) throw SolveFailure(system.Problem());
        return result;
    }
    Context context;
    Scratch scratch(n, context.context);

    const std::vector<EquationSystem::Torn> torn = system.TornRows();
    if (!torn.empty()) return SolveTorn(system, settings, torn, context.context, scratch, began);

    // The blocks in order; one that fails keeps its values, and the whole system goes on from them.
    for (const EquationSystem::Block& b : system.Blocks()) {
        if (b.rows.size() == n) break;   // one block: the whole system
        Problem block(system, b.rows, b.columns, scratch);
        block.block = true;
        const Outcome out = Newton(context.context, block, settings, began);
        result.blockIterations += out.iterations;
        result.movedOntoBounds.insert(result.movedOntoBounds.end(), out.moved.begin(), out.moved.end());
        ++result.blocks;
    }

    std::vector<int32_t> all(n);
    std::iota(all.begin(), all.end(), 0);
    Problem whole(system, all, all, scratch);
    const Outcome out = Newton(context.context, whole, settings, began);
    result.iterations = out.iterations;
    result.residualNorm = out.residualNorm;
    result.movedOntoBounds.insert(result.movedOntoBounds.end(), out.moved.begin(), out.moved.end());
    StillOnBounds(system, result.movedOntoBounds);
    if (!out.solved) Unsolved(system, out, result.iterations);
    size_t named = 0;
    result.undetermined = Undetermined(whole, named);
    if (!result.undetermined.empty()) throw UndeterminedFailure(system, result.undetermined, named);
    return result;
}

}  // namespace

UndeterminedFailure::UndeterminedFailure(const EquationSystem& system, std::vector<size_t> moving, size_t named)
    : SolveFailure([&] {
          std::string text = "the solution does not determine " + ztv::PathOf(&system.Unknown(moving.front()));
          if (named > 1)
              text += " (nor " + std::to_string(named - 1) + (named == 2 ? " unknown" : " unknowns") + " moving with it, " +
                      ztv::PathOf(&system.Unknown(moving[1])) + (named > 2 ? " first)" : ")");
          return text + ": the equations do not change with it there";
      }()),
      columns(std::move(moving)) {}

bool CanSolve() { return true; }

SolveResult Solve(EquationSystem& system, const SolveSettings& settings) {
    // An error inside the library or a routine is no failure to converge: the run fails with it, and
    // no other start is tried from what it left.
    try {
        SolveResult result = SolveFromHere(system, settings);
        if (!system.Fault().empty()) throw LibraryFault(system.Fault());
        return result;
    } catch (const SolveFailure&) {
        if (!system.Fault().empty()) throw LibraryFault(system.Fault());
        throw;
    }
}

}  // namespace host
