// A long batch of solves of one type in one tessel-host: the driver's peak memory after 100 and after
// 1,000 solves, read from the system, and the growth between them, which should be no more than a
// small constant (what a run records is released with it). The local property mode fits a data set
// each solve. Counters: peak100_MB, peak1000_MB, growth_MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Solved {
    const char* name;
    std::vector<std::string> args;
};

// A feed of benzene and toluene, half and half, at 95 C and 1.01325 bar, fixed.
std::vector<std::string> Flash(const char* type, std::vector<std::string> more = {}) {
    std::vector<std::string> a = {"solve", type, "--components", "BENZENE,TOLUENE", "--set", "T.SPEC=4", "--set", "T=95",
                                  "--set", "P.SPEC=4", "--set", "P=1.01325"};
    for (const char* c : {"BENZENE", "TOLUENE"})
        a.insert(a.end(), {"--set", "Z(\"" + std::string(c) + "\").SPEC=4", "--set", "Z(\"" + std::string(c) + "\")=0.5"});
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

const std::vector<Solved>& Cases() {
    static const std::vector<Solved> cases = {
        {"PROPS_FLASH2", Flash("PROPS_FLASH2")},
        {"PROPS_FLASH2 local", Flash("PROPS_FLASH2", {"--set", "PROPMODE=Local"})},
        {"PROPS_FLASH3_EXT", Flash("PROPS_FLASH3_EXT")},
    };
    return cases;
}

// The driver's peak resident size in MB over a batch of `lines` runs of args; negative when a run
// failed.
double PeakMB(const std::vector<std::string>& args, int lines) {
    const auto base = std::filesystem::temp_directory_path() / ("tessel-batch-bench-" + std::to_string(getpid()));
    const std::string batch = base.string() + ".batch", out = base.string() + ".out";
    {
        std::string line;
        for (const std::string& a : args) line += (line.empty() ? "" : "\t") + a;
        std::ofstream file(batch, std::ios::trunc);
        for (int i = 0; i < lines; ++i) file << line << "\n";
    }
    std::string program = TESSEL_HOST_PATH, command = "batch", file = batch;
    char* argv[] = {program.data(), command.data(), file.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    double peak = -1.0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        std::ifstream in(out, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Every record ends with the separator and status 0.
        size_t solved = 0;
        for (size_t at = text.find("\x1e" "0\n"); at != std::string::npos; at = text.find("\x1e" "0\n", at + 1)) ++solved;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && solved == size_t(lines)) peak = double(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove(batch);
    std::filesystem::remove(out);
    return peak;
}

void BatchOfSolves(benchmark::State& state) {
    const Solved& c = Cases()[size_t(state.range(0))];
    state.SetLabel(c.name);
    double few = 0, many = 0;
    for (auto _ : state) {
        few = PeakMB(c.args, 100);
        many = PeakMB(c.args, 1000);
    }
    if (few < 0 || many < 0) {
        state.SkipWithError("a solve of the batch failed");
        return;
    }
    state.counters["peak100_MB"] = few;
    state.counters["peak1000_MB"] = many;
    state.counters["growth_MB"] = many - few;
}
BENCHMARK(BatchOfSolves)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
