// Every variable and parameter type, listed from the library's own tables, for the checks that
// must hold across all of them. Expected values never come from here: tests type those in.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tessel/types/types.h"

namespace type_tables {

// One default operation of a kind, called on an object of that kind.
struct Operation {
    const char* name;                       // "VALUE", "LOWER", ...: the part after QX_Default
    QX_Value* (*call)(const QX_VarParam&);
    QX_ValueKind form;                      // the kind of value an override holds
};

struct Kind {
    const char* name;
    const char* initialiser;                // the host class whose InitializeSystemAttributes runs
    const char* (*hostId)();
    std::vector<Operation> operations;
};

const Kind& RealVariable();
const Kind& RealParameter();
const Kind& IntegerParameter();
const Kind& StringParameter();

struct Type {
    const char* name;
    const char* parent;                     // the direct base, as the table names it
    const Kind* kind;
    QX_VarParam* (*make)(bool initialise);
    const char* (*containerId)();
    QX_VarParam* (*dereference)(QX_VarParam&);   // operator* of the type
};

using Object = std::unique_ptr<QX_VarParam>;

const std::vector<Type>& AllTypes();
std::vector<const Type*> TypesOf(const Kind& kind);
// Null when the library has no type of that name.
const Type* Find(const std::string& name);
Object Make(const std::string& name, bool initialise = true);
const Operation& OperationOf(const Kind& kind, const std::string& name);

template <class T>
std::unique_ptr<T> MakeAs(const std::string& name, bool initialise = true) {
    return std::unique_ptr<T>(static_cast<T*>(Make(name, initialise).release()));
}

// Checks of one default against a value typed in by a test; a null want means the host answers.
void ExpectNumber(const QX_Value* got, std::optional<double> want, const char* what);
void ExpectText(const QX_Value* got, const char* want, const char* what);

// What a real variable or real parameter answers, inherited answers included; nullopt and null
// where the host answers.
struct RealAnswers {
    std::optional<double> value, lower, upper;
    const char* quantity;
    const char* unit;
    int row, col;
};

template <class Real>
void ExpectRealAnswers(const Real& object, const RealAnswers& want) {
    ExpectNumber(object.QX_DefaultVALUE(), want.value, "value");
    ExpectNumber(object.QX_DefaultLOWER(), want.lower, "lower");
    ExpectNumber(object.QX_DefaultUPPER(), want.upper, "upper");
    ExpectText(object.QX_DefaultPHYSICALQUANTITY(), want.quantity, "quantity");
    ExpectText(object.QX_DefaultBASEUOMNAME(), want.unit, "unit");
    EXPECT_EQ(object.QX_PQRow(), want.row);
    EXPECT_EQ(object.QX_PQCol(), want.col);
}

// A default's answer, for messages: "null", a number, "\"text\"" or "{a,b}".
std::string Describe(const QX_Value* value);

}  // namespace type_tables
