// Keys that come in a burst, as over a remote desktop or on a loaded machine: pressed and let go again
// before the pass looks at the keyboard, the modifiers let go first too, and two presses of a key in
// one pass. Fed through the headless keyboard to the editor, the settings screen and the level
// select's list, each press acts once, with the modifiers held as it was made.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "progress/level_select_screen.h"
#include "settings/settings_screen.h"
#include "tests/editor_fixture.h"
#include "tests/editor_stack_fixture.h"
#include "tests/test_support.h"

namespace {

using editor_fixture::Join;
using editor_fixture::Level;

constexpr Modifiers NONE{};
constexpr Modifiers CTRL{true, false, false};
constexpr Modifiers SHIFT{false, true, false};
constexpr Modifiers ALT{false, false, true};
constexpr Modifiers CTRL_SHIFT{true, true, false};

// A key pressed with modifiers: the modifier keys go down first, as a hand presses them.
struct Tap {
    const char* key;
    Modifiers modifiers;
};

enum class Which { Editor, Settings, LevelSelect };

// Everything a case may look at once its burst has been taken, each screen fresh for the case.
struct Screens {
    editor_fixture::EditorStack editor;
    Game game;
    SettingsSession session;
    Bindings bindings;
    Progress progress;
    ScreenStack stack;  // the settings screen's or the level select's
    SettingsScreen* settings = nullptr;
    LevelSelectScreen* select = nullptr;
    std::string pack;  // the bytes of the editor's file as it opened

    // One pass of the screen on top, on what the headless window gives.
    void Pass(Which which) {
        const platform::PassInput input = platform::BeginPass();
        if (which == Which::Editor) {
            editor.Pass(input);
        } else {
            RunPass(*stack.Top(), input, stack);
        }
    }
    // A key pressed and let go again with a pass between: a press no burst is made of.
    void Press(Which which, const char* key, bool ctrl = false) {
        headless::SetKey("Left Ctrl", ctrl);
        headless::SetKey(key, true);
        Pass(which);
        headless::SetKey(key, false);
        headless::SetKey("Left Ctrl", false);
        Pass(which);
    }
    void Click(int column, int row) {
        headless::PostClick(column * TILE_SIZE + TILE_SIZE / 2, row * TILE_SIZE + TILE_SIZE / 2);
        Pass(Which::Editor);
    }
    std::string Bytes() { return editor.Editor().Model().pack.Bytes(); }
    char Tile() { return editor.Editor().Tile(); }
};

struct Case {
    const char* name;
    Which which;
    std::function<void(Screens&)> before;  // what the screen is brought to first, pass by pass
    std::vector<Tap> burst;                // all in one pass
    std::function<void(Screens&)> check;
};

class Bursts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(editor_fixture::EditorStack::Prepare());
        platform::OpenKeyboard();
        headless::SetFocus(true);
    }
    void TearDown() override { headless::ReleaseAllKeys(); }

    // The screen of the case, as it first is.
    static void Open(Which which, Screens& s) {
        std::string error;
        switch (which) {
            case Which::Editor: {
                s.pack = Join({Level(0), Level(1)}, "\n", true);
                ASSERT_TRUE(
                    s.editor.Open(testing_support::WriteTempFile("bursts/pack.txt", s.pack), 1, error))
                    << error;
                s.Pass(which);
                break;
            }
            case Which::Settings: {
                s.game.mapsPath = DefaultMapsPath();
                ASSERT_TRUE(s.game.CheckMapFile());
                s.session.file.path = testing_support::WriteTempFile("bursts/config/settings.ini", "");
                s.session.live = s.session.file.saved;
                auto screen = std::make_unique<SettingsScreen>(s.game, s.session, s.bindings, nullptr);
                s.settings = screen.get();
                s.stack.Push(std::move(screen));
                s.stack.Apply();
                break;
            }
            case Which::LevelSelect: {
                s.game.mapsPath = DefaultMapsPath();
                ASSERT_TRUE(s.game.CheckMapFile());
                s.progress.Start(s.game);
                auto screen = std::make_unique<LevelSelectScreen>(s.game, s.progress, FindPacks("", ""));
                s.select = screen.get();
                s.stack.Push(std::move(screen));
                s.stack.Apply();
                ASSERT_EQ(s.select->packs.size(), 3u);
                ASSERT_EQ(s.select->levelIndex, 0);
                break;
            }
        }
    }

    // Each tap of the burst pressed and let go before the pass looks, its modifiers with it.
    static void Burst(const std::vector<Tap>& burst) {
        for (const Tap& tap : burst) {
            Modifiers held;
            if (tap.modifiers.ctrl) {
                headless::PressKey("Left Ctrl", held);
                held.ctrl = true;
            }
            if (tap.modifiers.shift) {
                headless::PressKey("Right Shift", held);
                held.shift = true;
            }
            if (tap.modifiers.alt) {
                headless::PressKey("Left Alt", held);
                held.alt = true;
            }
            headless::PressKey(tap.key, held);
        }
    }
};

TEST_F(Bursts, EachPressActsOnceWithTheModifiersItWasMadeWith) {
    const std::string oneCellPainted = [] {
        auto level = Level(0);
        level[6][6] = '#';
        return Join({level, Level(1)}, "\n", true);
    }();
    const auto paintOne = [](Screens& s) { s.Click(6, 6); };
    const auto paintTwo = [](Screens& s) {
        s.Click(6, 6);
        s.Click(7, 7);
    };
    const Case cases[] = {
        {"Ctrl+Z: undone, and no z tile chosen",
         Which::Editor,
         paintOne,
         {{"Z", CTRL}},
         [](Screens& s) {
             EXPECT_EQ(s.Bytes(), s.pack);
             EXPECT_EQ(s.Tile(), TILE_WALL);
         }},
        {"Ctrl+Z twice: two undos",
         Which::Editor,
         paintTwo,
         {{"Z", CTRL}, {"Z", CTRL}},
         [](Screens& s) { EXPECT_EQ(s.Bytes(), s.pack); }},
        {"Ctrl+Z then a plain z: undone, then the z tile",
         Which::Editor,
         paintOne,
         {{"Z", CTRL}, {"Z", NONE}},
         [](Screens& s) {
             EXPECT_EQ(s.Bytes(), s.pack);
             EXPECT_EQ(s.Tile(), TILE_PASSABLE);
         }},
        {"Ctrl+Shift+Z after an undo: redone",
         Which::Editor,
         [&](Screens& s) {
             paintOne(s);
             s.Press(Which::Editor, "Z", true);
         },
         {{"Z", CTRL_SHIFT}},
         [&](Screens& s) { EXPECT_EQ(s.Bytes(), oneCellPainted); }},
        {"Shift+Z: Shift makes no combination, the z tile",
         Which::Editor,
         {},
         {{"Z", SHIFT}},
         [](Screens& s) { EXPECT_EQ(s.Tile(), TILE_PASSABLE); }},
        {"z then 4: each chose its tile, the last one holds",
         Which::Editor,
         {},
         {{"Z", NONE}, {"4", NONE}},
         [](Screens& s) { EXPECT_EQ(s.Tile(), TILE_START); }},
        {"Alt+Page Down: the level moves down, it is not only shown",
         Which::Editor,
         {},
         {{"Page Down", ALT}},
         [](Screens& s) {
             EXPECT_EQ(s.Bytes(), Join({Level(1), Level(0)}, "\n", true));
             EXPECT_EQ(s.editor.Editor().Model().level, 1);
         }},
        {"Ctrl+Alt+Z: neither an undo nor a tile",
         Which::Editor,
         paintOne,
         {{"Z", Modifiers{true, false, true}}},
         [&](Screens& s) {
             EXPECT_EQ(s.Bytes(), oneCellPainted);
             EXPECT_EQ(s.Tile(), TILE_WALL);
         }},
        {"two Rights: the volume moves two steps",
         Which::Settings,
         {},
         {{"Right", NONE}, {"Right", NONE}},
         [](Screens& s) {
             EXPECT_EQ(s.session.live.sound.musicVolume, 70 + 2 * SettingsScreen::VOLUME_STEP);
         }},
        {"Shift+Right: one step",
         Which::Settings,
         {},
         {{"Right", SHIFT}},
         [](Screens& s) { EXPECT_EQ(s.session.live.sound.musicVolume, 70 + SettingsScreen::VOLUME_STEP); }},
        {"D then Left: a step up and one down",
         Which::Settings,
         {},
         {{"D", NONE}, {"Left", NONE}},
         [](Screens& s) { EXPECT_EQ(s.session.live.sound.musicVolume, 70); }},
        {"Down and S: two rows down",
         Which::Settings,
         {},
         {{"Down", NONE}, {"S", NONE}},
         [](Screens& s) { EXPECT_EQ(s.settings->row, SettingsScreen::ROW_MUTED); }},
        {"Enter and L on walk right's row: L is bound",
         Which::Settings,
         [](Screens& s) {
             s.settings->row = SettingsScreen::ROW_FIRST_KEY + static_cast<int>(Action::WalkRight);
         },
         {{"Enter", NONE}, {"L", NONE}},
         [](Screens& s) {
             EXPECT_FALSE(s.settings->waitingForKey);
             EXPECT_EQ(s.session.live.KeysOf(Action::WalkRight), (std::vector<std::string>{"L", "D"}));
             EXPECT_EQ(s.bindings.GameKeysHeld(testing_support::Holding({"L"}).keyboard),
                       testing_support::Keys({KEY_D}));
         }},
        {"Down twice: the list moves twice",
         Which::LevelSelect,
         {},
         {{"Down", NONE}, {"Down", NONE}},
         [](Screens& s) { EXPECT_EQ(s.select->levelIndex, 2); }},
        {"Shift+S: once",
         Which::LevelSelect,
         {},
         {{"S", SHIFT}},
         [](Screens& s) { EXPECT_EQ(s.select->levelIndex, 1); }},
        {"Right then Down: the next pack, its second level",
         Which::LevelSelect,
         {},
         {{"Right", NONE}, {"Down", NONE}},
         [](Screens& s) {
             EXPECT_EQ(s.select->packIndex, 1);
             EXPECT_EQ(s.select->levelIndex, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screens s;
        Open(c.which, s);
        if (c.before) {
            c.before(s);
        }
        headless::ReleaseAllKeys();
        Burst(c.burst);
        s.Pass(c.which);
        c.check(s);
    }
}

}  // namespace
