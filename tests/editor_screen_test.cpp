// The level editor driven through the headless backend's controls, pass by pass: painting by a
// drag, placing the start and the flag with clicks, saving by key, test play and its way back,
// closing (or Escape) with unsaved changes, undo and redo by key, the right button, the palette and
// the wheel, deleting and moving levels, and the bar's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editor_command.h"
#include "editor/editor_screen.h"
#include "editor/trial_run.h"
#include "game/asset_directory.h"
#include "game/screens.h"
#include "level/level_code.h"
#include "level/pack_names.h"
#include "platform/headless/headless.h"
#include "tests/editor_fixture.h"
#include "tests/editor_stack_fixture.h"
#include "tests/game_probe.h"
#include "tests/test_support.h"

namespace {

using editor_fixture::Join;
using editor_fixture::Level;
using editor_fixture::Lines;
using testing_support::ReadAll;
using testing_support::WriteTempFile;

// The middle of a cell, in game pixels.
int Middle(int cell) {
    return cell * TILE_SIZE + TILE_SIZE / 2;
}

class EditorScreenTest : public ::testing::Test {
public:
    editor_fixture::EditorStack stack;
    EditorScreen& Editor() { return stack.Editor(); }

    void SetUp() override { ASSERT_TRUE(editor_fixture::EditorStack::Prepare()); }
    void TearDown() override {
        headless::ReleaseAllKeys();
        headless::SetPointer(0, 0, false, false);
    }

    void Open(const std::string& path, long number) {
        std::string error;
        ASSERT_TRUE(stack.Open(path, number, error)) << error;
        ASSERT_TRUE(Pass());
    }
    // One pass of the screen on top; false once no screen is left (the editor ended).
    bool Pass() { return stack.Pass(platform::BeginPass()); }
    void Passes(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Pass());
        }
    }
    // The test play, while it runs.
    TrialRun* Trial() const { return dynamic_cast<TrialRun*>(stack.screens.Top()); }
    // Held for a pass, then let go for one.
    void Press(const char* key) {
        headless::SetKey(key, true);
        Passes(1);
        headless::SetKey(key, false);
        Passes(1);
    }
    void Click(int column, int row) {
        headless::PostClick(Middle(column), Middle(row));
        Passes(1);
    }
    // key pressed with modifier held.
    void PressWith(const char* modifier, const char* key) {
        headless::SetKey(modifier, true);
        Press(key);
        headless::SetKey(modifier, false);
    }
    // The button held from one cell to another along a row, a pass at each cell, then let go.
    void Drag(int row, int from, int to, bool right) {
        for (int column = from; column <= to; ++column) {
            headless::SetPointer(Middle(column), Middle(row), !right, true, right);
            Passes(1);
        }
        headless::SetPointer(Middle(to), Middle(row), false);
        Passes(1);
    }
    std::string Bytes() { return Editor().Model().pack.Bytes(); }
};

TEST_F(EditorScreenTest, ADragPaintsEveryCellItCrossesClicksPlaceTheStartAndFlagAndF2Saves) {
    const std::string path =
        WriteTempFile("editor_screen/drag.txt", Join({Level(0), Level(1), Level(2)}, "\r\n", false));
    Open(path, 2);
    Press("1");
    // Down on row 4, column 2, then straight to column 9 between two passes, then up.
    headless::SetPointer(Middle(2), Middle(4), true);
    Passes(1);
    headless::SetPointer(Middle(9), Middle(4), true);
    Passes(1);
    headless::SetPointer(Middle(9), Middle(4), false);
    Passes(1);
    headless::SetPointer(Middle(11), Middle(6), false);  // moving without the button paints nothing
    Passes(2);
    Press("4");
    Click(5, 3);
    Press("5");
    Click(7, 3);  // standing on the painted wall
    Press("2");
    Click(12, 8);
    Press("F2");
    EXPECT_FALSE(Editor().Model().unsaved) << Editor().Model().message;

    Lines edited = Level(1);
    edited[4] = "# ########     #";
    edited[3] = "#    x y       #";
    edited[10] = "#              #";
    edited[8][12] = 'z';
    edited[1][2] = '#';
    EXPECT_EQ(ReadAll(path), Join({Level(0), edited, Level(2)}, "\r\n", false));
}

// On a touch screen each finger put down is a click where it went down: two fingers of one moment
// place the start and, a pass later, nothing more; a finger that stays down clicks once.
TEST_F(EditorScreenTest, AFingerPutDownIsAClick) {
    const std::string path = WriteTempFile("editor_screen/touch.txt", Join({Level(0)}, "\n", true));
    auto owned = std::make_unique<EditorScreen>();
    std::string error;
    ASSERT_TRUE(owned->Model().Open(path, 1, error)) << error;
    owned->LoadResources();
    EditorScreen& editor = *owned;
    std::string before;
    std::string after;
    auto source = [&](std::int64_t pass) -> std::optional<platform::PassInput> {
        if (pass == 1) {
            before = editor.Model().pack.Bytes();
            headless::PressKey("4");  // the start
        } else if (pass == 3) {
            headless::Touch(1, Middle(5), Middle(3), true);
            headless::Touch(2, Middle(9), Middle(3), true);
        } else if (pass == 8) {
            headless::Touch(1, 0, 0, false);
            headless::Touch(2, 0, 0, false);
            after = editor.Model().pack.Bytes();
            return std::nullopt;
        }
        return platform::BeginPass();
    };
    EXPECT_EQ(RunEditor(std::move(owned), source), 0);
    Lines placed = Level(0);
    for (std::string& row : placed) {
        std::replace(row.begin(), row.end(), 'x', ' ');
    }
    placed[3][9] = 'x';  // the second finger's click moved the start the first one placed
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Join({placed}, "\n", true));
}

// The digits and the map's own letters choose the same tiles.
TEST_F(EditorScreenTest, EachTileKeyChoosesItsTile) {
    Open(WriteTempFile("editor_screen/keys.txt", Join({Level(0)}, "\n", true)), 1);
    const std::pair<const char*, char> cases[] = {{"1", '#'}, {"2", 'z'}, {"3", ' '}, {"4", 'x'},
                                                  {"5", 'y'}, {"Z", 'z'}, {"X", 'x'}, {"Y", 'y'}};
    for (const auto& [key, tile] : cases) {
        Press("1");
        Press(key);
        EXPECT_EQ(Editor().Tile(), tile) << "key " << key;
    }
}

TEST_F(EditorScreenTest, CtrlSSavesAndARejectedLevelIsNotSavedWithTheReasonOnScreen) {
    const std::string bytes = Join({Level(0)}, "\n", true);
    const std::string path = WriteTempFile("editor_screen/ctrl_s.txt", bytes);
    Open(path, 1);
    Press("3");
    Click(13, 10);  // the flag gone
    headless::SetKey("Left Ctrl", true);
    Press("S");
    headless::SetKey("Left Ctrl", false);
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_EQ(Editor().Model().message.rfind("Not saved: level 1", 0), 0u) << Editor().Model().message;
    Press("5");
    Click(13, 10);
    headless::SetKey("Left Ctrl", true);
    Press("S");
    headless::SetKey("Left Ctrl", false);
    EXPECT_EQ(Editor().Model().message, "Saved " + path);
}

// Another program writes the file after the player painted: the first save only warns, in the bar;
// the save key pressed again right after writes, anything else between makes the next save warn
// again.
TEST_F(EditorScreenTest, ASaveOverAChangeOnDiskWarnsAndOnlyTheSaveKeyPressedRightAfterWrites) {
    const std::string warning =
        "pack.txt changed on disk: R reloads it (your edits kept), F2 again overwrites it";
    struct Case {
        const char* name;
        std::function<void(EditorScreenTest&)> between;
        bool ctrlS;   // the second save by Ctrl+S, not F2
        bool writes;  // whether that second save writes
    };
    const Case cases[] = {
        {"F2 again", [](EditorScreenTest&) {}, false, true},
        {"Ctrl+S after F2", [](EditorScreenTest&) {}, true, true},
        {"a tile chosen between", [](EditorScreenTest& t) { t.Press("3"); }, false, false},
        {"a click between, on a cell that already holds the tile", [](EditorScreenTest& t) { t.Click(0, 0); },
         false, false},
        {"another level shown and back",
         [](EditorScreenTest& t) {
             t.Press("Page Down");
             t.Press("Page Up");
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            WriteTempFile("editor_screen/changed/pack.txt", Join({Level(0), Level(1)}, "\n", true));
        Open(path, 1);
        Press("1");
        Click(6, 6);
        const std::string ours = Editor().Model().pack.Bytes();
        const std::string theirs = Join({Level(0), Level(4)}, "\n", true);
        WriteTempFile("editor_screen/changed/pack.txt", theirs);
        Press("F2");
        EXPECT_EQ(Editor().Model().message, warning);
        EXPECT_EQ(ReadAll(path), theirs);
        c.between(*this);
        if (c.ctrlS) {
            headless::SetKey("Left Ctrl", true);
            Press("S");
            headless::SetKey("Left Ctrl", false);
        } else {
            Press("F2");
        }
        if (!c.writes) {
            EXPECT_EQ(Editor().Model().message, warning);
            EXPECT_EQ(ReadAll(path), theirs);
            Press("F2");
        }
        EXPECT_EQ(Editor().Model().message, "Saved " + path);
        EXPECT_EQ(ReadAll(path), ours);
    }
}

TEST_F(EditorScreenTest, RReadsTheChangedFileAgainUnderTheEditsAndTheNextSaveWritesAtOnce) {
    const std::string path =
        WriteTempFile("editor_screen/reload.txt", Join({Level(0), Level(1)}, "\n", true));
    Open(path, 1);
    Press("1");
    Click(6, 6);
    WriteTempFile("editor_screen/reload.txt", Join({Level(0), Level(4), Level(5)}, "\r\n", true));
    Press("F2");
    Press("R");
    EXPECT_EQ(Editor().Model().message, "Reloaded reload.txt, your edits of level 1 kept");
    EXPECT_EQ(Editor().Model().rows[6][6], '#');
    EXPECT_EQ(Editor().Model().pack.Count(), 3);
    EXPECT_TRUE(Editor().Model().unsaved);
    Press("F2");
    EXPECT_EQ(Editor().Model().message, "Saved " + path);
    Lines painted = Level(0);
    painted[6][6] = '#';
    EXPECT_EQ(ReadAll(path), Join({painted, Level(4), Level(5)}, "\r\n", true));
}

TEST_F(EditorScreenTest, TestPlayRunsTheGamesRulesAndEscapeReturnsToTheLevelExactlyAsItWas) {
    const std::string path = WriteTempFile("editor_screen/trial.txt", Join({Level(0), Level(1)}, "\n", true));
    Open(path, 1);
    Press("1");
    Click(6, 6);
    const LevelRows rows = Editor().Model().rows;
    const std::string bytes = Editor().Model().pack.Bytes();
    Press("T");
    ASSERT_TRUE((Trial() != nullptr));
    const float startX = Trial()->Played().CurrentLevel().player.GetPosition().x;
    // Clicks place and aim a fan, as in the game; D walks the character right.
    headless::PostClick(300, 300);
    headless::PostClick(300, 200);
    headless::SetKey("D", true);
    Passes(20);
    headless::SetKey("D", false);
    ASSERT_TRUE((Trial() != nullptr));
    EXPECT_EQ(Trial()->Played().CurrentLevel().placedFans.size(), 1u);
    EXPECT_EQ(Trial()->Played().CurrentLevel().placedFans[0].aimed, 1);
    EXPECT_GT(Trial()->Played().CurrentLevel().player.GetPosition().x, startX);
    // Painting keys do nothing while playing.
    Press("3");
    headless::PostClick(Middle(6), Middle(6));
    Passes(1);
    Press("Escape");
    EXPECT_FALSE((Trial() != nullptr));
    EXPECT_EQ(Editor().Model().rows, rows);
    EXPECT_EQ(Editor().Model().pack.Bytes(), bytes);
    EXPECT_EQ(Editor().Tile(), TILE_WALL);
    // Back in the editor the grid is drawn again: a grid line between columns 3 and 4 of row 5, over
    // the background.
    const headless::Picture& picture = headless::PresentedPicture();
    EXPECT_NE(picture.At(4 * TILE_SIZE, Middle(5)), picture.At(4 * TILE_SIZE + 5, Middle(5)));
}

// Escape ends the test play in the pass it pauses the game: the game's pause menu, whose line names
// keys that do not work there, is never shown over it; the editor is drawn again the pass after.
TEST_F(EditorScreenTest, EscapeLeavesTestPlayWithoutShowingThePauseMenu) {
    Open(WriteTempFile("editor_screen/left.txt", Join({Level(0)}, "\n", true)), 1);
    Press("T");
    ASSERT_NE(Trial(), nullptr);
    Passes(2);
    const int before = headless::PresentCount();
    headless::SetKey("Escape", true);
    Passes(1);
    EXPECT_EQ(Trial(), nullptr);
    EXPECT_EQ(headless::PresentCount(), before) << "a picture of the pause menu was shown";
    headless::SetKey("Escape", false);
    Passes(1);
    EXPECT_GT(headless::PresentCount(), before) << "the editor is not drawn again";
}

// M in the test play turns its sound off, and the editor keeps that for the next test play.
TEST_F(EditorScreenTest, SoundTurnedOffInTestPlayStaysOffForTheNext) {
    Open(WriteTempFile("editor_screen/muted.txt", Join({Level(0)}, "\n", true)), 1);
    Editor().SetSound(SoundSettings{});
    Press("T");
    ASSERT_NE(Trial(), nullptr);
    Press("M");
    Press("Escape");
    ASSERT_EQ(Trial(), nullptr);
    EXPECT_EQ(Editor().Model().message, "Back from test play");
    ASSERT_TRUE(Editor().Sound().has_value());
    EXPECT_TRUE(Editor().Sound()->muted);
    Press("T");
    ASSERT_NE(Trial(), nullptr);
    Press("M");
    Press("Escape");
    EXPECT_FALSE(Editor().Sound()->muted) << "M in the second turned it on again";
}

// The test play is the game itself: its countdown running out restarts the level the way the game's
// does, with one pass of the restart state, the fans gone and the five minutes back.
TEST_F(EditorScreenTest, TestPlayRestartsWhenItsCountdownRunsOutAsTheGameDoes) {
    Open(WriteTempFile("editor_screen/timeout.txt", Join({Level(0)}, "\n", true)), 1);
    Press("T");
    ASSERT_NE(Trial(), nullptr);
    Game& game = Trial()->Played();
    headless::PostClick(300, 300);
    headless::SetKey("D", true);
    Passes(10);
    headless::SetKey("D", false);
    ASSERT_EQ(game.CurrentLevel().placedFans.size(), 1u);
    const Vector2 start = game.CurrentLevel().playerStart;
    ASSERT_NE(game.CurrentLevel().player.position, start);
    GameProbe::Countdown(game).Reset(0);
    Passes(1);
    EXPECT_EQ(game.State(), STATE_RESTART);
    Passes(1);
    ASSERT_NE(Trial(), nullptr) << "the test play goes on";
    EXPECT_EQ(game.State(), STATE_PLAYING);
    EXPECT_EQ(game.Countdown().GetSeconds(), LEVEL_SECONDS);
    EXPECT_TRUE(game.CurrentLevel().placedFans.empty());
    EXPECT_EQ(game.CurrentLevel().player.position, start);
}

TEST_F(EditorScreenTest, TestPlayThatReachesTheFlagReturnsToTheEditorAndSaysSo) {
    // The flag against the right wall: walking into the wall stops the character exactly on it.
    Lines level = Level(0);
    level[10] = "# x           y#";
    Open(WriteTempFile("editor_screen/won.txt", Join({level}, "\n", true)), 1);
    Press("T");
    headless::SetKey("D", true);
    for (int i = 0; i < 600 && Trial() != nullptr; ++i) {
        Passes(1);
    }
    headless::SetKey("D", false);
    EXPECT_FALSE((Trial() != nullptr));
    EXPECT_NE(Editor().Model().message.find("the flag was reached"), std::string::npos)
        << Editor().Model().message;
}

TEST_F(EditorScreenTest, NAddsALevelAndPageKeysMoveBetweenLevels) {
    Open(WriteTempFile("editor_screen/levels.txt", Join({Level(0), Level(1)}, "\n", true)), 1);
    Press("Page Down");
    EXPECT_EQ(Editor().Model().level, 1);
    Press("N");
    EXPECT_EQ(Editor().Model().level, 2);
    EXPECT_EQ(Editor().Model().pack.Count(), 3);
    EXPECT_EQ(Editor().Model().rows, WalledLevel());
    Press("Page Up");
    Press("Page Up");
    Press("Page Up");
    EXPECT_EQ(Editor().Model().level, 0);
}

TEST_F(EditorScreenTest, ClosingWithUnsavedChangesWarnsFirstAndASecondCloseEnds) {
    Open(WriteTempFile("editor_screen/close.txt", Join({Level(0)}, "\n", true)), 1);
    headless::PostClose();
    EXPECT_FALSE(Pass()) << "nothing unsaved: one close ends";

    Open(WriteTempFile("editor_screen/close.txt", Join({Level(0)}, "\n", true)), 1);
    Click(4, 4);
    headless::PostClose();
    ASSERT_TRUE(Pass());
    EXPECT_EQ(Editor().Model().message.rfind("Unsaved changes", 0), 0u) << Editor().Model().message;
    // A change after the warning warns again.
    Click(5, 4);
    headless::PostClose();
    ASSERT_TRUE(Pass());
    headless::PostClose();
    EXPECT_FALSE(Pass());

    // Once saved, one close ends.
    Open(WriteTempFile("editor_screen/close.txt", Join({Level(0)}, "\n", true)), 1);
    Click(4, 4);
    Press("F2");
    headless::PostClose();
    EXPECT_FALSE(Pass());
}

// Ctrl+Z undoes the last edit (a drag is one), Ctrl+Shift+Z and Ctrl+Y redo it; with Ctrl held, Z
// and Y choose no tile.
TEST_F(EditorScreenTest, CtrlZUndoesADragOrAClickAndCtrlShiftZOrCtrlYRedoes) {
    Open(WriteTempFile("editor_screen/undo.txt", Join({Level(0), Level(1)}, "\n", true)), 1);
    const std::string opened = Bytes();
    Press("1");
    Click(3, 3);
    const std::string clicked = Bytes();
    Drag(5, 2, 6, false);
    const std::string dragged = Bytes();
    EXPECT_EQ(Editor().Model().rows[5], "# #####        #");
    PressWith("Left Ctrl", "Z");
    EXPECT_EQ(Bytes(), clicked) << "the whole drag is one step";
    PressWith("Left Ctrl", "Z");
    EXPECT_EQ(Bytes(), opened);
    EXPECT_FALSE(Editor().Model().unsaved);
    headless::SetKey("Left Shift", true);
    PressWith("Left Ctrl", "Z");
    headless::SetKey("Left Shift", false);
    EXPECT_EQ(Bytes(), clicked);
    PressWith("Left Ctrl", "Y");
    EXPECT_EQ(Bytes(), dragged);
    EXPECT_EQ(Editor().Tile(), TILE_WALL);
    EXPECT_EQ(Editor().Model().message, "Redone: painting level 1");
    // Across levels: the undo shows the level it changes.
    Press("Page Down");
    Click(4, 4);
    Press("Page Up");
    PressWith("Left Ctrl", "Z");
    EXPECT_EQ(Editor().Model().level, 1);
    EXPECT_EQ(Bytes(), dragged);
}

// The right button paints air, by a click or a drag, whatever tile is chosen.
TEST_F(EditorScreenTest, TheRightButtonPaintsAir) {
    Open(WriteTempFile("editor_screen/right.txt", Join({Level(0)}, "\n", true)), 1);
    Press("1");
    headless::PostRightClick(Middle(0), Middle(5));
    Passes(1);
    EXPECT_EQ(Editor().Model().rows[5][0], ' ');
    Drag(11, 3, 6, true);
    EXPECT_EQ(Editor().Model().rows[11], "###    #########");
    EXPECT_EQ(Editor().Tile(), TILE_WALL);
    PressWith("Left Ctrl", "Z");
    EXPECT_EQ(Editor().Model().rows[11], "################") << "the drag is one step";
}

// A click on the palette chooses its tile and paints nothing; the wheel goes down the palette when
// turned towards the player, up when turned away, and round.
TEST_F(EditorScreenTest, ThePaletteAndTheWheelChooseTheTile) {
    Open(WriteTempFile("editor_screen/palette.txt", Join({Level(0)}, "\n", true)), 1);
    const std::string bytes = Bytes();
    for (std::size_t i = 0; i < EDITOR_PALETTE.size(); ++i) {
        const Rect box = PaletteBox(i);
        headless::PostClick(box.left + 5, box.bottom - 5);
        Passes(1);
        EXPECT_EQ(Editor().Tile(), EDITOR_PALETTE[i]) << i;
    }
    EXPECT_EQ(Bytes(), bytes);
    headless::SetPointer(Middle(5), Middle(5), false);
    const struct {
        int notches;
        char tile;
    } turns[] = {{-1, TILE_WALL}, {-1, TILE_PASSABLE}, {-3, TILE_FLAG},
                 {1, TILE_START}, {2, TILE_PASSABLE},  {-8, TILE_FLAG}};
    for (const auto& turn : turns) {
        headless::TurnWheel(turn.notches);
        Passes(1);
        EXPECT_EQ(Editor().Tile(), turn.tile) << turn.notches;
    }
    EXPECT_EQ(Bytes(), bytes);
}

// Escape asks to leave as the close box does: at once with nothing unsaved, after a warning
// otherwise, and the two may follow each other.
TEST_F(EditorScreenTest, EscapeAsksToLeaveAsClosingTheWindowDoes) {
    const std::string path = WriteTempFile("editor_screen/escape.txt", Join({Level(0)}, "\n", true));
    Open(path, 1);
    headless::SetKey("Escape", true);
    EXPECT_FALSE(Pass()) << "nothing unsaved: one Escape ends";
    headless::SetKey("Escape", false);

    for (const bool closeSecond : {false, true}) {
        Open(path, 1);
        Click(4, 4);
        Press("Escape");
        EXPECT_EQ(Editor().Model().message.rfind("Unsaved changes", 0), 0u) << Editor().Model().message;
        if (closeSecond) {
            headless::PostClose();
        } else {
            headless::SetKey("Escape", true);
        }
        EXPECT_FALSE(Pass());
        headless::SetKey("Escape", false);
    }
}

// Ctrl+Delete deletes the level shown, Alt+Page Up and Alt+Page Down move it; each is undone.
TEST_F(EditorScreenTest, CtrlDeleteDeletesTheLevelAndAltPageKeysMoveItEachUndone) {
    const std::string bytes = Join({Level(0), Level(1), Level(2)}, "\n", true);
    Open(WriteTempFile("editor_screen/levels_moved.txt", bytes), 1);
    PressWith("Left Alt", "Page Down");
    EXPECT_EQ(Bytes(), Join({Level(1), Level(0), Level(2)}, "\n", true));
    EXPECT_EQ(Editor().Model().level, 1);
    PressWith("Left Alt", "Page Down");
    PressWith("Left Alt", "Page Up");
    EXPECT_EQ(Bytes(), Join({Level(1), Level(0), Level(2)}, "\n", true));
    PressWith("Left Ctrl", "Delete");
    EXPECT_EQ(Bytes(), Join({Level(1), Level(2)}, "\n", true));
    EXPECT_EQ(Editor().Model().pack.Count(), 2);
    for (int i = 0; i < 4; ++i) {
        PressWith("Left Ctrl", "Z");
    }
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(Editor().Model().level, 0);
    // Delete alone deletes nothing; the only level of a file is never deleted, and the bar says so.
    Press("Delete");
    EXPECT_EQ(Bytes(), bytes);
    Open(WriteTempFile("editor_screen/only.txt", Join({Level(0)}, "\n", true)), 1);
    PressWith("Left Ctrl", "Delete");
    EXPECT_EQ(Editor().Model().pack.Count(), 1);
    EXPECT_EQ(Editor().BarLines().at(0).text.rfind("Not deleted: level 1 is the only level", 0), 0u);
}

// The bar's lines: the checker's word on the level shown as it is painted, after a refused save's
// message, which names every problem a line each; the wheel over them scrolls them.
TEST_F(EditorScreenTest, TheBarShowsTheLevelsProblemsLiveAndARefusedSaveListsThemAll) {
    Open(WriteTempFile("editor_screen/bar.txt", Join({Level(0)}, "\n", true)), 1);
    auto texts = [this] {
        std::vector<std::string> lines;
        for (const BarLine& line : Editor().BarLines()) {
            lines.push_back(line.text);
        }
        return lines;
    };
    const std::string warning =
        "Warning: level 1, line 11, column 14: the character must stop exactly on the flag";
    EXPECT_EQ(texts(), std::vector<std::string>{warning});
    Press("3");
    Click(2, 10);
    const std::string noStart = "level 1: no start \"x\" in lines 1-12";
    EXPECT_EQ(texts(), (std::vector<std::string>{noStart, warning}));
    Click(13, 10);
    const std::string noFlag = "level 1: no flag \"y\" in lines 1-12";
    EXPECT_EQ(texts(), (std::vector<std::string>{noStart, noFlag}));
    Press("F2");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Not saved: " + noStart, noFlag, noStart, noFlag}));
    headless::SetPointer(900, EDITOR_PLAY_HEIGHT + 80, false);
    headless::TurnWheel(-5);
    Passes(1);
    EXPECT_EQ(Editor().BarScroll(), 1) << "scrolled as far as the last line";
    EXPECT_EQ(Editor().Tile(), TILE_AIR) << "the wheel over the lines chooses no tile";
    headless::TurnWheel(3);
    Passes(1);
    EXPECT_EQ(Editor().BarScroll(), 0);
}

// The editor draws the character where the game shows it once the level starts: StartPlace is where
// the test play's first pass puts it, and the editor's picture shows the character's own pixels
// there, as the game's does. A wall left of the start pushes the character onto the start's tile.
TEST_F(EditorScreenTest, TheStartIsDrawnWhereTheGameShowsTheCharacter) {
    const struct {
        const char* label;
        int row;
        int column;
        std::vector<std::pair<int, int>> walls;  // {row, column} of walls added to the walled level
    } cases[] = {
        {"on the floor, in the open", 10, 4, {}},
        {"against the wall on its left", 10, 1, {}},
        {"against a block on its left", 10, 6, {{10, 5}}},
        {"in the air", 4, 8, {}},
        {"on a ledge, a wall on its left", 6, 10, {{7, 10}, {6, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Lines level = Level(0);
        level[10][2] = ' ';
        level[c.row][static_cast<std::size_t>(c.column)] = 'x';
        for (const auto& [row, column] : c.walls) {
            level[row][static_cast<std::size_t>(column)] = '#';
        }
        Open(WriteTempFile(std::string("editor_screen/start ") + c.label + ".txt", Join({level}, "\n", true)),
             1);
        const std::optional<Vector2> start = StartPlace(Editor().Model().rows);
        ASSERT_TRUE(start.has_value());
        const headless::Picture editor = headless::PresentedPicture();
        Press("T");
        ASSERT_NE(Trial(), nullptr);
        const Vector2 played = Trial()->Played().CurrentLevel().player.GetPosition();
        EXPECT_EQ(played.x, start->x);
        EXPECT_EQ(played.y, start->y);
        const headless::Picture& game = headless::PresentedPicture();
        // The character's shirt and face, away from the editor's grid lines.
        for (const auto& [dx, dy] :
             {std::pair{8, 36}, std::pair{-8, 36}, std::pair{2, 45}, std::pair{2, 20}}) {
            const int x = static_cast<int>(start->x) + dx;
            const int y = static_cast<int>(start->y) + dy;
            EXPECT_EQ(editor.At(x, y), game.At(x, y)) << "at " << x << ", " << y;
        }
        Press("Escape");
        ASSERT_EQ(Trial(), nullptr);
    }
    EXPECT_EQ(StartPlace(LevelRows{}), std::nullopt) << "no start, no character";
}

// What the bar said of the last action goes with the next edit of the level; a click that changes
// nothing leaves it.
TEST_F(EditorScreenTest, AMessageGoesWithTheNextEdit) {
    const struct {
        const char* label;
        std::function<void(EditorScreenTest&)> say;
        const char* message;  // how it begins
    } cases[] = {
        {"back from test play",
         [](EditorScreenTest& t) {
             t.Press("T");
             t.Press("Escape");
         },
         "Back from test play"},
        {"saved", [](EditorScreenTest& t) { t.Press("F2"); }, "Saved "},
        {"undone",
         [](EditorScreenTest& t) {
             t.Click(3, 3);
             t.PressWith("Left Ctrl", "Z");
         },
         "Undone: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(WriteTempFile(std::string("editor_screen/message ") + c.label + ".txt",
                           Join({Level(0)}, "\n", true)),
             1);
        c.say(*this);
        ASSERT_EQ(Editor().Model().message.rfind(c.message, 0), 0u) << Editor().Model().message;
        const std::string said = Editor().Model().message;
        Click(0, 0);  // a wall painted over a wall
        EXPECT_EQ(Editor().Model().message, said);
        Click(5, 5);
        EXPECT_EQ(Editor().Model().message, "");
        for (const BarLine& line : Editor().BarLines()) {
            EXPECT_NE(line.text.rfind(c.message, 0), 0u) << "the bar still says " << line.text;
        }
    }
}

// Enter begins typing the level's name (no key acts meanwhile), Backspace takes back a character,
// Enter keeps it and Escape leaves the name as it was; Ctrl+C copies the level's code, named, to the
// clipboard, and Ctrl+V adds the level of the code on it, undoably.
TEST_F(EditorScreenTest, EnterNamesTheLevelCtrlCCopiesItsCodeAndCtrlVPastesOne) {
    Open(WriteTempFile("editor_screen/names/pack.txt", Join({Level(0), Level(1)}, "\n", true)), 1);
    Press("Enter");
    ASSERT_TRUE(Editor().Naming());
    headless::TypeText("Gusty");
    Press("N");  // a letter of the name: no level is added
    Press("Backspace");
    EXPECT_EQ(*Editor().Naming(), "Gust");
    Press("Enter");
    EXPECT_FALSE(Editor().Naming());
    EXPECT_EQ(Editor().Model().LevelName(0), "Gust");
    EXPECT_EQ(Editor().Model().pack.Count(), 2);
    EXPECT_TRUE(Editor().Model().unsaved);

    Press("Enter");
    headless::TypeText("Other");
    Passes(1);
    Press("Escape");
    EXPECT_FALSE(Editor().Naming());
    EXPECT_EQ(Editor().Model().LevelName(0), "Gust") << "Escape keeps the name as it was";
    ASSERT_TRUE(Pass()) << "and leaves the name, not the editor";
    // A name is as long as a names file keeps one, a tab in it left out.
    Press("Enter");
    headless::TypeText("\t" + std::string(60, 'w'));
    Passes(1);
    EXPECT_EQ(*Editor().Naming(), "Gust" + std::string(NAME_LENGTH - 4, 'w')) << "typed on after its name";
    Press("Escape");

    platform::SetClipboardText("");
    PressWith("Left Ctrl", "C");
    const std::string code = platform::ClipboardText();
    CodedLevel level;
    std::string error;
    ASSERT_TRUE(LevelOfCode(code, level, error)) << code << ": " << error;
    EXPECT_EQ(level.name, "Gust");
    EXPECT_EQ(Editor().Model().pack.Count(), 2) << "C with Ctrl held is no other key";

    PressWith("Left Ctrl", "V");
    EXPECT_EQ(Editor().Model().pack.Count(), 3);
    EXPECT_EQ(Editor().Model().level, 2);
    EXPECT_EQ(Editor().Model().LevelName(2), "Gust");
    EXPECT_EQ(Editor().Model().pack.Rows(2), Editor().Model().pack.Rows(0));
    PressWith("Left Ctrl", "Z");
    EXPECT_EQ(Editor().Model().pack.Count(), 2);
    EXPECT_EQ(Editor().Model().LevelName(2), "");

    platform::SetClipboardText("not a code");
    PressWith("Left Ctrl", "V");
    EXPECT_EQ(Editor().Model().pack.Count(), 2);
    EXPECT_EQ(Editor().Model().message.rfind("Not added: ", 0), 0u) << Editor().Model().message;
}

}  // namespace
