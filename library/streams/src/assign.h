// What the streams' assignment passes share: targets over the elements of keyed arrays. An element
// the array does not hold yet (its set was filled in this pass) is skipped, and the host's next round
// reaches it.
#pragma once
#include <cstdint>

#include "common.h"
#include "tessel/frame/arrays.h"
#include "tessel/frame/container.h"

namespace tessel::streams {

inline QX_Attribute& Spec(QX_Type& v) { return static_cast<QX_Variable&>(v).SPEC(); }
inline QX_Attribute& Lower(QX_Type& v) { return static_cast<QX_REALVARIABLE&>(v).LOWER(); }

// Every element of an array keyed by the members of a set, as a target, with its key; Iter is the
// set's iterator (texts by default).
template <class Iter = QX_StringSetIter, class Array, class Visit>
void Elements(Array& array, const QX_SetValue& set, Visit&& visit) {
    for (Iter i(set); i.Next();)
        if (QX_Type* element = array.Find(i.v())) visit(*element, i.v());
}
template <class Iter = QX_StringSetIter, class Array, class V>
void AssignEach(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set, const V& value) {
    Elements<Iter>(array, set, [&](QX_Type& element, auto) { a.set(k, element, value); });
}
template <class Iter = QX_StringSetIter, class Array>
void SpecEach(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set, int32_t code) {
    Elements<Iter>(array, set, [&](QX_Type& element, auto) { a.set(k, Spec(element), QX_SpecType(code)); });
}
template <class Iter = QX_StringSetIter, class Array>
void LowerEach(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set) {
    Elements<Iter>(array, set, [&](QX_Type& element, auto) { a.set(k, Lower(element), int32_t(0)); });
}

// The 1/n composition over a set: n is the size of the stream's component list, which the set need
// not be; with no components there is no share to give.
template <class Array>
void Share(frame::Assigner& a, int32_t k, Array& array, const QX_SetValue& set, int n) {
    if (n > 0) AssignEach(a, k, array, set, 1.0 / n);
}

// While the inlet is open, what a feed's composition arrays are keyed by (first to first + 2) and the
// component lists of its valid phases: one phase from first + 3 (first + 5 the solids of a stream that
// has them), two or three phases 83 to 92 in every stream.
template <class Stream>
void AssignFeedIndices(Stream& s, frame::Assigner& a, int32_t first, const QX_SetValue& components) {
    if (!Open(s.IN_F)) return;
    if (s.ASSAYBLEND.v()) a.set(first, s.FEEDINDEX, QX_SetValue(s.FEEDCOMPS.v()));
    else a.set(first + 1, s.FEEDINDEX, components);
    if (Is(s.FLOWBASIS.v(), "StdVol") || In(s.COMPBASIS.v(), "Mass-Conc\"Mole-Conc\"StdVol-Flow\"StdVol-Frac\""))
        a.set(first + 2, s.FEEDINDEX1, components);
    const char* phases = s.VALIDPHASES.v();
    if (Is(phases, "Vapor-Only")) {
        a.set(first + 3, s.VCOMPS, components);
    } else if (Is(phases, "Liquid-Only")) {
        a.set(first + 4, s.LCOMPS, components);
    } else if (Is(phases, "Solid-Only")) {
        if constexpr (requires { s.SCOMPS; }) a.set(first + 5, s.SCOMPS, components);
    } else if (Is(phases, "Liquid-FreeWater")) {
        a.set(83, s.L1COMPS, components);
        a.set(84, s.L2COMPS, components);
    } else if (Is(phases, "Vapor-Liquid")) {
        a.set(85, s.VCOMPS, components);
        a.set(86, s.LCOMPS, components);
    } else if (Is(phases, "Vapor-Liquid-FreeWater")) {
        a.set(87, s.VCOMPS, components);
        a.set(88, s.L1COMPS, components);
        a.set(89, s.L2COMPS, components);
    } else if (Is(phases, "Vapor-Liquid-Liquid")) {
        a.set(90, s.VCOMPS, components);
        a.set(91, s.L1COMPS, components);
        a.set(92, s.L2COMPS, components);
    }
}

// The feed's flows recorded and its compositions started at 1/n over their index sets (first to
// first + 7), n the size of the component list.
template <class Stream>
void AssignFeedRecords(Stream& s, frame::Assigner& a, int32_t first, const QX_SetValue& components, int n) {
    a.set(first, s.F.RECORD(), true);
    a.set(first + 1, s.FM.RECORD(), true);
    Share(a, first + 2, s.ZR, s.FEEDINDEX.v(), n);
    Share(a, first + 3, s.ZMR, s.FEEDINDEX.v(), n);
    Share(a, first + 4, s.ZVLSTDR, s.FEEDINDEX.v(), n);
    Share(a, first + 5, s.ZN, components, n);
    Share(a, first + 6, s.ZMN, components, n);
    Share(a, first + 7, s.ZVLSTDN, s.FEEDINDEX1.v(), n);
}

// A stream's feed specifications, numbered from `first` on: the specified total of the flow basis
// (first to first + 7: free where the flow comes from elsewhere, fixed where the feed gives it), and,
// for an open inlet or a cut pass-through, the feed's own state by FEEDSPEC (first + 8 to first + 29)
// and its composition by COMPBASIS (first + 30 to first + 38).
template <class Stream>
void AssignFeedSpecifications(Stream& s, frame::Assigner& a, int32_t first, const QX_SetValue& components) {
    auto spec = [&](int32_t k, QX_Variable& v, int32_t code) { a.set(k, v.SPEC(), QX_SpecType(code)); };
    const bool free = !Open(s.IN_F) || s.PDRIVEN.v() ||
                      (!s.TOTFLOWSPEC.v() && In(s.COMPBASIS.v(), "Mass-Flow\"Mole-Flow\"StdVol-Flow\"")) ||
                      Is(s.PASSTHROUGH.v(), "Cut");
    const int32_t code = free ? 1 : 4;
    const int32_t total = first + (free ? 0 : 4);
    const char* flowBasis = s.FLOWBASIS.v();
    if (Is(flowBasis, "Mole")) spec(total, s.FR, code);
    else if (Is(flowBasis, "Mass")) spec(total + 1, s.FMR, code);
    else if (Is(flowBasis, "Volume")) spec(total + 2, s.FVR, code);
    else if (Is(flowBasis, "StdVol")) spec(total + 3, s.FVLSTDR, code);

    if (!Open(s.IN_F) && !Is(s.PASSTHROUGH.v(), "Cut")) return;
    struct Row {
        const char* spec;
        int32_t t, p, vfr, vfmr;
    };
    static constexpr Row kRows[] = {
        {"PV", 1, 4, 4, 1}, {"TP", 4, 4, 1, 1}, {"TV", 4, 1, 4, 1}, {"PVm", 1, 4, 1, 4}, {"TVm", 4, 1, 1, 4}};
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (!row && Is(s.FEEDSPEC.v(), r.spec)) row = &r;
    if (row) {
        const int32_t k = first + 8 + 4 * int32_t(row - kRows);
        spec(k, s.T, row->t);
        spec(k + 1, s.P, row->p);
        spec(k + 2, s.VFR, row->vfr);
        spec(k + 3, s.VFMR, row->vfmr);
    } else if (s.VFR.Spec() != 4 && s.VFMR.Spec() != 4) {
        spec(first + 28, s.T, 4);
        spec(first + 29, s.P, 4);
    }
    const char* compBasis = s.COMPBASIS.v();
    const QX_SetValue& feed = s.FEEDINDEX.v();
    const int32_t c = first + 30;
    if (Is(compBasis, "Mole-Frac")) SpecEach(a, c, s.ZR, feed, 4);
    else if (Is(compBasis, "Mass-Frac")) SpecEach(a, c + 1, s.ZMR, feed, 4);
    else if (Is(compBasis, "StdVol-Frac")) SpecEach(a, c + 2, s.ZVLSTDR, feed, 4);
    else if (Is(compBasis, "Mole-Flow")) SpecEach(a, c + 3, s.FCR, feed, 4);
    else if (Is(compBasis, "Mass-Flow")) SpecEach(a, c + 4, s.FMCR, feed, 4);
    else if (Is(compBasis, "StdVol-Flow")) SpecEach(a, c + 5, s.FVLSTDCR, feed, 4);
    else if (Is(compBasis, "Mole-Conc")) SpecEach(a, c + 6, s.C, feed, 4);
    else if (Is(compBasis, "Mass-Conc")) SpecEach(a, c + 7, s.CM, feed, 4);
    if (Is(s.FLOWBASIS.v(), "StdVol") || In(s.COMPBASIS.v(), "StdVol-Flow\"StdVol-Frac\""))
        SpecEach(a, c + 8, s.VLSTDC, components, 4);
}

}  // namespace tessel::streams
