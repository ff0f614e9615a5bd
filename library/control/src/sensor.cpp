/*
 * Models a measuring instrument as a chain of signal stages. The input gains noise in SIG1, gain
 * and offset in SIG2, a first-order lag in SIG3, dead time and optional sampling in SIG4 and an
 * optional clip in SIG5. The output is SIG5, or a fixed failure value when the sensor is marked
 * failed. With the defaults from Assignments the stages pass the input through unchanged.
 */
#include "tessel/control/sensor.h"

#include "tessel/procedures/utility.h"

using tessel::frame::Is;

QX_CONTAINER_DEFINE(QX_SENSOR, "Model", "SENSOR", QX_SENSOR_MEMBERS)
QX_EXPORT_TYPE(QX_SENSOR, SENSOR)

namespace {
// Applies the same gain, offset and clip as the equations, so the starting output agrees with them
// at rest.
constexpr const char* kInitialize[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "In1 = 50  ' Default value in case not connected and next statement fails\n",
    "In1 = Input_.InputVariable.Value\n",
    "Input_.Value = In1\n",
    "\n",
    "OP = Gain.value*In1 + Offset.value\n",
    "\n",
    "Output_.value = OP\n",
    "If (Clipping = \"Yes\") Then\n",
    "  If (OP<OPMin.value) Then\n",
    "    Output_.value = OPMin.value\n",
    "  Elseif (OP>OPMax.value) Then\n",
    "      Output_.value = OPMax.value\n",
    "  End if\n",
    "End if\n",
    nullptr,
};
}  // namespace
QX_SCRIPT_DEFINE(QX_SENSOR, kInitialize)

void QX_SENSOR::Globals(tessel::frame::Assigner& a) { a.set(1, *GLOBALTIMESCALER, 3600.0); }

void QX_SENSOR::Assignments(tessel::frame::Assigner& a) {
    const QX_SpecType fixed{4};
    a.set(2, TIMESCALER, (*GLOBALTIMESCALER).v());
    a.set(3, INPUT_.SPEC(), fixed);
    a.set(4, OUTPUT_, 0);
    a.set(5, CLIPPING, "No");
    a.set(6, FAILED.SPEC(), fixed);
    a.set(7, FAILED, 0);
    a.set(8, FAILED.UPPER(), 1);
    a.set(9, NOISESTDDEV.SPEC(), fixed);
    a.set(10, NOISESTDDEV, 0);
    a.set(11, GAIN.SPEC(), fixed);
    a.set(12, GAIN, 1);
    a.set(13, OFFSET.SPEC(), fixed);
    a.set(14, OFFSET, 0);
    a.set(15, TAU.SPEC(), fixed);
    a.set(16, TAU, 0);
    a.set(17, INTERVAL.SPEC(), fixed);
    a.set(18, INTERVAL, 0);
    a.set(19, DEADTIME.SPEC(), fixed);
    a.set(20, DEADTIME, 0);
    a.set(21, OPMIN.SPEC(), fixed);
    a.set(22, OPMIN, 0);
    a.set(23, OPMAX.SPEC(), fixed);
    a.set(24, OPMAX, 100);
    a.set(25, OPFAILED.SPEC(), fixed);
    a.set(26, OPFAILED, 0);
    a.set(27, SIG3.SPEC(), QX_SpecType(8));
}

void QX_SENSOR::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    constexpr double c = tessel::control::kPerMinute;
    // The noise source is handed the simulation time at the moment the call is built.
    e.call<QXProc_PGAUSS>(S::Noise, QX_Variable::Time(), NOISE);
    e.eq(S::Noisy, SIG1 - (INPUT_ + NOISESTDDEV * NOISE));
    e.eq(S::Gained, SIG2 - (GAIN * SIG1 + OFFSET));
    // With TAU 0 the derivative term vanishes and SIG3 equals SIG2.
    e.eq(S::Lagged, SIG2 - (TAU / (c * TIMESCALER) * der(SIG3) + SIG3));
    // Sampling: with an interval, SIG4 holds the lagged signal one dead time before the last sample.
    e.cond(S::Sampling, INTERVAL > 1e-5,
           [&] {
               e.eq(S::Intervals, INTERVALS - c * (TIMESCALER * time()) / INTERVAL);
               // The abs term is the time since the last sample. With times in minutes, INTERVAL 3
               // and time 7, INTERVALS is 2.33 and a count of 2 puts the last sample at 6; the
               // delay grows by 1, so SIG4 stays at its value for time 6 until the next sample.
               e.eq(S::Sampled, SIG4 - delay(SIG3, DEADTIME / (c * TIMESCALER) +
                                                       abs(time() - INTERVALSINT * INTERVAL / (c * TIMESCALER))));
           },
           [&] {
               // INTERVALS still needs an equation here because the PINT call below takes it in
               // both cases; the threshold keeps the other branch from dividing by zero.
               e.eq(S::NoIntervals, identity(INTERVALS));
               e.eq(S::Delayed, SIG4 - delay(SIG3, DEADTIME / (c * TIMESCALER)));
           });
    e.call<QXProc_PINT>(S::SampleCount, INTERVALS, INTERVALSINT);
    if (Is(e.val(CLIPPING), "Yes"))   // if-statement 2
        e.eq(S::Clipped, SIG5 - max(OPMIN, min(SIG4, OPMAX)));
    else
        e.eq(S::Unclipped, SIG5 - SIG4);
    // OPFAILED replaces the signal after the clip, so it may lie outside OPMIN and OPMAX.
    e.cond(S::Operational, FAILED < 0.5, [&] { e.eq(S::Working, OUTPUT_ - SIG5); },
           [&] { e.eq(S::Failed, OUTPUT_ - OPFAILED); });
}
