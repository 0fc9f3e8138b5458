// The game: every object the rules work on, and one pass of them at a time. The window, the replay
// program, the editor's test play and the tests all run this same pass.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/key_reader.h"
#include "game/screens.h"
#include "level/level.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "ui/countdown_timer.h"
#include "ui/game_state.h"
#include "ui/menu.h"
#include "ui/score.h"
#include "ui/text_label.h"

inline constexpr int END_SCREEN_SECONDS = 10;
inline constexpr const char* END_MESSAGE =
    "I hope you enjoyed our demo!  There will be alot more to come shortly.\n -The Driftle team";

// A level finished in the game under way, for the end screen's table and the player's bests.
struct LevelResult {
    std::int16_t level = 0;
    std::int64_t passes = 0;  // updates from the level's start (or restart) to its flag
    int secondsLeft = 0;
    int points = 0;
    int fans = 0;  // placed, aimed or not
    bool operator==(const LevelResult&) const = default;
};

// What the strip below the level, the banner and the end screen say about the levels, and the ghost
// of the best run: set by whoever runs the game, drawn only, never read by a rule.
struct LevelInfo {
    std::string name;
    std::int64_t bestPasses = 0;  // 0: never cleared
    int fewestFans = 0;
    bool operator==(const LevelInfo&) const = default;
};
struct PlayInfo {
    std::string packName;
    std::vector<LevelInfo> levels;  // by level index; a level past the end has a name of its number
    // Where the character stood after each update of the current level's best run.
    std::vector<Vector2> ghost;
    bool ghostShown = true;
    // Every aimed fan's air column drawn over the level (C), for level makers.
    bool columnsShown = false;
    // The last level cleared: what it is told, and for how many more passes.
    std::string banner;
    int bannerPasses = 0;
    bool operator==(const PlayInfo&) const = default;
};

// The name of level index: its own, else "Level N".
std::string LevelName(const PlayInfo& info, int index);

// What a frame of a menu, the pause menu over its level, or the end screen shows: nothing on them
// moves but what is here. While it stays the same and the window keeps the picture, the frame is
// not drawn again.
struct StillPicture {
    GameState state = STATE_MAIN_MENU;
    std::int16_t level = 0;
    std::size_t fans = 0;
    bool aimingFan = false;
    std::string timer;
    std::vector<bool> lit;  // each button of the menu shown
    std::int32_t selected = 0;
    std::string score;
    const char* endText = nullptr;
    // What the strip, the ghost and the banner show.
    std::string packName;
    LevelInfo levelInfo;
    std::optional<Vector2> ghost;
    std::string banner;
    bool columnsShown = false;
    std::optional<platform::Pointer> pointer;  // while a fan waits for its aim
    std::size_t results = 0;
    bool operator==(const StillPicture&) const = default;
};

class Game {
public:
    // Built in this order, and torn down in the reverse: the end screen's timer is built with the
    // game, and so its first update counts a second off at once.
    std::vector<Level> levels;
    CountdownTimer gameTimer{0};
    Score score;
    Button startButton{Vector2(0, 0), STATE_PLAYING};
    Button exitButton{Vector2(0, 0), STATE_QUIT};
    Button resumeButton{Vector2(0, 0), STATE_PLAYING};
    Button restartButton{Vector2(0, 0), STATE_RESTART};
    Button pauseExitButton{Vector2(0, 0), STATE_QUIT};
    Menu mainMenu{Vector2(0, 0)};
    Menu pauseMenu{Vector2(0, 0)};
    CountdownTimer endScreenTimer{END_SCREEN_SECONDS};
    TextLabel endMessage;

    bool running = false;
    bool levelLoaded = false;
    GameState gameState = STATE_MAIN_MENU;
    std::int16_t currentLevel = 0;
    bool aimingFan = false;
    // The keys of this pass and of the pass before, the pad's among them, as keyReader reads them.
    KeySet keys;
    KeySet previousKeys;
    Rect endMessageRect{};
    std::array<platform::Image, 4> levelTextures{};
    KeyReader keyReader;

    // Where the levels come from: the map file, read again at every level load, or (the editor's
    // test play) the text of the levels themselves.
    std::string mapsPath;
    std::optional<std::string> mapsText;
    // The number of levels, counted at start-up, and the one a game starts with.
    int levelCount = 0;
    std::int16_t firstLevel = 0;
    // Losing the front pauses play; not while a run is recorded, as a replay script has no such event.
    bool pauseOnFocusLoss = true;
    // What the window was last given of the game's own frames, when it is run without screens (Pass):
    // only what is drawn, never read by the rules or the trace.
    ShownFrame shownFrame;

    // The updates of the current level since it started or last restarted, and a count of its starts
    // and restarts; the levels finished in this game. Kept for the player, never read by a rule.
    std::int64_t levelPasses = 0;
    std::uint32_t levelAttempt = 0;
    std::vector<LevelResult> results;
    PlayInfo info;
    // The strip's, the banner's and the end table's faces, loaded with the play resources.
    platform::Font stripFont;
    platform::Font largeFont;
    // Where the mouse is, for the preview of a fan's aim: drawn only.
    platform::Pointer pointer;

    // Judges the levels before any window: false, after saying why, when there are none to play (a
    // file that cannot be read, is empty or holds only empty lines); a level that cannot be played is
    // a warning. Counts the levels.
    bool CheckMapFile();
    // Loads the main menu's and the levels' images, fills the menus and builds the levels; the rest
    // waits for LoadPlayResources.
    void LoadGame();
    // The fonts and the pause menu's images, which the main menu does without: loaded once, by the
    // first pass that shows anything else, so that start-up shows the menu sooner.
    void LoadPlayResources();
    bool playResourcesLoaded = false;
    // The main menu's background is a whole frame of pixels: it is given back while the menu is
    // not shown and loaded again as the menu returns (a few milliseconds, once).
    void HoldMenuBackground(bool shown);
    bool menuBackgroundHeld = false;

    // One pass: BeforeFrame, the frame (with drawOver drawn last, over the game's own picture), then
    // AfterFrame; for the game run without a screen around it.
    void Pass(const platform::PassInput& input, const std::function<void()>& drawOver = {});
    // The same pass with no frame at all, not even its end: for a watched run played faster than
    // the window shows, whose passes between two frames are never seen. The rules do the same.
    void PassUnseen(const platform::PassInput& input);
    // A pass in its three steps, for the screen that runs the game: what a pass does before its
    // frame (the pass's window event, the load step, the update, what a state other than the main
    // menu needs loaded), then, once the frame is drawn or skipped, the level-finished step.
    void BeforeFrame(const platform::PassInput& input);
    void AfterFrame();
    // What the frame of this pass shows: still in a menu, the pause menu and the end screen (unless
    // a click this pass may have changed the level behind the pause menu), moving in play.
    FramePicture Picture() const;
    // The frame's picture, with drawOver drawn last; between the frame's beginning and its end.
    void Draw(const std::function<void()>& drawOver = {}) const;

    // What the window tells the game: a click places or aims a fan in the current level whatever the
    // state, a close request ends the loop, and losing the front pauses play.
    void HandleEvent(const platform::PassInput& input);
    // The pass's keys, then the update that belongs to the state.
    void UpdateFrame(const platform::PassInput& input);
    // What the frame of this state shows, for a state drawn alike pass after pass; none for play.
    std::optional<StillPicture> Still() const;

    // The load step: the current level's resources and map, and a fresh level countdown.
    void LoadCurrentLevel();
    // The level-finished step: books the points, unloads the level and moves on; after the last
    // level, the end screen.
    void FinishCurrentLevel();
    // Puts the game back where start-up leaves it, in the main menu with no level loaded; a new game
    // after the end screen starts from here.
    void ResetGame();

    // Plays the levels of the file at path from now on, from level first: the game is put back in
    // its main menu with no level loaded, as a new game. False, with why in error, when the file
    // has no level to play (or not that one); then nothing changes.
    bool UsePack(const std::string& path, std::int16_t first, std::string& error);
    // What the main menu's Start does.
    void StartPlaying() { gameState = STATE_PLAYING; }

    Level& CurrentLevel() { return levels[static_cast<std::size_t>(currentLevel)]; }
    const Level& CurrentLevel() const { return levels[static_cast<std::size_t>(currentLevel)]; }

private:
    bool clickedThisPass_ = false;  // a click may change anything drawn, even behind the pause menu
    void UpdatePlaying();
    void UpdateEndScreen();
    void RenderLevelAndTimer() const;
    void DrawStrip() const;
    void DrawGhost() const;
    void DrawColumns() const;
    void DrawAimPreview() const;
    // Where the ghost stands this pass; none while it is not shown.
    std::optional<Vector2> GhostPlace() const;
    void DrawBanner() const;
    void DrawEndTable() const;
};
