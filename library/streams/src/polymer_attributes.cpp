// The polymer stream's attribute equations: the polymer branch's pass-through, the zero attributes of
// an unmatched inlet and a feed's attributes, without and with catalyst sites. The derived attributes
// are in polymer_attributes_derived.cpp, the catalyst-only branch and the moment ties in
// polymer_attributes_other.cpp.
#include <tuple>

#include "polymer_attributes.h"
#include "tessel/procedures/density.h"

using namespace tessel::streams;
using tessel::streams::polymer::Crosslinks;
using tessel::streams::polymer::EachCatalystSite;
using tessel::streams::polymer::EachPortAttributes;
using tessel::streams::polymer::Fragments;
using tessel::streams::polymer::Gate;
using tessel::streams::polymer::Has;
using tessel::streams::polymer::Initiators;
using tessel::streams::polymer::Key;
using tessel::streams::polymer::InletZero;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::kAttributeGroup;
using tessel::streams::polymer::OutletFromInlet;
using tessel::streams::polymer::Row;
using tessel::streams::polymer::Rows;
using tessel::streams::polymer::Scope;
using tessel::streams::polymer::SegmentGate;
using tessel::streams::polymer::SegmentWeight;
using tessel::streams::polymer::Unmatched;
using tessel::streams::polymer::Without;

namespace {

// The segment molecular weights from the property routines: one output element per segment.
void SegmentWeights(Items& w, int n, int32_t generator) {
    QX_POLYMERSTREAM& s = w.s;
    EquationWriter& e = w.e;
    const EquationWriter::Site site{.statement = generator, .mode = 0, .flag = 0, .list = &s.m_ComponentList};
    e.call<QXProc_PMOLWEIGHTS_SEG>(n, kAttributeGroup, site, [&](QX_DynamicProcExtensions& a) {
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

// The chain branches' frequency F from the inlet's branch attribute the row's gate names.
template <auto F>
void Branches(Items& w, S& s, const Row& r, Key) {
    const char* a = r.gate.attribute;
    w.eq(r.n, Subtract, Divide, s.*F, Multiply, 1000.0, Multiply, w.scale(a), Add, s.MWSEG, s.EPS, w.scalar(a));
}
// A segment's isomer flow, the gate's attribute, from its fraction F of the segment's flow.
template <auto F>
void Isomers(Items& w, S& s, const Row& r, Key k) {
    const char* a = r.gate.attribute;
    w.eq(r.n, Subtract, w.seg(k.segment, a), Divide, Multiply, 0.001, Multiply, w.at((s.*F).Find(k.segment)),
         w.at(s.SFLOWC.Find(k.segment)), w.scale(a));
}
// The sum of the segment flows.
auto SegmentFlows(Items& w, S& s) {
    return w.sum<QX_StringSetIter>(w.segments(), [&w, &s](const char* t) { return w.at(s.SFLOWC.Find(t)); });
}

constexpr Gate kLive{"LSFLOW", "LEFLOW"};

// A feed without sites, in the order written.
constexpr std::tuple kFeedRows{
    Row{215, {}, Scope::Once, SegmentWeight},
    Row{216, {}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, Subtract, 1, Multiply, Multiply, w.scale("ZMOM"), s.DPN, Multiply, s.MWSEG, w.scalar("ZMOM"));
        }},
    Row{217, {}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, Subtract, w.at(s.SFRAC.Find(k.segment)), Multiply, Multiply, w.scale("SFLOW"),
                 w.seg(k.segment, "SFLOW"), s.MWSEG);
        }},
    Row{218, {}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, Subtract, Divide, Multiply, 0.001, s.ZMOMC, w.scale("ZMOM"), w.scalar("ZMOM"));
        }},
    Row{219, {}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, Subtract, Divide, Multiply, 0.001, w.at(s.SFLOWC.Find(k.segment)), w.scale("SFLOW"),
                 w.seg(k.segment, "SFLOW"));
        }},
    Row{220, {"SMOM"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, Subtract, Multiply, 0.001, s.DPW, Multiply, 0.001, Multiply, Multiply, w.scalar("SMOM"),
                 w.scale("SMOM"), s.MWSEG);
        }},
    Row{221, {"SMOM"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, Subtract, Divide, s.SMOMC, w.scale("SMOM"), w.scalar("SMOM"));
        }},
    Row{222, Without("SMOM"), Scope::Once, [](Items& w, S& s, const Row& r, Key) { w.eq(r.n, Identity, s.SMOMC); }},
    Row{223, {"TMOM"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, Subtract, Divide, Multiply, Multiply, s.DPZ, w.scalar("SMOM"), w.scale("SMOM"), w.scale("TMOM"),
                 w.scalar("TMOM"));
        }},
    Row{224, {"LCB"}, Scope::Once, Branches<&S::FLCB>},
    Row{225, {"SCB"}, Scope::Once, Branches<&S::FSCB>},
    Row{226, {"FRAGFLOW"}, Scope::Once, Fragments},
    Row{227, {"HTHFLOW"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, Subtract, w.scalar("HTHFLOW"), Divide, Multiply, 0.001, Multiply, s.HTHFRAC, Subtract,
                 SegmentFlows(w, s), s.ZMOMC, w.scale("HTHFLOW"));
        }},
    Row{228, SegmentGate("CIS-FLOW"), Scope::Segments, Isomers<&S::CIS_FRAC>},
    Row{229, SegmentGate("TRANSFLO"), Scope::Segments, Isomers<&S::TRANSFRA>},
    Row{230, SegmentGate("TDBFLOW"), Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, Subtract, w.seg(k.segment, "TDBFLOW"), Divide, Multiply, 0.001, Multiply,
                 w.at(s.TDBFRAC.Find(k.segment)), SegmentFlows(w, s), w.scale("TDBFLOW"));
        }},
    Row{231, SegmentGate("XFLOW"), Scope::Segments, Crosslinks},
    Row{232, kLive, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, Subtract, w.seg(k.segment, "LSFLOW"), Divide, Multiply, Multiply, w.at(s.LSFRAC.Find(k.segment)),
                 s.LDPN, Multiply, Multiply, s.LPFRAC, w.scalar("ZMOM"), w.scale("ZMOM"), w.scale("LSFLOW"));
        }},
    Row{233, kLive, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            w.eq(r.n, Subtract, w.seg(k.segment, "LEFLOW"), Divide, Multiply, Multiply, w.at(s.LEFRAC.Find(k.segment)),
                 s.LPFRAC, Multiply, w.scalar("ZMOM"), w.scale("ZMOM"), w.scale("LEFLOW"));
        }},
    Row{234, {"LSMOM"}, Scope::Once,
        [](Items& w, S& s, const Row& r, Key) {
            w.eq(r.n, Subtract, w.scalar("LSMOM"), Divide, Multiply, Multiply, s.LDPN, s.LPFRAC, Multiply, Multiply,
                 w.scalar("ZMOM"), w.scale("ZMOM"), s.LDPW, w.scale("LSMOM"));
        }},
};

}  // namespace

// A stream with polymer: outlet from inlet for every key both ports carry; the zero attributes of a
// connected inlet the host left unmatched; a feed's attributes; then the derived ones.
void QX_POLYMERSTREAM::PolymerAttributes(EquationWriter& e) {
    Items w(e, *this);
    const bool distribution = Is(e.val(*DISTRIBUTION), "On");
    auto number = [&](QX_IntegerSetIter& it) { return e.val(it); };

    EachPortAttributes([&](const auto& a) {
        if (a.polymer && (distribution || !a.chains)) OutletFromInlet(w, a.polymer, a);
    });

    if (e.val(IN_F.m_IsConnected)) {
        // Zero attributes while the host has not matched the inlet's chains with its source's.
        auto zero = [&](bool sites) {
            EachPortAttributes([&](const auto& a) {
                const int n = sites ? a.siteZero : a.zero;
                if (n && (distribution || !a.chains)) InletZero(w, n, a);
            });
        };
        if (Empty(e.val(SITES))) {
            if (Unmatched(e, IN_F.POLSCALAR.Find("ZMOM"))) zero(false);
        } else {
            for (QX_IntegerSetIter j(QX_IntSetValue("1\"")); j.Next();)
                if (Unmatched(e, IN_F.POLSITE.Find(number(j), "SZMOM"))) zero(true);
        }
    } else {
        SegmentWeights(w, 214, 187835808);
        if (Empty(e.val(SITES))) FeedAttributes(w);
        else FeedSiteAttributes(w);
    }

    if (!Is(e.val(DERIVEDATTRIBUTES), "YES")) return;
    if (e.val(IN_F.m_IsConnected)) {
        SegmentWeights(w, 263, 187845440);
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
    EquationWriter& e = w.e;
    const QX_SetValue& segments = w.segments();
    const QX_SetValue& sites = w.sites();
    auto perSite = [&](auto&& item) {
        for (QX_IntegerSetIter i(sites); i.Next();) w([&](Items& feed) { item(feed, e.val(i)); });
    };
    auto perSiteAndSegment = [&](auto&& first, auto&& second) {
        for (QX_IntegerSetIter i(sites); i.Next();) {
            for (QX_StringSetIter t(segments); t.Next();) w([&](Items& feed) { first(feed, e.val(i), e.val(t)); });
            for (QX_StringSetIter t(segments); t.Next();) w([&](Items& feed) { second(feed, e.val(i), e.val(t)); });
        }
    };
    auto siteAttribute = [&](const char* a) { return Has(e, SITEATTS, a); };
    auto siteSegmentPair = [&](const char* a, const char* b) {
        return Has(e, SITESEGATTS, a) && Has(e, SITESEGATTS, b);
    };

    perSite([&](Items& feed, int i) {
        feed.eq(235, Subtract, feed.at(SPFRAC.Find(i)), Multiply, Multiply, feed.at(SDPN.Find(i)),
                feed.at(SMWSEG.Find(i)), Multiply, feed.site(i, "SZMOM"), feed.scale("SZMOM"));
    });
    w([&](Items& feed) {
        feed.eq(236, Subtract, ZMOMC, Multiply, 1000.0, Multiply, feed.siteSum("SZMOM"), feed.scale("SZMOM"));
    });
    for (QX_StringSetIter t(segments); t.Next();)
        w([&](Items& feed) {
            const char* s = e.val(t);
            feed.eq(237, Subtract, feed.at(SFLOWC.Find(s)), Multiply, 1000.0, Multiply,
                    feed.sum<QX_IntegerSetIter>(sites, [&feed, s](int k) { return feed.siteSeg(s, k, "SSFLOW"); }),
                    feed.scale("SSFLOW"));
        });
    for (QX_IntegerSetIter ii(sites); ii.Next();) {
        const int i = e.val(ii);
        for (QX_StringSetIter t(segments); t.Next();)
            w([&](Items& feed) {
                const char* s = e.val(t);
                feed.eq(238, Subtract, Multiply, feed.at(SSFRAC.Find(s, i)), feed.at(SPFRAC.Find(i)), Multiply,
                        Multiply, feed.siteSeg(s, i, "SSFLOW"), feed.scale("SSFLOW"), feed.at(SMWSEG.Find(i)));
            });
        w([&](Items& feed) {
            feed.eq(239, Subtract, feed.at(SMWSEG.Find(i)),
                    feed.sum<QX_StringSetIter>(segments, [&feed, this, i](const char* t) {
                        return feed.seq(Multiply, feed.at(MWSEGS.Find(t)), feed.at(SSFRAC.Find(t, i)));
                    }));
        });
    }
    if (siteAttribute("SSMOM")) {
        w([&](Items& feed) { feed.eq(240, Subtract, SMOMC, Multiply, feed.siteSum("SSMOM"), feed.scale("SSMOM")); });
        perSite([&](Items& feed, int i) {
            feed.eq(241, Subtract, Multiply, 0.001, Multiply, feed.at(SDPW.Find(i)), feed.at(SPFRAC.Find(i)), Multiply,
                    0.001, Multiply, Multiply, feed.site(i, "SSMOM"), feed.scale("SSMOM"), feed.at(SMWSEG.Find(i)));
        });
    } else {
        w([&](Items& feed) { feed.eq(242, Identity, SMOMC); });
    }
    if (siteAttribute("STMOM"))
        perSite([&](Items& feed, int i) {
            feed.eq(243, Subtract, Divide, Multiply, Multiply, feed.at(SDPZ.Find(i)), feed.site(i, "SSMOM"),
                    feed.scale("SSMOM"), feed.scale("STMOM"), feed.site(i, "STMOM"));
        });
    auto perMass = [&](int n, const char* a, auto& y, bool thousand) {
        perSite([&](Items& feed, int i) {
            auto denominator = feed.seq(Multiply, feed.scale(a), Add, feed.at(SMWSEG.Find(i)), feed.at(&EPS));
            auto ratio = feed.seq(Divide, Multiply, feed.at(y.Find(i)), feed.at(SPFRAC.Find(i)));
            feed.eq(n, Subtract, ratio, feed.times(thousand ? 1000.0 : 0.0, denominator), feed.site(i, a));
        });
    };
    if (siteAttribute("SLCB")) perMass(244, "SLCB", SFLCB, true);
    if (siteAttribute("SSCB")) perMass(245, "SSCB", SFSCB, true);
    if (siteAttribute("SATFLOW")) perMass(246, "SATFLOW", SATFRAC, false);
    if (siteSegmentPair("LSSFLOW", "LSEFLOW"))
        perSiteAndSegment(
            [&](Items& feed, int i, const char* s) {
                feed.eq(247, Subtract, feed.siteSeg(s, i, "LSSFLOW"), Divide, Multiply, Multiply,
                        feed.at(LSSFRAC.Find(s, i)), feed.at(LSDPN.Find(i)), Multiply, Multiply,
                        feed.at(LSPFRAC.Find(i)), feed.site(i, "SZMOM"), feed.scale("SZMOM"), feed.scale("LSSFLOW"));
            },
            [&](Items& feed, int i, const char* s) {
                feed.eq(248, Subtract, feed.siteSeg(s, i, "LSEFLOW"), Divide, Multiply, Multiply,
                        feed.at(LSEFRAC.Find(s, i)), feed.at(LSPFRAC.Find(i)), Multiply, feed.site(i, "SZMOM"),
                        feed.scale("SZMOM"), feed.scale("LSEFLOW"));
            });
    if (siteAttribute("LSSMOM"))
        perSite([&](Items& feed, int i) {
            feed.eq(249, Subtract, feed.site(i, "LSSMOM"), Divide, Multiply, Multiply, feed.at(LSDPN.Find(i)),
                    feed.at(LSPFRAC.Find(i)), Multiply, Multiply, feed.site(i, "SZMOM"), feed.scale("SZMOM"),
                    feed.at(LSDPW.Find(i)), feed.scale("LSSMOM"));
        });
    // The aggregate and dissociated polymer: fixed factors in place of scales.
    auto unscaled = [&](int n, const char* segmentFlow, const char* endFlow, const char* moment, auto& segmentFraction,
                        auto& endFraction, auto& dpn, auto& fraction, auto& dpw) {
        if (siteSegmentPair(segmentFlow, endFlow))
            perSiteAndSegment(
                [&](Items& feed, int i, const char* s) {
                    feed.eq(n, Subtract, feed.siteSeg(s, i, segmentFlow), Multiply, 1000.0, Multiply, Multiply,
                            feed.at(segmentFraction.Find(s, i)), feed.at(dpn.Find(i)), Multiply,
                            feed.at(fraction.Find(i)), feed.site(i, "SZMOM"));
                },
                [&](Items& feed, int i, const char* s) {
                    feed.eq(n + 1, Subtract, feed.siteSeg(s, i, endFlow), Multiply, 1e6, Multiply, Multiply,
                            feed.at(endFraction.Find(s, i)), feed.at(fraction.Find(i)), feed.site(i, "SZMOM"));
                });
        if (siteAttribute(moment))
            perSite([&](Items& feed, int i) {
                feed.eq(n + 2, Subtract, feed.site(i, moment), Multiply, Multiply, feed.at(dpn.Find(i)),
                        feed.at(fraction.Find(i)), Multiply, feed.site(i, "SZMOM"), feed.at(dpw.Find(i)));
            });
    };
    unscaled(250, "ASSFLOW", "ASEFLOW", "ASSMOM", ASSFRAC, ASEFRAC, ASDPN, ASPFRAC, ASDPW);
    unscaled(253, "DSSFLOW", "DSEFLOW", "DSSMOM", DSSFRAC, DSEFRAC, DSDPN, DSPFRAC, DSDPW);
    CatalystSites(w, 256);
    Initiators(w, 260);
}

// The catalyst's site attributes, fractions of MAX_SITES scaled: potential and dead sites, then the
// vacant and inhibited sites of every site.
void QX_POLYMERSTREAM::CatalystSites(Items& w, int n) {
    EachCatalystSite(w, n, [&](Items& sites, int k, const char* a, QX_Type*, QX_Type* fraction, auto attribute) {
        sites.eq(k, Subtract, attribute, Divide, Multiply, sites.at(fraction), MAX_SITES, sites.scale(a));
    });
}
