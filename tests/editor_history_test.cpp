// The level editor's undo history: edits of cells and of whole levels undone and redone to the
// pack's exact bytes, line ends included, across levels and past a save; deleting and moving
// levels; the bound on the history; and what the editor says of the level it shows.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

using editor_fixture::Join;
using editor_fixture::Level;
using editor_fixture::Lines;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

using editor_fixture::kStyles;
using editor_fixture::OpenOn;
using editor_fixture::Style;

// A sequence of edits, each one step of the history, on a pack of three levels opened at level 1.
struct EditSequence {
    const char* name;
    // Run in order on one editor. Each has to change the pack's bytes and add exactly one entry to
    // the history, as the test counts entries against steps.
    std::vector<std::function<void(Editor&)>> steps;
    int cutShort = 0;  // lines taken off the end of the pack before it is opened
};

// The lambdas capture nothing, so the same steps run again on a fresh editor for each line end
// style. GoTo counts levels from 0, where opening a file counts from 1, and going to a level adds
// no entry of its own. Paint takes the column before the row.
const EditSequence kSequences[] = {
    {"paints of one level",
     {[](Editor& e) { e.Paint(3, 3, TILE_WALL); }, [](Editor& e) { e.Paint(4, 3, TILE_PASSABLE); },
      [](Editor& e) { e.Paint(7, 2, TILE_START); }}},
    {"paints of several levels",
     {[](Editor& e) { e.Paint(3, 3, TILE_WALL); },
      [](Editor& e) {
          e.GoTo(2);
          e.Paint(5, 5, TILE_FLAG);
      },
      [](Editor& e) {
          e.GoTo(1);
          e.Paint(0, 0, TILE_AIR);
      }}},
    {"a stroke is one step",
     {[](Editor& e) {
          // While the stroke is open its paints gather into one entry, so the eight cells in
          // columns 1 to 8 are undone together. The separate paint after EndStroke must make a
          // second entry.
          e.stroke = true;
          for (int column = 1; column < 9; ++column) {
              e.Paint(column, 4, TILE_WALL);
          }
          e.EndStroke();
      },
      [](Editor& e) { e.Paint(2, 2, TILE_WALL); }}},
    {"a level added, then painted",
     {[](Editor& e) { e.AddLevel(); }, [](Editor& e) { e.Paint(1, 10, TILE_START); }}},
    {"a level in the middle deleted, then the last",
     {[](Editor& e) {
          e.GoTo(1);
          e.DeleteLevel();
      },
      [](Editor& e) {
          e.GoTo(1);
          e.DeleteLevel();
      }}},
    {"the first level deleted after a paint of it",
     {[](Editor& e) { e.Paint(6, 6, TILE_WALL); }, [](Editor& e) { e.DeleteLevel(); }}},
    {"levels moved down and up",
     {[](Editor& e) { e.MoveLevel(1); }, [](Editor& e) { e.MoveLevel(1); },
      [](Editor& e) {
          // The level moved stays the one shown, so the two moves before have carried the first
          // level to the end: 1, 2, 0. From index 0 the move down then gives 2, 1, 0.
          e.GoTo(0);
          e.MoveLevel(-1);  // refused: no step
          e.MoveLevel(1);
      }}},
    {"a last level cut short, moved up",
     {[](Editor& e) {
         // The last level has 9 of its 12 lines here, so the move swaps blocks of unequal length,
         // and the undo cannot count on 12 lines a level.
         e.GoTo(2);
         e.MoveLevel(-1);
     }},
     3},
    {"a last level cut short, painted and deleted",
     {[](Editor& e) {
          e.GoTo(2);
          e.Paint(1, 1, TILE_WALL);
      },
      [](Editor& e) { e.DeleteLevel(); }},
     3},
};

// Keeps the pack's bytes after each step, then walks that list backward with Undo and forward with
// Redo. As states[0] is the pack as opened, three steps give four states, and the first undo must
// turn states[3] into states[2].
TEST(EditHistory, EachSequenceIsUndoneAndRedoneToTheExactBytesOfEachStepInEachLineEndStyle) {
    for (const EditSequence& sequence : kSequences) {
        for (const Style& style : kStyles) {
            SCOPED_TRACE(std::string(sequence.name) + ", " + style.name);
            std::string bytes = Join({Level(0), Level(1), Level(2)}, style.end, style.finalFeed);
            for (int i = 0; i < sequence.cutShort; ++i) {
                // Each turn drops one line. The search starts one byte before the last, so a final
                // feed is passed over and the feed before the last line is found. With a final
                // feed that one is kept. Without one it goes too, along with a carriage return: in
                // an "a", CR, LF, "b" text the feed is at 2, the new size is 2 - 1 = 1, and "a" is
                // left.
                const std::size_t cut = bytes.rfind('\n', bytes.size() - 2);
                bytes.resize(style.finalFeed ? cut + 1 : cut - (style.end.size() - 1));
            }
            const std::string path = WriteTempFile("editor_history/pack.txt", bytes);
            Editor editor = OpenOn(path, 1);
            std::vector<std::string> states = {editor.pack.Bytes()};
            for (const auto& step : sequence.steps) {
                step(editor);
                states.push_back(editor.pack.Bytes());
                // A step that changed nothing would let its undo and redo pass untested.
                EXPECT_NE(states.back(), states[states.size() - 2]) << "each step changes the pack";
            }
            EXPECT_EQ(editor.history.Done(), sequence.steps.size());
            for (std::size_t i = states.size() - 1; i > 0; --i) {
                ASSERT_TRUE(editor.Undo()) << editor.message;
                EXPECT_EQ(editor.pack.Bytes(), states[i - 1]) << "undone to step " << i - 1;
                // The rows shown are held apart from the pack, so an undo has to bring them up to
                // date as well.
                EXPECT_EQ(editor.rows, editor.pack.Rows(editor.level));
            }
            EXPECT_FALSE(editor.Undo());
            EXPECT_EQ(editor.message, "Nothing to undo");
            // Compared with the text written to the file and not with states[0], so this also
            // shows that opening the pack kept its line ends.
            EXPECT_EQ(editor.pack.Bytes(), bytes);
            EXPECT_FALSE(editor.unsaved) << "all undone is the file as it was";
            EXPECT_TRUE(editor.edited.empty());
            for (std::size_t i = 1; i < states.size(); ++i) {
                ASSERT_TRUE(editor.Redo()) << editor.message;
                EXPECT_EQ(editor.pack.Bytes(), states[i]) << "redone to step " << i;
            }
            EXPECT_FALSE(editor.Redo());
            EXPECT_TRUE(editor.unsaved);
        }
    }
}

// What comparing every level of the pack with the file tells: what the editor must tell after an undo
// or a redo, which compares only the levels the step changed.
void ExpectToldAsEveryLevelCompared(const Editor& editor) {
    std::set<int> edited;
    std::map<int, std::string> originals;
    for (int index = 0; index < editor.pack.Count(); ++index) {
        if (index >= editor.fileLevels) {
            edited.insert(index);
        } else if (LinesOf(editor.pack, index) != LinesOf(editor.file, index)) {
            edited.insert(index);
            originals[index] = LinesOf(editor.file, index);
        }
    }
    EXPECT_EQ(editor.edited, edited);
    EXPECT_EQ(editor.originals, originals);
    EXPECT_EQ(editor.unsaved, editor.pack.Bytes() != editor.file.Bytes());
}

// Edits of every kind, each one step, on a pack of three levels and on one of three thousand, with a
// save among them: every step undone and redone gives back the pack exactly as it was then, and the
// editor tells the levels edited and unsaved as comparing every level would.
TEST(EditHistory, EveryKindOfEditIsUndoneAndRedoneToItsSnapshotOnATinyAndABigPack) {
    const struct {
        const char* label;
        std::function<void(Editor&)> edit;
    } edits[] = {
        {"a paint", [](Editor& e) { e.Paint(3, 3, TILE_WALL); }},
        {"a stroke",
         [](Editor& e) {
             e.stroke = true;
             for (int column = 1; column < 12; ++column) {
                 e.Paint(column, 5, TILE_PASSABLE);
             }
             e.EndStroke();
         }},
        {"the start placed anew", [](Editor& e) { e.Paint(6, 10, TILE_START); }},
        {"the last level painted",
         [](Editor& e) {
             e.GoTo(e.pack.Count() - 1);
             e.Paint(8, 8, TILE_WALL);
         }},
        {"a level added", [](Editor& e) { e.AddLevel(); }},
        {"the added level painted", [](Editor& e) { e.Paint(4, 4, TILE_WALL); }},
        {"a level in the middle moved down",
         [](Editor& e) {
             e.GoTo(e.pack.Count() / 2);
             e.MoveLevel(1);
         }},
        {"the first level moved down",
         [](Editor& e) {
             e.GoTo(0);
             e.MoveLevel(1);
         }},
        {"the last level moved up",
         [](Editor& e) {
             e.GoTo(e.pack.Count() - 1);
             e.MoveLevel(-1);
         }},
        {"a level in the middle deleted",
         [](Editor& e) {
             e.GoTo(e.pack.Count() / 2);
             e.DeleteLevel();
         }},
        {"the last level deleted",
         [](Editor& e) {
             e.GoTo(e.pack.Count() - 1);
             e.DeleteLevel();
         }},
        {"the first level deleted",
         [](Editor& e) {
             e.GoTo(0);
             e.DeleteLevel();
         }},
        {"a paint of the level left", [](Editor& e) { e.Paint(2, 2, TILE_WALL); }},
        {"that paint put back as it was before", [](Editor& e) { e.Paint(2, 2, TILE_AIR); }},
    };
    constexpr std::size_t kSavedAfter = 3;  // the steps before it are past the save
    for (const int levels : {3, 3000}) {
        for (const Style& style : {kStyles[0], kStyles[3]}) {
            SCOPED_TRACE(std::to_string(levels) + " levels, " + style.name);
            std::vector<Lines> pack;
            for (int level = 0; level < levels; ++level) {
                pack.push_back(Level(level % 14));
            }
            const std::string path =
                WriteTempFile("editor_history/every_kind.txt", Join(pack, style.end, style.finalFeed));
            Editor editor = OpenOn(path, 2);
            std::vector<std::string> states = {editor.pack.Bytes()};
            for (std::size_t i = 0; i < std::size(edits); ++i) {
                SCOPED_TRACE(edits[i].label);
                edits[i].edit(editor);
                states.push_back(editor.pack.Bytes());
                ASSERT_NE(states.back(), states[states.size() - 2]) << "each edit changes the pack";
                if (i + 1 == kSavedAfter) {
                    ASSERT_TRUE(editor.Save()) << editor.message;
                }
            }
            ASSERT_EQ(editor.history.Done(), std::size(edits));
            // Back and forth twice over the same steps: a step undone and redone is the step still.
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = states.size() - 1; i > 0; --i) {
                    SCOPED_TRACE("undoing " + std::string(edits[i - 1].label));
                    ASSERT_TRUE(editor.Undo()) << editor.message;
                    ASSERT_EQ(editor.pack.Bytes(), states[i - 1]);
                    EXPECT_EQ(editor.rows, editor.pack.Rows(editor.level));
                    ExpectToldAsEveryLevelCompared(editor);
                }
                for (std::size_t i = 1; i < states.size(); ++i) {
                    SCOPED_TRACE("redoing " + std::string(edits[i - 1].label));
                    ASSERT_TRUE(editor.Redo()) << editor.message;
                    ASSERT_EQ(editor.pack.Bytes(), states[i]);
                    ExpectToldAsEveryLevelCompared(editor);
                }
            }
            // Undone halfway, then another edit: the steps undone are gone, and those before it stay.
            for (std::size_t i = 0; i < 5; ++i) {
                ASSERT_TRUE(editor.Undo());
            }
            editor.GoTo(1);
            editor.Paint(9, 9, TILE_WALL);
            const std::string branched = editor.pack.Bytes();
            EXPECT_FALSE(editor.Redo());
            ASSERT_TRUE(editor.Undo());
            EXPECT_EQ(editor.pack.Bytes(), states[states.size() - 6]);
            ExpectToldAsEveryLevelCompared(editor);
            ASSERT_TRUE(editor.Redo());
            EXPECT_EQ(editor.pack.Bytes(), branched);
            ExpectToldAsEveryLevelCompared(editor);
        }
    }
}

// Undo shows the level it changes, and says what it undid.
TEST(EditHistory, UndoGoesToTheLevelItChangesAndRedoToTheLevelTheEditEndedOn) {
    const std::string path =
        WriteTempFile("editor_history/levels.txt", Join({Level(0), Level(1), Level(2)}, "\n", true));
    Editor editor = OpenOn(path, 1);
    editor.GoTo(2);
    editor.Paint(4, 4, TILE_WALL);
    // Leaving the level first makes the undo do the going back; otherwise the right level would be
    // shown anyway.
    editor.GoTo(0);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.level, 2);
    EXPECT_EQ(editor.message, "Undone: painting level 3");
    EXPECT_EQ(editor.rows[4][4], ' ');
    editor.GoTo(0);
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(editor.level, 2);
    EXPECT_EQ(editor.rows[4][4], '#');
    EXPECT_EQ(editor.message, "Redone: painting level 3");
    // A level moved down is shown at its old place when the move is undone.
    editor.GoTo(0);
    ASSERT_TRUE(editor.MoveLevel(1));
    EXPECT_EQ(editor.level, 1);
    // Level(0) has its mark in column 1 of row 1 and Level(1) in column 2, so a wall here means
    // Level(0) is shown, now at index 1.
    EXPECT_EQ(editor.rows[1][1], '#') << "level 1 goes with its move";
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.level, 0);
    EXPECT_EQ(editor.rows[1][1], '#');
}

// After a save the history stays: undoing past it makes the levels differ from the file again, and
// redoing back to it leaves nothing unsaved.
TEST(EditHistory, UndoAfterASaveMakesTheFileModifiedAgain) {
    const std::string bytes = Join({Level(0), Level(1)}, "\r\n", false);
    const std::string path = WriteTempFile("editor_history/saved.txt", bytes);
    Editor editor = OpenOn(path, 2);
    editor.Paint(5, 5, TILE_WALL);
    const std::string painted = editor.pack.Bytes();
    ASSERT_TRUE(editor.Save()) << editor.message;
    EXPECT_FALSE(editor.unsaved);
    ASSERT_TRUE(editor.Undo());
    // The file now holds the paint, so taking it back is itself an unsaved change, though the pack
    // is as first opened.
    EXPECT_TRUE(editor.unsaved);
    EXPECT_EQ(editor.edited, std::set<int>{1});
    EXPECT_EQ(editor.pack.Bytes(), bytes);
    ASSERT_TRUE(editor.Redo());
    EXPECT_FALSE(editor.unsaved) << "the levels are as saved";
    // Saved this time in the undone state: the file returns to its first bytes, and the paint,
    // still there to be redone, is what then counts as unsaved.
    ASSERT_TRUE(editor.Undo());
    ASSERT_TRUE(editor.Save()) << editor.message;
    EXPECT_EQ(ReadAll(path), bytes);
    ASSERT_TRUE(editor.Redo());
    EXPECT_TRUE(editor.unsaved);
    ASSERT_TRUE(editor.Save()) << editor.message;
    EXPECT_EQ(ReadAll(path), painted);
}

// The paint at (4, 4) takes the place of the undone one at (3, 3) in the history, so nothing is
// left to redo and only the second wall stands.
TEST(EditHistory, AnEditAfterAnUndoForgetsWhatWasUndone) {
    Editor editor = OpenOn(WriteTempFile("editor_history/branch.txt", Join({Level(0)}, "\n", true)), 1);
    editor.Paint(3, 3, TILE_WALL);
    editor.Undo();
    editor.Paint(4, 4, TILE_WALL);
    EXPECT_FALSE(editor.Redo());
    EXPECT_EQ(editor.message, "Nothing to redo");
    EXPECT_EQ(editor.rows[3][3], ' ');
    EXPECT_EQ(editor.rows[4][4], '#');
}

// The history keeps the last thousand steps: the oldest goes, and what it did stays done.
TEST(EditHistory, KeepsTheLastThousandSteps) {
    Editor editor = OpenOn(WriteTempFile("editor_history/long.txt", Join({Level(0)}, "\n", true)), 1);
    const std::size_t steps = EditHistory::LIMIT + 1;
    for (std::size_t i = 0; i < steps; ++i) {
        // Wall and passable take turns on one cell, so that each paint changes it and makes an
        // entry.
        editor.Paint(5, 5, i % 2 == 0 ? TILE_WALL : TILE_PASSABLE);
    }
    EXPECT_EQ(editor.history.Done(), EditHistory::LIMIT);
    std::size_t undone = 0;
    while (editor.Undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, EditHistory::LIMIT);
    EXPECT_EQ(editor.rows[5][5], '#') << "the first paint is past undoing";
    // The pack is left as the first paint made it and not as the file has it, so it counts as
    // unsaved with nothing more to undo.
    EXPECT_TRUE(editor.unsaved);
}

// The refusal is checked on a pack of one level and on one brought down to a single level by
// deleting. A refused deletion adds no entry, so an undo after it takes back the last deletion
// that took place.
TEST(EditHistory, TheOnlyLevelIsNotDeletedAndADeletedLevelComesBackWhereItWas) {
    const std::string path = WriteTempFile("editor_history/one.txt", Join({Level(0)}, "\n", true));
    Editor editor = OpenOn(path, 1);
    EXPECT_FALSE(editor.DeleteLevel());
    EXPECT_EQ(editor.message, "Not deleted: level 1 is the only level, and a level file holds one at least");
    EXPECT_EQ(editor.pack.Count(), 1);
    EXPECT_EQ(editor.history.Done(), 0u);

    Editor three = OpenOn(
        WriteTempFile("editor_history/three.txt", Join({Level(0), Level(1), Level(2)}, "\n", true)), 2);
    ASSERT_TRUE(three.DeleteLevel());
    EXPECT_EQ(three.message, "Deleted level 2: Ctrl+Z brings it back");
    EXPECT_EQ(three.pack.Bytes(), Join({Level(0), Level(2)}, "\n", true));
    EXPECT_EQ(three.level, 1);
    EXPECT_TRUE(three.unsaved);
    ASSERT_TRUE(three.DeleteLevel());  // the last: the one before is shown
    EXPECT_EQ(three.level, 0);
    EXPECT_EQ(three.pack.Bytes(), Join({Level(0)}, "\n", true));
    EXPECT_FALSE(three.DeleteLevel());
    // Undone latest first: Level(2) comes back at index 1, then Level(1) at the same index,
    // pushing Level(2) on to index 2.
    ASSERT_TRUE(three.Undo());
    ASSERT_TRUE(three.Undo());
    EXPECT_EQ(three.level, 1);
    EXPECT_EQ(three.rows[1][2], '#') << "level 2 is back in its place";
    EXPECT_FALSE(three.unsaved);
}

// A file that ends without a line feed still does once its last level is deleted; a level moved
// takes its lines' text, and each place keeps its line end.
TEST(EditHistory, DeletingAndMovingKeepTheFilesLineEnds) {
    Editor editor = OpenOn(
        WriteTempFile("editor_history/no_feed.txt", Join({Level(0), Level(1), Level(2)}, "\r\n", false)), 3);
    ASSERT_TRUE(editor.DeleteLevel());
    EXPECT_EQ(editor.pack.Bytes(), Join({Level(0), Level(1)}, "\r\n", false));
    // The deletion left Level(1) shown, at the end of the file. As it moves up its last line gains
    // a CRLF, and the last line of Level(0), now the end of the file, gives its own up.
    ASSERT_TRUE(editor.MoveLevel(-1));
    EXPECT_EQ(editor.pack.Bytes(), Join({Level(1), Level(0)}, "\r\n", false));
}

// The editor follows the level it moves, so after the one move that succeeds the level shown is
// number 2 of 2 and a further move down is refused.
TEST(EditHistory, ALevelIsNotMovedPastEitherEnd) {
    Editor editor =
        OpenOn(WriteTempFile("editor_history/ends.txt", Join({Level(0), Level(1)}, "\n", true)), 1);
    EXPECT_FALSE(editor.MoveLevel(-1));
    EXPECT_EQ(editor.message, "Not moved: level 1 is the first level");
    ASSERT_TRUE(editor.MoveLevel(1));
    EXPECT_EQ(editor.message, "Moved level 1 to 2");
    EXPECT_EQ(editor.pack.Bytes(), Join({Level(1), Level(0)}, "\n", true));
    EXPECT_FALSE(editor.MoveLevel(1));
    EXPECT_EQ(editor.message, "Not moved: level 2 is the last level");
}

// Reading the file again starts the history afresh: an undo must not write the old file's levels
// over the new one.
TEST(EditHistory, AReloadStartsTheHistoryAfresh) {
    const std::string path =
        WriteTempFile("editor_history/reload.txt", Join({Level(0), Level(1)}, "\n", true));
    Editor editor = OpenOn(path, 1);
    editor.Paint(6, 6, TILE_WALL);
    WriteTempFile("editor_history/reload.txt", Join({Level(0), Level(4)}, "\n", true));
    ASSERT_TRUE(editor.Reload()) << editor.message;
    EXPECT_FALSE(editor.Undo());
    // Level(0) in the new file is blank in this cell, so the wall is the paint from before the
    // reload: the edit is kept, but can no longer be undone.
    EXPECT_EQ(editor.rows[6][6], '#');
}

TEST(Editor, ARefusedSaveListsEveryProblemALineEach) {
    Editor editor =
        OpenOn(WriteTempFile("editor_history/refused.txt", Join({Level(0), Level(1)}, "\n", true)), 1);
    editor.Paint(2, 10, TILE_AIR);   // no start
    editor.Paint(13, 10, TILE_AIR);  // no flag
    editor.GoTo(1);
    editor.Paint(13, 10, TILE_AIR);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(editor.message,
              "Not saved: level 1: no start \"x\" in lines 1-12\n"
              "level 1: no flag \"y\" in lines 1-12\n"
              "level 2: no flag \"y\" in lines 13-24");
}

// The level shown, as the bar gives it: what it needs next, and the checker's word on it now.
TEST(Editor, TheHintAndTheProblemsFollowTheLevelAsItIsPainted) {
    Lines walled = Level(0);
    walled[10] = "#              #";
    Editor editor = OpenOn(WriteTempFile("editor_history/hints.txt", Join({walled}, "\n", true)), 1);
    auto described = [&editor] {
        std::vector<std::string> lines;
        for (const LevelProblem& problem : editor.Problems()) {
            lines.push_back((problem.warning ? "warning: " : "") + DescribeProblem(problem));
        }
        return lines;
    };
    EXPECT_EQ(editor.Hint(), "place the start (4 or X)");
    EXPECT_EQ(described(), (std::vector<std::string>{"level 1: no start \"x\" in lines 1-12",
                                                     "level 1: no flag \"y\" in lines 1-12"}));
    editor.Paint(2, 10, TILE_START);
    EXPECT_EQ(editor.Hint(), "place the flag (5 or Y)");
    editor.Paint(7, 5, TILE_FLAG);
    EXPECT_EQ(editor.Hint(), "mend the problems below");
    EXPECT_EQ(described(), std::vector<std::string>{
                               "level 1, line 6: the flag \"y\" in column 8 does not stand on a wall \"#\""});
    // Painting the flag again moves it: were it still in row 5 too, the problem of the flag in the
    // air would still be listed.
    editor.Paint(7, 10, TILE_FLAG);
    EXPECT_EQ(editor.Hint(), "ready to test (T)");
    EXPECT_EQ(described(),
              std::vector<std::string>{
                  "warning: level 1, line 11, column 8: the character must stop exactly on the flag"});
    // Column 14 is the last free one, against the border wall in column 15.
    editor.Paint(14, 10, TILE_FLAG);
    EXPECT_EQ(described(), std::vector<std::string>{});
}

}  // namespace
