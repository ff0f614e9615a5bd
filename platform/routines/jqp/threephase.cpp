#include "threephase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace jqp::flashing {

namespace {

// Gibbs energies (per RT) of two states closer than this, relative, are one within their rounding:
// each is measured in a liquid a substitution left within 1e-13 of its fixed point.
constexpr double kGibbsRounding = 1e-12;

// Inputs kept with their answers are matched bit for bit: a negative zero is another input.
bool SameBits(const Fractions& a, const Fractions& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The last few answers of one phase's terms (ln gamma, ln phi) by its composition, n fractions from
// `at`, found by a hash of their bits (and then the bits themselves). Each entry has a serial of its
// own, and a liquid's keeps its K-values over the vapour entry they were last worked out for.
class Recent {
public:
    struct Entry {
        Fractions at;
        std::vector<double> ln;
        uint64_t hash = 0, serial = 0;
        uint64_t kOver = 0;   // the vapour entry's serial k was worked out over, 0 for none
        bool finite = false;   // whether every element of k is
        Fractions k;
    };
    explicit Recent(size_t most) : most_(most) {}
    // work(fractions): the terms, from the kept copy of the composition.
    template <class Work>
    Entry& Of(const double* at, size_t n, Work&& work) {
        const uint64_t hash = Hash(at, n);
        if (const auto found = index_.find(hash); found != index_.end()) {
            Entry& e = kept_[found->second];
            if (e.at.size() == n && std::memcmp(e.at.data(), at, n * sizeof(double)) == 0) return e;
        }
        size_t slot = oldest_;
        if (kept_.size() < most_) {
            slot = kept_.size();
            kept_.emplace_back();
        } else {
            oldest_ = (oldest_ + 1) % most_;
            // The entry given up leaves the index where it is the one there (a hash two compositions
            // share finds the later).
            if (const auto old = index_.find(kept_[slot].hash); old != index_.end() && old->second == slot) index_.erase(old);
        }
        Entry& e = kept_[slot];
        e.kOver = 0;
        e.at.assign(at, at + n);
        e.ln = work(static_cast<const Fractions&>(e.at));
        e.hash = hash;
        e.serial = ++serials_;
        index_[hash] = slot;
        return e;
    }

private:
    static uint64_t Hash(const double* at, size_t n) {
        uint64_t h = 0xcbf29ce484222325u;
        for (size_t i = 0; i < n; ++i) {
            uint64_t bits;
            std::memcpy(&bits, at + i, sizeof bits);
            h = (h ^ bits) * 0x100000001b3u;
        }
        return h;
    }
    std::vector<Entry> kept_;
    std::unordered_map<uint64_t, size_t> index_;
    size_t most_, oldest_ = 0;
    uint64_t serials_ = 0;
};

double Sum(const Fractions& x) {
    double sum = 0.0;
    for (double v : x) sum += v;
    return sum;
}

bool Scaled(Fractions& x) {
    const double sum = Sum(x);
    if (!(sum > 0) || !std::isfinite(sum)) return false;
    for (double& v : x) v /= sum;
    return true;
}

// The Gibbs energy of a state of feed z at its T and P, per RT and less what every state there shares:
// sum z_i ln(gamma_i(x) x_i), measured in a liquid x of the state, each component's fugacity being the
// same in every phase present. x is taken as it stands: an absent liquid's fractions, summing to less
// than 1 (gamma of their proportions), give the fugacities of the phases present as well.
double Gibbs(const KModel& m, const Fractions& z, const Fractions& x) {
    const std::vector<double> lnGamma = LiquidActivity(m, x, false).ln;
    // A component of the feed absent from x (its fraction underflowed) leaves no measure: such a state
    // is never preferred.
    double g = 0.0;
    for (size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0) {
            if (!(x[i] > 0)) return HUGE_VAL;
            g += z[i] * (lnGamma[i] + std::log(x[i]));
        }
    return std::isfinite(g) ? g : HUGE_VAL;
}
// A split's, measured in its liquid 1 scaled (present, its fractions sum to 1 but for their rounding).
double Gibbs(const KModel& m, const Fractions& z, const Split3& s) {
    Fractions x = s.x1;
    if (!Scaled(x)) return HUGE_VAL;
    return Gibbs(m, z, x);
}

// Whether a vapour forms over a split without one: its vapour's fractions (K-values times liquid 1's)
// sum past 1, smoothly through the bubble point, where that sum less 1 meets the vapour's fraction.
bool VapourForms(const Split3& s) { return Sum(s.y) > 1; }

}  // namespace

std::optional<bool> ByKeysOf(const std::string& method) {
    const size_t first = method.find_first_not_of(' ');
    const std::string text = first == std::string::npos ? std::string() : method.substr(first, method.find_last_not_of(' ') + 1 - first);
    if (text.empty() || SameName(text, "Density")) return false;
    if (SameName(text, "Key components")) return true;
    return std::nullopt;
}

bool SecondLiquid(const Components& cs, const LiquidOrder& order, const Fractions& u, const Fractions& v, double tk) {
    if (order.byKeys && !order.keys.empty()) {
        double su = 0.0, sv = 0.0;
        for (size_t i : order.keys) su += u[i], sv += v[i];
        return su > sv;
    }
    const auto du = CondensedDensity(cs, u, false, true, tk, kPref), dv = CondensedDensity(cs, v, false, true, tk, kPref);
    return du && dv && du->v > dv->v;
}

Fractions3 ThreeSplit(const Fractions& z, const Fractions& k, const Fractions& r) {
    const size_t n = z.size();
    auto D = [&](double a, double b, size_t i) { return (1 - a - b) + a * k[i] + b * r[i]; };
    auto Q = [&](double a, double b) {
        double q = 0.0;
        for (size_t i = 0; i < n; ++i)
            if (z[i] > 0) q -= z[i] * std::log(D(a, b, i));
        return q;
    };
    // The minimum on the segment from (a0, b0) to (a1, b1): its slope rises along it.
    auto edge = [&](double a0, double b0, double a1, double b1) {
        auto slope = [&](double s) {
            const double a = a0 + s * (a1 - a0), b = b0 + s * (b1 - b0);
            double g = 0.0;
            for (size_t i = 0; i < n; ++i)
                if (z[i] > 0) g -= z[i] * (D(a1, b1, i) - D(a0, b0, i)) / D(a, b, i);
            return g;
        };
        double lo = 0.0, hi = 1.0;
        if (slope(0.0) >= 0) hi = 0.0;
        else if (slope(1.0) <= 0) lo = 1.0;
        while (hi - lo > 4 * std::numeric_limits<double>::epsilon()) {
            const double mid = lo + (hi - lo) / 2;
            if (mid == lo || mid == hi) break;
            (slope(mid) < 0 ? lo : hi) = mid;
        }
        const double s = lo + (hi - lo) / 2;
        return Fractions3{a0 + s * (a1 - a0), b0 + s * (b1 - b0)};
    };
    // The slopes out of the corner VF = 1 along its two edges: where neither falls, the corner is the
    // minimum (Q is convex), as the searches below would find; a vapour that forms no liquid is
    // tested there at every step of its substitutions.
    double towardLiquid = 0.0, towardSecond = 0.0;
    for (size_t i = 0; i < n; ++i)
        if (z[i] > 0) towardLiquid -= z[i] * (k[i] - 1) / k[i], towardSecond -= z[i] * (r[i] - k[i]) / k[i];
    if (towardLiquid <= 0 && towardSecond >= 0) return {1.0, 0.0};
    // Each edge's minimum, and Q's slope there along the edge's inward normal (na, nb): where it does
    // not fall, that point is the minimum over the triangle (Q is convex, and the edge's own search
    // left no fall along the edge). The slope decides, not Q: beside an edge the interior minimum's Q
    // lies within Q's rounding of the edge's (at the bubble point a VF of 1e-8 lowers Q by 1e-16), so
    // that a comparison of the two flipped with the last digits, while the slope (there 1 - sum y)
    // passes 0 smoothly.
    struct Edge {
        Fractions3 at;
        double na, nb;
    };
    const Edge edges[] = {{edge(0, 0, 1, 0), 0, 1}, {edge(0, 0, 0, 1), 1, 0}, {edge(1, 0, 0, 1), -1, -1}};
    auto rising = [&](const Edge& e) {
        double g = 0.0;
        for (size_t i = 0; i < n; ++i)
            if (z[i] > 0) g -= z[i] * ((k[i] - 1) * e.na + (r[i] - 1) * e.nb) / D(e.at.vf, e.at.lf2, i);
        return g >= 0;
    };
    Fractions3 best = edges[0].at;
    double bestQ = HUGE_VAL, heldQ = HUGE_VAL;
    std::optional<Fractions3> held;
    for (const Edge& e : edges) {
        const double q = Q(e.at.vf, e.at.lf2);
        if (q < bestQ) best = e.at, bestQ = q;
        if (q < heldQ && rising(e)) held = e.at, heldQ = q;
    }
    if (held) return *held;
    // Inside: Newton from the centre, kept inside and descending.
    double a = 1.0 / 3, b = 1.0 / 3;
    for (int it = 0; it < 100; ++it) {
        double ga = 0, gb = 0, haa = 0, hab = 0, hbb = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!(z[i] > 0)) continue;
            const double d = D(a, b, i), u = (k[i] - 1) / d, v = (r[i] - 1) / d;
            ga -= z[i] * u, gb -= z[i] * v;
            haa += z[i] * u * u, hab += z[i] * u * v, hbb += z[i] * v * v;
        }
        const double det = haa * hbb - hab * hab;
        if (!(det > 1e-300 * (haa * hbb))) break;
        double da = -(hbb * ga - hab * gb) / det, db = -(haa * gb - hab * ga) / det;
        // A step past the triangle or uphill is halved: Q is convex, and its interior minimum left for
        // an edge's would be a wrong split. Near the minimum a step lowers Q by less than Q's rounding,
        // which would stop Newton short (VF and LF2 to about the root of the rounding, where a trace
        // in a small liquid moves by 1e-6 of itself): a step whose end still slopes down along it has
        // not passed the minimum along the step, and so has not gone uphill either.
        const double q = Q(a, b);
        auto downhill = [&] {
            double g = 0.0;
            for (size_t i = 0; i < n; ++i)
                if (z[i] > 0) g -= z[i] * ((k[i] - 1) * da + (r[i] - 1) * db) / D(a + da, b + db, i);
            return g <= 0;
        };
        auto fits = [&] {
            return a + da > 0 && b + db > 0 && a + da + b + db < 1 && (downhill() || Q(a + da, b + db) <= q);
        };
        for (int cut = 0; cut < 60 && !fits(); ++cut) da /= 2, db /= 2;
        if (!fits()) break;
        const bool small = std::fabs(da) + std::fabs(db) <= 1e-15;
        a += da, b += db;
        if (small) break;
    }
    // No edge holds the minimum: Newton's point stands, unless it stopped short (its Q above the
    // edges' by more than the rounding within which the two can meet).
    if (Q(a, b) <= bestQ + 8 * std::numeric_limits<double>::epsilon() * std::fabs(bestQ)) best = {a, b};
    return best;
}

namespace {

// The last test, kept: a fit is asked for the same liquid's test again at each call of its entry, and
// the test is the substitution from every component's corner. The liquid's model is its components'
// (kinds, charges) at T_K.
struct KeptTest {
    double tk = 0.0;
    std::vector<size_t> kind;
    Components species;
    std::vector<int> charge;
    Fractions z;
    std::optional<Stationary> found;
    bool Holds(const KModel& m, const Fractions& u) const {
        return std::memcmp(&tk, &m.tk, sizeof tk) == 0 && kind == m.kind && species == m.species && charge == m.charge && SameBits(z, u);
    }
};

std::optional<Stationary> Stationaries(const KModel& m, const Fractions& u);

}  // namespace

std::optional<Stationary> TangentPlane(const KModel& m, const Fractions& z) {
    // The test is of z scaled: liquids that differ in their sum alone (by a rounding) are one.
    Fractions u = z;
    if (!Scaled(u)) return std::nullopt;
    thread_local KeptTest kept;
    // On the activity model alone (a light liquid's second root on the cubic is its vapour's), which
    // moves with T and x only.
    thread_local KModel activity;
    if (!kept.Holds(m, u)) {
        activity = m;
        activity.activityLiquid = true;
        kept = {m.tk, m.kind, m.species, m.charge, u, Stationaries(activity, u)};
    }
    return kept.found;
}

namespace {

constexpr double kNearTrivial = 100 * kDistinct;

std::optional<Stationary> Stationaries(const KModel& m, const Fractions& u) {
    const size_t n = u.size();
    const std::vector<double> lnz = LiquidActivity(m, u, false).ln;
    auto W = [&](const Fractions& w) {
        const std::vector<double> lnw = LiquidActivity(m, w, false).ln;
        Fractions v(n);
        for (size_t i = 0; i < n; ++i) v[i] = u[i] * std::exp(lnz[i] - lnw[i]);
        return v;
    };
    std::optional<Stationary> best;
    for (size_t j = 0; j < n; ++j) {
        Fractions start(n);
        for (size_t i = 0; i < n; ++i) start[i] = 0.01 * u[i] + (i == j ? 0.99 : 0.0);
        const std::optional<Fractions> w = FixedPoint(start, [&](const Fractions& w) -> std::optional<Fractions> {
            // Once a point is found, a start come this near z is drawn to the trivial point, which would
            // not displace it: it is given up there (most starts of a stable liquid end so).
            if (best && !(Apart(w, u) > kNearTrivial)) return std::nullopt;
            Fractions v = W(w);
            if (!Scaled(v)) return std::nullopt;
            return v;
        });
        if (!w) continue;
        double sum = 0.0;
        for (double v : W(*w)) sum += v;
        if (!std::isfinite(sum)) continue;
        // The trivial point w = z stands only where no other was found.
        const bool trivial = !(Apart(*w, u) > kDistinct);
        if (!best || (!trivial && (sum > best->sum || !(Apart(best->w, u) > kDistinct)))) best = Stationary{*w, sum};
    }
    return best;
}

}  // namespace

std::optional<Split3> SplitThree(const Feed& feed, const KModel& m, const Fractions& liquid, const LiquidOrder& order,
                                 const Liquids* guess) {
    const size_t n = feed.z.size();
    // The K-values of a liquid over the vapour (those of VapourLiquidK) from each phase's own terms,
    // the last few thousand of each kept (some 64 k fractions): both liquids stand over one vapour,
    // and liquid 1 and the vapour are substituted again from each start along much the same path,
    // bit for bit, a whole start later.
    const size_t most = std::max<size_t>(64, (size_t(1) << 16) / std::max<size_t>(n, 1));
    Recent liquids(most), vapours(most);
    // Into k; false where one is not finite. Liquid 1 meets the same vapour again from each start.
    auto kAt = [&](const double* x, const double* y, Fractions& k) -> bool {
        const Recent::Entry& vapour = vapours.Of(y, n, [&](const Fractions& at) { return VapourFugacity(m, at, false).ln; });
        Recent::Entry& liquid = liquids.Of(x, n, [&](const Fractions& at) { return LiquidActivity(m, at, false).ln; });
        if (liquid.kOver != vapour.serial) {
            liquid.kOver = 0;
            liquid.k = KOver(m, liquid.ln, vapour.ln);
            liquid.finite = true;
            for (double v : liquid.k)
                if (!std::isfinite(v)) liquid.finite = false;
            liquid.kOver = vapour.serial;
        }
        k.assign(liquid.k.begin(), liquid.k.end());
        return liquid.finite;
    };
    // One substitution of (x1, x2, y), into `next` (the split's fractions returned): the vapour's
    // fugacity coefficients are one for both liquids' K-values, so that their ratio is the liquids'
    // alone. Its scratch is kept across the starts.
    Fractions r(n), k1, k2;
    auto step = [&](const Fractions& v, Fractions& next) -> std::optional<Fractions3> {
        const bool first = kAt(v.data(), v.data() + 2 * n, k1), second = kAt(v.data() + n, v.data() + 2 * n, k2);
        if (!first || !second) return std::nullopt;
        for (size_t i = 0; i < n; ++i) r[i] = k1[i] / k2[i];
        const Fractions3 f = ThreeSplit(feed.z, k1, r);
        next.resize(3 * n);
        for (size_t i = 0; i < n; ++i) {
            const double d = (1 - f.vf - f.lf2) + f.vf * k1[i] + f.lf2 * r[i];
            const double x1 = feed.z[i] > 0 ? feed.z[i] / d : 0.0;
            next[i] = x1;
            next[n + i] = r[i] * x1;
            next[2 * n + i] = k1[i] * x1;
        }
        return f;
    };
    // What the starts end in besides two liquids: one liquid under the vapour, apart from its absent
    // partner (free water under a vapour of water and hydrocarbons, where the hydrocarbons' liquid does
    // not form), the one of least Gibbs energy kept; and the vapour alone over two incipient liquids
    // apart, kept where one sums to more than the two-phase flash's liquid (is nearer to forming), the
    // one of the largest such sum.
    std::optional<Split3> single, alone;
    double singleGibbs = HUGE_VAL, aloneSum = Sum(liquid);
    // Liquid 2 of the two chosen, in place.
    auto ordered = [&](Split3& s) {
        if (!SecondLiquid(feed.cs, order, s.x1, s.x2, m.tk)) return;
        std::swap(s.x1, s.x2);
        s.lf2 = s.Lf1();
    };
    // The vapour starts as the feed, or where the cubic cannot hold that, as the light components'.
    const Fractions vapour = VapourHeld(feed, m, feed.z) ? feed.z : IdealVapour(feed, m).value_or(feed.z);
    auto from = [&](const Fractions& x1, const Fractions& x2) -> std::optional<Split3> {
        Fractions start;
        start.reserve(3 * n);
        start.insert(start.end(), x1.begin(), x1.end());
        start.insert(start.end(), x2.begin(), x2.end());
        start.insert(start.end(), vapour.begin(), vapour.end());
        const std::optional<Fractions> v = FixedPoint(start, [&](const Fractions& v) -> std::optional<Fractions> {
            Fractions next;
            if (!step(v, next)) return std::nullopt;
            return next;
        });
        if (!v) return std::nullopt;
        Fractions last;
        const std::optional<Fractions3> f = step(*v, last);
        if (!f) return std::nullopt;
        const auto at = [&](size_t part) { return Fractions(last.begin() + long(part * n), last.begin() + long((part + 1) * n)); };
        Split3 s{f->vf, f->lf2, at(2), at(0), at(1)};
        // A vapour the cubic cannot hold is no phase, as in the two-phase flash: the dense fluid of a
        // feed of hexane, heptane and methane at 140 C and 60 bar, continued as a vapour, "split" from
        // its free water although its own flash there is a vapour and a hydrocarbon liquid.
        if (s.vf > 0 && !VapourHeld(feed, m, s.vf < 1 ? s.y : feed.z)) return std::nullopt;
        const bool first = s.Lf1() > 0, second = s.lf2 > 0, apart = Apart(s.x1, s.x2) > kDistinct;
        if (!first && !second) {
            const Fractions& nearer = Sum(s.x1) < Sum(s.x2) ? s.x2 : s.x1;
            if (const double sum = Sum(nearer); apart && sum > aloneSum && Apart(nearer, liquid) > kDistinct) {
                s.vf = 1.0, s.lf2 = 0.0, s.y = feed.z;
                ordered(s);
                alone = std::move(s), aloneSum = sum;
            }
        } else if (const Fractions& present = second ? s.x2 : s.x1;
                   first != second && s.vf > 0 && apart && Apart(present, liquid) > kDistinct) {
            // A liquid apart from the two-phase flash's: with that one the state is that flash's own, its
            // X2 = X1. The absent liquid's fraction exactly 0, whichever liquid it becomes.
            s.lf2 = second ? 1 - s.vf : 0.0;
            if (const double g = Gibbs(m, feed.z, present); g < singleGibbs) {
                ordered(s);
                single = std::move(s), singleGibbs = g;
            }
        }
        if (!first || !second || !apart) return std::nullopt;
        ordered(s);
        return s;
    };
    // A guess of two liquids apart, its fractions taken as they stand (an absent liquid's need not sum
    // to 1) and its negative ones as none.
    if (guess && guess->x1.size() == n && guess->x2.size() == n) {
        Fractions x1 = guess->x1, x2 = guess->x2;
        for (Fractions* x : {&x1, &x2})
            for (double& v : *x) v = std::isfinite(v) ? std::fmax(v, 0.0) : 0.0;
        if (Apart(x1, x2) > kDistinct)
            if (std::optional<Split3> s = from(x1, x2)) return s;
    }
    // Liquid 1 `first`, liquid 2 mostly one component, each in turn: the first that splits.
    auto fromEachRich = [&](const Fractions& first) -> std::optional<Split3> {
        for (size_t j = 0; j < n; ++j) {
            if (!(feed.z[j] > 0)) continue;
            Fractions rich(n);
            for (size_t i = 0; i < n; ++i) rich[i] = 0.1 * feed.z[i] + (i == j ? 0.9 : 0.0);
            if (std::optional<Split3> s = from(first, rich)) return s;
        }
        return std::nullopt;
    };
    if (std::optional<Split3> s = fromEachRich(liquid)) {
        // Under a vapour, the two liquids may be held by a split of more Gibbs energy than the feed's
        // liquids alone have (water/benzene with a heavy third component a few K below their bubble
        // point: from the two-phase flash's liquid, a vapour over a liquid 1 of a third water, which
        // would split again; from the feed, the two liquids without it). The split of less stands.
        // Where the feed's split holds no vapour, whether a vapour forms over it decides: near the
        // bubble point the two are one state, their Gibbs energies apart by less than their rounding,
        // where the vapour's bubble sum over the liquids passes 1 smoothly.
        if (s->vf > 0)
            if (std::optional<Split3> liquids = fromEachRich(feed.z)) {
                if (liquids->vf > 0 ? Gibbs(m, feed.z, *liquids) < Gibbs(m, feed.z, *s) : !VapourForms(*liquids)) return liquids;
            }
        return s;
    }
    const std::optional<Stationary> test = TangentPlane(m, liquid);
    if (test && test->sum > 1 + kUnstable)
        if (std::optional<Split3> s = from(liquid, test->w)) return s;
    // One liquid under the vapour stands where it has less Gibbs energy than the two-phase flash's
    // state, measured in that state's liquid as it stands: its vapour alone over water that would
    // condense, or its vapour over the other liquid. Within the two measures' rounding it stands too:
    // there it is the vapour alone, its liquid's fraction vanishing (their difference falls with its
    // square), and VF passes 1 smoothly where the liquid begins to form.
    if (single) {
        const double two = Gibbs(m, feed.z, liquid);
        if (singleGibbs < two + kGibbsRounding * (1 + std::fabs(two))) return single;
    }
    // The vapour alone: its incipient liquids, where one of them is nearer to forming than the
    // two-phase flash's (water's dew point above the hydrocarbons').
    return alone;
}

}  // namespace jqp::flashing
