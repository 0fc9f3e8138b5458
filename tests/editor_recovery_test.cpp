// Signals and the level editor: SIGTERM, SIGINT and SIGHUP with unsaved edits keep them in a
// recovery file, beside the pack or in the state folder, and end the editor at once with 128 plus
// the signal; the next editor of the file offers them, and loads or discards them only when asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_recovery.h"
#include "editor/editor_screen.h"
#include "editor/trial_run.h"
#include "game/asset_directory.h"
#include "game/screens.h"
#include "platform/headless/headless.h"
#include "tests/editor_fixture.h"
#include "tests/editor_stack_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using editor_fixture::Join;
using editor_fixture::Level;
using editor_fixture::Lines;
using testing_support::Quoted;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

using testing_support::ScopedVariable;

// An empty folder of its own, made afresh and writable.
fs::path FreshFolder(const std::string& name) {
    // WriteTempFile is used for the path it returns, which tells where the folder lies. The .made
    // file goes with the rest as the folder is emptied, so leftovers of an earlier run cannot pass
    // for files the editor wrote.
    const fs::path folder = fs::path(WriteTempFile("editor_recovery/" + name + "/.made", "")).parent_path();
    ::chmod(folder.c_str(), 0755);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

using testing_support::WriteFile;

// Every file under folder, by its path from there.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file()) {
            files.push_back(it->path().lexically_relative(folder).string());
        }
    }
    // A directory is walked in no fixed order; sorted, the list can be compared with an expected
    // one.
    std::sort(files.begin(), files.end());
    return files;
}

// The edit that tells kept levels from those of the file: a wall in row 6, column 6. The level
// comes by value, so the caller's own stays unpainted.
Lines PaintedAt66(Lines level) {
    level[6][6] = '#';
    return level;
}

// The signal tool's run (tests/tools/signal_edit.cpp) under the environment of the moment: its
// exit status as the system reports it, and the game's own lines of its standard error (a sanitizer
// build adds a report of its own).
int RunSignalEdit(const std::string& signal, const std::string& pack, bool edit, std::string& errors) {
    const std::string err = WriteTempFile("editor_recovery/stderr", "");
    // With exec the shell gives its place to the tool, so system returns the tool's own status. A
    // shell in between would turn a death by signal into an exit with 128 plus the signal, the
    // very status the editor should give of itself, and the two could not be told apart.
    const std::string command = "exec " + Quoted(DRIFTLE_SIGNAL_EDIT_BIN) + " " + signal + " " +
                                Quoted(pack) + (edit ? "" : " --no-edit") + " 2>" + Quoted(err);
    const int status = std::system(command.c_str());
    errors.clear();
    std::istringstream lines(ReadAll(err));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("driftle: ", 0) == 0) {
            errors += line + "\n";
        }
    }
    return status;
}

TEST(EditorSignals, EachEndsTheEditorAtOnceKeepingTheUnsavedEditsAndNeverTouchesThePack) {
    struct Case {
        const char* signal;
        int number;
        bool edit;
        bool readOnlyFolder;  // so the edits go to the state folder
        bool xdg;             // $XDG_STATE_HOME set; else the state folder is under $HOME
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, true, false, true},  {"SIGINT", SIGINT, true, false, true},
        {"SIGHUP", SIGHUP, true, false, true},    {"SIGTERM", SIGTERM, true, true, true},
        {"SIGINT", SIGINT, true, true, false},    {"SIGHUP", SIGHUP, true, true, false},
        {"SIGTERM", SIGTERM, false, false, true}, {"SIGHUP", SIGHUP, false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + (c.edit ? ", edited" : ", no edits") +
                     (c.readOnlyFolder ? ", read-only folder" : "") +
                     (c.xdg ? ", XDG_STATE_HOME" : ", HOME"));
        const fs::path folder = FreshFolder("signals/" + std::to_string(n++));
        const fs::path state = folder / "state";
        const fs::path packs = folder / "packs";
        const std::string pack = (packs / "pack.txt").string();
        // CRLF without a final line feed: the recovery keeps the file's own style.
        const std::string bytes = Join({Level(0), Level(1)}, "\r\n", false);
        WriteFile(pack, bytes);
        const ScopedVariable xdg("XDG_STATE_HOME",
                                 c.xdg ? std::optional<std::string>((state / "xdg").string()) : std::nullopt);
        const ScopedVariable home("HOME", (state / "home").string());
        // The fonts' cache is no file the editor keeps for the player: it goes elsewhere.
        const ScopedVariable cache("XDG_CACHE_HOME", FreshFolder("signals/cache").string());
        if (c.readOnlyFolder) {
            ::chmod(packs.c_str(), 0555);
        }
        std::string errors;
        const int status = RunSignalEdit(c.signal, pack, c.edit, errors);
        ::chmod(packs.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the editor by itself, not the system";
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.number);
        EXPECT_EQ(ReadAll(pack), bytes) << "the pack is untouched";
        const std::vector<std::string> places = RecoveryPlaces(pack);
        if (!c.edit) {
            EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"packs/pack.txt"}) << "nothing is kept";
            EXPECT_EQ(errors, "");
            continue;
        }
        const std::string place = c.readOnlyFolder ? places.at(1) : places.at(0);
        EXPECT_EQ(place, c.readOnlyFolder ? (state / (c.xdg ? "xdg/driftle" : "home/.local/state/driftle") /
                                             fs::path(place).filename())
                                                .string()
                                          : (packs / ".pack.txt.recovered").string());
        EXPECT_EQ(FilesIn(folder).size(), 2u) << "the pack and its recovery, nothing else";
        EXPECT_EQ(ReadAll(place), Join({PaintedAt66(Level(0)), Level(1)}, "\r\n", false));
        struct stat info {};
        ASSERT_EQ(::stat(place.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "the player's alone";
        EXPECT_EQ(errors, "driftle: " + std::string(c.signal) + ": the unsaved edits of " + pack +
                              " are kept in " + place + "; driftle --edit " + pack + " offers them\n");
    }
}

// A recovery file written by hand where the editor would have kept one, newer or older than the
// pack by seconds.
void Keep(const std::string& place, const std::string& bytes, const std::string& pack, int secondsAfter) {
    WriteFile(place, bytes);
    // A pack not yet on disk has no time to count from, so the clock's is used. Setting the time
    // outright spares a wait and makes the order sure, where two files written in a row could bear
    // the same time.
    const auto base = fs::exists(pack) ? fs::last_write_time(pack) : fs::file_time_type::clock::now();
    fs::last_write_time(place, base + std::chrono::seconds(secondsAfter));
}

// A kept file is offered when it is newer than the pack: one 5 seconds after it is, one of the
// same time is not. Of two newer ones, at 5 and 9 seconds, the one at 9 wins wherever it lies. A
// pack never saved has no time to compare with, so its kept edits are offered. Whatever is
// offered, the pack opened holds the file's bytes, or a walled level if there is no file.
TEST(EditorRecovery, OpeningOffersTheNewestKeptEditsNewerThanTheFileAndNeverAppliesThem) {
    const std::string bytes = Join({Level(0), Level(1)}, "\n", true);
    const std::string kept = Join({PaintedAt66(Level(0)), Level(1)}, "\n", true);
    struct Case {
        const char* name;
        bool fileExists;
        std::vector<std::pair<int, int>> kept;  // place (0 beside, 1 state folder), seconds after the file
        int offered;                            // the place offered, -1 for none
    };
    const Case cases[] = {
        {"beside, newer", true, {{0, 5}}, 0},
        {"in the state folder, newer", true, {{1, 5}}, 1},
        {"beside, older: the file was saved after it", true, {{0, -5}}, -1},
        {"as old as the file", true, {{0, 0}}, -1},
        {"of a new file never saved", false, {{0, 0}}, 0},
        {"in both places: the newer", true, {{0, 5}, {1, 9}}, 1},
        {"in both places, the older one beside", true, {{0, 9}, {1, 5}}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = FreshFolder("offer/" + std::to_string(n++));
        const ScopedVariable xdg("XDG_STATE_HOME", (folder / "state").string());
        const std::string pack = (folder / "pack.txt").string();
        if (c.fileExists) {
            WriteFile(pack, bytes);
        }
        const std::vector<std::string> places = RecoveryPlaces(pack);
        for (const auto& [place, seconds] : c.kept) {
            Keep(places.at(place), kept, pack, seconds);
        }
        Editor editor;
        std::string error;
        ASSERT_TRUE(editor.Open(pack, 1, error)) << error;
        const LevelRows walled = WalledLevel();
        EXPECT_EQ(editor.pack.Bytes(),
                  c.fileExists ? bytes : Join({Lines(walled.begin(), walled.end())}, "\n", true));
        if (c.offered < 0) {
            // No offer stands, yet the message still tells where the old edits are. Both cases
            // without an offer keep theirs beside the pack, hence place 0.
            EXPECT_EQ(editor.recovery, "");
            EXPECT_EQ(editor.message,
                      "Edits of pack.txt kept before it was last saved are in " + places.at(0));
            continue;
        }
        EXPECT_EQ(editor.recovery, places.at(c.offered));
        EXPECT_EQ(editor.message, "Unsaved edits of pack.txt were kept in " + places.at(c.offered) +
                                      " as the editor was ended: R loads them, Delete discards them");
    }
}

// Kept levels are laid over the file's by their place, with the file's own line ends. In the
// second case the file holds levels 0, 5, 2, 6 and the kept edits 0 painted, 1, 2: the first two
// places differ and are taken, the third is alike, and the fourth, which the edits lack, stays.
// That gives 0 painted, 1, 2, 6, and the message names levels 1 and 2.
TEST(EditorRecovery, LoadingKeptEditsPutsTheirLevelsOverTheFileAsItIsAndSavingThemRemovesThem) {
    struct Case {
        const char* name;
        std::string file;     // the file as it is when the editor opens it
        std::string kept;     // the edits kept
        std::string loaded;   // the pack once they are loaded
        std::string message;  // what loading says
        bool stays;           // whether the kept file stays until a save
    };
    const Lines added = PaintedAt66(Level(3));
    const Case cases[] = {
        {"a level edited and one added", Join({Level(0), Level(1), Level(2)}, "\n", true),
         Join({PaintedAt66(Level(0)), Level(1), Level(2), added}, "\n", true),
         Join({PaintedAt66(Level(0)), Level(1), Level(2), added}, "\n", true),
         "Loaded the kept edits of levels 1 and 4, unsaved: F2 saves them", true},
        {"the file changed since, by another program: its levels the edits do not hold stay",
         Join({Level(0), Level(5), Level(2), Level(6)}, "\r\n", true),
         Join({PaintedAt66(Level(0)), Level(1), Level(2)}, "\n", true),
         Join({PaintedAt66(Level(0)), Level(1), Level(2), Level(6)}, "\r\n", true),
         "Loaded the kept edits of levels 1 and 2, unsaved: F2 saves them", true},
        {"nothing the file does not hold", Join({Level(0)}, "\n", true), Join({Level(0)}, "\n", true),
         Join({Level(0)}, "\n", true), "The kept edits were all in pack.txt already: PLACE removed", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = FreshFolder("load/" + std::to_string(n++));
        const ScopedVariable xdg("XDG_STATE_HOME", (folder / "state").string());
        const std::string pack = (folder / "pack.txt").string();
        WriteFile(pack, c.file);
        const std::string place = RecoveryPlaces(pack).at(0);
        Keep(place, c.kept, pack, 5);
        Editor editor;
        std::string error;
        ASSERT_TRUE(editor.Open(pack, 1, error)) << error;
        ASSERT_TRUE(editor.Recover()) << editor.message;
        std::string message = c.message;
        // The path depends on the case's folder, so the table writes PLACE where it belongs, and
        // it is put in here over the word's 5 letters.
        if (const std::size_t at = message.find("PLACE"); at != std::string::npos) {
            message.replace(at, 5, place);
        }
        EXPECT_EQ(editor.message, message);
        EXPECT_EQ(editor.pack.Bytes(), c.loaded);
        EXPECT_EQ(editor.rows, editor.pack.Rows(0));
        // Loading answers the offer, so it is cleared even while the kept file stays on disk until
        // the save.
        EXPECT_EQ(editor.recovery, "");
        EXPECT_EQ(ReadAll(pack), c.file) << "loading writes nothing";
        EXPECT_EQ(fs::exists(place), c.stays);
        // If loading changed nothing there is nothing to save and the kept file can go at once;
        // otherwise it is still the only copy of the edits on disk.
        EXPECT_EQ(editor.unsaved, c.stays);
        if (!c.stays) {
            continue;
        }
        ASSERT_TRUE(editor.Save()) << editor.message;
        EXPECT_EQ(ReadAll(pack), c.loaded);
        EXPECT_FALSE(fs::exists(place)) << "saved, the edits need keeping no more";
    }
}

class RecoveryScreenTest : public ::testing::Test {
public:
    editor_fixture::EditorStack stack;
    fs::path folder;
    std::string pack;
    std::string place;
    std::string bytes = Join({Level(0), Level(1)}, "\n", true);
    std::string kept = Join({PaintedAt66(Level(0)), Level(1)}, "\n", true);
    // Optional because the value needs the folder, which SetUp makes; TearDown resets it so that
    // the variable does not reach into the next test.
    std::optional<ScopedVariable> xdg;

    void SetUp() override {
        ASSERT_TRUE(editor_fixture::EditorStack::Prepare());
        folder = FreshFolder("screen");
        xdg.emplace("XDG_STATE_HOME", (folder / "state").string());
        pack = (folder / "pack.txt").string();
        WriteFile(pack, bytes);
        place = RecoveryPlaces(pack).at(0);
    }
    void TearDown() override {
        headless::ReleaseAllKeys();
        xdg.reset();
    }
    void Open() {
        std::string error;
        ASSERT_TRUE(stack.Open(pack, 1, error)) << error;
        Pass();
    }
    EditorScreen& Editor() { return stack.Editor(); }
    // One pass; a request to end in it when terminate.
    bool Pass(bool terminate = false) {
        platform::PassInput input = platform::BeginPass();
        input.terminate = terminate;
        return stack.Pass(input);
    }
    void Press(const char* key) {
        headless::SetKey(key, true);
        Pass();
        headless::SetKey(key, false);
        Pass();
    }
    void Click(int column, int row) {
        headless::PostClick(column * TILE_SIZE + 32, row * TILE_SIZE + 32);
        Pass();
    }
};

TEST_F(RecoveryScreenTest, WhileKeptEditsAreOfferedOnlyRAndDeleteDoAnythingAndTheBarSaysSo) {
    Keep(place, kept, pack, 5);
    Open();
    ASSERT_EQ(Editor().Model().recovery, place);
    const std::string offer = Editor().Model().message;
    // Painting, saving, another level, test play: none of them while the offer stands.
    Press("3");
    Click(2, 2);
    Press("F2");
    Press("Page Down");
    Press("N");
    Press("T");
    EXPECT_EQ(dynamic_cast<TrialRun*>(stack.screens.Top()), nullptr);
    EXPECT_EQ(Editor().Model().pack.Bytes(), bytes);
    EXPECT_EQ(Editor().Model().level, 0);
    EXPECT_FALSE(Editor().Model().unsaved);
    EXPECT_EQ(Editor().Model().message, offer);
    EXPECT_EQ(ReadAll(pack), bytes);
    EXPECT_EQ(ReadAll(place), kept);
    Press("R");
    EXPECT_EQ(Editor().Model().pack.Bytes(), kept);
    EXPECT_TRUE(Editor().Model().unsaved);
    EXPECT_EQ(Editor().Model().rows[6][6], '#');
    Press("F2");
    EXPECT_EQ(Editor().Model().message, "Saved " + pack);
    EXPECT_EQ(ReadAll(pack), kept);
    EXPECT_FALSE(fs::exists(place));
}

TEST_F(RecoveryScreenTest, DeleteDiscardsTheKeptEditsAndTheFileIsEditedAsItIs) {
    Keep(place, kept, pack, 5);
    Open();
    Press("Delete");
    EXPECT_FALSE(fs::exists(place));
    EXPECT_EQ(Editor().Model().recovery, "");
    EXPECT_EQ(Editor().Model().message, "Discarded the edits kept in " + place);
    EXPECT_EQ(Editor().Model().pack.Bytes(), bytes);
    Press("1");
    Click(7, 7);
    EXPECT_EQ(Editor().Model().rows[7][7], '#');
}

TEST_F(RecoveryScreenTest, ARequestToEndKeepsTheEditsFromTheEditorOrItsTestPlayButNeverOverAnOffer) {
    // From the editor itself.
    Open();
    Press("1");
    Click(6, 6);
    EXPECT_FALSE(Pass(true)) << "the editor ends in that pass";
    EXPECT_EQ(ReadAll(place), kept);
    EXPECT_EQ(ReadAll(pack), bytes);
    // From the test play over it: both end.
    fs::remove(place);
    Open();
    Press("1");
    Click(6, 6);
    Press("T");
    ASSERT_NE(dynamic_cast<TrialRun*>(stack.screens.Top()), nullptr);
    EXPECT_FALSE(Pass(true));
    EXPECT_EQ(ReadAll(place), kept);
    // With edits offered, unanswered, nothing is written over them, even with a level added.
    fs::last_write_time(place, fs::last_write_time(pack) + std::chrono::seconds(5));
    Open();
    ASSERT_EQ(Editor().Model().recovery, place);
    Editor().Model().AddLevel();
    EXPECT_FALSE(Pass(true));
    EXPECT_EQ(ReadAll(place), kept);
    // Without unsaved edits, nothing is written.
    fs::remove(place);
    Open();
    EXPECT_FALSE(Pass(true));
    EXPECT_FALSE(fs::exists(place));
}

}  // namespace
