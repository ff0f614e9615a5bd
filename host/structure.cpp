// The system's structure: a maximum matching of equations to unknowns over the pattern, the degrees
// of freedom it leaves, and the blocks a host solves one after another.
#include "system.h"

#include <algorithm>
#include <limits>

#include "ztvexp/recorder.h"

namespace host {

DegreesOfFreedom EquationSystem::Dof() const {
    DegreesOfFreedom d;
    d.equations = int(m_rows.size());
    d.unknowns = int(m_unknowns.size());
    d.fixed = m_fixed;
    const std::vector<int32_t>& rowMate = Matching();
    std::vector<bool> matched(m_unknowns.size(), false);
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (rowMate[r] < 0) d.unmatchedEquations.push_back(RowName(r));
        else ++d.matched, matched[size_t(rowMate[r])] = true;
    for (size_t c = 0; c < m_unknowns.size(); ++c)
        if (!matched[c]) d.unmatchedUnknowns.push_back(ztv::PathOf(m_unknowns[c]));
    return d;
}

const std::vector<int32_t>& EquationSystem::Matching() const {
    // The pattern never changes: the degrees of freedom and the blocks share one matching.
    if (!m_matching.empty() || m_rows.empty()) return m_matching;
    // Hopcroft-Karp over the pattern: rows on the left, columns on the right.
    const size_t nr = m_rows.size(), nc = m_unknowns.size();
    constexpr int32_t kNone = -1;
    constexpr int kFar = std::numeric_limits<int>::max();
    std::vector<int32_t> rowMate(nr, kNone), columnMate(nc, kNone);
    // Each call's outputs first matched to their own rows: augmenting paths keep a column matched, so
    // what a system short of equations leaves over are the inputs nothing gives (a polymer's
    // attributes), not the outputs of the calls that read them.
    for (const Torn& o : Outputs(false))
        if (rowMate[size_t(o.row)] == kNone && columnMate[size_t(o.column)] == kNone)
            rowMate[size_t(o.row)] = o.column, columnMate[size_t(o.column)] = o.row;
    std::vector<int> level(nr);
    // Each phase's queue and each augmenting path in storage kept across them.
    std::vector<int32_t> queue, path;
    queue.reserve(nr);
    // The rows of a group read the same inputs (a flash's K-values, a thousand rows of two thousand
    // entries): a layering reads those inputs once per group, at the first of its rows it meets, and
    // each row's own output besides. The levels a breadth-first search gives are the
    // distances, whatever the order it meets rows and columns in; the later rows' inputs lead only to
    // rows the first one's already reached.
    std::vector<char> expanded(m_groupInputs.size());
    auto layers = [&] {
        queue.clear();
        for (size_t r = 0; r < nr; ++r) {
            level[r] = rowMate[r] == kNone ? 0 : kFar;
            if (rowMate[r] == kNone) queue.push_back(int32_t(r));
        }
        std::fill(expanded.begin(), expanded.end(), 0);
        bool found = false;
        auto reach = [&](int32_t r, int32_t c) {
            const int32_t next = columnMate[size_t(c)];
            if (next == kNone) found = true;
            else if (level[size_t(next)] == kFar) {
                level[size_t(next)] = level[size_t(r)] + 1;
                queue.push_back(next);
            }
        };
        for (size_t q = 0; q < queue.size(); ++q) {
            const int32_t r = queue[q];
            if (const int32_t g = m_groupOf[size_t(r)]; g >= 0) {
                if (!expanded[size_t(g)]) {
                    expanded[size_t(g)] = 1;
                    for (int32_t c : m_groupInputs[size_t(g)]) reach(r, c);
                }
                if (const int32_t own = GroupRowOwn(size_t(r)); own >= 0) reach(r, own);
                continue;
            }
            for (const auto& [c, entry] : m_rowEntries[size_t(r)]) reach(r, c);
        }
        return found;
    };
    // Iterative depth-first augmentation along the layers.
    // A group's rows at one level turn down the same inputs: those before the group's refused place
    // for the level are each matched to a row not one level deeper, which a row reading them in turn
    // would pass over one by one, and which it passes at once. A match along a path gives a column a
    // row one level less deep than its last: the place of the level above then goes back to it.
    struct Refused {
        int level;
        size_t place;
    };
    std::vector<std::vector<Refused>> refused(m_groupInputs.size());   // per group, per level met
    auto refusedAt = [&](int32_t g, int lvl) -> size_t& {
        for (Refused& f : refused[size_t(g)])
            if (f.level == lvl) return f.place;
        return refused[size_t(g)].emplace_back(Refused{lvl, 0}).place;
    };
    // Per column, the groups whose inputs hold it and its place among them; per row of a group, its
    // own output's place among its entries (-1 for none).
    std::vector<int64_t> heldStarts(nc + 1, 0);
    std::vector<std::pair<int32_t, int32_t>> held;   // (group, place)
    for (const std::vector<int32_t>& inputs : m_groupInputs)
        for (int32_t c : inputs) ++heldStarts[size_t(c) + 1];
    for (size_t c = 0; c < nc; ++c) heldStarts[c + 1] += heldStarts[c];
    held.resize(size_t(heldStarts[nc]));
    {
        std::vector<int64_t> next(heldStarts.begin(), heldStarts.end() - 1);
        for (size_t g = 0; g < m_groupInputs.size(); ++g)
            for (size_t k = 0; k < m_groupInputs[g].size(); ++k)
                held[size_t(next[size_t(m_groupInputs[g][k])]++)] = {int32_t(g), int32_t(k)};
    }
    std::vector<int64_t> ownAt(m_groupInputs.empty() ? 0 : nr, -1);
    for (size_t r = 0; r < ownAt.size(); ++r)
        if (const int32_t own = GroupRowOwn(r); own >= 0) {
            const std::vector<int32_t>& inputs = m_groupInputs[size_t(m_groupOf[r])];
            ownAt[r] = std::lower_bound(inputs.begin(), inputs.end(), own) - inputs.begin();
        }
    std::vector<size_t> cursor(nr);
    auto augment = [&](int32_t start) {
        path.assign(1, start);
        while (!path.empty()) {
            const int32_t r = path.back();
            bool advanced = false;
            const auto& entries = m_rowEntries[size_t(r)];
            size_t& at = cursor[size_t(r)];
            const int deeper = level[size_t(r)] + 1;
            const int32_t g = m_groupOf[size_t(r)];
            const int64_t own = g >= 0 ? ownAt[size_t(r)] : -1;   // in entries, the inputs' place of the own column
            while (at < entries.size()) {
                // The input place of the entry (none for the row's own output).
                size_t* place = nullptr;
                size_t q = 0;
                if (g >= 0 && !(own >= 0 && at == size_t(own))) {
                    q = own >= 0 && at > size_t(own) ? at - 1 : at;
                    size_t& before = refusedAt(g, deeper - 1);
                    if (q < before) {
                        const bool ownAhead = own >= 0 && q < size_t(own);
                        at = ownAhead && before >= size_t(own) ? size_t(own) : before + (own >= 0 && !ownAhead ? 1 : 0);
                        continue;
                    }
                    if (q == before) place = &before;
                }
                const int32_t c = entries[at++].first;
                const int32_t next = columnMate[size_t(c)];
                if (next == kNone) {
                    // Flip the path from its end.
                    int32_t column = c;
                    for (size_t k = path.size(); k-- > 0;) {
                        const int32_t row = path[k];
                        const int32_t previous = rowMate[size_t(row)];
                        rowMate[size_t(row)] = column;
                        columnMate[size_t(column)] = row;
                        for (int64_t h = heldStarts[size_t(column)]; h < heldStarts[size_t(column) + 1]; ++h)
                            for (Refused& f : refused[size_t(held[size_t(h)].first)])
                                if (f.level == level[size_t(row)] - 1) f.place = std::min(f.place, size_t(held[size_t(h)].second));
                        column = previous;
                    }
                    return true;
                }
                if (level[size_t(next)] == deeper) {
                    path.push_back(next);
                    advanced = true;
                    break;
                }
                if (place) *place = q + 1;
            }
            if (!advanced) {
                level[size_t(r)] = kFar;
                path.pop_back();
            }
        }
        return false;
    };
    while (layers()) {
        std::fill(cursor.begin(), cursor.end(), 0);
        for (std::vector<Refused>& f : refused) f.clear();
        for (size_t r = 0; r < nr; ++r)
            if (rowMate[r] == kNone) augment(int32_t(r));
    }
    m_matching = std::move(rowMate);
    return m_matching;
}

std::vector<EquationSystem::Block> EquationSystem::Blocks() const {
    const size_t n = m_rows.size();
    if (n != m_unknowns.size()) return {};
    const std::vector<int32_t>& rowMate = Matching();
    std::vector<int32_t> rowOf(n, -1);   // the row that determines each column
    for (size_t r = 0; r < n; ++r) {
        if (rowMate[r] < 0) return {};
        rowOf[size_t(rowMate[r])] = int32_t(r);
    }
    // Tarjan's strongly connected components, without recursion. Row r depends on row s when it reads
    // the unknown s determines; a component is complete only after every one it depends on, so the
    // components come out in an order that can be solved.
    std::vector<Block> blocks;
    std::vector<int32_t> index(n, -1), low(n, 0), stack;
    std::vector<char> onStack(n, 0);
    int32_t counter = 0;
    struct Frame {
        int32_t row;
        size_t next;         // in its pattern, or for a group's row among the group's inputs
        int32_t own = -1;    // a group's row: its output's column while it is still to read, else -1
        size_t ownAt = 0;    // and that column's place among the inputs
    };
    std::vector<Frame> frames;
    // The rows of a group (a flash's K-values, a thousand rows of two thousand entries) read the same
    // inputs, in the same order. Every row the inputs up to a group's frontier lead to has been
    // visited, and since then the stack has only lost its top or gained rows visited later: of those
    // rows, the one lowest on the stack when the frontier last moved (kept per group) is the lowest a
    // row of the group reads, while it is still on the stack; none is on it otherwise. A row behind
    // the frontier takes that row's index and goes on at the frontier, to the same result a row
    // reading every input in turn comes to.
    struct Frontier {
        size_t reached = 0;      // the inputs before it are read
        int32_t lowest = -1;     // the row, or -1
    };
    std::vector<Frontier> frontiers(m_groupInputs.size());
    auto visit = [&](int32_t r) {
        index[size_t(r)] = low[size_t(r)] = counter++;
        stack.push_back(r);
        onStack[size_t(r)] = true;
        Frame f{r, 0};
        if (const int32_t g = m_groupOf[size_t(r)]; g >= 0 && (f.own = GroupRowOwn(size_t(r))) >= 0) {
            const std::vector<int32_t>& inputs = m_groupInputs[size_t(g)];
            f.ownAt = size_t(std::lower_bound(inputs.begin(), inputs.end(), f.own) - inputs.begin());
        }
        frames.push_back(f);
    };
    for (size_t root = 0; root < n; ++root) {
        if (index[root] >= 0) continue;
        visit(int32_t(root));
        while (!frames.empty()) {
            Frame& f = frames.back();
            // The row's dependencies in turn until one not yet visited (a flash's rows read thousands).
            int32_t deeper = -1;
            int32_t lowest = low[size_t(f.row)];
            if (const int32_t g = m_groupOf[size_t(f.row)]; g >= 0) {
                const std::vector<int32_t>& inputs = m_groupInputs[size_t(g)];
                Frontier& front = frontiers[size_t(g)];
                while (deeper < 0) {
                    if (f.own >= 0 && f.next == f.ownAt) {
                        const int32_t s = rowOf[size_t(f.own)];
                        f.own = -1;
                        if (s == f.row) continue;
                        if (index[size_t(s)] < 0) deeper = s;
                        else if (onStack[size_t(s)]) lowest = std::min(lowest, index[size_t(s)]);
                        continue;
                    }
                    if (f.next < front.reached) {
                        if (front.lowest >= 0 && onStack[size_t(front.lowest)])
                            lowest = std::min(lowest, index[size_t(front.lowest)]);
                        f.next = f.own >= 0 && f.ownAt < front.reached ? f.ownAt : front.reached;
                        continue;
                    }
                    if (f.next == inputs.size()) break;
                    const int32_t s = rowOf[size_t(inputs[f.next])];
                    // Read again once visited: the frontier moves past visited rows alone.
                    if (index[size_t(s)] < 0) {
                        deeper = s;
                        break;
                    }
                    if (s != f.row && onStack[size_t(s)]) lowest = std::min(lowest, index[size_t(s)]);
                    if (front.lowest < 0 || !onStack[size_t(front.lowest)]) front.lowest = -1;
                    if (onStack[size_t(s)] && (front.lowest < 0 || index[size_t(s)] < index[size_t(front.lowest)]))
                        front.lowest = s;
                    front.reached = ++f.next;
                }
            } else {
                const auto& pattern = m_rowEntries[size_t(f.row)];
                while (f.next < pattern.size()) {
                    const int32_t s = rowOf[size_t(pattern[f.next++].first)];
                    if (s == f.row) continue;
                    if (index[size_t(s)] < 0) {
                        deeper = s;
                        break;
                    }
                    if (onStack[size_t(s)]) lowest = std::min(lowest, index[size_t(s)]);
                }
            }
            low[size_t(f.row)] = lowest;
            if (deeper >= 0) {
                visit(deeper);
                continue;
            }
            const int32_t r = f.row;
            frames.pop_back();
            if (!frames.empty()) low[size_t(frames.back().row)] = std::min(low[size_t(frames.back().row)], low[size_t(r)]);
            if (low[size_t(r)] != index[size_t(r)]) continue;
            // The component is the stack from r up, each vector made at its size.
            const auto size = size_t(std::find(stack.rbegin(), stack.rend(), r) - stack.rbegin()) + 1;
            Block b;
            b.rows.reserve(size);
            b.columns.reserve(size);
            int32_t s;
            do {
                s = stack.back();
                stack.pop_back();
                onStack[size_t(s)] = false;
                b.rows.push_back(s);
                b.columns.push_back(rowMate[size_t(s)]);
            } while (s != r);
            blocks.push_back(std::move(b));
        }
    }
    return blocks;
}

}  // namespace host
