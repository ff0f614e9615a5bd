// Expression programs as the host reads them: parsing, checking and evaluation.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "ztvexp/export.h"
#include "ztvexp/model.h"

namespace ztv {

// Operands of an operator: 0, 1 or 2, or -1 for a list closed by EndList; -2 for an unknown value.
ZTVEXP_API int Arity(int op);
ZTVEXP_API const char* OperatorName(int op);   // "Subtract", ..., "Op17"; null for unknown values
ZTVEXP_API bool IsToken(const HostCall& call);

// One program (or condition): its tokens in call order.
struct Program {
    std::vector<const HostCall*> tokens;
};

struct Equation {
    int32_t index = 0;
    std::string name;
    int32_t group = 0;
    int alternative = 0;            // 0 for the first registration of the index, then 1, 2 ...
    bool procedure = false;
    // A procedure equation: its procedure, the output value it is the residual of (from 0) and its
    // label; its program holds the output variable's term, then the solver inputs' terms.
    const QX_ProcedureType* call = nullptr;
    int32_t output = -1;
    std::string label;
    int32_t site = 0;   // the call's site identifier
    int32_t torn = 0;   // its torn flag
    Program program;
};

struct Condition {
    int32_t first = 0;
    int32_t index = 0;              // the index of EndCondExpress
    std::string name;
    int32_t depth = 0;
    size_t position = 0;            // the equations written before it: its place among them
    Program program;
};

// The equations and conditions written since the last ResetExpressions, in call order.
struct Programs {
    std::vector<Equation> equations;
    std::vector<Condition> conditions;
};
ZTVEXP_API Programs ReadPrograms(const EquationRecord& record);

// Empty when the tokens form exactly one prefix expression that starts with an operator.
ZTVEXP_API std::string ParseError(const Program& program);

// Everything that is wrong with a model's last SetUpEquations and JacPattern, one line each.
// registered: what SetUpEquations returned less its base's count; written: likewise for JacPattern.
ZTVEXP_API std::vector<std::string> CheckModel(const QX_ModelType& model, int registered, int written,
                                               int64_t patternEntries);
// Where the members registered on the object break the member order: simulation globals first, then
// references, each sorted by name without regard to case (folded to lower case). Every class level
// registers after its base in that order, so a global or a reference after other members starts the
// next level: what the registrations show is the order within each run of globals or references.
ZTVEXP_API std::vector<std::string> CheckMemberOrder(const QX_Containable& object);

// The value of a program. Variable terms read the current value of the object; SimulationTime is
// `time`; Delay returns its first operand (no history); Op17 rounds its operand to 0 or 1.
ZTVEXP_API double Evaluate(const Program& program, double time = 0.0);
// The residual of an equation at the current values: its program's value, or for a procedure equation
// the procedure's residual of its output (the routine runs when it must); NaN when that fails.
ZTVEXP_API double Residual(const Equation& equation, double time = 0.0);
// A procedure equation for people: "XINT - KW55IF_spint[1](X)", with the solver inputs as terms.
ZTVEXP_API std::string ProcedureText(const Equation& equation);
// The same, appended to out.
ZTVEXP_API void AppendProcedureText(std::string& out, const Equation& equation);

// Infix text of a program for people: "W - IN_WS.W".
ZTVEXP_API std::string Infix(const Program& program);
// The same, appended to out.
ZTVEXP_API void AppendInfix(std::string& out, const Program& program);
// Prefix token text: "Subtract W IN_WS.W".
ZTVEXP_API std::string PrefixText(const Program& program);
ZTVEXP_API void AppendPrefixText(std::string& out, const Program& program);
// The texts above in storage the calling thread keeps, valid until its next text of a program,
// equation or token: a large model's text is written from there, never copied into a string.
ZTVEXP_API std::string_view InfixView(const Program& program);
ZTVEXP_API std::string_view PrefixView(const Program& program);
// An equation's text: its procedure text for a procedure equation, else its infix text.
ZTVEXP_API std::string_view EquationView(const Equation& equation);
ZTVEXP_API std::string TokenText(const HostCall& token);
// The same, appended to out.
ZTVEXP_API void AppendTokenText(std::string& out, const HostCall& token);
// Shortest round-trip text of a real that always shows it is real: 1.0, 0.05, 1e-35, 3600.0.
ZTVEXP_API std::string RealText(double value);

}  // namespace ztv
