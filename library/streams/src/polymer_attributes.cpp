// The polymer stream's attribute equations: the polymer branch's pass-through, the zero attributes of
// an unmatched inlet and a feed's attributes, without and with catalyst sites. The derived attributes
// are in polymer_attributes_derived.cpp, the catalyst-only branch and the moment ties in
// polymer_attributes_other.cpp.
#include "polymer_attributes.h"
#include "tessel/procedures/density.h"

using namespace tessel::streams;
using tessel::streams::polymer::Has;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::kAttributeGroup;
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
    auto out = [&](const auto& o, const auto& i) { return Common(e.val(o), e.val(i)); };
    auto text = [&](QX_StringSetIter& it) { return e.val(it); };
    auto number = [&](QX_IntegerSetIter& it) { return e.val(it); };

    for (QX_StringSetIter a(out(OUT_P.ATTS, IN_F.ATTS)); a.Next();)
        w([&](Items& w) { w.eq(199, Subtract, w.at(OUT_P.POLSCALAR.Find(text(a))), w.scalar(text(a))); });
    for (QX_StringSetIter t(out(OUT_P.SEGMENTS, IN_F.SEGMENTS)); t.Next();)
        for (QX_StringSetIter a(out(OUT_P.SEGATTS, IN_F.SEGATTS)); a.Next();)
            w([&](Items& w) {
                w.eq(200, Subtract, w.at(OUT_P.POLSEG.Find(text(t), text(a))), w.seg(text(t), text(a)));
            });
    for (QX_IntegerSetIter i(out(OUT_P.SITES, IN_F.SITES)); i.Next();)
        for (QX_StringSetIter a(out(OUT_P.SITEATTS, IN_F.SITEATTS)); a.Next();)
            w([&](Items& w) {
                w.eq(201, Subtract, w.at(OUT_P.POLSITE.Find(number(i), text(a))), w.site(number(i), text(a)));
            });
    for (QX_StringSetIter t(out(OUT_P.SEGMENTS, IN_F.SEGMENTS)); t.Next();)
        for (QX_IntegerSetIter i(out(OUT_P.SITES, IN_F.SITES)); i.Next();)
            for (QX_StringSetIter a(out(OUT_P.SITESEGATTS, IN_F.SITESEGATTS)); a.Next();)
                w([&](Items& w) {
                    w.eq(202, Subtract, w.at(OUT_P.POLSITESEG.Find(text(t), number(i), text(a))),
                         w.siteSeg(text(t), number(i), text(a)));
                });
    for (QX_StringSetIter a(out(OUT_P.CATATTS, IN_F.CATATTS)); a.Next();)
        w([&](Items& w) { w.eq(203, Subtract, w.at(OUT_P.CATSCALAR.Find(text(a))), w.cat(text(a))); });
    for (QX_IntegerSetIter i(out(OUT_P.SITES, IN_F.SITES)); i.Next();)
        for (QX_StringSetIter a(out(OUT_P.CATSITEATTS, IN_F.CATSITEATTS)); a.Next();)
            w([&](Items& w) {
                w.eq(204, Subtract, w.at(OUT_P.CATSITE.Find(number(i), text(a))), w.catSite(number(i), text(a)));
            });
    if (distribution)
        for (QX_IntegerSetIter r(out(OUT_P.RSET, IN_F.RSET)); r.Next();)
            w([&](Items& w) { w.eq(205, Subtract, w.at(OUT_P.W.Find(number(r))), w.at(IN_F.W.Find(number(r)))); });

    if (e.val(IN_F.m_IsConnected)) {
        // Zero attributes while the host has not matched the inlet's chains with its source's.
        auto zeroW = [&](int n) {
            for (QX_IntegerSetIter r(e.val(IN_F.RSET)); r.Next();)
                w([&](Items& w) { w.eq(n, Identity, w.at(IN_F.W.Find(number(r)))); });
        };
        if (Empty(e.val(SITES))) {
            if (Unmatched(e, IN_F.POLSCALAR.Find("ZMOM"))) {
                for (QX_StringSetIter a(e.val(IN_F.ATTS)); a.Next();)
                    w([&](Items& w) { w.eq(206, Identity, w.scalar(text(a))); });
                for (QX_StringSetIter t(e.val(IN_F.SEGMENTS)); t.Next();)
                    for (QX_StringSetIter a(e.val(IN_F.SEGATTS)); a.Next();)
                        w([&](Items& w) { w.eq(207, Identity, w.seg(text(t), text(a))); });
                if (Is(e.val(*DISTRIBUTION), "On")) zeroW(208);
            }
        } else {
            for (QX_IntegerSetIter j(QX_IntSetValue("1\"")); j.Next();) {
                if (!Unmatched(e, IN_F.POLSITE.Find(number(j), "SZMOM"))) continue;
                for (QX_IntegerSetIter i(e.val(IN_F.SITES)); i.Next();)
                    for (QX_StringSetIter a(e.val(IN_F.SITEATTS)); a.Next();)
                        w([&](Items& w) { w.eq(209, Identity, w.site(number(i), text(a))); });
                for (QX_StringSetIter t(e.val(IN_F.SEGMENTS)); t.Next();)
                    for (QX_IntegerSetIter i(e.val(IN_F.SITES)); i.Next();)
                        for (QX_StringSetIter a(e.val(IN_F.SITESEGATTS)); a.Next();)
                            w([&](Items& w) { w.eq(210, Identity, w.siteSeg(text(t), number(i), text(a))); });
                for (QX_StringSetIter a(e.val(IN_F.CATATTS)); a.Next();)
                    w([&](Items& w) { w.eq(211, Identity, w.cat(text(a))); });
                for (QX_IntegerSetIter i(e.val(IN_F.SITES)); i.Next();)
                    for (QX_StringSetIter a(e.val(IN_F.CATSITEATTS)); a.Next();)
                        w([&](Items& w) { w.eq(212, Identity, w.catSite(number(i), text(a))); });
                if (Is(e.val(*DISTRIBUTION), "On")) zeroW(213);
            }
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
        for (QX_StringSetIter t(segments); t.Next();) w([&](Items& w) { item(w, e.val(t)); });
    };
    auto attribute = [&](const char* a) { return Has(e, ATTS, a); };
    auto segmentAttribute = [&](const char* a) { return Has(e, SEGATTS, a); };

    w([&](Items& w) {
        w.eq(215, Subtract, MWSEG,
             w.sum<QX_StringSetIter>(segments, [&](const char* t) {
                 return w.seq(Multiply, w.at(MWSEGS.Find(t)), w.at(SFRAC.Find(t)));
             }));
    });
    w([&](Items& w) {
        w.eq(216, Subtract, 1, Multiply, Multiply, w.scale("ZMOM"), DPN, Multiply, MWSEG, w.scalar("ZMOM"));
    });
    each([&](Items& w, const char* t) {
        w.eq(217, Subtract, w.at(SFRAC.Find(t)), Multiply, Multiply, w.scale("SFLOW"), w.seg(t, "SFLOW"), MWSEG);
    });
    w([&](Items& w) {
        w.eq(218, Subtract, Divide, Multiply, 0.001, ZMOMC, w.scale("ZMOM"), w.scalar("ZMOM"));
    });
    each([&](Items& w, const char* t) {
        w.eq(219, Subtract, Divide, Multiply, 0.001, w.at(SFLOWC.Find(t)), w.scale("SFLOW"), w.seg(t, "SFLOW"));
    });
    if (attribute("SMOM")) {
        w([&](Items& w) {
            w.eq(220, Subtract, Multiply, 0.001, DPW, Multiply, 0.001, Multiply, Multiply, w.scalar("SMOM"),
                 w.scale("SMOM"), MWSEG);
        });
        w([&](Items& w) { w.eq(221, Subtract, Divide, SMOMC, w.scale("SMOM"), w.scalar("SMOM")); });
    } else {
        w([&](Items& w) { w.eq(222, Identity, SMOMC); });
    }
    if (attribute("TMOM"))
        w([&](Items& w) {
            w.eq(223, Subtract, Divide, Multiply, Multiply, DPZ, w.scalar("SMOM"), w.scale("SMOM"), w.scale("TMOM"),
                 w.scalar("TMOM"));
        });
    auto branches = [&](int n, const char* a, QX_VarParam& frequency) {
        w([&](Items& w) {
            w.eq(n, Subtract, Divide, frequency, Multiply, 1000.0, Multiply, w.scale(a), Add, MWSEG, EPS,
                 w.scalar(a));
        });
    };
    if (attribute("LCB")) branches(224, "LCB", FLCB);
    if (attribute("SCB")) branches(225, "SCB", FSCB);
    if (attribute("FRAGFLOW"))
        w([&](Items& w) {
            w.eq(226, Subtract, w.scalar("FRAGFLOW"), Divide, FRAGFLOW, w.scale("FRAGFLOW"));
        });
    auto flows = [&] {
        return w.sum<QX_StringSetIter>(segments, [&](const char* t) { return w.at(SFLOWC.Find(t)); });
    };
    if (attribute("HTHFLOW"))
        w([&](Items& w) {
            w.eq(227, Subtract, w.scalar("HTHFLOW"), Divide, Multiply, 0.001, Multiply, HTHFRAC, Subtract, flows(),
                 ZMOMC, w.scale("HTHFLOW"));
        });
    auto isomers = [&](int n, const char* a, auto& fraction) {
        each([&](Items& w, const char* t) {
            w.eq(n, Subtract, w.seg(t, a), Divide, Multiply, 0.001, Multiply, w.at(fraction.Find(t)),
                 w.at(SFLOWC.Find(t)), w.scale(a));
        });
    };
    if (segmentAttribute("CIS-FLOW")) isomers(228, "CIS-FLOW", CIS_FRAC);
    if (segmentAttribute("TRANSFLO")) isomers(229, "TRANSFLO", TRANSFRA);
    if (segmentAttribute("TDBFLOW"))
        each([&](Items& w, const char* t) {
            w.eq(230, Subtract, w.seg(t, "TDBFLOW"), Divide, Multiply, 0.001, Multiply, w.at(TDBFRAC.Find(t)),
                 flows(), w.scale("TDBFLOW"));
        });
    if (segmentAttribute("XFLOW"))
        each([&](Items& w, const char* t) {
            w.eq(231, Subtract, w.seg(t, "XFLOW"), Divide, w.at(XDENSITY.Find(t)), w.scale("XFLOW"));
        });
    if (segmentAttribute("LSFLOW") && segmentAttribute("LEFLOW")) {
        each([&](Items& w, const char* t) {
            w.eq(232, Subtract, w.seg(t, "LSFLOW"), Divide, Multiply, Multiply, w.at(LSFRAC.Find(t)), LDPN, Multiply,
                 Multiply, LPFRAC, w.scalar("ZMOM"), w.scale("ZMOM"), w.scale("LSFLOW"));
        });
        each([&](Items& w, const char* t) {
            w.eq(233, Subtract, w.seg(t, "LEFLOW"), Divide, Multiply, Multiply, w.at(LEFRAC.Find(t)), LPFRAC,
                 Multiply, w.scalar("ZMOM"), w.scale("ZMOM"), w.scale("LEFLOW"));
        });
    }
    if (attribute("LSMOM"))
        w([&](Items& w) {
            w.eq(234, Subtract, w.scalar("LSMOM"), Divide, Multiply, Multiply, LDPN, LPFRAC, Multiply, Multiply,
                 w.scalar("ZMOM"), w.scale("ZMOM"), LDPW, w.scale("LSMOM"));
        });
}

// A feed with catalyst sites: the inlet's site attributes from the stream's, the composite moments
// from the sites', and the catalyst's.
void QX_POLYMERSTREAM::FeedSiteAttributes(Items& w) {
    EquationWriter& e = w.e;
    const QX_SetValue& segments = w.segments();
    const QX_SetValue& sites = w.sites();
    auto perSite = [&](auto&& item) {
        for (QX_IntegerSetIter i(sites); i.Next();) w([&](Items& w) { item(w, e.val(i)); });
    };
    auto perSiteAndSegment = [&](auto&& first, auto&& second) {
        for (QX_IntegerSetIter i(sites); i.Next();) {
            for (QX_StringSetIter t(segments); t.Next();) w([&](Items& w) { first(w, e.val(i), e.val(t)); });
            for (QX_StringSetIter t(segments); t.Next();) w([&](Items& w) { second(w, e.val(i), e.val(t)); });
        }
    };
    auto siteAttribute = [&](const char* a) { return Has(e, SITEATTS, a); };
    auto siteSegmentPair = [&](const char* a, const char* b) {
        return Has(e, SITESEGATTS, a) && Has(e, SITESEGATTS, b);
    };

    perSite([&](Items& w, int i) {
        w.eq(235, Subtract, w.at(SPFRAC.Find(i)), Multiply, Multiply, w.at(SDPN.Find(i)), w.at(SMWSEG.Find(i)),
             Multiply, w.site(i, "SZMOM"), w.scale("SZMOM"));
    });
    w([&](Items& w) {
        w.eq(236, Subtract, ZMOMC, Multiply, 1000.0, Multiply, w.siteSum("SZMOM"), w.scale("SZMOM"));
    });
    for (QX_StringSetIter t(segments); t.Next();)
        w([&](Items& w) {
            const char* s = e.val(t);
            w.eq(237, Subtract, w.at(SFLOWC.Find(s)), Multiply, 1000.0, Multiply,
                 w.sum<QX_IntegerSetIter>(sites, [&w, s](int k) { return w.siteSeg(s, k, "SSFLOW"); }),
                 w.scale("SSFLOW"));
        });
    for (QX_IntegerSetIter ii(sites); ii.Next();) {
        const int i = e.val(ii);
        for (QX_StringSetIter t(segments); t.Next();)
            w([&](Items& w) {
                const char* s = e.val(t);
                w.eq(238, Subtract, Multiply, w.at(SSFRAC.Find(s, i)), w.at(SPFRAC.Find(i)), Multiply, Multiply,
                     w.siteSeg(s, i, "SSFLOW"), w.scale("SSFLOW"), w.at(SMWSEG.Find(i)));
            });
        w([&](Items& w) {
            w.eq(239, Subtract, w.at(SMWSEG.Find(i)), w.sum<QX_StringSetIter>(segments, [&w, this, i](const char* t) {
                return w.seq(Multiply, w.at(MWSEGS.Find(t)), w.at(SSFRAC.Find(t, i)));
            }));
        });
    }
    if (siteAttribute("SSMOM")) {
        w([&](Items& w) { w.eq(240, Subtract, SMOMC, Multiply, w.siteSum("SSMOM"), w.scale("SSMOM")); });
        perSite([&](Items& w, int i) {
            w.eq(241, Subtract, Multiply, 0.001, Multiply, w.at(SDPW.Find(i)), w.at(SPFRAC.Find(i)), Multiply, 0.001,
                 Multiply, Multiply, w.site(i, "SSMOM"), w.scale("SSMOM"), w.at(SMWSEG.Find(i)));
        });
    } else {
        w([&](Items& w) { w.eq(242, Identity, SMOMC); });
    }
    if (siteAttribute("STMOM"))
        perSite([&](Items& w, int i) {
            w.eq(243, Subtract, Divide, Multiply, Multiply, w.at(SDPZ.Find(i)), w.site(i, "SSMOM"), w.scale("SSMOM"),
                 w.scale("STMOM"), w.site(i, "STMOM"));
        });
    auto perMass = [&](int n, const char* a, auto& y, bool thousand) {
        perSite([&](Items& w, int i) {
            auto denominator = w.seq(Multiply, w.scale(a), Add, w.at(SMWSEG.Find(i)), w.at(&EPS));
            auto ratio = w.seq(Divide, Multiply, w.at(y.Find(i)), w.at(SPFRAC.Find(i)));
            w.eq(n, Subtract, ratio, w.times(thousand ? 1000.0 : 0.0, denominator), w.site(i, a));
        });
    };
    if (siteAttribute("SLCB")) perMass(244, "SLCB", SFLCB, true);
    if (siteAttribute("SSCB")) perMass(245, "SSCB", SFSCB, true);
    if (siteAttribute("SATFLOW")) perMass(246, "SATFLOW", SATFRAC, false);
    if (siteSegmentPair("LSSFLOW", "LSEFLOW"))
        perSiteAndSegment(
            [&](Items& w, int i, const char* s) {
                w.eq(247, Subtract, w.siteSeg(s, i, "LSSFLOW"), Divide, Multiply, Multiply, w.at(LSSFRAC.Find(s, i)),
                     w.at(LSDPN.Find(i)), Multiply, Multiply, w.at(LSPFRAC.Find(i)), w.site(i, "SZMOM"),
                     w.scale("SZMOM"), w.scale("LSSFLOW"));
            },
            [&](Items& w, int i, const char* s) {
                w.eq(248, Subtract, w.siteSeg(s, i, "LSEFLOW"), Divide, Multiply, Multiply, w.at(LSEFRAC.Find(s, i)),
                     w.at(LSPFRAC.Find(i)), Multiply, w.site(i, "SZMOM"), w.scale("SZMOM"), w.scale("LSEFLOW"));
            });
    if (siteAttribute("LSSMOM"))
        perSite([&](Items& w, int i) {
            w.eq(249, Subtract, w.site(i, "LSSMOM"), Divide, Multiply, Multiply, w.at(LSDPN.Find(i)),
                 w.at(LSPFRAC.Find(i)), Multiply, Multiply, w.site(i, "SZMOM"), w.scale("SZMOM"), w.at(LSDPW.Find(i)),
                 w.scale("LSSMOM"));
        });
    // The aggregate and dissociated polymer: fixed factors in place of scales.
    auto unscaled = [&](int n, const char* segmentFlow, const char* endFlow, const char* moment, auto& segmentFraction,
                        auto& endFraction, auto& dpn, auto& fraction, auto& dpw) {
        if (siteSegmentPair(segmentFlow, endFlow))
            perSiteAndSegment(
                [&](Items& w, int i, const char* s) {
                    w.eq(n, Subtract, w.siteSeg(s, i, segmentFlow), Multiply, 1000.0, Multiply, Multiply,
                         w.at(segmentFraction.Find(s, i)), w.at(dpn.Find(i)), Multiply, w.at(fraction.Find(i)),
                         w.site(i, "SZMOM"));
                },
                [&](Items& w, int i, const char* s) {
                    w.eq(n + 1, Subtract, w.siteSeg(s, i, endFlow), Multiply, 1e6, Multiply, Multiply,
                         w.at(endFraction.Find(s, i)), w.at(fraction.Find(i)), w.site(i, "SZMOM"));
                });
        if (siteAttribute(moment))
            perSite([&](Items& w, int i) {
                w.eq(n + 2, Subtract, w.site(i, moment), Multiply, Multiply, w.at(dpn.Find(i)), w.at(fraction.Find(i)),
                     Multiply, w.site(i, "SZMOM"), w.at(dpw.Find(i)));
            });
    };
    unscaled(250, "ASSFLOW", "ASEFLOW", "ASSMOM", ASSFRAC, ASEFRAC, ASDPN, ASPFRAC, ASDPW);
    unscaled(253, "DSSFLOW", "DSEFLOW", "DSSMOM", DSSFRAC, DSEFRAC, DSDPN, DSPFRAC, DSDPW);
    CatalystSites(w, 256);
    auto initiator = [&](int n, const char* a, auto& flow) {
        if (Has(e, CATSITEATTS, a))
            perSite([&](Items& w, int i) { w.eq(n, Subtract, w.catSite(i, a), Multiply, 1e9, w.at(flow.Find(i))); });
    };
    initiator(260, "P0FLOW", P0FLOW);
    initiator(261, "PT0FLOW", PT0FLOW);
    initiator(262, "CIONFLOW", CIONFLOW);
}

// The catalyst's site attributes, fractions of MAX_SITES scaled: potential and dead sites, then the
// vacant and inhibited sites of every site.
void QX_POLYMERSTREAM::CatalystSites(Items& w, int n) {
    EquationWriter& e = w.e;
    auto whole = [&](int k, const char* a, QX_VarParam& fraction) {
        if (Has(e, CATATTS, a))
            w([&](Items& w) {
                w.eq(k, Subtract, w.cat(a), Divide, Multiply, fraction, MAX_SITES, w.scale(a));
            });
    };
    auto perSite = [&](int k, const char* a, auto& fraction) {
        if (!Has(e, CATSITEATTS, a)) return;
        for (QX_IntegerSetIter i(w.sites()); i.Next();)
            w([&](Items& w) {
                const int site = e.val(i);
                w.eq(k, Subtract, w.catSite(site, a), Divide, Multiply, w.at(fraction.Find(site)), MAX_SITES,
                     w.scale(a));
            });
    };
    whole(n, "CPSFLOW", CPSFRAC);
    whole(n + 1, "CDSFLOW", CDSFRAC);
    perSite(n + 2, "CVSFLOW", CVSFRAC);
    perSite(n + 3, "CISFLOW", CISFRAC);
}

