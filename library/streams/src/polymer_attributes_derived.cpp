// The polymer stream's derived attributes: averages and fractions from a connected inlet's moments
// and segment flows, without and with catalyst sites.
#include <tuple>

#include "polymer_attributes.h"

using namespace tessel::streams;
using tessel::streams::polymer::AllSum;
using tessel::streams::polymer::AtEachSegment;
using tessel::streams::polymer::AtEachSite;
using tessel::streams::polymer::Average;
using tessel::streams::polymer::Crosslinks;
using tessel::streams::polymer::Dispersity;
using tessel::streams::polymer::Fraction;
using tessel::streams::polymer::Fragments;
using tessel::streams::polymer::Gate;
using tessel::streams::polymer::Has;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::Key;
using tessel::streams::polymer::MassFlow;
using tessel::streams::polymer::PerMass;
using tessel::streams::polymer::Plain;
using tessel::streams::polymer::Ratio;
using tessel::streams::polymer::Row;
using tessel::streams::polymer::Rows;
using tessel::streams::polymer::Scalar;
using tessel::streams::polymer::Scope;
using tessel::streams::polymer::SegmentGate;
using tessel::streams::polymer::SegmentPerMass;
using tessel::streams::polymer::SegmentWeight;
using tessel::streams::polymer::Share;
using tessel::streams::polymer::SiteSegmentWeight;
using tessel::streams::polymer::SitesSum;
using tessel::streams::polymer::Sum;
using tessel::streams::polymer::Total;
using tessel::streams::polymer::Weight;

namespace {

using S = QX_POLYMERSTREAM;
constexpr Gate kLive{"LSFLOW", "LEFLOW"}, kSiteLive{"LSSFLOW", "LSEFLOW"};

// A segment's isomer flow, the gate's attribute, from its fraction F of the segment's flow, or of
// every segment's with All.
template <auto F, bool All>
void IsomerFlows(Items& w, S& s, const Row& r, Key k) {
    const char* t = k.segment;
    const char* a = r.gate.attribute;
    auto tail = [&](auto base) {
        w.eq(r.n, Subtract, w.seg(t, a), Divide, Multiply, Multiply, w.at((s.*F).Find(t)), base, w.scale("SFLOW"),
             w.scale(a));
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
            w.eq(r.n, Subtract, w.at(s.SFRAC.Find(k.segment)), Divide, w.seg(k.segment, "SFLOW"), w.segSum("SFLOW"));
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
            w.eq(r.n, Subtract, w.scalar("HTHFLOW"), Divide, Multiply, s.HTHFRAC, Subtract, Multiply, w.segSum("SFLOW"),
                 w.scale("SFLOW"), Multiply, w.scalar("ZMOM"), w.scale("ZMOM"), w.scale("HTHFLOW"));
        }},
    Row{278, SegmentGate("CIS-FLOW"), Scope::Segments, IsomerFlows<&S::CIS_FRAC, false>},
    Row{279, SegmentGate("TRANSFLO"), Scope::Segments, IsomerFlows<&S::TRANSFRA, false>},
    Row{280, SegmentGate("TDBFLOW"), Scope::Segments, IsomerFlows<&S::TDBFRAC, true>},
    Row{281, {"TRANSFLO", "CIS-FLOW", "XFLOW"}, Scope::Segments,
        [](Items& w, S& s, const Row& r, Key k) {
            const char* t = k.segment;
            w.eq(r.n, Add, -1.0, Add, w.at(s.VINYLFRA.Find(t)), Add, Add, w.at(s.CIS_FRAC.Find(t)),
                 w.at(s.TRANSFRA.Find(t)), Divide, Divide, w.at(s.XDENSITY.Find(t)), Add, s.EPS, w.seg(t, "SFLOW"),
                 w.scale("SFLOW"));
        }},
    Row{282, SegmentGate("XFLOW"), Scope::Segments, Crosslinks},
};
// A segment's element of Y, the sum over the sites of X's at the segment.
template <auto Y, auto X>
void OverSites(Items& w, S& s, const Row& r, Key k) {
    const char* t = k.segment;
    w.eq(r.n, Subtract, w.at((s.*Y).Find(t)),
         w.sum<QX_IntegerSetIter>(w.sites(), [&w, &s, t](int j) { return w.at((s.*X).Find(t, j)); }));
}
// A segment's share Y of the live polymer's segment attribute the gate names, over every site.
template <auto Y>
void LiveShare(Items& w, S& s, const Row& r, Key k) {
    const char* t = k.segment;
    const char* a = r.gate.attribute;
    w.eq(r.n, Subtract, w.at((s.*Y).Find(t)),
         w.seq(Divide, w.sum<QX_IntegerSetIter>(w.sites(), [&w, t, a](int j) { return w.siteSeg(t, j, a); }), Add,
               w.at(&s.EPS), w.allSiteSegSum(a)));
}

constexpr Gate kAggregate{"ASSFLOW", "ASEFLOW"}, kDissociated{"DSSFLOW", "DSEFLOW"}, kSiteEnds{"LSEFLOW", "LSSFLOW"};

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
        Row{309, kSiteLive, Scope::Once, LiveShare<&S::LSFRAC>},
        Row{310, kSiteEnds, Scope::Once, LiveShare<&S::LEFRAC>},
    }},
    Total<&S::LZMOM, &S::LEFLOW>{311, kSiteLive},
    Total<&S::LFMOM, &S::LSFLOW>{312, kSiteLive},
    Ratio<&S::LDPN>{313, kSiteLive, 0.001, 0.001, AllSum("LSSFLOW"), AllSum("LSEFLOW")},
    Ratio<&S::LPFRAC>{314, kSiteLive, 0.0, 0.0, AllSum("LSEFLOW"), SitesSum("SZMOM")},
};

constexpr Gate kLiveEnds{"LEFLOW", "LSFLOW"};
// Without sites, after the polymer's mass flow; in the order written.
constexpr std::tuple kCompositeRows{
    PerMass<&S::ZMOM>{320, {}, "ZMOM"},
    SegmentPerMass<&S::SFLOW>{321, {}, "SFLOW"},
    Total<&S::FMOM, &S::SFLOW>{322, {}},
    Average<&S::MWN, &S::MWSEG, &S::DPN>{323, {}},
    PerMass<&S::SMOM>{324, {"SMOM"}, "SMOM"},
    Dispersity<&S::PDI, &S::DPN, &S::DPW>{325, {"SMOM"}},
    Average<&S::MWW, &S::MWSEG, &S::DPW>{326, {"SMOM"}},
    PerMass<&S::TMOM>{327, {"TMOM"}, "TMOM"},
    Average<&S::MWZ, &S::MWSEG, &S::DPZ>{328, {"TMOM"}},
    PerMass<&S::LCB>{329, {"LCB"}, "LCB"},
    PerMass<&S::SCB>{330, {"SCB"}, "SCB"},
    PerMass<&S::LSMOM>{331, {"LSMOM"}, "LSMOM"},
    Average<&S::LMWW, &S::LMWSEG, &S::LDPW>{332, {"LSMOM"}},
    Dispersity<&S::LPDI, &S::LDPN, &S::LDPW>{333, {"LSMOM"}},
    Weight<&S::LMWSEG, &S::LSFRAC>{334, kLiveEnds},
    SegmentPerMass<&S::LEFLOW>{335, kLiveEnds, "LEFLOW"},
    Total<&S::LZMOM, &S::LEFLOW>{336, kLiveEnds},
    SegmentPerMass<&S::LSFLOW>{337, kLiveEnds, "LSFLOW"},
    Total<&S::LFMOM, &S::LSFLOW>{338, kLiveEnds},
    Average<&S::LMWN, &S::LMWSEG, &S::LDPN>{339, kLiveEnds},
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
    EquationWriter& e = w.e;
    MassFlow(w, 319, RATE_POL, POLYMER);
    const QX_SetValue& segments = w.segments();
    const QX_SetValue& sites = w.sites();
    auto each = [&](auto&& item) {
        for (QX_StringSetIter t(segments); t.Next();) w([&](Items& composite) { item(composite, e.val(t)); });
    };
    auto perSite = [&](auto&& item) {
        for (QX_IntegerSetIter i(sites); i.Next();) w([&](Items& composite) { item(composite, e.val(i)); });
    };
    // X / (RATE_POL + EPS) / POLSCALES(k) = P.
    auto perMass = [&](Items& composite, int n, auto x, auto p, const char* k) {
        composite.eq(n, Subtract, Divide, Divide, x, Add, RATE_POL, EPS, composite.scale(k), p);
    };
    // 0.001 M / (W + EPS) = 0.001 D.
    auto average = [&](Items& composite, int n, auto m, auto weight, auto d) {
        composite.eq(n, Subtract, Divide, Multiply, 0.001, m, Add, weight, EPS, Multiply, 0.001, d);
    };
    // 0.001 I DN = 0.001 DW.
    auto dispersity = [&](Items& composite, int n, auto i, auto dn, auto dw) {
        composite.eq(n, Subtract, Multiply, 0.001, Multiply, i, dn, Multiply, 0.001, dw);
    };
    auto overSites = [&](Items& composite, auto& y) {
        return composite.sum<QX_IntegerSetIter>(sites, [&composite, &y](int j) { return composite.at(y.Find(j)); });
    };
    auto one = [&](auto&& item) { w([&](Items& composite) { item(composite); }); };
    auto v = [&](Items& composite, QX_VarParam& x) { return composite.at(&x); };

    if (Empty(sites)) {
        Rows{w}(kCompositeRows);
        return;
    }

    MassFlow(w, 340, RATE_CAT, CATALYST);
    auto siteAttribute = [&](const char* a) { return Has(e, SITEATTS, a); };
    // 0.001 D = (0.001 U / (EPS + V)) POLSCALES(ku) / POLSCALES(kv).
    auto ratio = [&](Items& composite, int n, QX_VarParam& d, auto u, const char* ku, auto vv, const char* kv) {
        composite.eq(n, Subtract, Multiply, 0.001, d, Divide, Multiply, Divide, Multiply, 0.001, u, Add, EPS, vv,
                     composite.scale(ku), composite.scale(kv));
    };
    perSite([&](Items& composite, int i) {
        perMass(composite, 341, composite.at(SZMOM.Find(i)), composite.site(i, "SZMOM"), "SZMOM");
    });
    one([&](Items& composite) { composite.eq(342, Subtract, ZMOM, overSites(composite, SZMOM)); });
    for (QX_StringSetIter t(segments); t.Next();)
        for (QX_IntegerSetIter i(sites); i.Next();)
            w([&](Items& composite) {
                perMass(composite, 343, composite.at(SSFLOW.Find(e.val(t), e.val(i))),
                        composite.siteSeg(e.val(t), e.val(i), "SSFLOW"), "SSFLOW");
            });
    each([&](Items& composite, const char* s) {
        composite.eq(344, Subtract, composite.at(SFLOW.Find(s)),
                     composite.sum<QX_IntegerSetIter>(
                         sites, [&composite, this, s](int j) { return composite.at(SSFLOW.Find(s, j)); }));
    });
    perSite([&](Items& composite, int i) {
        composite.eq(345, Subtract, composite.at(SFMOM.Find(i)),
                     composite.sum<QX_StringSetIter>(
                         segments, [&composite, this, i](const char* t) { return composite.at(SSFLOW.Find(t, i)); }));
    });
    one([&](Items& composite) { composite.eq(346, Subtract, FMOM, overSites(composite, SFMOM)); });
    one([&](Items& composite) {
        composite.eq(347, Subtract, MWSEG, composite.sum<QX_StringSetIter>(segments, [&composite, this](const char* t) {
            return composite.seq(Multiply, composite.at(MWSEGS.Find(t)), composite.at(SFRAC.Find(t)));
        }));
    });
    one([&](Items& composite) {
        ratio(composite, 348, DPN, composite.allSiteSegSum("SSFLOW"), "SSFLOW", composite.siteSum("SZMOM"), "SZMOM");
    });
    one([&](Items& composite) { average(composite, 349, v(composite, MWN), v(composite, MWSEG), v(composite, DPN)); });
    each([&](Items& composite, const char* s) {
        composite.eq(350, Subtract, composite.at(SFRAC.Find(s)), Divide,
                     composite.sum<QX_IntegerSetIter>(
                         sites, [&composite, s](int j) { return composite.siteSeg(s, j, "SSFLOW"); }),
                     Add, EPS, composite.allSiteSegSum("SSFLOW"));
    });
    perSite([&](Items& composite, int i) {
        average(composite, 351, composite.at(SMWN.Find(i)), composite.at(SMWSEG.Find(i)), composite.at(SDPN.Find(i)));
    });
    if (siteAttribute("SSMOM")) {
        perSite([&](Items& composite, int i) {
            perMass(composite, 352, composite.at(SSMOM.Find(i)), composite.site(i, "SSMOM"), "SSMOM");
        });
        perSite([&](Items& composite, int i) {
            dispersity(composite, 353, composite.at(SPDI.Find(i)), composite.at(SDPN.Find(i)),
                       composite.at(SDPW.Find(i)));
        });
        perSite([&](Items& composite, int i) {
            average(composite, 354, composite.at(SMWW.Find(i)), composite.at(SMWSEG.Find(i)),
                    composite.at(SDPW.Find(i)));
        });
        one([&](Items& composite) { composite.eq(355, Subtract, SMOM, overSites(composite, SSMOM)); });
        one([&](Items& composite) {
            ratio(composite, 356, DPW, composite.siteSum("SSMOM"), "SSMOM", composite.allSiteSegSum("SSFLOW"),
                  "SSFLOW");
        });
        one([&](Items& composite) {
            average(composite, 357, v(composite, MWW), v(composite, MWSEG), v(composite, DPW));
        });
        one([&](Items& composite) {
            dispersity(composite, 358, v(composite, PDI), v(composite, DPN), v(composite, DPW));
        });
    }
    if (siteAttribute("STMOM")) {
        perSite([&](Items& composite, int i) {
            perMass(composite, 359, composite.at(STMOM.Find(i)), composite.site(i, "STMOM"), "STMOM");
        });
        perSite([&](Items& composite, int i) {
            average(composite, 360, composite.at(SMWZ.Find(i)), composite.at(SMWSEG.Find(i)),
                    composite.at(SDPZ.Find(i)));
        });
        one([&](Items& composite) { composite.eq(361, Subtract, TMOM, overSites(composite, STMOM)); });
        one([&](Items& composite) {
            ratio(composite, 362, DPZ, composite.siteSum("STMOM"), "STMOM", composite.siteSum("SSMOM"), "SSMOM");
        });
        one([&](Items& composite) {
            average(composite, 363, v(composite, MWZ), v(composite, MWSEG), v(composite, DPZ));
        });
    }
    SiteAttributes(w);
}
