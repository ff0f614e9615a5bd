// The polymer stream's attribute equations: which items each option setting builds, the residuals at
// feed states worked out by hand (without sites and with two), the averages a connected stream derives
// back from a feed's attributes, and the faults mended: items naming elements the selections do not
// make, one mass-flow equation for several polymer or catalyst components, an unallocatable call.
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "tessel/ports/values.h"
#include "tessel/procedures/density.h"
#include "ztvexp/alloc.h"

using namespace streams_test;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using Stream = QX_POLYMERSTREAM;
using Options = std::map<std::string, std::vector<const char*>>;

// The six characters of "QX_Eqn" are cut off and std::stoi reads the digits after them, so
// "QX_Eqn215" gives 215. A name without the prefix gives 0, while one with the prefix but no digit
// after it would make std::stoi throw.
int Number(const std::string& name) { return name.starts_with("QX_Eqn") ? std::stoi(name.substr(6)) : 0; }
// The tests look at numbers from 179 up. Lower numbers, and names that Number turns into 0, are
// left out of the name lists and the residuals alike.
bool Ours(const std::string& name) { return Number(name) >= 179; }

// Our equations of the last writing pass in order, a run of one name as "N xK".
std::vector<std::string> WrittenNames(const QX_ModelType& m) {
    std::vector<std::string> out;
    // The length of the current run. Zero means that no run is open, which is the state before the
    // first equation of ours and right after a flush.
    int run = 0;
    std::string last;
    // Closes the open run: a single equation gives "215", two in a row give "217 x2". With no run
    // open it adds nothing, so the first call, made while last is still empty, never reaches
    // substr(6).
    auto flush = [&] {
        if (run) out.push_back(last.substr(6) + (run > 1 ? " x" + std::to_string(run) : ""));
    };
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        // A skipped equation leaves last and run alone, so equations below 179 between two of ours
        // of the same name do not split their run.
        if (!Ours(e.name)) continue;
        // Only neighbours are merged. A block repeated per site therefore stays visible as "238
        // x2", "239", "238 x2", "239", and the expected lists check the writing order as well as
        // the counts.
        if (e.name != last) {
            flush();
            last = e.name;
            run = 0;
        }
        ++run;
    }
    // The last run has no following name to close it. If nothing of ours was written, run is still
    // zero and the list stays empty.
    flush();
    return out;
}

// The residuals of our equations, procedure equations included, keyed "N[k]" for the k-th of a name.
std::map<std::string, double> Residuals(const QX_ModelType& m) {
    std::map<std::string, double> out;
    // How many equations of a name have been met so far. The count goes on over the whole pass and
    // does not restart with a new run: in "238 x2", "239", "238 x2" the second run has the keys
    // 238[2] and 238[3].
    std::map<std::string, int> seen;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (Ours(e.name)) {
            // The key drops the "QX_Eqn" prefix, so callers look up "265[0]" and not the full
            // name.
            const std::string n = e.name.substr(6);
            out[n + "[" + std::to_string(seen[n]++) + "]"] = ztv::Residual(e);
        }
    return out;
}

// Unlike the residual keys, the name given here is the full one, such as "QX_Eqn319". The texts
// come in writing order, and a name that was not written gives an empty list, which some tests
// expect.
std::vector<std::string> Programs(const QX_ModelType& m, const std::string& name) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        if (e.name == name) out.push_back(ztv::PrefixText(e.program));
    return out;
}

// Every residual zero at the state; moving one value upsets exactly the equations listed (a name for
// all of it, or "N[k]").
struct Move {
    // Points into the stream under test and owns nothing, so the stream has to outlive the list of
    // moves. The variable is changed and put back through this pointer.
    QX_VarParam* variable;
    std::vector<std::string> upset;
};
void ExpectHolds(const QX_ModelType& m, const std::vector<Move>& moves) {
    // The equations are read back from the last writing pass and evaluated at the present values,
    // so a test can set its state after Build and needs no further pass.
    const std::map<std::string, double> at = Residuals(m);
    // Without this an empty pass would satisfy every loop below. The assertion leaves this helper
    // only; the calling test goes on, marked as failed.
    ASSERT_FALSE(at.empty());
    for (const auto& [key, r] : at) EXPECT_NEAR(r, 0.0, 1e-9) << key;
    for (const Move& move : moves) {
        const double was = move.variable->Real();
        // The added 0.125 moves a variable that stands at zero, which a factor alone would not.
        // The step maps -0.5 onto itself, so a variable at that value could not be tested this
        // way; the states here use positive values for the moved variables.
        properties_test::Set(*move.variable, was * 1.25 + 0.125);
        for (const auto& entry : Residuals(m)) {
            const std::string& key = entry.first;   // captured below: no structured binding (Clang 14)
            const double r = entry.second;
            // An entry without an index stands for the whole name: "321" matches 321[0] and
            // 321[1], while "321[1]" matches just the second. An entry that matches no key goes
            // unnoticed, so a misspelt one shows up only through the unlisted equation that then
            // moves.
            const bool listed = std::ranges::any_of(move.upset, [&](const std::string& u) {
                return u == key || u == key.substr(0, key.find('['));
            });
            // Both directions are checked: a listed equation must leave zero by more than the
            // tolerance, and an unlisted one must stay within it. A missing term and a stray
            // dependence therefore both fail.
            if (listed) EXPECT_GT(std::fabs(r), 1e-9) << ztv::PathOf(move.variable) << " " << key;
            else EXPECT_NEAR(r, 0.0, 1e-9) << ztv::PathOf(move.variable) << " " << key;
        }
        // Put back before the next move, so that each move is judged from the same state and the
        // moves can be listed in any order.
        properties_test::Set(*move.variable, was);
    }
}

void Put(QX_VarParam& v, double x) { properties_test::Set(v, x); }

// The components the inlet carries unless a test passes others. Which of them count as polymer or
// catalyst is decided by the "Polymer" and "Catalyst" options, not by this list.
const std::vector<const char*> kComponents = {"ETHYLENE", "HEXANE", "HDPE", "TICL4"};
// The order matters: the hand states index their vectors by it, and the residual keys follow it,
// ETHYLENE first. In 217[1] the index 1 is therefore PROPYLENE. A segment need not be a component,
// as PROPYLENE shows.
const std::vector<const char*> kSegments = {"ETHYLENE", "PROPYLENE"};
// Eight of these belong to the whole polymer and seven to each segment type, which explains the
// counts in the item lists: "199 x8" for the first kind and, with two segments, 7 * 2 = "200 x14"
// for the second.
const std::vector<const char*> kAllAttributes = {"ZMOM", "SFLOW", "SMOM", "TMOM", "LCB", "SCB", "FRAGFLOW", "HTHFLOW",
                                                 "LSMOM", "CIS-FLOW", "TRANSFLO", "TDBFLOW", "XFLOW", "LSFLOW",
                                                 "LEFLOW"};
// Nine of these exist per site and seven per segment and site. With two sites and two segments
// that makes 9 * 2 = "201 x18" and 7 * 2 * 2 = "202 x28".
const std::vector<const char*> kSiteAttributes = {"SZMOM", "SSFLOW", "SSMOM", "STMOM", "SLCB", "SSCB", "SATFLOW",
                                                  "LSSFLOW", "LSEFLOW", "LSSMOM", "ASSFLOW", "ASEFLOW", "ASSMOM",
                                                  "DSSFLOW", "DSEFLOW", "DSSMOM"};
// CPSFLOW and CDSFLOW belong to the catalyst as a whole and the other five to each site, hence
// "203 x2" and, for two sites, "204 x10".
const std::vector<const char*> kCatalystAttributes = {"CPSFLOW", "CDSFLOW", "CVSFLOW", "CISFLOW",
                                                      "P0FLOW", "PT0FLOW", "CIONFLOW"};

class PolymerAttributesTest : public streams_test::PolymerStreams {
protected:
    // Settled, then both equation passes: neither refuses, the checker finds nothing, and every
    // equation is a row of the stream's table.
    Stream& Build(const std::vector<std::string>& sets, const Options& options,
                  const std::vector<const char*>& components = kComponents) {
        Stream& s = Make();
        // An expectation and not an assertion, because a function that returns a value cannot use
        // the fatal form. After a failed settling the passes still run and may report more.
        EXPECT_EQ(Settle(s, components, sets, options), 0);
        Run(s);
        return s;
    }
    static void Run(Stream& s) {
        // The checks of both passes are gathered here, so every stream that comes from Build has
        // been registered and written without a refusal. A test that expects a refusal has to use
        // Make and Settle itself.
        const testing_support::Pass pass = testing_support::RunEquations(s);
        EXPECT_GE(pass.registered, 0);
        EXPECT_GE(pass.written, 0);
        EXPECT_THAT(pass.problems, IsEmpty());
        testing_support::ExpectWrittenAsTabled(s, QX_POLYMERSTREAM::Statements::kAll);
    }
};

// ---- which items each setting builds -------------------------------------------------------------

TEST_F(PolymerAttributesTest, ItemsByOptions) {
    const std::vector<std::string> feed = {"POLYMER_IN_STREAM=Yes", "VALIDPHASES=Liquid-Only"};
    // Takes the first list by value, so each longer list of settings leaves the one it extends
    // unchanged.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The lists nest: derived adds the attribute switch to feed, connected adds the connection to
    // derived, and matched adds one match flag to connected. The settings of feed, such as the
    // liquid phase, thus hold in all four.
    const std::vector<std::string> derived = with(feed, {"POLYMERSTREAMATTS=Yes"});
    const std::vector<std::string> connected = with(derived, {"IN_F.IsConnected=true"});
    // The flag of ZMOM alone is enough to drop the zero items of every attribute: compared with
    // the unmatched case, both "206 x8" and "207 x14" disappear.
    const std::vector<std::string> matched = with(connected, {"IN_F.POLSCALAR(\"ZMOM\").ISMATCHED=true"});
    // The least a feed carries: its zeroth moment and segment flows.
    const Options segments = {{"Segments", kSegments}, {"POLY-ATT", {"ZMOM", "SFLOW"}}};
    // Adds a polymer component to the full attribute list. It takes effect where the derived block
    // is on: there it brings 319, the polymer's mass flow. The plain feed case has no such item.
    const Options all = {{"Segments", kSegments}, {"POLY-ATT", kAllAttributes}, {"Polymer", {"HDPE"}}};
    const Options sites = {{"Segments", kSegments},
                           {"SITES", {"2"}},
                           {"POLY-ATT", kSiteAttributes},
                           {"CATA-ATT", kCatalystAttributes},
                           {"Polymer", {"HDPE"}},
                           {"Catalyst", {"TICL4"}}};
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        Options options;
        std::vector<std::string> items;
    };
    // The counts are products of the selections: "321 x2" has one item per segment, "343 x4" one
    // per segment and site. Blocks that start again, such as "380", "381", "382" twice, are
    // written out in full for site 1 and then for site 2. The order within a list is the order of
    // writing. An empty list means that no equation from 179 up may appear, though lower ones may.
    const std::vector<Case> cases = {
        // Only the moment and flows: no optional attribute; group 83 ties the liquid submodel.
        {"feed, moment and flows", feed, segments,
         {"199", "200 x2", "214 x2", "215", "216", "217 x2", "218", "219 x2", "222", "408", "409 x2", "410"}},
        {"feed, every attribute", feed, all,
         {"199 x8", "200 x14", "214 x2", "215", "216", "217 x2", "218", "219 x2", "220", "221", "223", "224", "225",
          "226", "227", "228 x2", "229 x2", "230 x2", "231 x2", "232 x2", "233 x2", "234", "408", "409 x2", "410"}},
        {"feed, derived", derived, all,
         {"199 x8", "200 x14", "214 x2", "215", "216", "217 x2", "218", "219 x2", "220", "221", "223", "224", "225",
          "226", "227", "228 x2", "229 x2", "230 x2", "231 x2", "232 x2", "233 x2", "234", "319", "320", "321 x2",
          "322", "323", "324", "325", "326", "327", "328", "329", "330", "331", "332", "333", "334", "335 x2", "336",
          "337 x2", "338", "339", "408", "409 x2", "410"}},
        // Connected and matched: no zero items, the derived block instead of the feed's, no submodel.
        {"connected, derived", matched, all,
         {"199 x8", "200 x14", "263 x2", "264 x2", "265", "266", "267", "268", "269", "270", "271", "272", "273 x2",
          "274 x2", "275", "276", "277", "278 x2", "279 x2", "280 x2", "281 x2", "282 x2", "319", "320", "321 x2",
          "322", "323", "324", "325", "326", "327", "328", "329", "330", "331", "332", "333", "334", "335 x2", "336",
          "337 x2", "338", "339"}},
        {"connected, unmatched", connected, all,
         {"199 x8", "200 x14", "206 x8", "207 x14", "263 x2", "264 x2", "265", "266", "267", "268", "269", "270",
          "271", "272", "273 x2", "274 x2", "275", "276", "277", "278 x2", "279 x2", "280 x2", "281 x2", "282 x2",
          "319", "320", "321 x2", "322", "323", "324", "325", "326", "327", "328", "329", "330", "331", "332", "333",
          "334", "335 x2", "336", "337 x2", "338", "339"}},
        // Two sites, two segments: the site feed, then the composite from the sites.
        {"site feed, derived", derived, sites,
         {"201 x18", "202 x28", "203 x2", "204 x10", "214 x2", "235 x2", "236", "237 x2", "238 x2", "239", "238 x2",
          "239", "240", "241 x2", "243 x2", "244 x2", "245 x2", "246 x2", "247 x2", "248 x2", "247 x2", "248 x2",
          "249 x2", "250 x2", "251 x2", "250 x2", "251 x2", "252 x2", "253 x2", "254 x2", "253 x2", "254 x2",
          "255 x2", "256", "257", "258 x2", "259 x2", "260 x2", "261 x2", "262 x2", "319", "340", "341 x2", "342",
          "343 x4", "344 x2", "345 x2", "346", "347", "348", "349", "350 x2", "351 x2", "352 x2", "353 x2", "354 x2",
          "355", "356", "357", "358", "359 x2", "360 x2", "361", "362", "363", "364 x2", "365", "366", "367 x2",
          "368", "369", "370 x2", "371", "372", "373 x2", "374", "375 x2", "376 x2", "377 x2", "378 x4", "379 x4",
          "380", "381", "382", "380", "381", "382", "383 x2", "384 x2", "385 x2", "386 x2", "387 x4", "388 x4", "389",
          "390", "391", "389", "390", "391", "392 x2", "393 x2", "394 x2", "395 x2", "396 x4", "397 x4", "398", "399",
          "400", "398", "399", "400", "401", "402", "403 x2", "404 x2", "408", "409 x2", "410"}},
        // Live and dissociated flows without the live second moment, nor any at the sites: each
        // kind's rows that need its second moment are left out, the rest written.
        {"site feed, derived, some kinds", derived,
         {{"Segments", kSegments},
          {"SITES", {"2"}},
          {"POLY-ATT", {"SZMOM", "SSFLOW", "LSSFLOW", "LSEFLOW", "DSSFLOW", "DSEFLOW", "DSSMOM"}},
          {"Polymer", {"HDPE"}},
          {"Catalyst", {"TICL4"}}},
         {"201 x4", "202 x20", "214 x2", "235 x2", "236", "237 x2", "238 x2", "239", "238 x2", "239", "242", "247 x2",
          "248 x2", "247 x2", "248 x2", "253 x2", "254 x2", "253 x2", "254 x2", "255 x2", "319", "340", "341 x2",
          "342", "343 x4", "344 x2", "345 x2", "346", "347", "348", "349", "350 x2", "351 x2", "377 x2", "378 x4",
          "379 x4", "380", "381", "382", "380", "381", "382", "392 x2", "393 x2", "394 x2", "395 x2", "396 x4",
          "397 x4", "398", "399", "400", "398", "399", "400", "408", "409 x2", "410"}},
        {"catalyst only, feed, derived",
         {"CATALYST_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes"},
         {{"SITES", {"1"}}, {"CATA-ATT", kCatalystAttributes}, {"Catalyst", {"TICL4"}}},
         {"179 x2", "180 x5", "183", "184", "185", "186", "187", "188", "189", "194", "195", "196", "197", "198"}},
        {"catalyst only, without sites", {"CATALYST_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes"},
         {{"CATA-ATT", kCatalystAttributes}, {"Catalyst", {"TICL4"}}}, {}},
    };
    // Every item lands in one group ordinal whatever the case: 82, or 83 for the moment ties.
    std::map<int, std::set<int>> groups;
    // Every case gets a stream of its own from Build, so no setting carries over to the next case;
    // only the groups map is shared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stream& s = Build(c.sets, c.options);
        EXPECT_THAT(WrittenNames(s), ElementsAreArray(c.items));
        // The ordinal is counted from the stream's own first group, which makes it comparable
        // between the streams of different cases.
        for (const ztv::Equation& e : ztv::ReadPrograms(s.HostEquations()).equations)
            if (Ours(e.name)) groups[Number(e.name)].insert(e.group - s.firstGroup);
    }
    // The sets hold the ordinals from all cases together, so a number that landed in 82 in one
    // case and 83 in another would have two elements and fail. By the rule 404 belongs to 82 and
    // 408 to 83.
    for (const auto& [n, in] : groups) EXPECT_THAT(in, ::testing::ElementsAre(n >= 405 ? 83 : 82)) << n;
}

// ---- a feed without sites, worked out by hand ------------------------------------------------------

// The chosen averages and fractions of a polymer of two segment types, and the inlet attributes they
// give, scaled as the port carries them.
struct Polymer {
    // Entry k of each vector belongs to kSegments[k]. The fractions sfrac, lsfrac and lefrac each
    // sum to one over the segments, which the state relies on: the segment flows add up to the
    // whole flow only then.
    std::vector<double> mwsegs = {28.054, 42.081}, sfrac = {0.75, 0.25}, cis = {0.1, 0.2}, trans = {0.3, 0.1},
                        tdb = {0.05, 0.02}, xdensity = {0.01, 0.03}, lsfrac = {0.6, 0.4}, lefrac = {0.7, 0.3};
    double dpn = 1200.0, pdi = 2.5, dpz = 4500.0, flcb = 0.4, fscb = 2.0, fragflow = 0.01, hthfrac = 0.02,
           ldpn = 800.0, ldpw = 1600.0, lpfrac = 0.1;
    // The mean segment weight: 0.75 * 28.054 + 0.25 * 42.081 = 31.56075.
    double mwseg() const { return sfrac[0] * mwsegs[0] + sfrac[1] * mwsegs[1]; }
    // 2.5 * 1200 = 3000, so the ratio of the two averages comes back as exactly the chosen 2.5.
    double dpw() const { return pdi * dpn; }
};

// The stream's values and its inlet's attributes for the polymer, outlet and submodels alike.
void FeedState(Stream& s, const Polymer& p, bool composite) {
    // A port carries an attribute divided by its scale, so port value times sc(a) is the unscaled
    // one. The scales are read from the stream, and so it has to be settled with the attributes
    // selected before this function runs.
    auto sc = [&](const char* a) { return s.POLSCALES(a).Real(); };
    // The guard is read here once. A test that wants it at zero must set EPS before calling, or
    // the state is worked out with the old value.
    const double eps = s.EPS.Real(), mwseg = p.mwseg(), dpw = p.dpw();
    // Chains per unit of polymer mass: one over the chain's weight, 1200 * 31.56075 = 37872.9,
    // then divided by the port's scale.
    const double z = 1.0 / (p.dpn * mwseg * sc("ZMOM"));
    // Unscaled this is dpw / mwseg, the first moment 1 / mwseg times the weight average. The third
    // moment below is built from it in the same way, with dpz as the factor.
    const double smom = dpw / (sc("SMOM") * mwseg);
    std::vector<double> sflowc;
    Put(s.MWSEG, mwseg);
    Put(s.DPN, p.dpn);
    Put(s.DPW, dpw);
    Put(s.DPZ, p.dpz);
    Put(s.FLCB, p.flcb);
    Put(s.FSCB, p.fscb);
    Put(s.FRAGFLOW, p.fragflow);
    Put(s.HTHFRAC, p.hthfrac);
    Put(s.LDPN, p.ldpn);
    Put(s.LDPW, p.ldpw);
    Put(s.LPFRAC, p.lpfrac);
    // The scale cancels: 1000 / 37872.9, about 0.0264. ZMOMC and the SFLOWC values carry this
    // factor of 1000, whereas SMOMC does not.
    Put(s.ZMOMC, 1000.0 * z * sc("ZMOM"));
    Put(s.SMOMC, smom * sc("SMOM"));
    Put(s.IN_F.POLSCALAR("ZMOM"), z);
    Put(s.IN_F.POLSCALAR("SMOM"), smom);
    Put(s.IN_F.POLSCALAR("TMOM"), p.dpz * smom * sc("SMOM") / sc("TMOM"));
    // The guard is added to the segment weight just as in the molecular weights further down.
    // Leaving it out would shift the value slightly from the one the relation gives.
    Put(s.IN_F.POLSCALAR("LCB"), p.flcb / (1000.0 * (sc("LCB") * (mwseg + eps))));
    Put(s.IN_F.POLSCALAR("SCB"), p.fscb / (1000.0 * (sc("SCB") * (mwseg + eps))));
    Put(s.IN_F.POLSCALAR("FRAGFLOW"), p.fragflow / sc("FRAGFLOW"));
    // Builds up from the chains: lpfrac of the zeroth moment are live, ldpn times that is their
    // first moment, and ldpw times the first is their second. The segment flows LSFLOW and LEFLOW
    // stop one and two steps earlier.
    Put(s.IN_F.POLSCALAR("LSMOM"), p.ldpn * p.lpfrac * (z * sc("ZMOM") * p.ldpw) / sc("LSMOM"));
    // Sums SFLOWC over the segments. With fractions that sum to one it ends at 1000 / 31.56075,
    // about 31.685.
    double first = 0.0;
    for (size_t k = 0; k < kSegments.size(); ++k) {
        const char* t = kSegments[k];
        // The segment's share over the mean weight, so that all segments together give 1 / mwseg
        // before scaling, the first moment per unit mass.
        const double sf = p.sfrac[k] / (sc("SFLOW") * mwseg);
        sflowc.push_back(1000.0 * sf * sc("SFLOW"));
        first += sflowc.back();
        Put(s.MWSEGS(t), p.mwsegs[k]);
        Put(s.SFRAC(t), p.sfrac[k]);
        Put(s.SFLOWC(t), sflowc.back());
        Put(s.CIS_FRAC(t), p.cis[k]);
        Put(s.TRANSFRA(t), p.trans[k]);
        Put(s.TDBFRAC(t), p.tdb[k]);
        Put(s.XDENSITY(t), p.xdensity[k]);
        Put(s.LSFRAC(t), p.lsfrac[k]);
        Put(s.LEFRAC(t), p.lefrac[k]);
        Put(s.IN_F.POLSEG(t, "SFLOW"), sf);
        // SFLOWC holds the factor of 1000, and the 0.001 takes it out again before the port's
        // scale is applied.
        Put(s.IN_F.POLSEG(t, "CIS-FLOW"), 0.001 * (p.cis[k] * sflowc[k]) / sc("CIS-FLOW"));
        Put(s.IN_F.POLSEG(t, "TRANSFLO"), 0.001 * (p.trans[k] * sflowc[k]) / sc("TRANSFLO"));
        Put(s.IN_F.POLSEG(t, "XFLOW"), p.xdensity[k] / sc("XFLOW"));
        Put(s.IN_F.POLSEG(t, "LSFLOW"), p.lsfrac[k] * p.ldpn * (p.lpfrac * z * sc("ZMOM")) / sc("LSFLOW"));
        Put(s.IN_F.POLSEG(t, "LEFLOW"), p.lefrac[k] * p.lpfrac * (z * sc("ZMOM")) / sc("LEFLOW"));
        // What a connected stream derives: the vinyl fraction closes the balance of the double bonds.
        Put(s.VINYLFRA(t), 1.0 - (p.cis[k] + p.trans[k] + p.xdensity[k] / (eps + sf) / sc("SFLOW")));
    }
    // Stands after the loop because it needs the sum over all segments. The fraction applies to
    // the first moment less the zeroth: 0.02 * (31.685 - 0.0264) is about 0.633 before the factor
    // 0.001 and the scale.
    Put(s.IN_F.POLSCALAR("HTHFLOW"), 0.001 * (p.hthfrac * (first - s.ZMOMC.Real())) / sc("HTHFLOW"));
    // A second loop, since each segment's fraction here is taken of the flow of all segments and
    // not of its own. Inside the first loop the sum would still be incomplete.
    for (size_t k = 0; k < kSegments.size(); ++k)
        Put(s.IN_F.POLSEG(kSegments[k], "TDBFLOW"), 0.001 * (p.tdb[k] * first) / sc("TDBFLOW"));
    // The outlet repeats the inlet.
    for (QX_StringSetIter a(s.IN_F.ATTS.v()); a.Next();) Put(s.OUT_P.POLSCALAR(a.v()), s.IN_F.POLSCALAR(a.v()).Real());
    for (const char* t : kSegments)
        for (QX_StringSetIter a(s.IN_F.SEGATTS.v()); a.Next();)
            Put(s.OUT_P.POLSEG(t, a.v()), s.IN_F.POLSEG(t, a.v()).Real());
    // Without composite the flows and molecular weights below keep whatever they held, so a caller
    // that passes false can check the averages and fractions but not the items from 319 on.
    if (!composite) return;

    // The composite flows of 0.2 kmol/h of the polymer's repeat units in 1.5 kmol/h.
    Put(s.IN_F.F, 1.5);
    Put(s.IN_F.Z("HDPE"), 0.2);
    Put(s.MWC("HDPE"), 28.054);
    // 0.2 * 1.5 * 28.054 = 8.4162. The rate itself goes into RATE_POL, while the conversions below
    // multiply by the rate plus the guard.
    const double rate = 0.2 * 1.5 * 28.054, per = rate + eps;
    Put(s.RATE_POL, rate);
    // Turns a port value into a flow: undo the scale, then multiply by the polymer's mass flow.
    // For ZMOM that is 8.4162 / 37872.9, about 2.222e-4.
    auto flow = [&](QX_VarParam& x, double port, const char* a) { Put(x, port * sc(a) * per); };
    flow(s.ZMOM, z, "ZMOM");
    flow(s.SMOM, smom, "SMOM");
    flow(s.TMOM, s.IN_F.POLSCALAR("TMOM").Real(), "TMOM");
    flow(s.LCB, s.IN_F.POLSCALAR("LCB").Real(), "LCB");
    flow(s.SCB, s.IN_F.POLSCALAR("SCB").Real(), "SCB");
    flow(s.LSMOM, s.IN_F.POLSCALAR("LSMOM").Real(), "LSMOM");
    // The sums are built from the stream's own values after they are set, so they agree with the
    // segment flows to the last bit. FMOM comes to about 0.26667, and divided by ZMOM it gives
    // back the 1200 of dpn.
    double fmom = 0.0, lzmom = 0.0, lfmom = 0.0, lmwseg = 0.0;
    for (size_t k = 0; k < kSegments.size(); ++k) {
        const char* t = kSegments[k];
        flow(s.SFLOW(t), s.IN_F.POLSEG(t, "SFLOW").Real(), "SFLOW");
        flow(s.LEFLOW(t), s.IN_F.POLSEG(t, "LEFLOW").Real(), "LEFLOW");
        flow(s.LSFLOW(t), s.IN_F.POLSEG(t, "LSFLOW").Real(), "LSFLOW");
        fmom += s.SFLOW(t).Real();
        lzmom += s.LEFLOW(t).Real();
        lfmom += s.LSFLOW(t).Real();
        lmwseg += p.lsfrac[k] * p.mwsegs[k];
    }
    Put(s.FMOM, fmom);
    Put(s.LZMOM, lzmom);
    Put(s.LFMOM, lfmom);
    // The live polymer has its own segment mix: 0.6 * 28.054 + 0.4 * 42.081 = 33.6648, not the
    // 31.56075 of the whole.
    Put(s.LMWSEG, lmwseg);
    // Each molecular weight is a degree of polymerization times the guarded segment weight, here
    // about 37872.9. The live ones below use lmwseg instead.
    Put(s.MWN, p.dpn * (mwseg + eps));
    Put(s.MWW, dpw * (mwseg + eps));
    Put(s.MWZ, p.dpz * (mwseg + eps));
    Put(s.PDI, dpw / p.dpn);
    Put(s.LMWN, p.ldpn * (lmwseg + eps));
    Put(s.LMWW, p.ldpw * (lmwseg + eps));
    Put(s.LPDI, p.ldpw / p.ldpn);
}

// The submodel the valid phases choose holds the stream's moments.
void SubmodelMoments(Stream& s) {
    // Reads the stream's moments, so it has to run after the function that sets them. It is meant
    // for streams built with VALIDPHASES=Liquid-Only, where items 408 to 410 tie the moments to
    // this submodel.
    QX_PROPS_LIQUID& liquid = s.PLIQ(1);
    Put(liquid.ZMOMC, s.ZMOMC.Real());
    Put(liquid.SMOMC, s.SMOMC.Real());
    for (const char* t : kSegments) Put(liquid.SFLOWC(t), s.SFLOWC(t).Real());
}

TEST_F(PolymerAttributesTest, FeedWithoutSitesHoldsAtItsHandState) {
    Stream& s = Build({"POLYMER_IN_STREAM=Yes", "VALIDPHASES=Liquid-Only", "POLYMERSTREAMATTS=Yes"},
                      {{"Segments", kSegments}, {"POLY-ATT", kAllAttributes}, {"Polymer", {"HDPE"}}});
    // The composite flows are needed because the derived attributes are switched on for a feed:
    // the items from 319 on are written and have to hold too.
    FeedState(s, Polymer{}, true);
    SubmodelMoments(s);
    // RATE_POL is listed by bare numbers because it enters every item of those names, whereas an
    // inlet segment flow touches one item of each. In 200[7] the seven attributes of ETHYLENE come
    // first, so index 7 is the first one of PROPYLENE, its SFLOW.
    ExpectHolds(s, {
                       {&s.DPN, {"216", "323", "325"}},
                       {&s.MWSEGS("PROPYLENE"), {"214[1]", "215", "334"}},
                       {&s.LPFRAC, {"232", "233", "234"}},
                       {&s.ZMOMC, {"218", "227", "408"}},
                       {&s.RATE_POL, {"319", "320", "321", "324", "327", "329", "330", "331", "335", "337"}},
                       {&s.IN_F.POLSEG("PROPYLENE", "SFLOW"), {"200[7]", "217[1]", "219[1]", "321[1]"}},
                   });
    // The segment weights come from the property routines by segment.
    EXPECT_THAT(Programs(s, "QX_Eqn215"), ElementsAreArray({"Subtract MWSEG SumList Multiply MWSEGS(\"ETHYLENE\") "
                                                            "SFRAC(\"ETHYLENE\") Multiply MWSEGS(\"PROPYLENE\") "
                                                            "SFRAC(\"PROPYLENE\") EndList"}));
}

// A connected stream whose inlet holds a feed's attributes derives the feed's averages and fractions.
TEST_F(PolymerAttributesTest, ConnectedStreamDerivesTheFeedsAverages) {
    const Options options = {{"Segments", kSegments}, {"POLY-ATT", kAllAttributes}, {"Polymer", {"HDPE"}}};
    Stream& s = Build({"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes", "IN_F.IsConnected=true"}, options);
    // Without the guard the relations invert exactly.
    Put(s.EPS, 0.0);
    const Polymer p;
    // False, because the checks below stop at the averages and fractions and none of them looks at
    // a composite flow.
    FeedState(s, p, false);
    struct Derived {
        int n;
        QX_VarParam* y;
        // The items are residuals of the form k * (y - f), with f the value derived from the
        // inlet. Dividing by k brings the difference back to the units of y; a wrong k would
        // misjudge the error by that factor.
        double k;   // the factor of y in the residual
    };
    // LDPW stands last because its number, 275, follows the per-segment items 273 and 274, which
    // are checked in the loop below.
    const std::vector<Derived> derived = {
        {265, &s.MWSEG, 1.0},  {266, &s.DPN, 0.001},   {267, &s.DPW, 0.001},    {268, &s.DPZ, 0.001},
        {269, &s.FLCB, 1.0},   {270, &s.FSCB, 1.0},    {271, &s.LDPN, 0.001},   {272, &s.LPFRAC, 1.0},
        {275, &s.LDPW, 0.001},
    };
    const std::map<std::string, double> r = Residuals(s);
    for (const Derived& d : derived) {
        // Solves the item for its derived value, y - r / k. For DPN a residual of 1e-6 would mean
        // 1200 - 1e-6 / 0.001 = 1199.999. A number that was not written makes at() throw, so a
        // missing item cannot pass.
        const double y = d.y->Real(), back = y - r.at(std::to_string(d.n) + "[0]") / d.k;
        // A few rounding steps of leeway relative to the value: 8 * DBL_EPSILON is about 1.8e-15,
        // which for DPN allows an error of about 2.1e-12.
        EXPECT_LE(std::fabs(back - y), 8 * DBL_EPSILON * y) << d.n;
    }
    for (size_t k = 0; k < kSegments.size(); ++k) {
        // The k-th item of a name belongs to the k-th segment, in the order of kSegments.
        const std::string at = "[" + std::to_string(k) + "]";
        // These items take the residual as it stands. The second number of each pair sets just the
        // tolerance, and with fmax(1.0, y) and values below one it is 8 * DBL_EPSILON for all
        // four.
        for (const auto& [n, y] : std::vector<std::pair<int, double>>{
                 {264, p.sfrac[k]}, {273, p.lsfrac[k]}, {274, p.lefrac[k]}, {281, 0.0}})
            EXPECT_LE(std::fabs(r.at(std::to_string(n) + at)), 8 * DBL_EPSILON * std::fmax(1.0, y)) << n << at;
        // These go through more steps, such as the factor 0.001 and back or the balance that
        // closes with the vinyl fraction, and get a wider, absolute tolerance.
        for (int n : {278, 279, 280, 282}) EXPECT_NEAR(r.at(std::to_string(n) + at), 0.0, 1e-12) << n << at;
    }
    for (int n : {276, 277}) EXPECT_NEAR(r.at(std::to_string(n) + "[0]"), 0.0, 1e-12) << n;
}

// ---- a feed with two sites, worked out by hand ----------------------------------------------------

// Per site: its share of the polymer, its segment fractions and averages; the live and aggregate
// polymer of each site; the catalyst's sites and initiator.
struct Sites {
    // Entry k belongs to site k + 1. The shares spfrac sum to one over the sites. The site
    // averages differ on purpose of the check: a relation that mixed up the two sites would not
    // hold.
    std::vector<double> mwsegs = {28.054, 42.081}, spfrac = {0.6, 0.4}, sdpn = {1000.0, 2000.0}, spdi = {2.0, 3.0},
                        sdpz = {3000.0, 9000.0}, sflcb = {0.5, 1.0}, lsdpn = {300.0, 500.0}, lsdpw = {600.0, 900.0},
                        lspfrac = {0.1, 0.2}, asdpn = {20.0, 30.0}, asdpw = {50.0, 70.0}, aspfrac = {0.01, 0.02},
                        cvsfrac = {0.3, 0.4}, p0flow = {1e-9, 2e-9};
    // (segment, site)
    std::vector<std::vector<double>> ssfrac = {{0.8, 0.5}, {0.2, 0.5}}, lssfrac = {{0.7, 0.4}, {0.3, 0.6}},
                                     lsefrac = {{0.6, 0.1}, {0.4, 0.9}}, assfrac = {{0.9, 0.2}, {0.1, 0.8}},
                                     asefrac = {{0.5, 0.3}, {0.5, 0.7}};
    // Fractions of maxSites: the catalyst's own CPSFLOW takes 0.25 of the 0.002, that is 0.0005
    // per unit of catalyst mass, and cvsfrac gives the sites' parts in the same way.
    double cpsfrac = 0.25, maxSites = 0.002;
};

void SiteFeedState(Stream& s, const Sites& p) {
    auto sc = [&](const char* a) { return s.POLSCALES(a).Real(); };
    // Read once on entry, so a test that wants the guard at zero sets EPS before the call, as the
    // connected one does.
    const double eps = s.EPS.Real();
    Put(s.IN_F.F, 1.5);
    Put(s.IN_F.Z("HDPE"), 0.2);
    Put(s.IN_F.Z("TICL4"), 0.01);
    Put(s.MWC("HDPE"), 28.054);
    Put(s.MWC("TICL4"), 189.68);
    // Two mass flows are kept apart: polymer attributes are multiplied by 8.4162 and catalyst
    // attributes by 0.01 * 1.5 * 189.68 = 2.8452, each with the guard added.
    const double rate = 0.2 * 1.5 * 28.054, per = rate + eps, catalyst = 0.01 * 1.5 * 189.68;
    Put(s.RATE_POL, rate);
    Put(s.RATE_CAT, catalyst);
    Put(s.MAX_SITES, p.maxSites);
    Put(s.CPSFRAC, p.cpsfrac);
    Put(s.IN_F.CATSCALAR("CPSFLOW"), p.cpsfrac * p.maxSites / sc("CPSFLOW"));
    // Port value to flow: 0.25 * 0.002 * 2.8452, about 0.0014226. The fraction gives an amount per
    // unit of catalyst mass, and this step brings in the mass flow.
    Put(s.CPSFLOW, s.IN_F.CATSCALAR("CPSFLOW").Real() * sc("CPSFLOW") * (catalyst + eps));
    for (size_t k = 0; k < kSegments.size(); ++k) Put(s.MWSEGS(kSegments[k]), p.mwsegs[k]);

    // Two families of sums run through the site loop. Names starting with "sum" add port values,
    // still divided by their scales, for the averages at the end; the plain names add the stream's
    // flows for the composite moments.
    double zmomc = 0.0, smomc = 0.0, sumZ = 0.0, sumSS = 0.0, sumSM = 0.0, sumTM = 0.0, sumLCB = 0.0;
    std::vector<double> sflowc(2, 0.0), flowOfSegment(2, 0.0);
    double zmom = 0.0, fmom = 0.0, smom = 0.0, tmom = 0.0, lcb = 0.0, lsmom = 0.0;
    for (int i = 1; i <= 2; ++i) {
        // Sites count from 1 on the stream and from 0 in the vectors.
        const size_t k = size_t(i - 1);
        double smwseg = 0.0, lsmwseg = 0.0, asmwseg = 0.0;
        for (size_t t = 0; t < 2; ++t) {
            // For site 1 this comes to 0.8 * 28.054 + 0.2 * 42.081 = 30.8594 and for site 2 to
            // 35.0675. The live and aggregate polymer have their own fractions and so their own
            // weights.
            smwseg += p.mwsegs[t] * p.ssfrac[t][k];
            lsmwseg += p.lssfrac[t][k] * p.mwsegs[t];
            asmwseg += p.assfrac[t][k] * p.mwsegs[t];
        }
        const double sdpw = p.spdi[k] * p.sdpn[k];
        // The site's share of the mass over its chain weight: for site 1 unscaled 0.6 / (1000 *
        // 30.8594), about 1.944e-5. The port values are per unit mass of the whole polymer, which
        // is why the share is in the numerator.
        const double szmom = p.spfrac[k] / (p.sdpn[k] * smwseg * sc("SZMOM"));
        const double ssmom = sdpw * p.spfrac[k] / (sc("SSMOM") * smwseg);
        const double stmom = p.sdpz[k] * ssmom * sc("SSMOM") / sc("STMOM");
        const double slcb = p.sflcb[k] * p.spfrac[k] / (1000.0 * (sc("SLCB") * (smwseg + eps)));
        const double lssmom = p.lsdpn[k] * p.lspfrac[k] * (szmom * sc("SZMOM") * p.lsdpw[k]) / sc("LSSMOM");
        // The aggregate attributes use fixed factors in place of POLSCALES. Port and flow factors
        // pair up as 1 and 1/1000 here, 1000 and 1/1e6 for ASSFLOW, 1e6 and 1/1e9 for ASEFLOW.
        // Each pair nets to 1/1000, so the ratios of the flows give asdpn and asdpw back. Changing
        // one factor alone breaks that.
        const double assmom = p.asdpn[k] * p.aspfrac[k] * (szmom * p.asdpw[k]);
        Put(s.SPFRAC(i), p.spfrac[k]);
        Put(s.SDPN(i), p.sdpn[k]);
        Put(s.SDPW(i), sdpw);
        Put(s.SDPZ(i), p.sdpz[k]);
        Put(s.SPDI(i), sdpw / p.sdpn[k]);
        Put(s.SMWSEG(i), smwseg);
        Put(s.SFLCB(i), p.sflcb[k]);
        Put(s.LSDPN(i), p.lsdpn[k]);
        Put(s.LSDPW(i), p.lsdpw[k]);
        Put(s.LSPFRAC(i), p.lspfrac[k]);
        Put(s.LSPDI(i), p.lsdpw[k] / p.lsdpn[k]);
        Put(s.LSMWSEG(i), lsmwseg);
        Put(s.LSMWN(i), p.lsdpn[k] * (lsmwseg + eps));
        Put(s.LSMWW(i), p.lsdpw[k] * (lsmwseg + eps));
        Put(s.ASDPN(i), p.asdpn[k]);
        Put(s.ASDPW(i), p.asdpw[k]);
        Put(s.ASPFRAC(i), p.aspfrac[k]);
        Put(s.ASPDI(i), p.asdpw[k] / p.asdpn[k]);
        Put(s.ASMWSEG(i), asmwseg);
        Put(s.ASMWN(i), p.asdpn[k] * (asmwseg + eps));
        Put(s.ASMWW(i), p.asdpw[k] * (asmwseg + eps));
        Put(s.CVSFRAC(i), p.cvsfrac[k]);
        Put(s.P0FLOW(i), p.p0flow[k]);
        Put(s.SMWN(i), p.sdpn[k] * (smwseg + eps));
        Put(s.SMWW(i), sdpw * (smwseg + eps));
        Put(s.SMWZ(i), p.sdpz[k] * (smwseg + eps));
        Put(s.IN_F.POLSITE(i, "SZMOM"), szmom);
        Put(s.IN_F.POLSITE(i, "SSMOM"), ssmom);
        Put(s.IN_F.POLSITE(i, "STMOM"), stmom);
        Put(s.IN_F.POLSITE(i, "SLCB"), slcb);
        Put(s.IN_F.POLSITE(i, "LSSMOM"), lssmom);
        Put(s.IN_F.POLSITE(i, "ASSMOM"), assmom);
        Put(s.IN_F.CATSITE(i, "CVSFLOW"), p.cvsfrac[k] * p.maxSites / sc("CVSFLOW"));
        // The port carries the initiator flow times 1e9, so 1e-9 appears there as 1. Neither
        // MAX_SITES nor the catalyst's mass flow enters.
        Put(s.IN_F.CATSITE(i, "P0FLOW"), 1e9 * p.p0flow[k]);
        Put(s.CVSFLOW(i), s.IN_F.CATSITE(i, "CVSFLOW").Real() * sc("CVSFLOW") * (catalyst + eps));
        Put(s.SZMOM(i), szmom * sc("SZMOM") * per);
        Put(s.SSMOM(i), ssmom * sc("SSMOM") * per);
        Put(s.STMOM(i), stmom * sc("STMOM") * per);
        Put(s.SLCB(i), slcb * sc("SLCB") * per);
        Put(s.LSSMOM(i), lssmom * sc("LSSMOM") * per);
        Put(s.ASSMOM(i), assmom * per / 1000.0);
        // The stream's moments are sums over the sites. They have the same factors as in the feed
        // without sites: 1000 for the zeroth, none for the second.
        zmomc += 1000.0 * szmom * sc("SZMOM");
        smomc += ssmom * sc("SSMOM");
        sumZ += szmom;
        sumSM += ssmom;
        sumTM += stmom;
        sumLCB += slcb;
        zmom += s.SZMOM(i).Real();
        smom += s.SSMOM(i).Real();
        tmom += s.STMOM(i).Real();
        lcb += s.SLCB(i).Real();
        lsmom += s.LSSMOM(i).Real();
        double sfmom = 0.0, lszmom = 0.0, lsfmom = 0.0, aszmom = 0.0, asfmom = 0.0;
        for (size_t t = 0; t < 2; ++t) {
            const char* seg = kSegments[t];
            // Summed over the segments of site k this is spfrac / smwseg, the site's first moment
            // per unit mass. The live flow below is instead built up from the site's zeroth moment
            // and its live fraction.
            const double ss = p.ssfrac[t][k] * p.spfrac[k] / (sc("SSFLOW") * smwseg);
            const double lss = p.lssfrac[t][k] * p.lsdpn[k] * (p.lspfrac[k] * szmom * sc("SZMOM")) / sc("LSSFLOW");
            const double lse = p.lsefrac[t][k] * p.lspfrac[k] * (szmom * sc("SZMOM")) / sc("LSEFLOW");
            const double ass = 1000.0 * (p.assfrac[t][k] * p.asdpn[k] * (p.aspfrac[k] * szmom));
            const double ase = 1e6 * (p.asefrac[t][k] * p.aspfrac[k] * szmom);
            Put(s.SSFRAC(seg, i), p.ssfrac[t][k]);
            Put(s.LSSFRAC(seg, i), p.lssfrac[t][k]);
            Put(s.LSEFRAC(seg, i), p.lsefrac[t][k]);
            Put(s.ASSFRAC(seg, i), p.assfrac[t][k]);
            Put(s.ASEFRAC(seg, i), p.asefrac[t][k]);
            Put(s.IN_F.POLSITESEG(seg, i, "SSFLOW"), ss);
            Put(s.IN_F.POLSITESEG(seg, i, "LSSFLOW"), lss);
            Put(s.IN_F.POLSITESEG(seg, i, "LSEFLOW"), lse);
            Put(s.IN_F.POLSITESEG(seg, i, "ASSFLOW"), ass);
            Put(s.IN_F.POLSITESEG(seg, i, "ASEFLOW"), ase);
            Put(s.SSFLOW(seg, i), ss * sc("SSFLOW") * per);
            Put(s.LSSFLOW(seg, i), lss * sc("LSSFLOW") * per);
            Put(s.LSEFLOW(seg, i), lse * sc("LSEFLOW") * per);
            Put(s.ASSFLOW(seg, i), ass * per / 1e6);
            Put(s.ASEFLOW(seg, i), ase * per / 1e9);
            // Adds over the sites for one segment, while sfmom further down adds over the segments
            // of one site. The two directions must not be swapped.
            sflowc[t] += 1000.0 * ss * sc("SSFLOW");
            flowOfSegment[t] += ss;
            sumSS += ss;
            // Reads back the flows just set, so the per-site sums match them exactly. The lines
            // that set the flows have to stay above.
            sfmom += s.SSFLOW(seg, i).Real();
            lszmom += s.LSEFLOW(seg, i).Real();
            lsfmom += s.LSSFLOW(seg, i).Real();
            aszmom += s.ASEFLOW(seg, i).Real();
            asfmom += s.ASSFLOW(seg, i).Real();
        }
        Put(s.SFMOM(i), sfmom);
        // The composite first moment is the sum of the sites' first moments, added once per site
        // after its segment loop is done.
        fmom += sfmom;
        Put(s.LSZMOM(i), lszmom);
        Put(s.LSFMOM(i), lsfmom);
        Put(s.ASZMOM(i), aszmom);
        Put(s.ASFMOM(i), asfmom);
    }
    Put(s.ZMOMC, zmomc);
    Put(s.SMOMC, smomc);
    Put(s.ZMOM, zmom);
    Put(s.FMOM, fmom);
    Put(s.SMOM, smom);
    Put(s.TMOM, tmom);
    Put(s.LCB, lcb);
    Put(s.LSMOM, lsmom);
    double mwseg = 0.0;
    for (size_t t = 0; t < 2; ++t) {
        const char* seg = kSegments[t];
        Put(s.SFLOWC(seg), sflowc[t]);
        // Names sites 1 and 2 outright, like the loop bounds above. A state with a third site
        // would need both changed.
        Put(s.SFLOW(seg), s.SSFLOW(seg, 1).Real() + s.SSFLOW(seg, 2).Real());
        // The fraction is weighted by segment flow, not by the sites' mass shares. Unguarded,
        // ETHYLENE has 0.02126 of 0.03085, about 0.6891, where weighting 0.8 and 0.5 by the shares
        // would give 0.68.
        Put(s.SFRAC(seg), flowOfSegment[t] / (eps + sumSS));
        mwseg += p.mwsegs[t] * s.SFRAC(seg).Real();
    }
    // First moment over zeroth, both summed over the sites: about 0.03085 / 2.5146e-5 = 1226.8,
    // not the 1400 that the mass shares would give. The guard is added to the sum in port units,
    // before the scales are applied; the 0.001 at either end cancels.
    const double dpn = 0.001 * sumSS / (eps + sumZ) * sc("SSFLOW") / sc("SZMOM") / 0.001;
    // The weight and z averages follow the same pattern one and two moments higher, so each
    // denominator is the numerator of the average before it.
    const double dpw = 0.001 * sumSM / (eps + sumSS) * sc("SSMOM") / sc("SSFLOW") / 0.001;
    const double dpz = 0.001 * sumTM / (eps + sumSM) * sc("STMOM") / sc("SSMOM") / 0.001;
    Put(s.MWSEG, mwseg);
    Put(s.DPN, dpn);
    Put(s.DPW, dpw);
    Put(s.DPZ, dpz);
    Put(s.PDI, dpw / dpn);
    Put(s.MWN, dpn * (mwseg + eps));
    Put(s.MWW, dpw * (mwseg + eps));
    Put(s.MWZ, dpz * (mwseg + eps));
    // Branches per 1000 segments, which is where the factor of 1000 comes from. It undoes the
    // division by 1000 made when each site's SLCB was set.
    Put(s.FLCB, 1000.0 * sumLCB / (eps + sumSS) * sc("SLCB") / sc("SSFLOW"));
}

TEST_F(PolymerAttributesTest, FeedWithTwoSitesHoldsAtItsHandState) {
    Stream& s = Build({"POLYMER_IN_STREAM=Yes", "VALIDPHASES=Liquid-Only", "POLYMERSTREAMATTS=Yes", "SENSORACTIVE=No"},
                      {{"Segments", kSegments},
                       {"SITES", {"2"}},
                       {"POLY-ATT", {"SZMOM", "SSFLOW", "SSMOM", "STMOM", "SLCB", "LSSFLOW", "LSEFLOW", "LSSMOM",
                                     "ASSFLOW", "ASEFLOW", "ASSMOM"}},
                       {"CATA-ATT", {"CPSFLOW", "CVSFLOW", "P0FLOW"}},
                       {"Polymer", {"HDPE"}},
                       {"Catalyst", {"TICL4"}}});
    // Sets the inlet and the stream's own values. The outlet and the submodel are copied from
    // these, so both have to wait until it is done.
    SiteFeedState(s, Sites{});
    // The outlet repeats the inlet; the liquid submodel holds the moments.
    for (QX_IntegerSetIter i(s.IN_F.SITES.v()); i.Next();) {
        // The loops go over the inlet's own sets, so an attribute added to the selection above is
        // copied without a change here. The hand state itself would still have to supply its
        // value.
        for (QX_StringSetIter a(s.IN_F.SITEATTS.v()); a.Next();)
            Put(s.OUT_P.POLSITE(i.v(), a.v()), s.IN_F.POLSITE(i.v(), a.v()).Real());
        for (QX_StringSetIter a(s.IN_F.CATSITEATTS.v()); a.Next();)
            Put(s.OUT_P.CATSITE(i.v(), a.v()), s.IN_F.CATSITE(i.v(), a.v()).Real());
        for (const char* t : kSegments)
            for (QX_StringSetIter a(s.IN_F.SITESEGATTS.v()); a.Next();)
                Put(s.OUT_P.POLSITESEG(t, i.v(), a.v()), s.IN_F.POLSITESEG(t, i.v(), a.v()).Real());
    }
    // The one catalyst attribute in this selection that has no site, so the loop over the sites
    // does not reach it.
    Put(s.OUT_P.CATSCALAR("CPSFLOW"), s.IN_F.CATSCALAR("CPSFLOW").Real());
    SubmodelMoments(s);
    // Per-site items run through the sites outside and the segments inside. In 238 the keys [2]
    // and [3] are thus the two segments of site 2, and 343[3] is PROPYLENE at site 2. Items that
    // sum over the sites, such as 236, are upset by a change at either one.
    ExpectHolds(s, {
                       {&s.SPFRAC(2), {"235[1]", "238[2]", "238[3]", "241[1]", "244[1]"}},
                       {&s.IN_F.POLSITE(1, "SZMOM"),
                        {"201[0]", "235[0]", "236", "247[0]", "247[1]", "248[0]", "248[1]", "249[0]", "250[0]",
                         "250[1]", "251[0]", "251[1]", "252[0]", "341[0]", "348"}},
                       {&s.MAX_SITES, {"256", "258"}},
                       {&s.RATE_CAT, {"340", "401", "403"}},
                       {&s.SSFLOW("PROPYLENE", 2), {"343[3]", "344[1]", "345[1]"}},
                   });
}

// A connected stream whose inlet holds a site feed's attributes derives each site's averages and
// fractions back. The sites share one segment make-up: the site's share derived from segment flows is
// then the share of mass the feed was given.
TEST_F(PolymerAttributesTest, ConnectedStreamDerivesTheSiteFeedsAverages) {
    Stream& s = Build({"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes", "IN_F.IsConnected=true"},
                      {{"Segments", kSegments},
                       {"SITES", {"2"}},
                       {"POLY-ATT", {"SZMOM", "SSFLOW", "SSMOM", "STMOM", "SLCB", "LSSFLOW", "LSEFLOW", "LSSMOM",
                                     "ASSFLOW", "ASEFLOW", "ASSMOM"}},
                       {"CATA-ATT", {"CPSFLOW", "CVSFLOW", "P0FLOW"}},
                       {"Polymer", {"HDPE"}},
                       {"Catalyst", {"TICL4"}}});
    Put(s.EPS, 0.0);
    // Not const like the state of the feed test, because the segment fractions are replaced before
    // use.
    Sites p;
    // With the default fractions site 1 would hold 0.01944 of 0.03085 of the segment flow, a share
    // of 0.630 against the 0.6 it was given, and the site's share would not come back. Equal
    // make-up gives both sites the same segment weight, which then cancels.
    p.ssfrac = {{0.8, 0.8}, {0.2, 0.2}};
    SiteFeedState(s, p);
    const std::map<std::string, double> r = Residuals(s);
    int checked = 0;
    for (const auto& [key, residual] : r) {
        // std::stoi stops at the bracket, so "283[1]" gives 283.
        const int n = std::stoi(key);
        // Picks the items that derive the averages and fractions. The other equations are left out
        // because this state does not prepare them: the outlet, for one, is never set in this
        // test.
        if ((n >= 283 && n <= 306) || n == 315 || n == 317) {
            EXPECT_NEAR(residual, 0.0, 1e-14) << key;
            ++checked;
        }
    }
    // Per site, of 283 to 306 as selected, twelve items once and five per segment; then 315, and 317 per site.
    EXPECT_EQ(checked, 2 * (12 + 5 * 2) + 1 + 2);
}

// A catalyst without polymer: the feed's site attributes from its fractions and initiator flows, the
// catalyst's flows per unit catalyst mass.
TEST_F(PolymerAttributesTest, CatalystFeedHoldsAtItsHandState) {
    Stream& s = Build({"CATALYST_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes"},
                      {{"SITES", {"1"}}, {"CATA-ATT", kCatalystAttributes}, {"Catalyst", {"TICL4"}}});
    auto sc = [&](const char* a) { return s.POLSCALES(a).Real(); };
    Put(s.IN_F.F, 2.0);
    Put(s.IN_F.Z("TICL4"), 0.01);
    Put(s.MWC("TICL4"), 189.68);
    // 0.01 * 2.0 * 189.68 = 3.7936. As with the polymer, the rate goes into RATE_CAT bare and into
    // the conversions with the guard added.
    const double rate = 0.01 * 2.0 * 189.68, per = rate + s.EPS.Real();
    Put(s.RATE_CAT, rate);
    Put(s.MAX_SITES, 0.002);
    // Holds references to the stream's own variables, so setting fraction or flow through a row
    // changes the stream. The last field tells whether the attribute sits on a site of the port or
    // on the catalyst as a whole.
    const struct {
        const char* a;
        QX_VarParam& fraction;
        QX_VarParam& flow;
        double value;
        bool site;
    } fractions[] = {{"CPSFLOW", s.CPSFRAC, s.CPSFLOW, 0.25, false},
                     {"CDSFLOW", s.CDSFRAC, s.CDSFLOW, 0.05, false},
                     {"CVSFLOW", s.CVSFRAC(1), s.CVSFLOW(1), 0.5, true},
                     {"CISFLOW", s.CISFRAC(1), s.CISFLOW(1), 0.2, true}};
    for (const auto& f : fractions) {
        // The cast gives both arms the same type, so that the conditional yields the port's
        // element itself and the Put below reaches it.
        QX_VarParam& port = f.site ? static_cast<QX_VarParam&>(s.IN_F.CATSITE(1, f.a)) : s.IN_F.CATSCALAR(f.a);
        Put(f.fraction, f.value);
        Put(port, f.value * 0.002 / sc(f.a));
        // For CPSFLOW the fraction gives 0.25 * 0.002 = 0.0005 per unit of catalyst mass, and the
        // flow is that times 3.7936, about 0.0018968.
        Put(f.flow, port.Real() * per * sc(f.a));
    }
    const struct {
        const char* a;
        QX_VarParam& flow;
    } initiators[] = {{"P0FLOW", s.P0FLOW(1)}, {"PT0FLOW", s.PT0FLOW(1)}, {"CIONFLOW", s.CIONFLOW(1)}};
    // Initiator flows are no fraction of MAX_SITES and are not multiplied by the catalyst's rate;
    // the port just holds 1e9 * 3e-9 = 3. The moves below confirm it: neither MAX_SITES nor
    // RATE_CAT upsets 187 to 189.
    for (const auto& f : initiators) {
        Put(f.flow, 3e-9);
        Put(s.IN_F.CATSITE(1, f.a), 1e9 * 3e-9);
    }
    for (QX_StringSetIter a(s.IN_F.CATATTS.v()); a.Next();)
        Put(s.OUT_P.CATSCALAR(a.v()), s.IN_F.CATSCALAR(a.v()).Real());
    for (QX_StringSetIter a(s.IN_F.CATSITEATTS.v()); a.Next();)
        Put(s.OUT_P.CATSITE(1, a.v()), s.IN_F.CATSITE(1, a.v()).Real());
    // The two lists do not overlap: MAX_SITES enters the four items that give the port its
    // attributes, and RATE_CAT the mass flow itself and the four flows made from it.
    ExpectHolds(s, {
                       {&s.MAX_SITES, {"183", "184", "185", "186"}},
                       {&s.RATE_CAT, {"194", "195", "196", "197", "198"}},
                       {&s.PT0FLOW(1), {"188"}},
                   });
}

// ---- mended faults -----------------------------------------------------------------------------

// With nothing selected the scales and port elements of the moments do not exist. Where a feed's
// attributes, the derived attributes of a connected inlet or a connected inlet's sensor would so leave
// the stream's composite or per-site moments without equations, both passes refuse, naming the
// zeroth moment (or the segment flow), and register nothing; with them selected the feed writes its
// moment and flows.
TEST_F(PolymerAttributesTest, MomentsTheSelectionsLeaveOutAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        Options options;
        std::vector<std::string> items;
        const char* refused = nullptr;   // what the refusal names, instead of items
    };
    // The refusal has to name the element in this exact form: the port's member, then the index. A
    // site element has the site number before the attribute.
    const char* zmom = "IN_F.POLSCALAR has no element \"ZMOM\"";
    const char* szmom = "IN_F.POLSITE has no element 1,\"SZMOM\"";
    // The refusal names what is still missing: with nothing selected that is the zeroth moment,
    // and once the moment is selected it is the segment flow. The one case that is accepted has
    // both. It sets no valid phases, and its moment ties are 414 to 416 where the liquid cases
    // have 408 to 410.
    const std::vector<Case> cases = {
        {"feed", {"POLYMER_IN_STREAM=Yes", "SENSORACTIVE=No"}, {{"Segments", {"ETHYLENE"}}}, {}, zmom},
        {"feed, no segment flows", {"POLYMER_IN_STREAM=Yes", "SENSORACTIVE=No"},
         {{"Segments", {"ETHYLENE"}}, {"POLY-ATT", {"ZMOM"}}}, {}, "IN_F.POLSEG has no element \"ETHYLENE\",\"SFLOW\""},
        {"feed sites", {"POLYMER_IN_STREAM=Yes", "SENSORACTIVE=No"}, {{"Segments", {"ETHYLENE"}}, {"SITES", {"1"}}}, {},
         szmom},
        {"feed, moment and flows", {"POLYMER_IN_STREAM=Yes", "SENSORACTIVE=No"},
         {{"Segments", {"ETHYLENE"}}, {"POLY-ATT", {"ZMOM", "SFLOW"}}},
         {"199", "200", "214", "215", "216", "217", "218", "219", "222", "414", "415", "416"}},
        {"feed, derived", {"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes"}, {{"Segments", {"ETHYLENE"}}}, {}, zmom},
        {"feed sites, derived", {"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes"},
         {{"Segments", {"ETHYLENE"}}, {"SITES", {"1"}}}, {}, szmom},
        {"connected, derived", {"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes", "IN_F.IsConnected=true"},
         {{"Segments", {"ETHYLENE"}}}, {}, zmom},
        {"connected sites, derived", {"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes", "IN_F.IsConnected=true"},
         {{"Segments", {"ETHYLENE"}}, {"SITES", {"1"}}}, {}, szmom},
        {"connected sites, derived, no segment flows",
         {"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes", "IN_F.IsConnected=true"},
         {{"Segments", {"ETHYLENE"}}, {"SITES", {"1"}}, {"POLY-ATT", {"SZMOM"}}}, {},
         "IN_F.POLSITESEG has no element \"ETHYLENE\",1,\"SSFLOW\""},
        {"sensor of a connected stream", {"POLYMER_IN_STREAM=Yes", "SENSORACTIVE=Yes", "IN_F.IsConnected=true"},
         {{"Segments", {"ETHYLENE"}}}, {}, zmom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused cases go through Make and Settle because Build expects both passes to
        // succeed.
        if (c.refused) {
            Stream& s = Make();
            // Settling still returns zero with these selections. The refusal belongs to the
            // equation passes that follow.
            EXPECT_EQ(Settle(s, kComponents, c.sets, c.options), 0);
            EXPECT_THAT(testing_support::Refusal(s, tessel::ports::kUnresolvedReference, "POLYMERSTREAM", c.refused),
                        IsEmpty());
            continue;
        }
        Stream& s = Build(c.sets, c.options);
        EXPECT_THAT(WrittenNames(s), ElementsAreArray(c.items));
    }
}

// Attributes selected in any case are the ones the kinds list: the stream's sets hold the kinds'
// spelling, and the same items are written as for the selection spelled as listed.
TEST_F(PolymerAttributesTest, AttributesSelectedInAnyCaseAreTheListedOnes) {
    const std::vector<std::string> derived = {"POLYMER_IN_STREAM=Yes", "VALIDPHASES=Liquid-Only", "POLYMERSTREAMATTS=Yes",
                                              "IN_F.IsConnected=true", "SENSORACTIVE=Yes"};
    Stream& listed = Build(derived, {{"Segments", kSegments}, {"POLY-ATT", {"ZMOM", "SFLOW", "SMOM", "LCB"}}});
    // The names are copied out before the second stream is built, so the comparison needs nothing
    // more from the first one.
    const std::vector<std::string> items = WrittenNames(listed);
    Stream& mixed = Build(derived, {{"Segments", kSegments}, {"POLY-ATT", {"zmom", "Sflow", "sMoM", "lcb"}}});
    auto texts = [](const KWValue& set) {
        std::vector<std::string> out;
        for (const KWValue::Member& m : set.members()) out.push_back(m.text);
        return out;
    };
    // The sets keep the order of selection. SFLOW is missing here because it is an attribute per
    // segment and goes into SEGATTS, checked next.
    EXPECT_THAT(texts(mixed.ATTS.v()), ::testing::ElementsAre("ZMOM", "SMOM", "LCB"));
    EXPECT_THAT(texts(mixed.SEGATTS.v()), ::testing::ElementsAre("SFLOW"));
    EXPECT_THAT(WrittenNames(mixed), ElementsAreArray(items));
    // Comparing the two streams alone would also pass if both had lost the same items. This makes
    // sure that the rows depending on the selected attributes are in the list.
    EXPECT_THAT(items, ::testing::IsSupersetOf({"320", "321 x2", "324", "329", "426", "427 x2", "428"}));
}

// Two polymer (catalyst) components give their mass flows one equation, summed; one gives the plain
// product; none gives none.
TEST_F(PolymerAttributesTest, OneMassFlowEquationWhateverTheComponents) {
    struct Case {
        std::vector<const char*> polymer;
        std::vector<std::string> programs;
    };
    // The expected texts also pin the form: a single component has no SumList around its product,
    // and two are summed in the order of the components.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"HDPE"}, {"Subtract RATE_POL Multiply Multiply IN_F.Z(\"HDPE\") IN_F.F MWC(\"HDPE\")"}},
        {{"HDPE", "HEXANE"},
         {"Subtract RATE_POL SumList Multiply Multiply IN_F.Z(\"HDPE\") IN_F.F MWC(\"HDPE\") Multiply Multiply "
          "IN_F.Z(\"HEXANE\") IN_F.F MWC(\"HEXANE\") EndList"}},
    };
    for (const Case& c : cases) {
        // The same names serve as polymer and as catalyst, so one list of expected texts covers
        // both equations. The site is selected along with them, since a catalyst without sites
        // writes none of these items.
        Stream& s = Build({"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes"},
                          {{"Segments", kSegments},
                           {"Polymer", c.polymer},
                           {"SITES", {"1"}},
                           {"Catalyst", c.polymer},
                           {"POLY-ATT", {"SZMOM", "SSFLOW"}}});
        EXPECT_THAT(Programs(s, "QX_Eqn319"), ElementsAreArray(c.programs));
        std::vector<std::string> catalyst;
        // Works on a copy of each text, as the left side is the only difference between the two
        // equations. Both names have eight letters, hence the 8. If RATE_POL were not found,
        // replace would throw.
        for (std::string p : c.programs) catalyst.push_back(p.replace(p.find("RATE_POL"), 8, "RATE_CAT"));
        EXPECT_THAT(Programs(s, "QX_Eqn340"), ElementsAreArray(catalyst));
    }
    // Components the inlet does not carry add nothing.
    Stream& s = Build({"POLYMER_IN_STREAM=Yes", "POLYMERSTREAMATTS=Yes"},
                      {{"Segments", kSegments}, {"Polymer", {"PVC"}}, {"POLY-ATT", {"ZMOM", "SFLOW"}}});
    // PVC is not among kComponents, so the mass flow has no term, and the equation is left out
    // instead of being written with an empty sum.
    EXPECT_THAT(Programs(s, "QX_Eqn319"), IsEmpty());
}

// A segment-weight call whose procedure cannot be allocated fails the writing pass.
TEST_F(PolymerAttributesTest, UnallocatableCallFailsThePass) {
    Stream& s = Make();
    ASSERT_EQ(Settle(s, kComponents, {"POLYMER_IN_STREAM=Yes"}, {{"Segments", kSegments}, {"POLY-ATT", {"ZMOM", "SFLOW"}}}),
              0);
    // The setting-up pass has to succeed first, with allocation still normal, so that the negative
    // result below can only come from the writing pass.
    ASSERT_GE(ztv::RunSetUpEquations(s), 0);
    // The threshold is the size of the segment-weight procedure. It is set just before the writing
    // pass and takes no stream, so it is not tied to this one.
    ztv::FailAllocationsFrom(sizeof(QXProc_PMOLWEIGHTS_SEG));
    int64_t buffer[4096];
    int64_t* p = buffer;
    int64_t* q = buffer;
    const int written = ztv::RunJacPattern(s, p, q, nullptr);
    // Switched off before the result is checked, so that a failing expectation cannot leave
    // allocation broken for the tests that run afterwards.
    ztv::FailAllocationsFrom(0);
    // A negative count is how a pass reports failure, the counterpart of the checks for zero or
    // more in Run.
    EXPECT_LT(written, 0);
}

}  // namespace
