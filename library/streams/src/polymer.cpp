#include "tessel/streams/polymer.h"

#include <cmath>
#include <limits>

#include "assign.h"
#include "common.h"
#include "tessel/frame/refusal.h"
#include "tessel/ports/values.h"
#include "tessel/properties/common.h"

QX_CONTAINER_DEFINE(QX_POLYMERSTREAM, "Model", "POLYMERSTREAM", QX_POLYMERSTREAM_MEMBERS)
QX_EXPORT_TYPE(QX_POLYMERSTREAM, POLYMERSTREAM)

using tessel::properties::Components;
using namespace tessel::streams;

namespace {

// x truncated toward zero; a value outside the int range, or not a number, is the smallest int.
int TruncateToInt(double x) {
    if (!(x > double(std::numeric_limits<int>::min()) - 1.0 && x < double(std::numeric_limits<int>::max()) + 1.0))
        return std::numeric_limits<int>::min();
    return int(x);
}

// The number of distribution points the options ask for: NPTSMWD while the distribution is on for a
// stream that carries polymer, else 0. NPTSMWD is read either way. A count above what the stream builds
// builds nothing and is refused.
int32_t PointCount(QX_POLYMERSTREAM& s, Assigner* a) {
    const bool on = Is((*s.DISTRIBUTION).v(), "On") && Is(s.POLYMER_IN_STREAM.v(), "Yes");
    const int32_t points = (*s.NPTSMWD).v();
    if (!on) return 0;
    if (points > QX_POLYMERSTREAM::kMaxPoints) {
        if (a) tessel::CheckedCount(*a, "NPTSMWD", points, tessel::kCountOutOfRange, QX_POLYMERSTREAM::kMaxPoints);
        return 0;
    }
    return points;
}

// Every element (s, j) of a segment-by-site array.
template <class Array, class Visit>
void Pairs(Array& array, const QX_SetValue& segments, const QX_SetValue& sites, Visit&& visit) {
    for (QX_StringSetIter s(segments); s.Next();)
        for (QX_IntegerSetIter j(sites); j.Next();)
            if (QX_Type* element = array.Find(s.v(), j.v())) visit(*element);
}

using Sites = QX_IntegerSetIter;

}  // namespace

// ---- assignments 1 to 48: the simulation's defaults ---------------------------------------------

void QX_POLYMERSTREAM::Globals(Assigner& a) {
    a.set(1, *ASEFLOW_SCALE, 1e-9);
    a.set(2, *ASSFLOW_SCALE, 1e-6);
    a.set(3, *ASSMOM_SCALE, 0.001);
    a.set(4, *ASTMOM_SCALE, 1000.0);
    a.set(5, *ATTSET, QX_StrSetValue("FRAGFLOW\"HTHFLOW\"LCB\"LSMOM\"SCB\"SMOM\"TMOM\"ZMOM\""));
    a.set(6, *CATATTSET, QX_StrSetValue("CDSFLOW\"CPSFLOW\""));
    a.set(7, *CATSITEATTSET, QX_StrSetValue("CIONFLOW\"CISFLOW\"CVSFLOW\"P0FLOW\"PT0FLOW\""));
    a.set(8, *CDSFLOW_SCALE, 1e-6);
    a.set(9, *CIONFLOW_SCALE, 1e-9);
    a.set(10, *CIS_FLOW_SCALE, 0.001);
    a.set(11, *CISFLOW_SCALE, 1e-6);
    a.set(12, *CPSFLOW_SCALE, 1e-6);
    a.set(13, *CVSFLOW_SCALE, 1e-6);
    a.set(14, *DISTRIBUTION, "Off");
    a.set(15, *DISTTYPE, "MWD");
    a.set(16, *DSEFLOW_SCALE, 1e-9);
    a.set(17, *DSSFLOW_SCALE, 1e-6);
    a.set(18, *DSSMOM_SCALE, 0.001);
    a.set(19, *DSTMOM_SCALE, 1000.0);
    a.set(20, *FRAGFLOW_SCALE, 1e-6);
    a.set(21, *GLOBALFLASHBASIS, "Equation");
    a.set(22, *GLOBALMAX_SITES, 1.0);
    a.set(23, (*GLOBALMAX_SITES).SPEC(), QX_SpecType(1));
    a.set(24, *GLOBALPDRIVEN, false);
    a.set(25, *HTHFLOW_SCALE, 0.001);
    a.set(26, *LCB_SCALE, 0.001);
    a.set(27, *LEFLOW_SCALE, 1e-6);
    a.set(28, *LSFLOW_SCALE, 1e-6);
    a.set(29, *LSMOM_SCALE, 0.001);
    a.set(30, *LSTMOM_SCALE, 1000.0);
    a.set(31, *NPTSMWD, int32_t(100));
    a.set(32, *P0FLOW_SCALE, 1e-9);
    a.set(33, *POLYMERSTREAMATTS, "No");
    a.set(34, *PT0FLOW_SCALE, 1e-9);
    a.set(35, *SATFLOW_SCALE, 0.001);
    a.set(36, *SCB_SCALE, 0.001);
    a.set(37, *SEGATTSET, QX_StrSetValue("CIS-FLOW\"LEFLOW\"LSFLOW\"SFLOW\"TDBFLOW\"TRANSFLO\"XFLOW\""));
    a.set(38, *SFLOW_SCALE, 0.001);
    a.set(39, *SITEATTSET, QX_StrSetValue("ASSMOM\"ASTMOM\"DSSMOM\"DSTMOM\"LSSMOM\"LSTMOM\"SATFLOW\"SLCB\"SSCB\"SSMOM\""
                                          "STMOM\"SZMOM\""));
    a.set(40, *SITESEGATTSET, QX_StrSetValue("ASEFLOW\"ASSFLOW\"DSEFLOW\"DSSFLOW\"LSEFLOW\"LSSFLOW\"SSFLOW\""));
    a.set(41, *SMOM_SCALE, 1.0);
    a.set(42, *TDBFLOW_SCALE, 0.001);
    a.set(43, *TMOM_SCALE, 1000.0);
    a.set(44, *TRANSFLO_SCALE, 0.001);
    a.set(45, *UPDATEVERSION, 13.2);
    a.set(46, *UPPER, int32_t(100000));
    a.set(47, *XFLOW_SCALE, 0.001);
    a.set(48, *ZMOM_SCALE, 0.001);
}

// ---- assignments 49 to 56: the switched arrays, in both passes ----------------------------------

void QX_POLYMERSTREAM::IndexSets(Assigner& a) {
    // The phase text is read first, the inlet only when it matches.
    auto selected = [&](const char* phases) { return Is(VALIDPHASES.v(), phases) && Open(IN_F); };
    auto fill = [&](int32_t k, QX_INTEGERSET& set, int32_t n) { a.indexSet(k, set, QX_IntSetValue(1, n)); };
    fill(49, QX_PVAP_SET1, selected("Vapor-Only"));
    fill(50, QX_PLIQ_SET1, selected("Liquid-Only"));
    fill(51, QX_PLIQW_SET1, selected("Liquid-FreeWater"));
    fill(52, QX_PFLASH2_SET1, selected("Vapor-Liquid"));
    fill(53, QX_PFLASH2W_SET1, selected("Vapor-Liquid-FreeWater"));
    fill(54, QX_PFLASH3_SET1, selected("Vapor-Liquid-Liquid"));
    fill(55, QX_SSENSOR_SET1, Is(SENSORACTIVE.v(), "Yes"));
    fill(56, QX_RARRAY_SET1, PointCount(*this, &a));
}

// ---- assignments 57 to 79: option defaults, starting compositions, the feed's index ---------------

void QX_POLYMERSTREAM::Assignments(Assigner& a) {
    const QX_SetValue& components = Components(*this);
    const QX_SetValue empty(short(8));

    a.set(57, VALIDPHASES, "Vapor-Liquid");
    a.set(58, FLOWBASIS, "Mole");
    a.set(59, COMPBASIS, "Mole-Flow");
    a.set(60, TOTFLOWSPEC, true);
    a.set(61, FEEDSPEC, " ");
    a.set(62, PDRIVEN, (*GLOBALPDRIVEN).v());
    a.set(63, SOLVENT.VALID(), components);
    a.set(64, ASSAYBLEND, false);
    int32_t k = 65;
    for (QX_STRINGSET* set :
         {&FEEDCOMPS, &FEEDINDEX, &FEEDINDEX1, &VCOMPS, &LCOMPS, &L1COMPS, &L2COMPS, &ASSAYNAMES, &BLENDNAMES})
        a.set(k++, *set, empty);
    a.set(74, SENSORACTIVE, "No");
    a.set(75, FLASHBASIS, (*GLOBALFLASHBASIS).v());
    const int n = SetSizeOf(components);
    if (n > 0) {
        Share(a, 76, IN_F.Z, Components(IN_F), n);
        Share(a, 77, OUT_P.Z, Components(OUT_P), n);
    }

    FeedSpecifications(a);
    PolymerDescription(a);
    ScalesAndInitials(a);
    DistributionPoints(a);
    PortAttributes(a);
    SubmodelSettings(a);
}

// ---- assignments 78 to 149: the feed's sets, flow basis and specifications ----------------------

void QX_POLYMERSTREAM::FeedSpecifications(Assigner& a) {
    const QX_SetValue& components = Components(*this);
    auto spec = [&](int32_t k, QX_Variable& v, int32_t code) { a.set(k, v.SPEC(), QX_SpecType(code)); };

    AssignFeedIndices(*this, a, 78, components);

    // The shares divide by the size of the component list, also over FEEDINDEX (which may be the
    // user's FEEDCOMPS): with no components there is no share to give.
    const int n = SetSizeOf(components);
    AssignFeedRecords(*this, a, 93, components, n);
    a.set(101, T.RECORD(), true);
    a.set(102, P.RECORD(), true);

    // The forward flash's basis, in element 1 of the array its index set switches on; the element comes
    // with the host's next sizing when the set was filled in this call.
    auto basis = [&](int32_t k, const char* phases, auto& array) {
        if (!(Is(VALIDPHASES.v(), phases) && Open(IN_F))) return;
        if (auto* sub = ElementOne(array)) a.set(k, sub->FLASHBASIS, FLASHBASIS.v());
    };
    basis(103, "Liquid-FreeWater", PLIQW);
    basis(104, "Vapor-Liquid", PFLASH2);
    basis(105, "Vapor-Liquid-FreeWater", PFLASH2W);
    basis(106, "Vapor-Liquid-Liquid", PFLASH3);

    AssignFeedSpecifications(*this, a, 107, components);

    if (!Open(IN_F)) {
        if (!Is(PASSTHROUGH.v(), "Cut")) {
            if (PDRIVEN.v() && Open(OUT_P)) spec(146, P, 4);
            else spec(147, P, 1);
        } else if (PDRIVEN.v()) {
            spec(148, IN_F.P, 4);
        } else {
            spec(149, IN_F.P, 1);
        }
    }
}

// ---- assignments 150 to 169: the sensor's phases and the polymer description ---------------------

void QX_POLYMERSTREAM::PolymerDescription(Assigner& a) {
    if (Is(SENSORACTIVE.v(), "Yes"))
        if (QX_STRMSENSOR* sensor = ElementOne(SSENSOR)) a.set(150, sensor->VALIDPHASES, VALIDPHASES.v());
    a.set(151, EPS, 1e-10);
    a.set(152, POLYMER_IN_STREAM, "No");
    a.set(153, CATALYST_IN_STREAM, "No");
    a.set(154, DERIVEDATTRIBUTES, (*POLYMERSTREAMATTS).v());
    QX_ComponentListOptionArray& options = m_ComponentList.Options();
    a.set(155, POLYMER, options("Polymer").v());
    a.set(156, CATALYST, options("Catalyst").v());
    // Each segment has an element in some forty arrays of the stream, its ports and substreams: more
    // segments than the stream builds, from the options or fixed by the user, build nothing and are
    // refused.
    const QX_SetValue& segments = options("Segments").v();
    bool admitted = SetSizeOf(segments) <= tessel::kMaxPolymerSegments;
    if (admitted) a.set(157, SEGMENTS, segments);
    else tessel::CheckedCount(a, "the segments", SetSizeOf(segments), tessel::kCountOutOfRange, tessel::kMaxPolymerSegments);
    if (admitted && SetSizeOf(SEGMENTS.v()) > tessel::kMaxPolymerSegments) {
        tessel::CheckedCount(a, "SEGMENTS", SetSizeOf(SEGMENTS.v()), tessel::kCountOutOfRange, tessel::kMaxPolymerSegments);
        admitted = false;
    }
    if (admitted)
        for (QX_StringSetIter s(SEGMENTS.v()); s.Next();) a.set(158, ASEG, s.v());
    a.set(159, NSITES, int32_t(ValueAsInt(options("SITES").v())));
    // One element per site in each of the site arrays: a count above what the stream builds builds
    // nothing and is refused.
    int32_t sites = NSITES.v();
    if (sites > kMaxSites) sites = tessel::CheckedCount(a, "NSITES", sites, tessel::kCountOutOfRange, kMaxSites);
    // Each segment and site together have an element in some fifty arrays of the stream, its ports
    // and substreams: more pairs than the stream builds build no site either.
    if (admitted && int64_t(sites) * SetSizeOf(SEGMENTS.v()) > tessel::kMaxPolymerSiteSegments)
        sites = tessel::CheckedCount(a, "the sites by segments", int64_t(sites) * SetSizeOf(SEGMENTS.v()),
                                     tessel::kCountOutOfRange, tessel::kMaxPolymerSiteSegments);
    a.set(160, SITES, QX_IntSetValue(1, sites));
    a.set(161, POLYATTSEL, options("POLY-ATT").v());
    a.set(162, CATATTSEL, options("CATA-ATT").v());
    // The attributes selected that each kind lists, in the selection's order and the kind's spelling:
    // the equations read them under the kind's names whatever the case they were selected in.
    auto both = [](const QX_SetValue& x, const QX_SetValue& y) { return tessel::frame::MembersNamed(x, y); };
    a.set(163, ATTS, both(POLYATTSEL.v(), (*ATTSET).v()));
    a.set(164, SEGATTS, both(POLYATTSEL.v(), (*SEGATTSET).v()));
    a.set(165, SITEATTS, both(POLYATTSEL.v(), (*SITEATTSET).v()));
    a.set(166, SITESEGATTS, both(POLYATTSEL.v(), (*SITESEGATTSET).v()));
    a.set(167, CATATTS, both(CATATTSEL.v(), (*CATATTSET).v()));
    a.set(168, CATSITEATTS, both(CATATTSEL.v(), (*CATSITEATTSET).v()));
    // Every name selected, those a kind lists in its spelling, so that the scales are keyed as read.
    QX_StrSetValue all(nullptr);
    auto spelled = [&](const QX_SetValue& selected, std::initializer_list<const QX_SetValue*> kinds) {
        for (const KWValue::Member& m : selected.members()) {
            const char* name = m.text.c_str();
            for (const QX_SetValue* kind : kinds)
                if (const char* listed = tessel::frame::MemberNamed(*kind, m.text.c_str())) {
                    name = listed;
                    break;
                }
            all += name;
        }
    };
    spelled(POLYATTSEL.v(), {&(*ATTSET).v(), &(*SEGATTSET).v(), &(*SITEATTSET).v(), &(*SITESEGATTSET).v()});
    spelled(CATATTSEL.v(), {&(*CATATTSET).v(), &(*CATSITEATTSET).v()});
    a.set(169, ALLATTS, all);
}

// ---- assignments 170 to 250: attribute scales, initial values and bounds -------------------------

void QX_POLYMERSTREAM::ScalesAndInitials(Assigner& a) {
    // Each attribute's scale from its global; an attribute ALLATTS does not list has no element.
    struct Scale {
        const char* name;
        QX_Global<QX_REALPARAMETER> QX_POLYMERSTREAM::*global;
    };
    static constexpr Scale kScales[] = {
        {"ZMOM", &QX_POLYMERSTREAM::ZMOM_SCALE},         {"SFLOW", &QX_POLYMERSTREAM::SFLOW_SCALE},
        {"SMOM", &QX_POLYMERSTREAM::SMOM_SCALE},         {"TMOM", &QX_POLYMERSTREAM::TMOM_SCALE},
        {"LCB", &QX_POLYMERSTREAM::LCB_SCALE},           {"SCB", &QX_POLYMERSTREAM::SCB_SCALE},
        {"FRAGFLOW", &QX_POLYMERSTREAM::FRAGFLOW_SCALE}, {"HTHFLOW", &QX_POLYMERSTREAM::HTHFLOW_SCALE},
        {"LSFLOW", &QX_POLYMERSTREAM::LSFLOW_SCALE},     {"LEFLOW", &QX_POLYMERSTREAM::LEFLOW_SCALE},
        {"CIS-FLOW", &QX_POLYMERSTREAM::CIS_FLOW_SCALE}, {"TRANSFLO", &QX_POLYMERSTREAM::TRANSFLO_SCALE},
        {"TDBFLOW", &QX_POLYMERSTREAM::TDBFLOW_SCALE},   {"XFLOW", &QX_POLYMERSTREAM::XFLOW_SCALE},
        {"LSMOM", &QX_POLYMERSTREAM::LSMOM_SCALE},       {"SZMOM", &QX_POLYMERSTREAM::ZMOM_SCALE},
        {"SSFLOW", &QX_POLYMERSTREAM::SFLOW_SCALE},      {"SSMOM", &QX_POLYMERSTREAM::SMOM_SCALE},
        {"STMOM", &QX_POLYMERSTREAM::TMOM_SCALE},        {"SLCB", &QX_POLYMERSTREAM::LCB_SCALE},
        {"SSCB", &QX_POLYMERSTREAM::SCB_SCALE},          {"LSSFLOW", &QX_POLYMERSTREAM::LSFLOW_SCALE},
        {"LSEFLOW", &QX_POLYMERSTREAM::LEFLOW_SCALE},    {"LSSMOM", &QX_POLYMERSTREAM::LSMOM_SCALE},
        {"SATFLOW", &QX_POLYMERSTREAM::SATFLOW_SCALE},   {"CPSFLOW", &QX_POLYMERSTREAM::CPSFLOW_SCALE},
        {"CDSFLOW", &QX_POLYMERSTREAM::CDSFLOW_SCALE},   {"CVSFLOW", &QX_POLYMERSTREAM::CVSFLOW_SCALE},
        {"CISFLOW", &QX_POLYMERSTREAM::CISFLOW_SCALE},   {"LSTMOM", &QX_POLYMERSTREAM::LSTMOM_SCALE},
        {"ASSFLOW", &QX_POLYMERSTREAM::ASSFLOW_SCALE},   {"ASEFLOW", &QX_POLYMERSTREAM::ASEFLOW_SCALE},
        {"ASSMOM", &QX_POLYMERSTREAM::ASSMOM_SCALE},     {"ASTMOM", &QX_POLYMERSTREAM::ASTMOM_SCALE},
        {"DSSFLOW", &QX_POLYMERSTREAM::DSSFLOW_SCALE},   {"DSEFLOW", &QX_POLYMERSTREAM::DSEFLOW_SCALE},
        {"DSSMOM", &QX_POLYMERSTREAM::DSSMOM_SCALE},     {"DSTMOM", &QX_POLYMERSTREAM::DSTMOM_SCALE},
        {"P0FLOW", &QX_POLYMERSTREAM::P0FLOW_SCALE},     {"PT0FLOW", &QX_POLYMERSTREAM::PT0FLOW_SCALE},
        {"CIONFLOW", &QX_POLYMERSTREAM::CIONFLOW_SCALE},
    };
    int32_t k = 170;
    for (const Scale& s : kScales) {
        const double value = (*(this->*s.global)).v();
        if (QX_Type* element = POLSCALES.Find(s.name)) a.set(k, *element, value);
        ++k;
    }

    const QX_SetValue& segments = SEGMENTS.v();
    const QX_SetValue& sites = SITES.v();
    auto lower = [&](int32_t n, QX_REALVARIABLE& v) { a.set(n, v.LOWER(), int32_t(0)); };
    auto pairs = [&](int32_t n, auto& array, int32_t value) {
        Pairs(array, segments, sites, [&](QX_Type& element) { a.set(n, element, value); });
    };
    AssignEach(a, 211, SFRAC, segments, int32_t(1));
    lower(212, MWN);
    lower(213, MWW);
    lower(214, MWZ);
    AssignEach(a, 215, LSFRAC, segments, int32_t(1));
    AssignEach(a, 216, LEFRAC, segments, int32_t(1));
    lower(217, LMWN);
    lower(218, LMWW);
    a.set(219, LPFRAC, int32_t(0));
    AssignEach<Sites>(a, 220, SATFRAC, sites, int32_t(0));
    a.set(221, ATFRAC, int32_t(0));
    pairs(222, ASSFRAC, 1);
    pairs(223, ASEFRAC, 1);
    LowerEach<Sites>(a, 224, ASMWN, sites);
    LowerEach<Sites>(a, 225, ASMWW, sites);
    AssignEach<Sites>(a, 226, ASPFRAC, sites, int32_t(0));
    pairs(227, DSSFRAC, 1);
    pairs(228, DSEFRAC, 1);
    LowerEach<Sites>(a, 229, DSMWN, sites);
    LowerEach<Sites>(a, 230, DSMWW, sites);
    AssignEach<Sites>(a, 231, DSPFRAC, sites, int32_t(0));
    pairs(232, LSSFRAC, 1);
    pairs(233, LSEFRAC, 1);
    LowerEach<Sites>(a, 234, LSMWN, sites);
    LowerEach<Sites>(a, 235, LSMWW, sites);
    AssignEach<Sites>(a, 236, LSPFRAC, sites, int32_t(0));
    pairs(237, SSFRAC, 1);
    LowerEach<Sites>(a, 238, SMWN, sites);
    LowerEach<Sites>(a, 239, SMWW, sites);
    LowerEach<Sites>(a, 240, SMWZ, sites);
    a.set(241, CPSFRAC, int32_t(1));
    a.set(242, CDSFRAC, int32_t(0));
    AssignEach<Sites>(a, 243, CVSFRAC, sites, int32_t(0));
    AssignEach<Sites>(a, 244, CISFRAC, sites, int32_t(0));
    AssignEach<Sites>(a, 245, P0FLOW, sites, int32_t(0));
    AssignEach<Sites>(a, 246, PT0FLOW, sites, int32_t(0));
    AssignEach<Sites>(a, 247, CIONFLOW, sites, int32_t(0));
    a.set(248, MAX_SITES.SPEC(), QX_SpecType(4));
    a.set(249, MAX_SITES, (*GLOBALMAX_SITES).v());
    Elements<Sites>(SPFRAC, sites, [&](QX_Type& element, int) { a.set(250, element, 1.0 / double(NSITES.v())); });
}

// ---- assignments 251 to 253: the distribution points ---------------------------------------------

void QX_POLYMERSTREAM::DistributionPoints(Assigner& a) {
    a.set(251, RSET, QX_SetValue(short(8)));
    // Points spaced evenly on a logarithmic scale up to UPPER: the product first, then the division,
    // truncated (never rounded). RARRAY's elements come with the sizing after this call's index sets.
    for (QX_IntegerSetIter i(QX_IntSetValue(1, PointCount(*this, &a))); i.Next();) {
        const double e = (double(i.v()) * std::log10(double((*UPPER).v()))) / double((*NPTSMWD).v());
        if (QX_Type* point = RARRAY.Find(i.v())) a.set(252, *point, int32_t(TruncateToInt(std::pow(10.0, e))));
    }
    a.set(253, RSET, UnionFn000000000A9778A0());
}

// The result is per thread: a stream on another thread never sees this one's points.
QX_SetValue& QX_POLYMERSTREAM::UnionFn000000000A9778A0() {
    static thread_local QX_SetValue result(short(8));
    result.Clear(0);
    bool first = true;
    for (QX_IntegerSetIter i(QX_IntSetValue(1, PointCount(*this, nullptr))); i.Next();) {
        auto* point = Find<QX_INTEGERPARAMETER>(RARRAY, i.v());
        if (!point) continue;
        const QX_SetValue one(int32_t(point->v()));
        if (first) result = one;
        else result += one;
        first = false;
    }
    return result;
}

// ---- assignments 254 to 333: the ports' attribute sets and a feed's attribute specifications -----

void QX_POLYMERSTREAM::PortAttributes(Assigner& a) {
    const QX_SetValue& sites = SITES.v();
    const QX_SetValue empty(short(8));
    auto spec = [&](int32_t k, QX_Variable& v) { a.set(k, v.SPEC(), QX_SpecType(4)); };
    auto specSites = [&](int32_t k, auto& array) { SpecEach<Sites>(a, k, array, SITES.v(), 4); };
    auto specPairs = [&](int32_t k, auto& array) {
        Pairs(array, SEGMENTS.v(), SITES.v(), [&](QX_Type& element) { a.set(k, Spec(element), QX_SpecType(4)); });
    };
    auto catalyst = [&](int32_t k) {
        if (TextInSet("CPSFLOW", CATATTS.v())) spec(k, CPSFRAC);
        if (TextInSet("CDSFLOW", CATATTS.v())) spec(k + 1, CDSFRAC);
        if (TextInSet("CVSFLOW", CATSITEATTS.v())) specSites(k + 2, CVSFRAC);
        if (TextInSet("CISFLOW", CATSITEATTS.v())) specSites(k + 3, CISFRAC);
        if (TextInSet("P0FLOW", CATSITEATTS.v())) specSites(k + 4, P0FLOW);
        if (TextInSet("PT0FLOW", CATSITEATTS.v())) specSites(k + 5, PT0FLOW);
        if (TextInSet("CIONFLOW", CATSITEATTS.v())) specSites(k + 6, CIONFLOW);
    };

    if (Is(POLYMER_IN_STREAM.v(), "No")) {
        if (!Is(CATALYST_IN_STREAM.v(), "Yes") || sites == empty) return;
        int32_t k = 254;
        for (QX_MATERIALPORTRP* port : {&IN_F, &OUT_P}) {
            a.set(k++, port->SITES, SITES.v());
            a.set(k++, port->CATATTS, CATATTS.v());
            a.set(k++, port->CATSITEATTS, CATSITEATTS.v());
        }
        if (Open(IN_F)) catalyst(260);
        return;
    }

    int32_t k = 267;
    for (QX_MATERIALPORTRP* port : {&IN_F, &OUT_P}) {
        a.set(k++, port->SEGMENTS, SEGMENTS.v());
        a.set(k++, port->RSET, RSET.v());
        a.set(k++, port->SITES, SITES.v());
        a.set(k++, port->ATTS, ATTS.v());
        a.set(k++, port->SEGATTS, SEGATTS.v());
        a.set(k++, port->SITEATTS, SITEATTS.v());
        a.set(k++, port->SITESEGATTS, SITESEGATTS.v());
        a.set(k++, port->CATATTS, CATATTS.v());
        a.set(k++, port->CATSITEATTS, CATSITEATTS.v());
    }
    if (!Open(IN_F)) return;

    if (Is((*DISTRIBUTION).v(), "On")) {
        // The port's points come with its next sizing when its set was copied in this call.
        AssignEach<Sites>(a, 285, IN_F.W, IN_F.RSET.v(), int32_t(0));
        SpecEach<Sites>(a, 286, IN_F.W, IN_F.RSET.v(), 4);
    }

    auto in = [](const char* name, const QX_STRINGSET& set) { return TextInSet(name, set.v()) != 0; };
    auto pair = [&](const char* x, const char* y, const QX_STRINGSET& set) { return in(x, set) && in(y, set); };
    if (SITES.v() == empty) {
        const QX_SetValue& segments = SEGMENTS.v();
        spec(287, DPN);
        SpecEach(a, 288, SFRAC, segments, 4);
        if (in("SMOM", ATTS)) spec(289, DPW);
        if (in("TMOM", ATTS)) spec(290, DPZ);
        if (in("LCB", ATTS)) spec(291, FLCB);
        if (in("SCB", ATTS)) spec(292, FSCB);
        if (in("FRAGFLOW", ATTS)) spec(293, FRAGFLOW);
        if (in("HTHFLOW", ATTS)) spec(294, HTHFRAC);
        if (in("CIS-FLOW", SEGATTS)) SpecEach(a, 295, CIS_FRAC, segments, 4);
        if (in("TRANSFLO", SEGATTS)) SpecEach(a, 296, TRANSFRA, segments, 4);
        if (in("TDBFLOW", SEGATTS)) SpecEach(a, 297, TDBFRAC, segments, 4);
        if (in("XFLOW", SEGATTS)) SpecEach(a, 298, XDENSITY, segments, 4);
        if (pair("LSFLOW", "LEFLOW", SEGATTS)) {
            SpecEach(a, 299, LEFRAC, segments, 4);
            SpecEach(a, 300, LSFRAC, segments, 4);
            spec(301, LPFRAC);
            spec(302, LDPN);
        }
        if (in("LSMOM", ATTS)) spec(303, LDPW);
        return;
    }

    specSites(304, SDPN);
    specPairs(305, SSFRAC);
    specSites(306, SPFRAC);
    if (in("SSMOM", SITEATTS)) specSites(307, SDPW);
    if (in("STMOM", SITEATTS)) specSites(308, SDPZ);
    if (in("SLCB", SITEATTS)) specSites(309, SFLCB);
    if (in("SSCB", SITEATTS)) specSites(310, SFSCB);
    if (in("SATFLOW", SITEATTS)) specSites(311, SATFRAC);
    if (pair("LSSFLOW", "LSEFLOW", SITESEGATTS)) {
        specPairs(312, LSSFRAC);
        specPairs(313, LSEFRAC);
        specSites(314, LSPFRAC);
        specSites(315, LSDPN);
    }
    if (in("LSSMOM", SITEATTS)) specSites(316, LSDPW);
    if (pair("ASSFLOW", "ASEFLOW", SITESEGATTS)) {
        specPairs(317, ASSFRAC);
        specPairs(318, ASEFRAC);
        specSites(319, ASPFRAC);
        specSites(320, ASDPN);
    }
    if (in("ASSMOM", SITEATTS)) specSites(321, ASDPW);
    if (pair("DSSFLOW", "DSEFLOW", SITESEGATTS)) {
        specPairs(322, DSSFRAC);
        specPairs(323, DSEFRAC);
        specSites(324, DSPFRAC);
        specSites(325, DSDPN);
    }
    if (in("DSSMOM", SITEATTS)) specSites(326, DSDPW);
    catalyst(327);
}

// ---- assignments 334 to 347: the polymer settings of the submodel and the sensor -----------------

void QX_POLYMERSTREAM::SubmodelSettings(Assigner& a) {
    if (!Is(POLYMER_IN_STREAM.v(), "Yes")) return;
    // The first row whose phases match and whose inlet is open; its element comes with the host's next
    // sizing when its index set was filled in this call.
    auto row = [&](int32_t k, const char* phases, auto& array) {
        if (!(Is(VALIDPHASES.v(), phases) && Open(IN_F))) return false;
        if (auto* sub = ElementOne(array)) {
            a.set(k, sub->POLYMERPROP, "yes");
            a.set(k + 1, sub->SEGMENTS, SEGMENTS.v());
        }
        return true;
    };
    row(334, "Vapor-Only", PVAP) || row(336, "Liquid-Only", PLIQ) || row(338, "Liquid-FreeWater", PLIQW) ||
        row(340, "Vapor-Liquid", PFLASH2) || row(342, "Vapor-Liquid-FreeWater", PFLASH2W) ||
        row(344, "Vapor-Liquid-Liquid", PFLASH3);
    if (Is(SENSORACTIVE.v(), "Yes"))
        if (QX_STRMSENSOR* sensor = ElementOne(SSENSOR)) {
            a.set(346, sensor->POLYMER_IN_STREAM, "yes");
            a.set(347, sensor->SEGMENTS, SEGMENTS.v());
        }
}
