// The polymer stream's attribute equations: the polymer branch's pass-through, the zero attributes of
// an unmatched inlet and a feed's attributes, without and with catalyst sites. The derived attributes
// are in polymer_attributes_derived.cpp, the catalyst-only branch and the moment ties in
// polymer_attributes_other.cpp.
#include "polymer_attributes.h"
#include "tessel/procedures/density.h"

using namespace tessel::streams;
using tessel::streams::polymer::EachCatalystSite;
using tessel::streams::polymer::EachPortAttributes;
using tessel::streams::polymer::Has;
using tessel::streams::polymer::Initiators;
using tessel::streams::polymer::InletZero;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::kAttributeGroup;
using tessel::streams::polymer::OutletFromInlet;
using tessel::streams::polymer::Unmatched;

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
void QX_POLYMERSTREAM::FeedAttributes(Items& w) {
    EquationWriter& e = w.e;
    const QX_SetValue& segments = w.segments();
    auto each = [&](auto&& item) {
        for (QX_StringSetIter t(segments); t.Next();) w([&](Items& feed) { item(feed, e.val(t)); });
    };
    auto attribute = [&](const char* a) { return Has(e, ATTS, a); };
    auto segmentAttribute = [&](const char* a) { return Has(e, SEGATTS, a); };

    w([&](Items& feed) {
        feed.eq(215, Subtract, MWSEG, feed.sum<QX_StringSetIter>(segments, [&](const char* t) {
            return feed.seq(Multiply, feed.at(MWSEGS.Find(t)), feed.at(SFRAC.Find(t)));
        }));
    });
    w([&](Items& feed) {
        feed.eq(216, Subtract, 1, Multiply, Multiply, feed.scale("ZMOM"), DPN, Multiply, MWSEG, feed.scalar("ZMOM"));
    });
    each([&](Items& segment, const char* t) {
        segment.eq(217, Subtract, segment.at(SFRAC.Find(t)), Multiply, Multiply, segment.scale("SFLOW"),
                   segment.seg(t, "SFLOW"), MWSEG);
    });
    w([&](Items& feed) {
        feed.eq(218, Subtract, Divide, Multiply, 0.001, ZMOMC, feed.scale("ZMOM"), feed.scalar("ZMOM"));
    });
    each([&](Items& segment, const char* t) {
        segment.eq(219, Subtract, Divide, Multiply, 0.001, segment.at(SFLOWC.Find(t)), segment.scale("SFLOW"),
                   segment.seg(t, "SFLOW"));
    });
    if (attribute("SMOM")) {
        w([&](Items& feed) {
            feed.eq(220, Subtract, Multiply, 0.001, DPW, Multiply, 0.001, Multiply, Multiply, feed.scalar("SMOM"),
                    feed.scale("SMOM"), MWSEG);
        });
        w([&](Items& feed) { feed.eq(221, Subtract, Divide, SMOMC, feed.scale("SMOM"), feed.scalar("SMOM")); });
    } else {
        w([&](Items& feed) { feed.eq(222, Identity, SMOMC); });
    }
    if (attribute("TMOM"))
        w([&](Items& feed) {
            feed.eq(223, Subtract, Divide, Multiply, Multiply, DPZ, feed.scalar("SMOM"), feed.scale("SMOM"),
                    feed.scale("TMOM"), feed.scalar("TMOM"));
        });
    auto branches = [&](int n, const char* a, QX_VarParam& frequency) {
        w([&](Items& feed) {
            feed.eq(n, Subtract, Divide, frequency, Multiply, 1000.0, Multiply, feed.scale(a), Add, MWSEG, EPS,
                    feed.scalar(a));
        });
    };
    if (attribute("LCB")) branches(224, "LCB", FLCB);
    if (attribute("SCB")) branches(225, "SCB", FSCB);
    if (attribute("FRAGFLOW"))
        w([&](Items& feed) {
            feed.eq(226, Subtract, feed.scalar("FRAGFLOW"), Divide, FRAGFLOW, feed.scale("FRAGFLOW"));
        });
    auto flows = [&] {
        return w.sum<QX_StringSetIter>(segments, [&](const char* t) { return w.at(SFLOWC.Find(t)); });
    };
    if (attribute("HTHFLOW"))
        w([&](Items& feed) {
            feed.eq(227, Subtract, feed.scalar("HTHFLOW"), Divide, Multiply, 0.001, Multiply, HTHFRAC, Subtract,
                    flows(), ZMOMC, feed.scale("HTHFLOW"));
        });
    auto isomers = [&](int n, const char* a, auto& fraction) {
        each([&](Items& segment, const char* t) {
            segment.eq(n, Subtract, segment.seg(t, a), Divide, Multiply, 0.001, Multiply, segment.at(fraction.Find(t)),
                       segment.at(SFLOWC.Find(t)), segment.scale(a));
        });
    };
    if (segmentAttribute("CIS-FLOW")) isomers(228, "CIS-FLOW", CIS_FRAC);
    if (segmentAttribute("TRANSFLO")) isomers(229, "TRANSFLO", TRANSFRA);
    if (segmentAttribute("TDBFLOW"))
        each([&](Items& segment, const char* t) {
            segment.eq(230, Subtract, segment.seg(t, "TDBFLOW"), Divide, Multiply, 0.001, Multiply,
                       segment.at(TDBFRAC.Find(t)), flows(), segment.scale("TDBFLOW"));
        });
    if (segmentAttribute("XFLOW"))
        each([&](Items& segment, const char* t) {
            segment.eq(231, Subtract, segment.seg(t, "XFLOW"), Divide, segment.at(XDENSITY.Find(t)),
                       segment.scale("XFLOW"));
        });
    if (segmentAttribute("LSFLOW") && segmentAttribute("LEFLOW")) {
        each([&](Items& segment, const char* t) {
            segment.eq(232, Subtract, segment.seg(t, "LSFLOW"), Divide, Multiply, Multiply, segment.at(LSFRAC.Find(t)),
                       LDPN, Multiply, Multiply, LPFRAC, segment.scalar("ZMOM"), segment.scale("ZMOM"),
                       segment.scale("LSFLOW"));
        });
        each([&](Items& segment, const char* t) {
            segment.eq(233, Subtract, segment.seg(t, "LEFLOW"), Divide, Multiply, Multiply, segment.at(LEFRAC.Find(t)),
                       LPFRAC, Multiply, segment.scalar("ZMOM"), segment.scale("ZMOM"), segment.scale("LEFLOW"));
        });
    }
    if (attribute("LSMOM"))
        w([&](Items& feed) {
            feed.eq(234, Subtract, feed.scalar("LSMOM"), Divide, Multiply, Multiply, LDPN, LPFRAC, Multiply, Multiply,
                    feed.scalar("ZMOM"), feed.scale("ZMOM"), LDPW, feed.scale("LSMOM"));
        });
}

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
