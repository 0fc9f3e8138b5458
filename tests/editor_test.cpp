// The level editor's model: painting, one start and one flag, adding levels, and saving the whole
// file with every other level kept byte for byte, or refusing and saying why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "level/map_file.h"
#include "platform/files.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using editor_fixture::Join;
using editor_fixture::Level;
using editor_fixture::Lines;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

std::string FreshPath(const std::string& name) {
    const std::string path = WriteTempFile("editor/" + name, "");
    fs::remove(path);
    return path;
}

Lines Walled() {
    const LevelRows rows = WalledLevel();
    return Lines(rows.begin(), rows.end());
}

using editor_fixture::kStyles;
using editor_fixture::OpenOn;
using editor_fixture::Style;

TEST(Editor, SavingAnEditedLevelKeepsEveryOtherLevelByteForByteInEachLineEndStyle) {
    for (const Style& style : kStyles) {
        for (int edited = 0; edited < 3; ++edited) {
            SCOPED_TRACE(std::string(style.name) + ", level " + std::to_string(edited + 1));
            const std::vector<Lines> levels = {Level(0), Level(1), Level(2)};
            const std::string path = WriteTempFile(std::string("editor/style_") + style.name + ".txt",
                                                   Join(levels, style.end, style.finalFeed));
            Editor editor = OpenOn(path, edited + 1);
            ASSERT_TRUE(editor.Paint(6, 5, TILE_WALL));
            ASSERT_TRUE(editor.Paint(7, 5, TILE_PASSABLE));
            ASSERT_TRUE(editor.Save()) << editor.message;
            std::vector<Lines> expected = levels;
            expected[edited][5][6] = '#';
            expected[edited][5][7] = 'z';
            EXPECT_EQ(ReadAll(path), Join(expected, style.end, style.finalFeed));
            EXPECT_FALSE(editor.unsaved);
        }
    }
}

TEST(Editor, AnAddedLevelGoesAtTheEndInTheFilesStyle) {
    for (const Style& style : kStyles) {
        SCOPED_TRACE(style.name);
        const std::vector<Lines> levels = {Level(0), Level(1)};
        const std::string path = WriteTempFile(std::string("editor/add_") + style.name + ".txt",
                                               Join(levels, style.end, style.finalFeed));
        Editor editor = OpenOn(path, 1);
        editor.AddLevel();
        EXPECT_EQ(editor.level, 2);
        EXPECT_EQ(editor.pack.Count(), 3);
        editor.Paint(1, 10, TILE_START);
        editor.Paint(14, 10, TILE_FLAG);
        ASSERT_TRUE(editor.Save()) << editor.message;
        Lines added = Walled();
        added[10] = "#x            y#";
        EXPECT_EQ(ReadAll(path), Join({Level(0), Level(1), added}, style.end, style.finalFeed));
    }
}

TEST(Editor, EmptyLinesThatEndTheFileStayAtItsEndWhenALevelIsAdded) {
    const std::string path = WriteTempFile("editor/blank_tail.txt", Join({Level(0)}, "\n", true) + "\n\n");
    Editor editor = OpenOn(path, 2);  // one past the last: a new level
    EXPECT_EQ(editor.pack.Count(), 2);
    editor.Paint(1, 10, TILE_START);
    editor.Paint(14, 10, TILE_FLAG);
    ASSERT_TRUE(editor.Save()) << editor.message;
    Lines added = Walled();
    added[10] = "#x            y#";
    EXPECT_EQ(ReadAll(path), Join({Level(0), added}, "\n", true) + "\n\n");
}

TEST(Editor, ALevelTheCheckerRejectsButNobodyEditedIsKeptAsItIs) {
    // Level 2 holds a long line, a lone carriage return and a character the game does not know; the
    // level edited comes before it, so the game still reads that one as it is written.
    Lines odd = Level(1);
    odd[3] = "#  q            #  trailing";
    odd[4] = "#      \r       #";
    const std::string bytes = Join({Level(0), odd, Level(2)}, "\n", true);
    const std::string path = WriteTempFile("editor/odd.txt", bytes);
    Editor editor = OpenOn(path, 1);
    editor.Paint(5, 5, TILE_WALL);
    ASSERT_TRUE(editor.Save()) << editor.message;
    Lines changed = Level(0);
    changed[5][5] = '#';
    EXPECT_EQ(ReadAll(path), Join({changed, odd, Level(2)}, "\n", true));
}

// A file of sound levels, then line feeds up to size bytes in all: empty lines at the end hold no
// level, and a level added goes before them.
std::string PaddedTo(std::size_t levels, std::size_t size) {
    std::string bytes = Join(std::vector<Lines>(levels, Level(0)), "\n", true);
    bytes.resize(std::max(size, bytes.size()), '\n');
    return bytes;
}

// The game reads back what the editor saves, or the editor does not save it: each case opens a level
// of a file, sound or added, places its start and flag and saves.
TEST(Editor, RefusesToSaveWhatTheGameCouldNotReadBackAndSaysWhy) {
    Lines longLine = Level(1);
    longLine[3] = "#              # ";  // seventeen characters: one more than the reader passes over
    struct Case {
        const char* name;
        std::string bytes;
        long open;
        std::string refusal;  // after "Not saved: "; empty when it saves
    };
    const Case cases[] = {
        {"a file of the game's limit less 204 bytes takes one more level, to the limit",
         PaddedTo(1, MAP_FILE_LIMIT - 204), 2, ""},
        {"a file four bytes short of the limit does not take one more level", PaddedTo(1, MAP_FILE_LIMIT - 4),
         2, "the file would be 4194504 bytes, more than the game reads (4194304)"},
        {"a file one byte past that does not either", PaddedTo(1, MAP_FILE_LIMIT - 203), 2,
         "the file would be 4194305 bytes, more than the game reads (4194304)"},
        {"the thousandth level is played", PaddedTo(999, 0), 1000, ""},
        {"the thousand and first is not", PaddedTo(1000, 0), 1001,
         "level 1001 is past the 1000 levels the game plays"},
        {"a level after a line of seventeen characters would be read as air",
         Join({Level(0), longLine, Level(2)}, "\n", true), 3,
         "level 3 comes after line 16 (level 2), which is longer than 16 characters: the game reads no level "
         "past it"},
        {"a level before it is read as it is written", Join({Level(0), longLine, Level(2)}, "\n", true), 1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTempFile("editor/limits.txt", c.bytes);
        Editor editor = OpenOn(path, c.open);
        editor.Paint(4, 10, TILE_START);
        editor.Paint(11, 10, TILE_FLAG);
        const bool saved = editor.Save();
        if (!c.refusal.empty()) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(editor.message, "Not saved: " + c.refusal);
            EXPECT_EQ(ReadAll(path), c.bytes);
            EXPECT_TRUE(editor.unsaved);
            continue;
        }
        ASSERT_TRUE(saved) << editor.message;
        // Opened again, the level is the game's reading of it, as the editor showed it.
        LevelPack pack;
        std::string error;
        ASSERT_TRUE(ReadLevelPack(path, pack, error)) << error;
        EXPECT_EQ(pack.Bytes(), ReadAll(path)) << "the game reads the whole file";
        EXPECT_EQ(LevelCells(pack, editor.level), editor.rows);
        Editor again;
        EXPECT_TRUE(again.Open(path, editor.level + 1, error)) << error;
    }
}

// Each case paints in order from a fresh copy of the fixture's first level.
struct PaintCase {
    const char* name;
    std::vector<std::tuple<int, int, char>> paints;  // column, row, tile
    std::vector<std::tuple<int, int, char>> expect;  // cells that must hold these afterwards
    int starts;
    int flags;
};

int CountOf(const LevelRows& rows, char tile) {
    int n = 0;
    for (const std::string& row : rows) {
        n += static_cast<int>(std::count(row.begin(), row.end(), tile));
    }
    return n;
}

TEST(Editor, PaintingKeepsOneStartAndOneFlag) {
    const PaintCase cases[] = {
        {"a wall", {{5, 5, '#'}}, {{5, 5, '#'}}, 1, 1},
        {"a new start leaves air where the old one was", {{7, 4, 'x'}}, {{7, 4, 'x'}, {2, 10, ' '}}, 1, 1},
        {"a new flag leaves air where the old one was", {{9, 10, 'y'}}, {{9, 10, 'y'}, {13, 10, ' '}}, 1, 1},
        {"the flag over the start takes its place", {{2, 10, 'y'}}, {{2, 10, 'y'}, {13, 10, ' '}}, 0, 1},
        {"air over the start leaves none", {{2, 10, ' '}}, {{2, 10, ' '}}, 0, 1},
        {"a start placed twice is one start", {{4, 4, 'x'}, {6, 6, 'x'}}, {{4, 4, ' '}, {6, 6, 'x'}}, 1, 1},
        {"outside the grid nothing changes", {{16, 0, '#'}, {0, 12, '#'}, {-1, 3, '#'}}, {}, 1, 1},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor = OpenOn(WriteTempFile("editor/paint.txt", Join({Level(0)}, "\n", true)), 1);
        for (const auto& [column, row, tile] : c.paints) {
            editor.Paint(column, row, tile);
        }
        for (const auto& [column, row, tile] : c.expect) {
            EXPECT_EQ(editor.rows[row][column], tile) << "at column " << column << ", row " << row;
        }
        EXPECT_EQ(CountOf(editor.rows, TILE_START), c.starts);
        EXPECT_EQ(CountOf(editor.rows, TILE_FLAG), c.flags);
        EXPECT_EQ(editor.unsaved, !c.expect.empty());
    }
}

TEST(Editor, EditsOfSeveralLevelsAreKeptWhileMovingBetweenThemAndSavedTogether) {
    const std::string path =
        WriteTempFile("editor/several.txt", Join({Level(0), Level(1), Level(2)}, "\n", true));
    Editor editor = OpenOn(path, 1);
    editor.Paint(3, 3, TILE_WALL);
    editor.GoTo(2);
    editor.Paint(4, 4, TILE_WALL);
    editor.GoTo(0);
    EXPECT_EQ(editor.rows[3][3], '#');
    editor.GoTo(7);  // kept within the file
    EXPECT_EQ(editor.level, 2);
    ASSERT_TRUE(editor.Save()) << editor.message;
    std::vector<Lines> expected = {Level(0), Level(1), Level(2)};
    expected[0][3][3] = '#';
    expected[2][4][4] = '#';
    EXPECT_EQ(ReadAll(path), Join(expected, "\n", true));
}

TEST(Editor, RefusesToSaveALevelTheCheckerRejectsAndSaysWhy) {
    const std::string bytes = Join({Level(0), Level(1)}, "\n", true);
    const std::string path = WriteTempFile("editor/refuse.txt", bytes);
    Editor editor = OpenOn(path, 2);
    editor.Paint(13, 10, TILE_AIR);  // the flag gone
    EXPECT_FALSE(editor.Save());
    const std::vector<LevelProblem> problems = CheckLevels(editor.pack.Text());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(editor.message, "Not saved: " + DescribeProblem(problems[0]));
    EXPECT_NE(editor.message.find("level 2"), std::string::npos);
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_TRUE(editor.unsaved);
    // A flag in the air is refused too; on the floor it saves.
    editor.Paint(8, 5, TILE_FLAG);
    EXPECT_FALSE(editor.Save());
    EXPECT_NE(editor.message.find("does not stand on a wall"), std::string::npos) << editor.message;
    editor.Paint(8, 10, TILE_FLAG);
    EXPECT_TRUE(editor.Save()) << editor.message;
}

TEST(Editor, AFailedSaveSaysSoAndKeepsTheEdits) {
    const std::string bytes = Join({Level(0)}, "\n", true);
    const std::string path = WriteTempFile("editor/gone/pack.txt", bytes);
    Editor editor = OpenOn(path, 1);
    editor.Paint(5, 5, TILE_WALL);
    // The directory taken away under the editor: even root cannot write there. The file gone with
    // it is first only warned of; the save that goes past the warning fails.
    fs::remove_all(fs::path(path).parent_path());
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(editor.message, "pack.txt was deleted on disk: F2 again makes it anew");
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(editor.message.rfind("Not saved: " + path + ": ", 0), 0u) << editor.message;
    EXPECT_TRUE(editor.unsaved);
    EXPECT_EQ(editor.rows[5][5], '#');
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(editor.Save()) << editor.message;
    Lines expected = Level(0);
    expected[5][5] = '#';
    EXPECT_EQ(ReadAll(path), Join({expected}, "\n", true));
}

TEST(Editor, AFileThatDoesNotExistStartsWithOneWalledLevelAndIsOnlyMadeWhenSaved) {
    const std::string path = FreshPath("new.txt");
    Editor editor = OpenOn(path, 1);
    EXPECT_EQ(editor.pack.Count(), 1);
    EXPECT_EQ(editor.rows, WalledLevel());
    EXPECT_TRUE(editor.unsaved);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(editor.Save());  // no start, no flag yet
    EXPECT_FALSE(fs::exists(path));
    editor.Paint(1, 10, TILE_START);
    editor.Paint(14, 10, TILE_FLAG);
    ASSERT_TRUE(editor.Save()) << editor.message;
    Lines expected = Walled();
    expected[10] = "#x            y#";
    EXPECT_EQ(ReadAll(path), Join({expected}, "\n", true));
}

TEST(Editor, ALevelNumberMustBeOfTheFileOrOnePastItsLast) {
    const std::string path = WriteTempFile("editor/numbers.txt", Join({Level(0), Level(1)}, "\n", true));
    for (long number : {0L, -1L, 4L, 100L}) {
        Editor editor;
        std::string error;
        EXPECT_FALSE(editor.Open(path, number, error)) << number;
        EXPECT_NE(error.find("has 2 levels: --level takes 1 to 3"), std::string::npos) << error;
    }
    Editor added = OpenOn(path, 3);
    EXPECT_EQ(added.level, 2);
    EXPECT_EQ(added.rows, WalledLevel());
    EXPECT_TRUE(added.unsaved);
    Editor second = OpenOn(path, 2);
    EXPECT_EQ(second.rows[1][2], '#');
    EXPECT_FALSE(second.unsaved);
    std::string error;
    Editor onDirectory;
    EXPECT_FALSE(onDirectory.Open(fs::path(path).parent_path().string(), 1, error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

TEST(Editor, ALinkStaysALinkAndALoopOfLinksIsRefusedInTheCheckersWords) {
    const std::string loopMessage = "cannot be read (Too many levels of symbolic links)";
    // A folder of its own, afresh each time: the test leaves links in a loop behind.
    const fs::path folder = fs::path(WriteTempFile("editor/links/.made", "")).parent_path();
    fs::remove_all(folder);
    WriteTempFile("editor/links/pack.txt", Join({Level(0)}, "\n", true));
    // A link to a file: the file changes, the link stays.
    const fs::path link = folder / "link.txt";
    fs::create_symlink("pack.txt", link);
    Editor linked = OpenOn(link.string(), 1);
    linked.Paint(5, 5, TILE_WALL);
    ASSERT_TRUE(linked.Save()) << linked.message;
    EXPECT_TRUE(fs::is_symlink(link));
    Lines expected = Level(0);
    expected[5][5] = '#';
    EXPECT_EQ(ReadAll((folder / "pack.txt").string()), Join({expected}, "\n", true));
    // A link to no file yet is a new file, made at the link's end.
    const fs::path dangling = folder / "dangling.txt";
    fs::create_symlink("made.txt", dangling);
    Editor fresh = OpenOn(dangling.string(), 1);
    fresh.Paint(1, 10, TILE_START);
    fresh.Paint(14, 10, TILE_FLAG);
    ASSERT_TRUE(fresh.Save()) << fresh.message;
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadAll((folder / "made.txt").string()), fresh.pack.Bytes());
    // Links in a loop: not opened, as the checker does not read them.
    const fs::path loop = folder / "loop.txt";
    fs::create_symlink("loop.txt", loop);
    LevelPack unread;
    std::string checkerError;
    EXPECT_FALSE(ReadLevelPack(loop.string(), unread, checkerError));
    EXPECT_EQ(checkerError, loopMessage);
    Editor refused;
    std::string error;
    EXPECT_FALSE(refused.Open(loop.string(), 1, error));
    EXPECT_EQ(error, loop.string() + " " + loopMessage);
    // A link that becomes a loop under the editor: not saved, and the edits kept.
    linked.Paint(6, 5, TILE_WALL);
    fs::remove(folder / "pack.txt");
    fs::create_symlink("link.txt", folder / "pack.txt");
    EXPECT_FALSE(linked.Save());
    EXPECT_EQ(linked.message, "Not saved: " + link.string() + ": " + loopMessage);
    EXPECT_TRUE(linked.unsaved);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(folder / "pack.txt"));
}

TEST(WriteFileAtomically, ReplacesTheTargetOfALinkKeepsThePermissionsAndLeavesNoTemporaryFile) {
    const std::string target = WriteTempFile("atomic/target.txt", "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = (fs::path(target).parent_path() / "link.txt").string();
    fs::remove(link);
    fs::create_symlink(target, link);
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(target).parent_path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST(WriteFileAtomically, OpeningAFileRemovesTheTemporaryFilesOfKilledSavesOnly) {
    const std::string path = WriteTempFile("stale/pack.txt", Join({Level(0)}, "\n", true));
    const fs::path directory = fs::path(path).parent_path();
    const std::string dead = (directory / ".pack.txt.999999999.saving").string();  // beyond any pid
    const std::string alive = (directory / (".pack.txt." + std::to_string(::getppid()) + ".saving")).string();
    const std::string other = (directory / ".other.txt.999999999.saving").string();
    for (const std::string& file : {dead, alive, other}) {
        WriteTempFile(fs::relative(file, directory.parent_path()).string(), "half");
    }
    OpenOn(path, 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(alive));
    EXPECT_TRUE(fs::exists(other));
}

}  // namespace
