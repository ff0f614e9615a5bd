// tessel-host run as a user runs it: the built program in a child process, no shell in between.
#include "driver.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host_test {

namespace {

// The text as the program wrote it; on Windows its line ends, CR LF, read as LF.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

#if defined(_WIN32)
// One argument of a command line, quoted so that the child's C runtime reads it back unchanged.
std::string Quoted(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

// Runs the program, stdin empty, stdout and stderr into the files; its exit status.
int Spawn(const std::vector<std::string>& all, const std::filesystem::path& outPath, const std::filesystem::path& errPath,
          std::string& why) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto open = [&](const std::filesystem::path& path, DWORD access, DWORD disposition) {
        return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE in = open("NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = open(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = open(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    int status = -1;
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        std::string commandLine;
        for (const std::string& a : all) commandLine += (commandLine.empty() ? "" : " ") + Quoted(a);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(all[0].c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &process)) {
            WaitForSingleObject(process.hProcess, INFINITE);
            // A crash shows as its exception code, a status no exit of the driver gives.
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code)) status = int(code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        } else {
            why = "CreateProcess error " + std::to_string(GetLastError());
        }
    } else {
        why = "CreateFile error " + std::to_string(GetLastError());
    }
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return status;
}
#else
// Runs the program, stdin empty, stdout and stderr into the files; its exit status.
int Spawn(const std::vector<std::string>& all, const std::filesystem::path& outPath, const std::filesystem::path& errPath,
          std::string& why) {
    std::vector<std::string> args = all;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int run = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A crash shows as a status no exit can give.
        run = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    } else {
        why = "posix_spawn failed";
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}
#endif

}  // namespace

void QuietNotices(bool quiet) {
#ifdef _WIN32
    _putenv_s("TESSEL_QUIET_NOTICES", quiet ? "1" : "0");
#else
    setenv("TESSEL_QUIET_NOTICES", quiet ? "1" : "0", 1);
#endif
}

namespace {
[[maybe_unused]] const bool kQuietByDefault = (QuietNotices(true), true);
}  // namespace

std::string ProcessTag() {
#if defined(_WIN32)
    return std::to_string(GetCurrentProcessId());
#else
    return std::to_string(getpid());
#endif
}

namespace {

// A fresh name per run: on Windows a file just removed may still be pending deletion and refuse to
// be made again.
std::filesystem::path Scratch(const std::string& suffix) {
    static int runs = 0;
    return std::filesystem::temp_directory_path() /
           ("tessel-host-test-" + ProcessTag() + "-" + std::to_string(++runs) + suffix);
}

}  // namespace

Result Host(const std::vector<std::string>& args) {
    const auto outPath = Scratch(".out"), errPath = Scratch(".err");

    std::vector<std::string> all{TESSEL_HOST_PATH};
    all.insert(all.end(), args.begin(), args.end());
    Result run;
    std::string why;
    // A driver that could not even be started (wine now and then refuses a CreateProcess under load)
    // is started again; what a started driver did is never retried.
    for (int attempt = 0; attempt < 3 && run.status == -1; ++attempt) run.status = Spawn(all, outPath, errPath, why);
    if (run.status != -1) {
        run.out = ReadAll(outPath);
        run.err = ReadAll(errPath);
    } else {
        run.err = "could not run " + all[0] + ": " + why;
    }
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

std::vector<Result> Hosts(const std::vector<std::vector<std::string>>& runs) {
    const auto batchPath = Scratch(".batch");
    {
        std::ofstream batch(batchPath, std::ios::binary);
        for (const std::vector<std::string>& args : runs) {
            std::string line;
            for (const std::string& a : args) line += (line.empty() ? "" : "\t") + a;
            batch << line << "\n";
        }
    }
    const Result whole = Host({"batch", batchPath.string()});
    std::filesystem::remove(batchPath);

    // Each run's output ends with the separator: on stdout followed by its status and a line end,
    // on stderr by a line end.
    std::vector<Result> out(runs.size());
    size_t o = 0, e = 0;
    for (Result& run : out) {
        const size_t outEnd = whole.out.find('\x1e', o), errEnd = whole.err.find('\x1e', e);
        if (outEnd == std::string::npos || errEnd == std::string::npos) {
            run.out = whole.out.substr(std::min(o, whole.out.size()));
            run.err = whole.err.substr(std::min(e, whole.err.size())) + "the batch ended before this run finished (status " +
                      std::to_string(whole.status) + ")";
            o = whole.out.size();
            e = whole.err.size();
            continue;
        }
        const size_t statusEnd = whole.out.find('\n', outEnd);
        run.out = whole.out.substr(o, outEnd - o);
        run.err = whole.err.substr(e, errEnd - e);
        run.status = std::stoi(whole.out.substr(outEnd + 1, statusEnd - outEnd - 1));
        o = statusEnd + 1;
        e = whole.err.find('\n', errEnd) + 1;
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace host_test
