/*
 * Defines a sensor block that hangs on a stream and works out its phase results, physical
 * properties, true-species flows and cumulative flows. The assignments choose defaults and decide
 * through DOFLASH whether a flash is wanted; the index sets then give element 1 to the one
 * submodel array that VALIDPHASES names. Equations resolves the links to the stream and checks the
 * component arrays before it writes a row, then passes one Reading of that state to the group
 * methods in turn. The ties to the submodel come first, because a failure there ends the build,
 * and the later groups use the phase fractions, densities and compositions they supply. The
 * exported sums at the end stand apart from the equations and work on current values.
 */
#include "tessel/streams/sensor.h"

#include <initializer_list>

#include "tessel/ports/values.h"
#include "tessel/procedures/electrolyte.h"
#include "tessel/procedures/enthalpy.h"
#include "tessel/procedures/entropy.h"
#include "tessel/procedures/flash.h"
#include "tessel/procedures/pure.h"
#include "tessel/procedures/transport.h"
#include "tessel/procedures/utility.h"
#include "ties.h"

QX_CONTAINER_DEFINE(QX_STRMSENSOR, "Model", "STRMSENSOR", QX_STRMSENSOR_MEMBERS)
QX_EXPORT_TYPE(QX_STRMSENSOR, STRMSENSOR)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::frame::Find;
using tessel::frame::Is;
using tessel::frame::Over;
using tessel::members::Linked;
using tessel::ports::kMissingSubmodel;
using tessel::ports::kUnresolvedReference;
using tessel::properties::AssignEvenly;
using tessel::properties::Components;
using Fractions = QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION>;

namespace {

// Whether the options switch the submodel of a phase case on: VALIDPHASES names the case and a flash
// is wanted.
bool Selected(const char* phases, bool doflash, const char* text) { return Is(phases, text) && doflash; }

// The phase cases with a submodel, in the order the index sets are filled.
constexpr const char* kVapour = "Vapor-Only";
constexpr const char* kLiquid = "Liquid-Only";
constexpr const char* kLiquidWater = "Liquid-FreeWater";
constexpr const char* kTwoPhase = "Vapor-Liquid";
constexpr const char* kFreeWater = "Vapor-Liquid-FreeWater";
constexpr const char* kThreePhase = "Vapor-Liquid-Liquid";
// Unlike the single names above, this is the text of a set: each member ends in a quote character,
// so it goes through QX_StrSetValue and TextInSet and not through Is. Its members are the cases
// whose submodel fills X1 and X2; "Vapor-Liquid" is left out because it has a single liquid
// composition, X.
constexpr const char* kTwoLiquids = "Liquid-FreeWater\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"";

// An element of an array over the components as a variable; null when the array lacks it.
template <class Array>
QX_VarParam* Element(Array& array, const char* key) {
    // Looks the element up as the general variable type, so one caller can read or assign elements
    // of flow, weight and fraction arrays alike.
    return Find<QX_VarParam>(array, key);
}

// Each element of an array over a set given the same value, number n.
template <class Array, class V>
void AssignEach(Assigner& a, int32_t n, Array& array, const QX_SetValue& set, const V& value) {
    // The walk goes over the set and not over the array: a name the array lacks is skipped, and an
    // element outside the set keeps its value. The elements share the one assignment number n, and
    // an empty set assigns nothing.
    for (QX_StringSetIter c(set); c.Next();)
        if (QX_VarParam* element = Element(array, c.v())) a.set(n, *element, value);
}
// Sets the SPEC attribute and leaves the value alone. The lookup asks for QX_REALVARIABLE, the
// type SPEC() is called on here, where AssignEach makes do with QX_VarParam.
template <class Array>
void AssignSpecEach(Assigner& a, int32_t n, Array& array, const QX_SetValue& set, int32_t spec) {
    for (QX_StringSetIter c(set); c.Next();)
        if (auto* element = Find<QX_REALVARIABLE>(array, c.v()))
            a.set(n, element->SPEC(), QX_SpecType(spec));
}
// Same walk for the upper bound; the value and the lower bound are not touched.
template <class Array>
void AssignUpperEach(Assigner& a, int32_t n, Array& array, const QX_SetValue& set, double upper) {
    for (QX_StringSetIter c(set); c.Next();)
        if (auto* element = Find<QX_REALVARIABLE>(array, c.v())) a.set(n, element->UPPER(), upper);
}

// The ties of one phase case to element 1 of its array: scalar rows and rows per component common to
// the element's list and the sensor's.
class Ties : public tessel::streams::CheckedTies<Ties> {
public:
    Ties(EquationWriter& e, const QX_SetValue& common) : CheckedTies(e), m_common(common) {}
    void scalar(const tessel::frame::Statement& row, QX_VarParam& element, QX_VarParam& sensor) {
        tie(row, element, sensor);
    }
    // Writes one row per component of m_common, each under the same statement, so the number of
    // rows follows the set and not the size of either array.
    template <class ElementArray, class SensorArray>
    void each(const tessel::frame::Statement& row, ElementArray& element, SensorArray& sensor) {
        tieEach(row, m_common, element, sensor);
    }

private:
    // Held by reference to the set TieCase builds as a local, so a Ties object must not outlive
    // that set.
    const QX_SetValue& m_common;
};

// The only element an optional submodel array holds; null when it holds none.
template <class Sub>
Sub* ElementOne(QX_ARRAY_I<Sub, Sub>& array) {
    // Key 1 is the one member IndexSets puts into the set of the selected case, so the lookup has
    // to change together with that range.
    return Find<Sub>(array, 1);
}

// The ties of a case when the options select it; false when they do and the array has no element 1
// or an element a row names is missing (the pass has then failed).
template <class Sub, class Rows>
bool TieCase(EquationWriter& e, QX_STRMSENSOR& s, const char* text, QX_ARRAY_I<Sub, Sub>& array, Rows&& rows) {
    // A case that is not selected counts as success. SubmodelTies chains the cases with &&, so
    // returning false here would stop it before it reached the case that applies.
    if (!Selected(e.val(s.VALIDPHASES), e.val(s.DOFLASH), text)) return true;
    Sub* sub = ElementOne(array);
    if (!sub) {
        e.fail(kMissingSubmodel);
        return false;
    }
    // *= keeps the names both lists hold. With {N2, H2O} in the submodel and {N2, O2} in the
    // sensor only N2 gets a row in each per-component tie. The set is declared before t, which
    // keeps a reference to it.
    QX_StrSetValue common(Components(*sub, e));
    common *= Components(s, e);
    Ties t(e, common);
    // The rows run inside write, which reports a missing element through its result, so the row
    // lambdas need no checks of their own and the pass is failed in this one place.
    if (!t.write([&](Ties& w) { rows(*sub, w); })) {
        e.fail(kUnresolvedReference);
        return false;
    }
    return true;
}

// The rows of a flash with a vapour and two liquids, and their ties.
struct ThreePhaseRows {
    // The members are filled by position from QX_SENSOR_THREE_PHASE_ROWS. They share one type, so
    // two names swapped here or in the macro would still compile and would file ties under the
    // wrong statements; change both lists together.
    const tessel::frame::Statement &T, &P, &Z, &X1, &X2, &Y, &VF, &LF1, &LF2, &H, &HL1, &HL2, &HV, &RHOV, &RHOL1,
        &RHOL2, &MWV, &MWL1, &MWL2;
};
// C is the prefix of the case's statement names: FreeWater gives Rows::FreeWaterT,
// Rows::FreeWaterP and so on. Rows is declared further down, which works because the name is
// looked up only where the macro is used.
#define QX_SENSOR_THREE_PHASE_ROWS(C)                                                                                  \
    ThreePhaseRows{Rows::C##T,     Rows::C##P,     Rows::C##Z,     Rows::C##X1,    Rows::C##X2,    Rows::C##Y,        \
                   Rows::C##VF,    Rows::C##LF1,   Rows::C##LF2,   Rows::C##H,     Rows::C##HL1,   Rows::C##HL2,      \
                   Rows::C##HV,    Rows::C##RHOV,  Rows::C##RHOL1, Rows::C##RHOL2, Rows::C##MWV,   Rows::C##MWL1,     \
                   Rows::C##MWL2}
// Flash stands for either of the two submodels with a vapour and two liquids, which share these
// member names. Pressure, feed composition and enthalpy are passed in because they belong to the
// stream; the remaining variables are the sensor's own.
template <class Flash, class Pressure, class Fractions, class Enthalpy>
void ThreePhaseTies(QX_STRMSENSOR& s, Flash& m, Ties& t, const ThreePhaseRows& r, Pressure& p, Fractions& z,
                    Enthalpy& h) {
    // The flash temperature goes to TFLASH and not to T. T equals TFLASH only when CALCPHASEPROPS
    // is "Yes"; otherwise group 1 sets it to the stream's temperature.
    t.scalar(r.T, m.T, s.TFLASH);
    t.scalar(r.P, m.P, p);
    t.each(r.Z, m.Z, z);
    t.each(r.X1, m.X1, s.X1);
    t.each(r.X2, m.X2, s.X2);
    t.each(r.Y, m.Y, s.Y);
    t.scalar(r.VF, m.VF, s.VF);
    t.scalar(r.LF1, m.LF1, s.LF1);
    t.scalar(r.LF2, m.LF2, s.LF2);
    t.scalar(r.H, m.H, h);
    t.scalar(r.HL1, m.HL1, s.HL1);
    t.scalar(r.HL2, m.HL2, s.HL2);
    t.scalar(r.HV, m.HV, s.HV);
    t.scalar(r.RHOV, m.RHOV, s.RHOV);
    t.scalar(r.RHOL1, m.RHOL1, s.RHOL1);
    t.scalar(r.RHOL2, m.RHOL2, s.RHOL2);
    // Only the phases' molar weights are tied. The mixture's MW gets no row here, because
    // Densities writes it as a sum over the components.
    t.scalar(r.MWV, m.MWV, s.MWV);
    t.scalar(r.MWL1, m.MWL1, s.MWL1);
    t.scalar(r.MWL2, m.MWL2, s.MWL2);
}

using Rows = QX_STRMSENSOR::Statements;
using tessel::frame::Statement;

// The calls of one property group by the phase and composition they are for: the phase asked for
// (vapour, liquid, its polymer form), the vapour of a vapour-only stream and of one with liquid, and
// each liquid with its polymer form. The heat capacities and entropies mix the phases' results in
// equations of their own.
struct PropertyCalls {
    // A liquid call and its polymer form are separate statements because their argument lists
    // differ, and a build writes one of the pair. The order matters: the macro below fills the
    // members by position.
    const Statement &phaseVapour, &phaseLiquid, &phaseLiquidPolymer, &vapourOnly, &vapour, &liquidOnly,
        &liquidOnlyPolymer, &liquid, &liquidPolymer, &liquid1, &liquid1Polymer, &liquid2, &liquid2Polymer;
};
struct CaloricStatements {
    PropertyCalls calls;
    // Each mixing rule belongs to particular cases: mix to one vapour and one liquid, freeWaterMix
    // to two liquids without vapour, and liquidMean with threePhaseMix to a vapour with two
    // liquids.
    const Statement &mix, &freeWaterMix, &liquidMean, &threePhaseMix;
};
// A group's rows of the table by their names: the group's, then the role's.
#define QX_SENSOR_PROPERTY_CALLS(P)                                                                             \
    PropertyCalls{Rows::P##PhaseVapour, Rows::P##PhaseLiquid, Rows::P##PhaseLiquidPolymer, Rows::P##VapourOnly, \
                  Rows::P##Vapour, Rows::P##LiquidOnly, Rows::P##LiquidOnlyPolymer, Rows::P##Liquid,            \
                  Rows::P##LiquidPolymer, Rows::P##Liquid1, Rows::P##Liquid1Polymer, Rows::P##Liquid2,          \
                  Rows::P##Liquid2Polymer}
// P is the group's prefix, so Entropy gives Rows::EntropyPhaseVapour, Rows::EntropyMix and the
// rest. A new caloric group needs a statement for each of these roles or the expansion does not
// compile.
#define QX_SENSOR_CALORIC_STATEMENTS(P)                                                                      \
    CaloricStatements{QX_SENSOR_PROPERTY_CALLS(P), Rows::P##Mix, Rows::P##FreeWaterMix, Rows::P##LiquidMean, \
                      Rows::P##ThreePhaseMix}

// The property calls of one group on a composition at the sensor's T and the stream's P: the vapour
// and liquid classes, and the liquid's polymer form with the stream's polymer attributes.
template <class Vapour, class Liquid, class PolymerLiquid>
struct Requests {
    EquationWriter& e;
    QX_STRMSENSOR& s;
    QX_PRESSURE& p;
    // A reference to the set of segment flows that Properties holds as a local; a Requests object
    // is meant to live only inside that method.
    const Over<QX_ARRAY_S<QX_SEG_MASS, QX_SEG_MASS>>& segments;
    // Any text other than "No" leaves this false and selects the polymer form of the liquid calls.
    bool plain;   // POLYMER_IN_STREAM "No"

    // The vapour has no polymer form, so its call takes no polymer attributes and ignores plain.
    void vapour(const Statement& row, const Over<Fractions>& x, QX_VarParam& out) {
        e.call<Vapour>(row, &s.m_ComponentList, s.T, p, x, out);
    }
    // The plain call, or the polymer form as its own row.
    void liquid(const Statement& row, const Statement& polymer, const Over<Fractions>& x, QX_VarParam& out) {
        // Both forms take the same temperature, pressure and composition. The polymer form adds
        // ZMOMC, the segment flows and SMOMC ahead of the result, and goes under its own
        // statement.
        if (plain) e.call<Liquid>(row, &s.m_ComponentList, s.T, p, x, out);
        else e.call<PolymerLiquid>(polymer, &s.m_ComponentList, s.T, p, x, s.ZMOMC, segments, s.SMOMC, out);
    }
};

// The compositions the property calls take, each over the sensor's components.
struct Compositions {
    // Filled by position in Properties. The members have one type, so the compiler would not
    // notice a changed order. zprops serves a request for one phase; the others serve the phase
    // "Total".
    Over<Fractions> zprops, z, y, x, x1, x2;
};

// The heat-capacity and entropy requests: the results of the stream, its vapour, its liquid and its
// two liquids, with the mixing equations of the phases.
template <class R>
void CaloricRequests(R& r, const Compositions& c, const CaloricStatements& k, const char* phase, bool calc,
                     const char* phases, QX_VarParam& total, QX_VarParam& vapour, QX_VarParam& liquid,
                     QX_VarParam& liquid1, QX_VarParam& liquid2) {
    using namespace tessel::expr;
    EquationWriter& e = r.e;
    QX_STRMSENSOR& s = r.s;
    // Membership is by whole name: "Vapor-Liquid" does not match "Vapor-Liquid-FreeWater". The
    // literal passed in needs its closing quote character.
    auto in = [&](const char* set) { return TextInSet(phases, QX_StrSetValue(set)) != 0; };
    const PropertyCalls& n = k.calls;
    // With one phase asked for, group 2 has already put that phase's composition into ZPROPS, so a
    // single call gives the total directly and no mixing row is written.
    if (Is(phase, "Vapor") && calc) return r.vapour(n.phaseVapour, c.zprops, total);
    if (TextInSet(phase, QX_StrSetValue("1st liquid\"2nd liquid\"Liquid\"")) && calc)
        return r.liquid(n.phaseLiquid, n.phaseLiquidPolymer, c.zprops, total);
    // A single phase asked for while calc is false also ends here, and the group then writes no
    // rows.
    if (!Is(phase, "Total")) return;
    // With vapour as the only phase its result is the total. Otherwise it goes to the vapour
    // variable, and one of the mixing rows below brings it into the total.
    if (in("Vapor-Only\"")) r.vapour(n.vapourOnly, c.z, total);
    else if (in("Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")) r.vapour(n.vapour, c.y, vapour);
    // A second chain and not an else of the first, because a stream with vapour and liquid needs a
    // call from each.
    if (in("Liquid-Only\"")) {
        r.liquid(n.liquidOnly, n.liquidOnlyPolymer, c.z, total);
    } else if (in("Vapor-Liquid\"")) {
        // With VF 0.25, a vapour value of 40 and a liquid value of 80 the mixing row gives 0.25 *
        // 40 + 0.75 * 80 = 70. The liquid's share is taken as 1 - VF, so LF does not enter.
        r.liquid(n.liquid, n.liquidPolymer, c.x, liquid);
        // total = VF vapour + (1 - VF) liquid
        e.eq(k.mix, total - (s.VF * vapour + (1 - s.VF) * liquid));
    } else if (in(kTwoLiquids)) {
        // Each liquid is requested at its own composition, and the choice between the plain and
        // the polymer form applies to both.
        r.liquid(n.liquid1, n.liquid1Polymer, c.x1, liquid1);
        r.liquid(n.liquid2, n.liquid2Polymer, c.x2, liquid2);
        if (in("Liquid-FreeWater\"")) {
            // No vapour takes part in this case, so the two liquid fractions alone weight the
            // total: 0.75 and 0.25 with values 80 and 100 give 85.
            e.eq(k.freeWaterMix, total - (s.LF1 * liquid1 + s.LF2 * liquid2));
        } else {
            // The liquids' mean, kept finite without liquid.
            e.eq(k.liquidMean, liquid - (s.LF1 * liquid1 + s.LF2 * liquid2) / (1e-5 + (s.LF1 + s.LF2)));
            // The total is built from the two liquids and not from their mean, so the small 1e-5
            // in the mean's divisor does not reach it. With VF 0.5, LF1 0.3, LF2 0.2 and values
            // 40, 80 and 100 the total is 20 + 24 + 20 = 64, while the mean is 44 / 0.50001, about
            // 87.998 instead of 88. Without liquid the mean becomes 0 / 1e-5 = 0.
            e.eq(k.threePhaseMix, total - (s.VF * vapour + s.LF1 * liquid1 + s.LF2 * liquid2));
        }
    }
}

// The sum of an array's current values over a set; elements it lacks add nothing.
template <class Array>
double SumOver(Array& array, const QX_SetValue& set) {
    // An empty set gives 0.
    double sum = 0.0;
    for (QX_StringSetIter c(set); c.Next();)
        if (QX_VarParam* element = Element(array, c.v())) sum += element->NumericValue();
    return sum;
}
// The stream's molar weight from its component weights and mole fractions; 0 while either reference
// is unlinked.
double MolarWeight(QX_STRMSENSOR& s) {
    auto* weights = Linked(s.MWC);
    auto* z = Linked(s.Z);
    double sum = 0.0;
    if (!weights || !z) return sum;
    // Weights 18 and 28 with fractions 0.25 and 0.75 give 4.5 + 21 = 25.5. The sum is not divided
    // by the sum of the fractions, so a component missing from either array lowers the result:
    // without the second weight it would be 4.5.
    for (QX_StringSetIter c(Components(s)); c.Next();) {
        QX_VarParam* w = Element(*weights, c.v());
        QX_VarParam* x = Element(*z, c.v());
        if (w && x) sum += w->NumericValue() * x->NumericValue();
    }
    return sum;
}

}  // namespace

// ---- assignments --------------------------------------------------------------------------------

void QX_STRMSENSOR::Globals(Assigner& a) {
    // Writes to the shared scaler the sensor is linked to, not to a variable of its own.
    // Assignment 8 copies that scaler into TIMESCALER, so with 3600 the factor 3600 / TIMESCALER
    // in the cumulative flows is 1. A missing link fails the pass here, whereas assignment 8
    // merely skips it.
    if (QX_TIMESCALERPARAMETER* scaler = Linked(GLOBALTIMESCALER)) a.set(1, *scaler, 3600.0);
    else a.fail(kUnresolvedReference);
}

// Assignments 2 to 7: the index set of the case the options select holds {1}, the others nothing.
void QX_STRMSENSOR::IndexSets(Assigner& a) {
    // The sets are given as ranges from 1: an upper end of 1 holds the single index 1, and an
    // upper end of 0 makes the range empty.
    const char* phases = VALIDPHASES.v();
    auto fill = [&](int32_t n, QX_INTEGERSET& set, const char* text) {
        // DOFLASH is read only when the case matches.
        a.indexSet(n, set, QX_IntSetValue(1, Selected(phases, DOFLASH.v(), text) ? 1 : 0));
    };
    // The six texts differ, so at most one set gets a member. Each set is assigned on each run,
    // which also empties the one selected before when VALIDPHASES changes. "Vapor-Liquid" with
    // DOFLASH true gives 1..1 to number 5 and 1..0 to the other five.
    fill(2, QX_PVAP_SET1, kVapour);
    fill(3, QX_PLIQ_SET1, kLiquid);
    fill(4, QX_PLIQW_SET1, kLiquidWater);
    fill(5, QX_PFLASH2_SET1, kTwoPhase);
    fill(6, QX_PFLASH2W_SET1, kFreeWater);
    fill(7, QX_PFLASH3_SET1, kThreePhase);
}

// The order of the statements matters near the end: DOFLASH is worked out from CALCPHASEPROPS and
// the property list, and the flash basis is chosen from the DOFLASH just set.
void QX_STRMSENSOR::Assignments(Assigner& a) {
    // Without a linked scaler TIMESCALER keeps the value it has.
    if (QX_TIMESCALERPARAMETER* scaler = Linked(GLOBALTIMESCALER)) a.set(8, TIMESCALER, scaler->v());
    // The spelling matters: each of these names is tested for in the equation methods, and four of
    // them also in the DOFLASH test below. A renamed property has to change in those places too.
    a.set(9, VALIDPROPERTIES,
          QX_StrSetValue("ASTM D1160 Temperature\"ASTM D86 Temperature\"Cetane Number\"Critical Pressure\""
                         "Critical Temperature\"Cumulative flows\"Dew Temperature\"Dynamic Viscosity\"Entropy\""
                         "Heat Capacity\"Low Heating Values\"pH\"Reid Vapor Pressure\"Specific Gravity (60/60 F)\""
                         "Thermal Conductivity\"True Composition\"Vapor Pressure\"Watson UOP K-factor\""));
    // With "No" the sensor's T follows the stream's temperature, the density group writes nothing
    // and a request for a single phase's transport or caloric property writes no call.
    a.set(10, CALCPHASEPROPS, "No");
    a.set(11, PROPPRESSURE.SPEC(), QX_SpecType(4));
    // PROPLVOLPCDIST is read by both distillation temperature calls, D86 and D1160, while
    // PROPPRESSURE goes to the D1160 call only.
    a.set(12, PROPLVOLPCDIST.SPEC(), QX_SpecType(4));
    // Passed on unchanged to the critical temperature and critical pressure calls.
    a.set(13, UOM, int32_t(1));
    a.set(14, D86T.UPPER(), 1e37);
    a.set(15, D1160T.UPPER(), 1e37);
    // The loop gives its fifteen variables the numbers 16 to 30, in the order they are listed. The
    // fixed numbers resume at 31, so adding a variable to the list would collide with the next
    // assignment unless those are moved as well.
    int32_t n = 16;
    using Bounded = std::initializer_list<QX_REALVARIABLE*>;
    for (QX_REALVARIABLE* v : Bounded{&VISC, &VISCV, &VISCL, &VISCL1, &VISCL2, &CP, &CPV, &CPL, &CPL1, &CPL2, &K, &KV,
                                      &KL, &KL1, &KL2})
        a.set(n++, v->LOWER(), -1.0);
    const QX_SetValue& components = Components(*this);
    // The cumulative amounts start from 0 for each component, and that value is the starting point
    // of the integration in group 99. The mole and mass arrays get the same three settings: SPEC,
    // value and upper bound.
    AssignSpecEach(a, 31, FCCUM, components, 2);
    AssignEach(a, 32, FCCUM, components, int32_t(0));
    AssignUpperEach(a, 33, FCCUM, components, 1e20);
    AssignSpecEach(a, 34, FMCCUM, components, 2);
    AssignEach(a, 35, FMCCUM, components, int32_t(0));
    AssignUpperEach(a, 36, FMCCUM, components, 1e20);
    // FCUM and FMCUM get no SPEC here, unlike the component arrays: group 99 defines each by a sum
    // over its components. Their 0 agrees with the sum of the zeros above.
    a.set(37, FCUM, int32_t(0));
    a.set(38, FCUM.UPPER(), 1e20);
    a.set(39, FMCUM, int32_t(0));
    a.set(40, FMCUM.UPPER(), 1e20);
    // The cumulative volume is integrated directly and has no component parts, so it is set up
    // like the elements of FCCUM and FMCCUM.
    a.set(41, FVCUM.SPEC(), QX_SpecType(2));
    a.set(42, FVCUM, int32_t(0));
    a.set(43, FVCUM.UPPER(), 1e20);
    AssignEvenly(a, 44, TRUE_Y, components);
    AssignEvenly(a, 45, TRUE_X, components);
    AssignEvenly(a, 46, TRUE_S, components);
    // "No" selects the plain liquid calls and keeps both the polymer assignments below and
    // PolymerTies from doing anything.
    a.set(47, POLYMER_IN_STREAM, "No");
    AssignEvenly(a, 48, ZPROPS, components);
    AssignEvenly(a, 49, Y, components);
    AssignEvenly(a, 50, X, components);
    AssignEvenly(a, 51, X1, components);
    AssignEvenly(a, 52, X2, components);

    // A flash when the phase properties are asked for or a transport or caloric property is.
    bool doflash = Is(CALCPHASEPROPS.v(), "Yes");
    // A property list can require the flash even when the phase properties are not asked for. *=
    // leaves the names common to both sets: a list of "Entropy" and "pH" leaves one and switches
    // the flash on, while "pH" alone leaves none and keeps it off.
    if (!doflash) {
        QX_StrSetValue flashed("Dynamic Viscosity\"Entropy\"Heat Capacity\"Thermal Conductivity\"");
        flashed *= PROPERTYLIST.v();
        doflash = SetSizeOf(flashed) > 0;
    }
    // Has to come before the flash basis, whose lambda reads DOFLASH back, and it decides what the
    // next run of IndexSets puts into the sets.
    a.set(53, DOFLASH, doflash);

    // The flash basis of the flash submodel the new DOFLASH switches on. Its element comes with the
    // host's next sizing, after the second filling of the index sets: until then there is none to
    // assign to.
    const char* phases = VALIDPHASES.v();
    // Covers the three submodels that split off a vapour. The ties hand them the stream's pressure
    // and enthalpy and take the temperature back in TFLASH.
    auto basis = [&](int32_t number, auto& array, const char* text) {
        if (!Selected(phases, DOFLASH.v(), text)) return;
        if (auto* sub = ElementOne(array)) a.set(number, sub->FLASHBASIS, "ProcedurePH");
    };
    basis(54, PFLASH2, kTwoPhase);
    basis(55, PFLASH2W, kFreeWater);
    basis(56, PFLASH3, kThreePhase);

    // The polymer flag and segments of the active submodel, by key 1 whatever DOFLASH says; a
    // submodel not there yet is skipped.
    if (!Is(POLYMER_IN_STREAM.v(), "Yes") || !Is(CALCPHASEPROPS.v(), "Yes")) return;
    // Each submodel takes two numbers, number and number + 1: PLIQ uses 57 and 58, PLIQW 59 and
    // 60, up to 65 and 66 for PFLASH3. The sensor's segments are handed down because PolymerTies
    // works on the segments both sides name.
    auto polymer = [&](int32_t number, auto& array) {
        if (auto* sub = ElementOne(array)) {
            a.set(number, sub->POLYMERPROP, "yes");
            a.set(number + 1, sub->SEGMENTS, SEGMENTS.v());
        }
    };
    // "Vapor-Only" has no branch, as the polymer attributes belong to the liquid.
    if (Is(phases, kLiquid)) polymer(57, PLIQ);
    else if (Is(phases, kLiquidWater)) polymer(59, PLIQW);
    else if (Is(phases, kTwoPhase)) polymer(61, PFLASH2);
    else if (Is(phases, kFreeWater)) polymer(63, PFLASH2W);
    else if (Is(phases, kThreePhase)) polymer(65, PFLASH3);
}

// ---- equations ----------------------------------------------------------------------------------

// What every group of the equations reads: the stream's linked state, its components, the property
// list and the phase options.
struct QX_STRMSENSOR::Reading {
    // These are references to variables reached through links. Equations has tested each link for
    // null before it builds a Reading, so the group methods use them without testing again.
    QX_FLOW_MOL_REV& f;
    QX_FLOW_VOL_REV& fv;
    QX_ENTH_MOL& h;
    QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT>& mwc;
    QX_PRESSURE& p;
    Fractions& z;
    const QX_SetValue& components;
    const QX_SetValue& properties;
    // phases and phase are plain pointers, so the texts they point to must stay in place until the
    // last group has been written.
    const char* phases;
    const char* phase;
    bool calc;
    bool listed(const char* name) const { return TextInSet(name, properties) != 0; }
};

void QX_STRMSENSOR::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    auto* f = Linked(F);
    auto* fv = Linked(FV);
    auto* h = Linked(H);
    auto* mwc = Linked(MWC);
    auto* p = Linked(P);
    auto* tstream = Linked(TSTREAM);
    auto* z = Linked(Z);
    // The links are tested together before the first row, so a sensor with a missing link fails
    // without leaving part of its equations behind.
    if (!f || !fv || !h || !mwc || !p || !tstream || !z) return e.fail(kUnresolvedReference);
    const QX_SetValue& components = Components(*this, e);
    for (QX_StringSetIter c(components); c.Next();) {
        const char* i = e.val(c);
        // The groups below index these arrays directly by component and do not test for a missing
        // element, so the whole set is checked here first. The check does not depend on the
        // property list: a component without an element in TRUE_S fails the build even when "True
        // Composition" is not asked for. A new array indexed by component in a later group belongs
        // in this test.
        const bool complete = z->Find(i) && mwc->Find(i) && ZPROPS.Find(i) && Y.Find(i) && X.Find(i) && X1.Find(i) &&
                              X2.Find(i) && FCCUM.Find(i) && FMCCUM.Find(i) && TRUE_Y.Find(i) && TRUE_X.Find(i) &&
                              TRUE_S.Find(i) && TRUESOLIDFLOW.Find(i) && TRUELIQUIDFLOW.Find(i) &&
                              TRUEVAPORFLOW.Find(i) && TRUEFLOW.Find(i);
        if (!complete) return e.fail(kUnresolvedReference);
    }
    const char* phases = e.val(VALIDPHASES);
    const char* phase = e.val(PROPPHASE);
    const bool calc = Is(e.val(CALCPHASEPROPS), "Yes");
    // Dereferencing is valid only after the null test above.
    const Reading stream{*f, *fv, *h, *mwc, *p, *z, components, e.val(PROPERTYLIST), phases, phase, calc};

    // Group 1: the temperature the properties are taken at.
    if (calc) e.eq(Rows::FlashTemperature, T - TFLASH);
    else e.eq(Rows::StreamTemperature, T - *tstream);

    // Group 2: the composition the properties are taken for.
    auto composition = [&](const Statement& row, auto&& program) {
        // Writes one row per component, each under the statement of the case chosen below, so one
        // case supplies the whole of ZPROPS.
        e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) { program(row, e.val(c)); });
    };
    // Returns a row writer that keeps from by reference. The array must outlive it, which holds
    // because composition runs it before returning.
    auto copy = [&](auto& from) {
        return [this, &e, &from](const Statement& row, const char* c) { e.eq(row, ZPROPS(c) - from(c)); };
    };
    // A lambda, so the set is built only when a branch below gets as far as asking for it.
    auto twoLiquids = [&] { return TextInSet(phases, QX_StrSetValue(kTwoLiquids)) != 0; };
    // The order of the tests counts. A stream with one phase, or a request for "Total", takes the
    // stream's own composition before the phase asked for is looked at: with "Vapor-Only" even the
    // phase "Liquid" uses z.
    if (Is(phases, kVapour) || Is(phases, kLiquid) || Is(phase, "Total"))
        composition(Rows::StreamComposition, copy(*z));
    else if (Is(phase, "Vapor")) composition(Rows::VapourComposition, copy(Y));
    else if (Is(phase, "1st liquid") && twoLiquids()) composition(Rows::Liquid1Composition, copy(X1));
    else if (Is(phase, "2nd liquid") && twoLiquids()) composition(Rows::Liquid2Composition, copy(X2));
    else if (Is(phase, "Liquid") && Is(phases, kTwoPhase)) composition(Rows::LiquidComposition, copy(X));
    else if (Is(phase, "Liquid") && twoLiquids())
        composition(Rows::LiquidsComposition, [&](const Statement& row, const char* c) {
            // The mean composition of the two liquids, multiplied through by LF1 + LF2 so that
            // nothing is divided by a liquid fraction that may be 0. With LF1 0.3, LF2 0.1, X1 0.2
            // and X2 0.6 the right side is 0.06 + 0.06 = 0.12, and 0.12 / 0.4 gives ZPROPS 0.3.
            e.eq(row, (LF1 + LF2) * ZPROPS(c) - (LF1 * X1(c) + LF2 * X2(c)));
        });

    // On false the pass has already been failed inside TieCase, so the remaining groups are not
    // built on a submodel that is absent or incomplete.
    if (!SubmodelTies(e, stream)) return;
    Densities(e, stream);
    TrueFlows(e, stream);
    Properties(e, stream);
    CumulativeFlows(e, stream);
    PolymerTies(e, stream);
}

// Groups 3 to 80: the ties to the active submodel, which is flashed at the stream's pressure and
// enthalpy and gives the sensor its phase results.
bool QX_STRMSENSOR::SubmodelTies(EquationWriter& e, const Reading& stream) {
    // && stops at the first case that fails. Cases that are not selected return true without a
    // row, so with a valid VALIDPHASES and DOFLASH true exactly one lambda runs.
    const bool tied =
        TieCase(e, *this, kVapour, PVAP,
                [&](QX_PROPS_VAPOR& m, Ties& t) {
                    t.scalar(Rows::VapourT, m.T, TFLASH);
                    t.scalar(Rows::VapourP, m.P, stream.p);
                    // The only phase has the stream's composition, so it is tied to z and the
                    // sensor's Y gets no row.
                    t.each(Rows::VapourY, m.Y, stream.z);
                    t.scalar(Rows::VapourH, m.H, stream.h);
                    // RHO and MW come straight from a single-phase submodel. Densities therefore
                    // has no weight or density row for "Vapor-Only" and "Liquid-Only"; adding one
                    // there would define these variables twice.
                    t.scalar(Rows::VapourRHO, m.RHO, RHO);
                    t.scalar(Rows::VapourMW, m.MW, MW);
                }) &&
        TieCase(e, *this, kLiquid, PLIQ,
                [&](QX_PROPS_LIQUID& m, Ties& t) {
                    t.scalar(Rows::LiquidT, m.T, TFLASH);
                    t.scalar(Rows::LiquidP, m.P, stream.p);
                    // As with the vapour, the liquid is the whole stream, so X is not tied.
                    t.each(Rows::LiquidX, m.X, stream.z);
                    t.scalar(Rows::LiquidH, m.H, stream.h);
                    t.scalar(Rows::LiquidRHO, m.RHO, RHO);
                    t.scalar(Rows::LiquidMW, m.MW, MW);
                }) &&
        TieCase(e, *this, kLiquidWater, PLIQW,
                [&](QX_PROPS_LWE& m, Ties& t) {
                    t.scalar(Rows::LiquidWaterT, m.T, TFLASH);
                    t.scalar(Rows::LiquidWaterP, m.P, stream.p);
                    // Z is the feed and comes from the stream; X1 and X2 below are the
                    // compositions of the two liquids it splits into.
                    t.each(Rows::LiquidWaterZ, m.Z, stream.z);
                    t.each(Rows::LiquidWaterX1, m.X1, X1);
                    t.each(Rows::LiquidWaterX2, m.X2, X2);
                    t.scalar(Rows::LiquidWaterLF1, m.LF1, LF1);
                    t.scalar(Rows::LiquidWaterLF2, m.LF2, LF2);
                    t.scalar(Rows::LiquidWaterH, m.H, stream.h);
                    t.scalar(Rows::LiquidWaterHL1, m.HL1, HL1);
                    t.scalar(Rows::LiquidWaterHL2, m.HL2, HL2);
                    t.scalar(Rows::LiquidWaterRHOL1, m.RHOL1, RHOL1);
                    t.scalar(Rows::LiquidWaterRHOL2, m.RHOL2, RHOL2);
                    // Only the liquids' weights are tied. The mixture's MW and RHO follow in
                    // Densities, which uses the fractions and phase densities tied above.
                    t.scalar(Rows::LiquidWaterMWL1, m.MWL1, MWL1);
                    t.scalar(Rows::LiquidWaterMWL2, m.MWL2, MWL2);
                }) &&
        TieCase(e, *this, kTwoPhase, PFLASH2,
                [&](QX_PROPS_FLASH2& m, Ties& t) {
                    t.scalar(Rows::Flash2T, m.T, TFLASH);
                    t.scalar(Rows::Flash2P, m.P, stream.p);
                    t.each(Rows::Flash2Z, m.Z, stream.z);
                    // These rows give X and Y their values, and group 2 copies one of them into
                    // ZPROPS when a single phase is asked for.
                    t.each(Rows::Flash2X, m.X, X);
                    t.each(Rows::Flash2Y, m.Y, Y);
                    t.scalar(Rows::Flash2VF, m.VF, VF);
                    t.scalar(Rows::Flash2LF, m.LF, LF);
                    t.scalar(Rows::Flash2H, m.H, stream.h);
                    t.scalar(Rows::Flash2HL, m.HL, HL);
                    t.scalar(Rows::Flash2HV, m.HV, HV);
                    t.scalar(Rows::Flash2RHOV, m.RHOV, RHOV);
                    t.scalar(Rows::Flash2RHOL, m.RHOL, RHOL);
                    t.scalar(Rows::Flash2MWV, m.MWV, MWV);
                    t.scalar(Rows::Flash2MWL, m.MWL, MWL);
                }) &&
        TieCase(e, *this, kFreeWater, PFLASH2W,
                [&](QX_PROPS_FLASH2W& m, Ties& t) {
                    // The two cases with a vapour and two liquids differ only in the submodel type
                    // and the statements the rows are filed under, so one routine writes both.
                    ThreePhaseTies(*this, m, t, QX_SENSOR_THREE_PHASE_ROWS(FreeWater), stream.p, stream.z, stream.h);
                }) &&
        TieCase(e, *this, kThreePhase, PFLASH3,
                [&](QX_PROPS_FLASH3& m, Ties& t) {
                    ThreePhaseTies(*this, m, t, QX_SENSOR_THREE_PHASE_ROWS(Flash3), stream.p, stream.z, stream.h);
                });
    return tied;
}

// Group 81: the mixture's molar weight and density and the phases' mass densities.
void QX_STRMSENSOR::Densities(EquationWriter& e, const Reading& stream) {
    using namespace tessel::expr;
    const QX_SetValue& components = stream.components;
    const char* phases = stream.phases;
    // Depends on CALCPHASEPROPS and not on DOFLASH: a flash run only for, say, the heat capacity
    // leaves this group empty.
    if (stream.calc) {
        // MW = sum of MWC(i) Z(i)
        auto weight = [&](const Statement& row) {
            // Takes the statement as a parameter because each phase case files its molar weight
            // under a row of its own.
            e.eq(row, MW - sum<QX_StringSetIter>(components, [&](QX_StringSetIter& i) {
                            return stream.mwc(e.val(i)) * stream.z(e.val(i));
                        }));
        };
        if (Is(phases, kLiquidWater)) {
            // Molar volumes add up, not densities. LF1 0.5 with RHOL1 10 and RHOL2 40 gives 0.05 +
            // 0.0125 = 0.0625, so RHO is 16. The row is multiplied through by RHO, which keeps RHO
            // out of a divisor, but the phase densities still must not be 0.
            weight(Rows::LiquidWaterWeight);
            // 1 / RHO = LF1 / RHOL1 + (1 - LF1) / RHOL2
            e.eq(Rows::LiquidWaterDensity, 1 - RHO * (LF1 / RHOL1 + (1 - LF1) / RHOL2));
            e.eq(Rows::LiquidWaterMassDensity1, RHOML1 - RHOL1 * MWL1);
            e.eq(Rows::LiquidWaterMassDensity2, RHOML2 - RHOL2 * MWL2);
        } else if (Is(phases, kTwoPhase)) {
            // With VF 0.5, RHOV 1 and RHOL 25 the bracket is 0.5 + 0.02 = 0.52 and RHO is about
            // 1.92: the light phase dominates.
            weight(Rows::TwoPhaseWeight);
            // 1 / RHO = VF / RHOV + (1 - VF) / RHOL
            e.eq(Rows::TwoPhaseDensity, 1 - RHO * (VF / RHOV + (1 - VF) / RHOL));
            e.eq(Rows::TwoPhaseMassDensityL, RHOML - RHOL * MWL);
            e.eq(Rows::TwoPhaseMassDensityV, RHOMV - RHOV * MWV);
        } else if (Is(phases, kThreePhase) || Is(phases, kFreeWater)) {
            // The second liquid's share is taken as 1 - VF - LF1, so LF2 does not enter the
            // density row.
            weight(Rows::ThreePhaseWeight);
            // 1 / RHO = VF / RHOV + LF1 / RHOL1 + (1 - VF - LF1) / RHOL2
            e.eq(Rows::ThreePhaseDensity, 1 - RHO * (VF / RHOV + LF1 / RHOL1 + (1 - VF - LF1) / RHOL2));
            e.eq(Rows::ThreePhaseMassDensity1, RHOML1 - RHOL1 * MWL1);
            e.eq(Rows::ThreePhaseMassDensity2, RHOML2 - RHOL2 * MWL2);
            e.eq(Rows::ThreePhaseMassDensityV, RHOMV - RHOV * MWV);
        }
        // Written for each phase case. For a single phase RHO and MW come from the submodel's
        // ties, otherwise from the rows above: RHO 16 and MW 18 give RHOM 288.
        e.eq(Rows::MassDensity, RHOM - RHO * MW);
    }
}

// Group 82: the true composition and the true flows.
void QX_STRMSENSOR::TrueFlows(EquationWriter& e, const Reading& stream) {
    using namespace tessel::expr;
    const QX_SetValue& components = stream.components;
    if (stream.listed("True Composition")) {
        // The arguments go by position, and TRUE_Y, TRUE_X and TRUE_S share a type, as do the Over
        // objects around them, so the compiler would accept them in the wrong order.
        e.call<QXProc_PTRUECMPVLS>(Rows::TrueComposition, &m_ComponentList, T, stream.p,
                                   Over<Fractions>{stream.z, components}, Over<Fractions>{TRUE_Y, components},
                                   Over<Fractions>{TRUE_X, components}, Over<Fractions>{TRUE_S, components}, TRUE_VF,
                                   TRUE_SF, TRUEAPPRATIO);
        // TRUEAPPRATIO converts the stream's flow to the flow of true species; the rows below
        // split that flow and not the stream's.
        e.eq(Rows::TrueTotalFlow, TRUETOTALFLOW - stream.f * TRUEAPPRATIO);
        // The liquid is what solid and vapour leave over, so the three add up to the total. With
        // flow 100, ratio 1.1, TRUE_SF 0.1 and TRUE_VF 0.2 the total is 110, the liquid 77, the
        // solid 11 and the vapour 22.
        e.eq(Rows::TrueLiquidTotal, TRUETOTALLIQUIDFLOW - TRUETOTALFLOW * (1 - TRUE_SF - TRUE_VF));
        e.eq(Rows::TrueSolidTotal, TRUETOTALSOLIDFLOW - TRUETOTALFLOW * TRUE_SF);
        e.eq(Rows::TrueVapourTotal, TRUETOTALVAPORFLOW - TRUETOTALFLOW * TRUE_VF);
        // Each phase's total flow is shared out by its own composition: a liquid total of 77 and
        // TRUE_X 0.5 give 38.5 for that component. Solid and vapour rebuild their totals from the
        // fractions, which equals the two total rows above.
        e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
            const char* i = e.val(c);
            e.eq(Rows::TrueSolidFlows, TRUESOLIDFLOW(i) - TRUE_S(i) * TRUETOTALFLOW * TRUE_SF);
            e.eq(Rows::TrueLiquidFlows, TRUELIQUIDFLOW(i) - TRUE_X(i) * TRUETOTALLIQUIDFLOW);
            e.eq(Rows::TrueVapourFlows, TRUEVAPORFLOW(i) - TRUE_Y(i) * TRUETOTALFLOW * TRUE_VF);
        });
        // Adds the three phases per component, so TRUEFLOW relies on the rows written just before
        // for the same component.
        e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
            const char* i = e.val(c);
            e.eq(Rows::TrueFlows, TRUEFLOW(i) - (TRUESOLIDFLOW(i) + TRUELIQUIDFLOW(i) + TRUEVAPORFLOW(i)));
        });
    }
}

// Groups 83 to 98: the properties the list asks for, of the property composition (83 to 94:
// petroleum and pure-component ones) or of the phases (95 to 98: transport and caloric ones).
void QX_STRMSENSOR::Properties(EquationWriter& e, const Reading& stream) {
    const QX_SetValue& components = stream.components;
    auto listed = [&](const char* name) { return stream.listed(name); };
    const char* phases = stream.phases;
    const char* phase = stream.phase;
    const bool calc = stream.calc;
    // The order follows the members of Compositions: the property composition first, then the
    // stream, vapour, liquid and the two liquids.
    const Compositions c{{ZPROPS, components}, {stream.z, components}, {Y, components},
                         {X, components},      {X1, components}, {X2, components}};
    const Over<Fractions>& zprops = c.zprops;
    // Groups 83 to 94.
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    // A property that is not listed gets no call, so its variable has no row from here. The text
    // in what tells the shared procedure which property to return.
    auto property = [&](const char* name, const Statement& row, const char* what, QX_VarParam& out) {
        if (listed(name)) e.call<QXProc_PPROPZ>(row, list, what, zprops, out);
    };
    property("Specific Gravity (60/60 F)", Rows::SpecificGravity, "SG", SG);
    property("Watson UOP K-factor", Rows::WatsonFactor, "WAT", WAT);
    property("Cetane Number", Rows::CetaneNumber, "CETANENO", CETANENO);
    property("Reid Vapor Pressure", Rows::ReidVapourPressure, "REIDVP", REIDVP);
    // One name in the list asks for two results, so this pair does not go through the property
    // helper.
    if (listed("Low Heating Values")) {
        e.call<QXProc_PPROPZ>(Rows::GrossHeatingValue, list, "QVALGRS", zprops, QVALGRS);
        e.call<QXProc_PPROPZ>(Rows::NetHeatingValue, list, "QVALNET", zprops, QVALNET);
    }
    if (listed("ASTM D86 Temperature"))
        e.call<QXProc_PPROPZPCT>(Rows::D86Temperature, list, "D86T", zprops, PROPLVOLPCDIST, D86T);
    if (listed("ASTM D1160 Temperature"))
        e.call<QXProc_PPROPZPPCT>(Rows::D1160Temperature, list, "D1160T", zprops, PROPPRESSURE, PROPLVOLPCDIST,
                                  D1160T);
    // T here is the sensor's own, which group 1 sets to the flash or the stream temperature, so
    // this result can change with CALCPHASEPROPS.
    if (listed("pH")) e.call<QXProc_PPH>(Rows::Ph, list, T, stream.p, zprops, PH);
    if (listed("Critical Temperature")) e.call<QXProc_PCRIT_TEMP>(Rows::CriticalTemperature, list, zprops, UOM, TC);
    if (listed("Critical Pressure")) e.call<QXProc_PCRIT_PRESS>(Rows::CriticalPressure, list, zprops, UOM, PC);
    if (listed("Vapor Pressure")) e.call<QXProc_PVAP_PRESSURE>(Rows::VapourPressure, list, T, zprops, PVAPOR);
    // Takes the pressure and no temperature, since the temperature is the result.
    if (listed("Dew Temperature")) e.call<QXProc_PDEWT>(Rows::DewTemperature, list, stream.p, zprops, TDEW);

    // The Requests objects below keep a reference to this, so it has to be declared here, outside
    // their blocks.
    const Over<QX_ARRAY_S<QX_SEG_MASS, QX_SEG_MASS>> segments{SFLOWC, e.val(SEGMENTS)};
    const bool plain = Is(e.val(POLYMER_IN_STREAM), "No");
    auto in = [&](const char* set) { return TextInSet(phases, QX_StrSetValue(set)) != 0; };
    const bool liquidPhase = TextInSet(phase, QX_StrSetValue("1st liquid\"2nd liquid\"Liquid\"")) != 0;

    // Group 95: viscosities.
    if (listed("Dynamic Viscosity")) {
        // The three template arguments are the vapour, liquid and polymer liquid procedures, in
        // that order.
        Requests<QXProc_PVISC_VAP, QXProc_PVISC_LIQ, QXProc_PVISC_MOL_LIQP> r{e, *this, stream.p, segments, plain};
        const PropertyCalls n = QX_SENSOR_PROPERTY_CALLS(Viscosity);
        // The same three-way choice as in CaloricRequests. It is written out because viscosities
        // have no mixing rows: with several phases the phase "Total" gives a value per phase and
        // leaves VISC without a call.
        if (Is(phase, "Vapor") && calc) {
            r.vapour(n.phaseVapour, zprops, VISC);
        } else if (liquidPhase && calc) {
            r.liquid(n.phaseLiquid, n.phaseLiquidPolymer, zprops, VISC);
        } else if (Is(phase, "Total")) {
            if (in("Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")) r.vapour(n.vapour, c.y, VISCV);
            else if (in("Vapor-Only\"")) r.vapour(n.vapourOnly, c.z, VISC);
            // Tested separately from the vapour, since "Vapor-Liquid" needs both calls. A liquid
            // that is the whole stream goes to VISC and takes the stream's composition.
            if (in("Vapor-Liquid\"")) r.liquid(n.liquid, n.liquidPolymer, c.x, VISCL);
            else if (in("Liquid-Only\"")) r.liquid(n.liquidOnly, n.liquidOnlyPolymer, c.z, VISC);
            // Can stand apart from the test above because neither "Vapor-Liquid" nor "Liquid-Only"
            // is a member of kTwoLiquids.
            if (in(kTwoLiquids)) {
                r.liquid(n.liquid1, n.liquid1Polymer, c.x1, VISCL1);
                r.liquid(n.liquid2, n.liquid2Polymer, c.x2, VISCL2);
            }
        }
    }

    // Group 96: heat capacities.
    if (listed("Heat Capacity")) {
        using Capacities = Requests<QXProc_PCP_MOL_VAP, QXProc_PCP_MOL_LIQ, QXProc_PCP_MOL_LIQP>;
        Capacities r{e, *this, stream.p, segments, plain};
        // The results go by position as total, vapour, liquid, first liquid and second liquid;
        // they share a type, so a swapped pair would compile.
        CaloricRequests(r, c, QX_SENSOR_CALORIC_STATEMENTS(HeatCapacity), phase, calc, phases, CP, CPV, CPL, CPL1,
                        CPL2);
    }

    // Group 97: thermal conductivities.
    if (listed("Thermal Conductivity")) {
        Requests<QXProc_PCOND_VAP, QXProc_PCOND_LIQ, QXProc_PCOND_LIQP> r{e, *this, stream.p, segments, plain};
        const PropertyCalls n = QX_SENSOR_PROPERTY_CALLS(Conductivity);
        // As for the viscosities, a stream with several phases gets one conductivity per phase and
        // no mixed value in K.
        if (Is(phase, "Vapor") && calc) {
            r.vapour(n.phaseVapour, zprops, K);
        } else if (liquidPhase && calc) {
            r.liquid(n.phaseLiquid, n.phaseLiquidPolymer, zprops, K);
        } else if (Is(phase, "Total")) {
            if (in("Vapor-Only\"")) r.vapour(n.vapourOnly, c.z, K);
            else if (in("Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")) r.vapour(n.vapour, c.y, KV);
            if (in("Liquid-Only\"")) {
                r.liquid(n.liquidOnly, n.liquidOnlyPolymer, c.z, K);
            } else if (in("Vapor-Liquid\"")) {
                r.liquid(n.liquid, n.liquidPolymer, c.x, KL);
            } else if (in(kTwoLiquids)) {
                r.liquid(n.liquid1, n.liquid1Polymer, c.x1, KL1);
                r.liquid(n.liquid2, n.liquid2Polymer, c.x2, KL2);
            }
        }
    }

    // Group 98: entropies.
    if (listed("Entropy")) {
        using Entropies = Requests<QXProc_PENTR_MOL_VAP, QXProc_PENTR_MOL_LIQ, QXProc_PENTR_MOL_LIQP>;
        // Shares CaloricRequests with the heat capacity, so a change to a mixing rule there
        // affects both properties.
        Entropies r{e, *this, stream.p, segments, plain};
        CaloricRequests(r, c, QX_SENSOR_CALORIC_STATEMENTS(Entropy), phase, calc, phases, S, SV, SL, SL1, SL2);
    }
}

// Group 99: the cumulative flows, integrated while the host solves in time and decaying in its
// solution mode 1.
void QX_STRMSENSOR::CumulativeFlows(EquationWriter& e, const Reading& stream) {
    using namespace tessel::expr;
    const QX_SetValue& components = stream.components;
    if (stream.listed("Cumulative flows")) {
        e.call<QXProc_PSOLMODE>(Rows::SolutionMode, &m_ComponentList, SOLMODE);
        // SOLMODE is compared with 1 through a small tolerance because it is a numeric variable in
        // an equation. Both branches write two rows per component and one for the volume, seven
        // for three components, so the number of equations does not depend on the mode. A row
        // added to one branch needs a partner in the other.
        e.cond(
            81,
            abs(-1.0 + SOLMODE) < 1e-05,
            [&] {
                e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
                    // The derivative equals minus the amount, so the amount decays towards 0, and
                    // wherever the derivative is 0 the amount must be 0 too.
                    QX_HOLDUP_MOL& x = FCCUM(e.val(c));
                    e.eq(Rows::DecayMoles, x.DERIVATIVE() + x);
                });
                e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
                    QX_HOLDUP_MASS& x = FMCCUM(e.val(c));
                    e.eq(Rows::DecayMass, x.DERIVATIVE() + x);
                });
                e.eq(Rows::DecayVolume, FVCUM.DERIVATIVE() + FVCUM);
            },
            [&] {
                // d/dt per model time unit, times 3600 / TIMESCALER: per hour, as the flows are.
                e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
                    // With TIMESCALER 1, a flow of 7200 and a fraction of 0.5 the row reads 3600 *
                    // derivative = 3600, so the amount grows by 1 per model time unit. With
                    // TIMESCALER 3600 the factor is 1 and it grows by 3600. TIMESCALER must not be
                    // 0.
                    const char* i = e.val(c);
                    e.eq(Rows::CumulativeMoles, FCCUM(i).DERIVATIVE() * (3600 / TIMESCALER) - stream.f * stream.z(i));
                });
                e.forEach<QX_StringSetIter>(components, [&](QX_StringSetIter& c) {
                    // The component's molar flow times its molar weight gives the mass flow, so
                    // the mass is integrated on its own and not derived from FCCUM.
                    const char* i = e.val(c);
                    e.eq(Rows::CumulativeMass,
                         FMCCUM(i).DERIVATIVE() * (3600 / TIMESCALER) - stream.f * stream.z(i) * stream.mwc(i));
                });
                e.eq(Rows::CumulativeVolume, FVCUM.DERIVATIVE() * (3600 / TIMESCALER) - stream.fv);
            });
        // Returns a reference so that the sum is built on the variable itself; plain auto would
        // deduce a value type.
        const auto flow = [&](QX_StringSetIter& i) -> auto& { return FCCUM(e.val(i)); };
        const auto massFlow = [&](QX_StringSetIter& i) -> auto& { return FMCCUM(e.val(i)); };
        // Outside the condition, so the totals equal the sums over the components in either mode.
        e.eq(Rows::CumulativeMoleTotal, FCUM - sum<QX_StringSetIter>(components, flow));
        e.eq(Rows::CumulativeMassTotal, FMCUM - sum<QX_StringSetIter>(components, massFlow));
    }
}

// Group 100: the polymer attributes of the active submodel; a submodel not there builds nothing.
void QX_STRMSENSOR::PolymerTies(EquationWriter& e, const Reading& stream) {
    using namespace tessel::expr;
    const char* phases = stream.phases;
    // Asks for the same two options as the polymer assignments, which gave the submodel its
    // SEGMENTS.
    if (!Is(e.val(POLYMER_IN_STREAM), "Yes") || !stream.calc) return;
    auto polymer = [&](const Statement& zmom, const Statement& sflow, const Statement& smom, auto& array) {
        auto* sub = ElementOne(array);
        if (!sub) return;
        // Only segments named on both sides are tied: {A, B} in the submodel and {B, C} in the
        // sensor leave one flow row, for B.
        QX_StrSetValue shared(e.val(sub->SEGMENTS));
        shared *= e.val(SEGMENTS);
        // Segments named since the arrays were keyed refuse the build before any of its ties.
        for (QX_StringSetIter s(shared); s.Next();)
            if (!sub->SFLOWC.Find(e.val(s)) || !SFLOWC.Find(e.val(s))) return e.fail(kUnresolvedReference);
        // Two scalar rows frame the segment rows. ZMOMC and SMOMC are tied even when the two sides
        // share no segment.
        e.eq(zmom, sub->ZMOMC - ZMOMC);
        e.forEach<QX_StringSetIter>(shared, [&](QX_StringSetIter& s) {
            e.eq(sflow, sub->SFLOWC(e.val(s)) - SFLOWC(e.val(s)));
        });
        e.eq(smom, sub->SMOMC - SMOMC);
    };
// C picks the statements by name: Flash2 gives Rows::PolymerFlash2ZMOM and its two companions. The
// definition has no semicolon of its own, as a second one would break the if and else chain below.
#define QX_SENSOR_POLYMER_TIES(C, ARRAY) \
    polymer(Rows::Polymer##C##ZMOM, Rows::Polymer##C##SFLOW, Rows::Polymer##C##SMOM, ARRAY)
    if (Is(phases, kLiquid)) QX_SENSOR_POLYMER_TIES(Liquid, PLIQ);
    else if (Is(phases, kLiquidWater)) QX_SENSOR_POLYMER_TIES(LiquidWater, PLIQW);
    else if (Is(phases, kTwoPhase)) QX_SENSOR_POLYMER_TIES(Flash2, PFLASH2);
    else if (Is(phases, kFreeWater)) QX_SENSOR_POLYMER_TIES(FreeWater, PFLASH2W);
    else if (Is(phases, kThreePhase)) QX_SENSOR_POLYMER_TIES(Flash3, PFLASH3);
}

// Adds the current elements afresh, so the result does not depend on FCUM having been solved. The
// name passed to GuardedValue repeats the function's own and has to follow it if that changes.
double QX_STRMSENSOR::Sigma000000000B2E0A00() {
    return ::tessel::GuardedValue("Sigma000000000B2E0A00", [&]() -> double {
        return SumOver(FCCUM, Components(*this));
    });
}
// The mass counterpart: the quantity the row for FMCUM sets equal to its sum.
double QX_STRMSENSOR::Sigma000000000B2E0A40() {
    return ::tessel::GuardedValue("Sigma000000000B2E0A40", [&]() -> double {
        return SumOver(FMCCUM, Components(*this));
    });
}
// Three exported functions share MolarWeight, so a change to it shows in each of them. It is the
// same sum the weight rows of Densities set MW to, but it is available without a flash.
double QX_STRMSENSOR::Sigma000000000B2E0A80() {
    return ::tessel::GuardedValue("Sigma000000000B2E0A80", [&]() -> double { return MolarWeight(*this); });
}
double QX_STRMSENSOR::Sigma000000000B2E0AC0() {
    return ::tessel::GuardedValue("Sigma000000000B2E0AC0", [&]() -> double { return MolarWeight(*this); });
}
double QX_STRMSENSOR::Sigma000000000B2E0B00() {
    return ::tessel::GuardedValue("Sigma000000000B2E0B00", [&]() -> double { return MolarWeight(*this); });
}
