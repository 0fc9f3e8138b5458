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
#include "game/pass_events.h"
#include "game/rule_set.h"
#include "game/screens.h"
#include "game/setup.h"
#include "level/level.h"
#include "level/medal.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "ui/countdown_timer.h"
#include "ui/game_state.h"
#include "ui/menu.h"
#include "ui/score.h"
#include "ui/text_label.h"
#include "ui/wrapped_text.h"

inline constexpr int END_SCREEN_SECONDS = 10;
// How long the banner that tells of the time running out stays over the level started again.
inline constexpr int TIME_UP_PASSES = 2 * PASSES_PER_SECOND;
inline constexpr const char* END_MESSAGE =
    "I hope you enjoyed our demo!  There will be alot more to come shortly.\n -The Driftle team";

// After a best made with an assist on, wherever the best is shown.
inline constexpr const char* ASSISTED_MARK = "*";

// What the strip below the level, the banner and the end screen say about the levels, and the ghost
// of the best run: set by whoever runs the game, drawn only, never read by a rule.
struct LevelInfo {
    std::string name;
    std::int64_t bestPasses = 0;  // 0: never cleared
    int fewestFans = 0;
    MedalTargets targets{};         // what its pack's names file asks of a clear
    Medal bestMedal = Medal::None;  // the best a clear of it has earned
    // Made with an assist on (a slower game, the walls one can pass shown): each figure marked so.
    bool bestPassesAssisted = false;
    bool fewestFansAssisted = false;
    bool operator==(const LevelInfo&) const = default;
};
// Which of the player's kept bests a level finished in this game beat, as its booking told it: the
// end screen's table marks them. Drawn only.
struct BestsBeaten {
    bool firstClear = false;
    bool time = false;
    bool fans = false;
    bool points = false;
    bool operator==(const BestsBeaten&) const = default;
};
struct PlayInfo {
    std::string packName;
    std::vector<LevelInfo> levels;  // by level index; a level past the end has a name of its number
    // Where the character stood after each update of the current level's best run.
    std::vector<Vector2> ghost;
    bool ghostShown = true;
    // Every aimed fan's air column drawn over the level (C), for level makers.
    bool columnsShown = false;
    // What the banner of the last level cleared says while it shows; empty: no banner.
    std::string banner;
    // A recorded run is watched: each level's best is that run's clear of it (its time and its fans),
    // and the strip's line of keys is left to the watching, whose keys are not the game's.
    bool watching = false;
    // What the pause menu names beside its own keys (Escape, W, S, Enter): the keys of whoever runs
    // the game, such as "O: settings"; empty: none.
    std::string pauseKeys;
    // The assists on: the window's speed in percent of 60 passes a second (platform::SetSpeed), and
    // the walls one can pass through drawn as the editor tints them. The strip says so, and a best
    // made with either is kept as assisted.
    int speed = platform::FULL_SPEED;
    bool passableShown = false;
    bool Assisted() const { return speed < platform::FULL_SPEED || passableShown; }
    // What the first-time hint over the level says; empty: none.
    std::string hint;
    bool operator==(const PlayInfo&) const = default;
};

// Where the banner's lines are drawn, in the strip's font: three fit, each as wide as the box.
inline constexpr Rect BANNER_TEXT_BOX{232, 98, 802, 164};
// Where the first-time hint's line is drawn, in the strip's font, above the banner: wider than the
// banner, as its longest line is.
inline constexpr Rect HINT_TEXT_BOX{192, 30, 842, 56};
// The strip's font's lines, one under the other, and the banner's box below its last.
inline constexpr int BANNER_LINE_HEIGHT = 20;
inline constexpr int BANNER_BELOW_TEXT = 12;
// The strip's line of keys, its last, in the strip's font.
inline constexpr int STRIP_KEYS_TOP = GRID_ROWS * TILE_SIZE + 76;
inline constexpr Rect STRIP_KEYS_BOX{16, STRIP_KEYS_TOP, 1000, STRIP_KEYS_TOP + 26};

// The end screen's table: its top, the height of a row, and the rows that fit above its total, the
// key to its colours and the last level's banner (as many lines as its box holds) in a frame.
inline constexpr int END_TABLE_TOP = 250;
inline constexpr int END_TABLE_ROW = 30;
inline constexpr int END_TABLE_ROWS =
    (PICTURE_HEIGHT - END_TABLE_TOP - END_TABLE_ROW - 6 - (10 + END_TABLE_ROW) - END_TABLE_ROW -
     (24 + BANNER_TEXT_BOX.bottom - BANNER_TEXT_BOX.top)) /
    END_TABLE_ROW;

// The name of level index: its own, else "Level N".
std::string LevelName(const PlayInfo& info, int index);
// What a level finished in this game earned against its targets, for the end screen's table.
Medal ResultMedal(const PlayInfo& info, const LevelResult& result);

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
    bool timeUp = false;
    std::string pauseKeys;
    std::string hint;
    bool columnsShown = false;
    int speed = platform::FULL_SPEED;
    bool passableShown = false;
    std::optional<platform::Pointer> pointer;  // while a fan waits for its aim
    std::size_t results = 0;
    std::vector<BestsBeaten> beaten;
    bool operator==(const StillPicture&) const = default;
};

class Game {
public:
    // How the game is set up before LoadGame, plain values read as it plays (where each stands
    // among the members changes nothing): the map file its levels come from, read again at every
    // level load; the level a game starts with; whether losing the front pauses play (not while a
    // run is recorded, as a replay script has no such event).
    std::string mapsPath;
    std::int16_t firstLevel = 0;
    bool pauseOnFocusLoss = true;

    // Judges the levels before any window: false, after saying why, when there are none to play (a
    // file that cannot be read, is empty or holds only empty lines); a level that cannot be played is
    // a warning. Counts the levels.
    bool CheckMapFile();
    // Plays the one level of levelText (its twelve lines) instead of the map file's, unjudged: the
    // editor's test play, whose editor shows the level's problems itself.
    void UseOneLevel(std::string levelText);
    // Loads the main menu's images, fills the menus and builds the levels; the rest waits for
    // LoadPlayResources and HoldBackgrounds.
    void LoadGame();

    // One pass: BeforeFrame, the frame (with drawOver drawn last, over the game's own picture), then
    // AfterFrame; for the game run without a screen around it. Returns what the pass did, and what
    // the commands given since the last pass did (StartPlaying, ResetGame), as the rules did it.
    PassEvents Pass(const platform::PassInput& input, const std::function<void()>& drawOver = {});
    // The same pass with no frame at all, not even its end: for a watched run played faster than
    // the window shows, whose passes between two frames are never seen. The rules do the same.
    PassEvents PassUnseen(const platform::PassInput& input);
    // A pass in its two steps, for the screen that runs the game: what a pass does before its frame
    // (the pass's window event, the load step, the update, what a state other than the main menu
    // needs loaded), then, once the frame is drawn or skipped, the level-finished step, which
    // returns what the whole pass did.
    void BeforeFrame(const platform::PassInput& input);
    PassEvents AfterFrame();
    // What the frame of this pass shows: still in a menu, the pause menu and the end screen (unless
    // a click this pass may have changed the level behind the pause menu), moving in play.
    FramePicture Picture() const;
    // The frame's picture, with drawOver drawn last; between the frame's beginning and its end.
    void Draw(const std::function<void()>& drawOver = {}) const;
    // What the frame of this state shows, for a state drawn alike pass after pass; none for play.
    std::optional<StillPicture> Still() const;

    // Puts the game back where start-up leaves it, in the main menu with no level loaded; a new game
    // after the end screen starts from here.
    void ResetGame();
    // Plays the levels of the file at path from now on, from level first: the game is put back in
    // its main menu with no level loaded, as a new game. False, with why in error, when the file
    // has no level to play (or not that one); then nothing changes.
    bool UsePack(const std::string& path, std::int16_t first, std::string& error);
    // What the main menu's Start does, chosen from outside it (the level select): the next pass
    // tells of the choice.
    void StartPlaying();
    // Play from the very first pass, with no menu before it: the editor's test play.
    void BeginInPlay();
    // The game's run ends with this pass: its window was closed under another screen.
    void EndRun();
    // Keys held as the next pass begins are taken as held already, pressed before it: the Escape
    // that leaves the settings must not resume the paused level too.
    void HoldKeys(const KeySet& held);
    // The rules the game plays by, 1030 unless given. Given before LoadGame, or again between games
    // (in the main menu with no level loaded), when the menus change to match; never in mid-game,
    // which would leave a run no script could replay.
    void UseRules(RuleSet rules);
    // From now on the keyboard and the pad are read through bindings, which must outlive the game's
    // use of them (whoever runs the game holds them; the settings screen changes them).
    void UseBindings(const Bindings& bindings) { keyReader_.Use(bindings); }

    // What the strip, the ghost and the banner show; drawn only, never read by a rule.
    void ShowPack(std::string packName, std::vector<LevelInfo> levels);
    void SetGhost(std::vector<Vector2> ghost);
    void ShowGhost(bool shown);
    void ToggleGhost();
    void ToggleColumns();
    // Empty: the banner goes.
    void ShowBanner(std::string banner);
    // A recorded run is watched (PlayInfo::watching), or the player plays.
    void ShowWatching(bool watching);
    void ShowPauseKeys(std::string keys);
    // The assists the player has on (PlayInfo::speed, PlayInfo::passableShown): the window's speed
    // is set apart, by platform::SetSpeed.
    void ShowAssists(int speed, bool passableShown);
    // Empty: the hint goes.
    void ShowHint(std::string hint);
    // The bests the level last finished in this game beat, for its row of the end screen's table.
    void MarkBestsBeaten(BestsBeaten beaten);

    // What the game holds, for the screens, the trace and the tests.
    GameState State() const { return gameState_; }
    RuleSet Rules() const { return rules_; }
    bool Running() const { return running_; }
    bool LevelLoaded() const { return levelLoaded_; }
    std::int16_t LevelIndex() const { return currentLevel_; }
    int LevelCount() const { return levelCount_; }
    const std::vector<Level>& Levels() const { return levels_; }
    const Level& CurrentLevel() const { return levels_[static_cast<std::size_t>(currentLevel_)]; }
    bool AimingFan() const { return aimingFan_; }
    const CountdownTimer& Countdown() const { return gameTimer_; }
    const CountdownTimer& EndScreenCountdown() const { return endScreenTimer_; }
    const Score& GameScore() const { return score_; }
    const TextLabel& EndMessage() const { return endMessage_; }
    const Menu& MainMenu() const { return mainMenu_; }
    const Menu& PauseMenu() const { return pauseMenu_; }
    const std::array<platform::Image, 4>& LevelTextures() const { return levelTextures_; }
    // The keys of this pass, the pad's among them; one pressed in it (down now, up the pass before).
    const KeySet& Keys() const { return keys_; }
    bool Pressed(Key key) const { return IsKeyPressed(keys_, previousKeys_, key); }
    // What the keys and the pad do, as the game reads them.
    const Bindings& CurrentBindings() const { return keyReader_.CurrentBindings(); }
    // The text of the levels played instead of the map file, when there is one.
    const std::optional<std::string>& MapsText() const { return mapsText_; }
    // The updates of the current level since it started or last restarted; the levels finished in
    // this game. Kept for the player, never read by a rule.
    std::int64_t LevelPasses() const { return levelPasses_; }
    const std::vector<LevelResult>& Results() const { return results_; }
    // By row of Results: what each beat of the player's bests (none until marked).
    const std::vector<BestsBeaten>& Beaten() const { return beaten_; }
    const PlayInfo& Info() const { return info_; }
    // The strip's three lines as they are drawn, which stay still: drawn only.
    struct StripLines {
        std::string title;
        std::string line;
        std::string keys;
    };
    StripLines StripText() const;
    // What the banner says this pass: that the time ran out, for a while after it did, else what it
    // was last shown (ShowBanner); empty: no banner. Drawn only.
    std::string BannerText() const;
    bool TimeUpShown() const { return timeUpPasses_ > 0; }

private:
    // The tests' and the benchmarks' way in, to set up what play would take long to reach.
    friend struct GameProbe;

    // What the window tells the game: a click places or aims a fan in the current level whatever the
    // state, a close request ends the loop, and losing the front pauses play.
    void HandleEvent(const platform::PassInput& input);
    // The pass's keys, then the update that belongs to the state.
    void UpdateFrame(const platform::PassInput& input);
    // The fonts, the pause menu's images and the levels' small ones, which the main menu does
    // without: loaded once, by the pass after the menu's first frame (or the first pass that shows
    // anything else), so that start-up shows the menu sooner.
    void LoadPlayResources();
    // The main menu's pictures (its background a whole frame of pixels) are given back while it is
    // not shown, and the levels' background while it is, each loaded again as it is next drawn (a
    // few milliseconds, once): the one goes before the other comes.
    void HoldBackgrounds();
    // The load step: the current level's resources and map, and a fresh level countdown.
    void LoadCurrentLevel();
    // The level-finished step: books the points, unloads the level and moves on; after the last
    // level, the end screen.
    void FinishCurrentLevel();
    // The menus as the rule set has them: the main menu's Exit, the pause menu's third button.
    void FitMenusToRules();
    void InitPauseMenuThirdButton();
    // The current level, to change.
    Level& PlayedLevel() { return levels_[static_cast<std::size_t>(currentLevel_)]; }

    // The menu's update for the pass: its keys, and under the mended rules a click on a button.
    MenuStep MenuPass(Menu& menu, const platform::PassInput& input);
    // Whether the main menu offers Exit: not in the browser under the mended rules.
    bool ExitOffered() const;
    void UpdatePlaying();
    void UpdateEndScreen();
    void RenderLevelAndTimer() const;
    // The strip drawn with its lines (covering the picture below the level), and its countdown,
    // which moves.
    void DrawStripStill(const StripLines& lines) const;
    void DrawStripCountdown() const;
    void DrawGhost() const;
    void DrawColumns() const;
    void DrawAimPreview() const;
    // Where the ghost stands this pass; none while it is not shown.
    std::optional<Vector2> GhostPlace() const;
    // The first-time hint, at the top of the level.
    void DrawHint() const;
    // The banner, shift pixels below its place over the level.
    void DrawBanner(int shift = 0) const;
    // Over the paused level: the level dimmed, and what the pause is and its keys around its buttons.
    void DrawPause() const;
    // The end screen: its figures named, the table of the levels finished, the last one's banner.
    void DrawEndScreen() const;
    // The table; returns the first row below it.
    int DrawEndTable() const;

    // Built in this order, and torn down in the reverse: the end screen's timer is built with the
    // game, and so its first update counts a second off at once.
    std::vector<Level> levels_;
    CountdownTimer gameTimer_{0};
    Score score_;
    Button startButton_{Vector2(0, 0), STATE_PLAYING};
    Button exitButton_{Vector2(0, 0), STATE_QUIT};
    Button resumeButton_{Vector2(0, 0), STATE_PLAYING};
    Button restartButton_{Vector2(0, 0), STATE_RESTART};
    Button pauseExitButton_{Vector2(0, 0), STATE_QUIT};
    Menu mainMenu_{Vector2(0, 0)};
    Menu pauseMenu_{Vector2(0, 0)};
    CountdownTimer endScreenTimer_{END_SCREEN_SECONDS};
    TextLabel endMessage_;

    bool running_ = false;
    bool levelLoaded_ = false;
    GameState gameState_ = STATE_MAIN_MENU;
    std::int16_t currentLevel_ = 0;
    bool aimingFan_ = false;
    RuleSet rules_ = RuleSet::Rules1030;
    // The keys of this pass and of the pass before, the pad's among them, as keyReader_ reads them.
    KeySet keys_;
    KeySet previousKeys_;
    Rect endMessageRect_{};
    std::array<platform::Image, 4> levelTextures_{};
    KeyReader keyReader_;  // the keyboard through the bindings, and the pad

    // The text of the levels themselves, played instead of the map file (the editor's test play).
    std::optional<std::string> mapsText_;
    // The number of levels, counted at start-up.
    int levelCount_ = 0;
    // What the window was last given of the game's own frames, when it is run without screens (Pass):
    // only what is drawn, never read by the rules or the trace.
    ShownFrame shownFrame_;
    bool clickedThisPass_ = false;  // a click may change anything drawn, even behind the pause menu

    // The updates of the current level since it started or last restarted, and the levels finished
    // in this game. Kept for the player, never read by a rule.
    std::int64_t levelPasses_ = 0;
    std::vector<LevelResult> results_;
    std::vector<BestsBeaten> beaten_;
    PlayInfo info_;
    // For how many more passes of play the banner says the time ran out: drawn only.
    int timeUpPasses_ = 0;
    // The strip's, the banner's and the end table's faces, loaded with the play resources.
    platform::Font stripFont_;
    mutable WrappedText bannerLines_;  // the banner as drawn, its long lines broken
    platform::Font largeFont_;
    // Where the mouse is, for the preview of a fan's aim: drawn only.
    platform::Pointer pointer_;
    bool playResourcesLoaded_ = false;
    bool frameShown_ = false;  // a pass has gone by with its frame: start-up is over
    // What the rules did since the last pass was told, as they did it.
    PassEvents events_;
};
