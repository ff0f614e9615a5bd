/*
 * Defines the containers of the reaction parameter records and fills them with defaults through
 * numbered calls on an Assigner. Two shared helpers write a coefficient with its code and bounds,
 * and a pressure unit's factor and offset. A number belongs to a place in the code, not to a run:
 * a branch that is not taken leaves its number unused, and a loop over records repeats one number
 * for several of them. Order matters as well, since several conditions and loops read a member
 * that an earlier assignment has just set.
 */
#include "tessel/reactions/records.h"

#include <variant>

#include "tessel/reactions/common.h"

// Each definition is followed by an export of the same type under its name without the QX_ prefix,
// so the two lines belong together. The power law and GLHHW records expand one shared member list,
// QX_DRIVING_FORCE_MEMBERS, so a change to that list alters both.
QX_CONTAINER_DEFINE(QX_CSTOICHPARAM, "Structure", "CSTOICHPARAM", QX_CSTOICHPARAM_MEMBERS)
QX_EXPORT_TYPE(QX_CSTOICHPARAM, CSTOICHPARAM)
QX_CONTAINER_DEFINE(QX_POWERLAWRXNPARAM, "Structure", "POWERLAWRXNPARAM", QX_DRIVING_FORCE_MEMBERS)
QX_EXPORT_TYPE(QX_POWERLAWRXNPARAM, POWERLAWRXNPARAM)
QX_CONTAINER_DEFINE(QX_GLHHWRXNPARAM, "Structure", "GLHHWRXNPARAM", QX_DRIVING_FORCE_MEMBERS)
QX_EXPORT_TYPE(QX_GLHHWRXNPARAM, GLHHWRXNPARAM)
QX_CONTAINER_DEFINE(QX_EQUILRXNPARAM, "Structure", "EQUILRXNPARAM", QX_EQUILRXNPARAM_MEMBERS)
QX_EXPORT_TYPE(QX_EQUILRXNPARAM, EQUILRXNPARAM)
QX_CONTAINER_DEFINE(QX_EQUILCLSPARAM, "Structure", "EQUILCLSPARAM", QX_EQUILCLSPARAM_MEMBERS)
QX_EXPORT_TYPE(QX_EQUILCLSPARAM, EQUILCLSPARAM)
QX_CONTAINER_DEFINE(QX_ADSPARAM, "Structure", "ADSPARAM", QX_ADSPARAM_MEMBERS)
QX_EXPORT_TYPE(QX_ADSPARAM, ADSPARAM)
QX_CONTAINER_DEFINE(QX_LHHWRXNPARAM, "Structure", "LHHWRXNPARAM", QX_LHHWRXNPARAM_MEMBERS)
QX_EXPORT_TYPE(QX_LHHWRXNPARAM, LHHWRXNPARAM)
QX_CONTAINER_DEFINE(QX_CUSTOMVARSTRUCT, "Structure", "CUSTOMVARSTRUCT", QX_CUSTOMVARSTRUCT_MEMBERS)
QX_EXPORT_TYPE(QX_CUSTOMVARSTRUCT, CUSTOMVARSTRUCT)
QX_CONTAINER_DEFINE(QX_CUSTOMRXNPARAM, "Structure", "CUSTOMRXNPARAM", QX_CUSTOMRXNPARAM_MEMBERS)
QX_EXPORT_TYPE(QX_CUSTOMRXNPARAM, CUSTOMRXNPARAM)

using tessel::frame::Assigner;
using tessel::reactions::Coefficient;
using tessel::reactions::Find;
using tessel::reactions::Is;

namespace tessel::reactions {

// Uses four consecutive numbers, first to first + 3, so a caller writing several coefficients must
// step by four. Called with first = 5, it numbers the value 5, SPEC 6, the lower bound 7 and the
// upper bound 8.
void Coefficient(Assigner& a, int32_t first, QX_REALVARIABLE& v, double value, double lower, double upper) {
    a.set(first, v, value);
    a.set(first + 1, v.SPEC(), QX_SpecType(4));
    a.set(first + 2, v.LOWER(), lower);
    a.set(first + 3, v.UPPER(), upper);
}

// Finds the unit by a linear search and applies that row's factor under a number fixed by the
// row's position. A unit that matches no row sets nothing, and a unit without the gauge flag
// leaves offset untouched, so the caller must have given both parameters their values beforehand.
void PressureUnit(Assigner& a, int32_t first, const char* unit, QX_REALPARAMETER& factor, QX_REALPARAMETER& offset) {
    struct Row {
        const char* unit;
        // The variant keeps whole factors as int32_t and the others as double, so the visitor
        // passes set the stored type instead of converting every factor to double.
        std::variant<int32_t, double> factor;
        bool gauge;
    };
    // Every gauge unit subtracts one bar, "psig" and "atmg" included: kept as the kinetic data of
    // existing configurations were entered against it.
    static constexpr double kGaugeOffset = 100000.0;
    // Row order is the numbering. With first = 1 the twelve absolute units take 1 to 12 and the
    // four gauge units take two each, so "psig" has 13 and 14 and "kg/sqcmg" has 19 and 20. A row
    // inserted higher up would renumber the rows below it.
    static const Row kRows[] = {
        {"N/sqm", int32_t(1), false},   {"psi", 6894.7573, false},       {"atm", 101325.0, false},
        {"lbf/sqft", 47.880259, false}, {"bar", 100000.0, false},        {"torr", 133.32237, false},
        {"in-water", 249.0889, false},  {"kg/sqcm", 98066.5, false},     {"mmHg", 133.3223684, false},
        {"kPa", 1000.0, false},         {"mm-water", 9.80665, false},    {"mbar", int32_t(100), false},
        {"psig", 6894.7573, true},      {"atmg", 101325.0, true},        {"barg", 100000.0, true},
        {"kg/sqcmg", 98066.5, true},
    };
    int32_t ordinal = first;
    for (const Row& row : kRows) {
        if (Is(unit, row.unit)) {
            std::visit([&](auto f) { a.set(ordinal, factor, f); }, row.factor);
            if (row.gauge) a.set(ordinal + 1, offset, kGaugeOffset);
            return;
        }
        // A row that was passed over still uses up its numbers: one for the factor, and a second
        // for the offset if it is a gauge unit.
        ordinal += row.gauge ? 2 : 1;
    }
}

}  // namespace tessel::reactions

void QX_CSTOICHPARAM::Assignments(Assigner& a) {
    // Every active reaction that has a COEF record gets its code under the same number 1; a name
    // without a record is skipped.
    for (QX_StringSetIter r(ACTIVERXN.v()); r.Next();)
        if (auto* coefficient = Find<QX_REALVARIABLE>(COEF, r.v())) a.set(1, coefficient->SPEC(), QX_SpecType(4));
}

namespace {

// Assignments 1 to 32: each coefficient 0 (AR -10), SPEC 4 and bounds +-1e15.
template <class R>
void DrivingForce(Assigner& a, int32_t first, R& r) {
    int32_t n = first;
    // The order of this list fixes the numbers. With first = 1, AF takes 1 to 4 and AR, the fifth,
    // takes 17 to 20; with first = 12, as the LHHW record calls it, AR takes 28 to 31 and the last
    // number is 43.
    for (QX_REALVARIABLE* v : {&r.AF, &r.BF, &r.CF, &r.DF, &r.AR, &r.BR, &r.CR, &r.DR}) {
        // AR is recognised by its address, not its value, so the -10 default goes to that member
        // alone.
        Coefficient(a, n, *v, v == &r.AR ? -10.0 : 0.0, -1e15, 1e15);
        n += 4;
    }
}

}  // namespace

void QX_POWERLAWRXNPARAM::Assignments(Assigner& a) { DrivingForce(a, 1, *this); }
void QX_GLHHWRXNPARAM::Assignments(Assigner& a) { DrivingForce(a, 1, *this); }

void QX_EQUILCLSPARAM::Assignments(Assigner& a) {
    a.set(1, USEDISTINCTSSRATEEQN, "No");
    a.set(2, USECONCPRODUCT, true);
    a.set(3, K.SPEC(), QX_SpecType(4));
    a.set(4, K, 1000.0);
    // Reads USECONCPRODUCT after assignment 2 has given it its default, so this test has to stay
    // below that line. The branches have separate numbers: true applies 5 with 1000, false applies
    // 6 with 100000, and one run uses just one of them.
    if (USECONCPRODUCT.v()) a.set(5, K, 1000.0);
    else a.set(6, K, 100000.0);
}

void QX_ADSPARAM::Assignments(Assigner& a) {
    // Visits the exponents of the active components and skips a component without one. It is run
    // once per property, so assignment 1 is finished for all of them before assignment 2 begins.
    auto each = [&](auto&& assign) {
        for (QX_StringSetIter c(ACTIVECOMPS.v()); c.Next();)
            if (auto* e = Find<QX_REALVARIABLE>(EXPONENT, c.v())) assign(*e);
    };
    each([&](QX_REALVARIABLE& e) { a.set(1, e, int32_t(0)); });
    each([&](QX_REALVARIABLE& e) { a.set(2, e.SPEC(), QX_SpecType(4)); });
    each([&](QX_REALVARIABLE& e) { a.set(3, e.LOWER(), int32_t(-5)); });
    each([&](QX_REALVARIABLE& e) { a.set(4, e.UPPER(), int32_t(5)); });
}

// This takes number 1, which is why Assignments starts at 2. The set literal is the same as the
// one Assignments loops over; if they differed, Find could miss keys and those coefficients would
// silently get no defaults.
void QX_LHHWRXNPARAM::IndexSets(Assigner& a) { a.indexSet(1, QX_KADSCOEF_SET2, QX_IntSetValue("1\":4\"")); }

void QX_LHHWRXNPARAM::Assignments(Assigner& a) {
    a.set(2, NADSTERM, int32_t(1));
    // Depends on assignment 2: the set of terms runs from 1 to an end computed from the current
    // NADSTERM, and the loops below walk that set.
    a.set(3, ADSTERMSET, QX_IntSetValue(1, tessel::RangeEnd(a, "NADSTERM", NADSTERM.v(), tessel::kMaxRecords)));
    const QX_IntSetValue coefficients("1\":4\"");
    // Walks each pair of term i and coefficient j, passing over pairs without a KADSCOEF record.
    // As with the adsorption exponents, one property is completed for all pairs before the next.
    auto each = [&](auto&& assign) {
        for (QX_IntegerSetIter i(ADSTERMSET.v()); i.Next();)
            for (QX_IntegerSetIter j(coefficients); j.Next();)
                if (auto* k = Find<QX_REALVARIABLE>(KADSCOEF, i.Integer(), j.Integer())) assign(*k);
    };
    each([&](QX_REALVARIABLE& k) { a.set(4, k, int32_t(0)); });
    each([&](QX_REALVARIABLE& k) { a.set(5, k.SPEC(), QX_SpecType(4)); });
    each([&](QX_REALVARIABLE& k) { a.set(6, k.LOWER(), -1e15); });
    each([&](QX_REALVARIABLE& k) { a.set(7, k.UPPER(), 1e15); });
    a.set(8, ADS_POWER, int32_t(0));
    a.set(9, ADS_POWER.SPEC(), QX_SpecType(4));
    a.set(10, ADS_POWER.LOWER(), int32_t(0));
    a.set(11, ADS_POWER.UPPER(), int32_t(5));
    // Continues right after number 11, so the eight coefficients take 12 to 43.
    DrivingForce(a, 12, *this);
}

void QX_CUSTOMVARSTRUCT::Assignments(Assigner& a) {
    a.set(1, VARCOMP.VALID(), static_cast<QX_STRINGSET&>(m_ComponentList).v());
    a.set(2, VARVALUE.SPEC(), QX_SpecType(4));
    // The three outcomes have their own numbers, 3, 4 and 5, and exactly one applies, chosen by
    // the variable's type.
    if (Is(VARTYPE.v(), "Temperature")) a.set(3, VARUNITS, "C");
    else if (TextInSet(VARTYPE.v(), QX_StrSetValue("Partial Pressure\"Pressure\"Saturation Pressure\"")))
        a.set(4, VARUNITS, "bar");
    else a.set(5, VARUNITS, "");
}

void QX_CUSTOMRXNPARAM::Assignments(Assigner& a) {
    QX_LOGICALPARAMETER* flags[] = {&CALCULATEPSAT,      &CALCULATEPP,        &CALCULATEPHI,       &CALCULATEGAMMA,
                                    &CALCULATEPH,        &MOLARCOMPNEEDED,    &MOLALCOMPNEEDED,    &MOLEFRACCOMPNEEDED,
                                    &MASSFRACCOMPNEEDED, &MASSCONCCOMPNEEDED, &CATALYSTMASSNEEDED, &XAREANEEDED,
                                    &TRUECONCNEEDED,     &MASSFLOWNEEDED,     &MOLARFLOWNEEDED,    &VOLUMEFLOWNEEDED,
                                    &VOLUMEHOLDUPNEEDED, &TIMENEEDED,         &LIQUIDPHASE,        &L1PHASE,
                                    &L2PHASE,            &SLPHASE,            &VAPORPHASE};
    int32_t n = 1;
    // Clears the 23 flags under numbers 1 to 23. This must come before the loop over the
    // variables, which only turns flags on; run afterwards, it would wipe out their requests.
    for (QX_LOGICALPARAMETER* flag : flags) a.set(n++, *flag, false);

    struct Kind {
        const char* type;
        QX_LOGICALPARAMETER* set[3];
    };
    // Entries left out of a set are null, and the count below stops at the first null, so flags
    // must be listed without gaps. Row order fixes the numbers from 24: "Fugacity" has 24 and 25,
    // "Mole-Gamma" 26 and 27, "Partial Pressure" 28 to 30, and "Time" ends the table at 46.
    const Kind kinds[] = {
        {"Fugacity", {&CALCULATEPHI, &MOLEFRACCOMPNEEDED}},
        {"Mole-Gamma", {&CALCULATEGAMMA, &MOLEFRACCOMPNEEDED}},
        {"Partial Pressure", {&CALCULATEPP, &VAPORPHASE, &MOLEFRACCOMPNEEDED}},
        {"Saturation Pressure", {&CALCULATEPSAT}},
        {"Molarity", {&MOLARCOMPNEEDED}},
        {"Molality", {&MOLALCOMPNEEDED}},
        {"Mole Fraction", {&MOLEFRACCOMPNEEDED}},
        {"Mass Fraction", {&MASSFRACCOMPNEEDED}},
        {"Mass Concentration", {&MASSCONCCOMPNEEDED}},
        {"True Molar Concentration", {&TRUECONCNEEDED}},
        {"pH", {&CALCULATEPH, &MOLEFRACCOMPNEEDED}},
        {"Mass Flowrate", {&MASSFLOWNEEDED}},
        {"Mole Flowrate", {&MOLARFLOWNEEDED}},
        {"Volume Flowrate", {&VOLUMEFLOWNEEDED}},
        {"Holdup Volume", {&VOLUMEHOLDUPNEEDED}},
        {"Cross Area", {&XAREANEEDED}},
        {"Catalyst Mass", {&CATALYSTMASSNEEDED}},
        {"Time", {&TIMENEEDED}},
    };
    // VAPORPHASE can be switched on by two routes, number 29 for a partial pressure and number 50
    // for the "Vapor" phase, so clearing one route does not stop the other.
    const std::pair<const char*, QX_LOGICALPARAMETER*> phases[] = {
        {"Liquid", &LIQUIDPHASE}, {"Liquid1", &L1PHASE}, {"Liquid2", &L2PHASE}, {"Vapor", &VAPORPHASE},
        {"Liquid+Solid", &SLPHASE}};
    // The flags end up as the union of what the listed variables need: one molarity variable and
    // one pH variable turn on MOLARCOMPNEEDED, CALCULATEPH and MOLEFRACCOMPNEEDED together. A name
    // without a CUSTOMVARS record is ignored.
    for (QX_StringSetIter name(VARNAMELIST.v()); name.Next();) {
        auto* r = Find<QX_CUSTOMVARSTRUCT>(CUSTOMVARS, name.v());
        if (!r) continue;
        // Restarts for each variable, so the same type gives the same numbers whichever variable
        // asks for it.
        int32_t ordinal = 24;
        for (const Kind& kind : kinds) {
            int32_t count = 0;
            while (count < 3 && kind.set[count]) ++count;
            if (Is(r->VARTYPE.v(), kind.type)) {
                for (int32_t i = 0; i < count; ++i) a.set(ordinal + i, *kind.set[i], true);
                break;
            }
            ordinal += count;
        }
        // Set outright instead of carried over, because the search above breaks at its match and
        // leaves ordinal somewhere between 24 and 46. The five phases then take 47 to 51; a phase
        // that matches none sets nothing.
        ordinal = 47;
        for (const auto& [phase, flag] : phases) {
            if (Is(r->VARPHASE.v(), phase)) {
                a.set(ordinal, *flag, true);
                break;
            }
            ++ordinal;
        }
    }
}
