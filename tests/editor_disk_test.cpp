// The level editor's model against a file that changes under it: another program writing, making
// or deleting it, or making it read-only, is never written over without a warning and a second
// save right after it; reading the file again keeps the edits, and says what it could not keep.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using editor_fixture::Join;
using editor_fixture::Level;
using editor_fixture::Lines;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

// The path of a file in a folder of its own, the folder made afresh and writable.
std::string FreshPath(const std::string& folder, const std::string& bytes, bool make = true) {
    // The marker file is written only to learn where the folder lies; its parent path is the
    // folder that the rest of the function empties and makes again.
    const fs::path directory = fs::path(WriteTempFile("editor_disk/" + folder + "/.made", "")).parent_path();
    ::chmod(directory.c_str(), 0755);
    // The chmod has to come first: entries can't be removed from a folder without write
    // permission, and a run cut short may have left this one at 0555.
    fs::remove_all(directory);
    fs::create_directories(directory);
    const std::string path = (directory / "pack.txt").string();
    // With make false the folder is there but the file is not, so the path returned is one the
    // editor opens as a new file.
    if (make) {
        WriteTempFile("editor_disk/" + folder + "/pack.txt", bytes);
    }
    return path;
}

// Writes bytes over the file in place, as a text editor may: the same file, new bytes.
void Overwrite(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is closed at the end of this statement and the bytes are in
    // the file before the function returns. Truncating keeps the file's mode, and binary keeps
    // line ends as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t ModeOf(const std::string& path) {
    // Zeroed first, so a path that stat fails on gives mode 0 instead of stray memory.
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits, so two modes compare equal whenever chmod would see them as equal.
    return info.st_mode & 07777;
}

// The expected result of editor.Paint(5, 5, TILE_WALL) on a level. The parameter is a copy, so the
// caller's level stays unpainted.
Lines Painted(Lines level) {
    level[5][5] = '#';
    return level;
}

// Each case opens the file, paints, changes the disk behind the editor's back, then saves until
// the listed warnings have been given. What decides is the content, not the time stamp: touching
// the file or writing the same bytes again brings no warning.
TEST(EditorOnDisk, AFileChangedSinceItWasReadIsWrittenOnlyByASecondSaveRightAfterTheWarning) {
    const std::string original = Join({Level(0), Level(1)}, "\n", true);
    const std::string other = Join({Level(3), Level(1)}, "\n", true);
    const std::string changed =
        "pack.txt changed on disk: R reloads it (your edits kept), F2 again overwrites it";
    const std::string readOnly = "pack.txt is read-only: F2 again writes it anyway (it stays read-only)";
    struct Case {
        const char* name;
        // False leaves the path without a file when the editor opens it, so a file found there at
        // the save must be another program's.
        bool existsAtOpen;
        std::function<void(const std::string& path)> change;  // what happens on disk after the edit
        std::vector<std::string> warnings;                    // what each save says that writes nothing
        bool writes;  // whether the save after those warnings writes; else it says the last again
    };
    const Case cases[] = {
        {"nothing happened", true, [](const std::string&) {}, {}, true},
        {"only touched",
         true,
         [](const std::string& path) {
             // The time is set three seconds ahead explicitly, so the stamp differs even where the
             // file system keeps coarse times or the test runs within one tick.
             fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(3));
         },
         {},
         true},
        {"written again with the same bytes",
         true,
         [&](const std::string& path) { Overwrite(path, original); },
         {},
         true},
        {"another level written",
         true,
         [&](const std::string& path) { Overwrite(path, other); },
         {changed},
         true},
        {"one byte changed, the size the same",
         true,
         [&](const std::string& path) {
             std::string bytes = original;
             // One byte is swapped for another, so the length stays the same and a check of the
             // size alone would miss the change.
             bytes[20] = 'z';
             Overwrite(path, bytes);
         },
         {changed},
         true},
        {"deleted",
         true,
         [](const std::string& path) { fs::remove(path); },
         {"pack.txt was deleted on disk: F2 again makes it anew"},
         true},
        {"made by another program after a new file was opened",
         false,
         [&](const std::string& path) { Overwrite(path, other); },
         {changed},
         true},
        {"made read-only",
         true,
         [](const std::string& path) { ::chmod(path.c_str(), 0444); },
         {readOnly},
         true},
        {"changed and made read-only",
         true,
         [&](const std::string& path) {
             // Written before the chmod, since a file at 0444 can't normally be opened for
             // writing. Two separate warnings follow, one per save, and only the third save
             // writes.
             Overwrite(path, other);
             ::chmod(path.c_str(), 0444);
         },
         {changed, readOnly},
         true},
        {"made read-only in a read-only folder",
         true,
         [](const std::string& path) {
             ::chmod(path.c_str(), 0444);
             ::chmod(fs::path(path).parent_path().c_str(), 0555);
         },
         {"Not saved: pack.txt is read-only, and so is its folder FOLDER"},
         false},
        {"made a folder",
         true,
         [](const std::string& path) {
             // The file has to go first, as a folder can't be made under a name that is taken.
             fs::remove(path);
             fs::create_directory(path);
         },
         {"Not saved: PATH: is not a regular file"},
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own folder, so modes and leftovers of one case can't
        // reach the next.
        const std::string path = FreshPath("changed/" + std::to_string(n++), original, c.existsAtOpen);
        Editor editor;
        std::string error;
        ASSERT_TRUE(editor.Open(path, 1, error)) << error;
        editor.Paint(1, 10, TILE_START);  // a sound level, whatever the file held
        editor.Paint(14, 10, TILE_FLAG);
        editor.Paint(5, 5, TILE_WALL);
        // Taken before the disk changes: the final save must write exactly these bytes, with
        // nothing merged in from the other program.
        const std::string ours = editor.pack.Bytes();
        c.change(path);
        // False both for a deleted file and for a folder in its place, so neither is read or asked
        // for its mode below.
        const bool present = fs::is_regular_file(path);
        const std::string onDisk = present ? ReadAll(path) : "";
        const mode_t mode = present ? ModeOf(path) : 0;
        // Counts the saves that must write nothing. Two warnings and a write give 2 + 0 = 2
        // refused saves; one warning and no write give 1 + 1 = 2, the second checking that the
        // refusal is repeated.
        for (std::size_t i = 0; i < c.warnings.size() + (c.writes ? 0 : 1); ++i) {
            // The index is held at the last warning, so i = 1 with a single warning reads entry 0.
            // With no warnings the loop doesn't run, provided the case writes; a case that never
            // writes therefore needs at least one.
            std::string warning = c.warnings[std::min(i, c.warnings.size() - 1)];
            for (const auto& [token, value] :
                 {std::pair<std::string, std::string>{"FOLDER", fs::path(path).parent_path().string()},
                  {"PATH", path}}) {
                // FOLDER and PATH in the table stand for paths known only once the case's folder
                // is made. Most warnings hold neither and pass through unchanged.
                if (const std::size_t at = warning.find(token); at != std::string::npos) {
                    warning.replace(at, token.size(), value);
                }
            }
            EXPECT_FALSE(editor.Save()) << "save " << i + 1;
            EXPECT_EQ(editor.message, warning);
            EXPECT_EQ(fs::is_regular_file(path), present);
            EXPECT_EQ(present ? ReadAll(path) : "", onDisk) << "nothing written at save " << i + 1;
            EXPECT_TRUE(editor.unsaved);
        }
        if (c.writes) {
            EXPECT_TRUE(editor.Save()) << editor.message;
            EXPECT_EQ(ReadAll(path), ours);
            EXPECT_FALSE(editor.unsaved);
            // A file that was deleted or never there has no earlier mode to compare with.
            if (present) {
                EXPECT_EQ(ModeOf(path), mode) << "the mode is kept: a read-only file stays read-only";
            }
            // What was written is what the next save compares with: no warning of a change. A file
            // still read-only is asked about at every save.
            editor.Paint(6, 5, TILE_WALL);
            // 0222 is the write bit of owner, group and others; 0444 & 0222 is 0, so a file kept
            // at 0444 takes one more refused save before the write.
            if ((ModeOf(path) & 0222) == 0) {
                EXPECT_FALSE(editor.Save());
                EXPECT_EQ(editor.message, readOnly);
            }
            EXPECT_TRUE(editor.Save()) << editor.message;
        }
        ::chmod(fs::path(path).parent_path().c_str(), 0755);
    }
}

// The warning counts only for the save directly after it. Each action here comes between the two
// saves, so the second save must warn again and leave the other program's bytes alone, and only
// the third writes.
TEST(EditorOnDisk, AnythingDoneBetweenTheWarningAndTheSecondSaveForgetsTheWarning) {
    const std::vector<std::pair<const char*, std::function<void(Editor&)>>> between = {
        {"a cell painted", [](Editor& e) { e.Paint(7, 7, TILE_WALL); }},
        {"another level shown", [](Editor& e) { e.GoTo(1); }},
        {"a level added",
         [](Editor& e) {
             e.AddLevel();
             e.Paint(1, 10, TILE_START);
             e.Paint(14, 10, TILE_FLAG);
         }},
    };
    for (const auto& [name, action] : between) {
        SCOPED_TRACE(name);
        const std::string path = FreshPath("forget", Join({Level(0), Level(1)}, "\n", true));
        Editor editor;
        std::string error;
        ASSERT_TRUE(editor.Open(path, 1, error)) << error;
        editor.Paint(5, 5, TILE_WALL);
        const std::string other = Join({Level(4), Level(1)}, "\n", true);
        WriteTempFile("editor_disk/forget/pack.txt", other);
        EXPECT_FALSE(editor.Save());
        action(editor);
        EXPECT_FALSE(editor.Save()) << "warned again";
        EXPECT_EQ(ReadAll(path), other);
        EXPECT_TRUE(editor.Save()) << editor.message;
        // Compared with the pack as it is now, not as first painted, because some of the actions
        // change it.
        EXPECT_EQ(ReadAll(path), editor.pack.Bytes());
    }
}

TEST(EditorOnDisk, AReadOnlyFileIsSaidToBeSoAsItOpens) {
    const std::string path = FreshPath("read_only", Join({Level(0)}, "\n", true));
    ::chmod(path.c_str(), 0444);
    Editor editor;
    std::string error;
    ASSERT_TRUE(editor.Open(path, 1, error)) << error;
    EXPECT_EQ(editor.message, "pack.txt is read-only: saving asks first");
    ::chmod(path.c_str(), 0644);
}

TEST(EditorOnDisk, ReloadingKeepsTheEditsWhereTheFileStillHasTheirLevelsAndSaysWhatItDrops) {
    struct Case {
        const char* name;
        std::vector<Lines> before;
        // Indexes must rise, as an added level is recognised by being equal to the count at that
        // moment.
        std::vector<int> edits;  // levels painted (from 0); one past the last adds a level
        std::string after;       // what another program wrote meanwhile
        std::string reloaded;    // the pack after reloading
        std::string message;
    };
    Lines added = Level(0);  // a walled level with the start and flag painted as below
    added[1][1] = ' ';
    added[5][5] = '#';
    const std::vector<Lines> three = {Level(0), Level(1), Level(2)};
    // Edits count levels from 0, messages from 1. In the fourth case {0, 2, 3} paints levels 1 and
    // 3 and adds a fourth; the file comes back with two levels, so the edit of level 1 stays, that
    // of level 3 has no place left, and the added level moves up to be level 3. The CRLF case
    // shows that the file's new line ends are taken over and don't count as a change to a level.
    const Case cases[] = {
        {"another level changed",
         three,
         {1},
         Join({Level(5), Level(1), Level(2)}, "\n", true),
         Join({Level(5), Painted(Level(1)), Level(2)}, "\n", true),
         "Reloaded pack.txt, your edits of level 2 kept"},
        {"the level edited changed there too",
         three,
         {1, 2},
         Join({Level(0), Level(6), Level(2)}, "\n", true),
         Join({Level(0), Painted(Level(1)), Painted(Level(2))}, "\n", true),
         "Reloaded pack.txt, your edits of levels 2 and 3 kept (level 2 changed there too)"},
        {"a level added here goes after those the file gained",
         {Level(0)},
         {1},
         Join({Level(0), Level(7), Level(8)}, "\n", true),
         Join({Level(0), Level(7), Level(8), added}, "\n", true),
         "Reloaded pack.txt; the level you added is now level 4"},
        {"edits of levels the file lost are dropped, and said",
         three,
         {0, 2, 3},
         Join({Level(9), Level(1)}, "\n", true),
         Join({Painted(Level(0)), Level(1), added}, "\n", true),
         "Reloaded pack.txt, your edits of level 1 kept (level 1 changed there too); edits of level 3 "
         "dropped: "
         "the file has 2 levels now; the level you added is now level 3"},
        {"the file's line ends now CRLF",
         three,
         {0},
         Join({Level(0), Level(1)}, "\r\n", false),
         Join({Painted(Level(0)), Level(1)}, "\r\n", false),
         "Reloaded pack.txt, your edits of level 1 kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = FreshPath("reload", Join(c.before, "\n", true));
        Editor editor;
        std::string error;
        ASSERT_TRUE(editor.Open(path, 1, error)) << error;
        for (const int index : c.edits) {
            // The paints after AddLevel are meant for the new level, so they rely on it being the
            // one shown.
            if (index == editor.pack.Count()) {
                editor.AddLevel();
                editor.Paint(2, 10, TILE_START);
                editor.Paint(13, 10, TILE_FLAG);
            } else {
                editor.GoTo(index);
            }
            editor.Paint(5, 5, TILE_WALL);
        }
        WriteTempFile("editor_disk/reload/pack.txt", c.after);
        // The save must be refused here; had it written, the other program's bytes would be gone
        // and there would be nothing to reload.
        ASSERT_FALSE(editor.Save());
        ASSERT_TRUE(editor.Reload()) << editor.message;
        EXPECT_EQ(editor.message, c.message);
        EXPECT_EQ(editor.pack.Bytes(), c.reloaded);
        // The edits put back on top of the reloaded levels are not in the file yet.
        EXPECT_TRUE(editor.unsaved);
        EXPECT_EQ(editor.rows, editor.pack.Rows(editor.level)) << "the level shown is the pack's";
        // The file as reloaded is what the next save compares with: it writes at once.
        ASSERT_TRUE(editor.Save()) << editor.message;
        EXPECT_EQ(ReadAll(path), c.reloaded);
    }
}

// Both refusals must leave the pack and its unsaved edit exactly as they were: first with the
// file's bytes unchanged, then with the file removed.
TEST(EditorOnDisk, ReloadingAFileThatDidNotChangeOrIsGoneChangesNothing) {
    const std::string bytes = Join({Level(0)}, "\n", true);
    const std::string path = FreshPath("unchanged", bytes);
    Editor editor;
    std::string error;
    ASSERT_TRUE(editor.Open(path, 1, error)) << error;
    editor.Paint(5, 5, TILE_WALL);
    const std::string ours = editor.pack.Bytes();
    EXPECT_FALSE(editor.Reload());
    EXPECT_EQ(editor.message, "pack.txt has not changed on disk");
    EXPECT_EQ(editor.pack.Bytes(), ours);
    fs::remove(path);
    EXPECT_FALSE(editor.Reload());
    // Here the message gives the whole path and the system's reason, where the other messages name
    // just the file.
    EXPECT_EQ(editor.message, "Not reloaded: " + path + " cannot be read (No such file or directory)");
    EXPECT_EQ(editor.pack.Bytes(), ours);
    EXPECT_TRUE(editor.unsaved);
}

}  // namespace
