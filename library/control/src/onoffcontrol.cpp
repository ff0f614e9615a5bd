/*
 * Switches an output between its two limits to keep a measured value within a dead band around a
 * set point. Equations scales the measured value, set point and band widths to percent, filters
 * the measured value and compares it with the set point to steer OPMAN, from which OP follows.
 * Dynamic and steady runs use different equations: a dynamic run integrates SP and OPMAN, while a
 * steady run mostly fixes values directly. The solution mode, the automatic/manual switch and the
 * output's connection choose among them.
 */
#include "tessel/control/onoffcontrol.h"

#include "tessel/procedures/utility.h"

QX_CONTAINER_DEFINE(QX_ONOFFCONTROL, "Model", "ONOFFCONTROL", QX_ONOFFCONTROL_MEMBERS)
QX_EXPORT_TYPE(QX_ONOFFCONTROL, ONOFFCONTROL)

namespace {
// The limits are chosen so that the reading lies mid-range and the maximum stays above the
// minimum: 40 gives 0 to 80, -40 gives -80 to 0. A reading of 0 gives no range at all, which the
// closing message reports because the equations divide by the range.
constexpr const char* kInitialize[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "\n",
    "MeasVal = 50  ' Default value in case not connected and next statement fails\n",
    "MeasVal = PV.InputVariable.Value\n",
    "SPo.value = MeasVal\n",
    "SP.Value = MeasVal\n",
    "PV.Value = MeasVal\n",
    "If MeasVal>0.0 Then\n",
    "  PVmax.Value = 2.0*MeasVal\n",
    "  PVmin.Value = 0.0\n",
    "Else\n",
    "  PVmax.Value = 0.0\n",
    "  PVmin.Value = 2.0*MeasVal\n",
    "End If\n",
    "\n",
    "If OP.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "  ManipVal = OP.OutputVariables.item(1).value\n",
    "  OPMan.Value = ManipVal\n",
    "  OP.Value = ManipVal\n",
    "  ' Check if the OP is connected to a valve position\n",
    "  If (OP.OutputVariables.Item(1).Parent.TypeName = \"Valve\") And _\n",
    "     (Right(OP.OutputVariables.Item(1).Name,3) = \"Pos\") Then\n",
    "    ' Set the output range appropriate for a valve position\n",
    "    OPmax.Value = 100.0\n",
    "    OPmin.Value = 0.0\n",
    "  Else\n",
    "    ' Set the output range \n",
    "    If ManipVal>0.0 Then \n",
    "      OPmax.Value = 2.0*ManipVal\n",
    "      OPmin.Value = 0.0\n",
    "    Else\n",
    "      OPmax.Value = 0.0\n",
    "      OPmin.Value = 2.0*ManipVal\n",
    "    End If\n",
    "  End If\n",
    "End If\n",
    "\n",
    "If (Abs(PVmax.value - PVmin.value) < 1E-5) or (Abs(OPmax.value - OPmin.value) < 1E-5) Then\n",
    "  MsgBox \"The range for PV or OP is unusually small.  Please check the values on the Ranges tab.\"\n",
    "End If\n",
    nullptr,
};
}  // namespace
QX_SCRIPT_DEFINE(QX_ONOFFCONTROL, kInitialize)

void QX_ONOFFCONTROL::Globals(tessel::frame::Assigner& a) { a.set(1, *GLOBALTIMESCALER, 3600.0); }

void QX_ONOFFCONTROL::Assignments(tessel::frame::Assigner& a) {
    // SP and OPMAN get the state type because the dynamic equations below define their
    // derivatives.
    const QX_SpecType fixed{4}, state{2};
    a.set(2, PVCLIPPING, "Yes");
    a.set(3, SPCLIPPING, "Yes");
    a.set(4, OPCLIPPING, "Yes");
    a.set(5, PVTRACK, "Yes");
    // Copies the value current at this moment, so Globals has to run first.
    a.set(6, TIMESCALER, (*GLOBALTIMESCALER).v());
    a.set(7, PV.SPEC(), fixed);
    a.set(8, PV.RECORD(), true);
    a.set(9, OP.RECORD(), true);
    a.set(10, SP.SPEC(), state);
    a.set(11, SP, 50);
    a.set(12, SP.RECORD(), true);
    a.set(13, AUTOMAN.SPEC(), fixed);
    a.set(14, AUTOMAN, 0);
    a.set(15, SPO.SPEC(), fixed);
    a.set(16, SPO, 50);
    a.set(17, DBLOW.SPEC(), fixed);
    a.set(18, DBLOW, 1);
    a.set(19, DBHI.SPEC(), fixed);
    a.set(20, DBHI, 1);
    a.set(21, OPMAN.SPEC(), state);
    a.set(22, OPMAN, 50);
    a.set(23, OPSS.SPEC(), fixed);
    a.set(24, OPSS, 50);
    a.set(25, OPMIN.SPEC(), fixed);
    a.set(26, OPMIN, 0);
    a.set(27, OPMAX.SPEC(), fixed);
    a.set(28, OPMAX, 100);
    a.set(29, PVMIN.SPEC(), fixed);
    a.set(30, PVMIN, 0);
    a.set(31, PVMAX.SPEC(), fixed);
    a.set(32, PVMAX, 100);
    a.set(33, PVFILTER.SPEC(), fixed);
    a.set(34, PVFILTER, 0.03333333333333333);
    a.set(35, PVFILTER.LOWER(), 0.001);
    a.set(36, SPFILTER, 0.016666666666666666);
    a.set(37, OPS, 50);
    a.set(38, OPS.RECORD(), true);
    a.set(39, PVS, 50);
    a.set(40, PVS.RECORD(), true);
    a.set(41, PVSF.SPEC(), QX_SpecType(8));
    a.set(42, PVSF, 50);
    a.set(43, PVSF.RECORD(), true);
    a.set(44, SPS, 50);
    a.set(45, SPS.RECORD(), true);
    a.set(46, DBHIS, 50);
    a.set(47, DBLOWS, 50);
    a.set(48, TOL, 0.0001);
    a.set(49, OPMANS, 50);
    a.set(50, SOLMODE, 4);
    // Replaces the specification given by assignment 7, so it must stay after it.
    if (PV.ISCONNECTED().v()) a.set(51, PV.SPEC(), QX_SpecType(1));   // if-statement 1
}

void QX_ONOFFCONTROL::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    using tessel::frame::IfStatement;
    using tessel::frame::Is;
    using tessel::frame::Statement;
    // Reads the option while the equations are being written, so only the chosen variant is
    // written; the conditions passed to cond carry both branches instead.
    auto yes = [&](QX_YESNO& option) { return Is(e.val(option), "Yes"); };
    // Conditions: a dynamic run (the solution mode further than TOL from 1), manual for the set
    // point, automatic for the output, inside the dead band, and the end the action drives to.
    const auto dynamic = abs(-1.0 + SOLMODE) > TOL;
    const auto manual = AUTOMAN > 0.5 && AUTOMAN < 1.5;
    // An AUTOMAN of 2 is neither manual nor automatic: the set point then takes its automatic
    // branch, while a dynamic output is held as in manual.
    const auto automatic = AUTOMAN < 0.5;
    // With SPS 50 and both widths 1, the band is 49 < PVSF < 51. The comparisons are strict, so a
    // value on an edge counts as outside.
    const auto inBand = SPS - PVSF < DBLOWS && PVSF - SPS < DBHIS;
    // With SPS 50 and PVSF 45, Direct drives to OPMIN and Reverse to OPMAX; with PVSF 55 it is the
    // other way round.
    const auto toMinimum = (SPS - PVSF > 0 && "Direct" == ACTION) || (SPS - PVSF < 0 && "Reverse" == ACTION);
    // A signal in percent of its range.
    auto ofPV = [&](QX_CONTROL_SIGNAL& x) { return 100 * (x - PVMIN) / (PVMAX - PVMIN); };
    auto ofOP = [&](QX_CONTROL_SIGNAL& x) { return 100 * (x - OPMIN) / (OPMAX - OPMIN); };
    auto held = [&](Statement n) { e.eq(n, identity(der(OPMAN))); };
    auto towards = [&](Statement n, QX_CONTROL_SIGNAL& end) {
        // A very fast lag instead of a jump, so OPMAN stays continuous. With TIMESCALER 3600 and a
        // range of 100 the time constant is 0.036 / 3600 / 100 = 1e-7 time units. OPMAX must
        // exceed OPMIN, or the sign of the derivative term turns and OPMAN runs away from the end.
        e.eq(n, 0.036000000000000004 * der(OPMAN) / TIMESCALER / (OPMAX - OPMIN) + (OPMAN - end));
    };
    // Written for OP, not OPMAN; the last equation of the model links the two. The clip keeps the
    // target within the limits that equation may impose: OPSS 120 with limits 0 and 100 asks for
    // 100.
    auto steadyOutput = [&](Statement n) { e.eq(n, OP - min(max(OPMIN, OPSS), OPMAX)); };
    // The dead-band switch of a dynamic run in automatic: held inside the band, else driven to the end
    // the action gives; for an output connected as one and for a free one.
    struct Band {
        // Connected and free outputs share the logic of band but need their own statement and test
        // numbers, which this struct carries.
        IfStatement inside, direction;
        Statement within, down, up;
    };
    static constexpr Band kConnected{S::ConnectedBand, S::ConnectedDirection, S::ConnectedInBand,
                                     S::ConnectedToMinimum, S::ConnectedToMaximum};
    static constexpr Band kFree{S::FreeBand, S::FreeDirection, S::FreeInBand, S::FreeToMinimum, S::FreeToMaximum};
    auto band = [&](const Band& b) {
        e.cond(b.inside, inBand, [&] { held(b.within); },
               [&] { e.cond(b.direction, toMinimum, [&] { towards(b.down, OPMIN); }, [&] { towards(b.up, OPMAX); }); });
    };

    // Supplies SOLMODE, on which the dynamic condition depends.
    e.call<QXProc_PSOLMODE>(S::SolutionMode, SOLMODE);
    // The measured value is clipped only in a dynamic run, whereas the clip of the set point below
    // applies in both kinds of run.
    e.cond(S::PVClipping, "Yes" == PVCLIPPING && dynamic, [&] { e.eq(S::ClippedPV, PVS - max(0, min(100, ofPV(PV)))); },
           [&] { e.eq(S::ScaledPV, PVS - ofPV(PV)); });
    if (yes(SPCLIPPING))   // if-statement 3
        e.eq(S::ClippedSP, SPS - max(0, min(100, ofPV(SP))));
    else
        e.eq(S::ScaledSP, SPS - ofPV(SP));
    // A band is a width, not a position, so PVMIN is not subtracted: DBHI 1 on a range of 200
    // becomes 0.5 percent.
    e.eq(S::HighBand, DBHIS - 100 * DBHI / (PVMAX - PVMIN));
    e.eq(S::LowBand, DBLOWS - 100 * DBLOW / (PVMAX - PVMIN));
    e.eq(S::ScaledOP, OPS - ofOP(OP));
    e.eq(S::ScaledManual, OPMANS - ofOP(OPMAN));
    // PVFILTER acts as a time constant in minutes: 1/30 gives 60 / 30 / 3600 time units, or 2
    // seconds.
    e.eq(S::FilteredPV, 60.0 * (PVFILTER * der(PVSF)) / TIMESCALER + (PVSF - PVS));
    // The set point.
    e.cond(S::DynamicSP, dynamic,
           [&] {
               e.cond(S::ManualDynamicSP, manual,
                      [&] {
                          // Dividing both terms by max(1, PVMAX) scales the residual without
                          // changing its solution, and the 1 keeps the divisor from reaching zero.
                          // With SPFILTER 1/60, SP follows PV with a time constant of 1 second, so
                          // a return to automatic starts with SP close to PV.
                          if (yes(PVTRACK))   // if-statement 6
                              e.eq(S::SPTracksPV, 3600 * der(SP) / TIMESCALER / max(1, PVMAX) -
                                                      60 / SPFILTER / max(1, PVMAX) * (PV - SP));
                          else
                              e.eq(S::SPHeldManual, identity(der(SP)));
                      },
                      [&] { e.eq(S::SPHeldAutomatic, identity(der(SP))); });
           },
           [&] {
               e.cond(S::ManualSteadySP, manual,
                      [&] {
                          if (yes(PVTRACK))   // if-statement 8
                              e.eq(S::SPAtPV, SP - PV);
                          else
                              e.eq(S::SPAtSPOManual, SP - SPO);
                      },
                      [&] { e.eq(S::SPAtSPOAutomatic, SP - SPO); });
           });
    // The output state.
    if (e.val(OP.ISCONNECTEDASOUTPUT())) {   // if-statement 9
        e.cond(S::ConnectedDynamic, dynamic,
               [&] {
                   e.cond(S::ConnectedAutomatic, automatic, [&] { band(kConnected); },
                          [&] { held(S::ConnectedManual); });
               },
               [&] {
                   // In a steady run a connected output in automatic keeps OPMAN through a zero
                   // derivative; otherwise OPSS decides.
                   e.cond(S::ConnectedSteadyAuto, automatic, [&] { held(S::ConnectedHeld); },
                          [&] { steadyOutput(S::ConnectedSteady); });
               });
    } else {
        e.cond(S::FreeDynamic, dynamic,
               [&] {
                   e.cond(S::FreeAutomatic, automatic, [&] { band(kFree); }, [&] { held(S::FreeManual); });
               },
               [&] { steadyOutput(S::FreeSteady); });
    }
    // The clip limits OP but not OPMAN: an OPMAN of 120 with OPMAX 100 gives OP 100 while OPMAN
    // stays at 120.
    if (yes(OPCLIPPING))   // if-statement 19
        e.eq(S::ClippedOP, OP - max(OPMIN, min(OPMAX, OPMAN)));
    else
        e.eq(S::UnclippedOP, OP - OPMAN);
}
