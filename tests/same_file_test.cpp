// No run writes over a file it reads or writes already, nor over one the game keeps: the same file
// named twice, by one path, by another path, through a link or as a hard link, is refused before
// anything is written, saying which two options (or which kept file) name it, and the file is left as
// it was.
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

// env: NAME=VALUE words for the program's environment, each quoted already.
Outcome Start(const std::string& program, const std::vector<std::string>& words, const fs::path& dir,
              const std::string& env = "") {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " + Quoted(program);
    for (const std::string& word : words) {
        command += " " + Quoted(word);
    }
    command += " >/dev/null 2>" + Quoted((dir / "errors").string());
    const int result = std::system(command.c_str());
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

// A player's home as the game keeps it: a profile with a best run, settings, a pack with its
// names, an asset folder of its own; and a folder for outputs.
struct KeptHome {
    fs::path dir = Folder("kept");
    fs::path profile = dir / "data" / "driftle";
    fs::path settings = dir / "config" / "driftle" / "settings.ini";
    fs::path bestRun = profile / "runs" / "0123456789abcdef" / "level-1.txt";
    fs::path pack = dir / "pack.txt";
    fs::path names = dir / "pack.names";
    fs::path lock = dir / "pack.txt.lock";  // an editor saved the pack
    fs::path assets = dir / "assets";
    fs::path out = dir / "out";
    std::string script = (dir / "script.txt").string();
    std::vector<std::pair<fs::path, std::string>> files;  // every kept file and what it holds

    KeptHome() {
        fs::copy(DRIFTLE_ASSET_DIR, assets, fs::copy_options::recursive);
        fs::create_directories(bestRun.parent_path());
        fs::create_directories(settings.parent_path());
        fs::create_directories(out);
        Write(script, "0 down ENTER\n5 up ENTER\n30 end\n");
        const std::string levels = ReadAll((assets / "maps.txt").string());
        for (const auto& [path, text] : std::vector<std::pair<fs::path, std::string>>{
                 {profile / "profile.ini", "[driftle]\nversion = 1\n"},
                 {settings, "[sound]\nmusic volume = 40\n"},
                 {bestRun, "rules 1030\n0 down D\n9 end\n"},
                 {pack, levels},
                 {names, "one\ntwo\nthree\n"},
                 {lock, ""},
                 {profile / "profile.ini.lock", ""}}) {  // a game saved its progress
            Write(path, text);
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && entry.path().parent_path() != out) {
                files.emplace_back(entry.path(), ReadAll(entry.path().string()));
            }
        }
    }
    // The player's profile in data, unless another folder is given.
    std::string Env(const fs::path& data = {}) const {
        return Quoted("XDG_DATA_HOME=" + (data.empty() ? dir / "data" : data).string()) + " " +
               Quoted("XDG_CONFIG_HOME=" + (dir / "config").string());
    }
    // The first kept file that is not as it was; empty when none.
    std::string Changed() const {
        for (const auto& [path, text] : files) {
            if (ReadAll(path.string()) != text) {
                return path.string();
            }
        }
        return {};
    }
};

// The ways of naming a kept file: itself, a link to it, a hard link to it beside the outputs.
enum class Way { Itself, Link, HardLink };

// Every output of each program onto each kept file, by each way: refused with status 2, saying which
// kept file, and nothing written.
TEST(KeptFiles, NoOutputWritesOverAFileTheGameKeeps) {
    const KeptHome home;
    const struct {
        const char* name;
        fs::path file;
        std::string said;  // what the message calls it
        bool editable;     // not the editor's to refuse: it cannot tell a pack's names from a pack
    } kept[] = {
        {"profile.ini", home.profile / "profile.ini", "the profile", false},
        {"settings.ini", home.settings, "the settings", false},
        {"a best run", home.bestRun, "a best run's file", false},
        {"a .names file", home.names, "the pack's names", true},
        {"the pack's lock", home.lock, "the pack's lock", true},
        {"the profile's lock", home.profile / "profile.ini.lock", "the lock of the profile", false},
        {"an asset", home.assets / "tile.png", "an asset", false},
        {"the asset folder's names", home.assets / "maps.names", "an asset", false},
    };
    const std::string maps = home.pack.string();
    const std::string assets = home.assets.string();
    const std::string other = (home.dir / "other").string();
    const struct {
        const char* name;
        const char* program;
        std::vector<std::string> words;  // X is the output
        std::string option;
        bool editor = false;
        bool profileGiven = false;  // the profile is given with --profile, the player's elsewhere
    } outputs[] = {
        {"driftle --record",
         DRIFTLE_GAME_BIN,
         {"--maps", maps, "--assets", assets, "--record", "X"},
         "--record"},
        {"driftle --trace",
         DRIFTLE_GAME_BIN,
         {"--maps", maps, "--assets", assets, "--trace", "X"},
         "--trace"},
        {"driftle-replay --trace",
         DRIFTLE_REPLAY_BIN,
         {"--maps", maps, "--assets", assets, "--trace", "X", home.script},
         "--trace"},
        {"driftle-replay --audio",
         DRIFTLE_REPLAY_BIN,
         {"--maps", maps, "--assets", assets, "--audio", "X", home.script},
         "--audio"},
        {"driftle-replay --screenshot",
         DRIFTLE_REPLAY_BIN,
         {"--maps", maps, "--assets", assets, "--screenshot", "3=X", home.script},
         "--screenshot 3"},
        {"driftle --edit", DRIFTLE_GAME_BIN, {"--assets", assets, "--edit", "X"}, "--edit", true},
        {"driftle --profile, --trace",
         DRIFTLE_GAME_BIN,
         {"--profile", home.profile.string(), "--maps", maps, "--assets", assets, "--trace", "X"},
         "--trace",
         false,
         true},
        {"driftle-replay --profile, --trace",
         DRIFTLE_REPLAY_BIN,
         {"--profile", home.profile.string(), "--maps", maps, "--assets", assets, "--trace", "X",
          home.script},
         "--trace",
         false,
         true},
    };
    for (const auto& file : kept) {
        for (const auto& output : outputs) {
            if (output.editor && file.editable) {
                continue;
            }
            for (const Way way : {Way::Itself, Way::Link, Way::HardLink}) {
                const fs::path named = way == Way::Itself ? file.file : home.out / "named";
                if (way == Way::Link) {
                    fs::create_symlink(file.file, named);
                } else if (way == Way::HardLink) {
                    fs::create_hard_link(file.file, named);
                }
                std::vector<std::string> words;
                for (const std::string& word : output.words) {
                    words.push_back(word == "X"     ? named.string()
                                    : word == "3=X" ? "3=" + named.string()
                                                    : word);
                }
                const std::string what = std::string(output.name) + " onto " + file.name + " by way " +
                                         std::to_string(static_cast<int>(way));
                const Outcome run =
                    Start(output.program, words, home.dir,
                          output.profileGiven ? home.Env(home.dir / "elsewhere") : home.Env());
                EXPECT_EQ(run.status, 2) << what << ": " << run.errors;
                EXPECT_NE(run.errors.find(output.option + " (" + named.string() + ") would write over " +
                                          file.said + " (" + file.file.string() + "), a file the game keeps"),
                          std::string::npos)
                    << what << ": " << run.errors;
                EXPECT_EQ(home.Changed(), "") << what << ": a kept file was changed";
                EXPECT_EQ(fs::is_symlink(named), way == Way::Link) << what;
                if (way != Way::Itself) {
                    fs::remove(named);
                }
            }
        }
    }
}

// No output is made inside the best runs' folder or the asset folder, even as a new file, by their
// own paths or through a link to the folder.
TEST(KeptFiles, NoOutputGoesIntoAKeptFolder) {
    const KeptHome home;
    fs::create_directory_symlink(home.profile / "runs", home.out / "runs");
    fs::create_directory_symlink(home.assets, home.out / "assets");
    const std::string maps = home.pack.string();
    const std::string assets = home.assets.string();
    const struct {
        const char* name;
        fs::path output;
        fs::path folder;
        std::string said;
    } places[] = {
        {"runs/", home.profile / "runs" / "new.txt", home.profile / "runs", "the best runs' folder"},
        {"a pack's runs", home.bestRun.parent_path() / "level-2.txt", home.profile / "runs",
         "the best runs' folder"},
        {"runs/ through a link", home.out / "runs" / "new.txt", home.profile / "runs",
         "the best runs' folder"},
        {"the asset folder", home.assets / "new.png", home.assets, "the asset folder"},
        {"the asset folder through a link", home.out / "assets" / "sounds" / "new.wav", home.assets,
         "the asset folder"},
    };
    const struct {
        const char* program;
        std::string option;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } outputs[] = {
        {DRIFTLE_GAME_BIN, "--record", {"--maps", maps, "--assets", assets, "--record"}, {}},
        {DRIFTLE_GAME_BIN, "--trace", {"--maps", maps, "--assets", assets, "--trace"}, {}},
        {DRIFTLE_REPLAY_BIN, "--trace", {"--assets", assets, "--trace"}, {home.script}},
        {DRIFTLE_REPLAY_BIN, "--audio", {"--assets", assets, "--audio"}, {home.script}},
    };
    for (const auto& place : places) {
        for (const auto& output : outputs) {
            std::vector<std::string> words = output.before;
            words.push_back(place.output.string());
            words.insert(words.end(), output.after.begin(), output.after.end());
            const std::string what = output.option + " into " + place.name;
            const Outcome run = Start(output.program, words, home.dir, home.Env());
            EXPECT_EQ(run.status, 2) << what << ": " << run.errors;
            EXPECT_NE(
                run.errors.find(output.option + " (" + place.output.string() + ") would write into " +
                                place.said + " (" + place.folder.string() + "), a folder the game keeps"),
                std::string::npos)
                << what << ": " << run.errors;
            EXPECT_FALSE(fs::exists(place.output)) << what;
        }
    }
}

// Outputs beside the kept files, not over them, are written as ever; the editor may write packs.
TEST(KeptFiles, OutputsElsewhereAreWritten) {
    const KeptHome home;
    const std::string assets = home.assets.string();
    const fs::path trace = home.out / "trace.csv";
    const fs::path audio = home.out / "run.wav";
    const fs::path picture = home.out / "pass.png";
    const Outcome replay = Start(
        DRIFTLE_REPLAY_BIN,
        {"--maps", home.pack.string(), "--assets", assets, "--profile", home.profile.string(), "--trace",
         trace.string(), "--audio", audio.string(), "--screenshot", "3=" + picture.string(), home.script},
        home.dir, home.Env());
    EXPECT_EQ(replay.status, 0) << replay.errors;
    for (const fs::path& written : {trace, audio, picture}) {
        EXPECT_GT(fs::file_size(written), 0u) << written;
    }
    // A trace beside profile.ini is no file the game keeps.
    const fs::path beside = home.profile / "trace.csv";
    EXPECT_EQ(Start(DRIFTLE_REPLAY_BIN, {"--assets", assets, "--trace", beside.string(), home.script},
                    home.dir, home.Env())
                  .status,
              0);
    EXPECT_TRUE(fs::exists(beside));
    // The game gets as far as the display, which is not there, its outputs open.
    const Outcome game = Start(DRIFTLE_GAME_BIN,
                               {"--assets", assets, "--record", (home.out / "run.txt").string(), "--trace",
                                (home.out / "game.csv").string()},
                               home.dir, home.Env());
    EXPECT_EQ(game.status, 1) << game.errors;
    EXPECT_NE(game.errors.find("needs a graphical display"), std::string::npos) << game.errors;
    // The editor's packs are its own to write: the asset folder's, a new one there, the player's.
    for (const fs::path& pack : {home.assets / "maps.txt", home.assets / "packs" / "new.txt", home.pack}) {
        const Outcome edit =
            Start(DRIFTLE_GAME_BIN, {"--assets", assets, "--edit", pack.string()}, home.dir, home.Env());
        EXPECT_EQ(edit.status, 1) << pack << ": " << edit.errors;
        EXPECT_NE(edit.errors.find("needs a graphical display"), std::string::npos)
            << pack << ": " << edit.errors;
    }
    EXPECT_EQ(home.Changed(), "");
}

}  // namespace
