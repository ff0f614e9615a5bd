/*
 * Models logic gates, two delay timers and a latch as equations over an array of 0/1 signals.
 * IndexSets gives the input array its keys, Assignments fits NINPUTS to gates with a fixed number
 * of inputs, and Equations then writes the relation for the selected gate. Gates are built from
 * the smallest and largest input, which makes them work for more than two inputs where the gate
 * allows it. Fold evaluates running values over the current inputs outside the equation pass.
 */
#include "tessel/control/logicgate.h"

#include <cfloat>

using tessel::control::Count;
using tessel::frame::Find;
using tessel::frame::Is;

QX_CONTAINER_DEFINE(QX_LOGICGATE, "Model", "LOGICGATE", QX_LOGICGATE_MEMBERS)
QX_EXPORT_TYPE(QX_LOGICGATE, LOGICGATE)

namespace {
// In_ is reset to 0 inside the loop so that a failed read does not hand one input the value read
// for the input before it.
constexpr const char* kInitialize[] = {
    "Initialize",
    "' Initialize controller parameters using steady state values\n",
    "' of measured and manipulated variables\n",
    "\n",
    "On Error Resume Next\n",
    "for i = 1 to NInputs.value\n",
    "  In_ = 0 ' Default value in case not connected and next statement fails\n",
    "  In_ = Input_(i).InputVariable.Value\n",
    "  Input_(i).value = In_\n",
    "next\n",
    "If LogicGa.value=\"Latch\" Then\n",
    "Default.Value = In_\n",
    "End if\n",
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "Output_.value = Input_(1).Value\n",
    "If LogicGa.value=\"OnDelay\" Then\n",
    "Output_.Value = 0\n",
    "End if\n",
    "If LogicGa.value=\"OffDelay\" Then\n",
    "Output_.Value = 1\n",
    "End if\n",
    "End if\n",
    nullptr,
};

// The gate types in the order the type tests them.
enum Gate { And_, Or_, Xor_, Not_, Nand_, Nor_, Xnor_, OnDelay_, OffDelay_, Latch_, None_ };
// The position of a text is its Gate value, so both lists must keep the same order. None_ comes
// last because it serves as the number of texts and as the answer for no match.
constexpr const char* kGateTexts[] = {"AND", "OR", "XOR", "NOT", "NAND", "NOR", "XNOR", "OnDelay", "OffDelay", "Latch"};

Gate GateOf(const char* text) {
    for (int g = And_; g < None_; ++g)
        if (Is(text, kGateTexts[g])) return Gate(g);
    return None_;
}
}  // namespace
QX_SCRIPT_DEFINE(QX_LOGICGATE, kInitialize)

void QX_LOGICGATE::Globals(tessel::frame::Assigner& a) { a.set(1, *GLOBALTIMESCALER, 3600.0); }

void QX_LOGICGATE::IndexSets(tessel::frame::Assigner& a) {
    a.indexSet(2, QX_INPUT__SET1, QX_IntSetValue(1, Count(NINPUTS.v(), &a, "NINPUTS")));
}

void QX_LOGICGATE::Assignments(tessel::frame::Assigner& a) {
    a.set(3, TIMESCALER, (*GLOBALTIMESCALER).v());
    a.set(4, NINPUTS.LOWER(), 1);
    // Inputs the array does not hold yet get theirs in the host's next round.
    const int32_t n = Count(NINPUTS.v(), &a, "NINPUTS");
    // The keys run from 1 to n. Find gives null for a key without an input, and that key is passed
    // over.
    for (int32_t i = 1; i <= n; ++i)
        if (auto* input = Find<QX_CONTROL_SIGNAL>(INPUT_, i)) a.set(5, input->SPEC(), QX_SpecType(4));
    for (int32_t i = 1; i <= n; ++i)
        if (auto* input = Find<QX_CONTROL_SIGNAL>(INPUT_, i)) a.set(6, input->RECORD(), true);
    a.set(7, OUTPUT_.RECORD(), true);
    a.set(8, DURATION.SPEC(), QX_SpecType(4));
    a.set(9, DURATION, 10);
    a.set(10, DEFAULT.SPEC(), QX_SpecType(2));
    a.set(11, INPUTFILTER.SPEC(), QX_SpecType(4));
    a.set(12, INPUTFILTER, 0.03333333333333333);
    // The latch equation divides by INPUTFILTER, so the lower bound keeps it away from zero.
    a.set(13, INPUTFILTER.LOWER(), 0.001);
    // Every gate that fixes its number of inputs sets the value too, the one-input gates included, so
    // that a switch from a two-input gate leaves no second input behind. Two-input gates: the value
    // and both bounds; one-input gates: the value and the upper bound under one number.
    auto inputs = [&](int32_t ordinal, int32_t count, bool lower) {
        // For XOR the ordinals are 14 for the value, 15 for the lower bound and 16 for the upper;
        // for NOT both assignments use 17.
        a.set(ordinal, NINPUTS, count);
        if (lower) a.set(++ordinal, NINPUTS.LOWER(), count);
        a.set(lower ? ordinal + 1 : ordinal, NINPUTS.UPPER(), count);
    };
    switch (GateOf(LOGICGA)) {
    case Xor_: inputs(14, 2, true); break;
    case Not_: inputs(17, 1, false); break;
    case Xnor_: inputs(18, 2, true); break;
    case OnDelay_: inputs(21, 1, false); break;
    case OffDelay_: inputs(22, 1, false); break;
    case Latch_: inputs(23, 2, true); break;
    default: break;
    }
}

void QX_LOGICGATE::Equations(tessel::frame::EquationWriter& e) {
    using namespace tessel::expr;
    using S = Statements;
    const QX_IntSetValue range(1, Count(e.val(NINPUTS)));
    auto input = [&](QX_IntegerSetIter& i) -> auto& { return INPUT_(e.val(i)); };
    // On 0/1 signals the minimum is AND and the maximum is OR. Their difference is XOR: inputs 1
    // and 0 give 1 - 0 = 1, inputs 1 and 1 give 0.
    auto smallest = [&] { return minimum<QX_IntegerSetIter>(range, input); };
    auto largest = [&] { return maximum<QX_IntegerSetIter>(range, input); };
    auto delayed = [&](tessel::frame::Statement n) {
        // Only one edge is delayed. With OnDelay and a DURATION of 10, an input that rises after a
        // long time at 0 reaches the output 10 later, while a fall passes at once because the
        // condition then selects the undelayed branch. OffDelay does the reverse.
        e.eq(n, OUTPUT_ - delay(INPUT_(1), DURATION / (tessel::control::kPerMinute * TIMESCALER)));
    };
    // The gate tests are if-statements 1 to 8, 10 and 12; the timers' and the latch's conditions 9, 11, 13.
    switch (GateOf(e.val(LOGICGA))) {
    case And_: e.eq(S::AndGate, OUTPUT_ - smallest()); break;
    case Or_: e.eq(S::OrGate, OUTPUT_ - largest()); break;
    case Xor_: e.eq(S::XorGate, OUTPUT_ + (smallest() - largest())); break;
    case Not_:
        // This writes one equation per input for the same OUTPUT_, so it relies on Assignments
        // holding NINPUTS at 1.
        e.forEach<QX_IntegerSetIter>(range,
                                     [&](QX_IntegerSetIter& i) { e.eq(S::NotGate, OUTPUT_ + (-1.0 + input(i))); });
        break;
    case Nand_: e.eq(S::NandGate, OUTPUT_ + (-1.0 + smallest())); break;
    case Nor_: e.eq(S::NorGate, OUTPUT_ + (-1.0 + largest())); break;
    case Xnor_: e.eq(S::XnorGate, OUTPUT_ - (1 - largest() + smallest())); break;
    case OnDelay_:
        e.cond(S::InputOn, [&] { return 1 == INPUT_(1); }, [&] { delayed(S::OnDelayed); },
               [&] { e.eq(S::OnPassed, OUTPUT_ - INPUT_(1)); });
        break;
    case OffDelay_:
        e.cond(S::InputOff, [&] { return 0 == INPUT_(1); }, [&] { delayed(S::OffDelayed); },
               [&] { e.eq(S::OffPassed, OUTPUT_ - INPUT_(1)); });
        break;
    case Latch_:
        e.cond(S::LatchSet, [&] { return 1 == INPUT_(2); },
               [&] {
                   // While input 2 is 1, DEFAULT follows input 1 as a first-order lag. With
                   // TIMESCALER 3600 and INPUTFILTER 1/30 the rate is 60 / (1/30) = 1800 per time
                   // unit, a time constant of 2 seconds. Otherwise its derivative is zero and it
                   // keeps its value.
                   e.eq(S::LatchFollows, 3600 * der(DEFAULT) / TIMESCALER - 60 / INPUTFILTER * (INPUT_(1) - DEFAULT));
               },
               [&] { e.eq(S::LatchHolds, identity(der(DEFAULT))); });
        e.eq(S::Latched, OUTPUT_ - op17(DEFAULT));
        break;
    case None_: break;
    }
}

// An index of -1 combines the inputs found, beginning with start, and ignores x; with no inputs
// the result is start itself.
double QX_LOGICGATE::Fold(int index, double x, double start, double (*combine)(double, double)) {
    const int32_t n = Count(NINPUTS.v());
    if (index == -1) {
        double value = start;
        for (int32_t i = 1; i <= n; ++i)
            if (auto* input = Find<QX_CONTROL_SIGNAL>(INPUT_, i)) value = combine(value, input->v());
        return value;
    }
    // Other indexes count from 0 while the keys count from 1: index 0 with x = 1 gives 1 when
    // input 1 equals 1 exactly, else 0. An index out of range or a missing input gives start.
    if (index >= 0 && index < n)
        if (auto* input = Find<QX_CONTROL_SIGNAL>(INPUT_, index + 1)) return input->v() == x ? 1.0 : 0.0;
    return start;
}

// Expands to one method per entry of the value list; the entries differ in their start value and
// combining function.
#define QX_LOGICGATE_DEFINE_VALUE(Name, Start, Combine)                                                   \
    double QX_LOGICGATE::Name(int index, double x) {                                                      \
        return ::tessel::GuardedValue(#Name, [&]() -> double { return Fold(index, x, Start, Combine); }); \
    }
QX_LOGICGATE_VALUES(QX_LOGICGATE_DEFINE_VALUE)
#undef QX_LOGICGATE_DEFINE_VALUE
