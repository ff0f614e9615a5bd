// tessel-host: loads the model library as the host does and shows what its types give the host.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "describe.h"
#include "loader.h"
#include "protocol.h"
#include "ztvexp/program.h"

namespace {

constexpr int kViolations = 1;
constexpr int kError = 2;

// One line, whatever the message holds.
void PrintError(std::string message) {
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << "tessel-host: " << message << "\n";
}

// The loaded library with the types it exports.
struct Product {
    std::vector<std::string> types;
    std::unique_ptr<host::Library> library;

    explicit Product(const std::string& path)
        : types(host::ListFactoryTypes(path)), library(host::Library::Open(path)) {}

    bool Exports(const std::string& type) const { return std::binary_search(types.begin(), types.end(), type); }

    host::Factory FactoryOf(const std::string& type) const {
        if (!Exports(type)) throw host::Failure("unknown type " + type + " (not exported by " + library->Path() + ")");
        host::Factory factory = library->FindFactory(type);
        if (!factory) throw host::Failure(type + "Factory is listed but cannot be resolved in " + library->Path());
        return factory;
    }
};

int List(const std::string& path) {
    for (const std::string& type : host::ListFactoryTypes(path)) std::cout << type << "\n";
    return 0;
}

int Describe(const std::string& path, const std::string& type, const host::Options& options, bool asJson) {
    Product product(path);
    host::Factory factory = product.FactoryOf(type);
    host::Made made(host::Create(factory, type));
    if (!made.get()) throw host::Failure(type + ": the factory returned no object");
    QX_ModelType* model = host::AsModel(made.get());
    if (!model) throw host::Failure(type + ": the factory's object is not a model type");
    const host::Outcome outcome = host::Run(*model, options);
    const std::string text = asJson ? host::DescribeJson(type, *model, outcome).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"
                                    : host::DescribeText(type, *model, outcome);
    made.Release();
    std::cout << text;
    return 0;
}

// The problems of one type, or nothing when it is clean.
std::vector<std::string> CheckOne(const Product& product, const std::string& type) {
    const uint64_t liveBefore = ztv::Allocations().liveBlocks;
    host::Made made(host::Create(product.FactoryOf(type), type));
    if (!made.get()) return {"the factory returned no object"};
    QX_ModelType* model = host::AsModel(made.get());
    if (!model) return {"the factory's object is not a model type"};
    const host::Outcome outcome = host::Run(*model, {});
    std::vector<std::string> problems = ztv::CheckModel(*model, outcome.equationCount, outcome.written, outcome.patternEntries);
    made.Release();
    const uint64_t liveAfter = ztv::Allocations().liveBlocks;
    if (liveAfter > liveBefore)
        problems.push_back(std::to_string(liveAfter - liveBefore) + " allocated blocks still live after Release");
    return problems;
}

int Check(const std::string& path, std::vector<std::string> types) {
    Product product(path);
    if (types.empty()) types = product.types;
    for (const std::string& type : types) product.FactoryOf(type);   // every name is known before any runs

    int status = 0;
    for (const std::string& type : types) {
        try {
            const std::vector<std::string> problems = CheckOne(product, type);
            for (const std::string& p : problems) std::cout << type << ": " << p << "\n";
            if (problems.empty()) std::cout << type << ": ok\n";
            else status = std::max(status, kViolations);
        } catch (const host::Failure& e) {
            // A type that throws stops only its own check.
            std::cout.flush();
            PrintError(type + ": " + e.what());
            status = kError;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Loads the model library as the host does and drives its types through the host protocol."};
    app.name("tessel-host");
    app.require_subcommand(1);
    app.fallthrough();
    std::string library;
    app.add_option("--library", library, "The model library (default: Tessel380_1.so beside this program)");

    CLI::App* list = app.add_subcommand("list", "The types the library exports, one per line");

    CLI::App* describe = app.add_subcommand("describe", "What one type gives the host");
    std::string type;
    host::Options options;
    bool asJson = false;
    describe->add_option("TYPE", type, "The type")->required();
    describe->add_option("--components", options.components, "Components of every component list: A,B,C");
    describe->add_option("--set", options.sets, "A user-fixed value: PATH=VALUE (repeatable)")->allow_extra_args(false);
    describe->add_option("--last-group", options.lastGroup, "The last equation group before this type's");
    describe->add_flag("--json", asJson, "One JSON object for scripts");

    CLI::App* check = app.add_subcommand("check", "Checks what the types give the host; exit status 1 on any problem");
    std::vector<std::string> checked;
    check->add_option("TYPE", checked, "The types (all by default)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);   // --help
        PrintError(e.what());
        return kError;
    }

    try {
        const std::string path = library.empty() ? host::DefaultLibraryPath() : library;
        if (list->parsed()) return List(path);
        if (describe->parsed()) return Describe(path, type, options, asJson);
        if (check->parsed()) return Check(path, checked);
    } catch (const host::Failure& e) {
        PrintError(e.what());
    } catch (const host::LoadError& e) {
        PrintError(e.what());
    } catch (const std::exception& e) {
        PrintError(e.what());
    }
    return kError;
}
