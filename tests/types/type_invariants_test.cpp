// What holds for every variable and parameter type: counts, names, the class shape, and the
// unit-table positions across all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "support.h"
#include "type_tables.h"

namespace {

using testing_support::HostTest;
using type_tables::AllTypes;
using type_tables::Kind;
using type_tables::Type;

class TypeInvariants : public HostTest {};

bool OnHost(const Type& t) { return std::string(t.parent) == "QX_REALVARIABLE"; }

TEST_F(TypeInvariants, CountsPerKind) {
    std::map<std::string, int> counts;
    for (const Type& t : AllTypes()) {
        std::string kind = t.kind->name;
        if (t.kind == &type_tables::RealVariable()) kind += OnHost(t) ? " on the host" : " on a generated type";
        ++counts[kind];
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{"real variable on the host", 102},
                                                  {"real variable on a generated type", 87},
                                                  {"real parameter", 3},
                                                  {"integer parameter", 1},
                                                  {"string parameter", 91}}));
    EXPECT_EQ(AllTypes().size(), 284u);
}

TEST_F(TypeInvariants, NamesAreDistinctIgnoringCase) {
    std::map<std::string, std::string> seen;
    for (const Type& t : AllTypes()) {
        std::string name = t.name;
        EXPECT_EQ(name.rfind("QX_", 0), 0u) << name;
        std::string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
        auto [it, fresh] = seen.emplace(folded, name);
        EXPECT_TRUE(fresh) << name << " and " << it->second;
    }
}

TEST_F(TypeInvariants, EveryDefaultIsOneStaticPerType) {
    for (const Type& t : AllTypes()) {
        SCOPED_TRACE(t.name);
        type_tables::Object a(t.make(false)), b(t.make(false));
        for (const type_tables::Operation& op : t.kind->operations) {
            SCOPED_TRACE(op.name);
            QX_Value* first = op.call(*a);
            EXPECT_EQ(op.call(*a), first);
            EXPECT_EQ(op.call(*b), first);
            if (!first) continue;   // the host's answer
            EXPECT_TRUE(first->isDefault());
            EXPECT_EQ(first->second(), 0u);
            EXPECT_EQ(first->kind(), op.form) << type_tables::Describe(first);
        }
        EXPECT_EQ(t.dereference(*a), a.get());
        EXPECT_STREQ(t.containerId(), t.kind->hostId()) << "no identity of its own";
    }
}

// What the host holds after initialising an object, against the object's own defaults.
void ExpectAdopted(const Type& t, QX_VarParam& object) {
    auto number = [](QX_Value* v, double host) { return v ? v->real() : host; };
    auto text = [](QX_Value* v) { return std::string(v && v->text() ? v->text() : ""); };
    const Kind* kind = t.kind;
    if (kind == &type_tables::RealVariable()) {
        auto& v = static_cast<QX_REALVARIABLE&>(object);
        QX_REALVARIABLE host(false);
        EXPECT_EQ(v.v(), number(v.QX_DefaultVALUE(), host.v()));
        EXPECT_EQ(v.Lower(), number(v.QX_DefaultLOWER(), host.Lower()));
        EXPECT_EQ(v.Upper(), number(v.QX_DefaultUPPER(), host.Upper()));
        EXPECT_EQ(v.Scale(), number(v.QX_DefaultSCALE(), host.Scale()));
        EXPECT_EQ(v.PhysicalQuantity(), text(v.QX_DefaultPHYSICALQUANTITY()));
        EXPECT_EQ(v.BaseUnit(), text(v.QX_DefaultBASEUOMNAME()));
    } else if (kind == &type_tables::RealParameter()) {
        auto& p = static_cast<QX_REALPARAMETER&>(object);
        QX_REALPARAMETER host(false);
        EXPECT_EQ(p.v(), number(p.QX_DefaultVALUE(), host.v()));
        EXPECT_EQ(p.Lower(), number(p.QX_DefaultLOWER(), host.Lower()));
        EXPECT_EQ(p.Upper(), number(p.QX_DefaultUPPER(), host.Upper()));
        EXPECT_EQ(p.PhysicalQuantity(), text(p.QX_DefaultPHYSICALQUANTITY()));
    } else if (kind == &type_tables::IntegerParameter()) {
        auto& p = static_cast<QX_INTEGERPARAMETER&>(object);
        ASSERT_NE(p.QX_DefaultVALUE(), nullptr);
        EXPECT_EQ(p.v(), p.QX_DefaultVALUE()->integer());
    } else {
        auto& p = static_cast<QX_STRINGPARAMETER&>(object);
        QX_Value* value = p.QX_DefaultVALUE();
        EXPECT_EQ(p.v() == nullptr, value == nullptr);
        if (value) {
            EXPECT_EQ(std::string(p.v()), value->text());
        }
        EXPECT_EQ(p.Valid(), *p.QX_DefaultVALID()->set());
    }
}

TEST_F(TypeInvariants, TheMostDerivedConstructorInitialisesOnce) {
    for (const Type& t : AllTypes()) {
        SCOPED_TRACE(t.name);
        ztv::ClearLog();
        type_tables::Object bare(t.make(false));
        EXPECT_TRUE(ztv::Recorder().initialisations.empty()) << "built with false, never initialised";
        type_tables::Object object(t.make(true));
        const auto& inits = ztv::Recorder().initialisations;
        ASSERT_EQ(inits.size(), 1u);
        EXPECT_EQ(inits[0].object, object.get());
        EXPECT_EQ(inits[0].initialiser, t.kind->initialiser);
        ExpectAdopted(t, *object);
    }
}

TEST_F(TypeInvariants, AFailedConstructionReturnsItsBlock) {
    for (const Type& t : AllTypes()) {
        SCOPED_TRACE(t.name);
        uint64_t live = ztv::Allocations().liveBlocks;
        ztv::TestHooks().throwOnInitialisation = 1;
        EXPECT_THROW(t.make(true), ztv::InitialisationFailure);
        EXPECT_EQ(ztv::Allocations().liveBlocks, live);

        ztv::ClearLog();
        ztv::FailAllocationAfter(1);
        EXPECT_THROW(t.make(true), std::bad_alloc);
        EXPECT_TRUE(ztv::Recorder().initialisations.empty()) << "no constructor runs without a block";
        ztv::FailAllocationAfter(0);
    }
}

TEST_F(TypeInvariants, RealValuesLieWithinTheirBounds) {
    for (const Type& t : AllTypes()) {
        if (t.kind != &type_tables::RealVariable() && t.kind != &type_tables::RealParameter()) continue;
        type_tables::Object object(t.make(false));
        auto op = [&](const char* name) { return type_tables::OperationOf(*t.kind, name).call(*object); };
        QX_Value *value = op("VALUE"), *lower = op("LOWER"), *upper = op("UPPER");
        ASSERT_NE(value, nullptr) << t.name;
        if (!lower || !upper) continue;
        EXPECT_LT(lower->real(), upper->real()) << t.name;
        EXPECT_GE(value->real(), lower->real()) << t.name;
        EXPECT_LE(value->real(), upper->real()) << t.name;
    }
}

// ---- positions in the host's unit table ----------------------------------------------------------

using Pair = std::pair<int, int>;

struct Position {
    std::string type, quantity, unit;   // "" where the host answers
    Pair pair;
};

std::vector<Position> Positions() {
    std::vector<Position> out;
    auto text = [](QX_Value* v) { return std::string(v ? v->text() : ""); };
    for (const Type& t : AllTypes()) {
        type_tables::Object object(t.make(false));
        if (t.kind == &type_tables::RealVariable()) {
            auto& v = static_cast<QX_REALVARIABLE&>(*object);
            out.push_back({t.name, text(v.QX_DefaultPHYSICALQUANTITY()), text(v.QX_DefaultBASEUOMNAME()),
                           {v.QX_PQRow(), v.QX_PQCol()}});
        } else if (t.kind == &type_tables::RealParameter()) {
            auto& p = static_cast<QX_REALPARAMETER&>(*object);
            out.push_back({t.name, text(p.QX_DefaultPHYSICALQUANTITY()), text(p.QX_DefaultBASEUOMNAME()),
                           {p.QX_PQRow(), p.QX_PQCol()}});
        }
    }
    return out;
}

TEST_F(TypeInvariants, UnitTablePositions) {
    std::set<std::string> outsideTheTable;
    std::map<Pair, std::set<std::string>> units;
    std::set<std::string> zeroTypes;
    for (const Position& p : Positions()) {
        SCOPED_TRACE(p.type);
        EXPECT_EQ(p.quantity.empty(), p.unit.empty()) << "a quantity comes with its base unit";
        if (p.pair == Pair{0, 0}) {
            if (!p.quantity.empty()) outsideTheTable.insert(p.quantity), zeroTypes.insert(p.type);
            continue;
        }
        EXPECT_FALSE(p.quantity.empty()) << "a position names a quantity";
        EXPECT_GT(p.pair.first, 0);
        EXPECT_GT(p.pair.second, 0);
        units[p.pair].insert(p.unit);
    }
    EXPECT_EQ(outsideTheTable.size(), 11u);
    EXPECT_EQ(units.size(), 61u);
    EXPECT_EQ(zeroTypes, (std::set<std::string>{"QX_FLOW_MASS_SPECIFIC", "QX_MOLALITY", "QX_MOLE_MASS", "QX_MOLWEIGHT",
                                                "QX_MOMENTUM", "QX_PRESS_DROP_COEFF", "QX_PRESS_DROP_COEFF2",
                                                "QX_REACTION_MASS", "QX_SPEC_SURFACE_MASS", "QX_MOLE_PERCENT",
                                                "QX_VOL_PERCENT", "QX_WT_PERCENT"}));

    // A position is one unit; only the plain fraction is written two ways.
    for (const auto& [pair, names] : units)
        if (pair != Pair{85, 1}) {
            EXPECT_EQ(names.size(), 1u) << pair.first << "," << pair.second;
        }
    const std::pair<Pair, std::set<std::string>> kKnown[] = {
        {{19, 3}, {"kW"}}, {{28, 2}, {"rpm"}}, {{28, 4}, {"rad/s"}}, {{22, 1}, {"K"}},
        {{22, 4}, {"C"}},  {{24, 1}, {"s"}},   {{24, 2}, {"hr"}},    {{24, 5}, {"min"}},
        {{85, 2}, {"%"}},  {{85, 1}, {"kg/kg", "kmol/kmol"}},        {{15, 7}, {"kJ/kmol/K"}},
    };
    for (const auto& [pair, unit] : kKnown) EXPECT_EQ(units[pair], unit) << pair.first << "," << pair.second;
}

}  // namespace
