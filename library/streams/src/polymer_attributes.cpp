// The polymer stream's attribute equations: the polymer and catalyst branches and the moment ties,
// in the order the host takes them, with the tables of a feed's attributes, without and with catalyst
// sites, and of the sensor's moments. The derived and composite tables are in
// polymer_attributes_derived.cpp; the row forms and their one writer in polymer_attributes.h.
#include <tuple>

#include "polymer_attributes.h"
#include "tessel/procedures/density.h"

using namespace tessel::streams;
using tessel::streams::polymer::AtEachSite;
using tessel::streams::polymer::CatalystSiteRows;
using tessel::streams::polymer::Crosslinks;
using tessel::streams::polymer::EachCatalystSite;
using tessel::streams::polymer::EachPortAttributes;
using tessel::streams::polymer::Fragments;
using tessel::streams::polymer::Gate;
using tessel::streams::polymer::Initiators;
using tessel::streams::polymer::InletZero;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::kAggregate;
using tessel::streams::polymer::kDissociated;
using tessel::streams::polymer::Key;
using tessel::streams::polymer::kLive;
using tessel::streams::polymer::kSiteLive;
using tessel::streams::polymer::MassFlow;
using tessel::streams::polymer::NoSecondMoment;
using tessel::streams::polymer::OutletFromInlet;
using tessel::streams::polymer::Row;
using tessel::streams::polymer::Rows;
using tessel::streams::polymer::Scope;
using tessel::streams::polymer::SegmentGate;
using tessel::streams::polymer::SegmentWeight;
using tessel::streams::polymer::SiteSegmentWeight;
using tessel::streams::polymer::Unmatched;
using tessel::streams::polymer::Without;
// Everything here writes equations: the operators apply to members throughout.
using namespace tessel::expr;

namespace {

// The segment molecular weights from the property routines: one output element per segment.
void SegmentWeights(Items& w, tessel::frame::Statement row) {
    QX_POLYMERSTREAM& s = w.s;
    EquationWriter& e = w.e;
    e.call<QXProc_PMOLWEIGHTS_SEG>(row, &s.m_ComponentList, [&](QX_DynamicProcExtensions& a) {
        a.Argument();
        QX_StringSetIter t(e.val(s.SEGMENTS));
        a.SetDimensionSize(t.Elements());
        while (t.Next()) {
            if (QX_Type* mw = s.MWSEGS.Find(e.val(t))) a.Element(static_cast<QX_VarParam&>(*mw));
            else e.fail(tessel::ports::kUnresolvedReference);
        }
    });
}

using S = QX_POLYMERSTREAM;
using R = S::Statements;

// The chain branches' frequency F from the inlet's branch attribute the row names.
template <auto F>
void Branches(Items& w, S& s, const Row& r, Key) {
    const char* a = r.attribute;
    w.eq(r.n, s.*F / (1000.0 * (w.scale(a) * (s.MWSEG + s.EPS))) - w.scalar(a));
}
// A segment's isomer flow, the row's attribute, from its fraction F of the segment's flow.
template <auto F>
void Isomers(Items& w, S& s, const Row& r, Key k) {
    const char* a = r.attribute;
    w.eq(r.n,
         w.seg(k.segment, a) - 0.001 * (w.at((s.*F).Find(k.segment)) * w.at(s.SFLOWC.Find(k.segment))) / w.scale(a));
}
// The sum of the segment flows.
auto SegmentFlows(Items& w, S& s) {
    return w.sum<QX_StringSetIter>(w.segments(), [&w, &s](const char* t) { return w.at(s.SFLOWC.Find(t)); });
}

// The stream's moments from the inlet's, scaled: the zeroth, each segment's flow and the second; a
// feed's and an active sensor's alike.
void ZerothMoment(Items& w, S& s, const Row& r, Key) {
    w.eq(r.n, 0.001 * s.ZMOMC / w.scale("ZMOM") - w.scalar("ZMOM"));
}
void SegmentMoments(Items& w, S& s, const Row& r, Key k) {
    w.eq(r.n, 0.001 * w.at(s.SFLOWC.Find(k.segment)) / w.scale("SFLOW") - w.seg(k.segment, "SFLOW"));
}
void SecondMoment(Items& w, S& s, const Row& r, Key) {
    w.eq(r.n, s.SMOMC / w.scale("SMOM") - w.scalar("SMOM"));
}
// The same from the sums of the inlet's site attributes.
void SiteZerothMoment(Items& w, S& s, const Row& r, Key) {
    w.eq(r.n, s.ZMOMC - 1000.0 * (w.siteSum("SZMOM") * w.scale("SZMOM")));
}
void SiteSegmentMoments(Items& w, S& s, const Row& r, Key k) {
    const char* t = k.segment;
    w.eq(r.n, w.at(s.SFLOWC.Find(t)) - 1000.0 * (w.sum<QX_IntegerSetIter>(w.sites(), [&w, t](int j) {
                                           return w.siteSeg(t, j, "SSFLOW");
                                       }) * w.scale("SSFLOW")));
}
void SiteSecondMoment(Items& w, S& s, const Row& r, Key) {
    w.eq(r.n, s.SMOMC - w.siteSum("SSMOM") * w.scale("SSMOM"));
}

// A feed without sites, in the order written.
constexpr std::tuple kFeedRows{
    Row{R::FeedSegmentWeight, {}, Scope::Once, SegmentWeight},
    Row{R::FeedDPN, {}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, 1 - w.scale("ZMOM") * s.DPN * (s.MWSEG * w.scalar("ZMOM")));
        }},
    Row{R::FeedSFRAC, {}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, w.at(s.SFRAC.Find(k.segment)) - w.scale("SFLOW") * w.seg(k.segment, "SFLOW") * s.MWSEG);
        }},
    Row{R::FeedZMOM, {}, Scope::Once, ZerothMoment},
    Row{R::FeedSFLOW, {}, Scope::Segments, SegmentMoments},
    Row{R::FeedDPW, {"SMOM"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, 0.001 * s.DPW - 0.001 * (w.scalar("SMOM") * w.scale("SMOM") * s.MWSEG));
        }},
    Row{R::FeedSMOM, {"SMOM"}, Scope::Once, SecondMoment},
    Row{R::FeedNoSMOM, Without("SMOM"), Scope::Once, NoSecondMoment},
    Row{R::FeedTMOM, {"TMOM"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, s.DPZ * w.scalar("SMOM") * w.scale("SMOM") / w.scale("TMOM") - w.scalar("TMOM"));
        }},
    Row{R::FeedLCB, {"LCB"}, Scope::Once, Branches<&S::FLCB>, "LCB"},
    Row{R::FeedSCB, {"SCB"}, Scope::Once, Branches<&S::FSCB>, "SCB"},
    Row{R::FeedFRAGFLOW, {"FRAGFLOW"}, Scope::Once, Fragments},
    Row{R::FeedHTHFLOW, {"HTHFLOW"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, w.scalar("HTHFLOW") - 0.001 * (s.HTHFRAC * (SegmentFlows(w, s) - s.ZMOMC)) / w.scale("HTHFLOW"));
        }},
    Row{R::FeedCISFLOW, SegmentGate("CIS-FLOW"), Scope::Segments, Isomers<&S::CIS_FRAC>, "CIS-FLOW"},
    Row{R::FeedTRANSFLO, SegmentGate("TRANSFLO"), Scope::Segments, Isomers<&S::TRANSFRA>, "TRANSFLO"},
    Row{R::FeedTDBFLOW, SegmentGate("TDBFLOW"), Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, w.seg(k.segment, "TDBFLOW") -
                          0.001 * (w.at(s.TDBFRAC.Find(k.segment)) * SegmentFlows(w, s)) / w.scale("TDBFLOW"));
        }},
    Row{R::FeedXFLOW, SegmentGate("XFLOW"), Scope::Segments, Crosslinks},
    Row{R::FeedLSFLOW, kLive, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, w.seg(k.segment, "LSFLOW") - w.at(s.LSFRAC.Find(k.segment)) * s.LDPN *
                                                       (s.LPFRAC * w.scalar("ZMOM") * w.scale("ZMOM")) /
                                                       w.scale("LSFLOW"));
        }},
    Row{R::FeedLEFLOW, kLive, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, w.seg(k.segment, "LEFLOW") - w.at(s.LEFRAC.Find(k.segment)) * s.LPFRAC *
                                                       (w.scalar("ZMOM") * w.scale("ZMOM")) / w.scale("LEFLOW"));
        }},
    Row{R::FeedLSMOM, {"LSMOM"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, w.scalar("LSMOM") -
                          s.LDPN * s.LPFRAC * (w.scalar("ZMOM") * w.scale("ZMOM") * s.LDPW) / w.scale("LSMOM"));
        }},
};

// A site's branch frequency or atactic fraction Y per unit polymer mass, the row's attribute; the
// branches per thousand.
template <auto Y, bool Thousand>
void PerSiteMass(Items& w, S& s, const Row& r, Key k) {
    const char* a = r.attribute;
    const int i = k.site;
    auto denominator = w.times(Thousand ? 1000.0 : 0.0, w.scale(a) * (w.at(s.SMWSEG.Find(i)) + s.EPS));
    w.eq(r.n, w.at((s.*Y).Find(i)) * w.at(s.SPFRAC.Find(i)) / denominator - w.site(i, a));
}
// The aggregate and dissociated polymer carry fixed factors in place of scales: segment flows, the
// row's attribute, from the fraction SF, the chain length DP and the site's fraction PF.
template <auto SF, auto DP, auto PF>
void UnscaledSegments(Items& w, S& s, const Row& r, Key k) {
    const int i = k.site;
    w.eq(r.n,
         w.siteSeg(k.segment, i, r.attribute) - 1000.0 * (w.at((s.*SF).Find(k.segment, i)) * w.at((s.*DP).Find(i)) *
                                                          (w.at((s.*PF).Find(i)) * w.site(i, "SZMOM"))));
}
// End-segment flows, the row's attribute, from the fraction EF and the site's fraction PF.
template <auto EF, auto PF>
void UnscaledEnds(Items& w, S& s, const Row& r, Key k) {
    const int i = k.site;
    w.eq(r.n, w.siteSeg(k.segment, i, r.attribute) -
                  1e6 * (w.at((s.*EF).Find(k.segment, i)) * w.at((s.*PF).Find(i)) * w.site(i, "SZMOM")));
}
// The second moment, the row's attribute, from DP, PF and the weight-average length DW.
template <auto DP, auto PF, auto DW>
void UnscaledMoment(Items& w, S& s, const Row& r, Key k) {
    const int i = k.site;
    w.eq(r.n, w.site(i, r.attribute) -
                  w.at((s.*DP).Find(i)) * w.at((s.*PF).Find(i)) * (w.site(i, "SZMOM") * w.at((s.*DW).Find(i))));
}

// A feed with sites, in the order written.
constexpr std::tuple kFeedSiteRows{
    Row{R::FeedSPFRAC, {}, Scope::Sites,
        [](Items& w, S& s, const Row& r, Key k) {
            const int i = k.site;
            w.eq(r.n, w.at(s.SPFRAC.Find(i)) -
                          w.at(s.SDPN.Find(i)) * w.at(s.SMWSEG.Find(i)) * (w.site(i, "SZMOM") * w.scale("SZMOM")));
        }},
    Row{R::FeedSiteZMOM, {}, Scope::Once, SiteZerothMoment},
    Row{R::FeedSiteSFLOW, {}, Scope::Segments, SiteSegmentMoments},
    AtEachSite{std::tuple{
        Row{R::FeedSSFRAC, {}, Scope::Segments,
            [](Items& w, S& s, const Row& r, Key k) {
                const int i = k.site;
                w.eq(r.n, w.at(s.SSFRAC.Find(k.segment, i)) * w.at(s.SPFRAC.Find(i)) -
                              w.siteSeg(k.segment, i, "SSFLOW") * w.scale("SSFLOW") * w.at(s.SMWSEG.Find(i)));
            }},
        Row{R::FeedSMWSEG, {}, Scope::Once, SiteSegmentWeight},
    }},
    Row{R::FeedSiteSMOM, {"SSMOM"}, Scope::Once, SiteSecondMoment},
    Row{R::FeedSDPW, {"SSMOM"}, Scope::Sites,
        [](Items& w, S& s, const Row& r, Key k) {
            const int i = k.site;
            w.eq(r.n, 0.001 * (w.at(s.SDPW.Find(i)) * w.at(s.SPFRAC.Find(i))) -
                          0.001 * (w.site(i, "SSMOM") * w.scale("SSMOM") * w.at(s.SMWSEG.Find(i))));
        }},
    Row{R::FeedSiteNoSMOM, Without("SSMOM"), Scope::Once, NoSecondMoment},
    Row{R::FeedSTMOM, {"STMOM"}, Scope::Sites,
        [](Items& w, S& s, const Row& r, Key k) {
            const int i = k.site;
            w.eq(r.n,
                 w.at(s.SDPZ.Find(i)) * w.site(i, "SSMOM") * w.scale("SSMOM") / w.scale("STMOM") - w.site(i, "STMOM"));
        }},
    Row{R::FeedSLCB, {"SLCB"}, Scope::Sites, PerSiteMass<&S::SFLCB, true>, "SLCB"},
    Row{R::FeedSSCB, {"SSCB"}, Scope::Sites, PerSiteMass<&S::SFSCB, true>, "SSCB"},
    Row{R::FeedSATFLOW, {"SATFLOW"}, Scope::Sites, PerSiteMass<&S::SATFRAC, false>, "SATFLOW"},
    AtEachSite{std::tuple{
        Row{R::FeedLSSFLOW, kSiteLive, Scope::Segments,
            [](Items& w, S& s, const Row& r, Key k) {
                const int i = k.site;
                w.eq(r.n, w.siteSeg(k.segment, i, "LSSFLOW") -
                              w.at(s.LSSFRAC.Find(k.segment, i)) * w.at(s.LSDPN.Find(i)) *
                                  (w.at(s.LSPFRAC.Find(i)) * w.site(i, "SZMOM") * w.scale("SZMOM")) /
                                  w.scale("LSSFLOW"));
            }},
        Row{R::FeedLSEFLOW, kSiteLive, Scope::Segments,
            [](Items& w, S& s, const Row& r, Key k) {
                const int i = k.site;
                w.eq(r.n, w.siteSeg(k.segment, i, "LSEFLOW") -
                              w.at(s.LSEFRAC.Find(k.segment, i)) * w.at(s.LSPFRAC.Find(i)) *
                                  (w.site(i, "SZMOM") * w.scale("SZMOM")) / w.scale("LSEFLOW"));
            }},
    }},
    Row{R::FeedLSSMOM, {"LSSMOM"}, Scope::Sites,
        [](Items& w, S& s, const Row& r, Key k) {
            const int i = k.site;
            w.eq(r.n, w.site(i, "LSSMOM") - w.at(s.LSDPN.Find(i)) * w.at(s.LSPFRAC.Find(i)) *
                                                (w.site(i, "SZMOM") * w.scale("SZMOM") * w.at(s.LSDPW.Find(i))) /
                                                w.scale("LSSMOM"));
        }},
    AtEachSite{std::tuple{
        Row{R::FeedASSFLOW, kAggregate, Scope::Segments, UnscaledSegments<&S::ASSFRAC, &S::ASDPN, &S::ASPFRAC>,
            "ASSFLOW"},
        Row{R::FeedASEFLOW, kAggregate, Scope::Segments, UnscaledEnds<&S::ASEFRAC, &S::ASPFRAC>, "ASEFLOW"},
    }},
    Row{R::FeedASSMOM, {"ASSMOM"}, Scope::Sites, UnscaledMoment<&S::ASDPN, &S::ASPFRAC, &S::ASDPW>, "ASSMOM"},
    AtEachSite{std::tuple{
        Row{R::FeedDSSFLOW, kDissociated, Scope::Segments, UnscaledSegments<&S::DSSFRAC, &S::DSDPN, &S::DSPFRAC>,
            "DSSFLOW"},
        Row{R::FeedDSEFLOW, kDissociated, Scope::Segments, UnscaledEnds<&S::DSEFRAC, &S::DSPFRAC>, "DSEFLOW"},
    }},
    Row{R::FeedDSSMOM, {"DSSMOM"}, Scope::Sites, UnscaledMoment<&S::DSDPN, &S::DSPFRAC, &S::DSDPW>, "DSSMOM"},
};

// An active sensor's moments on a connected stream, without and with sites.
constexpr std::tuple kSensorRows{
    Row{R::SensorZMOM, {}, Scope::Once, ZerothMoment},
    Row{R::SensorSFLOW, {}, Scope::Segments, SegmentMoments},
    Row{R::SensorSMOM, {"SMOM"}, Scope::Once, SecondMoment},
    Row{R::SensorNoSMOM, Without("SMOM"), Scope::Once, NoSecondMoment},
};
constexpr std::tuple kSensorSiteRows{
    Row{R::SensorSiteZMOM, {}, Scope::Once, SiteZerothMoment},
    Row{R::SensorSiteSFLOW, {}, Scope::Segments, SiteSegmentMoments},
    Row{R::SensorSiteSMOM, {"SSMOM"}, Scope::Once, SiteSecondMoment},
    Row{R::SensorSiteNoSMOM, Without("SSMOM"), Scope::Once, NoSecondMoment},
};

// The rows of the moments' ties to a submodel: rows <C>ZMOM, <C>SFLOW and <C>SMOM of the table.
struct MomentRows {
    const tessel::frame::Statement &zeroth, &segments, &second;
};
#define QX_MOMENT_ROWS(C) MomentRows{R::C##ZMOM, R::C##SFLOW, R::C##SMOM}

// The property submodel each valid-phases choice ties the moments to, with the ties' rows.
template <auto Sub>
struct PhaseTie {
    const char* phases;
    MomentRows rows;
};
constexpr std::tuple kPhaseTies{
    PhaseTie<&S::PVAP>{"Vapor-Only", QX_MOMENT_ROWS(MomentsVapour)},
    PhaseTie<&S::PLIQ>{"Liquid-Only", QX_MOMENT_ROWS(MomentsLiquid)},
    PhaseTie<&S::PLIQW>{"Liquid-FreeWater", QX_MOMENT_ROWS(MomentsLiquidWater)},
    PhaseTie<&S::PFLASH2>{"Vapor-Liquid", QX_MOMENT_ROWS(MomentsFlash2)},
    PhaseTie<&S::PFLASH2W>{"Vapor-Liquid-FreeWater", QX_MOMENT_ROWS(MomentsFreeWater)},
    PhaseTie<&S::PFLASH3>{"Vapor-Liquid-Liquid", QX_MOMENT_ROWS(MomentsFlash3)},
};

// The stream's moments on a submodel's: the zeroth, the segment flows both carry, the second.
template <class Sub>
void MomentsOn(Items& w, const MomentRows& rows, Sub& sub) {
    QX_POLYMERSTREAM& s = w.s;
    EquationWriter& e = w.e;
    w([&](Items& moment) { moment.eq(rows.zeroth, sub.ZMOMC - s.ZMOMC); });
    for (QX_StringSetIter t(Common(e.val(sub.SEGMENTS), e.val(s.SEGMENTS))); t.Next();)
        w([&](Items& moment) {
            moment.eq(rows.segments, moment.at(sub.SFLOWC.Find(e.val(t))) - moment.at(s.SFLOWC.Find(e.val(t))));
        });
    w([&](Items& moment) { moment.eq(rows.second, sub.SMOMC - s.SMOMC); });
}

}  // namespace

// A stream with polymer: outlet from inlet for every key both ports carry; the zero attributes of a
// connected inlet the host left unmatched; a feed's attributes; then the derived ones.
void QX_POLYMERSTREAM::PolymerAttributes(EquationWriter& e) {
    Items w(e, *this);
    const bool distribution = Is(e.val(*DISTRIBUTION), "On");
    auto number = [&](QX_IntegerSetIter& it) { return e.val(it); };

    EachPortAttributes([&](const auto& a) {
        if (a.polymer && (distribution || !a.chains)) OutletFromInlet(w, *a.polymer, a);
    });

    if (e.val(IN_F.m_IsConnected)) {
        // Zero attributes while the host has not matched the inlet's chains with its source's.
        auto zero = [&](bool sites) {
            EachPortAttributes([&](const auto& a) {
                const tessel::frame::Statement* row = sites ? a.siteZero : a.zero;
                if (row && (distribution || !a.chains)) InletZero(w, *row, a);
            });
        };
        if (Empty(e.val(SITES))) {
            if (Unmatched(e, IN_F.POLSCALAR.Find("ZMOM"))) zero(false);
        } else {
            for (QX_IntegerSetIter j(QX_IntSetValue("1\"")); j.Next();)
                if (Unmatched(e, IN_F.POLSITE.Find(number(j), "SZMOM"))) zero(true);
        }
    } else {
        SegmentWeights(w, Statements::FeedSegmentWeights);
        if (Empty(e.val(SITES))) FeedAttributes(w);
        else FeedSiteAttributes(w);
    }

    if (!Is(e.val(DERIVEDATTRIBUTES), "YES")) return;
    if (e.val(IN_F.m_IsConnected)) {
        SegmentWeights(w, Statements::DerivedSegmentWeights);
        if (Empty(e.val(SITES))) DerivedAttributes(w);
        else DerivedSiteAttributes(w);
    }
    CompositeAttributes(w);
}

// A feed without sites: the inlet's moments and segment flows from the stream's averages and
// fractions, and the attributes selected.
void QX_POLYMERSTREAM::FeedAttributes(Items& w) { Rows{w}(kFeedRows); }

// A feed with catalyst sites: the inlet's site attributes from the stream's, the composite moments
// from the sites', and the catalyst's.
void QX_POLYMERSTREAM::FeedSiteAttributes(Items& w) {
    Rows{w, true}(kFeedSiteRows);
    CatalystSites(w, QX_CATALYST_SITE_ROWS(R, FeedSite));
    Initiators(w, QX_INITIATOR_ROWS(R, FeedSite));
}

// The catalyst's site attributes, fractions of MAX_SITES scaled: potential and dead sites, then the
// vacant and inhibited sites of every site.
void QX_POLYMERSTREAM::CatalystSites(Items& w, const CatalystSiteRows& rows) {
    EachCatalystSite(w, rows,
                     [&](Items& sites, const tessel::frame::Statement& k, const char* a, QX_Type*, QX_Type* fraction,
                         auto attribute) { sites.eq(k, attribute - sites.at(fraction) * MAX_SITES / sites.scale(a)); });
}

// The moments handed to the property submodel the valid phases choose (one at most) and to the
// sensor; an active sensor on a connected stream has them from the inlet's attributes.
void QX_POLYMERSTREAM::MomentTies(EquationWriter& e) {
    if (!Is(e.val(POLYMER_IN_STREAM), "Yes")) return;
    Items w(e, *this);
    const char* phases = e.val(VALIDPHASES);
    const bool open = Open(IN_F, e);
    auto tie = [&](const MomentRows& rows, auto& array) {
        if (auto* sub = ElementOne(array)) MomentsOn(w, rows, *sub);
    };
    std::apply(
        [&](const auto&... row) {
            auto one = [&]<auto Sub>(const PhaseTie<Sub>& t) {
                if (Is(phases, t.phases) && open) tie(t.rows, this->*Sub);
            };
            (one(row), ...);
        },
        kPhaseTies);

    if (!Is(e.val(SENSORACTIVE), "Yes")) return;
    tie(QX_MOMENT_ROWS(MomentsSensor), SSENSOR);
    if (open) return;
    if (Empty(e.val(SITES))) Rows{w}(kSensorRows);
    else Rows{w, true}(kSensorSiteRows);
}

// A stream of catalyst without polymer: pass-through, the zero attributes of an unmatched inlet, a
// feed's attributes, and the catalyst's mass flow and site flows.
void QX_POLYMERSTREAM::CatalystAttributes(EquationWriter& e) {
    if (!Is(e.val(CATALYST_IN_STREAM), "Yes") || Empty(e.val(SITES))) return;
    Items w(e, *this);
    EachPortAttributes([&](const auto& a) {
        if (a.catalyst) OutletFromInlet(w, *a.catalyst, a);
    });

    const bool connected = e.val(IN_F.m_IsConnected);
    if (connected) {
        EachPortAttributes([&](const auto& a) {
            if (a.elementZero) InletZero(w, *a.elementZero, a, true);
        });
    } else {
        CatalystSites(w, QX_CATALYST_SITE_ROWS(R, CatalystFeed));
        Initiators(w, QX_INITIATOR_ROWS(R, CatalystFeed));
    }

    if (!Is(e.val(DERIVEDATTRIBUTES), "YES")) return;
    if (connected) CatalystSites(w, QX_CATALYST_SITE_ROWS(R, CatalystDerived));
    MassFlow(w, Statements::CatalystMassFlow, RATE_CAT, CATALYST);
    // Scaled first, then per unit catalyst mass.
    EachCatalystSite(w, QX_CATALYST_SITE_ROWS(R, CatalystPerMass),
                     [&](Items& catalyst, const tessel::frame::Statement& n, const char* a, QX_Type* flow, QX_Type*,
                         auto attribute) {
                         catalyst.eq(n, catalyst.at(flow) / catalyst.scale(a) / (RATE_CAT + EPS) - attribute);
                     });
}
