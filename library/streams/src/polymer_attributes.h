// What the polymer stream's attribute equations share: a writer of items whose elements are looked up
// by key, so that an item naming an element its array lacks is left out, the tables of the ports'
// attribute arrays and of the catalyst's site attributes that the polymer and the catalyst branches
// both walk, and the forms of the attribute rows with their one writer, Rows, that every attribute
// table goes through.
#pragma once
#include <tuple>
#include <type_traits>

#include "common.h"
#include "tessel/frame/statements.h"
#include "tessel/streams/polymer.h"

namespace tessel::streams::polymer {

// Everything here writes equations: the operators apply to members throughout.
using namespace tessel::expr;

// The port's and the stream's attribute arrays are sized by sets the user selects: an element a
// program names may be missing. Each item is therefore walked twice, the first walk only looking its
// elements up; it is written only when every one exists, in both passes alike.
class Items {
public:
    Items(EquationWriter& writer, QX_POLYMERSTREAM& stream) : e(writer), s(stream) {}

    // A term of the item being built, an operand of its expressions; a missing element marks the
    // item incomplete, and an incomplete item is never written.
    struct Term {
        using Expression = void;
        QX_Type* element;
        template <class Sink>
        void walk(Sink& sink) const {
            sink(static_cast<QX_VarParam&>(*element));
        }
    };
    // k x, or x alone for k 0.
    template <class X>
    struct Times {
        using Expression = void;
        double k;
        X x;
        template <class Sink>
        void walk(Sink& sink) const {
            if (k != 0.0) {
                sink(Multiply);
                sink(k);
            }
            x.walk(sink);
        }
    };

    // An item: build(*this) looks its elements up, then, when all exist, writes it.
    template <class Build>
    void operator()(Build&& build) {
        m_checking = true;
        m_complete = true;
        build(*this);
        if (!m_complete) return;
        m_checking = false;
        build(*this);
    }

    template <class... Tokens>
    void eq(const frame::Statement& row, Tokens&&... tokens) {
        if (!m_checking) e.eq(row, std::forward<Tokens>(tokens)...);
    }

    Term at(QX_Type* element) {
        if (!element) m_complete = false;
        return {element};
    }
    Term scale(const char* a) { return at(s.POLSCALES.Find(a)); }
    Term scalar(const char* a) { return at(s.IN_F.POLSCALAR.Find(a)); }
    Term seg(const char* t, const char* a) { return at(s.IN_F.POLSEG.Find(t, a)); }
    Term site(int i, const char* a) { return at(s.IN_F.POLSITE.Find(i, a)); }
    Term siteSeg(const char* t, int i, const char* a) { return at(s.IN_F.POLSITESEG.Find(t, i, a)); }
    Term cat(const char* a) { return at(s.IN_F.CATSCALAR.Find(a)); }
    Term catSite(int i, const char* a) { return at(s.IN_F.CATSITE.Find(i, a)); }

    template <class X>
    static Times<X> times(double k, X x) {
        return {k, x};
    }

    // The sum of each(member) over the members of the set.
    template <class Iter, class Each>
    auto sum(const QX_SetValue& set, Each each) {
        if (m_checking)
            for (Iter it(set); it.Next();) each(key(it));
        return expr::sum<Iter>(set, [this, each](Iter& it) { return each(key(it)); });
    }
    // The sum over the pairs of two sets, the first outer.
    template <class Outer, class Inner, class Each>
    auto sum(const QX_SetValue& outer, const QX_SetValue& inner, Each each) {
        if (m_checking)
            for (Outer a(outer); a.Next();)
                for (Inner b(inner); b.Next();) each(key(a), key(b));
        return expr::sumOf([this, &outer, &inner, each](auto operand) {
            for (Outer a(outer); a.Next();)
                for (Inner b(inner); b.Next();) operand(each(key(a), key(b)));
        });
    }
    // The common sums over the segments: of a segment attribute, and of a site's segment attribute.
    auto segSum(const char* a) {
        return sum<QX_StringSetIter>(segments(), [this, a](const char* t) { return seg(t, a); });
    }
    auto siteSegSum(int i, const char* a) {
        return sum<QX_StringSetIter>(segments(), [this, i, a](const char* t) { return siteSeg(t, i, a); });
    }
    // Over every segment at every site.
    auto allSiteSegSum(const char* a) {
        return sum<QX_StringSetIter, QX_IntegerSetIter>(
            segments(), sites(), [this, a](const char* t, int j) { return siteSeg(t, j, a); });
    }
    auto siteSum(const char* a) {
        return sum<QX_IntegerSetIter>(sites(), [this, a](int j) { return site(j, a); });
    }

    const QX_SetValue& segments() const { return e.val(s.SEGMENTS); }
    const QX_SetValue& sites() const { return e.val(s.SITES); }
    const char* key(QX_StringSetIter& it) const { return e.val(it); }
    int key(QX_IntegerSetIter& it) const { return e.val(it); }

    EquationWriter& e;
    QX_POLYMERSTREAM& s;

private:
    bool m_checking = false;
    bool m_complete = true;
};

// ---- the ports' attribute arrays -------------------------------------------------------------------

using Port = QX_MATERIALPORTRP;

// One attribute array of the polymer ports, the port sets that key its elements in the order Find
// takes them, and the equation each of its items is: the outlet's from the inlet's in the polymer
// and the catalyst branches, zero for an unmatched inlet without and with sites, and in the catalyst
// branch zero for each element the host left unmatched (null: no item). The chains' weights only with
// a distribution.
template <auto Array, auto... Keys>
struct PortAttributes {
    const frame::Statement *polymer, *catalyst, *zero, *siteZero;
    bool chains = false;
    const frame::Statement* elementZero = nullptr;
};

// In the order the items are written; rows of the stream's table, of which each source has its copy.
using R = QX_POLYMERSTREAM::Statements;
constexpr std::tuple kPortAttributes{
    PortAttributes<&Port::POLSCALAR, &Port::ATTS>{&R::OutletScalar, nullptr, &R::ZeroScalar, nullptr},
    PortAttributes<&Port::POLSEG, &Port::SEGMENTS, &Port::SEGATTS>{&R::OutletSegment, nullptr, &R::ZeroSegment,
                                                                   nullptr},
    PortAttributes<&Port::POLSITE, &Port::SITES, &Port::SITEATTS>{&R::OutletSite, nullptr, nullptr, &R::SiteZeroSite},
    PortAttributes<&Port::POLSITESEG, &Port::SEGMENTS, &Port::SITES, &Port::SITESEGATTS>{
        &R::OutletSiteSegment, nullptr, nullptr, &R::SiteZeroSiteSegment},
    PortAttributes<&Port::CATSCALAR, &Port::CATATTS>{&R::OutletCatalyst, &R::CatalystOutletScalar, nullptr,
                                                     &R::SiteZeroCatalyst, false, &R::CatalystUnmatchedScalar},
    PortAttributes<&Port::CATSITE, &Port::SITES, &Port::CATSITEATTS>{&R::OutletCatalystSite, &R::CatalystOutletSite,
                                                                     nullptr, &R::SiteZeroCatalystSite, false,
                                                                     &R::CatalystUnmatchedSite},
    PortAttributes<&Port::W, &Port::RSET>{&R::OutletChains, nullptr, &R::ZeroChains, &R::SiteZeroChains, true},
};

template <class F>
void EachPortAttributes(F&& f) {
    std::apply([&](const auto&... row) { (f(row), ...); }, kPortAttributes);
}

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using type = T;
};

// Every key over the port sets, the first outermost: each(keys...); sets(member) is the set walked.
template <class Sets, class Each>
void EachKey(const EquationWriter&, Sets&&, Each&& each) {
    each();
}
template <class Sets, class Each, class Key, class... Rest>
void EachKey(const EquationWriter& e, Sets&& sets, Each&& each, Key set, Rest... rest) {
    using Iter = std::conditional_t<std::is_same_v<typename MemberOf<Key>::type, QX_INTEGERSET>, QX_IntegerSetIter,
                                    QX_StringSetIter>;
    for (Iter it(sets(set)); it.Next();) {
        const auto key = e.val(it);
        EachKey(e, sets, [&](auto... more) { each(key, more...); }, rest...);
    }
}

// The outlet's elements of an array from the inlet's, for the keys both ports carry.
template <auto Array, auto... Keys>
void OutletFromInlet(Items& w, const frame::Statement& n, const PortAttributes<Array, Keys...>&) {
    EquationWriter& e = w.e;
    Port& in = w.s.IN_F;
    Port& out = w.s.OUT_P;
    EachKey(
        e, [&](auto set) { return Common(e.val(out.*set), e.val(in.*set)); },
        [&](auto... key) {
            w([&](Items& item) {
                item.eq(n, item.at((out.*Array).Find(key...)) - item.at((in.*Array).Find(key...)));
            });
        },
        Keys...);
}

// Whether the host left an element of the inlet's attributes unmatched; false when it is missing.
inline bool Unmatched(const EquationWriter& e, QX_Type* element) {
    return element && LogicalNot(e.val(static_cast<QX_REALVARIABLE*>(element)->ISMATCHED())) != 0;
}

// The inlet's elements of an array zero; with unmatched, only those the host left unmatched.
template <auto Array, auto... Keys>
void InletZero(Items& w, const frame::Statement& n, const PortAttributes<Array, Keys...>&,
               bool unmatched = false) {
    EquationWriter& e = w.e;
    Port& in = w.s.IN_F;
    EachKey(
        e, [&](auto set) -> decltype(auto) { return e.val(in.*set); },
        [&](auto... key) {
            if (unmatched && !Unmatched(e, (in.*Array).Find(key...))) return;
            w([&](Items& item) { item.eq(n, identity(item.at((in.*Array).Find(key...)))); });
        },
        Keys...);
}

// Whether a text is a member of one of the stream's sets, read as the pass reads values.
inline bool Has(const EquationWriter& e, const QX_STRINGSET& set, const char* text) {
    return TextInSet(text, e.val(set)) != 0;
}

// ---- the catalyst's site attributes ----------------------------------------------------------------

// Potential and dead sites of the whole catalyst, selected in CATATTS, then vacant and inhibited sites
// of each site, selected in CATSITEATTS: the stream's flow and fraction of each.
struct CatalystSiteAttribute {
    const char* name;
    QX_FLOW_MOL QX_POLYMERSTREAM::*flow;   // null for the sitewise ones
    QX_CAT_FRACTION QX_POLYMERSTREAM::*fraction;
    QX_ARRAY_I<QX_FLOW_MOL, QX_FLOW_MOL> QX_POLYMERSTREAM::*siteFlow;
    QX_ARRAY_I<QX_CAT_FRACTION, QX_CAT_FRACTION> QX_POLYMERSTREAM::*siteFraction;
};
inline constexpr CatalystSiteAttribute kCatalystSiteAttributes[] = {
    {"CPSFLOW", &QX_POLYMERSTREAM::CPSFLOW, &QX_POLYMERSTREAM::CPSFRAC, nullptr, nullptr},
    {"CDSFLOW", &QX_POLYMERSTREAM::CDSFLOW, &QX_POLYMERSTREAM::CDSFRAC, nullptr, nullptr},
    {"CVSFLOW", nullptr, nullptr, &QX_POLYMERSTREAM::CVSFLOW, &QX_POLYMERSTREAM::CVSFRAC},
    {"CISFLOW", nullptr, nullptr, &QX_POLYMERSTREAM::CISFLOW, &QX_POLYMERSTREAM::CISFRAC},
};

// The rows of a catalyst site item, in the order of kCatalystSiteAttributes: rows <C>Potential,
// <C>Dead, <C>Vacant and <C>Inhibited of the table R.
struct CatalystSiteRows {
    const frame::Statement* row[std::size(kCatalystSiteAttributes)];
};
#define QX_CATALYST_SITE_ROWS(R, C) \
    ::tessel::streams::polymer::CatalystSiteRows{{&R::C##Potential, &R::C##Dead, &R::C##Vacant, &R::C##Inhibited}}

// An item per selected catalyst site attribute, once for a whole-catalyst one and per site for the
// others, each with its row: item(item, row, name, flow, fraction, attribute), the stream's flow and
// fraction as elements (looked up only by the item that names them).
template <class Item>
void EachCatalystSite(Items& w, const CatalystSiteRows& rows, Item&& item) {
    QX_POLYMERSTREAM& s = w.s;
    EquationWriter& e = w.e;
    const frame::Statement* const* next = rows.row;
    for (const CatalystSiteAttribute& a : kCatalystSiteAttributes) {
        const frame::Statement& k = **next++;
        if (a.flow) {
            if (Has(e, s.CATATTS, a.name))
                w([&](Items& whole) { item(whole, k, a.name, &(s.*a.flow), &(s.*a.fraction), whole.cat(a.name)); });
        } else if (Has(e, s.CATSITEATTS, a.name)) {
            for (QX_IntegerSetIter i(w.sites()); i.Next();)
                w([&](Items& sitewise) {
                    const int site = e.val(i);
                    item(sitewise, k, a.name, (s.*a.siteFlow).Find(site), (s.*a.siteFraction).Find(site),
                         sitewise.catSite(site, a.name));
                });
        }
    }
}

// The rows of the initiator flows: rows <C>P0, <C>PT0 and <C>CION of the table R.
struct InitiatorRows {
    const frame::Statement* row[3];
};
#define QX_INITIATOR_ROWS(R, C) ::tessel::streams::polymer::InitiatorRows{{&R::C##P0, &R::C##PT0, &R::C##CION}}

// The initiator flows of each site, selected in CATSITEATTS, from the stream's, one row each.
inline void Initiators(Items& w, const InitiatorRows& rows) {
    static constexpr struct {
        const char* name;
        QX_ARRAY_I<QX_FLOW_MOL, QX_FLOW_MOL> QX_POLYMERSTREAM::*flow;
    } kInitiators[] = {
        {"P0FLOW", &QX_POLYMERSTREAM::P0FLOW},
        {"PT0FLOW", &QX_POLYMERSTREAM::PT0FLOW},
        {"CIONFLOW", &QX_POLYMERSTREAM::CIONFLOW},
    };
    QX_POLYMERSTREAM& s = w.s;
    EquationWriter& e = w.e;
    const frame::Statement* const* next = rows.row;
    for (const auto& a : kInitiators) {
        const frame::Statement& k = **next++;
        if (!Has(e, s.CATSITEATTS, a.name)) continue;
        for (QX_IntegerSetIter i(w.sites()); i.Next();)
            w([&](Items& sitewise) {
                const int site = e.val(i);
                sitewise.eq(k, sitewise.catSite(site, a.name) - 1e9 * sitewise.at((s.*a.flow).Find(site)));
            });
    }
}

// The mass flow of the inlet's components of a set: one equation, whatever the number of components
// (one per component would give one unknown as many contradictory equations). None for no component.
inline void MassFlow(Items& w, const frame::Statement& n, QX_VarParam& rate, const QX_STRINGSET& components) {
    QX_POLYMERSTREAM& s = w.s;
    EquationWriter& e = w.e;
    const QX_StrSetValue common =
        Common(e.val(components), e.val(static_cast<QX_STRINGSET&>(s.IN_F.m_ComponentList)));
    const int32_t count = SetSizeOf(common);
    if (count == 0) return;
    auto flow = [&w, &s](const char* c) {
        return w.at(s.IN_F.Z.Find(c)) * w.at(&s.IN_F.F) * w.at(s.MWC.Find(c));
    };
    w([&](Items& total) {
        if (count == 1) {
            QX_StringSetIter c(common);
            c.Next();
            total.eq(n, rate - flow(e.val(c)));
        } else {
            total.eq(n, rate - total.sum<QX_StringSetIter>(common, flow));
        }
    });
}

// ---- the attribute rows and their writer -----------------------------------------------------------

// The attributes a row needs selected: none; a scalar attribute; two or three segment attributes, or
// one with segment set, and with a scalar attribute beside them; or, with absent, the scalar
// attribute not selected. With sites, the site selections.
struct Gate {
    const char* attribute = nullptr;
    const char* pair = nullptr;
    const char* third = nullptr;
    bool segment = false;
    bool absent = false;
    const char* with = nullptr;
};
constexpr Gate SegmentGate(const char* a) { return {a, nullptr, nullptr, true}; }
constexpr Gate Without(const char* a) { return {a, nullptr, nullptr, false, true}; }

// An operand of a ratio row: a scalar attribute, or a segment attribute summed over the segments (at
// a site, the site's); with sites, a site attribute summed over the sites, or a segment attribute
// over every segment at every site.
enum class Form { Value, Sum, Sites, Everywhere };
struct Operand {
    const char* attribute;
    Form form;
};
constexpr Operand Sum(const char* a) { return {a, Form::Sum}; }
constexpr Operand Scalar(const char* a) { return {a, Form::Value}; }
constexpr Operand SitesSum(const char* a) { return {a, Form::Sites}; }
constexpr Operand AllSum(const char* a) { return {a, Form::Everywhere}; }

// k1 Y = (k2 X / (EPS + D)) POLSCALES(X) / POLSCALES(D); a factor 0 stands for none.
template <auto Y>
struct Ratio {
    const frame::Statement& n;
    Gate gate;
    double k1, k2;
    Operand x, d;
};
// k1 Y = k2 X / (EPS + D), without scales.
template <auto Y>
struct Plain {
    const frame::Statement& n;
    Gate gate;
    double k1, k2;
    Operand x, d;
};
// Each segment's share of a segment attribute: Y(t) = A(t) / (EPS + the sum of A over the segments).
template <auto Y>
struct Fraction {
    const frame::Statement& n;
    Gate gate;
    const char* attribute;
};
// A site's share of a segment attribute over every site: Y(i) = sum of A at i / (EPS + the sum of A).
template <auto Y>
struct Share {
    const frame::Statement& n;
    const char* attribute;
};
// Y = the sum of X over the segments; at a site, the site's elements.
template <auto Y, auto X>
struct Total {
    const frame::Statement& n;
    Gate gate;
};
// Y = the sum of F(t) MWSEGS(t) over the segments.
template <auto Y, auto F>
struct Weight {
    const frame::Statement& n;
    Gate gate;
};
// Y = the sum of X over the sites.
template <auto Y, auto X>
struct SiteTotal {
    const frame::Statement& n;
    Gate gate;
};
// 0.001 M / (W + EPS) = 0.001 D.
template <auto M, auto W, auto D>
struct Average {
    const frame::Statement& n;
    Gate gate;
};
// 0.001 I DN = 0.001 DW.
template <auto I, auto DN, auto DW>
struct Dispersity {
    const frame::Statement& n;
    Gate gate;
};

// The keys a row is written for: once, per segment, per site, per segment and site (segments outer).
enum class Scope { Once, Segments, Sites, Pairs };
// The segment and the site of an item; the site is the block's within AtEachSite.
struct Key {
    const char* segment;
    int site;
};
// A row of its own form: body(item, stream, row, key) writes its item for each key of the scope; a
// body shared by several rows reads the attribute its row names.
struct Row {
    const frame::Statement& n;
    Gate gate;
    Scope scope;
    void (*body)(Items&, QX_POLYMERSTREAM&, const Row&, Key);
    const char* attribute = nullptr;
};
// Bodies more than one table shares. MWSEG = the sum of MWSEGS(t) SFRAC(t).
inline void SegmentWeight(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key) {
    w.eq(r.n, s.MWSEG - w.sum<QX_StringSetIter>(w.segments(), [&w, &s](const char* t) {
        return w.at(s.MWSEGS.Find(t)) * w.at(s.SFRAC.Find(t));
    }));
}
// The inlet's fragment flow from the stream's, scaled.
inline void Fragments(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key) {
    w.eq(r.n, w.scalar("FRAGFLOW") - s.FRAGFLOW / w.scale("FRAGFLOW"));
}
// A segment's crosslink flow from its crosslink density, scaled.
inline void Crosslinks(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key k) {
    w.eq(r.n, w.seg(k.segment, "XFLOW") - w.at(s.XDENSITY.Find(k.segment)) / w.scale("XFLOW"));
}

// At the key's site: SMWSEG = the sum of MWSEGS(t) SSFRAC(t, site).
inline void SiteSegmentWeight(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key k) {
    const int i = k.site;
    w.eq(r.n, w.at(s.SMWSEG.Find(i)) - w.sum<QX_StringSetIter>(w.segments(), [&w, &s, i](const char* t) {
        return w.at(s.MWSEGS.Find(t)) * w.at(s.SSFRAC.Find(t, i));
    }));
}
// A segment's element of Y, the sum over the sites of X's at the segment.
template <auto Y, auto X>
void OverSites(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key k) {
    const char* t = k.segment;
    w.eq(r.n, w.at((s.*Y).Find(t)) -
                  w.sum<QX_IntegerSetIter>(w.sites(), [&w, &s, t](int j) { return w.at((s.*X).Find(t, j)); }));
}
// A site's element of Y, the sum over the segments of X's at the site.
template <auto Y, auto X>
void OverSegments(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key k) {
    const int i = k.site;
    w.eq(r.n, w.at((s.*Y).Find(i)) - w.sum<QX_StringSetIter>(
                                         w.segments(), [&w, &s, i](const char* t) { return w.at((s.*X).Find(t, i)); }));
}
// A segment's share Y of the segment attribute the row names, over every site.
template <auto Y>
void SegmentShare(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key k) {
    const char* t = k.segment;
    const char* a = r.attribute;
    w.eq(r.n, w.at((s.*Y).Find(t)) - w.sum<QX_IntegerSetIter>(w.sites(), [&w, t, a](int j) {
        return w.siteSeg(t, j, a);
    }) / (w.at(&s.EPS) + w.allSiteSegSum(a)));
}
// Y, or its element at the key's segment, site or both, per unit polymer mass: the inlet's attribute
// the row names by its scale, or with a factor for the attributes that carry none (whole numbers: a
// floating-point template argument is not taken by every compiler).
template <auto Y, int Factor = 0>
void PerPolymerMass(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key k) {
    const char* a = r.attribute;
    auto write = [&](QX_Type* y, Items::Term p) {
        if constexpr (Factor == 0)
            w.eq(r.n, w.at(y) / (s.RATE_POL + s.EPS) / w.scale(a) - p);
        else
            w.eq(r.n, double(Factor) * w.at(y) / (s.RATE_POL + s.EPS) - p);
    };
    if constexpr (requires { (s.*Y).Find(k.segment, k.site); })
        write((s.*Y).Find(k.segment, k.site), w.siteSeg(k.segment, k.site, a));
    else if constexpr (requires { (s.*Y).Find(k.segment); })
        write((s.*Y).Find(k.segment), w.seg(k.segment, a));
    else if constexpr (requires { (s.*Y).Find(k.site); })
        write((s.*Y).Find(k.site), w.site(k.site, a));
    else
        write(&(s.*Y), w.scalar(a));
}
// No second moment selected: the stream's SMOMC alone.
inline void NoSecondMoment(Items& w, QX_POLYMERSTREAM& s, const Row& r, Key) { w.eq(r.n, identity(s.SMOMC)); }

// A table written at each site in turn, its rows at that site; at each segment, its rows' Once at
// that segment.
template <class Table>
struct AtEachSite {
    Table rows;
};
template <class Table>
struct AtEachSegment {
    Table rows;
};
// Not deduced from the aggregate by every compiler: said.
template <class Table>
AtEachSite(Table) -> AtEachSite<Table>;
template <class Table>
AtEachSegment(Table) -> AtEachSegment<Table>;
// One row at each site.
template <class R>
constexpr AtEachSite<std::tuple<R>> EachSite(const R& row) {
    return {std::tuple<R>{row}};
}

// The live polymer's segment and end flows, without and with sites; the aggregate and dissociated
// polymer's.
constexpr Gate kLive{"LSFLOW", "LEFLOW"}, kSiteLive{"LSSFLOW", "LSEFLOW"};
constexpr Gate kAggregate{"ASSFLOW", "ASEFLOW"}, kDissociated{"DSSFLOW", "DSEFLOW"};

// The one writer of the attribute tables: with the site selections or without, at a site or not.
class Rows {
public:
    explicit Rows(Items& items, bool sites = false, int at = 0, const char* of = nullptr)
        : w(items), e(items.e), s(items.s), sited(sites), site(at), segmentKey(of) {}

    template <class Table>
    void operator()(const Table& table) {
        std::apply([&](const auto&... row) { (write(row), ...); }, table);
    }

private:
    bool selected(const Gate& g) const {
        if (!g.attribute) return true;
        if (g.pair || g.segment) {
            const QX_STRINGSET& set = sited ? s.SITESEGATTS : s.SEGATTS;
            return Has(e, set, g.attribute) && (!g.pair || Has(e, set, g.pair)) && (!g.third || Has(e, set, g.third)) &&
                   (!g.with || Has(e, sited ? s.SITEATTS : s.ATTS, g.with));
        }
        return Has(e, sited ? s.SITEATTS : s.ATTS, g.attribute) != g.absent;
    }
    // f(the operand), built at once so that the looking-up walk sees its elements.
    template <class F>
    void operand(Items& item, const Operand& o, F&& f) {
        switch (o.form) {
        case Form::Value: sited ? f(item.site(site, o.attribute)) : f(item.scalar(o.attribute)); break;
        case Form::Sum: sited ? f(item.siteSegSum(site, o.attribute)) : f(item.segSum(o.attribute)); break;
        case Form::Sites: f(item.siteSum(o.attribute)); break;
        case Form::Everywhere: f(item.allSiteSegSum(o.attribute)); break;
        }
    }
    // An item per segment: item(item, segment).
    template <class F>
    void eachSegment(F&& item) {
        for (QX_StringSetIter t(w.segments()); t.Next();) w([&](Items& segmentwise) { item(segmentwise, e.val(t)); });
    }
    // A segment attribute of a segment, the site's with sites.
    Items::Term segment(Items& item, const char* t, const char* a) {
        return sited ? item.siteSeg(t, site, a) : item.seg(t, a);
    }

    void write(const Row& r) {
        if (!selected(r.gate)) return;
        auto one = [&](const char* t, int i) { w([&](Items& item) { r.body(item, s, r, {t, i}); }); };
        switch (r.scope) {
        case Scope::Once: one(segmentKey, site); break;
        case Scope::Segments:
            for (QX_StringSetIter t(w.segments()); t.Next();) one(e.val(t), site);
            break;
        case Scope::Sites:
            for (QX_IntegerSetIter i(w.sites()); i.Next();) one(nullptr, e.val(i));
            break;
        case Scope::Pairs:
            for (QX_StringSetIter t(w.segments()); t.Next();)
                for (QX_IntegerSetIter i(w.sites()); i.Next();) one(e.val(t), e.val(i));
            break;
        }
    }
    template <class Table>
    void write(const AtEachSite<Table>& block) {
        for (QX_IntegerSetIter i(w.sites()); i.Next();) Rows{w, true, e.val(i)}(block.rows);
    }
    template <class Table>
    void write(const AtEachSegment<Table>& block) {
        for (QX_StringSetIter t(w.segments()); t.Next();) Rows{w, sited, site, e.val(t)}(block.rows);
    }
    template <auto Y>
    void write(const Plain<Y>& r) {
        if (!selected(r.gate)) return;
        w([&](Items& item) {
            operand(item, r.x, [&](auto x) {
                operand(item, r.d, [&](auto d) {
                    item.eq(r.n, item.times(r.k1, item.at(element<Y>())) - item.times(r.k2, x) / (s.EPS + d));
                });
            });
        });
    }
    // Y = the sum, Y's element at a site.
    template <auto Y, class Sum>
    void total(Items& item, const frame::Statement& n, Sum sum) {
        if constexpr (requires { (s.*Y).Find(site); }) item.eq(n, item.at((s.*Y).Find(site)) - sum);
        else item.eq(n, s.*Y - sum);
    }
    // X's element at a segment, and at the site for an array over both.
    template <auto X>
    QX_Type* segmentElement(const char* t) {
        if constexpr (requires { (s.*X).Find(t, site); }) return (s.*X).Find(t, site);
        else return (s.*X).Find(t);
    }
    // Y's element at the site, or Y.
    template <auto Y>
    QX_Type* element() {
        if constexpr (requires { (s.*Y).Find(site); }) return (s.*Y).Find(site);
        else return &(s.*Y);
    }
    template <auto Y>
    void write(const Ratio<Y>& r) {
        if (!selected(r.gate)) return;
        w([&](Items& item) {
            QX_Type* y = element<Y>();
            operand(item, r.x, [&](auto x) {
                operand(item, r.d, [&](auto d) {
                    item.eq(r.n, item.times(r.k1, item.at(y)) - item.times(r.k2, x) / (s.EPS + d) *
                                                                    item.scale(r.x.attribute) /
                                                                    item.scale(r.d.attribute));
                });
            });
        });
    }
    template <auto Y>
    void write(const Fraction<Y>& f) {
        if (!selected(f.gate)) return;
        eachSegment([&](Items& item, const char* segmentName) {
            QX_Type* y = nullptr;
            if constexpr (requires { (s.*Y).Find(segmentName, site); }) y = (s.*Y).Find(segmentName, site);
            else y = (s.*Y).Find(segmentName);
            operand(item, Sum(f.attribute), [&](auto total) {
                item.eq(f.n, item.at(y) - segment(item, segmentName, f.attribute) / (s.EPS + total));
            });
        });
    }
    template <auto Y>
    void write(const Share<Y>& r) {
        w([&](Items& item) {
            item.eq(r.n, item.at((s.*Y).Find(site)) -
                             item.siteSegSum(site, r.attribute) / (s.EPS + item.allSiteSegSum(r.attribute)));
        });
    }

    template <auto Y, auto X>
    void write(const Total<Y, X>& r) {
        if (!selected(r.gate)) return;
        w([&](Items& item) {
            total<Y>(item, r.n, item.sum<QX_StringSetIter>(w.segments(), [&item, this](const char* t) {
                return item.at(segmentElement<X>(t));
            }));
        });
    }
    template <auto Y, auto X>
    void write(const SiteTotal<Y, X>& r) {
        if (!selected(r.gate)) return;
        w([&](Items& item) {
            item.eq(r.n, s.*Y - item.sum<QX_IntegerSetIter>(w.sites(),
                                                            [&item, this](int j) { return item.at((s.*X).Find(j)); }));
        });
    }
    template <auto Y, auto F>
    void write(const Weight<Y, F>& r) {
        if (!selected(r.gate)) return;
        w([&](Items& item) {
            total<Y>(item, r.n, item.sum<QX_StringSetIter>(w.segments(), [&item, this](const char* t) {
                return item.at(segmentElement<F>(t)) * item.at(s.MWSEGS.Find(t));
            }));
        });
    }
    template <auto M, auto W, auto D>
    void write(const Average<M, W, D>& r) {
        if (!selected(r.gate)) return;
        w([&](Items& item) {
            item.eq(r.n,
                    0.001 * item.at(element<M>()) / (item.at(element<W>()) + s.EPS) - 0.001 * item.at(element<D>()));
        });
    }
    template <auto I, auto DN, auto DW>
    void write(const Dispersity<I, DN, DW>& r) {
        if (!selected(r.gate)) return;
        w([&](Items& item) {
            item.eq(r.n, 0.001 * (item.at(element<I>()) * item.at(element<DN>())) - 0.001 * item.at(element<DW>()));
        });
    }

    Items& w;
    EquationWriter& e;
    QX_POLYMERSTREAM& s;
    bool sited;
    int site;
    const char* segmentKey;
};

}  // namespace tessel::streams::polymer
