// String parameter types: default texts, valid sets in stored order, and what the host takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support.h"
#include "type_tables.h"

namespace {

using testing_support::HostTest;
using type_tables::MakeAs;
using Texts = std::vector<std::string>;

class StringParameters : public HostTest {};

std::vector<const type_tables::Type*> All() { return type_tables::TypesOf(type_tables::StringParameter()); }

Texts Members(const QX_Value* valid) {
    Texts out;
    for (const KWValue::Member& m : valid->set()->members()) out.push_back(m.text);
    return out;
}

struct Row {
    const char* type;
    const char* value;   // null: no default of its own
    Texts valid;
};

const Row kRows[] = {
    {"QX_ACTIONTYPE_ONOFFCONTROL", "Direct", {"Direct", "Reverse"}},
    {"QX_FLASHMODE", "Equation",
     {"Equation", "Procedure", "ProcedurePH", "ProcedurePV", "ProcedureTV", "SmoothEquation"}},
    {"QX_FEEDSPECTYPE_MATERIALSTREAM", " ", {" ", "PV", "PVm", "TP", "TV", "TVm"}},
    {"QX_FEEDSPECTYPE_POLYMERSTREAM", " ", {" ", "PV", "PVm", "TP", "TV", "TVm"}},
    {"QX_CUSTOMVARPHASEPARAM_CUSTOMVARSTRUCT", "", {"", "Liquid", "Liquid+Solid", "Liquid1", "Liquid2", "Vapor"}},
    {"QX_POLKINETICSTYPE", "Free-Radical", {"", "Free-Radical", "Zeigler Natta"}},
    {"QX_KLLSPECTYPE_PROPS_LLE", "Property method", {"KLL correlation", "Property method", "Property method, rigorous"}},
    {"QX_EXPORTFLASHTYPE", "Pressure & enthalpy",
     {"Do not flash stream", "Pressure & enthalpy", "Pressure & vapor fraction", "Temperature & enthalpy",
      "Temperature & pressure", "Temperature & vapor fraction"}},
    {"QX_FRICTIONTYPE", "Beggs-Brill",
     {"Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Dukler", "Ergun", "Hagedorn-Brown", "VELK", "Lockhart-Martinelli",
      "Orkiszewski", "Slack"}},
    {"QX_HOLDUPTYPE", "Beggs-Brill",
     {"Angel-Welchon-Ros", "Beggs-Brill", "Darcy", "Eaton", "Flanigan", "Hagedorn-Brown", "Hoogendorn", "VELK",
      "Hughmark", "Lockhart-Martinelli", "Orkiszewski", "Rouhani", "Slack"}},
    {"QX_PRESUNITDEF", "N/sqm",
     {"atm", "atmg", "bar", "barg", "in-water", "kg/sqcm", "kg/sqcmg", "kPa", "lbf/sqft", "mbar", "mm-water", "mmHg",
      "N/sqm", "psi", "psig", "torr"}},
    {"QX_LOGICGATYPE_LOGICGATE", "AND",
     {"AND", "Latch", "NAND", "NOR", "NOT", "OffDelay", "OnDelay", "OR", "XNOR", "XOR"}},
    {"QX_CUSTOMVARTYPEPARAM_CUSTOMVARSTRUCT", "Reaction Parameter",
     {"Catalyst Mass", "Concentration", "Cross Area", "Fugacity", "Holdup Volume", "Intermediate Variable",
      "Mass Concentration", "Mass Flowrate", "Mass Fraction", "Molality", "Molarity", "Mole Flowrate", "Mole Fraction",
      "Mole-Gamma", "Partial Pressure", "pH", "Pressure", "Reaction Parameter", "Saturation Pressure", "Temperature",
      "Time", "True Molar Concentration", "Volume Flowrate"}},
    {"QX_RATEUNITCATWTDEF", "kmol/kg-s", {"kmol/kg-hr", "kmol/kg-s", "lbmol/lb-hr", "mol/gm-s"}},
    {"QX_ONOFF", "Off", {"Off", "On"}},
    {"QX_YESNOHIDE", "Yes", {"Hide", "No", "Yes"}},
    {"QX_VALIDFWPHASETYPE", "Vapor-Liquid",
     {"Liquid-FreeWater", "Liquid-Only", "Solid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid",
      "Vapor-Only"}},
    {"QX_PASSTHROUGHVAL_POLYMERSTREAM", "Normal", {"Cut", "Normal", "Tear_ForwardP", "Tear_ReverseP"}},
    {"QX_ZELRXNTYPE", "Homogeneous", {"Heterogeneous", "Homogeneous"}},
    {"QX_COMPONENTS", nullptr, {}},
};

TEST_F(StringParameters, TypesAnswerTheirRows) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.type);
        auto p = MakeAs<QX_STRINGPARAMETER>(r.type);
        QX_Value* value = p->QX_DefaultVALUE();
        if (r.value) {
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->kind(), QX_ValueKind::Text);
            ASSERT_NE(value->text(), nullptr) << "the empty text is not a null text";
            EXPECT_EQ(std::string(value->text()), r.value);
        } else {
            EXPECT_EQ(value, nullptr) << "the host's own default";
        }
        QX_Value* valid = p->QX_DefaultVALID();
        ASSERT_NE(valid, nullptr);
        EXPECT_EQ(valid->kind(), QX_ValueKind::Set);
        EXPECT_EQ(Members(valid), r.valid);
    }
}

TEST_F(StringParameters, TheHostTakesTheDefaultAndTheValidSet) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.type);
        auto p = MakeAs<QX_STRINGPARAMETER>(r.type);
        if (r.value) {
            ASSERT_NE(p->v(), nullptr);
            EXPECT_EQ(std::string(p->v()), r.value);
        } else {
            EXPECT_EQ(p->v(), nullptr);
        }
        Texts adopted;
        for (const KWValue::Member& m : p->Valid().members()) adopted.push_back(m.text);
        EXPECT_EQ(adopted, r.valid);
    }
}

TEST_F(StringParameters, FiveTypesHaveTheEmptySetAndNoDefault) {
    std::set<std::string> withoutDefault;
    for (const type_tables::Type* t : All()) {
        auto p = MakeAs<QX_STRINGPARAMETER>(t->name, false);
        if (p->QX_DefaultVALUE()) continue;
        withoutDefault.insert(t->name);
        EXPECT_EQ(p->QX_DefaultVALID()->set()->SetSize(), 0) << t->name;
    }
    EXPECT_EQ(All().size() - withoutDefault.size(), 86u);
    EXPECT_EQ(withoutDefault, (std::set<std::string>{"QX_COMPONENTS", "QX_CUSTOMVARCOMPPARAM_CUSTOMVARSTRUCT",
                                                     "QX_SOLVENTTYPE_MATERIALSTREAM", "QX_SOLVENTTYPE_POLYMERSTREAM",
                                                     "QX_SUBSTREAMNAMESTYPE"}));
}

bool AllowedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string(" &+,/-_").find(c) != std::string::npos;
}

TEST_F(StringParameters, ValidSetsAreWellFormedAndHoldTheDefault) {
    size_t longest = 0;
    std::string longestText;
    for (const type_tables::Type* t : All()) {
        SCOPED_TRACE(t->name);
        auto p = MakeAs<QX_STRINGPARAMETER>(t->name, false);
        Texts valid = Members(p->QX_DefaultVALID());
        if (!valid.empty()) {
            EXPECT_GE(valid.size(), 2u);
            EXPECT_LE(valid.size(), 23u);
        }
        for (size_t i = 0; i < valid.size(); ++i) {
            for (char c : valid[i]) EXPECT_TRUE(AllowedCharacter(c)) << "'" << valid[i] << "'";
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE(KWValue::CompareCI(valid[i].c_str(), valid[j].c_str()), 0) << valid[i];
            if (valid[i].size() > longest) longest = valid[i].size(), longestText = valid[i];
        }
        if (QX_Value* value = p->QX_DefaultVALUE()) {
            // Exactly as listed: the host may compare without regard to case, the table does not.
            EXPECT_NE(std::find(valid.begin(), valid.end(), std::string(value->text())), valid.end())
                << "'" << value->text() << "'";
        }
    }
    EXPECT_EQ(longestText, "Temperature & vapor fraction");
    EXPECT_EQ(longest, 28u);
}

TEST_F(StringParameters, TypesOfEqualContentKeepSeparateStatics) {
    // Group the types by default and valid set, as the host would see them.
    std::map<std::pair<std::string, Texts>, std::set<std::string>> byContent;
    for (const type_tables::Type* t : All()) {
        auto p = MakeAs<QX_STRINGPARAMETER>(t->name, false);
        QX_Value* value = p->QX_DefaultVALUE();
        byContent[{value ? std::string("=") + value->text() : "none", Members(p->QX_DefaultVALID())}].insert(t->name);
    }
    std::set<std::set<std::string>> shared;
    for (const auto& [content, names] : byContent)
        if (names.size() > 1) shared.insert(names);
    using Group = std::set<std::string>;
    EXPECT_EQ(shared,
              (std::set<Group>{
                  {"QX_STATUSTYPE", "QX_STATUSTYPE_CHEMISTRY", "QX_RXNSTATUSDEF", "QX_ZELRXNSTATUS"},
                  {"QX_PHASETYPE_ZELRXNRATE", "QX_PHASETYPE_ZELRXNRATECUSTOM", "QX_PHASETYPE_ZELPLUGRXNRATE",
                   "QX_PHASETYPE_ZELPLUGRXNRATECUSTOM", "QX_RXNPHASEDEF"},
                  {"QX_COMPONENTS", "QX_CUSTOMVARCOMPPARAM_CUSTOMVARSTRUCT", "QX_SOLVENTTYPE_MATERIALSTREAM",
                   "QX_SOLVENTTYPE_POLYMERSTREAM", "QX_SUBSTREAMNAMESTYPE"},
                  {"QX_COMPBASISVAL_MATERIALSTREAM", "QX_COMPBASISVAL_POLYMERSTREAM"},
                  {"QX_FEEDSPECTYPE_MATERIALSTREAM", "QX_FEEDSPECTYPE_POLYMERSTREAM"},
                  {"QX_FLOWBASISVAL_MATERIALSTREAM", "QX_FLOWBASISVAL_POLYMERSTREAM"},
                  {"QX_PASSTHROUGHVAL_MATERIALSTREAM", "QX_PASSTHROUGHVAL_POLYMERSTREAM"},
                  {"QX_KLLBASISTYPE_PROPS_LLE", "QX_KLLBASISTYPE_PROPS_LLE_EXT"},
                  {"QX_KLLSPECTYPE_PROPS_LLE", "QX_KLLSPECTYPE_PROPS_LLE_EXT"},
                  {"QX_FLOODINGCALCMETHOD", "QX_TRAYFLOODINGCALCMETHOD"},
              }));

    QX_STATUSTYPE status;
    QX_ZELRXNSTATUS reaction;
    EXPECT_NE(status.QX_DefaultVALID(), reaction.QX_DefaultVALID());
    EXPECT_NE(status.QX_DefaultVALUE(), reaction.QX_DefaultVALUE());
    EXPECT_NE(status.QX_DefaultVALID()->set(), reaction.QX_DefaultVALID()->set());
    EXPECT_EQ(*status.QX_DefaultVALID()->set(), *reaction.QX_DefaultVALID()->set());
    QX_ONOFF onOff;
    EXPECT_EQ(*onOff.QX_DefaultVALID()->set(), *status.QX_DefaultVALID()->set());
    EXPECT_STREQ(onOff.QX_DefaultVALUE()->text(), "Off");
}

TEST_F(StringParameters, TheValidDefaultRefersToItsOwnSet) {
    QX_FLASHMODE a, b;
    QX_Value* valid = a.QX_DefaultVALID();
    EXPECT_EQ(valid, b.QX_DefaultVALID());
    EXPECT_EQ(valid->second(), 0u);
    // The set it refers to lives as long as the default: the same object on every call.
    EXPECT_EQ(valid->set(), b.QX_DefaultVALID()->set());
    EXPECT_EQ(valid->set()->kind(), KWValue::Kind::Set);
}

}  // namespace
