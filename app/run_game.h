// The game's whole run, with the features over it wired in: the recording and the trace, the
// sound, the player's progress with its level select, and the settings screen.
#pragma once

#include <memory>

#include "game/game_screen.h"
#include "platform/translate.h"
#include "progress/pack_catalog.h"
#include "progress/progress.h"
#include "replay/recorder.h"
#include "replay/watch_screen.h"
#include "settings/settings_file.h"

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
    // The keys and buttons the game and its screens read, which the settings screen changes; none:
    // the starting ones.
    Bindings* bindings = nullptr;
};

// The pack of the level file at path, named as play names it: the game's own levels by the game's name.
PackEntry PlayedPack(const std::string& path);
// A run of pack watched from level first, with the names play shows.
WatchedRun WatchedRunOf(const PackEntry& pack, int first);

// The game's screen with the progress (its level select on L) and the settings (on O while the
// session's screen is open), each where given. While a run is recorded the level select is closed,
// as a replay script has no word for a level chosen in it nor for a setting changed, and the main
// menu says so where it offers L and O. The game and every screen over it read bindings, which must
// outlive them.
std::unique_ptr<GameScreen> MakeGameScreen(Game& game, Bindings& bindings, const SoundSettings* sound,
                                           Progress* progress, SettingsSession* settings,
                                           bool recording = false);

// What the main menu says of L and O while a run is recorded.
inline constexpr const char* CLOSED_WHILE_RECORDING =
    platform::TrLater("Level select and settings are closed while recording");
// What the pause menu says of O while a run is recorded.
inline constexpr const char* SETTINGS_CLOSED_WHILE_RECORDING =
    platform::TrLater("O: settings are closed while recording");

// The whole run: start-up, passes from source until the game's loop ends (or the source has no
// more), shut-down. The exit status: 1 when start-up fails, or the recording or the trace could
// not be written to the end.
int RunGame(Game& game, const WindowOptions& options, const InputSource& source = WindowInput,
            const RunOutputs& outputs = {});
