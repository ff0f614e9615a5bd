/*
 * Passes one of several input signals to the output. IndexSets sizes the inputs and the helper
 * array SIG alike, Equations fills SIG with the chosen input and zeros, and the output is their
 * sum. This keeps the choice inside the equations, so SELSIG can change during a run without the
 * equations being written again.
 */
#include "tessel/control/signalselector.h"

using tessel::control::Count;
using tessel::frame::Find;

QX_CONTAINER_DEFINE(QX_SIGNALSELECTOR, "Model", "SIGNALSELECTOR", QX_SIGNALSELECTOR_MEMBERS)
QX_EXPORT_TYPE(QX_SIGNALSELECTOR, SIGNALSELECTOR)

namespace {
constexpr const char* kInitialize[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "for i = 1 to NSignal.value\n",
    "  In_ = 50\n",
    "  In_ = Input_(i).InputVariable.Value\n",
    "  Input_(i).value = In_\n",
    "  If i = 1 Then\n",
    "    Out = 0\n",
    "  End If\n",
    "  If Abs(i - Selsig.value) < 0.4 Then\n",
    "    Out = In_\n",
    "  End If\n",
    "next\n",
    "Output_.value = Out\n",
    nullptr,
};
}  // namespace
QX_SCRIPT_DEFINE(QX_SIGNALSELECTOR, kInitialize)

void QX_SIGNALSELECTOR::IndexSets(tessel::frame::Assigner& a) {
    // Both arrays take the same count, since Equations pairs SIG(i) with INPUT_(i).
    const int32_t n = Count(NSIGNAL.v(), &a, "NSIGNAL");
    a.indexSet(1, QX_INPUT__SET1, QX_IntSetValue(1, n));
    a.indexSet(2, QX_SIG_SET1, QX_IntSetValue(1, n));
}

void QX_SIGNALSELECTOR::Assignments(tessel::frame::Assigner& a) {
    a.set(3, NSIGNAL, 2);
    a.set(4, SELSIG.SPEC(), QX_SpecType(4));
    a.set(5, SELSIG, 1.0);
    a.set(6, SELSIG.LOWER(), 1);
    // Follows the current NSIGNAL, so it comes after the default set above.
    a.set(7, SELSIG.UPPER(), NSIGNAL.v());
    // Inputs the array does not hold yet (NSIGNAL just grew) get theirs in the host's next round.
    const int32_t n = Count(NSIGNAL.v(), &a, "NSIGNAL");
    for (int32_t i = 1; i <= n; ++i)
        if (auto* input = Find<QX_CONTROL_SIGNAL>(INPUT_, i)) a.set(8, input->SPEC(), QX_SpecType(4));
    for (int32_t i = 1; i <= n; ++i)
        if (auto* input = Find<QX_CONTROL_SIGNAL>(INPUT_, i)) a.set(9, *input, 0);
}

void QX_SIGNALSELECTOR::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    const QX_IntSetValue signals(1, Count(e.val(NSIGNAL)));
    auto signal = [&](QX_IntegerSetIter& i) -> auto& { return SIG(e.val(i)); };
    // SIG(i) is signal i while |i - SELSIG| < 0.4, else 0.
    e.forEach<QX_IntegerSetIter>(signals, [&](QX_IntegerSetIter& i) {
        // The keys are 1 apart, so a tolerance below 0.5 lets at most one input match. With three
        // signals, SELSIG 2.3 gives SIG = 0, input 2, 0; SELSIG 2.5 matches none and the output is
        // 0.
        e.cond(S::Selected, abs(i - SELSIG) < 0.4, [&] { e.eq(S::Passed, signal(i) - INPUT_(e.val(i))); },
               [&] { e.eq(S::Blocked, identity(signal(i))); });
    });
    e.eq(S::Output, OUTPUT_ - sum<QX_IntegerSetIter>(signals, signal));
}

// Sums the stored values without solving anything; points SIG does not hold are skipped, and an
// empty array gives 0.
double QX_SIGNALSELECTOR::Sigma000000000B1D24A0() {
    return ::tessel::GuardedValue("Sigma000000000B1D24A0", [&]() -> double {
        double sum = 0.0;
        const int32_t n = Count(NSIGNAL.v());
        for (int32_t i = 1; i <= n; ++i)
            if (auto* s = Find<QX_NOTYPE>(SIG, i)) sum += s->v();
        return sum;
    });
}
