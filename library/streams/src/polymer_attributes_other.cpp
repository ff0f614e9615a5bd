// The polymer stream's site, live, aggregate and dissociated attributes derived with catalyst sites,
// the catalyst-only branch, and the moments handed to the property submodel and the sensor.
#include "polymer_attributes.h"

using namespace tessel::streams;
using tessel::streams::polymer::EachCatalystSite;
using tessel::streams::polymer::EachPortAttributes;
using tessel::streams::polymer::Has;
using tessel::streams::polymer::Initiators;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::kMomentGroup;
using tessel::streams::polymer::MassFlow;
using tessel::streams::polymer::OutletFromInlet;
using tessel::streams::polymer::Unmatched;

// With sites, after the composite moments: branching and atactic segments, the live, aggregate and
// dissociated polymer of each site, and the catalyst's site flows per unit catalyst mass.
void QX_POLYMERSTREAM::SiteAttributes(Items& w) {
    EquationWriter& e = w.e;
    const QX_SetValue& segments = w.segments();
    const QX_SetValue& sites = w.sites();
    auto perSite = [&](auto&& item) {
        for (QX_IntegerSetIter i(sites); i.Next();) w([&](Items& sitewise) { item(sitewise, e.val(i)); });
    };
    auto perPair = [&](auto&& item) {
        for (QX_StringSetIter t(segments); t.Next();)
            for (QX_IntegerSetIter i(sites); i.Next();) w([&](Items& sitewise) { item(sitewise, e.val(t), e.val(i)); });
    };
    auto one = [&](auto&& item) { w([&](Items& sitewise) { item(sitewise); }); };
    auto siteAttribute = [&](const char* a) { return Has(e, SITEATTS, a); };
    auto siteSegmentAttribute = [&](const char* a) { return Has(e, SITESEGATTS, a); };
    auto overSites = [&](Items& sitewise, auto& y) {
        return sitewise.sum<QX_IntegerSetIter>(sites, [&sitewise, &y](int j) { return sitewise.at(y.Find(j)); });
    };
    // X / (RATE_POL + EPS) / POLSCALES(k) = P.
    auto perMass = [&](Items& sitewise, int n, auto x, const char* k, auto p) {
        sitewise.eq(n, Subtract, Divide, Divide, x, Add, RATE_POL, EPS, sitewise.scale(k), p);
    };
    // factor X / (RATE_POL + EPS) = P.
    auto fixed = [&](Items& sitewise, int n, double factor, auto x, auto p) {
        sitewise.eq(n, Subtract, Divide, Multiply, factor, x, Add, RATE_POL, EPS, p);
    };
    auto average = [&](Items& sitewise, int n, auto m, auto weight, auto d) {
        sitewise.eq(n, Subtract, Divide, Multiply, 0.001, m, Add, weight, EPS, Multiply, 0.001, d);
    };
    auto dispersity = [&](Items& sitewise, int n, auto i, auto dn, auto dw) {
        sitewise.eq(n, Subtract, Multiply, 0.001, Multiply, i, dn, Multiply, 0.001, dw);
    };

    // Branching and atactic segments: per site, their composite, and the frequency or fraction.
    auto branching = [&](int n, const char* a, auto& site, QX_VarParam& composite, QX_VarParam& result,
                         double factor) {
        if (!siteAttribute(a)) return;
        perSite(
            [&](Items& sitewise, int i) { perMass(sitewise, n, sitewise.at(site.Find(i)), a, sitewise.site(i, a)); });
        one([&](Items& sitewise) { sitewise.eq(n + 1, Subtract, composite, overSites(sitewise, site)); });
        one([&](Items& sitewise) {
            sitewise.eq(n + 2, Subtract, result, Divide, Multiply, Divide, sitewise.times(factor, sitewise.siteSum(a)),
                        Add, EPS, sitewise.allSiteSegSum("SSFLOW"), sitewise.scale(a), sitewise.scale("SSFLOW"));
        });
    };
    branching(364, "SLCB", SLCB, LCB, FLCB, 1000.0);
    branching(367, "SSCB", SSCB, SCB, FSCB, 1000.0);
    branching(370, "SATFLOW", SATFLOW, ATFLOW, ATFRAC, 0.0);

    // The live, aggregate and dissociated polymer of each site: its second moment, its end-segment
    // and segment flows, its moments and averages.
    struct Kind {
        int n;
        const char *moment, *segment, *end;
        QX_ARRAY_I<QX_FLOW_MOL, QX_FLOW_MOL>&secondMoment, &zeroth, &first;
        QX_ARRAY_I<QX_POSITIVE, QX_POSITIVE>&pdi, &dpn, &dpw;
        QX_ARRAY_I<QX_MOLWEIGHT, QX_MOLWEIGHT>&mwn, &mww, &mwseg;
        QX_ARRAY_SI<QX_FLOW_MOL, QX_FLOW_MOL>&endFlow, &segmentFlow;
        QX_ARRAY_SI<QX_MOLEFRACTION, QX_MOLEFRACTION>& segmentFraction;
        QX_VarParam* composite;   // the live second moment; the others have no composite
        double momentFactor, endFactor, segmentFactor;   // 0: by the attribute's scale
    };
    const Kind kinds[] = {
        {373, "LSSMOM", "LSSFLOW", "LSEFLOW", LSSMOM, LSZMOM, LSFMOM, LSPDI, LSDPN, LSDPW, LSMWN, LSMWW, LSMWSEG,
         LSEFLOW, LSSFLOW, LSSFRAC, &this->LSMOM, 0.0, 0.0, 0.0},
        {383, "ASSMOM", "ASSFLOW", "ASEFLOW", ASSMOM, ASZMOM, ASFMOM, ASPDI, ASDPN, ASDPW, ASMWN, ASMWW, ASMWSEG,
         ASEFLOW, ASSFLOW, ASSFRAC, nullptr, 1000.0, 1e9, 1e6},
        {392, "DSSMOM", "DSSFLOW", "DSEFLOW", DSSMOM, DSZMOM, DSFMOM, DSPDI, DSDPN, DSDPW, DSMWN, DSMWW, DSMWSEG,
         DSEFLOW, DSSFLOW, DSSFRAC, nullptr, 1000.0, 1e9, 1e6},
    };
    for (const Kind& k : kinds) {
        int n = k.n;
        if (siteAttribute(k.moment) && siteSegmentAttribute(k.segment) && siteSegmentAttribute(k.end)) {
            perSite([&](Items& sitewise, int i) {
                if (k.composite)
                    perMass(sitewise, n, sitewise.at(k.secondMoment.Find(i)), k.moment, sitewise.site(i, k.moment));
                else
                    fixed(sitewise, n, k.momentFactor, sitewise.at(k.secondMoment.Find(i)), sitewise.site(i, k.moment));
            });
            if (k.composite) {
                one([&](Items& sitewise) {
                    sitewise.eq(n + 1, Subtract, *k.composite, overSites(sitewise, k.secondMoment));
                });
                ++n;
            }
            perSite([&](Items& sitewise, int i) {
                dispersity(sitewise, n + 1, sitewise.at(k.pdi.Find(i)), sitewise.at(k.dpn.Find(i)),
                           sitewise.at(k.dpw.Find(i)));
            });
            perSite([&](Items& sitewise, int i) {
                average(sitewise, n + 2, sitewise.at(k.mww.Find(i)), sitewise.at(k.mwseg.Find(i)),
                        sitewise.at(k.dpw.Find(i)));
            });
        } else if (k.composite) {
            ++n;
        }
        n += 3;
        if (!(siteSegmentAttribute(k.end) && siteSegmentAttribute(k.segment))) continue;
        perSite([&](Items& sitewise, int i) {
            average(sitewise, n, sitewise.at(k.mwn.Find(i)), sitewise.at(k.mwseg.Find(i)), sitewise.at(k.dpn.Find(i)));
        });
        auto flows = [&](int m, auto& flow, const char* a, double factor) {
            perPair([&](Items& sitewise, const char* s, int i) {
                if (factor == 0.0)
                    perMass(sitewise, m, sitewise.at(flow.Find(s, i)), a, sitewise.siteSeg(s, i, a));
                else
                    fixed(sitewise, m, factor, sitewise.at(flow.Find(s, i)), sitewise.siteSeg(s, i, a));
            });
        };
        flows(n + 1, k.endFlow, k.end, k.endFactor);
        flows(n + 2, k.segmentFlow, k.segment, k.segmentFactor);
        for (QX_IntegerSetIter ii(sites); ii.Next();) {
            const int i = e.val(ii);
            auto over = [&](Items& sitewise, auto& y) {
                return sitewise.sum<QX_StringSetIter>(
                    segments, [&sitewise, &y, i](const char* t) { return sitewise.at(y.Find(t, i)); });
            };
            w([&](Items& sitewise) {
                sitewise.eq(n + 3, Subtract, sitewise.at(k.zeroth.Find(i)), over(sitewise, k.endFlow));
            });
            w([&](Items& sitewise) {
                sitewise.eq(n + 4, Subtract, sitewise.at(k.first.Find(i)), over(sitewise, k.segmentFlow));
            });
            w([&](Items& sitewise) {
                sitewise.eq(n + 5, Subtract, sitewise.at(k.mwseg.Find(i)),
                            sitewise.sum<QX_StringSetIter>(segments, [&](const char* t) {
                                return sitewise.seq(Multiply, sitewise.at(k.segmentFraction.Find(t, i)),
                                                    sitewise.at(MWSEGS.Find(t)));
                            }));
            });
        }
    }

    // The catalyst's sites per unit catalyst mass, scaled.
    EachCatalystSite(w, 401, [&](Items& sitewise, int n, const char* a, QX_Type* flow, QX_Type*, auto attribute) {
        sitewise.eq(n, Subtract, Divide, Divide, sitewise.at(flow), Add, RATE_CAT, EPS, sitewise.scale(a), attribute);
    });
}

// A stream of catalyst without polymer: pass-through, the zero attributes of an unmatched inlet, a
// feed's attributes, and the catalyst's mass flow and site flows.
void QX_POLYMERSTREAM::CatalystAttributes(EquationWriter& e) {
    if (!Is(e.val(CATALYST_IN_STREAM), "Yes") || Empty(e.val(SITES))) return;
    Items w(e, *this);
    const QX_SetValue& sites = w.sites();
    auto text = [&](QX_StringSetIter& it) { return e.val(it); };
    auto number = [&](QX_IntegerSetIter& it) { return e.val(it); };

    EachPortAttributes([&](const auto& a) {
        if (a.catalyst) OutletFromInlet(w, a.catalyst, a);
    });

    const bool connected = e.val(IN_F.m_IsConnected);
    if (connected) {
        for (QX_StringSetIter a(e.val(CATATTS)); a.Next();)
            if (Unmatched(e, IN_F.CATSCALAR.Find(text(a))))
                w([&](Items& catalyst) { catalyst.eq(181, Identity, catalyst.cat(text(a))); });
        for (QX_IntegerSetIter i(sites); i.Next();)
            for (QX_StringSetIter a(e.val(CATSITEATTS)); a.Next();)
                if (Unmatched(e, IN_F.CATSITE.Find(number(i), text(a))))
                    w([&](Items& catalyst) { catalyst.eq(182, Identity, catalyst.catSite(number(i), text(a))); });
    } else {
        CatalystSites(w, 183);
        Initiators(w, 187);
    }

    if (!Is(e.val(DERIVEDATTRIBUTES), "YES")) return;
    if (connected) CatalystSites(w, 190);
    MassFlow(w, 194, RATE_CAT, CATALYST);
    // Scaled first, then per unit catalyst mass.
    EachCatalystSite(w, 195, [&](Items& catalyst, int n, const char* a, QX_Type* flow, QX_Type*, auto attribute) {
        catalyst.eq(n, Subtract, Divide, Divide, catalyst.at(flow), catalyst.scale(a), Add, RATE_CAT, EPS, attribute);
    });
}

namespace {

// The stream's moments on a submodel's: the zeroth, the segment flows both carry, the second.
template <class Sub>
void MomentsOn(Items& w, int n, Sub& sub) {
    QX_POLYMERSTREAM& s = w.s;
    EquationWriter& e = w.e;
    w([&](Items& moment) { moment.eq(n, Subtract, sub.ZMOMC, s.ZMOMC); });
    for (QX_StringSetIter t(Common(e.val(sub.SEGMENTS), e.val(s.SEGMENTS))); t.Next();)
        w([&](Items& moment) {
            moment.eq(n + 1, Subtract, moment.at(sub.SFLOWC.Find(e.val(t))), moment.at(s.SFLOWC.Find(e.val(t))));
        });
    w([&](Items& moment) { moment.eq(n + 2, Subtract, sub.SMOMC, s.SMOMC); });
}

}  // namespace

// The moments handed to the property submodel the valid phases choose and to the sensor; an active
// sensor on a connected stream has them from the inlet's attributes.
void QX_POLYMERSTREAM::MomentTies(EquationWriter& e) {
    if (!Is(e.val(POLYMER_IN_STREAM), "Yes")) return;
    Items w(e, *this);
    w.group(kMomentGroup);
    const char* phases = e.val(VALIDPHASES);
    const bool open = Open(IN_F, e);
    auto chosen = [&](const char* text) { return Is(phases, text) && open; };
    auto tie = [&](int n, auto& array) {
        if (auto* sub = ElementOne(array)) MomentsOn(w, n, *sub);
    };
    if (chosen("Vapor-Only")) tie(405, PVAP);
    else if (chosen("Liquid-Only")) tie(408, PLIQ);
    else if (chosen("Liquid-FreeWater")) tie(411, PLIQW);
    else if (chosen("Vapor-Liquid")) tie(414, PFLASH2);
    else if (chosen("Vapor-Liquid-FreeWater")) tie(417, PFLASH2W);
    else if (chosen("Vapor-Liquid-Liquid")) tie(420, PFLASH3);

    if (!Is(e.val(SENSORACTIVE), "Yes")) return;
    tie(423, SSENSOR);
    if (open) return;
    const QX_SetValue& segments = w.segments();
    if (Empty(e.val(SITES))) {
        w([&](Items& moments) {
            moments.eq(426, Subtract, Divide, Multiply, 0.001, ZMOMC, moments.scale("ZMOM"), moments.scalar("ZMOM"));
        });
        for (QX_StringSetIter t(segments); t.Next();)
            w([&](Items& moments) {
                moments.eq(427, Subtract, Divide, Multiply, 0.001, moments.at(SFLOWC.Find(e.val(t))),
                           moments.scale("SFLOW"), moments.seg(e.val(t), "SFLOW"));
            });
        if (Has(e, ATTS, "SMOM"))
            w([&](Items& moments) {
                moments.eq(428, Subtract, Divide, SMOMC, moments.scale("SMOM"), moments.scalar("SMOM"));
            });
        else
            w([&](Items& moments) { moments.eq(429, Identity, SMOMC); });
    } else {
        w([&](Items& moments) {
            moments.eq(430, Subtract, ZMOMC, Multiply, 1000.0, Multiply, moments.siteSum("SZMOM"),
                       moments.scale("SZMOM"));
        });
        for (QX_StringSetIter t(segments); t.Next();)
            w([&](Items& moments) {
                const char* s = e.val(t);
                moments.eq(431, Subtract, moments.at(SFLOWC.Find(s)), Multiply, 1000.0, Multiply,
                           moments.sum<QX_IntegerSetIter>(
                               moments.sites(), [&moments, s](int i) { return moments.siteSeg(s, i, "SSFLOW"); }),
                           moments.scale("SSFLOW"));
            });
        if (Has(e, SITEATTS, "SSMOM"))
            w([&](Items& moments) {
                moments.eq(432, Subtract, SMOMC, Multiply, moments.siteSum("SSMOM"), moments.scale("SSMOM"));
            });
        else
            w([&](Items& moments) { moments.eq(433, Identity, SMOMC); });
    }
}
