// The polymer stream's derived attributes: averages and fractions from a connected inlet's moments
// and segment flows, without and with catalyst sites.
#include "polymer_attributes.h"

using namespace tessel::streams;
using tessel::streams::polymer::Has;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::MassFlow;

namespace {

// k1 Y = (k2 X / (EPS + D)) POLSCALES(kX) / POLSCALES(kD); a factor 0 stands for none.
template <class Y, class X, class D>
void ScaledRatio(Items& w, int n, double k1, Y&& y, double k2, X&& x, D&& d, const char* kx, const char* kd,
                 QX_VarParam& eps) {
    w.eq(n, Subtract, w.times(k1, y), Divide, Multiply, Divide, w.times(k2, x), Add, eps, d, w.scale(kx), w.scale(kd));
}

}  // namespace

// Without sites: from the inlet's moments and segment flows.
void QX_POLYMERSTREAM::DerivedAttributes(Items& w) {
    EquationWriter& e = w.e;
    const QX_SetValue& segments = w.segments();
    auto each = [&](auto&& item) {
        for (QX_StringSetIter t(segments); t.Next();) w([&](Items& w) { item(w, e.val(t)); });
    };
    auto attribute = [&](const char* a) { return Has(e, ATTS, a); };
    auto segmentAttribute = [&](const char* a) { return Has(e, SEGATTS, a); };
    auto ratio = [&](int n, double k1, QX_VarParam& y, double k2, auto x, auto d, const char* kx, const char* kd) {
        w([&](Items& w) { ScaledRatio(w, n, k1, w.at(&y), k2, x(w), d(w), kx, kd, EPS); });
    };
    auto S = [](const char* a) {
        return [a](Items& w) { return w.segSum(a); };
    };
    auto P = [](const char* a) {
        return [a](Items& w) { return w.scalar(a); };
    };

    each([&](Items& w, const char* t) {
        w.eq(264, Subtract, w.at(SFRAC.Find(t)), Divide, w.seg(t, "SFLOW"), w.segSum("SFLOW"));
    });
    w([&](Items& w) {
        w.eq(265, Subtract, MWSEG, w.sum<QX_StringSetIter>(segments, [&](const char* t) {
            return w.seq(Multiply, w.at(MWSEGS.Find(t)), w.at(SFRAC.Find(t)));
        }));
    });
    ratio(266, 0.001, DPN, 0.001, S("SFLOW"), P("ZMOM"), "SFLOW", "ZMOM");
    if (attribute("SMOM")) ratio(267, 0.001, DPW, 0.001, P("SMOM"), S("SFLOW"), "SMOM", "SFLOW");
    if (attribute("TMOM")) ratio(268, 0.001, DPZ, 0.001, P("TMOM"), P("SMOM"), "TMOM", "SMOM");
    if (attribute("LCB")) ratio(269, 0.0, FLCB, 1000.0, P("LCB"), S("SFLOW"), "LCB", "SFLOW");
    if (attribute("SCB")) ratio(270, 0.0, FSCB, 1000.0, P("SCB"), S("SFLOW"), "SCB", "SFLOW");
    if (segmentAttribute("LSFLOW") && segmentAttribute("LEFLOW")) {
        ratio(271, 0.001, LDPN, 0.001, S("LSFLOW"), S("LEFLOW"), "LSFLOW", "LEFLOW");
        ratio(272, 0.0, LPFRAC, 0.0, S("LEFLOW"), P("ZMOM"), "LEFLOW", "ZMOM");
        each([&](Items& w, const char* t) {
            w.eq(273, Subtract, w.at(LSFRAC.Find(t)), Divide, w.seg(t, "LSFLOW"), Add, EPS, w.segSum("LSFLOW"));
        });
        each([&](Items& w, const char* t) {
            w.eq(274, Subtract, w.at(LEFRAC.Find(t)), Divide, w.seg(t, "LEFLOW"), Add, EPS, w.segSum("LEFLOW"));
        });
    }
    if (attribute("LSMOM")) ratio(275, 0.001, LDPW, 0.001, P("LSMOM"), S("LSFLOW"), "LSMOM", "LSFLOW");
    if (attribute("FRAGFLOW"))
        w([&](Items& w) {
            w.eq(276, Subtract, w.scalar("FRAGFLOW"), Divide, FRAGFLOW, w.scale("FRAGFLOW"));
        });
    if (attribute("HTHFLOW"))
        w([&](Items& w) {
            w.eq(277, Subtract, w.scalar("HTHFLOW"), Divide, Multiply, HTHFRAC, Subtract, Multiply, w.segSum("SFLOW"),
                 w.scale("SFLOW"), Multiply, w.scalar("ZMOM"), w.scale("ZMOM"), w.scale("HTHFLOW"));
        });
    auto fractionOf = [&](int n, const char* a, auto& fraction, bool all) {
        each([&](Items& w, const char* t) {
            auto tail = [&](auto base) {
                w.eq(n, Subtract, w.seg(t, a), Divide, Multiply, Multiply, w.at(fraction.Find(t)), base,
                     w.scale("SFLOW"), w.scale(a));
            };
            if (all) tail(w.segSum("SFLOW"));
            else tail(w.seg(t, "SFLOW"));
        });
    };
    if (segmentAttribute("CIS-FLOW")) fractionOf(278, "CIS-FLOW", CIS_FRAC, false);
    if (segmentAttribute("TRANSFLO")) fractionOf(279, "TRANSFLO", TRANSFRA, false);
    if (segmentAttribute("TDBFLOW")) fractionOf(280, "TDBFLOW", TDBFRAC, true);
    if (segmentAttribute("TRANSFLO") && segmentAttribute("CIS-FLOW") && segmentAttribute("XFLOW"))
        each([&](Items& w, const char* t) {
            w.eq(281, Add, -1.0, Add, w.at(VINYLFRA.Find(t)), Add, Add, w.at(CIS_FRAC.Find(t)), w.at(TRANSFRA.Find(t)),
                 Divide, Divide, w.at(XDENSITY.Find(t)), Add, EPS, w.seg(t, "SFLOW"), w.scale("SFLOW"));
        });
    if (segmentAttribute("XFLOW"))
        each([&](Items& w, const char* t) {
            w.eq(282, Subtract, w.seg(t, "XFLOW"), Divide, w.at(XDENSITY.Find(t)), w.scale("XFLOW"));
        });
}

// With sites: each site's averages and fractions from its moments and segment flows, then the
// composite live polymer and the catalyst's sites.
void QX_POLYMERSTREAM::DerivedSiteAttributes(Items& w) {
    EquationWriter& e = w.e;
    const QX_SetValue& segments = w.segments();
    const QX_SetValue& sites = w.sites();
    auto siteAttribute = [&](const char* a) { return Has(e, SITEATTS, a); };
    auto siteSegmentPair = [&](const char* a, const char* b) {
        return Has(e, SITESEGATTS, a) && Has(e, SITESEGATTS, b);
    };

    for (QX_IntegerSetIter ii(sites); ii.Next();) {
        const int i = e.val(ii);
        auto SS = [i](const char* a) {
            return [i, a](Items& w) { return w.siteSegSum(i, a); };
        };
        auto P = [i](const char* a) {
            return [i, a](Items& w) { return w.site(i, a); };
        };
        auto ratio = [&](int n, double k1, auto& y, double k2, auto x, auto d, const char* kx, const char* kd) {
            w([&](Items& w) { ScaledRatio(w, n, k1, w.at(y.Find(i)), k2, x(w), d(w), kx, kd, EPS); });
        };
        // Unscaled: k1 Y = k2 X / (EPS + D).
        auto plain = [&](int n, double k1, auto& y, double k2, auto x, auto d) {
            w([&](Items& w) {
                w.eq(n, Subtract, w.times(k1, w.at(y.Find(i))), Divide, w.times(k2, x(w)), Add, EPS, d(w));
            });
        };
        auto fraction = [&](int n, auto& y, const char* a) {
            for (QX_StringSetIter t(segments); t.Next();)
                w([&](Items& w) {
                    const char* s = e.val(t);
                    w.eq(n, Subtract, w.at(y.Find(s, i)), Divide, w.siteSeg(s, i, a), Add, EPS, w.siteSegSum(i, a));
                });
        };

        ratio(283, 0.001, SDPN, 0.001, SS("SSFLOW"), P("SZMOM"), "SSFLOW", "SZMOM");
        w([&](Items& w) {
            w.eq(284, Subtract, w.at(SPFRAC.Find(i)), Divide, w.siteSegSum(i, "SSFLOW"), Add, EPS,
                 w.allSiteSegSum("SSFLOW"));
        });
        fraction(285, SSFRAC, "SSFLOW");
        if (siteAttribute("SSMOM")) ratio(286, 0.001, SDPW, 0.001, P("SSMOM"), SS("SSFLOW"), "SSMOM", "SSFLOW");
        if (siteAttribute("STMOM")) ratio(287, 0.001, SDPZ, 0.001, P("STMOM"), P("SSMOM"), "STMOM", "SSMOM");
        if (siteAttribute("SLCB")) ratio(288, 0.0, SFLCB, 1000.0, P("SLCB"), SS("SSFLOW"), "SLCB", "SSFLOW");
        if (siteAttribute("SSCB")) ratio(289, 0.0, SFSCB, 1000.0, P("SSCB"), SS("SSFLOW"), "SSCB", "SSFLOW");
        if (siteAttribute("SATFLOW")) ratio(290, 0.0, SATFRAC, 0.0, P("SATFLOW"), SS("SSFLOW"), "SATFLOW", "SSFLOW");
        if (siteSegmentPair("LSSFLOW", "LSEFLOW")) {
            ratio(291, 0.001, LSDPN, 0.001, SS("LSSFLOW"), SS("LSEFLOW"), "LSSFLOW", "LSEFLOW");
            ratio(292, 0.0, LSPFRAC, 0.0, SS("LSEFLOW"), P("SZMOM"), "LSEFLOW", "SZMOM");
            fraction(293, LSSFRAC, "LSSFLOW");
            fraction(294, LSEFRAC, "LSEFLOW");
        }
        if (siteAttribute("LSSMOM")) ratio(295, 0.001, LSDPW, 0.001, P("LSSMOM"), SS("LSSFLOW"), "LSSMOM", "LSSFLOW");
        // The aggregate and dissociated polymer carry no scales; the odd constants are as stored.
        auto unscaled = [&](int n, const char* segment, const char* end, const char* moment, auto& dpn, auto& pfrac,
                            auto& segmentFraction, auto& endFraction, auto& dpw) {
            if (siteSegmentPair(segment, end)) {
                plain(n, 0.001, dpn, 0.9999999999999999, SS(segment), SS(end));
                plain(n + 1, 0.0, pfrac, 1.0000000000000002e-06, SS(end), P("SZMOM"));
                fraction(n + 2, segmentFraction, segment);
                fraction(n + 3, endFraction, end);
            }
            if (siteAttribute(moment)) plain(n + 4, 0.001, dpw, 0.0, P(moment), SS(segment));
        };
        unscaled(296, "ASSFLOW", "ASEFLOW", "ASSMOM", ASDPN, ASPFRAC, ASSFRAC, ASEFRAC, ASDPW);
        unscaled(301, "DSSFLOW", "DSEFLOW", "DSSMOM", DSDPN, DSPFRAC, DSSFRAC, DSEFRAC, DSDPW);
        w([&](Items& w) {
            w.eq(306, Subtract, w.at(SMWSEG.Find(i)), w.sum<QX_StringSetIter>(segments, [&w, this, i](const char* t) {
                return w.seq(Multiply, w.at(MWSEGS.Find(t)), w.at(SSFRAC.Find(t, i)));
            }));
        });
    }

    if (siteSegmentPair("LSSFLOW", "LSEFLOW")) {
        for (QX_StringSetIter t(segments); t.Next();) {
            const char* s = e.val(t);
            auto overSites = [&](Items& w, auto& y) {
                return w.sum<QX_IntegerSetIter>(sites, [&w, &y, s](int j) { return w.at(y.Find(s, j)); });
            };
            auto live = [&](Items& w, const char* a) {
                return w.seq(Divide, w.sum<QX_IntegerSetIter>(sites, [&w, s, a](int j) { return w.siteSeg(s, j, a); }),
                             Add, w.at(&EPS), w.allSiteSegSum(a));
            };
            w([&](Items& w) { w.eq(307, Subtract, w.at(LEFLOW.Find(s)), overSites(w, LSEFLOW)); });
            w([&](Items& w) { w.eq(308, Subtract, w.at(LSFLOW.Find(s)), overSites(w, LSSFLOW)); });
            w([&](Items& w) { w.eq(309, Subtract, w.at(LSFRAC.Find(s)), live(w, "LSSFLOW")); });
            w([&](Items& w) { w.eq(310, Subtract, w.at(LEFRAC.Find(s)), live(w, "LSEFLOW")); });
        }
        auto overSegments = [&](Items& w, auto& y) {
            return w.sum<QX_StringSetIter>(segments, [&w, &y](const char* t) { return w.at(y.Find(t)); });
        };
        w([&](Items& w) { w.eq(311, Subtract, LZMOM, overSegments(w, LEFLOW)); });
        w([&](Items& w) { w.eq(312, Subtract, LFMOM, overSegments(w, LSFLOW)); });
        w([&](Items& w) {
            w.eq(313, Subtract, Multiply, 0.001, LDPN, Divide, Multiply, Divide, Multiply, 0.001,
                 w.allSiteSegSum("LSSFLOW"), Add, EPS, w.allSiteSegSum("LSEFLOW"), w.scale("LSSFLOW"),
                 w.scale("LSEFLOW"));
        });
        w([&](Items& w) {
            w.eq(314, Subtract, LPFRAC, Divide, Multiply, Divide, w.allSiteSegSum("LSEFLOW"), Add, EPS,
                 w.siteSum("SZMOM"), w.scale("LSEFLOW"), w.scale("SZMOM"));
        });
    }
    CatalystSites(w, 315);
}


// The polymer's mass flow, then its composite attribute flows and averages: from the inlet's
// attributes per unit polymer mass without sites, from its site attributes with them.
void QX_POLYMERSTREAM::CompositeAttributes(Items& w) {
    EquationWriter& e = w.e;
    MassFlow(w, 319, RATE_POL, POLYMER);
    const QX_SetValue& segments = w.segments();
    const QX_SetValue& sites = w.sites();
    auto each = [&](auto&& item) {
        for (QX_StringSetIter t(segments); t.Next();) w([&](Items& w) { item(w, e.val(t)); });
    };
    auto perSite = [&](auto&& item) {
        for (QX_IntegerSetIter i(sites); i.Next();) w([&](Items& w) { item(w, e.val(i)); });
    };
    // X / (RATE_POL + EPS) / POLSCALES(k) = P.
    auto perMass = [&](Items& w, int n, auto x, auto p, const char* k) {
        w.eq(n, Subtract, Divide, Divide, x, Add, RATE_POL, EPS, w.scale(k), p);
    };
    // 0.001 M / (W + EPS) = 0.001 D.
    auto average = [&](Items& w, int n, auto m, auto weight, auto d) {
        w.eq(n, Subtract, Divide, Multiply, 0.001, m, Add, weight, EPS, Multiply, 0.001, d);
    };
    // 0.001 I DN = 0.001 DW.
    auto dispersity = [&](Items& w, int n, auto i, auto dn, auto dw) {
        w.eq(n, Subtract, Multiply, 0.001, Multiply, i, dn, Multiply, 0.001, dw);
    };
    auto overSegments = [&](Items& w, auto& y) {
        return w.sum<QX_StringSetIter>(segments, [&w, &y](const char* t) { return w.at(y.Find(t)); });
    };
    auto overSites = [&](Items& w, auto& y) {
        return w.sum<QX_IntegerSetIter>(sites, [&w, &y](int j) { return w.at(y.Find(j)); });
    };
    auto one = [&](auto&& item) { w([&](Items& w) { item(w); }); };
    auto v = [&](Items& w, QX_VarParam& x) { return w.at(&x); };

    if (Empty(sites)) {
        auto attribute = [&](const char* a) { return Has(e, ATTS, a); };
        one([&](Items& w) { perMass(w, 320, v(w, ZMOM), w.scalar("ZMOM"), "ZMOM"); });
        each([&](Items& w, const char* t) { perMass(w, 321, w.at(SFLOW.Find(t)), w.seg(t, "SFLOW"), "SFLOW"); });
        one([&](Items& w) { w.eq(322, Subtract, FMOM, overSegments(w, SFLOW)); });
        one([&](Items& w) { average(w, 323, v(w, MWN), v(w, MWSEG), v(w, DPN)); });
        if (attribute("SMOM")) {
            one([&](Items& w) { perMass(w, 324, v(w, SMOM), w.scalar("SMOM"), "SMOM"); });
            one([&](Items& w) { dispersity(w, 325, v(w, PDI), v(w, DPN), v(w, DPW)); });
            one([&](Items& w) { average(w, 326, v(w, MWW), v(w, MWSEG), v(w, DPW)); });
        }
        if (attribute("TMOM")) {
            one([&](Items& w) { perMass(w, 327, v(w, TMOM), w.scalar("TMOM"), "TMOM"); });
            one([&](Items& w) { average(w, 328, v(w, MWZ), v(w, MWSEG), v(w, DPZ)); });
        }
        if (attribute("LCB")) one([&](Items& w) { perMass(w, 329, v(w, LCB), w.scalar("LCB"), "LCB"); });
        if (attribute("SCB")) one([&](Items& w) { perMass(w, 330, v(w, SCB), w.scalar("SCB"), "SCB"); });
        if (attribute("LSMOM")) {
            one([&](Items& w) { perMass(w, 331, v(w, LSMOM), w.scalar("LSMOM"), "LSMOM"); });
            one([&](Items& w) { average(w, 332, v(w, LMWW), v(w, LMWSEG), v(w, LDPW)); });
            one([&](Items& w) { dispersity(w, 333, v(w, LPDI), v(w, LDPN), v(w, LDPW)); });
        }
        if (Has(e, SEGATTS, "LEFLOW") && Has(e, SEGATTS, "LSFLOW")) {
            one([&](Items& w) {
                w.eq(334, Subtract, LMWSEG, w.sum<QX_StringSetIter>(segments, [&w, this](const char* t) {
                    return w.seq(Multiply, w.at(LSFRAC.Find(t)), w.at(MWSEGS.Find(t)));
                }));
            });
            each([&](Items& w, const char* t) {
                perMass(w, 335, w.at(LEFLOW.Find(t)), w.seg(t, "LEFLOW"), "LEFLOW");
            });
            one([&](Items& w) { w.eq(336, Subtract, LZMOM, overSegments(w, LEFLOW)); });
            each([&](Items& w, const char* t) {
                perMass(w, 337, w.at(LSFLOW.Find(t)), w.seg(t, "LSFLOW"), "LSFLOW");
            });
            one([&](Items& w) { w.eq(338, Subtract, LFMOM, overSegments(w, LSFLOW)); });
            one([&](Items& w) { average(w, 339, v(w, LMWN), v(w, LMWSEG), v(w, LDPN)); });
        }
        return;
    }

    MassFlow(w, 340, RATE_CAT, CATALYST);
    auto siteAttribute = [&](const char* a) { return Has(e, SITEATTS, a); };
    // 0.001 D = (0.001 U / (EPS + V)) POLSCALES(ku) / POLSCALES(kv).
    auto ratio = [&](Items& w, int n, QX_VarParam& d, auto u, const char* ku, auto vv, const char* kv) {
        w.eq(n, Subtract, Multiply, 0.001, d, Divide, Multiply, Divide, Multiply, 0.001, u, Add, EPS, vv, w.scale(ku),
             w.scale(kv));
    };
    perSite([&](Items& w, int i) { perMass(w, 341, w.at(SZMOM.Find(i)), w.site(i, "SZMOM"), "SZMOM"); });
    one([&](Items& w) { w.eq(342, Subtract, ZMOM, overSites(w, SZMOM)); });
    for (QX_StringSetIter t(segments); t.Next();)
        for (QX_IntegerSetIter i(sites); i.Next();)
            w([&](Items& w) {
                perMass(w, 343, w.at(SSFLOW.Find(e.val(t), e.val(i))), w.siteSeg(e.val(t), e.val(i), "SSFLOW"),
                        "SSFLOW");
            });
    each([&](Items& w, const char* s) {
        w.eq(344, Subtract, w.at(SFLOW.Find(s)),
             w.sum<QX_IntegerSetIter>(sites, [&w, this, s](int j) { return w.at(SSFLOW.Find(s, j)); }));
    });
    perSite([&](Items& w, int i) {
        w.eq(345, Subtract, w.at(SFMOM.Find(i)),
             w.sum<QX_StringSetIter>(segments, [&w, this, i](const char* t) { return w.at(SSFLOW.Find(t, i)); }));
    });
    one([&](Items& w) { w.eq(346, Subtract, FMOM, overSites(w, SFMOM)); });
    one([&](Items& w) {
        w.eq(347, Subtract, MWSEG, w.sum<QX_StringSetIter>(segments, [&w, this](const char* t) {
            return w.seq(Multiply, w.at(MWSEGS.Find(t)), w.at(SFRAC.Find(t)));
        }));
    });
    one([&](Items& w) { ratio(w, 348, DPN, w.allSiteSegSum("SSFLOW"), "SSFLOW", w.siteSum("SZMOM"), "SZMOM"); });
    one([&](Items& w) { average(w, 349, v(w, MWN), v(w, MWSEG), v(w, DPN)); });
    each([&](Items& w, const char* s) {
        w.eq(350, Subtract, w.at(SFRAC.Find(s)), Divide,
             w.sum<QX_IntegerSetIter>(sites, [&w, s](int j) { return w.siteSeg(s, j, "SSFLOW"); }), Add, EPS,
             w.allSiteSegSum("SSFLOW"));
    });
    perSite([&](Items& w, int i) {
        average(w, 351, w.at(SMWN.Find(i)), w.at(SMWSEG.Find(i)), w.at(SDPN.Find(i)));
    });
    if (siteAttribute("SSMOM")) {
        perSite([&](Items& w, int i) { perMass(w, 352, w.at(SSMOM.Find(i)), w.site(i, "SSMOM"), "SSMOM"); });
        perSite([&](Items& w, int i) {
            dispersity(w, 353, w.at(SPDI.Find(i)), w.at(SDPN.Find(i)), w.at(SDPW.Find(i)));
        });
        perSite([&](Items& w, int i) {
            average(w, 354, w.at(SMWW.Find(i)), w.at(SMWSEG.Find(i)), w.at(SDPW.Find(i)));
        });
        one([&](Items& w) { w.eq(355, Subtract, SMOM, overSites(w, SSMOM)); });
        one([&](Items& w) {
            ratio(w, 356, DPW, w.siteSum("SSMOM"), "SSMOM", w.allSiteSegSum("SSFLOW"), "SSFLOW");
        });
        one([&](Items& w) { average(w, 357, v(w, MWW), v(w, MWSEG), v(w, DPW)); });
        one([&](Items& w) { dispersity(w, 358, v(w, PDI), v(w, DPN), v(w, DPW)); });
    }
    if (siteAttribute("STMOM")) {
        perSite([&](Items& w, int i) { perMass(w, 359, w.at(STMOM.Find(i)), w.site(i, "STMOM"), "STMOM"); });
        perSite([&](Items& w, int i) {
            average(w, 360, w.at(SMWZ.Find(i)), w.at(SMWSEG.Find(i)), w.at(SDPZ.Find(i)));
        });
        one([&](Items& w) { w.eq(361, Subtract, TMOM, overSites(w, STMOM)); });
        one([&](Items& w) { ratio(w, 362, DPZ, w.siteSum("STMOM"), "STMOM", w.siteSum("SSMOM"), "SSMOM"); });
        one([&](Items& w) { average(w, 363, v(w, MWZ), v(w, MWSEG), v(w, DPZ)); });
    }
    SiteAttributes(w);
}
