// The polymer stream's derived attributes: averages and fractions from a connected inlet's moments
// and segment flows, then the composite attributes per unit polymer mass, without and with catalyst
// sites; with sites, the site, live, aggregate and dissociated polymer's.
#include <tuple>

#include "polymer_attributes.h"

using namespace tessel::streams;
using tessel::streams::polymer::AllSum;
using tessel::streams::polymer::AtEachSegment;
using tessel::streams::polymer::AtEachSite;
using tessel::streams::polymer::Average;
using tessel::streams::polymer::Crosslinks;
using tessel::streams::polymer::Dispersity;
using tessel::streams::polymer::EachCatalystSite;
using tessel::streams::polymer::EachSite;
using tessel::streams::polymer::Fraction;
using tessel::streams::polymer::Fragments;
using tessel::streams::polymer::Gate;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::kAggregate;
using tessel::streams::polymer::kDissociated;
using tessel::streams::polymer::Key;
using tessel::streams::polymer::kLive;
using tessel::streams::polymer::kSiteLive;
using tessel::streams::polymer::MassFlow;
using tessel::streams::polymer::OverSegments;
using tessel::streams::polymer::OverSites;
using tessel::streams::polymer::PerPolymerMass;
using tessel::streams::polymer::Plain;
using tessel::streams::polymer::Ratio;
using tessel::streams::polymer::Row;
using tessel::streams::polymer::Rows;
using tessel::streams::polymer::Scalar;
using tessel::streams::polymer::Scope;
using tessel::streams::polymer::SegmentGate;
using tessel::streams::polymer::SegmentShare;
using tessel::streams::polymer::SegmentWeight;
using tessel::streams::polymer::Share;
using tessel::streams::polymer::SiteSegmentWeight;
using tessel::streams::polymer::SitesSum;
using tessel::streams::polymer::SiteTotal;
using tessel::streams::polymer::Sum;
using tessel::streams::polymer::Total;
using tessel::streams::polymer::Weight;
// Everything here writes equations: the operators apply to members throughout.
using namespace tessel::expr;

namespace {

using S = QX_POLYMERSTREAM;
// A segment's isomer flow, the row's attribute, from its fraction F of the segment's flow, or of
// every segment's with All.
template <auto F, bool All>
void IsomerFlows(Items& w, S& s, const Row& r, Key k) {
    const char* t = k.segment;
    const char* a = r.attribute;
    auto tail = [&](auto base) {
        w.eq(r.n, w.seg(t, a) - w.at((s.*F).Find(t)) * base * w.scale("SFLOW") / w.scale(a));
    };
    if (All)
        tail(w.segSum("SFLOW"));
    else
        tail(w.seg(t, "SFLOW"));
}

// Without sites, in the order written.
constexpr std::tuple kDerivedRows{
    Row{264, {}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, w.at(s.SFRAC.Find(k.segment)) - w.seg(k.segment, "SFLOW") / w.segSum("SFLOW"));
        }},
    Row{265, {}, Scope::Once, SegmentWeight},
    Ratio<&S::DPN>{266, {}, 0.001, 0.001, Sum("SFLOW"), Scalar("ZMOM")},
    Ratio<&S::DPW>{267, {"SMOM"}, 0.001, 0.001, Scalar("SMOM"), Sum("SFLOW")},
    Ratio<&S::DPZ>{268, {"TMOM"}, 0.001, 0.001, Scalar("TMOM"), Scalar("SMOM")},
    Ratio<&S::FLCB>{269, {"LCB"}, 0.0, 1000.0, Scalar("LCB"), Sum("SFLOW")},
    Ratio<&S::FSCB>{270, {"SCB"}, 0.0, 1000.0, Scalar("SCB"), Sum("SFLOW")},
    Ratio<&S::LDPN>{271, kLive, 0.001, 0.001, Sum("LSFLOW"), Sum("LEFLOW")},
    Ratio<&S::LPFRAC>{272, kLive, 0.0, 0.0, Sum("LEFLOW"), Scalar("ZMOM")},
    Fraction<&S::LSFRAC>{273, kLive, "LSFLOW"},
    Fraction<&S::LEFRAC>{274, kLive, "LEFLOW"},
    Ratio<&S::LDPW>{275, {"LSMOM"}, 0.001, 0.001, Scalar("LSMOM"), Sum("LSFLOW")},
    Row{276, {"FRAGFLOW"}, Scope::Once, Fragments},
    Row{277, {"HTHFLOW"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, w.scalar("HTHFLOW") -
                          s.HTHFRAC * (w.segSum("SFLOW") * w.scale("SFLOW") - w.scalar("ZMOM") * w.scale("ZMOM")) /
                              w.scale("HTHFLOW"));
        }},
    Row{278, SegmentGate("CIS-FLOW"), Scope::Segments, IsomerFlows<&S::CIS_FRAC, false>, "CIS-FLOW"},
    Row{279, SegmentGate("TRANSFLO"), Scope::Segments, IsomerFlows<&S::TRANSFRA, false>, "TRANSFLO"},
    Row{280, SegmentGate("TDBFLOW"), Scope::Segments, IsomerFlows<&S::TDBFRAC, true>, "TDBFLOW"},
    Row{281, {"TRANSFLO", "CIS-FLOW", "XFLOW"}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            const char* t = k.segment;
            w.eq(r.n, -1.0 + (w.at(s.VINYLFRA.Find(t)) +
                              (w.at(s.CIS_FRAC.Find(t)) + w.at(s.TRANSFRA.Find(t)) +
                               w.at(s.XDENSITY.Find(t)) / (s.EPS + w.seg(t, "SFLOW")) / w.scale("SFLOW"))));
        }},
    Row{282, SegmentGate("XFLOW"), Scope::Segments, Crosslinks},
};
// With sites: each site's, its aggregate and dissociated polymer without scales (the odd constants
// are as stored), then the composite live polymer.
constexpr std::tuple kDerivedSiteRows{
    AtEachSite{std::tuple{
        Ratio<&S::SDPN>{283, {}, 0.001, 0.001, Sum("SSFLOW"), Scalar("SZMOM")},
        Share<&S::SPFRAC>{284, "SSFLOW"},
        Fraction<&S::SSFRAC>{285, {}, "SSFLOW"},
        Ratio<&S::SDPW>{286, {"SSMOM"}, 0.001, 0.001, Scalar("SSMOM"), Sum("SSFLOW")},
        Ratio<&S::SDPZ>{287, {"STMOM"}, 0.001, 0.001, Scalar("STMOM"), Scalar("SSMOM")},
        Ratio<&S::SFLCB>{288, {"SLCB"}, 0.0, 1000.0, Scalar("SLCB"), Sum("SSFLOW")},
        Ratio<&S::SFSCB>{289, {"SSCB"}, 0.0, 1000.0, Scalar("SSCB"), Sum("SSFLOW")},
        Ratio<&S::SATFRAC>{290, {"SATFLOW"}, 0.0, 0.0, Scalar("SATFLOW"), Sum("SSFLOW")},
        Ratio<&S::LSDPN>{291, kSiteLive, 0.001, 0.001, Sum("LSSFLOW"), Sum("LSEFLOW")},
        Ratio<&S::LSPFRAC>{292, kSiteLive, 0.0, 0.0, Sum("LSEFLOW"), Scalar("SZMOM")},
        Fraction<&S::LSSFRAC>{293, kSiteLive, "LSSFLOW"},
        Fraction<&S::LSEFRAC>{294, kSiteLive, "LSEFLOW"},
        Ratio<&S::LSDPW>{295, {"LSSMOM"}, 0.001, 0.001, Scalar("LSSMOM"), Sum("LSSFLOW")},
        Plain<&S::ASDPN>{296, kAggregate, 0.001, 0.9999999999999999, Sum("ASSFLOW"), Sum("ASEFLOW")},
        Plain<&S::ASPFRAC>{297, kAggregate, 0.0, 1.0000000000000002e-06, Sum("ASEFLOW"), Scalar("SZMOM")},
        Fraction<&S::ASSFRAC>{298, kAggregate, "ASSFLOW"},
        Fraction<&S::ASEFRAC>{299, kAggregate, "ASEFLOW"},
        Plain<&S::ASDPW>{300, {"ASSMOM"}, 0.001, 0.0, Scalar("ASSMOM"), Sum("ASSFLOW")},
        Plain<&S::DSDPN>{301, kDissociated, 0.001, 0.9999999999999999, Sum("DSSFLOW"), Sum("DSEFLOW")},
        Plain<&S::DSPFRAC>{302, kDissociated, 0.0, 1.0000000000000002e-06, Sum("DSEFLOW"), Scalar("SZMOM")},
        Fraction<&S::DSSFRAC>{303, kDissociated, "DSSFLOW"},
        Fraction<&S::DSEFRAC>{304, kDissociated, "DSEFLOW"},
        Plain<&S::DSDPW>{305, {"DSSMOM"}, 0.001, 0.0, Scalar("DSSMOM"), Sum("DSSFLOW")},
        Row{306, {}, Scope::Once, SiteSegmentWeight},
    }},
    AtEachSegment{std::tuple{
        Row{307, kSiteLive, Scope::Once, OverSites<&S::LEFLOW, &S::LSEFLOW>},
        Row{308, kSiteLive, Scope::Once, OverSites<&S::LSFLOW, &S::LSSFLOW>},
        Row{309, kSiteLive, Scope::Once, SegmentShare<&S::LSFRAC>, "LSSFLOW"},
        Row{310, kSiteLive, Scope::Once, SegmentShare<&S::LEFRAC>, "LSEFLOW"},
    }},
    Total<&S::LZMOM, &S::LEFLOW>{311, kSiteLive},
    Total<&S::LFMOM, &S::LSFLOW>{312, kSiteLive},
    Ratio<&S::LDPN>{313, kSiteLive, 0.001, 0.001, AllSum("LSSFLOW"), AllSum("LSEFLOW")},
    Ratio<&S::LPFRAC>{314, kSiteLive, 0.0, 0.0, AllSum("LSEFLOW"), SitesSum("SZMOM")},
};

// Without sites, after the polymer's mass flow; in the order written.
constexpr std::tuple kCompositeRows{
    Row{320, {}, Scope::Once, PerPolymerMass<&S::ZMOM>, "ZMOM"},
    Row{321, {}, Scope::Segments, PerPolymerMass<&S::SFLOW>, "SFLOW"},
    Total<&S::FMOM, &S::SFLOW>{322, {}},
    Average<&S::MWN, &S::MWSEG, &S::DPN>{323, {}},
    Row{324, {"SMOM"}, Scope::Once, PerPolymerMass<&S::SMOM>, "SMOM"},
    Dispersity<&S::PDI, &S::DPN, &S::DPW>{325, {"SMOM"}},
    Average<&S::MWW, &S::MWSEG, &S::DPW>{326, {"SMOM"}},
    Row{327, {"TMOM"}, Scope::Once, PerPolymerMass<&S::TMOM>, "TMOM"},
    Average<&S::MWZ, &S::MWSEG, &S::DPZ>{328, {"TMOM"}},
    Row{329, {"LCB"}, Scope::Once, PerPolymerMass<&S::LCB>, "LCB"},
    Row{330, {"SCB"}, Scope::Once, PerPolymerMass<&S::SCB>, "SCB"},
    Row{331, {"LSMOM"}, Scope::Once, PerPolymerMass<&S::LSMOM>, "LSMOM"},
    Average<&S::LMWW, &S::LMWSEG, &S::LDPW>{332, {"LSMOM"}},
    Dispersity<&S::LPDI, &S::LDPN, &S::LDPW>{333, {"LSMOM"}},
    Weight<&S::LMWSEG, &S::LSFRAC>{334, kLive},
    Row{335, kLive, Scope::Segments, PerPolymerMass<&S::LEFLOW>, "LEFLOW"},
    Total<&S::LZMOM, &S::LEFLOW>{336, kLive},
    Row{337, kLive, Scope::Segments, PerPolymerMass<&S::LSFLOW>, "LSFLOW"},
    Total<&S::LFMOM, &S::LSFLOW>{338, kLive},
    Average<&S::LMWN, &S::LMWSEG, &S::LDPN>{339, kLive},
};

// With sites, after the catalyst's mass flow; in the order written.
constexpr std::tuple kCompositeSiteRows{
    Row{341, {}, Scope::Sites, PerPolymerMass<&S::SZMOM>, "SZMOM"},
    SiteTotal<&S::ZMOM, &S::SZMOM>{342, {}},
    Row{343, {}, Scope::Pairs, PerPolymerMass<&S::SSFLOW>, "SSFLOW"},
    Row{344, {}, Scope::Segments, OverSites<&S::SFLOW, &S::SSFLOW>},
    Row{345, {}, Scope::Sites, OverSegments<&S::SFMOM, &S::SSFLOW>},
    SiteTotal<&S::FMOM, &S::SFMOM>{346, {}},
    Row{347, {}, Scope::Once, SegmentWeight},
    Ratio<&S::DPN>{348, {}, 0.001, 0.001, AllSum("SSFLOW"), SitesSum("SZMOM")},
    Average<&S::MWN, &S::MWSEG, &S::DPN>{349, {}},
    Row{350, {}, Scope::Segments, SegmentShare<&S::SFRAC>, "SSFLOW"},
    EachSite(Average<&S::SMWN, &S::SMWSEG, &S::SDPN>{351, {}}),
    Row{352, {"SSMOM"}, Scope::Sites, PerPolymerMass<&S::SSMOM>, "SSMOM"},
    EachSite(Dispersity<&S::SPDI, &S::SDPN, &S::SDPW>{353, {"SSMOM"}}),
    EachSite(Average<&S::SMWW, &S::SMWSEG, &S::SDPW>{354, {"SSMOM"}}),
    SiteTotal<&S::SMOM, &S::SSMOM>{355, {"SSMOM"}},
    Ratio<&S::DPW>{356, {"SSMOM"}, 0.001, 0.001, SitesSum("SSMOM"), AllSum("SSFLOW")},
    Average<&S::MWW, &S::MWSEG, &S::DPW>{357, {"SSMOM"}},
    Dispersity<&S::PDI, &S::DPN, &S::DPW>{358, {"SSMOM"}},
    Row{359, {"STMOM"}, Scope::Sites, PerPolymerMass<&S::STMOM>, "STMOM"},
    EachSite(Average<&S::SMWZ, &S::SMWSEG, &S::SDPZ>{360, {"STMOM"}}),
    SiteTotal<&S::TMOM, &S::STMOM>{361, {"STMOM"}},
    Ratio<&S::DPZ>{362, {"STMOM"}, 0.001, 0.001, SitesSum("STMOM"), SitesSum("SSMOM")},
    Average<&S::MWZ, &S::MWSEG, &S::DPZ>{363, {"STMOM"}},
};

// A kind of polymer's moments need its second moment selected beside its segment and end flows.
constexpr Gate kLSKind{.attribute = "LSSFLOW", .pair = "LSEFLOW", .with = "LSSMOM"},
    kASKind{.attribute = "ASSFLOW", .pair = "ASEFLOW", .with = "ASSMOM"},
    kDSKind{.attribute = "DSSFLOW", .pair = "DSEFLOW", .with = "DSSMOM"};

// With sites, after the composite moments, in the order written: branching and atactic segments per
// site, their composite, and the frequency or fraction; then the live polymer of each site (by the
// attributes' scales, with its composite second moment) and the aggregate and dissociated polymer
// (fixed factors): the second moment, the end-segment and segment flows, the moments and averages.
constexpr std::tuple kSiteRows{
    Row{364, {"SLCB"}, Scope::Sites, PerPolymerMass<&S::SLCB>, "SLCB"},
    SiteTotal<&S::LCB, &S::SLCB>{365, {"SLCB"}},
    Ratio<&S::FLCB>{366, {"SLCB"}, 0.0, 1000.0, SitesSum("SLCB"), AllSum("SSFLOW")},
    Row{367, {"SSCB"}, Scope::Sites, PerPolymerMass<&S::SSCB>, "SSCB"},
    SiteTotal<&S::SCB, &S::SSCB>{368, {"SSCB"}},
    Ratio<&S::FSCB>{369, {"SSCB"}, 0.0, 1000.0, SitesSum("SSCB"), AllSum("SSFLOW")},
    Row{370, {"SATFLOW"}, Scope::Sites, PerPolymerMass<&S::SATFLOW>, "SATFLOW"},
    SiteTotal<&S::ATFLOW, &S::SATFLOW>{371, {"SATFLOW"}},
    Ratio<&S::ATFRAC>{372, {"SATFLOW"}, 0.0, 0.0, SitesSum("SATFLOW"), AllSum("SSFLOW")},
    Row{373, kLSKind, Scope::Sites, PerPolymerMass<&S::LSSMOM>, "LSSMOM"},
    SiteTotal<&S::LSMOM, &S::LSSMOM>{374, kLSKind},
    EachSite(Dispersity<&S::LSPDI, &S::LSDPN, &S::LSDPW>{375, kLSKind}),
    EachSite(Average<&S::LSMWW, &S::LSMWSEG, &S::LSDPW>{376, kLSKind}),
    EachSite(Average<&S::LSMWN, &S::LSMWSEG, &S::LSDPN>{377, kSiteLive}),
    Row{378, kSiteLive, Scope::Pairs, PerPolymerMass<&S::LSEFLOW>, "LSEFLOW"},
    Row{379, kSiteLive, Scope::Pairs, PerPolymerMass<&S::LSSFLOW>, "LSSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::LSZMOM, &S::LSEFLOW>{380, kSiteLive},
        Total<&S::LSFMOM, &S::LSSFLOW>{381, kSiteLive},
        Weight<&S::LSMWSEG, &S::LSSFRAC>{382, kSiteLive},
    }},
    Row{383, kASKind, Scope::Sites, PerPolymerMass<&S::ASSMOM, 1000>, "ASSMOM"},
    EachSite(Dispersity<&S::ASPDI, &S::ASDPN, &S::ASDPW>{384, kASKind}),
    EachSite(Average<&S::ASMWW, &S::ASMWSEG, &S::ASDPW>{385, kASKind}),
    EachSite(Average<&S::ASMWN, &S::ASMWSEG, &S::ASDPN>{386, kAggregate}),
    Row{387, kAggregate, Scope::Pairs, PerPolymerMass<&S::ASEFLOW, 1000000000>, "ASEFLOW"},
    Row{388, kAggregate, Scope::Pairs, PerPolymerMass<&S::ASSFLOW, 1000000>, "ASSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::ASZMOM, &S::ASEFLOW>{389, kAggregate},
        Total<&S::ASFMOM, &S::ASSFLOW>{390, kAggregate},
        Weight<&S::ASMWSEG, &S::ASSFRAC>{391, kAggregate},
    }},
    Row{392, kDSKind, Scope::Sites, PerPolymerMass<&S::DSSMOM, 1000>, "DSSMOM"},
    EachSite(Dispersity<&S::DSPDI, &S::DSDPN, &S::DSDPW>{393, kDSKind}),
    EachSite(Average<&S::DSMWW, &S::DSMWSEG, &S::DSDPW>{394, kDSKind}),
    EachSite(Average<&S::DSMWN, &S::DSMWSEG, &S::DSDPN>{395, kDissociated}),
    Row{396, kDissociated, Scope::Pairs, PerPolymerMass<&S::DSEFLOW, 1000000000>, "DSEFLOW"},
    Row{397, kDissociated, Scope::Pairs, PerPolymerMass<&S::DSSFLOW, 1000000>, "DSSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::DSZMOM, &S::DSEFLOW>{398, kDissociated},
        Total<&S::DSFMOM, &S::DSSFLOW>{399, kDissociated},
        Weight<&S::DSMWSEG, &S::DSSFRAC>{400, kDissociated},
    }},
};

}  // namespace

// Without sites: from the inlet's moments and segment flows.
void QX_POLYMERSTREAM::DerivedAttributes(Items& w) { Rows{w}(kDerivedRows); }

// With sites: each site's averages and fractions from its moments and segment flows, then the
// composite live polymer and the catalyst's sites.
void QX_POLYMERSTREAM::DerivedSiteAttributes(Items& w) {
    Rows{w, true}(kDerivedSiteRows);
    CatalystSites(w, 315);
}

// The polymer's mass flow, then its composite attribute flows and averages: from the inlet's
// attributes per unit polymer mass without sites, from its site attributes with them.
void QX_POLYMERSTREAM::CompositeAttributes(Items& w) {
    MassFlow(w, 319, RATE_POL, POLYMER);
    if (Empty(w.sites())) {
        Rows{w}(kCompositeRows);
        return;
    }
    MassFlow(w, 340, RATE_CAT, CATALYST);
    Rows{w, true}(kCompositeSiteRows);
    SiteAttributes(w);
}

// With sites, after the composite moments; then the catalyst's site flows per unit catalyst mass.
void QX_POLYMERSTREAM::SiteAttributes(Items& w) {
    Rows{w, true}(kSiteRows);
    EachCatalystSite(w, 401, [&](Items& sitewise, int n, const char* a, QX_Type* flow, QX_Type*, auto attribute) {
        sitewise.eq(n, sitewise.at(flow) / (RATE_CAT + EPS) / sitewise.scale(a) - attribute);
    });
}
