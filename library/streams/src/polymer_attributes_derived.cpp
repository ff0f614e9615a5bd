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
using R = S::Statements;
// A segment's isomer flow, the row's attribute, from its fraction F of the segment's flow, or of
// every segment's with All.
template <auto F, bool All>
void IsomerFlows(Items& w, S& s, const Row& r, Key k) {
    // The three rows that use this template have Scope::Segments, so the key names one segment and
    // the function runs once per segment. A row moved to Scope::Once would have no segment here to
    // look up.
    const char* t = k.segment;
    // This name comes from the row's last field, for example "CIS-FLOW", and serves twice below:
    // it finds the segment's flow and the scale of that flow. A row that uses this template
    // therefore has to fill in that field, and with the same name its gate tests.
    const char* a = r.attribute;
    auto tail = [&](auto base) {
        // The equation is written as a difference that is zero when it holds. Flows are held
        // scaled, so base is multiplied by the SFLOW scale to get the real flow, then divided by
        // the isomer flow's own scale. With a fraction of 0.02, a base of 0.5 and scales of 1000
        // and 10, the scaled isomer flow is 0.02 * 0.5 * 1000 / 10 = 1.
        w.eq(r.n, w.seg(t, a) - w.at((s.*F).Find(t)) * base * w.scale("SFLOW") / w.scale(a));
    };
    // The choice is fixed per row by the template argument: the TDBFLOW row passes true, the
    // CIS-FLOW and TRANSFLO rows false. With segment flows of 6 and 4, equal scales and a fraction
    // of 0.1 for the first segment, its flow is 0.1 * 10 = 1 with All and 0.1 * 6 = 0.6 without.
    // It is a plain if, so both calls are compiled in either case, and tail takes base as auto to
    // accept whatever each one returns.
    if (All)
        tail(w.segSum("SFLOW"));
    else
        tail(w.seg(t, "SFLOW"));
}

// Without sites, in the order written.
constexpr std::tuple kDerivedRows{
    Row{R::DerivedSFRAC, {}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            // The segment's flow and the sum carry the same SFLOW scale, which cancels, so no
            // scale appears here, unlike in the isomer rows. Flows of 3 and 1 give fractions of
            // 0.75 and 0.25. The fractions add up to one because each segment is divided by the
            // same sum, which must not be zero.
            w.eq(r.n, w.at(s.SFRAC.Find(k.segment)) - w.seg(k.segment, "SFLOW") / w.segSum("SFLOW"));
        }},
    Row{R::DerivedSegmentWeight, {}, Scope::Once, SegmentWeight},
    Ratio<&S::DPN>{R::DerivedDPN, {}, 0.001, 0.001, Sum("SFLOW"), Scalar("ZMOM")},
    Ratio<&S::DPW>{R::DerivedDPW, {"SMOM"}, 0.001, 0.001, Scalar("SMOM"), Sum("SFLOW")},
    Ratio<&S::DPZ>{R::DerivedDPZ, {"TMOM"}, 0.001, 0.001, Scalar("TMOM"), Scalar("SMOM")},
    Ratio<&S::FLCB>{R::DerivedFLCB, {"LCB"}, 0.0, 1000.0, Scalar("LCB"), Sum("SFLOW")},
    Ratio<&S::FSCB>{R::DerivedFSCB, {"SCB"}, 0.0, 1000.0, Scalar("SCB"), Sum("SFLOW")},
    Ratio<&S::LDPN>{R::DerivedLDPN, kLive, 0.001, 0.001, Sum("LSFLOW"), Sum("LEFLOW")},
    Ratio<&S::LPFRAC>{R::DerivedLPFRAC, kLive, 0.0, 0.0, Sum("LEFLOW"), Scalar("ZMOM")},
    Fraction<&S::LSFRAC>{R::DerivedLSFRAC, kLive, "LSFLOW"},
    Fraction<&S::LEFRAC>{R::DerivedLEFRAC, kLive, "LEFLOW"},
    Ratio<&S::LDPW>{R::DerivedLDPW, {"LSMOM"}, 0.001, 0.001, Scalar("LSMOM"), Sum("LSFLOW")},
    Row{R::DerivedFRAGFLOW, {"FRAGFLOW"}, Scope::Once, Fragments},
    Row{R::DerivedHTHFLOW, {"HTHFLOW"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            // A linear chain of n segments has n - 1 links, so the segment flow less the chain
            // flow ZMOM is the flow of links that HTHFRAC applies to. SFLOW and ZMOM have separate
            // scales, so each is unscaled before the subtraction and the result is scaled again
            // for HTHFLOW. For example, sums of 5 and 2 with scales of 100 and 10 give 500 - 20 =
            // 480; a fraction of 0.05 makes 24, and a HTHFLOW scale of 10 makes 2.4.
            w.eq(r.n, w.scalar("HTHFLOW") -
                          s.HTHFRAC * (w.segSum("SFLOW") * w.scale("SFLOW") - w.scalar("ZMOM") * w.scale("ZMOM")) /
                              w.scale("HTHFLOW"));
        }},
    Row{R::DerivedCISFLOW, SegmentGate("CIS-FLOW"), Scope::Segments, IsomerFlows<&S::CIS_FRAC, false>, "CIS-FLOW"},
    Row{R::DerivedTRANSFLO, SegmentGate("TRANSFLO"), Scope::Segments, IsomerFlows<&S::TRANSFRA, false>, "TRANSFLO"},
    Row{R::DerivedTDBFLOW, SegmentGate("TDBFLOW"), Scope::Segments, IsomerFlows<&S::TDBFRAC, true>, "TDBFLOW"},
    Row{R::DerivedVINYLFRA, {"TRANSFLO", "CIS-FLOW", "XFLOW"}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            // One name selects the segment in all four members and in the SFLOW lookup, so the
            // balance below closes for each segment on its own.
            const char* t = k.segment;
            // Solved for VINYLFRA, this is one less the cis and trans fractions and the crosslinks
            // per segment. XDENSITY is divided by the scaled flow and then by its scale, which is
            // the same as dividing by the real flow. With XDENSITY 2, a scaled flow of 0.5 and a
            // scale of 100 that term is 0.04, so fractions of 0.5 and 0.36 leave 0.1. EPS is added
            // to the scaled flow, before the scale, and keeps the divisor from being zero when the
            // segment has no flow.
            w.eq(r.n, -1.0 + (w.at(s.VINYLFRA.Find(t)) +
                              (w.at(s.CIS_FRAC.Find(t)) + w.at(s.TRANSFRA.Find(t)) +
                               w.at(s.XDENSITY.Find(t)) / (s.EPS + w.seg(t, "SFLOW")) / w.scale("SFLOW"))));
        }},
    Row{R::DerivedXFLOW, SegmentGate("XFLOW"), Scope::Segments, Crosslinks},
};
// With sites: each site's, its aggregate and dissociated polymer without scales (the odd constants
// are as stored), then the composite live polymer.
constexpr std::tuple kDerivedSiteRows{
    AtEachSite{std::tuple{
        Ratio<&S::SDPN>{R::DerivedSDPN, {}, 0.001, 0.001, Sum("SSFLOW"), Scalar("SZMOM")},
        Share<&S::SPFRAC>{R::DerivedSPFRAC, "SSFLOW"},
        Fraction<&S::SSFRAC>{R::DerivedSSFRAC, {}, "SSFLOW"},
        Ratio<&S::SDPW>{R::DerivedSDPW, {"SSMOM"}, 0.001, 0.001, Scalar("SSMOM"), Sum("SSFLOW")},
        Ratio<&S::SDPZ>{R::DerivedSDPZ, {"STMOM"}, 0.001, 0.001, Scalar("STMOM"), Scalar("SSMOM")},
        Ratio<&S::SFLCB>{R::DerivedSFLCB, {"SLCB"}, 0.0, 1000.0, Scalar("SLCB"), Sum("SSFLOW")},
        Ratio<&S::SFSCB>{R::DerivedSFSCB, {"SSCB"}, 0.0, 1000.0, Scalar("SSCB"), Sum("SSFLOW")},
        Ratio<&S::SATFRAC>{R::DerivedSATFRAC, {"SATFLOW"}, 0.0, 0.0, Scalar("SATFLOW"), Sum("SSFLOW")},
        Ratio<&S::LSDPN>{R::DerivedLSDPN, kSiteLive, 0.001, 0.001, Sum("LSSFLOW"), Sum("LSEFLOW")},
        Ratio<&S::LSPFRAC>{R::DerivedLSPFRAC, kSiteLive, 0.0, 0.0, Sum("LSEFLOW"), Scalar("SZMOM")},
        Fraction<&S::LSSFRAC>{R::DerivedLSSFRAC, kSiteLive, "LSSFLOW"},
        Fraction<&S::LSEFRAC>{R::DerivedLSEFRAC, kSiteLive, "LSEFLOW"},
        Ratio<&S::LSDPW>{R::DerivedLSDPW, {"LSSMOM"}, 0.001, 0.001, Scalar("LSSMOM"), Sum("LSSFLOW")},
        Plain<&S::ASDPN>{R::DerivedASDPN, kAggregate, 0.001, 0.9999999999999999, Sum("ASSFLOW"), Sum("ASEFLOW")},
        Plain<&S::ASPFRAC>{R::DerivedASPFRAC, kAggregate, 0.0, 1.0000000000000002e-06, Sum("ASEFLOW"), Scalar("SZMOM")},
        Fraction<&S::ASSFRAC>{R::DerivedASSFRAC, kAggregate, "ASSFLOW"},
        Fraction<&S::ASEFRAC>{R::DerivedASEFRAC, kAggregate, "ASEFLOW"},
        Plain<&S::ASDPW>{R::DerivedASDPW, {"ASSMOM"}, 0.001, 0.0, Scalar("ASSMOM"), Sum("ASSFLOW")},
        Plain<&S::DSDPN>{R::DerivedDSDPN, kDissociated, 0.001, 0.9999999999999999, Sum("DSSFLOW"), Sum("DSEFLOW")},
        Plain<&S::DSPFRAC>{R::DerivedDSPFRAC, kDissociated, 0.0, 1.0000000000000002e-06, Sum("DSEFLOW"),
                           Scalar("SZMOM")},
        Fraction<&S::DSSFRAC>{R::DerivedDSSFRAC, kDissociated, "DSSFLOW"},
        Fraction<&S::DSEFRAC>{R::DerivedDSEFRAC, kDissociated, "DSEFLOW"},
        Plain<&S::DSDPW>{R::DerivedDSDPW, {"DSSMOM"}, 0.001, 0.0, Scalar("DSSMOM"), Sum("DSSFLOW")},
        Row{R::DerivedSMWSEG, {}, Scope::Once, SiteSegmentWeight},
    }},
    AtEachSegment{std::tuple{
        Row{R::DerivedLEFLOW, kSiteLive, Scope::Once, OverSites<&S::LEFLOW, &S::LSEFLOW>},
        Row{R::DerivedLSFLOW, kSiteLive, Scope::Once, OverSites<&S::LSFLOW, &S::LSSFLOW>},
        Row{R::DerivedSiteLSFRAC, kSiteLive, Scope::Once, SegmentShare<&S::LSFRAC>, "LSSFLOW"},
        Row{R::DerivedSiteLEFRAC, kSiteLive, Scope::Once, SegmentShare<&S::LEFRAC>, "LSEFLOW"},
    }},
    Total<&S::LZMOM, &S::LEFLOW>{R::DerivedLZMOM, kSiteLive},
    Total<&S::LFMOM, &S::LSFLOW>{R::DerivedLFMOM, kSiteLive},
    Ratio<&S::LDPN>{R::DerivedSiteLDPN, kSiteLive, 0.001, 0.001, AllSum("LSSFLOW"), AllSum("LSEFLOW")},
    Ratio<&S::LPFRAC>{R::DerivedSiteLPFRAC, kSiteLive, 0.0, 0.0, AllSum("LSEFLOW"), SitesSum("SZMOM")},
};

// Without sites, after the polymer's mass flow; in the order written.
constexpr std::tuple kCompositeRows{
    Row{R::CompositeZMOM, {}, Scope::Once, PerPolymerMass<&S::ZMOM>, "ZMOM"},
    Row{R::CompositeSFLOW, {}, Scope::Segments, PerPolymerMass<&S::SFLOW>, "SFLOW"},
    Total<&S::FMOM, &S::SFLOW>{R::CompositeFMOM, {}},
    Average<&S::MWN, &S::MWSEG, &S::DPN>{R::CompositeMWN, {}},
    Row{R::CompositeSMOM, {"SMOM"}, Scope::Once, PerPolymerMass<&S::SMOM>, "SMOM"},
    Dispersity<&S::PDI, &S::DPN, &S::DPW>{R::CompositePDI, {"SMOM"}},
    Average<&S::MWW, &S::MWSEG, &S::DPW>{R::CompositeMWW, {"SMOM"}},
    Row{R::CompositeTMOM, {"TMOM"}, Scope::Once, PerPolymerMass<&S::TMOM>, "TMOM"},
    Average<&S::MWZ, &S::MWSEG, &S::DPZ>{R::CompositeMWZ, {"TMOM"}},
    Row{R::CompositeLCB, {"LCB"}, Scope::Once, PerPolymerMass<&S::LCB>, "LCB"},
    Row{R::CompositeSCB, {"SCB"}, Scope::Once, PerPolymerMass<&S::SCB>, "SCB"},
    Row{R::CompositeLSMOM, {"LSMOM"}, Scope::Once, PerPolymerMass<&S::LSMOM>, "LSMOM"},
    Average<&S::LMWW, &S::LMWSEG, &S::LDPW>{R::CompositeLMWW, {"LSMOM"}},
    Dispersity<&S::LPDI, &S::LDPN, &S::LDPW>{R::CompositeLPDI, {"LSMOM"}},
    Weight<&S::LMWSEG, &S::LSFRAC>{R::CompositeLMWSEG, kLive},
    Row{R::CompositeLEFLOW, kLive, Scope::Segments, PerPolymerMass<&S::LEFLOW>, "LEFLOW"},
    Total<&S::LZMOM, &S::LEFLOW>{R::CompositeLZMOM, kLive},
    Row{R::CompositeLSFLOW, kLive, Scope::Segments, PerPolymerMass<&S::LSFLOW>, "LSFLOW"},
    Total<&S::LFMOM, &S::LSFLOW>{R::CompositeLFMOM, kLive},
    Average<&S::LMWN, &S::LMWSEG, &S::LDPN>{R::CompositeLMWN, kLive},
};

// With sites, after the catalyst's mass flow; in the order written.
constexpr std::tuple kCompositeSiteRows{
    Row{R::CompositeSiteSZMOM, {}, Scope::Sites, PerPolymerMass<&S::SZMOM>, "SZMOM"},
    SiteTotal<&S::ZMOM, &S::SZMOM>{R::CompositeSiteZMOM, {}},
    Row{R::CompositeSiteSSFLOW, {}, Scope::Pairs, PerPolymerMass<&S::SSFLOW>, "SSFLOW"},
    Row{R::CompositeSiteSFLOW, {}, Scope::Segments, OverSites<&S::SFLOW, &S::SSFLOW>},
    Row{R::CompositeSiteSFMOM, {}, Scope::Sites, OverSegments<&S::SFMOM, &S::SSFLOW>},
    SiteTotal<&S::FMOM, &S::SFMOM>{R::CompositeSiteFMOM, {}},
    Row{R::CompositeSiteMWSEG, {}, Scope::Once, SegmentWeight},
    Ratio<&S::DPN>{R::CompositeSiteDPN, {}, 0.001, 0.001, AllSum("SSFLOW"), SitesSum("SZMOM")},
    Average<&S::MWN, &S::MWSEG, &S::DPN>{R::CompositeSiteMWN, {}},
    Row{R::CompositeSiteSFRAC, {}, Scope::Segments, SegmentShare<&S::SFRAC>, "SSFLOW"},
    EachSite(Average<&S::SMWN, &S::SMWSEG, &S::SDPN>{R::CompositeSiteSMWN, {}}),
    Row{R::CompositeSiteSSMOM, {"SSMOM"}, Scope::Sites, PerPolymerMass<&S::SSMOM>, "SSMOM"},
    EachSite(Dispersity<&S::SPDI, &S::SDPN, &S::SDPW>{R::CompositeSiteSPDI, {"SSMOM"}}),
    EachSite(Average<&S::SMWW, &S::SMWSEG, &S::SDPW>{R::CompositeSiteSMWW, {"SSMOM"}}),
    SiteTotal<&S::SMOM, &S::SSMOM>{R::CompositeSiteSMOM, {"SSMOM"}},
    Ratio<&S::DPW>{R::CompositeSiteDPW, {"SSMOM"}, 0.001, 0.001, SitesSum("SSMOM"), AllSum("SSFLOW")},
    Average<&S::MWW, &S::MWSEG, &S::DPW>{R::CompositeSiteMWW, {"SSMOM"}},
    Dispersity<&S::PDI, &S::DPN, &S::DPW>{R::CompositeSitePDI, {"SSMOM"}},
    Row{R::CompositeSiteSTMOM, {"STMOM"}, Scope::Sites, PerPolymerMass<&S::STMOM>, "STMOM"},
    EachSite(Average<&S::SMWZ, &S::SMWSEG, &S::SDPZ>{R::CompositeSiteSMWZ, {"STMOM"}}),
    SiteTotal<&S::TMOM, &S::STMOM>{R::CompositeSiteTMOM, {"STMOM"}},
    Ratio<&S::DPZ>{R::CompositeSiteDPZ, {"STMOM"}, 0.001, 0.001, SitesSum("STMOM"), SitesSum("SSMOM")},
    Average<&S::MWZ, &S::MWSEG, &S::DPZ>{R::CompositeSiteMWZ, {"STMOM"}},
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
    Row{R::SiteSLCB, {"SLCB"}, Scope::Sites, PerPolymerMass<&S::SLCB>, "SLCB"},
    SiteTotal<&S::LCB, &S::SLCB>{R::SiteLCB, {"SLCB"}},
    Ratio<&S::FLCB>{R::SiteFLCB, {"SLCB"}, 0.0, 1000.0, SitesSum("SLCB"), AllSum("SSFLOW")},
    Row{R::SiteSSCB, {"SSCB"}, Scope::Sites, PerPolymerMass<&S::SSCB>, "SSCB"},
    SiteTotal<&S::SCB, &S::SSCB>{R::SiteSCB, {"SSCB"}},
    Ratio<&S::FSCB>{R::SiteFSCB, {"SSCB"}, 0.0, 1000.0, SitesSum("SSCB"), AllSum("SSFLOW")},
    Row{R::SiteSATFLOW, {"SATFLOW"}, Scope::Sites, PerPolymerMass<&S::SATFLOW>, "SATFLOW"},
    SiteTotal<&S::ATFLOW, &S::SATFLOW>{R::SiteATFLOW, {"SATFLOW"}},
    Ratio<&S::ATFRAC>{R::SiteATFRAC, {"SATFLOW"}, 0.0, 0.0, SitesSum("SATFLOW"), AllSum("SSFLOW")},
    Row{R::SiteLSSMOM, kLSKind, Scope::Sites, PerPolymerMass<&S::LSSMOM>, "LSSMOM"},
    SiteTotal<&S::LSMOM, &S::LSSMOM>{R::SiteLSMOM, kLSKind},
    EachSite(Dispersity<&S::LSPDI, &S::LSDPN, &S::LSDPW>{R::SiteLSPDI, kLSKind}),
    EachSite(Average<&S::LSMWW, &S::LSMWSEG, &S::LSDPW>{R::SiteLSMWW, kLSKind}),
    EachSite(Average<&S::LSMWN, &S::LSMWSEG, &S::LSDPN>{R::SiteLSMWN, kSiteLive}),
    Row{R::SiteLSEFLOW, kSiteLive, Scope::Pairs, PerPolymerMass<&S::LSEFLOW>, "LSEFLOW"},
    Row{R::SiteLSSFLOW, kSiteLive, Scope::Pairs, PerPolymerMass<&S::LSSFLOW>, "LSSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::LSZMOM, &S::LSEFLOW>{R::SiteLSZMOM, kSiteLive},
        Total<&S::LSFMOM, &S::LSSFLOW>{R::SiteLSFMOM, kSiteLive},
        Weight<&S::LSMWSEG, &S::LSSFRAC>{R::SiteLSMWSEG, kSiteLive},
    }},
    Row{R::SiteASSMOM, kASKind, Scope::Sites, PerPolymerMass<&S::ASSMOM, 1000>, "ASSMOM"},
    EachSite(Dispersity<&S::ASPDI, &S::ASDPN, &S::ASDPW>{R::SiteASPDI, kASKind}),
    EachSite(Average<&S::ASMWW, &S::ASMWSEG, &S::ASDPW>{R::SiteASMWW, kASKind}),
    EachSite(Average<&S::ASMWN, &S::ASMWSEG, &S::ASDPN>{R::SiteASMWN, kAggregate}),
    Row{R::SiteASEFLOW, kAggregate, Scope::Pairs, PerPolymerMass<&S::ASEFLOW, 1000000000>, "ASEFLOW"},
    Row{R::SiteASSFLOW, kAggregate, Scope::Pairs, PerPolymerMass<&S::ASSFLOW, 1000000>, "ASSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::ASZMOM, &S::ASEFLOW>{R::SiteASZMOM, kAggregate},
        Total<&S::ASFMOM, &S::ASSFLOW>{R::SiteASFMOM, kAggregate},
        Weight<&S::ASMWSEG, &S::ASSFRAC>{R::SiteASMWSEG, kAggregate},
    }},
    Row{R::SiteDSSMOM, kDSKind, Scope::Sites, PerPolymerMass<&S::DSSMOM, 1000>, "DSSMOM"},
    EachSite(Dispersity<&S::DSPDI, &S::DSDPN, &S::DSDPW>{R::SiteDSPDI, kDSKind}),
    EachSite(Average<&S::DSMWW, &S::DSMWSEG, &S::DSDPW>{R::SiteDSMWW, kDSKind}),
    EachSite(Average<&S::DSMWN, &S::DSMWSEG, &S::DSDPN>{R::SiteDSMWN, kDissociated}),
    Row{R::SiteDSEFLOW, kDissociated, Scope::Pairs, PerPolymerMass<&S::DSEFLOW, 1000000000>, "DSEFLOW"},
    Row{R::SiteDSSFLOW, kDissociated, Scope::Pairs, PerPolymerMass<&S::DSSFLOW, 1000000>, "DSSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::DSZMOM, &S::DSEFLOW>{R::SiteDSZMOM, kDissociated},
        Total<&S::DSFMOM, &S::DSSFLOW>{R::SiteDSFMOM, kDissociated},
        Weight<&S::DSMWSEG, &S::DSSFRAC>{R::SiteDSMWSEG, kDissociated},
    }},
};

}  // namespace

// Without sites: from the inlet's moments and segment flows.
void QX_POLYMERSTREAM::DerivedAttributes(Items& w) { Rows{w}(kDerivedRows); }

// With sites: each site's averages and fractions from its moments and segment flows, then the
// composite live polymer and the catalyst's sites.
void QX_POLYMERSTREAM::DerivedSiteAttributes(Items& w) {
    // LDPN, LPFRAC, LSFRAC and LEFRAC have a row in this table and in kDerivedRows, so a stream
    // should get this function or DerivedAttributes, not both. SDPN, SDPW, SDPZ and SMWSEG, which
    // the per-site averages in kCompositeSiteRows take as arguments, are related to the inlet
    // here; removing their rows would affect those averages too.
    Rows{w, true}(kDerivedSiteRows);
    // The macro receives the alias R and a bare name prefix, so statements renamed away from
    // DerivedSite need a change here as well. SiteAttributes passes the prefix SitePerMass, which
    // keeps its equations apart from these.
    CatalystSites(w, QX_CATALYST_SITE_ROWS(R, DerivedSite));
}

// The polymer's mass flow, then its composite attribute flows and averages: from the inlet's
// attributes per unit polymer mass without sites, from its site attributes with them.
void QX_POLYMERSTREAM::CompositeAttributes(Items& w) {
    // This stands before the branch because both tables state their flows per unit polymer mass
    // and so depend on RATE_POL.
    MassFlow(w, Statements::CompositePolymerMass, RATE_POL, POLYMER);
    // The set of sites decides which level the composites are built from. With no sites, rows of
    // Scope::Sites would have nothing to run over and totals such as ZMOM from SZMOM would have no
    // terms, so a separate table takes ZMOM and SFLOW directly.
    if (Empty(w.sites())) {
        // The averages here use MWSEG, DPN, DPW and DPZ, which this table does not define: without
        // sites their rows are in kDerivedRows. With sites those rows are in kCompositeSiteRows
        // instead.
        Rows{w}(kCompositeRows);
        // ZMOM, SFLOW, FMOM, MWN and others have rows in both composite tables, so going on from
        // here would write a second equation for the same attribute.
        return;
    }
    // RATE_CAT is the divisor for the site flows that SiteAttributes writes at the end, so its
    // equation belongs to this branch only.
    MassFlow(w, Statements::CompositeCatalystMass, RATE_CAT, CATALYST);
    // Composite averages are ratios of totals over the sites, not means of the site averages. If
    // one site has 200 segments in 2 chains and another 900 in 3, the site averages are 100 and
    // 300, but DPN is 1100 / 5 = 220.
    Rows{w, true}(kCompositeSiteRows);
    // SiteAttributes does not test for sites itself; it relies on the check above and on the
    // catalyst's mass flow written before it.
    SiteAttributes(w);
}

// With sites, after the composite moments; then the catalyst's site flows per unit catalyst mass.
void QX_POLYMERSTREAM::SiteAttributes(Items& w) {
    // The gates follow what each average is built from. LSPDI and LSMWW need LSDPW, which exists
    // only with LSSMOM, so they use kLSKind; LSMWN needs only LSDPN and stays available under
    // kSiteLive without the second moment. The aggregate and dissociated rows repeat this pattern
    // with kASKind and kDSKind, so a new average should take the gate of its most demanding input.
    Rows{w, true}(kSiteRows);
    // The callback writes through the items it is handed, not through w, and captures by reference
    // to reach RATE_CAT and EPS. The statement, the attribute's name, its flow and its per-mass
    // value arrive together, so one body serves each catalyst site attribute.
    EachCatalystSite(w, QX_CATALYST_SITE_ROWS(R, SitePerMass),
                     [&](Items& sitewise, const tessel::frame::Statement& n, const char* a, QX_Type* flow, QX_Type*,
                         auto attribute) {
                         // The flow is divided by the catalyst's mass flow and then by the
                         // attribute's scale, and the result must equal the attribute. A flow of
                         // 6, a rate of 3 and a scale of 0.5 give 4, leaving aside the small
                         // effect of EPS, which keeps the divisor from being zero when no catalyst
                         // flows. CatalystAttributes divides by the scale first: the value is the
                         // same, but the expression is built in another order.
                         sitewise.eq(n, sitewise.at(flow) / (RATE_CAT + EPS) / sitewise.scale(a) - attribute);
                     });
}
