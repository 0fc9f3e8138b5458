// No run writes over a file it reads or writes already: the same file named twice, by one path, by
// another path, through a link or as a hard link, is refused before anything is written, saying
// which two options name it, and the file is left as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/run_files.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Quoted;
using testing_support::ReadAll;

// A fresh folder of its own for each use, so repeated runs in one process never meet old files;
// all of them go at exit.
fs::path Folder(const std::string& name) {
    // Being a function static, the root is built on the first call and its destructor runs at
    // normal exit. The process id in the name keeps test programs running side by side out of each
    // other's folders.
    struct Root {
        fs::path path = fs::temp_directory_path() / ("driftle-same-" + std::to_string(::getpid()));
        ~Root() {
            // The overload with an error code reports a failed removal instead of throwing, and an
            // exception leaving a destructor would end the process.
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static Root root;
    // The count makes a folder new even when the name repeats: the pairs test asks for "pairs"
    // once per case and gets a different number in front each time.
    static int made = 0;
    const fs::path folder = root.path / (std::to_string(++made) + "-" + name);
    fs::create_directories(folder);
    return folder;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the next step reads or links it.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SameFile, TwoNamesOfOneFileAreTold) {
    const fs::path dir = Folder("names");
    Write(dir / "pack.txt", "levels\n");
    Write(dir / "other.txt", "other\n");
    // Both links come after the write, since a hard link can only be made to a file that exists.
    fs::create_symlink(dir / "pack.txt", dir / "link.txt");
    fs::create_hard_link(dir / "pack.txt", dir / "hard.txt");
    // The folder has to exist for a path through "sub/.." to lead back to dir.
    fs::create_directories(dir / "sub");
    // The rows for a file not made yet leave only the paths to compare, as there is nothing on
    // disk. The last two rows name one target twice and must still be accepted.
    const struct {
        const char* name;
        std::string input;
        std::string output;
        bool same;
    } cases[] = {
        {"one path", (dir / "pack.txt").string(), (dir / "pack.txt").string(), true},
        {"another path", (dir / "pack.txt").string(), (dir / "sub" / ".." / "pack.txt").string(), true},
        {"a link", (dir / "pack.txt").string(), (dir / "link.txt").string(), true},
        {"a hard link", (dir / "pack.txt").string(), (dir / "hard.txt").string(), true},
        {"another file", (dir / "pack.txt").string(), (dir / "other.txt").string(), false},
        {"not made yet, same path", (dir / "new.txt").string(), (dir / "sub" / ".." / "new.txt").string(),
         true},
        {"not made yet, another path", (dir / "new.txt").string(), (dir / "new2.txt").string(), false},
        {"standard output", "-", "-", false},
        {"a device", "/dev/null", "/dev/null", false},
    };
    for (const auto& c : cases) {
        // The flag in each entry is false for a file that is read and true for one that is
        // written, so here the second name is the one written.
        const std::string problem =
            SameFileProblem({{"--maps", c.input, false}, {"--trace", c.output, true}});
        EXPECT_EQ(!problem.empty(), c.same) << c.name << ": " << problem;
        if (c.same) {
            // Position 0 means the message opens with the two names, in the order the entries were
            // given.
            EXPECT_EQ(problem.find("--maps and --trace name the same file"), 0u) << problem;
        }
    }
    // The same pair as the case of a link above, but with neither entry written, so the flags
    // alone make the difference.
    EXPECT_TRUE(SameFileProblem({{"--maps", (dir / "pack.txt").string(), false},
                                 {"the script", (dir / "link.txt").string(), false}})
                    .empty())
        << "reading one file twice harms nothing";
}

// The status stays -1 unless the command exited by itself, so an abnormal end cannot pass for the
// expected 2.
struct Outcome {
    int status = -1;
    std::string errors;
};

// Runs the program through the shell and waits for it. Each word is quoted on its own, so a path
// with spaces stays one argument; the error stream goes to a file in dir, which is read once the
// program is done.
Outcome Start(const std::string& program, const std::vector<std::string>& words, const fs::path& dir) {
    // Without the two display variables the program is not pointed at the desktop of whoever runs
    // the tests.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(program);
    for (const std::string& word : words) {
        command += " " + Quoted(word);
    }
    command += " >/dev/null 2>" + Quoted((dir / "errors").string());
    const int result = std::system(command.c_str());
    // std::system gives a wait status and not the exit code: on Linux an exit with 2 comes back as
    // 512, so it has to be unpacked first.
    return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, ReadAll((dir / "errors").string())};
}

// Every pair of options of both programs that could name one file: refused with status 2, the two
// named, every file as it was.
TEST(SameFile, EveryPairOfOptionsNamingOneFileIsRefusedAndTheFileKept) {
    const std::string pack = ReadAll(std::string(DRIFTLE_ASSET_DIR) + "/maps.txt");
    const std::string script = "0 down ENTER\n5 up ENTER\n30 end\n";
    // In the words, F stands for the file, L for a link to it and S for a script that is a
    // separate file. They are swapped for real paths below, because the folder is known only once
    // a case runs.
    const struct {
        const char* name;
        const char* program;
        std::vector<std::string> words;  // F is the one file, named twice
        std::string options;             // what the message names
        std::string before;              // what F holds
    } cases[] = {
        {"game: --maps and --record",
         DRIFTLE_GAME_BIN,
         {"--maps", "F", "--record", "F"},
         "--maps and --record",
         pack},
        {"game: --maps and --trace",
         DRIFTLE_GAME_BIN,
         {"--maps", "F", "--trace", "F"},
         "--maps and --trace",
         pack},
        {"game: --record and --trace",
         DRIFTLE_GAME_BIN,
         {"--record", "F", "--trace", "F"},
         "--record and --trace",
         "a recording"},
        {"game: --record through a link to --maps",
         DRIFTLE_GAME_BIN,
         {"--maps", "F", "--record", "L"},
         "--maps and --record",
         pack},
        {"replay: the script and --trace",
         DRIFTLE_REPLAY_BIN,
         {"--trace", "F", "F"},
         "the script and --trace",
         script},
        {"replay: --maps and --trace",
         DRIFTLE_REPLAY_BIN,
         {"--maps", "F", "--trace", "F", "S"},
         "--maps and --trace",
         pack},
        {"replay: the script and a screenshot",
         DRIFTLE_REPLAY_BIN,
         {"--screenshot", "3=F", "F"},
         "the script and --screenshot 3",
         script},
        {"replay: --maps and a screenshot",
         DRIFTLE_REPLAY_BIN,
         {"--maps", "F", "--screenshot", "3=F", "S"},
         "--maps and --screenshot 3",
         pack},
        {"replay: --trace and a screenshot",
         DRIFTLE_REPLAY_BIN,
         {"--trace", "F", "--screenshot", "3=F", "S"},
         "--trace and --screenshot 3",
         "a trace"},
        {"replay: two screenshots",
         DRIFTLE_REPLAY_BIN,
         {"--screenshot", "3=F", "--screenshot", "4=F", "S"},
         "--screenshot 3 and --screenshot 4",
         "a picture"},
    };
    for (const auto& c : cases) {
        // A folder for each case, so a file harmed by one case cannot affect the next.
        const fs::path dir = Folder("pairs");
        const fs::path file = dir / "file.txt";
        Write(file, c.before);
        Write(dir / "script.txt", script);
        fs::create_symlink(file, dir / "link.txt");
        std::vector<std::string> words;
        for (const std::string& word : c.words) {
            std::string named = word;
            for (const auto& [from, to] : {std::pair<std::string, fs::path>{"F", file},
                                           {"L", dir / "link.txt"},
                                           {"S", dir / "script.txt"}}) {
                // A letter counts only at the end of a word, and only as the whole word or right
                // after an equals sign. In "3=F" it is found at 2, 2 + 1 is the length 3 and the
                // character before is '=', giving "3=" and the path. A word already replaced ends
                // in ".txt", so the later letters leave it alone.
                if (const auto at = named.rfind(from); at != std::string::npos &&
                                                       at + from.size() == named.size() &&
                                                       (at == 0 || named[at - 1] == '=')) {
                    named = named.substr(0, at) + to.string();
                }
            }
            words.push_back(named);
        }
        const Outcome run = Start(c.program, words, dir);
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.errors;
        // The order of the names is the message's own: the replay case gives --trace first on the
        // command line, yet the script is named first.
        EXPECT_NE(run.errors.find(c.options + " name the same file"), std::string::npos)
            << c.name << ": " << run.errors;
        // Comparing the whole content also catches a file that was only opened for writing, since
        // that alone would empty it.
        EXPECT_EQ(ReadAll(file.string()), c.before) << c.name << ": the file was changed";
    }
}

}  // namespace
