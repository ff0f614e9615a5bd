#include "stability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>

#include "flashes.h"
#include "steady.h"
#include "ztvexp/recorder.h"

namespace host {

namespace {

constexpr double kApart = 1e-6;   // liquids closer than this are one
// Of water: a liquid at least this pure is a free-water model's own (its water, the little it dissolves
// of the rest neglected), one less pure a liquid that model cannot hold.
constexpr double kFreeWater = 0.9;

std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string Element(const std::string& array, const std::string& key) { return array + "(\"" + key + "\")"; }

struct Feed {
    double t = 0.0, p = 0.0;
    std::vector<double> z;
};

// The stand-in routines' flash of the feed at its T and P: the type made with them fixed, started
// from its routine (SteadyState), and solved where `solve` says so; else its routines' start is
// the answer, and a routine that refuses it fails the test.
std::unique_ptr<SteadyState> Flashed(const Product& product, const char* type, const Feed& feed,
                                     const std::vector<std::string>& names, const Options& run,
                                     std::vector<std::string> sets, bool solve) {
    Options o = run;
    sets.insert(sets.end(), {"T.SPEC=4", "T=" + Number(feed.t), "P.SPEC=4", "P=" + Number(feed.p)});
    for (size_t i = 0; i < names.size(); ++i) {
        sets.push_back(Element("Z", names[i]) + ".SPEC=4");
        sets.push_back(Element("Z", names[i]) + "=" + Number(feed.z[i]));
    }
    o.sets = std::move(sets);
    auto flashed = std::make_unique<SteadyState>(product, type, o);
    if (!flashed->Refusals().empty()) {
        const Refusal& first = flashed->Refusals().front();
        const std::string text = std::string(type) + ": " + RefusalText(first, type);
        if (IsError(first.status)) throw LibraryFault(text);
        throw Failure(text);
    }
    if (solve) {
        flashed->Solve();
        return flashed;
    }
    EquationSystem& system = flashed->System();
    std::vector<double> f(system.Rows());
    if (!system.Residuals(f.data())) {
        if (!system.Fault().empty()) throw LibraryFault(std::string(type) + ": " + system.Fault());
        throw Failure(std::string(type) + ": " + system.Problem());
    }
    return flashed;
}

double ValueOf(SteadyState& s, const std::string& path) {
    const QX_REALVARIABLE* v = RealAt(s.Model(), path);
    if (!v) throw Failure("the stand-in's flash has no " + path);
    return v->v();
}

// A phase is tested a little away from the boundary it may lie on (a liquid a little colder, a vapour
// a little warmer): a saturated phase, one component's at its boiling point or a mixture's at its
// bubble or dew point, lies on it to the solve's tolerance (on a smoothed basis, a phase fraction of
// a few 1e-4 a hundredth of a kelvin past it), and the routines' flash exactly there may land on
// either side. A phase that would truly split still splits so far off its boundary.
constexpr double kOffTheBoundary = 0.05;   // K

// Whether the routines' flash (type, on its Procedure basis, with sets) makes more than kAnotherPhase of
// another phase of the feed off its boundary (T moved by off); where it does, the amount is that at the
// solved T itself.
template <class Other>
bool Splits(const Product& product, const char* type, Feed feed, double off, const std::vector<std::string>& names,
            const Options& run, Other&& other, Instability& found, std::vector<std::string> sets = {}) {
    sets.push_back("FLASHBASIS=Procedure");
    const double t = feed.t;
    feed.t = t + off;
    if (!(other(*Flashed(product, type, feed, names, run, sets, true)) > kAnotherPhase)) return false;
    feed.t = t;
    found.amount = other(*Flashed(product, type, feed, names, run, sets, true));
    return true;
}

// What the routines make of one liquid as a feed: a vapour (their two-phase flash, solved on its
// Procedure basis), or else a second liquid (the liquid-liquid split's fit: their tangent-plane test,
// and the split it finds; taken as the fit gives it, since Newton on the split's equations need not
// converge where the liquid is on the edge of splitting).
void TestLiquid(const Product& product, Feed feed, const std::vector<std::string>& names, const Options& run,
                Instability found, Stability& into) {
    if (Splits(product, "PROPS_FLASH2", feed, -kOffTheBoundary, names, run, [](SteadyState& s) { return ValueOf(s, "VF"); },
               found)) {
        found.forms = "a vapour";
        into.unstable.push_back(found);
        return;
    }
    // The fit splits the feed its liquids hold: both start as the liquid tested.
    std::vector<std::string> start;
    for (size_t i = 0; i < names.size(); ++i)
        for (const char* x : {"X1", "X2"}) start.push_back(Element(x, names[i]) + "=" + Number(feed.z[i]));
    std::unique_ptr<SteadyState> liquids = Flashed(product, "PROPS_LLE", feed, names, run, std::move(start), false);
    const double lf1 = ValueOf(*liquids, "LF1"), lf2 = ValueOf(*liquids, "LF2");
    double apart = 0.0;
    for (const std::string& c : names)
        apart = std::max(apart, std::fabs(ValueOf(*liquids, Element("X1", c)) - ValueOf(*liquids, Element("X2", c))));
    const double amount = std::min(lf1, lf2) / (lf1 + lf2);
    if (amount > kAnotherPhase && apart > kApart) {
        found.forms = "a second liquid";
        found.amount = amount;
        into.unstable.push_back(found);
    }
}

// What the routines make of the vapour as a feed: their three-phase flash on its Procedure basis, which
// finds a liquid of any kind that would condense (water out of a vapour of water and hydrocarbons,
// which one liquid of them all need not hold). A flash that decants its water pure is judged by its own
// model: a free-water flash by the free-water flash (flash: its WATERID and RIGOR), a three-phase flash
// asked to decant (RIGOR DECANT) by the three-phase flash asked alike. Water condenses from its vapour
// pure, where the rigorous flash's aqueous liquid dissolves the rest and puts water's dew point a little
// higher (0.1 K over water, methane and benzene at 140 C, 60 bar). A liquid such a model cannot hold,
// less than kFreeWater water (water with methanol dissolved, whose rigorous dew point lies 4 K above
// the model's), is still the rigorous flash's to find.
void TestVapour(const Product& product, Feed feed, const std::vector<std::string>& names, const Options& run,
                Instability found, Stability& into, QX_ModelType& flash) {
    const auto condensed = [](SteadyState& s) { return 1.0 - ValueOf(s, "VF"); };
    const auto text = [&](const char* name) -> const char* {
        QX_Containable* member = ztv::Through(ztv::FindByPath(&flash, name));
        const auto* parameter = member ? dynamic_cast<QX_STRINGPARAMETER*>(member) : nullptr;
        return parameter ? parameter->v() : nullptr;
    };
    const bool liquids = ztv::FindByPath(&flash, "X1") != nullptr;
    const bool freeWater = liquids && ztv::FindByPath(&flash, "WATERID");
    const char* rigor = liquids ? text("RIGOR") : nullptr;
    const bool decants = freeWater || (rigor && KWValue::CompareCI(rigor, "DECANT") == 0);
    std::vector<std::string> sets;
    const char* water = freeWater ? text("WATERID") : nullptr;
    if (water) sets.push_back(std::string("WATERID=") + water);
    if (decants && rigor) sets.push_back(std::string("RIGOR=") + rigor);
    found.forms = "a liquid";
    if (Splits(product, freeWater ? "PROPS_FLASH2W" : "PROPS_FLASH3", feed, kOffTheBoundary, names, run, condensed, found,
               std::move(sets))) {
        into.unstable.push_back(found);
        return;
    }
    if (!decants) return;
    // The rigorous flash's liquids that are not the model's free water: their amount. The water is the
    // component WATERID names, else the routines' own.
    const std::string* key = nullptr;
    for (const std::string& c : names)
        if (KWValue::CompareCI(c.c_str(), water ? water : "WATER") == 0) key = &c;
    const auto unheld = [&](SteadyState& s) {
        double amount = 0.0;
        for (const char* liquid : {"1", "2"}) {
            const double x = key ? ValueOf(s, Element(std::string("X") + liquid, *key)) : 0.0;
            if (!(x >= kFreeWater)) amount += ValueOf(s, std::string("LF") + liquid);
        }
        return amount;
    };
    if (Splits(product, "PROPS_FLASH3", feed, kOffTheBoundary, names, run, unheld, found)) into.unstable.push_back(found);
}

}  // namespace

Stability TestStability(const Product& product, QX_ModelType& type, const Options& options) {
    Stability report;
    if (!options.components || options.components->empty()) return report;
    std::vector<std::string> names;
    const KWValue components = ParseComponents(*options.components);
    for (const KWValue::Member& c : components.members()) names.push_back(c.text);
    struct Phase {
        const char *composition, *fraction;
        bool vapour;
    };
    constexpr Phase kPhases[] = {{"X", "LF", false}, {"X1", "LF1", false}, {"X2", "LF2", false}, {"Y", "VF", true}};
    const std::vector<TreeModel> tree = TreeModels(type);
    for (const TreeModel& m : tree) {
        const FlashKind kind = FlashKindOf(m, tree);
        if (kind != FlashKind::SplitByItsFit && kind != FlashKind::RoutineFlash) continue;
        const QX_REALVARIABLE *t = RealAt(*m.model, "T"), *p = RealAt(*m.model, "P");
        if (!t || !p) continue;
        try {
            for (const Phase& phase : kPhases) {
                const QX_REALVARIABLE* fraction = RealAt(*m.model, phase.fraction);
                if (!fraction || !(fraction->v() > kAnotherPhase)) continue;
                Feed feed{t->v(), p->v(), {}};
                for (const std::string& c : names)
                    if (const QX_REALVARIABLE* x = RealAt(*m.model, Element(phase.composition, c))) feed.z.push_back(x->v());
                if (feed.z.size() != names.size()) continue;
                if (names.size() > size_t(kStabilityComponents)) {
                    report.untested.push_back({m.path, "more than " + std::to_string(kStabilityComponents) + " components"});
                    break;
                }
                const Instability tested{m.path, phase.composition, "", 0.0};
                if (phase.vapour) TestVapour(product, feed, names, options, tested, report, *m.model);
                else TestLiquid(product, feed, names, options, tested, report);
            }
        } catch (const LibraryFault&) {
            throw;   // the run fails: no phase is said untested for want of memory
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            report.untested.push_back({m.path, e.what()});
        }
    }
    return report;
}

}  // namespace host
