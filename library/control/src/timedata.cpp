#include "tessel/control/timedata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>

using tessel::control::Count;
using tessel::frame::Find;
using tessel::frame::Is;

QX_CONTAINER_DEFINE(QX_TIMEDATA, "Model", "TIMEDATA", QX_TIMEDATA_MEMBERS)
QX_EXPORT_TYPE(QX_TIMEDATA, TIMEDATA)

QX_SetValue& QX_TIMEDATA::Keys(QX_SetValue& into, int32_t last) {
    // Counts are checked, so k * SAMPLE_TIME stays within 32767 * 32767.
    const int32_t spacing = Count(SAMPLE_TIME.v());
    into.Clear(0);
    bool first = true;
    for (QX_IntegerSetIter k(QX_IntSetValue(0, last)); k.Next();) {
        QX_SetValue one(k.v() * spacing);
        if (first) into = one;
        else into += one;
        first = false;
    }
    return into;
}

namespace {
// A key reached by adding to a key taken from a set the user may have fixed, in 64 bits: one past
// the int range is held to its end, which names no point either (the keys lie within 0 to
// 32766 * 32767), so the lookup reports a missing point instead of the sum wrapping.
int32_t KeyAfter(int64_t key, int64_t step) {
    return int32_t(std::clamp<int64_t>(key + step, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// What keys() gives; the empty set, the error kept, when an error stops it.
QX_SetValue& GuardedKeys(const char* name, const std::function<QX_SetValue&()>& keys) {
    thread_local QX_SetValue failed;
    failed.Clear(0);
    return ::tessel::Guarded(name, std::ref(failed), [&]() -> std::reference_wrapper<QX_SetValue> { return keys(); })
        .get();
}
}  // namespace

QX_SetValue& QX_TIMEDATA::UnionFn000000000A3496A0() {
    thread_local QX_SetValue keys(static_cast<short>(8));
    return GuardedKeys("UnionFn000000000A3496A0", [&]() -> QX_SetValue& { return Keys(keys, Count(NPTS.v()) - 1); });
}

QX_SetValue& QX_TIMEDATA::UnionFn000000000A349BE0() {
    thread_local QX_SetValue starts(static_cast<short>(8));
    return GuardedKeys("UnionFn000000000A349BE0", [&]() -> QX_SetValue& { return Keys(starts, Count(NPTS.v()) - 2); });
}

void QX_TIMEDATA::Globals(tessel::frame::Assigner& a) { a.set(1, *GLOBALTIMESCALER, 3600.0); }

void QX_TIMEDATA::Assignments(tessel::frame::Assigner& a) {
    a.set(2, SAMPLE_TIME, 36);
    a.set(3, SAMPLE_TIME.LOWER(), 1);
    a.set(4, SAMPLE_TIME.UPPER(), 32767);
    a.set(5, NPTS, 1);
    a.set(6, NPTS.LOWER(), 1);
    a.set(7, NPTS.UPPER(), 32767);
    a.set(8, MODE.VALID(), QX_StrSetValue("Ramp\"Step\""));
    a.set(9, MODE, "Ramp");
    // Counts beyond their bounds build no keys and make the pass report the refusal.
    Count(NPTS.v(), &a, "NPTS");
    Count(SAMPLE_TIME.v(), &a, "SAMPLE_TIME");
    a.set(10, TIMESET, UnionFn000000000A3496A0());
    a.set(11, TIMESET2, UnionFn000000000A349BE0());
    a.set(12, ACTIVE, "On");
    a.set(13, CYCLE, "No");
    a.set(14, TIMESCALER, (*GLOBALTIMESCALER).v());
    // X is sized by the TIMESET of the last SetDims: without its first point yet, the host's next
    // round gives the output its start.
    if (auto* first = Find<QX_REALPARAMETER>(X, 0)) a.set(15, OUTPUT_, first->v());
    if (!Is(CYCLE, "No")) a.set(16, ENDTIME, Count(NPTS.v()) * Count(SAMPLE_TIME.v()));
}

void QX_TIMEDATA::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    const bool cycling = !Is(e.val(CYCLE), "No");
    const bool active = Is(e.val(ACTIVE), "On");
    const bool step = Is(e.val(MODE), "Step");
    if (!cycling) {
        e.eq(S::Clock, TIMESEC - time() * TIMESCALER);
    } else {
        e.eq(S::CycleFraction, FRACTIME + (intpart(time() * TIMESCALER / ENDTIME) - time() * TIMESCALER / ENDTIME));
        e.eq(S::CycleClock, TIMESEC - FRACTIME * ENDTIME);
    }
    e.eq(S::IntervalStart, TIME1 - SAMPLE_TIME * intpart(TIMESEC / SAMPLE_TIME));
    e.eq(S::IntervalTime, TIME2 + (TIME1 - TIMESEC));
    if (!active) {
        e.eq(S::Inactive, OUTPUT_ - X(0));
        return;
    }
    const int32_t spacing = Count(e.val(SAMPLE_TIME));
    const int32_t last = (Count(e.val(NPTS)) - 1) * spacing;
    // [|i - TIME1| < 0.1 SAMPLE_TIME]: whether the interval starting at i is the current one.
    auto current = [&](QX_IntegerSetIter& i) { return abs(i - TIME1) < 0.1 * SAMPLE_TIME; };
    // The point of the current interval, past the last one the last point.
    auto output = [&](tessel::frame::Statement n, auto&& operand) {
        auto term = [&](QX_IntegerSetIter& i) { return current(i) * operand(e.val(i)); };
        e.eq(n, OUTPUT_ - (sum<QX_IntegerSetIter>(e.val(TIMESET2), term) +
                           (TIMESEC >= (-1 + NPTS) * SAMPLE_TIME) * X(last)));
    };
    if (step)
        output(S::Stepped, [&](int i) -> auto& { return X(i); });
    else
        output(S::Interpolated, [&](int i) {
            return (1 - TIME2 / SAMPLE_TIME) * X(i) + TIME2 / SAMPLE_TIME * X(KeyAfter(i, spacing));
        });
}

template <class Operand>
double QX_TIMEDATA::Sum(Operand&& operand) {
    double sum = 0.0;
    const double spacing = SAMPLE_TIME.v();
    for (QX_IntegerSetIter i(TIMESET2.v()); i.Next();) {
        const double start = i.v();
        if (std::fabs(start - TIME1.v()) < 0.1 * spacing) sum += operand(i.v(), spacing);
    }
    return sum;
}

namespace {
// The current value of the data point keyed k; 0 for a point the array does not hold.
double Point(QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>& x, int k) {
    auto* p = Find<QX_REALPARAMETER>(x, k);
    return p ? p->v() : 0.0;
}
}  // namespace

double QX_TIMEDATA::Sigma000000000B1C6820() {
    return ::tessel::GuardedValue("Sigma000000000B1C6820", [&]() -> double {
        return Sum([&](int i, double) { return Point(X, i); });
    });
}

double QX_TIMEDATA::Sigma000000000B1C7A60() {
    return ::tessel::GuardedValue("Sigma000000000B1C7A60", [&]() -> double {
        return Sum([&](int i, double spacing) {
            const double f = TIME2.v() / spacing;
            return (1.0 - f) * Point(X, i) + f * Point(X, KeyAfter(i, SAMPLE_TIME.v()));
        });
    });
}
