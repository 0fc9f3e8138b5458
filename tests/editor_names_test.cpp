// The editor's level names and codes: the names file beside a pack stays in step with its levels as
// they are added, moved, deleted, named and pasted from a code, through undo and redo, and is saved
// whole with the pack; what a line holds after its name goes with its level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "level/level_code.h"
#include "level/map_letters.h"
#include "level/pack_names.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

using editor_fixture::Join;
using editor_fixture::Level;
using editor_fixture::OpenOn;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

const std::string kNames = "# title: Windy Ways by Ana\nOne | 0:09.50 1\nTwo\nThree | 0:20.00 -\n";

// A pack of three levels with kNames beside it, in a folder of its own.
std::string PackWithNames(const std::string& name) {
    const std::string path =
        WriteTempFile("names/" + name + "/pack.txt", Join({Level(0), Level(1), Level(2)}, "\n", true));
    testing_support::WriteFile(PackNamesPath(path), kNames);
    return path;
}

// The code of a sound level named name, its row 1 telling it apart.
std::string CodeNamed(const std::string& name) {
    CodedLevel level;
    const editor_fixture::Lines lines = Level(7);
    for (std::size_t r = 0; r < level.rows.size(); ++r) {
        level.rows[r] = lines[r];
    }
    level.name = name;
    std::string code;
    std::string error;
    EXPECT_TRUE(EncodeLevel(level, code, error)) << error;
    return code;
}

TEST(EditorNames, TheNamesFollowTheLevelsThroughEveryEditAndBackThroughUndo) {
    const std::string path = PackWithNames("steps");
    Editor editor = OpenOn(path, 1);
    ASSERT_EQ(editor.NamesText(), kNames);
    EXPECT_EQ(editor.LevelName(0), "One");
    const std::string code = CodeNamed("Pasted");
    const struct {
        const char* label;
        std::function<bool(Editor&)> edit;
        std::string names;  // the names file after it
    } steps[] = {
        {"level 1 moved down", [](Editor& e) { return e.MoveLevel(1); },
         "# title: Windy Ways by Ana\nTwo\nOne | 0:09.50 1\nThree | 0:20.00 -\n"},
        {"level 3 deleted",
         [](Editor& e) {
             e.GoTo(2);
             return e.DeleteLevel();
         },
         "# title: Windy Ways by Ana\nTwo\nOne | 0:09.50 1\n"},
        {"a level added, unnamed",
         [](Editor& e) {
             e.AddLevel();
             return true;
         },
         "# title: Windy Ways by Ana\nTwo\nOne | 0:09.50 1\n"},
        {"the added level named", [](Editor& e) { return e.NameLevel("Four"); },
         "# title: Windy Ways by Ana\nTwo\nOne | 0:09.50 1\nFour\n"},
        {"level 2 renamed, what follows its name kept",
         [](Editor& e) {
             e.GoTo(1);
             return e.NameLevel("Uno|");
         },
         "# title: Windy Ways by Ana\nTwo\nUno | 0:09.50 1\nFour\n"},
        {"a level pasted from its code, with its name",
         [&code](Editor& e) {
             return e.AddCodedLevel("  https://example.org/index.html#level=" + code + "\n");
         },
         "# title: Windy Ways by Ana\nTwo\nUno | 0:09.50 1\nFour\nPasted\n"},
        {"the pasted level moved up past an unnamed gap", [](Editor& e) { return e.MoveLevel(-1); },
         "# title: Windy Ways by Ana\nTwo\nUno | 0:09.50 1\nPasted\nFour\n"},
        {"level 1 unnamed",
         [](Editor& e) {
             e.GoTo(0);
             return e.NameLevel("");
         },
         "# title: Windy Ways by Ana\n\nUno | 0:09.50 1\nPasted\nFour\n"},
    };
    std::vector<std::string> texts{kNames};
    for (const auto& step : steps) {
        ASSERT_TRUE(step.edit(editor)) << step.label << ": " << editor.message;
        EXPECT_EQ(editor.NamesText(), step.names) << step.label;
        EXPECT_TRUE(editor.unsaved) << step.label;
        texts.push_back(step.names);
    }
    EXPECT_EQ(editor.pack.Count(), 4);
    EXPECT_EQ(editor.LevelName(2), "Pasted");
    EXPECT_EQ(editor.pack.Rows(2)[1], Level(7)[1]);
    for (std::size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(editor.Undo()) << steps[i - 1].label;
        EXPECT_EQ(editor.NamesText(), texts[i - 1]) << "undoing " << steps[i - 1].label;
    }
    EXPECT_FALSE(editor.unsaved) << "undone to the file as it was";
    for (std::size_t i = 1; i < texts.size(); ++i) {
        ASSERT_TRUE(editor.Redo()) << steps[i - 1].label;
        EXPECT_EQ(editor.NamesText(), texts[i]) << "redoing " << steps[i - 1].label;
    }
    // The level added gets its start and flag, to be saved.
    editor.GoTo(3);
    ASSERT_TRUE(editor.Paint(2, 10, TILE_START));
    ASSERT_TRUE(editor.Paint(13, 10, TILE_FLAG));
    ASSERT_TRUE(editor.Save()) << editor.message;
    EXPECT_EQ(ReadAll(PackNamesPath(path)), texts.back());
    EXPECT_FALSE(editor.unsaved);
    const PackNames read = ReadPackNames(path);
    EXPECT_EQ(read.title, "Windy Ways");
    ASSERT_EQ(read.levels.size(), 4u);
    EXPECT_EQ(read.levels[2], "Pasted");
    // No temporary file is left beside them.
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 3) << "the pack, its names and its lock";
}

TEST(EditorNames, ANameOnlyChangeIsUnsavedAndANameLeftAsItWasIsNoStep) {
    const std::string path = PackWithNames("rename");
    Editor editor = OpenOn(path, 3);
    EXPECT_FALSE(editor.NameLevel("Three"));
    EXPECT_NE(editor.message.find("is called that already"), std::string::npos) << editor.message;
    EXPECT_FALSE(editor.unsaved);
    ASSERT_TRUE(editor.NameLevel("Drei"));
    EXPECT_TRUE(editor.unsaved);
    const std::string levels = ReadAll(path);
    ASSERT_TRUE(editor.Save()) << editor.message;
    EXPECT_EQ(ReadAll(path), levels) << "the levels' bytes are as they were";
    EXPECT_EQ(ReadAll(PackNamesPath(path)),
              "# title: Windy Ways by Ana\nOne | 0:09.50 1\nTwo\nDrei | 0:20.00 -\n");
}

TEST(EditorNames, APackWithoutNamesGetsAFileOnlyOnceALevelIsNamed) {
    const struct {
        const char* label;
        std::string name;
        std::string file;  // what is saved beside the pack; empty: no file
    } cases[] = {
        {"no name", "", ""},
        {"a name", "Breeze", "Breeze\n"},
        {"a name that reads as a title line", "# title: Mine", "# title:\n# title: Mine\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string path =
            WriteTempFile("names/bare" + std::to_string(++n) + "/pack.txt", Join({Level(0)}, "\n", true));
        Editor editor = OpenOn(path, 1);
        editor.NameLevel(c.name);
        // A paint saves the level whatever its name.
        ASSERT_TRUE(editor.Paint(5, 5, TILE_WALL));
        ASSERT_TRUE(editor.Save()) << c.label << ": " << editor.message;
        EXPECT_EQ(std::filesystem::exists(PackNamesPath(path)), !c.file.empty()) << c.label;
        EXPECT_EQ(ReadAll(PackNamesPath(path)), c.file) << c.label;
        if (!c.name.empty()) {
            Editor again = OpenOn(path, 1);
            EXPECT_EQ(again.LevelName(0), c.name) << c.label;
        }
    }
}

TEST(EditorNames, ACodeIsCopiedOnlyOfAPlayableLevelAndABadOneIsNotPasted) {
    const std::string path = PackWithNames("codes");
    Editor editor = OpenOn(path, 2);
    std::string code;
    ASSERT_TRUE(editor.CopyCode(code)) << editor.message;
    EXPECT_NE(editor.message.find(code), std::string::npos);
    CodedLevel level;
    std::string error;
    ASSERT_TRUE(LevelOfCode(code, level, error)) << error;
    EXPECT_EQ(level.name, "Two");
    // Pasted back, it is a copy of level 2 at the end.
    ASSERT_TRUE(editor.AddCodedLevel(code)) << editor.message;
    EXPECT_EQ(editor.level, 3);
    EXPECT_EQ(editor.pack.Rows(3), editor.pack.Rows(1));
    EXPECT_EQ(editor.LevelName(3), "Two");

    std::string mistyped = code;
    mistyped[4] = mistyped[4] == '0' ? '1' : '0';
    EXPECT_FALSE(editor.AddCodedLevel(mistyped));
    EXPECT_NE(editor.message.find("Not added: the level code does not match its check"), std::string::npos)
        << editor.message;
    EXPECT_FALSE(editor.AddCodedLevel(""));
    EXPECT_EQ(editor.pack.Count(), 4);

    // The start painted over: no code until the level is playable again.
    editor.GoTo(0);
    ASSERT_TRUE(editor.Paint(2, 10, TILE_AIR));
    EXPECT_FALSE(editor.CopyCode(code));
    EXPECT_NE(editor.message.find("Not copied: the level cannot be played"), std::string::npos)
        << editor.message;
}

TEST(EditorNames, NamesChangedOnDiskAreWrittenOverOnlyByASecondSave) {
    const std::string path = PackWithNames("changed");
    Editor editor = OpenOn(path, 2);
    ASSERT_TRUE(editor.NameLevel("Zwei"));
    const std::string theirs = "# title: Theirs\nA\nB\nC\n";
    testing_support::WriteFile(PackNamesPath(path), theirs);
    EXPECT_FALSE(editor.Save());
    EXPECT_NE(editor.message.find("but not its names: " + PackNamesPath(path) + " changed on disk"),
              std::string::npos)
        << editor.message;
    EXPECT_EQ(ReadAll(PackNamesPath(path)), theirs);
    EXPECT_TRUE(editor.unsaved);
    ASSERT_TRUE(editor.Save()) << editor.message;
    EXPECT_EQ(ReadAll(PackNamesPath(path)),
              "# title: Windy Ways by Ana\nOne | 0:09.50 1\nZwei\nThree | 0:20.00 -\n");
    EXPECT_FALSE(editor.unsaved);
}

}  // namespace
