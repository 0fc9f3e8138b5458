// The game as a screen, and its whole run: start-up, the main loop's passes, shut-down, with the
// files a run may write beside playing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/frame_counter.h"
#include "app/game.h"
#include "app/game_sounds.h"
#include "app/progress.h"
#include "app/recorder.h"
#include "app/screens.h"
#include "app/settings_file.h"
#include "app/setup.h"

// Plays the game a pass at a time until its main loop ends; heard, when given what to hear; keeping
// the player's progress, when given it, with the level select on L in the main menu and the ghost
// turned off and on with G; with the settings screen on O in the main menu and the pause menu, when
// given the settings.
class GameScreen : public Screen {
public:
    explicit GameScreen(Game& game, const SoundSettings* sound = nullptr, Progress* progress = nullptr,
                        SettingsSession* settings = nullptr);
    void Pass(const platform::PassInput& input, ScreenStack& screens) override;
    // A recording has no word for a level chosen in the list: while one is made, the list is closed.
    bool levelSelectOpen = true;

private:
    void OpenLevelSelect(ScreenStack& screens);
    Game& game_;
    Progress* progress_;
    SettingsSession* settings_;
    std::optional<GameSounds> sounds_;
    bool noticeDrawn_ = false;  // the mute notice was in the last frame drawn
    FrameCounter counter_;
    bool counterDrawn_ = false;
};

// The map file the game plays (the asset folder's, unless one is set) judged and its levels counted,
// before any window. False, after saying why, when it has none to play.
bool CheckGameLevels(Game& game);

// The map file, window, renderer, keyboard and assets. False when the map file cannot be read or no
// renderer could be made: then nothing may run.
bool StartUp(Game& game, const WindowOptions& options);

// Sets the level a game starts with, level (from 1) of the game's map file. Empty when it is one the
// file has, else why not; a file that cannot be read is for start-up to say.
std::string ChooseFirstLevel(Game& game, long level);

// What a run writes besides playing: the recording (a replay script) and the trace, each given to
// every pass as it ends; the program's name for its messages.
struct RunOutputs {
    const char* program = "driftle";
    Recorder* recorder = nullptr;
    PassWriter* trace = nullptr;
    PassObserver afterPass;  // told of each pass after the files
    // The game's sound at these settings (each pass's, as it ends); none: the run is silent.
    const SoundSettings* sound = nullptr;
    // The player's progress, kept and shown; none: nothing is kept, and there is no level select.
    Progress* progress = nullptr;
    // The player's settings, shown and changed on O; none: there is no settings screen.
    SettingsSession* settings = nullptr;
};

// Says once, at the end, that a file of a run (the recording, the trace) is incomplete, and how far
// it got: false then; true for one written whole, or none.
bool FileComplete(const char* program, const PassWriter* writer, const char* what);

// The whole run: start-up, passes from source until the game's loop ends (or the source has no
// more), shut-down. The exit status: 1 when start-up fails, or the recording or the trace could
// not be written to the end.
int RunGame(Game& game, const WindowOptions& options, const InputSource& source = WindowInput,
            const RunOutputs& outputs = {});
