// Watching a recorded run in the window: the game's own rules fed by the recording instead of the
// keyboard, faster, slower, paused or a pass at a time, and from the start again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/bindings.h"
#include "game/game.h"
#include "game/game_sounds.h"
#include "game/screens.h"
#include "game/setup.h"
#include "level/medal.h"
#include "replay/recorder.h"
#include "replay/replay_script.h"

// Game passes per window pass: every other window pass runs one at Half.
enum class WatchSpeed { Half, Normal, Double, Quadruple };
int GamePassesPer(WatchSpeed speed, std::int64_t windowPass);
const char* SpeedName(WatchSpeed speed);

// What a watched run is played with, as it was recorded (the recording says so in its comments,
// which are never read: the player passes them as for driftle-replay).
struct WatchedRun {
    std::string mapsPath;  // empty: the asset folder's
    std::int16_t firstLevel = 0;
    // What the strip calls the pack and its levels, as play names them (an empty or missing name:
    // the level's number).
    std::string packName{};
    std::vector<std::string> levelNames{};
    std::vector<MedalTargets> levelTargets{};  // by level, as its names file sets them
    // The one level played instead of the map file (a level code's), when there is one.
    std::optional<std::string> levelText{};
};

// A game as a recording of it starts: built with the clock at pass 0, as the replay program builds
// its own, and its levels judged and counted. None, after saying why, when the map file has no level
// to play. Its images wait for LoadGame, which needs the window.
std::unique_ptr<Game> NewWatchedGame(const WatchedRun& run);

// Plays a script's passes in the game's own rules, the set the script names, as many a window pass
// as the speed says, only the last of them drawn. The window's keys steer the watching (see the README)
// through controls; the game reads the script's alone. The strip names the pack and the level as in
// play, and tells of the run's clears, each with its banner; the watcher's keys and the status take
// the strip's line of keys. A run that ends within a banner's time of a clear ends on its picture.
class WatchScreen : public Screen {
public:
    // game has its images loaded; heard, when given what to hear.
    WatchScreen(const replay::Script& script, WatchedRun run, std::unique_ptr<Game> game,
                const SoundSettings* sound = nullptr, const Bindings& controls = StartingBindings());
    // The watcher's keys, and the game passes the speed gives this window pass: all but the last
    // unseen, the last up to its frame.
    void Update(const platform::PassInput& input, ScreenStack& screens) override;
    // Drawn for a game pass run; otherwise still, with the status line as it is now.
    FramePicture Picture() const override;
    void Draw() const override;
    // The rest of the game pass drawn.
    void AfterFrame(ScreenStack& screens) override;

    // Runs the next game pass of the script, unseen; false once the run is over.
    bool RunGamePass();
    // The game as it is before pass 0, the script from its start.
    void Restart();
    // The run is over: the script's last pass ran, or the game ended its loop.
    bool Over() const;
    // The status line: the speed, the pass shown of all, and whether paused or over.
    std::string Status() const;
    // What the watcher's keys do now, as the strip's line of keys shows it.
    std::string Keys() const;
    // The game whose picture is shown: the watched one, or the pass of the clear the run ended on.
    const Game& Shown() const { return held_ ? *held_ : *game; }

    std::unique_ptr<Game> game;
    WatchSpeed speed = WatchSpeed::Normal;
    bool paused = false;
    std::int64_t nextPass = 0;  // the game pass the script gives next
    // Told of every game pass once it has run (the trace).
    std::function<void(std::int64_t pass, const Game& game)> afterGamePass;

private:
    // The watcher's keys and the status line, over the game's picture.
    void DrawOver() const;
    // What the strip shows of the run: the pack's and the levels' names, its clears so far.
    void Tell(Game& told) const;
    // A level cleared in pass: its banner, and its time and fans on the strip.
    void Cleared(std::int64_t pass, const LevelResult& result);
    // The picture of pass, the clear the run ends on: a fresh game played to that pass's frame,
    // the rules' own level-finished step not yet taken.
    void HoldClear(std::int64_t pass);
    // The next game pass of the script, its clock set; none once the run is over.
    std::optional<std::pair<std::int64_t, platform::PassInput>> NextGamePass();
    // What follows a game pass that did events: its sound and the observer.
    void GamePassDone(std::int64_t pass, const PassEvents& events);

    const replay::Script& script_;
    WatchedRun run_;
    std::optional<replay::ScriptInput> input_;
    std::optional<GameSounds> sounds_;
    const Bindings& controls_;
    int mutes_ = 0;  // presses of M not yet heard: sound is heard with game passes
    std::int64_t windowPass_ = 0;
    platform::Font font_;
    bool leaving_ = false;                   // the watcher left in this pass: no frame
    std::optional<std::int64_t> drawnPass_;  // the game pass of this window pass's frame
    std::vector<LevelInfo> levels_;          // the names, and the run's clears so far
    int bannerPasses_ = 0;                   // game passes of play the banner has yet to show
    std::unique_ptr<Game> held_;             // the clear the run ends on, shown in place of game
    std::int64_t heldPass_ = -1;
    int statusLeft_ = 0;  // where the status line starts: its widest fits before the strip's end
};

// A run the game kept (a level's best run) watched from inside the game, whose window is open: this
// screen owns the script, and gives the clock back to the game's own as it goes.
class KeptRunScreen : public Screen {
public:
    // None, with why in error, when the script cannot be read or its level file has not that level.
    static std::unique_ptr<KeptRunScreen> Open(const std::string& scriptPath, const WatchedRun& run,
                                               const SoundSettings* sound, const Bindings& controls,
                                               std::string& error);
    KeptRunScreen() = default;
    KeptRunScreen(const KeptRunScreen&) = delete;
    KeptRunScreen& operator=(const KeptRunScreen&) = delete;
    ~KeptRunScreen() override;
    void Update(const platform::PassInput& input, ScreenStack& screens) override {
        watch_->Update(input, screens);
    }
    FramePicture Picture() const override { return watch_->Picture(); }
    void Draw() const override { watch_->Draw(); }
    void AfterFrame(ScreenStack& screens) override { watch_->AfterFrame(screens); }

private:
    replay::Script script_;
    std::unique_ptr<WatchScreen> watch_;
};

// The whole watching: start-up with the first game, window passes until the player leaves, then
// shut-down; the trace, when given, holds each game pass once, in order, whatever was watched again.
// The exit status: 1 when start-up fails or the trace could not be written to the end.
int RunWatch(const replay::Script& script, const WatchedRun& run, const WindowOptions& options,
             const SoundSettings* sound = nullptr, PassWriter* trace = nullptr,
             const InputSource& source = WindowInput, const Bindings& controls = StartingBindings());
