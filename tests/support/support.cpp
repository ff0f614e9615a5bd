#include "support.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "tessel/base/functions.h"
#include "tessel/procedures/core.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace testing_support {

void* Exported(const std::string& symbol) {
#if defined(_WIN32)
    HMODULE library = GetModuleHandleA("Tessel380_1.dll");
    return library ? reinterpret_cast<void*>(GetProcAddress(library, symbol.c_str())) : nullptr;
#else
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LibraryAllocate), &info) || !info.dli_fname) return nullptr;
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return nullptr;
    void* address = dlsym(library, symbol.c_str());
    dlclose(library);
    return address;
#endif
}

void HostTest::SetUp() {
    ztv::ClearLog();
    ztv::TestHooks() = ztv::Hooks{};
    stratum::TestHooks() = stratum::Hooks{};
    ztv::FailAllocationAfter(0);
    ztv::FailAllocationsFrom(0);
    ztv::ResetAllocationCounters();
    ztv::SetPatternLimit(nullptr);
    QX_ModelType::m_stLastGroup = 0;
    liveAtStart_ = ztv::Allocations().liveBlocks;
}

void HostTest::TearDown() {
    ztv::FailAllocationAfter(0);
    ztv::FailAllocationsFrom(0);
    ztv::TestHooks() = ztv::Hooks{};
    stratum::TestHooks() = stratum::Hooks{};
    EXPECT_EQ(ztv::Allocations().liveBlocks, liveAtStart_) << "blocks left allocated";
    ExpectNoMisreads();
}

void ExpectNoMisreads() {
    EXPECT_THAT(ztv::Recorder().misreads, ::testing::IsEmpty()) << "values read through the wrong accessor";
}

std::vector<std::string> Registrations() {
    std::vector<std::string> out;
    for (const ztv::Registration& r : ztv::Recorder().registrations) {
        std::ostringstream s;
        s << ztv::PathOf(r.owner) << "|" << r.name << "|" << (r.description ? *r.description : "~") << "|" << r.direction
          << "|" << (r.hostPortType ? std::to_string(*r.hostPortType) : "-");
        out.push_back(s.str());
    }
    return out;
}

namespace {
std::string ValueText(const ztv::Assignment& a) {
    switch (a.kind) {
    case QX_ValueKind::Integer: return std::to_string(a.integer);
    case QX_ValueKind::Real: return ztv::RealText(a.real);
    case QX_ValueKind::Bool: return a.logical ? "true" : "false";
    case QX_ValueKind::Text: return a.text ? "\"" + *a.text + "\"" : "null";
    case QX_ValueKind::Spec: return "spec:" + std::to_string(a.integer);
    case QX_ValueKind::Set:
    case QX_ValueKind::Host: {
        std::string s = "{";
        for (const auto& m : a.set.members()) s += (s.size() > 1 ? "," : "") + (m.isInteger ? std::to_string(m.number) : m.text);
        return s + "}";
    }
    }
    return "?";
}
}  // namespace

std::vector<std::string> Assignments() {
    std::vector<std::string> out;
    for (const ztv::Assignment& a : ztv::Recorder().assignments)
        out.push_back(ztv::PathOf(a.target) + "." + a.attribute + "=" + ValueText(a) + "@" + std::to_string(a.ordinal));
    return out;
}

std::vector<std::string> RegistrationCalls(const QX_ModelType& m) {
    std::vector<std::string> out;
    for (const ztv::HostCall& c : m.HostEquations().registration) {
        switch (c.kind) {
        case ztv::HostCall::SetGroupLimits: out.push_back("G" + std::to_string(c.group)); break;
        case ztv::HostCall::AddNonZero: out.push_back("NZ " + ztv::PathOf(c.var())); break;
        case ztv::HostCall::AddNonZeroIter: out.push_back("NZ #" + std::to_string(c.integer)); break;
        case ztv::HostCall::AddConditional: out.push_back("COND"); break;
        default: break;
        }
    }
    return out;
}

std::vector<std::string> WritingCalls(const QX_ModelType& m) {
    std::vector<std::string> out;
    for (const ztv::HostCall& c : m.HostEquations().writing) {
        switch (c.kind) {
        case ztv::HostCall::AddEquation:
            out.push_back("EQ " + c.text() + " " + std::to_string(c.index) + " " + std::to_string(c.group));
            break;
        case ztv::HostCall::AddConditional: out.push_back("COND"); break;
        case ztv::HostCall::AddCondExpress:
            out.push_back("IF " + std::to_string(c.index) + " " + c.text() + " " + std::to_string(c.group));
            break;
        case ztv::HostCall::EndCondExpress: out.push_back("END " + std::to_string(c.index)); break;
        default:
            if (ztv::IsToken(c)) out.push_back(ztv::TokenText(c) + "@" + std::to_string(c.index));
        }
    }
    return out;
}

void ExpectWrittenAsTabled(const QX_ModelType& m, std::span<const tessel::frame::Statement> table,
                           std::set<int>* written) {
    std::optional<int> firstGroup;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        SCOPED_TRACE(e.name);
        // The rows of that name and site: a name may stand in several groups, or at several sites.
        std::vector<const tessel::frame::Statement*> rows;
        for (const tessel::frame::Statement& s : table)
            if ((s.name ? e.name == s.name : e.name == "QX_Eqn" + std::to_string(s.n)) &&
                (e.procedure ? e.site : 0) == s.site)
                rows.push_back(&s);
        ASSERT_FALSE(rows.empty());
        if (!firstGroup) firstGroup = e.group - rows.front()->group;
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const tessel::frame::Statement* s) { return e.group == *firstGroup + s->group; });
        ASSERT_NE(row, rows.end()) << "group " << e.group;
        EXPECT_EQ(e.procedure ? e.torn : 0, (*row)->torn);
        if (written && !(*row)->name) written->insert((*row)->n);
    }
}

size_t CallRows(StatementTable table) {
    return size_t(std::count_if(table.begin(), table.end(), [](const tessel::frame::Statement& s) { return s.site != 0; }));
}

void ExpectCallsTabled(const QX_ModelType& m, const std::vector<StatementTable>& tables,
                       std::set<const tessel::frame::Statement*>* called) {
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations) {
        if (!e.procedure) continue;
        const tessel::frame::Statement* row = nullptr;
        for (StatementTable table : tables)
            for (const tessel::frame::Statement& s : table) {
                const std::string name = s.name ? s.name : "QX_Eqn" + std::to_string(s.n);
                if (s.site == e.site && e.name == name) row = &s;
            }
        ASSERT_NE(row, nullptr) << e.name << " at " << e.site;
        EXPECT_EQ(e.torn, row->torn) << e.name;
        EXPECT_EQ(e.call->HostRecord().mode, row->mode) << e.name;
        if (called) called->insert(row);
    }
}

std::vector<std::string> ProgramTexts(const QX_ModelType& m) {
    std::vector<std::string> out;
    for (const ztv::Equation& e : ztv::ReadPrograms(m.HostEquations()).equations)
        out.push_back(e.name + "@" + std::to_string(e.index) + ": " + ztv::PrefixText(e.program));
    return out;
}

Pass RunEquations(QX_ModelType& m, int lastGroup) {
    Pass p;
    QX_ModelType::m_stLastGroup = lastGroup;
    int registered = ztv::RunSetUpEquations(m);
    std::vector<int64_t> buffer(4096);
    ztv::SetPatternLimit(buffer.data() + buffer.size());
    int64_t* pattern = buffer.data();
    int64_t* pattern2 = nullptr;
    int written = ztv::RunJacPattern(m, pattern, pattern2, nullptr);
    ztv::SetPatternLimit(nullptr);
    p.registered = registered;
    p.written = written;
    p.patternEntries = pattern - buffer.data();
    p.problems = ztv::CheckModel(m, registered, written, p.patternEntries);
    return p;
}

std::vector<std::string> Refusal(QX_ModelType& m, int32_t status, const std::string& type, const std::string& what) {
    std::vector<std::string> out;
    auto lastError = reinterpret_cast<const char* (*)()>(Exported("TesselLastError"));
    if (!lastError) return {"the library exports no TesselLastError"};
    lastError();   // nothing left over from before
    auto expect = [&](const char* pass, int returned, size_t calls) {
        const std::string text = lastError();
        const std::string operation = std::string(pass) + " of " + type + ": ";
        if (returned != status) out.push_back(std::string(pass) + " returned " + std::to_string(returned));
        if (calls) out.push_back(std::string(pass) + " made " + std::to_string(calls) + " host calls");
        if (text.rfind(operation, 0) != 0 || text.find(what) == std::string::npos)
            out.push_back(std::string(pass) + " left the error \"" + text + "\"");
    };
    ztv::ClearLog();
    QX_ModelType::m_stLastGroup = 0;
    const int registered = ztv::RunSetUpEquations(m);
    expect("SetUpEquations", registered, m.HostEquations().registration.size());
    std::vector<int64_t> buffer(64);
    ztv::SetPatternLimit(buffer.data() + buffer.size());
    int64_t* pattern = buffer.data();
    int64_t* pattern2 = nullptr;
    const int written = ztv::RunJacPattern(m, pattern, pattern2, nullptr);
    ztv::SetPatternLimit(nullptr);
    size_t writing = 0;   // the host's own ResetExpressions is the one call a refusing pass still makes
    for (const ztv::HostCall& c : m.HostEquations().writing)
        if (c.kind != ztv::HostCall::ResetExpressions) ++writing;
    expect("JacPattern", written, writing + size_t(pattern - buffer.data()));
    return out;
}

// ---- perturbed calls ----------------------------------------------------------------------------

int PerturbedCalls::Request(QX_ProcedureType& call) {
    ztv::SetUpdateController(this);
    std::vector<double> rows(size_t(std::max(call.HostOutputWords(), 0)) * size_t(call.HostSolverInputs() + 1));
    int position = 0;
    const int status = call.Jacobian(rows.data(), position);
    ztv::SetUpdateController(nullptr);
    return status;
}

std::vector<double> PerturbedCalls::Values() const {
    std::vector<double> out;
    for (const QX_REALVARIABLE* v : m_state) out.push_back(v->Real());
    return out;
}

bool PerturbedCalls::IsActiveVariable(QX_VarParam* v) {
    ++perturbed;
    m_last = v;
    m_lastStart = Values();
    return true;
}

int PerturbedCalls::VariableChanged(QX_VarParam* v, int) {
    changed.insert(v);
    return 0;
}

void PerturbedCalls::ExpectTheLastCallAgainLeavesTheState(QX_ProcedureType& call) {
    ASSERT_NE(m_last, nullptr) << "no perturbed call";
    const std::vector<double> after = Values();
    for (size_t k = 0; k < m_state.size(); ++k) m_state[k]->SetCurrentValue(m_lastStart[k]);
    const double x = m_last->Real();
    double h = 0.0;
    m_last->SetCurrentValue(tessel::procedures::ProcedureCore::Perturbed(x, m_last->QX_LOWERValue(), m_last->QX_UPPERValue(), h));
    std::vector<double> residuals(size_t(std::max(call.HostOutputWords(), 0)));
    int position = 0;
    EXPECT_GE(call.Residuals(residuals.data(), position), 0);
    m_last->SetCurrentValue(x);
    EXPECT_EQ(Values(), after);
}

}  // namespace testing_support
