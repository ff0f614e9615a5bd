// Shared test helpers: a clean host per test, and readers of what the host recorded.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

#include "stratum.h"
#include "tessel/frame/statements.h"
#include "ztvexp.h"
#include "ztvexp/program.h"
#include "ztvexp/recorder.h"

namespace testing_support {

// The address the product library exports under a symbol name; null when it exports none.
void* Exported(const std::string& symbol);

// Clears the recorder, the hooks and the group counter before each test, and checks after it that
// every block the test allocated was returned and that no equation pass the host ran read a value
// through the accessor it does not use.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    uint64_t liveAtStart_ = 0;
};
// Fails the running test when an equation pass the host ran on this thread read a value through the
// accessor the pass does not use.
void ExpectNoMisreads();

// Registrations as "owner|name|description|direction|hostPortType" ("~" for null description,
// "-" for no host port type); owner and name are host paths.
std::vector<std::string> Registrations();
// Assignments as "target.ATTRIBUTE=value@ordinal" (value text: 3600, 0.25, spec:4, true, "t", {a,b}).
std::vector<std::string> Assignments();
// The registration pass of a model as "G<group>" and "NZ <path>" and "COND" entries.
std::vector<std::string> RegistrationCalls(const QX_ModelType& m);
// The writing pass as "EQ <name> <index> <group>", tokens, "COND", "IF <first> <name> <depth>", "END <index>".
std::vector<std::string> WritingCalls(const QX_ModelType& m);
// The programs, one per equation: "<name>@<index>: <prefix tokens>".
std::vector<std::string> ProgramTexts(const QX_ModelType& m);

// Every equation the model wrote as its type's statement table says: named as a row ("QX_Eqn<n>"
// for a row of number n, else the row's name), in the row's group past the model's first (one first
// for all), a call with the row's site id and torn flag. The numbers met go into written, when given.
void ExpectWrittenAsTabled(const QX_ModelType& m, std::span<const tessel::frame::Statement> table,
                           std::set<int>* written = nullptr);

// Every procedure call the model wrote is a row of one of its tables (a base's table first): under
// the row's name (or "QX_Eqn<n>"), at the row's site, with its torn flag and mode. The rows met go
// into called, when given; the equations that are no calls are not looked at.
using StatementTable = std::span<const tessel::frame::Statement>;
void ExpectCallsTabled(const QX_ModelType& m, const std::vector<StatementTable>& tables,
                       std::set<const tessel::frame::Statement*>* called = nullptr);
// The rows of a table that are procedure calls (those with a site id).
size_t CallRows(StatementTable table);

// Both passes of a model its data leave unable to write an equation: each must return `status`,
// register and write nothing, and leave "SetUpEquations of TYPE: <what>" (then "JacPattern of ...")
// for TesselLastError, `what` a part of the text. Returns what went otherwise; empty when all held.
std::vector<std::string> Refusal(QX_ModelType& m, int32_t status, const std::string& type, const std::string& what);

// Runs SetUpEquations and JacPattern with a pattern buffer; returns the checker's findings.
struct Pass {
    int registered = 0;
    int written = 0;
    int64_t patternEntries = 0;
    std::vector<std::string> problems;
};
Pass RunEquations(QX_ModelType& m, int lastGroup = 0);

// A Jacobian request of a procedure heard as the host's update controller hears it: the finite
// differences ask it about each solver input just before that input's perturbed call, and each
// write-back tells it of the variables it changed. It keeps the state of `state` and the perturbed
// input as the last perturbed call began.
class PerturbedCalls : public QX_IncrementalUpdate {
public:
    explicit PerturbedCalls(std::vector<QX_REALVARIABLE*> state) : m_state(std::move(state)) {}
    // Runs the request with this controller set; returns its status.
    int Request(QX_ProcedureType& call);
    // Each perturbed call is an ordinary residual call: the state the request left is what that
    // call, made again as a residual request from where the last one began, leaves once its perturbed
    // input is set back.
    void ExpectTheLastCallAgainLeavesTheState(QX_ProcedureType& call);
    // The values of the state now.
    std::vector<double> Values() const;
    int perturbed = 0;                        // perturbed calls asked about
    std::set<const QX_VarParam*> changed;     // the variables the write-backs changed

    bool IsActiveVariable(QX_VarParam* v) override;
    int VariableChanged(QX_VarParam* v, int reason) override;

private:
    std::vector<QX_REALVARIABLE*> m_state;
    std::vector<double> m_lastStart;
    QX_VarParam* m_last = nullptr;
};

}  // namespace testing_support
