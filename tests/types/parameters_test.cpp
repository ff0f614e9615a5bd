// Real and integer parameter types: every override, and what the host takes from them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support.h"
#include "type_tables.h"

namespace {

using testing_support::HostTest;
using type_tables::MakeAs;

class Parameters : public HostTest {};

struct RealRow {
    const char* type;
    const char* description;   // null: the host's
    type_tables::RealAnswers answers;
};

const RealRow kRealRows[] = {
    {"QX_TIMESCALERPARAMETER", "Seconds per model time unit", {3600, 1e-9, 1e9, nullptr, nullptr, 0, 0}},
    {"QX_FLASHSMOOTHTOL", nullptr, {1e-6, 0, 0.1, nullptr, nullptr, 0, 0}},
    {"QX_CPMASSPARAM", nullptr, {1, 1e-30, 1e10, "MassHeatCapacity", "kJ/kg/K", 49, 6}},
};

TEST_F(Parameters, RealParametersAnswerTheirColumnsAndTheHostTakesThem) {
    for (const RealRow& r : kRealRows) {
        SCOPED_TRACE(r.type);
        auto p = MakeAs<QX_REALPARAMETER>(r.type);
        EXPECT_STREQ(p->QX_DefaultDESCRIPTION(), r.description);
        type_tables::ExpectRealAnswers(*p, r.answers);
        // Never overridden: the host's own.
        EXPECT_EQ(p->QX_DefaultTAG(), nullptr);
        EXPECT_EQ(p->QX_DefaultUNITS(), nullptr);
        EXPECT_EQ(p->QX_DefaultINTEGERPHYSICALQUANTITY(), nullptr);

        const type_tables::RealAnswers& a = r.answers;
        EXPECT_EQ(p->v(), *a.value);
        EXPECT_EQ(p->Lower(), *a.lower);
        EXPECT_EQ(p->Upper(), *a.upper);
        EXPECT_EQ(p->PhysicalQuantity(), a.quantity ? a.quantity : "");
        EXPECT_EQ(p->BaseUnit(), a.unit ? a.unit : "");
        EXPECT_STREQ(p->HostDescription(), r.description);
    }
}

TEST_F(Parameters, TheDescriptionIsAPlainConstant) {
    QX_TIMESCALERPARAMETER a, b;
    EXPECT_EQ(a.QX_DefaultDESCRIPTION(), b.QX_DefaultDESCRIPTION());
    EXPECT_EQ(a.QX_DefaultDESCRIPTION(), a.QX_DefaultDESCRIPTION());
}

TEST_F(Parameters, TheIntegerParameterHoldsTheIntegerZero) {
    QX_INTEGERPARAMETER0_ZELRXNBASECFG n;
    QX_Value* value = n.QX_DefaultVALUE();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->kind(), QX_ValueKind::Integer) << "the integer form, not the number 0";
    EXPECT_EQ(value->integer(), 0);
    EXPECT_EQ(n.QX_DefaultLOWER(), nullptr);
    EXPECT_EQ(n.QX_DefaultUPPER(), nullptr);
    EXPECT_EQ(n.QX_DefaultTAG(), nullptr);
    EXPECT_EQ(n.v(), 0);
    ASSERT_EQ(ztv::Recorder().initialisations.size(), 1u);
    EXPECT_EQ(ztv::Recorder().initialisations[0].initialiser, "QX_INTEGERPARAMETER");
    // Where the type gives no value, the host's own is 1.
    EXPECT_EQ(QX_INTEGERPARAMETER(true).v(), 1);
}

TEST_F(Parameters, OnlyTheTimeScalerHasADescription) {
    for (const type_tables::Type& t : type_tables::AllTypes()) {
        type_tables::Object object(t.make(false));
        const char* description = object->QX_DefaultDESCRIPTION();
        if (std::string(t.name) == "QX_TIMESCALERPARAMETER") EXPECT_STREQ(description, "Seconds per model time unit");
        else EXPECT_EQ(description, nullptr) << t.name;
    }
}

}  // namespace
