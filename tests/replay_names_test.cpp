// The replay scripts name the levels they play as the packs' names files do. A comment that names a
// level has one form, at the start of its line:  # Level N, "NAME": what is done there
// and NAME must be the name of level N of the pack the script plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "progress/pack_catalog.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// What is wrong with the levels script names, by line: a name in a comment not in the form, a
// level the pack does not have, a name that is not its level's. Empty: none.
std::vector<std::string> NamingFaults(const std::string& script, const std::vector<std::string>& names) {
    static const std::regex form(R"re(^# Level ([0-9]+), "([^"]+)": .*)re");
    // A level's number and a quoted name in any other form.
    static const std::regex loose(R"re(level [0-9]+[^"]*"|"[^"]+" *\(level [0-9]+\))re", std::regex::icase);
    std::vector<std::string> faults;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] != '#') {
            continue;
        }
        const std::string at = "line " + std::to_string(number) + ": ";
        std::smatch named;
        if (!std::regex_match(line, named, form)) {
            if (std::regex_search(line, loose)) {
                faults.push_back(at + "names a level out of the form: " + line);
            }
            continue;
        }
        const std::size_t level = std::stoul(named[1].str());
        if (level < 1 || level > names.size()) {
            faults.push_back(at + "the pack has no level " + named[1].str());
        } else if (named[2].str() != names[level - 1]) {
            faults.push_back(at + "level " + named[1].str() + " is \"" + names[level - 1] + "\", not \"" +
                             named[2].str() + "\"");
        }
    }
    return faults;
}

TEST(ReplayNames, TheCheckFindsEveryWrongName) {
    const std::vector<std::string> names{"First breeze", "Over the wall"};
    const struct {
        const char* label;
        const char* script;
        std::size_t faults;
    } cases[] = {
        {"named right", "# Level 2, \"Over the wall\": walk right.\n5 down D\n", 0},
        {"named by an old name", "# Level 2, \"Chimney\": walk right.\n5 down D\n", 1},
        {"a level past the pack", "# Level 3, \"Over the wall\": walk right.\n", 1},
        {"out of the form", "# Level 2 \"Over the wall\": walk right.\n# On to level 1, \"First breeze\".\n",
         2},
        {"a number alone names nothing", "# Level 2 is finished in pass 625.\n# See level 5.\n", 0},
        {"event lines are not read", "5 down D\n6 click 1 2\n", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamingFaults(c.script, names).size(), c.faults) << c.label;
    }
}

// Each committed script, against the names of the pack it plays; a script of the second pack names
// the level it solves.
TEST(ReplayNames, EveryScriptNamesItsLevelsAsTheirPackDoes) {
    const std::string source = DRIFTLE_SOURCE_DIR;
    const struct {
        const char* folder;  // under tests/replays
        const char* pack;    // the level file the scripts play, its names beside it
        bool ownLevel;       // levelNN.txt names its level NN
    } folders[] = {
        {"", "assets/maps.txt", false},
        {"mended", "assets/maps.txt", false},
        {"more", "assets/packs/more.txt", true},
        {"gales", "assets/packs/gales.txt", true},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.folder);
        PackEntry pack;
        std::string error;
        ASSERT_TRUE(DescribePack(source + "/" + f.pack, "", pack, error)) << error;
        ASSERT_FALSE(pack.levelNames.empty());
        int scripts = 0;
        for (const auto& entry : fs::directory_iterator(source + "/tests/replays/" + f.folder)) {
            if (entry.path().extension() != ".txt") {
                continue;
            }
            ++scripts;
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            const std::string script = testing_support::ReadAll(entry.path().string());
            for (const std::string& fault : NamingFaults(script, pack.levelNames)) {
                ADD_FAILURE() << fault;
            }
            if (f.ownLevel) {
                const std::size_t level = std::stoul(name.substr(5, 2));
                ASSERT_LE(level, pack.levelNames.size());
                const std::string line =
                    "# Level " + std::to_string(level) + ", \"" + pack.levelNames[level - 1] + "\": ";
                EXPECT_NE(script.find(line), std::string::npos) << "the script does not name its level";
            }
        }
        EXPECT_GT(scripts, 0) << "no scripts";
    }
}

}  // namespace
