// The library driven from eight threads at once, each thread the host of runs of its own (its own
// loaded product, recorder log, component lists, structures and routine call log), as a host that
// solves several flowsheets side by side drives it:
// - objects of every exported type made, linked, sized, assigned, both passes over their equations
//   and those of every model they hold, checked and released;
// - the equation systems of types with procedure calls, each thread building its own, their
//   residuals and Jacobians (the routines' derivatives and the procedures' finite differences)
//   evaluated at a series of points.
// The passes over the equations run one at a time (host::EquationPasses), as a host must run them:
// they share the host's last group number. Everything else runs concurrently. Whatever a thread got
// must be what one thread alone got. Built under ThreadSanitizer (scripts/test sanitize), a race
// anywhere in the library, the stand-ins or the driver's steps stops the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "product.h"
#include "routines/routine.h"
#include "protocol.h"
#include "resolve.h"
#include "steady.h"
#include "support.h"

namespace {

using testing_support::HostTest;

constexpr int kThreads = 8;
// Lives of every type per thread.
constexpr int kRounds = 3;

// What a life of a type leaves, compared whole.
struct Life {
    std::string failure;
    std::vector<std::string> registrations, assignments, groups, programs, problems;
    int equations = 0, written = 0;
    int64_t entries = 0;
    bool operator==(const Life&) const = default;
};

// One life as tessel-host check lives it, the models the type holds written and checked too. The
// groups are the type's own, which start at 0; those of the models it holds follow whatever another
// thread's passes handed out, so only their programs are compared.
Life Live(const host::Product& product, const std::string& type, const host::Options& options) {
    Life life;
    try {
        host::Resolver resolver(*product.library, product.exports);   // outlives the subject
        host::Subject subject = product.Make(type);
        if (!subject.model) throw host::Failure(type + ": " + subject.problem);
        QX_ModelType& model = *subject.model;
        const host::Outcome own = host::Run(model, options, &resolver);
        life.registrations = testing_support::Registrations();
        life.assignments = testing_support::Assignments();
        life.groups = testing_support::RegistrationCalls(model);
        life.equations = own.equationCount;
        life.written = own.written;
        life.entries = own.patternEntries;
        for (const host::TreeModel& m : host::WriteSubmodelEquations(model, own)) {
            for (const std::string& p : testing_support::ProgramTexts(*m.model)) life.programs.push_back(m.path + " " + p);
            for (const std::string& p :
                 ztv::CheckModel(*m.model, m.written.equationCount, m.written.written, m.written.patternEntries))
                life.problems.push_back(m.path + ": " + p);
        }
        subject.Release();
        resolver.Release();
    } catch (const host::Failure& e) {
        life.failure = e.what();
    }
    return life;
}

// Runs f(thread) on kThreads threads, started together.
void OnEveryThread(const std::function<void(int)>& f) {
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            f(t);
        });
    for (std::thread& t : threads) t.join();
}

// Each thread's own product: the driver's export table reads lazily, and is one thread's.
std::vector<std::unique_ptr<host::Product>> Products() {
    std::vector<std::unique_ptr<host::Product>> products;
    for (int t = 0; t < kThreads; ++t) products.push_back(std::make_unique<host::Product>(TESSEL_LIBRARY_PATH));
    return products;
}

class Threads : public HostTest {};

TEST_F(Threads, EveryTypeLivesOnEightThreadsAtOnceAsOnOne) {
    host::Product alone(TESSEL_LIBRARY_PATH);
    std::vector<std::string> types = alone.Types();
    const std::vector<std::string>& ports = alone.Ports();
    types.insert(types.end(), ports.begin(), ports.end());
    ASSERT_GE(types.size(), 20u);
    const host::Options options{std::string("A,B,C"), {}, 0};
    std::vector<Life> clean;
    for (const std::string& type : types) {
        clean.push_back(Live(alone, type, options));
        EXPECT_EQ(clean.back().failure, "") << type;
        EXPECT_THAT(clean.back().problems, ::testing::IsEmpty()) << type;
    }

    // Every thread lives every type, each starting at its own place in the list: at any moment some
    // threads share a type and most do not.
    const auto products = Products();
    std::vector<std::vector<std::string>> differ(kThreads);
    OnEveryThread([&](int t) {
        const size_t n = types.size(), from = size_t(t) * n / kThreads;
        for (size_t k = 0; k < n * kRounds; ++k) {
            const size_t at = (from + k) % n;
            if (!(Live(*products[size_t(t)], types[at], options) == clean[at])) differ[size_t(t)].push_back(types[at]);
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_THAT(differ[size_t(t)], ::testing::IsEmpty()) << "thread " << t;
    std::printf("%zu types, %d threads, %zu lives each\n", types.size(), kThreads, types.size() * kRounds);
}

// Residuals and Jacobian entries at a series of points; a failed evaluation keeps the problem.
struct Evaluation {
    std::vector<double> residuals, jacobian;
    std::string problem;
    bool operator==(const Evaluation&) const = default;
};

// The property routines' log of the calls the calling thread made.
routines::Log& PropertyCalls() {
    std::string error;
    void* symbol = ztv::FindRoutineSymbol("jqp", "RoutineCallLog", &error);
    if (!symbol) throw std::runtime_error(error);
    return *reinterpret_cast<routines::Log* (*)()>(symbol)();
}

struct SystemCase {
    std::string type, components;
    std::vector<std::string> sets;
};

// The system built as solve builds it, then evaluated at its start and at points moved off it, one
// after another as a solver moves (the procedures call their routines only for inputs that changed).
// The last evaluation holds the number of property routine calls the thread made.
std::vector<Evaluation> Evaluate(const host::Product& product, const SystemCase& c, int points) try {
    PropertyCalls().Clear();
    host::Options options;
    options.components = c.components;
    options.sets = c.sets;
    host::SteadyState steady(product, c.type, options);
    host::EquationSystem& s = steady.System();
    std::vector<double> start(s.Columns());
    s.Values(start.data());
    std::vector<Evaluation> out;
    for (int k = 0; k < points; ++k) {
        std::vector<double> x = start;
        for (size_t col = 0; col < x.size(); ++col)
            if ((col + size_t(k)) % 3 == 0) x[col] *= 1.0 + 1e-3 * k;
        s.SetValues(x.data());
        Evaluation e;
        e.residuals.resize(s.Rows());
        e.jacobian.resize(s.RowIndices().size());
        if (!s.Residuals(e.residuals.data()) || !s.Jacobian(e.jacobian.data())) e.problem = s.Problem();
        out.push_back(std::move(e));
    }
    out.push_back(Evaluation{{}, {}, std::to_string(PropertyCalls().total) + " property calls"});
    return out;
} catch (const host::Failure& e) {
    return {Evaluation{{}, {}, e.what()}};
}

TEST_F(Threads, ProcedureResidualsAndJacobiansOnEightThreadsAsOnOne) {
    // The flash with the routines' derivatives, the smooth flash and the procedure flash by finite
    // differences, and the material stream with its property submodels.
    const SystemCase cases[] = {
        {"PROPS_FLASH2", "BENZENE,TOLUENE",
         {"T.SPEC=4", "T=95", "P.SPEC=4", "Z(\"BENZENE\").SPEC=4", "Z(\"TOLUENE\").SPEC=4", "X(\"BENZENE\")=0.3",
          "Y(\"BENZENE\")=0.7", "VF=0.3", "VFACTOR=0.1", "LFACTOR=0.2"}},
        {"PROPS_FLASH2", "BENZENE,TOLUENE,ETHANOL",
         {"FLASHBASIS=SmoothEquation", "T=95", "P.SPEC=4", "Z(\"BENZENE\").SPEC=4", "Z(\"TOLUENE\").SPEC=4",
          "Z(\"ETHANOL\").SPEC=4", "H.SPEC=4", "VF=0.3"}},
        {"PROPS_FLASH2", "BENZENE,TOLUENE", {"FLASHBASIS=Procedure", "T.SPEC=4", "P.SPEC=4"}},
        {"MATERIALSTREAM", "BENZENE,TOLUENE", {}},
    };
    constexpr int kCases = int(std::size(cases)), kPoints = 16;
    host::Product alone(TESSEL_LIBRARY_PATH);
    std::vector<std::vector<Evaluation>> clean;
    for (const SystemCase& c : cases) {
        clean.push_back(Evaluate(alone, c, kPoints));
        EXPECT_NE(clean.back().back().problem, "0 property calls") << c.type;
        for (size_t k = 0; k + 1 < clean.back().size(); ++k) {
            const Evaluation& e = clean.back()[k];
            EXPECT_EQ(e.problem, "") << c.type;
            EXPECT_TRUE(std::all_of(e.jacobian.begin(), e.jacobian.end(), [](double v) { return std::isfinite(v); }));
        }
    }

    // Two threads on each case, each with a system of its own.
    const auto products = Products();
    std::vector<std::vector<Evaluation>> got(kThreads);
    OnEveryThread([&](int t) { got[size_t(t)] = Evaluate(*products[size_t(t)], cases[t % kCases], kPoints); });
    size_t rows = 0, entries = 0;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(got[size_t(t)] == clean[size_t(t % kCases)]) << "thread " << t;
        for (const Evaluation& e : got[size_t(t)]) rows += e.residuals.size(), entries += e.jacobian.size();
    }
    std::printf("%d systems on %d threads, %d points each: %zu residuals, %zu Jacobian entries\n", kThreads, kThreads,
                kPoints, rows, entries);
}

}  // namespace
