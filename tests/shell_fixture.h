// The game shell on the headless backend, started once per process: what start-up left, and a
// fixture that starts every test from a new game with the first level loaded under the main menu.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "game/game_keys.h"
#include "game/game_screen.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/game_probe.h"
#include "tests/shell_maps.h"
#include "tests/test_support.h"

namespace shell_fixture {

// The pass the shell tests' clock reads. Other tests set the headless clock where they like; the
// shell's only ever moves forward from the furthest it has seen, so no timer of the game sees its
// clock run backwards (the end screen's timer counts from when the game was made).
inline std::int64_t& ShellPass() {
    static std::int64_t pass = 0;
    return pass;
}
inline void SetShellPass(std::int64_t pass) {
    ShellPass() = pass;
    headless::SetPass(pass);
}
inline void ForwardClock() {
    SetShellPass(std::max(ShellPass(), headless::Pass()) + 1);
}

// The game every shell test plays, started once per process (start-up opens the one window).
inline Game& TheGame() {
    static Game game;
    return game;
}

// One pass of the game on the input the headless window gives it.
inline void RunPass(Game& game) {
    game.Pass(platform::BeginPass());
}

// The table every level holds while it has its textures: each entry the game's own image.
inline TextureTable GameTextureTable() {
    Game& game = TheGame();
    TextureTable table{};
    for (std::size_t i = 0; i < game.LevelTextures().size(); ++i) {
        table[i] = &game.LevelTextures()[i];
    }
    return table;
}

struct MenuState {
    std::int32_t selectedIndex = 0;
    std::vector<bool> lit;  // each button's selected flag
    bool operator==(const MenuState&) const = default;
};

inline MenuState MenuOf(const Menu& menu) {
    MenuState state{menu.selectedIndex, {}};
    for (const Button& button : menu.buttons) {
        state.lit.push_back(button.selected);
    }
    return state;
}

struct LevelState {
    bool hasGrid = false;
    bool finished = false;
    std::optional<TextureTable> textures;
    std::size_t fans = 0;
    bool operator==(const LevelState&) const = default;
};

// Everything of the shell a new game starts from, as one value to compare.
struct ShellState {
    bool running = false;
    bool levelLoaded = false;
    GameState state = STATE_MAIN_MENU;
    int currentLevel = 0;
    bool aimingFan = false;
    std::vector<LevelState> levels;
    MenuState mainMenu;
    MenuState pauseMenu;
    int endScreenSeconds = 0;
    bool operator==(const ShellState&) const = default;
};

inline ShellState CurrentShell() {
    Game& game = TheGame();
    ShellState shell;
    shell.running = game.Running();
    shell.levelLoaded = game.LevelLoaded();
    shell.state = game.State();
    shell.currentLevel = game.LevelIndex();
    shell.aimingFan = game.AimingFan();
    for (const Level& level : game.Levels()) {
        shell.levels.push_back(
            {level.grid.has_value(), level.finished, level.textures, level.placedFans.size()});
    }
    shell.mainMenu = MenuOf(game.MainMenu());
    shell.pauseMenu = MenuOf(game.PauseMenu());
    shell.endScreenSeconds = game.EndScreenCountdown().GetSeconds();
    return shell;
}

// The shell once a pass has loaded the first level, with the probes of the frame it showed.
struct LoadedState {
    ShellState shell;
    int levelSeconds = 0;
    Vector2 playerPosition;
    Vector2 playerVelocity;
    // The jump of the last game must not carry over: a new game jumps like the first.
    Vector2 playerPreviousPosition;
    bool onGround = false;
    bool jumpKeyWasDown = false;
    float jumpCounter = 0;
    float groundCheckY = 0;
    std::uint32_t startButton = 0;
    std::uint32_t exitButton = 0;
    bool operator==(const LoadedState&) const = default;
};

inline LoadedState CurrentLoaded() {
    const Game& game = TheGame();
    const Player& player = game.Levels()[0].player;
    const headless::Picture& picture = headless::PresentedPicture();
    return {CurrentShell(),
            game.Countdown().GetSeconds(),
            player.position,
            player.velocity,
            player.previousPosition,
            player.onGround,
            player.jumpKeyWasDown,
            player.jumpCounter,
            player.groundCheckY,
            picture.At(424, 430) & 0xFFFFFFu,
            picture.At(424, 510) & 0xFFFFFFu};
}

inline void PrintTo(const ShellState& s, std::ostream* out) {
    auto menu = [out](const char* name, const MenuState& m) {
        *out << "\n  " << name << ": index " << m.selectedIndex << ", lit";
        for (bool lit : m.lit) {
            *out << ' ' << lit;
        }
    };
    *out << "running " << s.running << ", levelLoaded " << s.levelLoaded << ", state " << s.state
         << ", currentLevel " << s.currentLevel << ", aimingFan " << s.aimingFan << ", end screen "
         << s.endScreenSeconds << " s";
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
        const LevelState& level = s.levels[i];
        *out << "\n  level " << i << ": grid " << level.hasGrid << ", finished " << int{level.finished}
             << ", textures "
             << (!level.textures                         ? "none"
                 : *level.textures == GameTextureTable() ? "the game's"
                                                         : "others")
             << ", fans " << level.fans;
    }
    menu("main menu", s.mainMenu);
    menu("pause menu", s.pauseMenu);
}

inline void PrintTo(const LoadedState& s, std::ostream* out) {
    PrintTo(s.shell, out);
    *out << "\n  timer " << s.levelSeconds << " s, player at (" << s.playerPosition.x << ", "
         << s.playerPosition.y << ") moving (" << s.playerVelocity.x << ", " << s.playerVelocity.y
         << "), jump: on ground " << int{s.onGround} << ", W was down " << int{s.jumpKeyWasDown}
         << ", counter " << s.jumpCounter << ", ground check " << s.groundCheckY << ", Start button "
         << std::hex << s.startButton << ", Exit button " << s.exitButton << std::dec;
}

// Start-up runs once per process; what it left, and what the pass after it left, are kept here
// before any test plays.
struct StartUpRecord {
    bool started = false;
    ShellState afterStartUp;
    LoadedState afterFirstPass;
    // What the main menu's first frame does without, as start-up and the first pass left it.
    bool levelImagesAtStartUp = true;  // any of the four
    bool levelImagesAfterFirstPass = true;
    bool pauseImagesAfterFirstPass = true;
    bool fontsAfterFirstPass = true;
    // What the second pass, the menu shown, loaded: all but the levels' background.
    bool pauseImagesAfterSecondPass = false;
    bool fontsAfterSecondPass = false;
    std::array<bool, 4> levelImagesAfterSecondPass{};  // each loaded
    bool menuBackgroundAfterSecondPass = false;
};

// The pause menu's six images, and the three fonts, all loaded.
inline bool PauseImagesLoaded(const Game& game) {
    bool loaded = game.PauseMenu().buttons.size() == 3;
    for (const Button& button : game.PauseMenu().buttons) {
        loaded = loaded && !button.unselectedTexture.Empty() && !button.selectedTexture.Empty();
    }
    return loaded;
}
inline bool AnyLevelImageLoaded(const Game& game) {
    return std::any_of(game.LevelTextures().begin(), game.LevelTextures().end(),
                       [](const platform::Image& image) { return !image.Empty(); });
}
inline bool FontsLoaded(const Game& game) {
    return !game.Countdown().label.font.Empty() && !game.GameScore().label.font.Empty() &&
           !game.EndMessage().font.Empty();
}

inline void RunStartUp(StartUpRecord& record) {
    Game& game = TheGame();
    game.mapsPath = testing_support::WriteTempFile("shell/maps.txt", shell_maps::ThreeLevels());
    ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    ASSERT_TRUE(StartUp(game, WindowOptions{}));
    record.afterStartUp = CurrentShell();
    record.levelImagesAtStartUp = AnyLevelImageLoaded(game);
    headless::SetPictureCapture(true);
    RunPass(game);
    record.afterFirstPass = CurrentLoaded();
    record.levelImagesAfterFirstPass = AnyLevelImageLoaded(game);
    record.pauseImagesAfterFirstPass = PauseImagesLoaded(game);
    record.fontsAfterFirstPass = FontsLoaded(game);
    ForwardClock();
    RunPass(game);
    record.pauseImagesAfterSecondPass = PauseImagesLoaded(game);
    record.fontsAfterSecondPass = FontsLoaded(game);
    for (std::size_t i = 0; i < record.levelImagesAfterSecondPass.size(); ++i) {
        record.levelImagesAfterSecondPass[i] = !game.LevelTextures()[i].Empty();
    }
    record.menuBackgroundAfterSecondPass = !game.MainMenu().background.Empty();
    record.started = true;
}

inline const StartUpRecord& StartGame() {
    static StartUpRecord record;
    static bool tried = false;
    if (!tried) {
        ForwardClock();
        tried = true;
        RunStartUp(record);
    }
    return record;
}

inline constexpr std::uint32_t kStartLit = 0xD02828;   // the Start button, selected
inline constexpr std::uint32_t kExitUnlit = 0x2F3B4C;  // the Exit button, not selected

class Shell : public ::testing::Test {
protected:
    Game& game = TheGame();

    // Every test starts from a new game with the first level loaded under the main menu.
    void SetUp() override {
        ASSERT_TRUE(StartGame().started);
        game.ResetGame();
        headless::ReleaseAllKeys();
        headless::SetFocus(true);
        headless::SetShown(true);
        headless::SetPictureCapture(true);
        headless::DiscardPendingEvents();
        ForwardClock();
        RunPass(game);
    }

    // Moves the simulated clock: 60 passes are one second.
    void Passes(int count) {
        for (int i = 0; i < count; ++i) {
            SetShellPass(ShellPass() + 1);
            RunPass(game);
        }
    }
    // The keyboard key of the game's key, held for a pass.
    void Press(Key key) {
        headless::SetKey(StartingKeyboardKey(key), true);
        Passes(1);
        headless::SetKey(StartingKeyboardKey(key), false);
    }
    void Play() {
        GameProbe::State(game) = STATE_PLAYING;
        Passes(1);
    }
};

}  // namespace shell_fixture
