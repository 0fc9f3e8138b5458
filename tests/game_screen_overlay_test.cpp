// What the game's screen draws over the game, read from its pictures: the frame counter, in every
// state, over no text (the level's countdown keeps its corner); and, while a run is recorded, the
// main menu's word that L and O are closed, drawn over the line that offers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/run_game.h"
#include "game/asset_directory.h"
#include "game/frame_counter.h"
#include "progress/level_select_screen.h"
#include "settings/settings_screen.h"
#include "tests/game_probe.h"
#include "tests/test_support.h"

namespace {

// Where the level's countdown is drawn, in the top left corner.
constexpr Rect kCountdown{10, 10, 50, 30};

// The box where two pictures differ, {left, top, right, bottom}; right <= left when they do not.
Rect Differences(const headless::Picture& a, const headless::Picture& b) {
    Rect found{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                found = Rect{std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                             std::max(found.bottom, y + 1)};
            }
        }
    }
    return found;
}

// Pixels of box as bright as the game's text is (white, gold, the strip's grey): none on the dark
// ground the counter and the note stand on.
int Bright(const headless::Picture& picture, const Rect& box) {
    int bright = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = picture.At(x, y);
            bright += std::max({testing_support::Red(p), testing_support::Green(p),
                                testing_support::Blue(p)}) >= 0x80;
        }
    }
    return bright;
}

// The main menu's own gold, in which its picture offers L and O.
int MenuGold(const headless::Picture& picture, const Rect& box) {
    int gold = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = picture.At(x, y);
            gold += testing_support::Red(p) > 200 && testing_support::Green(p) > 150 &&
                    testing_support::Blue(p) < 120;
        }
    }
    return gold;
}

class GameScreenOverlay : public testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        headless::ReleaseAllKeys();
        game.mapsPath = DefaultMapsPath();
        ASSERT_TRUE(game.CheckMapFile());
        game.LoadGame();
        session.file.path = (std::filesystem::path(testing_support::WriteTempFile(
                                                       "game_screen_overlay/" + Name() + "/.made", ""))
                                 .parent_path() /
                             "settings.ini")
                                .string();
        session.live = session.file.saved;
        progress.Start(game);
    }
    static std::string Name() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
    // One pass of the screen with nothing pressed, and the picture it shows after it.
    static headless::Picture Shown(GameScreen& screen, ScreenStack& stack) {
        RunPass(screen, platform::PassInput{}, stack);
        return headless::PresentedPicture();
    }
    // A screen of the game, the only one on stack.
    GameScreen& Open(ScreenStack& stack, Progress* shown, bool recording) {
        auto owned = MakeGameScreen(game, bindings, nullptr, shown, &session, recording);
        GameScreen& screen = *owned;
        stack.Push(std::move(owned));
        stack.Apply();
        return screen;
    }

    Bindings bindings;
    Game game;
    SettingsSession session;
    Progress progress;
};

// In each state the counter, turned on, changes the picture only at the foot of its right corner,
// and the longest line it could show would stand there on ground with no text on it.
TEST_F(GameScreenOverlay, TheFrameCounterCoversNoTextInAnyState) {
    ScreenStack stack;
    GameScreen& screen = Open(stack, nullptr, false);
    FrameCounter longest;
    longest.Pass();  // its font
    longest.text = "60 frames/s  60 passes/s  pass p50 99.9 ms  p99 999.9 ms";
    const Rect under = longest.Box();
    ASSERT_GT(under.right - under.left, 300) << "no font to measure with";
    const struct {
        const char* label;
        GameState state;
    } states[] = {
        {"the main menu", STATE_MAIN_MENU},
        {"playing", STATE_PLAYING},
        {"paused", STATE_PAUSED},
        {"the end screen", STATE_END_SCREEN},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.label);
        if (s.state == STATE_PLAYING) {
            game.StartPlaying();
        } else {
            GameProbe::State(game) = s.state;
        }
        session.live.frameCounter = false;
        Shown(screen, stack);
        const headless::Picture without = Shown(screen, stack);
        session.live.frameCounter = true;
        const headless::Picture with = Shown(screen, stack);
        ASSERT_EQ(game.State(), s.state);
        const Rect counter = Differences(without, with);
        ASSERT_LT(counter.left, counter.right) << "the counter is not drawn";
        EXPECT_LE(counter.right, FRAME_COUNTER_RIGHT);
        EXPECT_LE(counter.bottom, FRAME_COUNTER_BOTTOM);
        EXPECT_GE(counter.top, under.top);
        EXPECT_GE(counter.left, under.left);
        EXPECT_EQ(Bright(without, under), 0) << "text under the counter's place";
        EXPECT_TRUE(counter.top >= kCountdown.bottom || counter.left >= kCountdown.right)
            << "the countdown is covered";
    }
}

// Recorded, the main menu's line of L and O says they are closed and the keys do nothing; played,
// the line offers them and they open their screens.
TEST_F(GameScreenOverlay, WhileRecordingTheMenuSaysLevelSelectAndSettingsAreClosed) {
    const platform::Font font = platform::OpenFont("Arial", 22, true);
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "playing");
        session.screenOpen = !recording;
        ScreenStack stack;
        GameScreen& screen = Open(stack, &progress, recording);
        const headless::Picture menu = Shown(screen, stack);
        if (recording) {
            EXPECT_EQ(MenuGold(menu, MENU_NOTE_BOX), 0) << "the picture still offers L and O";
            // The note, as wide as its words, in the middle of the line.
            const Rect inside{MENU_NOTE_BOX.left + 2, MENU_NOTE_BOX.top + 2, MENU_NOTE_BOX.right - 2,
                              MENU_NOTE_BOX.bottom - 2};
            int left = inside.right;
            int right = inside.left;
            for (int y = inside.top; y < inside.bottom; ++y) {
                for (int x = inside.left; x < inside.right; ++x) {
                    if (menu.At(x, y) != menu.At(inside.left, inside.top)) {
                        left = std::min(left, x);
                        right = std::max(right, x + 1);
                    }
                }
            }
            const int width = platform::TextWidth(font, CLOSED_WHILE_RECORDING);
            EXPECT_NEAR(right - left, width, 3);
            EXPECT_NEAR(left - MENU_NOTE_BOX.left, MENU_NOTE_BOX.right - right, 3);
        } else {
            EXPECT_GT(MenuGold(menu, MENU_NOTE_BOX), 100) << "the menu's picture offers L and O";
        }
        RunPass(screen, testing_support::Pressing({"L"}), stack);
        EXPECT_EQ(dynamic_cast<LevelSelectScreen*>(stack.Top()) != nullptr, !recording);
        ScreenStack other;
        GameScreen& again = Open(other, &progress, recording);
        Shown(again, other);
        RunPass(again, testing_support::Pressing({"O"}), other);
        EXPECT_EQ(dynamic_cast<SettingsScreen*>(other.Top()) != nullptr, !recording);
    }
}

// The mean light of box, over its red, green and blue.
double Light(const headless::Picture& picture, const Rect& box) {
    double sum = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = picture.At(x, y);
            sum += testing_support::Red(p) + testing_support::Green(p) + testing_support::Blue(p);
        }
    }
    return sum / (3.0 * (box.right - box.left) * (box.bottom - box.top));
}

// Paused, the level is dimmed behind the menu, the title and the keys stand above and below its
// buttons (O named only where it opens the settings), and the aim of a waiting fan, its strength's
// label with it, shows nowhere: the pointer moving changes nothing.
TEST_F(GameScreenOverlay, ThePauseDimsTheLevelAndSaysWhatItIs) {
    for (const bool settingsOpen : {true, false}) {
        SCOPED_TRACE(settingsOpen ? "the settings open" : "the settings closed");
        session.screenOpen = settingsOpen;
        ScreenStack stack;
        GameScreen& screen = Open(stack, &progress, false);
        game.StartPlaying();
        Shown(screen, stack);
        platform::PassInput click;
        click.click = platform::Click{200, 300};
        RunPass(screen, click, stack);  // a fan waiting for its aim
        ASSERT_TRUE(game.AimingFan());
        platform::PassInput pointing;
        pointing.pointer = platform::Pointer{true, 500, 420, false, false};
        const headless::Picture playing = [&] {
            RunPass(screen, pointing, stack);
            return headless::PresentedPicture();
        }();
        EXPECT_EQ(game.Info().pauseKeys, settingsOpen ? "O: settings" : "");
        GameProbe::State(game) = STATE_PAUSED;
        RunPass(screen, pointing, stack);
        const headless::Picture paused = headless::PresentedPicture();
        EXPECT_LT(Light(paused, Rect{0, 0, 150, 150}), Light(playing, Rect{0, 0, 150, 150}) * 0.5);
        EXPECT_LT(Light(paused, Rect{700, 500, 1000, 700}), Light(playing, Rect{700, 500, 1000, 700}) * 0.5);
        // The title, in gold above the buttons; the keys' line below them.
        int top = PICTURE_HEIGHT;
        int bottom = 0;
        for (const Button& button : GameProbe::PauseMenu(game).buttons) {
            const Rect box = button.unselectedTexture.Shown();
            top = std::min(top, static_cast<int>(button.position.y) + box.top);
            bottom = std::max(bottom, static_cast<int>(button.position.y) + box.bottom);
        }
        ASSERT_LT(top, bottom);
        EXPECT_GT(MenuGold(paused, Rect{0, top - 80, PICTURE_WIDTH, top}), 200)
            << "no title above the buttons";
        const Rect keysLine{0, bottom + 20, PICTURE_WIDTH, bottom + 56};
        const int keys = Bright(paused, keysLine);
        EXPECT_GT(keys, 100) << "no line of keys below the buttons";
        platform::PassInput elsewhere;
        elsewhere.pointer = platform::Pointer{true, 300, 200, false, false};
        RunPass(screen, elsewhere, stack);
        EXPECT_EQ(Differences(paused, headless::PresentedPicture()).right, 0) << "the aim shows through";
        static int keysWithO = 0;
        if (settingsOpen) {
            keysWithO = keys;
        } else {
            EXPECT_LT(keys, keysWithO) << "O is named where it opens nothing";
        }
        game.ResetGame();
    }
}

// The line below the pause menu's buttons names the keys that work there and no other: O where it
// opens the settings, why it does not while a run is recorded, and none of the player's keys in a
// watched run's pause, where the watcher's own line says what its keys do.
TEST_F(GameScreenOverlay, ThePauseNamesOnlyTheKeysThatWork) {
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    ASSERT_GT(platform::TextWidth(font, "x"), 0) << "no font to measure with";
    const struct {
        const char* label;
        bool recording;
        bool watching;
        std::string keys;  // the line as drawn; empty: none
    } cases[] = {
        {"played", false, false, "Escape: resume      O: settings"},
        {"recorded", true, false, std::string("Escape: resume      ") + SETTINGS_CLOSED_WHILE_RECORDING},
        {"watched", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        session.screenOpen = !c.recording;
        ScreenStack stack;
        GameScreen& screen = Open(stack, &progress, c.recording);
        game.ShowWatching(c.watching);
        game.StartPlaying();
        Shown(screen, stack);
        GameProbe::State(game) = STATE_PAUSED;
        const headless::Picture paused = Shown(screen, stack);
        int bottom = 0;
        for (const Button& button : GameProbe::PauseMenu(game).buttons) {
            bottom = std::max(bottom,
                              static_cast<int>(button.position.y) + button.unselectedTexture.Shown().bottom);
        }
        ASSERT_GT(bottom, 0);
        // The bright text of the line, over the dimmed level.
        const Rect keysLine{0, bottom + 20, PICTURE_WIDTH, bottom + 56};
        int left = PICTURE_WIDTH;
        int right = 0;
        for (int y = keysLine.top; y < keysLine.bottom; ++y) {
            for (int x = keysLine.left; x < keysLine.right; ++x) {
                const std::uint32_t p = paused.At(x, y);
                if (std::min({testing_support::Red(p), testing_support::Green(p),
                              testing_support::Blue(p)}) >= 0xC0) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
            }
        }
        if (c.keys.empty()) {
            EXPECT_EQ(right, 0) << "a line of keys in the watched run's pause";
        } else {
            EXPECT_NEAR(right - left, platform::TextWidth(font, c.keys), 4);
        }
        // Played and recorded, O does what the line says of it.
        if (!c.watching) {
            RunPass(screen, testing_support::Pressing({"O"}), stack);
            stack.Apply();
            EXPECT_EQ(dynamic_cast<SettingsScreen*>(stack.Top()) != nullptr, !c.recording);
        }
        game.ShowWatching(false);
        game.ResetGame();
    }
}

}  // namespace
