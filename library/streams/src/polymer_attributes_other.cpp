// The polymer stream's site, live, aggregate and dissociated attributes derived with catalyst sites,
// and the catalyst-only branch.
#include <tuple>

#include "polymer_attributes.h"

using namespace tessel::streams;
using tessel::streams::polymer::AllSum;
using tessel::streams::polymer::AtEachSite;
using tessel::streams::polymer::Average;
using tessel::streams::polymer::Dispersity;
using tessel::streams::polymer::EachCatalystSite;
using tessel::streams::polymer::EachPortAttributes;
using tessel::streams::polymer::EachSite;
using tessel::streams::polymer::Gate;
using tessel::streams::polymer::Has;
using tessel::streams::polymer::Initiators;
using tessel::streams::polymer::Items;
using tessel::streams::polymer::kAggregate;
using tessel::streams::polymer::kDissociated;
using tessel::streams::polymer::kSiteLive;
using tessel::streams::polymer::MassFlow;
using tessel::streams::polymer::OutletFromInlet;
using tessel::streams::polymer::PerPolymerMass;
using tessel::streams::polymer::Ratio;
using tessel::streams::polymer::Row;
using tessel::streams::polymer::Rows;
using tessel::streams::polymer::Scope;
using tessel::streams::polymer::SitesSum;
using tessel::streams::polymer::SiteTotal;
using tessel::streams::polymer::Total;
using tessel::streams::polymer::Unmatched;
using tessel::streams::polymer::Weight;

namespace {

using S = QX_POLYMERSTREAM;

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
    Row{383, kASKind, Scope::Sites, PerPolymerMass<&S::ASSMOM, 1000.0>, "ASSMOM"},
    EachSite(Dispersity<&S::ASPDI, &S::ASDPN, &S::ASDPW>{384, kASKind}),
    EachSite(Average<&S::ASMWW, &S::ASMWSEG, &S::ASDPW>{385, kASKind}),
    EachSite(Average<&S::ASMWN, &S::ASMWSEG, &S::ASDPN>{386, kAggregate}),
    Row{387, kAggregate, Scope::Pairs, PerPolymerMass<&S::ASEFLOW, 1e9>, "ASEFLOW"},
    Row{388, kAggregate, Scope::Pairs, PerPolymerMass<&S::ASSFLOW, 1e6>, "ASSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::ASZMOM, &S::ASEFLOW>{389, kAggregate},
        Total<&S::ASFMOM, &S::ASSFLOW>{390, kAggregate},
        Weight<&S::ASMWSEG, &S::ASSFRAC>{391, kAggregate},
    }},
    Row{392, kDSKind, Scope::Sites, PerPolymerMass<&S::DSSMOM, 1000.0>, "DSSMOM"},
    EachSite(Dispersity<&S::DSPDI, &S::DSDPN, &S::DSDPW>{393, kDSKind}),
    EachSite(Average<&S::DSMWW, &S::DSMWSEG, &S::DSDPW>{394, kDSKind}),
    EachSite(Average<&S::DSMWN, &S::DSMWSEG, &S::DSDPN>{395, kDissociated}),
    Row{396, kDissociated, Scope::Pairs, PerPolymerMass<&S::DSEFLOW, 1e9>, "DSEFLOW"},
    Row{397, kDissociated, Scope::Pairs, PerPolymerMass<&S::DSSFLOW, 1e6>, "DSSFLOW"},
    AtEachSite{std::tuple{
        Total<&S::DSZMOM, &S::DSEFLOW>{398, kDissociated},
        Total<&S::DSFMOM, &S::DSSFLOW>{399, kDissociated},
        Weight<&S::DSMWSEG, &S::DSSFRAC>{400, kDissociated},
    }},
};

}  // namespace

// With sites, after the composite moments; then the catalyst's site flows per unit catalyst mass.
void QX_POLYMERSTREAM::SiteAttributes(Items& w) {
    Rows{w, true}(kSiteRows);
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
