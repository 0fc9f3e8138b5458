// The shape of the tree: includes run one way, down the layers, and each layer's library links with
// only the layers below it, so no layer leans on one above it.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// A folder may include its own headers and those of folders of a lower rank; folders of one rank
// know nothing of each other. Subfolders belong to their folder.
const std::map<std::string, int> kRank = {{"platform", 0}, {"gameplay", 1}, {"ui", 1},       {"level", 2},
                                          {"game", 3},     {"editor", 4},   {"progress", 4}, {"settings", 4},
                                          {"replay", 4},   {"app", 5}};

// The game's own source files under folder, at any depth.
std::vector<fs::path> SourcesUnder(const std::string& folder) {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(DRIFTLE_SOURCE_DIR) / folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            sources.push_back(entry.path());
        }
    }
    return sources;
}

TEST(Layout, IncludesRunDownTheLayers) {
    const std::regex include("^\\s*#\\s*include\\s*\"([a-z_]+)/([^\"]+)\"");
    int files = 0;
    for (const auto& [folder, rank] : kRank) {
        for (const fs::path& path : SourcesUnder(folder)) {
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const std::string target = match[1];
                const auto found = kRank.find(target);
                ASSERT_NE(found, kRank.end()) << path << ":" << number << " includes from " << target;
                EXPECT_TRUE(target == folder || found->second < rank)
                    << path << ":" << number << " reaches up or across into " << target << "/";
                // Above the platform only its contract is seen: the backends and what they share stay
                // behind it.
                const bool backendFile =
                    target == "platform" && match[2].str().find('/') != std::string::npos;
                EXPECT_FALSE(folder != "platform" && backendFile)
                    << path << ":" << number << " reaches behind the platform's contract";
            }
            ++files;
        }
    }
    EXPECT_GT(files, 100) << "the source folders were not found";
}

// No folder of the game holds more source files than a reader takes in at a glance.
TEST(Layout, NoFolderHoldsMoreThanThirtySourceFiles) {
    for (const auto& [folder, rank] : kRank) {
        std::map<fs::path, int> counts;
        for (const fs::path& path : SourcesUnder(folder)) {
            ++counts[path.parent_path()];
        }
        for (const auto& [parent, count] : counts) {
            EXPECT_LE(count, 30) << parent << " holds " << count << " source files";
        }
    }
}

// A static library as built, with the symbols its objects define for others and those they need.
struct Library {
    std::string name;
    int rank = 0;
    std::set<std::string> defines;
    std::set<std::string> needs;
};

// The external symbols nm lists for an archive, mangled, one per line after each member's header.
std::set<std::string> Symbols(const std::string& archive, const std::string& which) {
    const std::string out =
        testing_support::WriteTempFile("layers/" + fs::path(archive).filename().string() + which, "");
    const std::string command = testing_support::Quoted(DRIFTLE_NM) + " -P -g " + which + " " +
                                testing_support::Quoted(archive) + " >" + testing_support::Quoted(out);
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::set<std::string> symbols;
    std::istringstream lines(testing_support::ReadAll(out));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        std::string type;
        if (fields >> name >> type && name.back() != ':') {
            symbols.insert(name);
        }
    }
    return symbols;
}

Library Load(const std::string& name, int rank, const std::string& archive) {
    Library library{name, rank, {}, {}};
    library.defines = Symbols(archive, "--defined-only");
    for (const std::string& symbol : Symbols(archive, "--undefined-only")) {
        if (library.defines.count(symbol) == 0) {
            library.needs.insert(symbol);
        }
    }
    EXPECT_FALSE(library.defines.empty()) << archive << " defines nothing";
    return library;
}

std::string Demangled(const std::string& symbol) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : symbol;
}

// Each layer with each backend and the layers of a lower rank, and nothing else: whatever it needs
// and they lack must be defined by none of the game's other libraries either (libc, the C++ library
// and SDL are not the game's). A backend leans on no layer at all.
TEST(Layout, EachLayerLinksWithOnlyTheLayersBelowIt) {
    const std::vector<Library> backends = {Load("the window backend", 0, DRIFTLE_LIBRARY_WINDOW),
                                           Load("the headless backend", 0, DRIFTLE_LIBRARY_HEADLESS)};
    const std::vector<Library> layers = {Load("gameplay", kRank.at("gameplay"), DRIFTLE_LIBRARY_GAMEPLAY),
                                         Load("ui", kRank.at("ui"), DRIFTLE_LIBRARY_UI),
                                         Load("level", kRank.at("level"), DRIFTLE_LIBRARY_LEVEL),
                                         Load("game", kRank.at("game"), DRIFTLE_LIBRARY_GAME),
                                         Load("editor", kRank.at("editor"), DRIFTLE_LIBRARY_EDITOR),
                                         Load("progress", kRank.at("progress"), DRIFTLE_LIBRARY_PROGRESS),
                                         Load("settings", kRank.at("settings"), DRIFTLE_LIBRARY_SETTINGS),
                                         Load("replay", kRank.at("replay"), DRIFTLE_LIBRARY_REPLAY),
                                         Load("app", kRank.at("app"), DRIFTLE_LIBRARY_APP)};
    std::vector<const Library*> all;
    for (const std::vector<Library>* group : {&backends, &layers}) {
        for (const Library& library : *group) {
            all.push_back(&library);
        }
    }
    const auto check = [&](const Library& library, const std::vector<const Library*>& linked) {
        for (const std::string& symbol : library.needs) {
            bool found = false;
            for (const Library* below : linked) {
                found = found || below->defines.count(symbol) != 0;
            }
            for (const Library* other : all) {
                if (!found && other->defines.count(symbol) != 0) {
                    ADD_FAILURE() << library.name << ", linked with " << linked.front()->name << ", needs "
                                  << Demangled(symbol) << ", which only " << other->name << " defines";
                }
            }
        }
    };
    for (const Library& backend : backends) {
        check(backend, {&backend});
        for (const Library& layer : layers) {
            std::vector<const Library*> linked = {&backend};
            for (const Library& below : layers) {
                if (below.rank < layer.rank) {
                    linked.push_back(&below);
                }
            }
            check(layer, linked);
        }
    }
}

}  // namespace
