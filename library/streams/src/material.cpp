/*
 * Gives a material stream its defaults, switches its submodel arrays on or off, fixes its
 * specifications and picks the equation blocks it writes. Assignments carry numbers, and a helper
 * handed a first number uses the block that starts there. Assignments reads options back with v()
 * soon after setting them, then calls Specifications and Solids, which depend on those options, so
 * the order of statements matters. IndexSets tests the same options to decide which arrays hold an
 * element 1, and Assignments hands settings to the elements it finds. Equations reads through
 * e.val instead and checks the solid substreams before it opens a block.
 */
#include "tessel/streams/material.h"

#include "assign.h"
#include "material_common.h"
#include "tessel/frame/refusal.h"

QX_CONTAINER_DEFINE(QX_MATERIALSTREAM, "Model", "MATERIALSTREAM", QX_MATERIALSTREAM_MEMBERS)
QX_EXPORT_TYPE(QX_MATERIALSTREAM, MATERIALSTREAM)

namespace {

// The script a feed stream's user runs to make the current composition the specified one.
const char* const kReconcile[] = {
    "Reconcile",
    "RECONCILE\n",
    "\n",
    "Sub RECONCILE\n",
    " If In_F.IsConnected.value then\n",
    "   Application.msg \"Reconcile can only be run on a feed streams\"\n",
    "   Exit Sub\n",
    " End If\n",
    " SET RTCOMPS = ComponentList.components\n",
    "  FOR each comp in rtcomps\n",
    "   IF (CompBasis.value = \"Mole-Frac\") THEN\n",
    "    ZR(comp).value = Zn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Frac\") THEN\n",
    "    ZmR(comp).value = Zmn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Frac\") THEN\n",
    "    ZvlstdR(comp).value = Zvlstdn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mole-Flow\") THEN\n",
    "    FcR(comp).value = Fcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"Mass-Flow\") THEN\n",
    "    FmcR(comp).value = Fmcn(comp).value\n",
    "   ELSEIF (CompBasis.value = \"StdVol-Flow\") THEN\n",
    "    FvlstdcR(comp).value = Fvlstdcn(comp).value\n",
    "   END IF\n",
    "  Next\n",
    "End Sub \n",
    nullptr,
};

}  // namespace

// The cast only drops the table's outer const to suit the macro's pointer type. The array itself
// is const, so writing to it through that pointer would be undefined behaviour.
QX_SCRIPT_DEFINE(QX_MATERIALSTREAM, const_cast<const char**>(kReconcile), 763)

using tessel::properties::Components;

namespace {

using namespace tessel::streams;

// The PSD intervals a port builds for one substream kind; a product beyond what it can build builds
// nothing.
int32_t Intervals(Assigner& a, int32_t psd, int32_t intervals) {
    // Both factors are widened before the multiplication: 100000 * 100000 is 10000000000, which an
    // int32_t cannot hold. In the ordinary case a switch of 1 and 10 intervals give 10.
    const int64_t n = int64_t(psd) * int64_t(intervals);
    // A switch of 0 ends here, before the count is checked, and the callers' loops over 1 to 0
    // then visit no interval.
    if (n <= 0) return 0;
    return tessel::CheckedCount(a, "the number of PSD intervals", n);
}

}  // namespace

// ---- assignments 1 to 29: the simulation's defaults ---------------------------------------------

void QX_MATERIALSTREAM::Globals(Assigner& a) {
    const QX_StrSetValue none(nullptr);
    a.set(1, *CAUSR1COMPS, none);
    a.set(2, *CAUSR2COMPS, none);
    a.set(3, *CAUSR3COMPS, none);
    a.set(4, *CAUSR4COMPS, none);
    a.set(5, *CAUSR5COMPS, none);
    a.set(6, *CAUSRACOMPS, none);
    // Each name in a set literal ends with a quote, the last one too. The names stand in text
    // order, not numeric order, which is why ELEM10 comes straight after ELEM1.
    a.set(7, *CAUSRATTS, QX_StrSetValue("ELEM1\"ELEM10\"ELEM2\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\""));
    a.set(8, *CAUSRBCOMPS, none);
    a.set(9, *CAUSRCCOMPS, none);
    a.set(10, *CAUSRDCOMPS, none);
    a.set(11, *CAUSRECOMPS, none);
    a.set(12, *GENANALATTS,
          QX_StrSetValue("ELEM1\"ELEM10\"ELEM11\"ELEM12\"ELEM13\"ELEM14\"ELEM15\"ELEM16\"ELEM17\"ELEM18\"ELEM19\""
                         "ELEM2\"ELEM20\"ELEM3\"ELEM4\"ELEM5\"ELEM6\"ELEM7\"ELEM8\"ELEM9\""));
    a.set(13, *GENANALCOMPS, none);
    // Assignment 71 copies this to FLASHBASIS, and assignments 126 to 141 pass it on to whichever
    // plain flash submodel is selected.
    a.set(14, *GLOBALFLASHBASIS, "Equation");
    // Reverse flow needs both this and GLOBALRFLOW. PDRIVEN takes its value from here in
    // assignment 56, so with both defaults false a stream runs forward only.
    a.set(15, *GLOBALPDRIVEN, false);
    a.set(16, *GLOBALRFLOW, false);
    // CONVEN stands in neither of the class lists that Solids tests, so a stream that keeps this
    // class opens no solid substream there.
    a.set(17, *GLOBALSTREAMCLASS, "CONVEN");
    a.set(18, *NINTERVALSCI, int32_t(10));
    a.set(19, *NINTERVALSNC, int32_t(10));
    a.set(20, *PROXANALATTS, QX_StrSetValue("ASH\"FC\"MOISTURE\"VM\""));
    a.set(21, *PROXANALCOMPS, none);
    a.set(22, *STREAMCLASSSET, QX_StrSetValue("CONVEN\"MCINCPSD\"MIXCINC\"MIXCIPSD\"MIXCISLD\"MIXNC\"MIXNCPSD\""));
    a.set(23, *SULFANALATTS, QX_StrSetValue("ORGANIC\"PYRITIC\"SULFATE\""));
    a.set(24, *SULFANALCOMPS, none);
    // This and T_MIN become the bounds of the stream's T in assignments 106 and 107.
    a.set(25, *T_MAX, 9726.85);
    a.set(26, *T_MIN, -253.15);
    a.set(27, *ULTANALATTS, QX_StrSetValue("ASH\"CARBON\"CHLORINE\"HYDROGEN\"NITROGEN\"OXYGEN\"SULFUR\""));
    a.set(28, *ULTANALCOMPS, none);
    a.set(29, *UPDATEVERSION, 13.2);
}

// ---- assignments 30 to 50: the switched arrays, in both passes ----------------------------------

void QX_MATERIALSTREAM::IndexSets(Assigner& a) {
    // The set runs from 1 to 1 when the case is on and from 1 to 0, which is empty, when it is
    // off. An array therefore holds element 1 or nothing, and ElementOne relies on that.
    auto fill = [&](int32_t k, QX_INTEGERSET& set, bool on) { a.indexSet(k, set, QX_IntSetValue(1, on ? 1 : 0)); };
    // The forward arrays take numbers 30 to 39 and the reverse arrays 40 to 49 in the same order:
    // PVAP is 31 and PVAP_REV is 41.
    for (bool reverse : {false, true}) {
        const int32_t k = reverse ? 40 : 30;
        // At most one array per direction is switched on, because the cases differ in phases or in
        // their extra option. With an open inlet, a mixed substream and "Vapor-Liquid", TRUECOMPS
        // "No" selects PFLASH2 and "Yes" selects PEFLASH2.
        fill(k, reverse ? QX_PSOL_REV_SET1 : QX_PSOL_SET1, Selected(*this, kSolid, reverse));
        fill(k + 1, reverse ? QX_PVAP_REV_SET1 : QX_PVAP_SET1, Selected(*this, kVapour, reverse));
        fill(k + 2, reverse ? QX_PEVAP_REV_SET1 : QX_PEVAP_SET1, Selected(*this, kElectrolyteVapour, reverse));
        fill(k + 3, reverse ? QX_PLIQ_REV_SET1 : QX_PLIQ_SET1, Selected(*this, kLiquid, reverse));
        fill(k + 4, reverse ? QX_PELIQ_REV_SET1 : QX_PELIQ_SET1, Selected(*this, kElectrolyteLiquid, reverse));
        fill(k + 5, reverse ? QX_PLIQW_REV_SET1 : QX_PLIQW_SET1, Selected(*this, kLiquidWater, reverse));
        fill(k + 6, reverse ? QX_PFLASH2_REV_SET1 : QX_PFLASH2_SET1, Selected(*this, kTwoPhase, reverse));
        fill(k + 7, reverse ? QX_PEFLASH2_REV_SET1 : QX_PEFLASH2_SET1, Selected(*this, kElectrolyteTwoPhase, reverse));
        fill(k + 8, reverse ? QX_PFLASH2W_REV_SET1 : QX_PFLASH2W_SET1, Selected(*this, kFreeWater, reverse));
        fill(k + 9, reverse ? QX_PFLASH3_REV_SET1 : QX_PFLASH3_SET1, Selected(*this, kThreePhase, reverse));
    }
    // The sensor's element follows its own option alone, whatever the phases or the ports'
    // connections.
    fill(50, QX_SSENSOR_SET1, Is(SENSORACTIVE.v(), "Yes"));
}

// ---- assignments 51 to 272 -----------------------------------------------------------------------

void QX_MATERIALSTREAM::Assignments(Assigner& a) {
    const QX_SetValue& components = Components(*this);
    const QX_SetValue empty(short(8));

    // Option defaults.
    a.set(51, VALIDPHASES, "Vapor-Liquid");
    a.set(52, FLOWBASIS, "Mole");
    a.set(53, COMPBASIS, "Mole-Flow");
    a.set(54, TOTFLOWSPEC, true);
    a.set(55, FEEDSPEC, " ");
    // PDRIVEN must be set before assignment 72 and the reverse-flow tests below, which read it
    // back.
    a.set(56, PDRIVEN, (*GLOBALPDRIVEN).v());
    a.set(57, SOLVENT.VALID(), components);
    a.set(58, ASSAYBLEND, false);
    // Ten sets take numbers 59 to 68 in the order listed. The next statement is 69, so another set
    // in this list would collide with it.
    int32_t k = 59;
    for (QX_STRINGSET* set : {&FEEDCOMPS, &FEEDINDEX, &FEEDINDEX1, &VCOMPS, &LCOMPS, &SCOMPS, &L1COMPS, &L2COMPS,
                              &ASSAYNAMES, &BLENDNAMES})
        a.set(k++, *set, empty);
    a.set(69, SENSORACTIVE, "No");
    a.set(70, TEARSTREAM, false);
    a.set(71, FLASHBASIS, (*GLOBALFLASHBASIS).v());
    if (PDRIVEN.v()) a.set(72, TOTFLOWSPEC, true);

    // The ports' starting compositions.
    const int n = SetSizeOf(components);
    auto reverseFlow = [&] { return (*GLOBALRFLOW).v() && PDRIVEN.v(); };
    // n counts the stream's own components, while each port passes its own component list. An
    // empty list skips the block, so Share is not called with a count of zero.
    if (n > 0) {
        Share(a, 73, IN_F.Z, Components(IN_F), n);
        Share(a, 74, OUT_P.Z, Components(OUT_P), n);
        if (reverseFlow()) {
            Share(a, 75, IN_F.ZREV, Components(IN_F), n);
            Share(a, 76, OUT_P.ZREV, Components(OUT_P), n);
        }
    }

    // The helper numbers its assignments from 77 and has room up to 92, since 93 is used next. The
    // same holds for AssignFeedRecords (97 to 104) and AssignFeedSpecifications (166 to 204).
    AssignFeedIndices(*this, a, 77, components);
    // A connection that does not match AV leaves it without a value from upstream, so it is fixed
    // at 1 here. Specification code 4 is the one Given treats as fixed.
    if (!Open(IN_F) && LogicalNot(Matched(IN_F.AV))) {
        a.set(93, IN_F.AV.SPEC(), QX_SpecType(4));
        a.set(94, IN_F.AV, int32_t(1));
    }
    // Under reverse flow an open outlet is where material enters, so it needs a feed index too.
    // Specifications uses this set to fix and fill the specified fractions in assignments 207 to
    // 210.
    if ((*GLOBALRFLOW).v() && PDRIVEN.v() && Open(OUT_P)) {
        if (ASSAYBLEND.v()) a.set(95, FEEDINDEX, QX_SetValue(FEEDCOMPS.v()));
        else a.set(96, FEEDINDEX, components);
    }

    AssignFeedRecords(*this, a, 97, components, n);
    a.set(105, T.RECORD(), true);
    a.set(106, T.UPPER(), (*T_MAX).v());
    a.set(107, T.LOWER(), (*T_MIN).v());
    a.set(108, P.RECORD(), true);
    a.set(109, VF.RECORD(), true);
    AssignEach(a, 110, GEN, components, 0.0);

    // Electrolyte chemistry, from the component list's options.
    a.set(111, GLOBALCHEM, m_ComponentList.Options()("CHEMISTRY").v());
    a.set(112, SIMAPP, m_ComponentList.Options()("TRUE-COMP").v());
    // Each member overwrites the one before, so the last member of SIMAPP stays in SSIMAPP. An
    // empty set leaves SSIMAPP as it was.
    for (QX_StringSetIter s(QX_SetValue(SIMAPP.v())); s.Next();) a.set(113, SSIMAPP, s.v());
    const bool chemistry =
        Is(SSIMAPP.v(), "Yes") && !(GLOBALCHEM.v() == QX_StrSetValue("<none>\"")) && !Empty(GLOBALCHEM.v());
    if (chemistry) {
        a.set(114, EFLASH, "Yes");
        // Only these two phase cases have an electrolyte model chosen by TRUECOMPS. "Vapor-Only"
        // with chemistry gets EFLASH "Yes" and TRUECOMPS "No", which still selects PEVAP because
        // that case tests EFLASH.
        if (In(VALIDPHASES.v(), "Liquid-Only\"Vapor-Liquid\"")) a.set(115, TRUECOMPS, "Yes");
        else a.set(116, TRUECOMPS, "No");
    } else {
        a.set(117, EFLASH, "No");
        a.set(118, TRUECOMPS, "No");
    }
    // As with SSIMAPP, the last member wins: a set holding A and B ends with Chemistry.B.
    // CHEMISTRYNAME copies the result, so it has to follow the loop.
    for (QX_StringSetIter g(QX_SetValue(GLOBALCHEM.v())); g.Next();)
        a.set(119, CHEMID, QX_Concat("Chemistry.", g.v()).text());
    a.set(120, CHEMISTRYNAME, CHEMID.v());
    a.set(121, MIXEDSUBSTREAM, "Yes");

    // The options of the selected submodels. Element 1 of an array its index set switched on only in
    // this call's first pass comes with the host's next sizing.
    for (bool reverse : {false, true}) {
        // Each direction owns ten numbers, 122 to 131 forward and 132 to 141 in reverse.
        const int32_t first = reverse ? 132 : 122;
        auto electrolyte = [&](int32_t phasesAt, int32_t chemistryAt, const Case& c,
                               QX_ARRAY_I<QX_PROPS_EFLASH, QX_PROPS_EFLASH>& array) {
            if (!Selected(*this, c, reverse)) return;
            QX_PROPS_EFLASH* sub = ElementOne(array);
            if (!sub) return;
            // The smaller number is assigned first, so assignments run in the order of their
            // numbers. Forward, PEVAP gets its phases as 122 and then its chemistry as 123, while
            // PELIQ gets its chemistry as 124 and then its phases as 125.
            if (phasesAt < chemistryAt) {
                a.set(phasesAt, sub->VALIDPHASES, VALIDPHASES.v());
                a.set(chemistryAt, sub->CHEMISTRYNAME, CHEMISTRYNAME.v());
            } else {
                a.set(chemistryAt, sub->CHEMISTRYNAME, CHEMISTRYNAME.v());
                a.set(phasesAt, sub->VALIDPHASES, VALIDPHASES.v());
            }
        };
        // The array is taken as auto& because the four plain flash arrays hold different submodel
        // types. The solid, plain vapour and plain liquid submodels are given no option in this
        // loop.
        auto basis = [&](int32_t number, const Case& c, auto& array) {
            if (!Selected(*this, c, reverse)) return;
            if (auto* sub = ElementOne(array)) a.set(number, sub->FLASHBASIS, FLASHBASIS.v());
        };
        electrolyte(first, first + 1, kElectrolyteVapour, reverse ? PEVAP_REV : PEVAP);
        electrolyte(first + 3, first + 2, kElectrolyteLiquid, reverse ? PELIQ_REV : PELIQ);
        basis(first + 4, kLiquidWater, reverse ? PLIQW_REV : PLIQW);
        basis(first + 5, kTwoPhase, reverse ? PFLASH2_REV : PFLASH2);
        electrolyte(first + 7, first + 6, kElectrolyteTwoPhase, reverse ? PEFLASH2_REV : PEFLASH2);
        basis(first + 8, kFreeWater, reverse ? PFLASH2W_REV : PFLASH2W);
        basis(first + 9, kThreePhase, reverse ? PFLASH3_REV : PFLASH3);
    }

    // Both calls read options set above, among them PDRIVEN, MIXEDSUBSTREAM and VALIDPHASES, so
    // they must stay last.
    Specifications(a);
    Solids(a);
}

// ---- assignments 142 to 224: feed, bound and port specifications -----------------------------------

void QX_MATERIALSTREAM::Specifications(Assigner& a) {
    const QX_SetValue& components = Components(*this);
    auto spec = [&](int32_t k, QX_Variable& v, int32_t code) { a.set(k, v.SPEC(), QX_SpecType(code)); };

    // Without a mixed substream neither path goes on to the bounds and specifications below. A
    // connected inlet gets nothing here, and an open one has the outlet's variables fixed
    // directly.
    if (Is(MIXEDSUBSTREAM.v(), "No")) {
        if (!Open(IN_F)) return;
        spec(142, OUT_P.AV, 4);
        spec(143, OUT_P.F, 4);
        spec(144, OUT_P.T, 4);
        spec(145, OUT_P.P, 4);
        SpecEach(a, 146, OUT_P.Z, Components(OUT_P), 4);
        spec(147, OUT_P.H, 4);
        spec(148, OUT_P.V, 4);
        return;
    }
    const bool reverseFlow = (*GLOBALRFLOW).v() && PDRIVEN.v();

    // Flows are not negative unless they may run backwards.
    if (!reverseFlow) {
        // The eight totals take 149 to 156, so the component flows can start at 157. The casts
        // give the list a single pointer type, without which its element type could not be
        // deduced.
        int32_t k = 149;
        for (QX_REALVARIABLE* v : {static_cast<QX_REALVARIABLE*>(&F), static_cast<QX_REALVARIABLE*>(&FM),
                                   static_cast<QX_REALVARIABLE*>(&FV), static_cast<QX_REALVARIABLE*>(&FVLSTD),
                                   static_cast<QX_REALVARIABLE*>(&FR), static_cast<QX_REALVARIABLE*>(&FMR),
                                   static_cast<QX_REALVARIABLE*>(&FVR), static_cast<QX_REALVARIABLE*>(&FVLSTDR)})
            a.set(k++, v->LOWER(), int32_t(0));
        LowerEach(a, 157, FC, components);
        LowerEach(a, 158, FMC, components);
        // Standard volume flows are bounded over FEEDINDEX1 and the specified flows over
        // FEEDINDEX. A component outside those sets gets no lower bound from these lines.
        LowerEach(a, 159, FVLSTDC, FEEDINDEX1.v());
        LowerEach(a, 160, FCN, components);
        LowerEach(a, 161, FMCN, components);
        LowerEach(a, 162, FVLSTDCN, FEEDINDEX1.v());
        LowerEach(a, 163, FCR, FEEDINDEX.v());
        LowerEach(a, 164, FMCR, FEEDINDEX.v());
        LowerEach(a, 165, FVLSTDCR, FEEDINDEX.v());
    }

    AssignFeedSpecifications(*this, a, 166, components);
    // A feed's inlet, fixed.
    if (Open(IN_F) || Is(PASSTHROUGH.v(), "Cut")) {
        // A cut stream comes here even when its inlet is connected and AV is matched, a case that
        // assignments 93 and 94 leave alone.
        a.set(205, IN_F.AV, 1.0);
        spec(206, IN_F.AV, 4);
    }

    // A connected inlet: the open outlet becomes the inlet of reverse flow.
    if (!Open(IN_F)) {
        if (!Is(PASSTHROUGH.v(), "Cut")) {
            if (Open(OUT_P) && (*GLOBALRFLOW).v() && PDRIVEN.v()) {
                // This copy is narrowed to the stream's components, and FEEDINDEX itself stays
                // whole for SpecEach.
                QX_StrSetValue known(FEEDINDEX.v());
                known *= components;
                // Walks the specified elements and looks up the same component among the current
                // values. A component with no current element is skipped and keeps its specified
                // value. All elements share the one number k.
                auto copy = [&](int32_t k, auto& specified, auto& current) {
                    Elements(specified, known, [&](QX_Type& element, const char* i) {
                        if (QX_Type* from = current.Find(i))
                            a.set(k, static_cast<QX_REALVARIABLE&>(element).VALUE(),
                                  static_cast<QX_REALVARIABLE*>(from)->VALUE().v());
                    });
                };
                // Mass bases fill ZMR from ZMN, and every other basis fills ZR from ZN. The
                // default "Mole-Flow" therefore takes the second branch, as do the standard volume
                // bases.
                if (In(COMPBASIS.v(), "Mass-Conc\"Mass-Flow\"Mass-Frac\"")) {
                    SpecEach(a, 207, ZMR, FEEDINDEX.v(), 4);
                    copy(208, ZMR, ZMN);
                } else {
                    SpecEach(a, 209, ZR, FEEDINDEX.v(), 4);
                    copy(210, ZR, ZN);
                }
                // The outlet's reverse temperature becomes an input, so it is fixed and starts
                // from the stream's current T.
                spec(211, OUT_P.TREV, 4);
                a.set(212, OUT_P.TREV.VALUE(), T.VALUE().v());
            }
            // P is fixed only when the stream is pressure driven and nothing is connected to its
            // outlet.
            if (PDRIVEN.v() && Open(OUT_P)) spec(213, P, 4);
            else spec(214, P, 1);
        } else {
            // The number tells which way the choice went: 215 fixes the cut inlet's pressure under
            // pressure drive, and 216 gives it code 1 otherwise.
            spec(PDRIVEN.v() ? 215 : 216, IN_F.P, PDRIVEN.v() ? 4 : 1);
        }
    }

    // Reverse-flow variables of a connected port: fixed where the connection does not set them.
    if (reverseFlow && !Open(OUT_P)) {
        if (!Matched(OUT_P.TREV)) spec(217, OUT_P.TREV, 4);
        // Matching is tested for each component, so one port can have some reverse fractions fixed
        // and others left to the connection.
        Elements(OUT_P.ZREV, components, [&](QX_Type& z, const char*) {
            if (!Matched(static_cast<QX_REALVARIABLE&>(z))) a.set(218, Spec(z), QX_SpecType(4));
        });
        if (!Matched(OUT_P.HREV)) spec(219, OUT_P.HREV, 4);
        if (!Matched(OUT_P.AVREV)) spec(220, OUT_P.AVREV, 4);
    }
    if (!reverseFlow && !Open(IN_F)) {
        if (Matched(IN_F.TREV)) spec(221, IN_F.TREV, 4);
        if (Matched(IN_F.HREV)) spec(222, IN_F.HREV, 4);
        Elements(IN_F.ZREV, components, [&](QX_Type& z, const char*) {
            if (Matched(static_cast<QX_REALVARIABLE&>(z))) a.set(223, Spec(z), QX_SpecType(4));
        });
        if (Matched(IN_F.AVREV)) spec(224, IN_F.AVREV, 4);
    }
}

// ---- assignments 225 to 272: sensor phases, stream class and solid substreams --------------------

void QX_MATERIALSTREAM::Solids(Assigner& a) {
    // The option can be on before the array holds its element, and the sensor then gets no phases
    // in this call.
    if (Is(SENSORACTIVE.v(), "Yes"))
        if (QX_STRMSENSOR* sensor = ElementOne(SSENSOR)) a.set(225, sensor->VALIDPHASES, VALIDPHASES.v());
    a.set(226, STREAMCLASS, (*GLOBALSTREAMCLASS).v());
    a.set(227, STREAMCLASS.VALID(), (*STREAMCLASSSET).v());
    a.set(228, SOLIDSPRESENT.VALUE(), "No");
    a.set(229, PSDCI, int32_t(0));
    // Zero means no size distribution. Classes such as MIXNC keep it, and Intervals then returns 0
    // for them.
    a.set(230, PSDNC, int32_t(0));
    // NCSOLID and CISOLID are assigned only beyond this point, so a stream without solids opens
    // neither substream here.
    if (!Is(SOLIDSPRESENT.v(), "Yes")) return;

    const char* streamClass = STREAMCLASS.v();
    auto named = [&](const char* list) { return In(streamClass, list); };
    // MCINCPSD and MIXCINC stand in this list and in the next, so those classes can open both
    // kinds of substream.
    if (named("MCINCPSD\"MIXCINC\"MIXNC\"MIXNCPSD\"")) {
        a.set(231, NCSOLIDS, "NC1");
        // NCSOLIDS must be chosen first because its component count is read here. A list with no
        // components does not open substream 1.
        if (SetSizeOf(NCSOLIDS.Components().v()) > 0) a.set(232, NCSOLID, QX_IntSetValue("1\""));
    }
    if (named("MCINCPSD\"MIXCINC\"MIXCISLD\"MIXCIPSD\"")) {
        a.set(233, CISOLIDS, "CI1");
        if (SetSizeOf(CISOLIDS.Components().v()) > 0) a.set(234, CISOLID, QX_IntSetValue("1\""));
    }
    if (Is(streamClass, "MCINCPSD")) {
        a.set(235, PSDCI, int32_t(1));
        a.set(236, PSDNC, int32_t(1));
    } else if (Is(streamClass, "MIXCIPSD")) {
        a.set(237, PSDCI, int32_t(1));
    } else if (Is(streamClass, "MIXNCPSD")) {
        a.set(238, PSDNC, int32_t(1));
    }

    // Each substream's settings at both ports, then an open inlet's solid variables fixed.
    auto spec = [&](int32_t k, QX_Type* v) {
        // Callers pass the result of Find unchecked, so an element the array does not hold arrives
        // as null and is skipped.
        if (v) a.set(k, Spec(*v), QX_SpecType(4));
    };
    auto each = [&](const QX_INTEGERSET& substreams, auto&& visit) {
        for (QX_IntegerSetIter i(QX_SetValue(substreams.v())); i.Next();) visit(i.v());
    };
    auto attributes = [&](int32_t k, const QX_INTEGERSET& substreams, QX_TVPORT_ISS& array, QX_STRINGSET& comps,
                          QX_STRINGSET& atts) {
        // One number covers every combination of substream, component and attribute. One
        // substream, two components and the three SULFANALATTS make six elements, all under 252.
        each(substreams, [&](int32_t i) {
            for (QX_StringSetIter c(comps.v()); c.Next();)
                for (QX_StringSetIter e(atts.v()); e.Next();) spec(k, array.Find(i, c.v(), e.v()));
        });
    };
    if (!Empty(NCSOLID.v())) {
        // The inlet takes 239 to 241 and the outlet 242 to 244. The ports have to be filled before
        // the loops below, which read the inlet's own copies of the substreams, component list and
        // PSD switch.
        int32_t k = 239;
        for (QX_TVPORT* port : {&IN_F, &OUT_P}) {
            a.set(k++, port->NCSOLIDS, NCSOLIDS.v());
            a.set(k++, port->NCSOLID, NCSOLID.v());
            a.set(k++, port->PSDNC, PSDNC.v());
        }
        // Only an open inlet has its solid variables fixed, since a connected one has a neighbour
        // at that port.
        if (Open(IN_F)) {
            const QX_INTEGERSET& nc = IN_F.NCSOLID;
            each(nc, [&](int32_t i) { spec(245, IN_F.FM_NC.Find(i)); });
            each(nc, [&](int32_t i) { spec(246, IN_F.T_NC.Find(i)); });
            each(nc, [&](int32_t i) {
                for (QX_StringSetIter j(QX_SetValue(IN_F.NCSOLIDS.Components().v())); j.Next();)
                    spec(247, IN_F.ZM_NC.Find(i, j.v()));
            });
            const int32_t intervals = Intervals(a, IN_F.PSDNC.v(), (*NINTERVALSNC).v());
            each(nc, [&](int32_t i) {
                for (QX_IntegerSetIter m(QX_IntSetValue(1, intervals)); m.Next();) spec(248, IN_F.PSD_NC.Find(i, m.v()));
            });
            attributes(249, nc, IN_F.PROXANAL, *PROXANALCOMPS, *PROXANALATTS);
            attributes(250, nc, IN_F.ULTANAL, *ULTANALCOMPS, *ULTANALATTS);
            attributes(251, nc, IN_F.GENANAL, *GENANALCOMPS, *GENANALATTS);
            attributes(252, nc, IN_F.SULFANAL, *SULFANALCOMPS, *SULFANALATTS);
        }
    }
    if (!Empty(CISOLID.v())) {
        // The CI block mirrors the NC one, with 253 to 255 for the inlet and 256 to 258 for the
        // outlet, but fixes F_CI and Z_CI where the other fixes FM_NC and ZM_NC.
        int32_t k = 253;
        for (QX_TVPORT* port : {&IN_F, &OUT_P}) {
            a.set(k++, port->CISOLIDS, CISOLIDS.v());
            a.set(k++, port->CISOLID, CISOLID.v());
            a.set(k++, port->PSDCI, PSDCI.v());
        }
        if (Open(IN_F)) {
            const QX_INTEGERSET& ci = IN_F.CISOLID;
            each(ci, [&](int32_t i) { spec(259, IN_F.F_CI.Find(i)); });
            each(ci, [&](int32_t i) { spec(260, IN_F.T_CI.Find(i)); });
            each(ci, [&](int32_t i) {
                for (QX_StringSetIter j(QX_SetValue(IN_F.CISOLIDS.Components().v())); j.Next();)
                    spec(261, IN_F.Z_CI.Find(i, j.v()));
            });
            const int32_t intervals = Intervals(a, IN_F.PSDCI.v(), (*NINTERVALSCI).v());
            each(ci, [&](int32_t i) {
                for (QX_IntegerSetIter m(QX_IntSetValue(1, intervals)); m.Next();) spec(262, IN_F.PSD_CI.Find(i, m.v()));
            });
            // All ten CAUSR arrays share this attribute set and differ only in their component
            // sets. An array whose component set is empty is left untouched.
            QX_STRINGSET& elements = *CAUSRATTS;
            attributes(263, ci, IN_F.CAUSR1, *CAUSR1COMPS, elements);
            attributes(264, ci, IN_F.CAUSR2, *CAUSR2COMPS, elements);
            attributes(265, ci, IN_F.CAUSR3, *CAUSR3COMPS, elements);
            attributes(266, ci, IN_F.CAUSR4, *CAUSR4COMPS, elements);
            attributes(267, ci, IN_F.CAUSR5, *CAUSR5COMPS, elements);
            attributes(268, ci, IN_F.CAUSRA, *CAUSRACOMPS, elements);
            attributes(269, ci, IN_F.CAUSRB, *CAUSRBCOMPS, elements);
            attributes(270, ci, IN_F.CAUSRC, *CAUSRCCOMPS, elements);
            attributes(271, ci, IN_F.CAUSRD, *CAUSRDCOMPS, elements);
            attributes(272, ci, IN_F.CAUSRE, *CAUSRECOMPS, elements);
        }
    }
}

// ---- equations -------------------------------------------------------------------------------------

namespace {

// A feed's NC and CI property calls read substream 1 of its inlet and outlet, and every outlet
// substream takes its volume from the density they give: without that substream the density would be
// left undetermined. What is missing, or null when nothing is.
const char* MissingSolidSubstream(QX_MATERIALSTREAM& m, const EquationWriter& e) {
    // Options are read through e, as the equation pass reads them. A connected inlet needs no
    // check, because the calls in question belong to feeds.
    if (!Is(e.val(m.SOLIDSPRESENT), "Yes") || !Open(m.IN_F, e)) return nullptr;
    // A non-empty NCSOLID does not prove that the port arrays hold element 1, so they are
    // searched. Only the first gap is reported, inlet before outlet and NC before CI. The texts
    // are literals, so the returned pointer stays valid.
    if (!Empty(e.val(m.NCSOLID))) {
        if (!m.IN_F.T_NC.Find(1)) return "IN_F.T_NC has no element 1, which the NC substream's property calls read";
        if (!m.OUT_P.HM_NC.Find(1)) return "OUT_P.HM_NC has no element 1, which the NC substream's enthalpy call gives";
    }
    if (!Empty(e.val(m.CISOLID))) {
        if (!m.IN_F.T_CI.Find(1)) return "IN_F.T_CI has no element 1, which the CI substream's property calls read";
        if (!m.OUT_P.H_CI.Find(1)) return "OUT_P.H_CI has no element 1, which the CI substream's enthalpy call gives";
    }
    return nullptr;
}

}  // namespace

// Without a mixed substream only the short pass-through stands between the ties and the sensor; a
// feed (an open inlet, or a cut stream) adds its specification block. A feed whose solid substream
// cannot be called refuses both passes before anything is registered.
void QX_MATERIALSTREAM::Equations(EquationWriter& e) {
    if (const char* missing = MissingSolidSubstream(*this, e))
        return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
    using namespace tessel::streams::material_blocks;
    e.within(kForwardTies, [&] { ForwardTies(e); });
    e.within(kReverseTies, [&] { ReverseTies(e); });
    if (Is(e.val(MIXEDSUBSTREAM), "No")) {
        e.within(kShortPassThrough, [&] { ShortPassThrough(e); });
    } else {
        e.within(kPassThrough, [&] { PassThrough(e); });
        e.within(kStreamState, [&] { StreamState(e); });
        // This is the same feed test that fixes the inlet's AV in Specifications, so the two
        // should change together.
        if (Open(IN_F, e) || Is(e.val(PASSTHROUGH), "Cut")) {
            e.within(kFeedFlows, [&] { FeedFlows(e); });
            e.within(kFeedCompositions, [&] { FeedCompositions(e); });
        }
        // This block is entered for every stream with a mixed substream, feeds included. It is not
        // an alternative to the feed blocks above.
        e.within(kConnectedFlows, [&] { ConnectedFlows(e); });
    }
    // The sensor tie and the solid substreams follow both branches, so a stream without a mixed
    // substream reaches them too.
    e.within(kSensorTie, [&] { SensorTie(e); });
    e.within(kSolidSubstreams, [&] { SolidSubstreams(e); });
}
