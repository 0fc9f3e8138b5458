// The game's screen and its whole run.
#include "app/game_screen.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/asset_directory.h"
#include "app/level_select_screen.h"
#include "app/settings_screen.h"
#include "app/trace.h"
#include "app/watch_screen.h"
#include "level/map_file.h"
#include "ui/counted.h"

// Wraps a Game as a screen on a stack and drives a whole run around it. RunGame calls StartUp,
// which checks the map file before opening a window, then pushes the screen and lets RunScreens
// call its Pass until the run ends. Each Pass runs the game first, and only then do sounds,
// progress and the extra keys look at the state it left. The screen holds the game, progress and
// settings by reference or pointer, so they must outlive it; sound settings are copied into its
// own GameSounds. Recorder and trace are fed after each pass, finished after the last one, and
// checked for failure to decide the exit status.
GameScreen::GameScreen(Game& game, const SoundSettings* sound, Progress* progress, SettingsSession* settings)
    : game_(game), progress_(progress), settings_(settings) {
    if (sound != nullptr) {
        sounds_.emplace(game, *sound);
    }
}

void GameScreen::Pass(const platform::PassInput& input, ScreenStack& screens) {
    const bool counter = settings_ != nullptr && settings_->live.frameCounter;
    if (counter) {
        counter_.Pass();
    }
    // The notice state read here is the one the previous pass left, because the sounds run after
    // the game: M pressed in this pass shows its words from the next one.
    if ((sounds_ && (sounds_->NoticeShown() || noticeDrawn_)) || counter || counterDrawn_) {
        // Drawn over the game while it shows, and once more as it goes: a still menu is drawn
        // again only then.
        noticeDrawn_ = sounds_ && sounds_->NoticeShown();
        counterDrawn_ = counter;
        game_.Pass(input, [this, counter] {
            if (sounds_) {
                sounds_->DrawNotice();
            }
            if (counter) {
                counter_.Draw();
            }
        });
    } else {
        game_.Pass(input);
    }
    // Must follow the game's pass, since the sounds compare the state it leaves with the one kept
    // from the pass before.
    if (sounds_) {
        sounds_->Pass(game_, input);
    }
    const bool inLevel = game_.gameState == STATE_PLAYING || game_.gameState == STATE_PAUSED;
    if (inLevel && IsKeyPressed(game_.keys, game_.previousKeys, KEY_G)) {
        game_.info.ghostShown = !game_.info.ghostShown;
    }
    if (inLevel && IsKeyPressed(game_.keys, game_.previousKeys, KEY_C)) {
        game_.info.columnsShown = !game_.info.columnsShown;
    }
    if (progress_ != nullptr) {
        progress_->AfterPass(game_, input);
        if (game_.gameState == STATE_MAIN_MENU && levelSelectOpen &&
            IsKeyPressed(game_.keys, game_.previousKeys, KEY_L)) {
            OpenLevelSelect(screens);
        }
    }
    const bool inMenu = game_.gameState == STATE_MAIN_MENU || game_.gameState == STATE_PAUSED;
    // Needs the game still running, so the settings screen is not pushed in the same pass that
    // pops below.
    if (settings_ != nullptr && settings_->screenOpen && inMenu && game_.running &&
        IsKeyPressed(game_.keys, game_.previousKeys, KEY_O)) {
        screens.Push(
            std::make_unique<SettingsScreen>(game_, *settings_, sounds_ ? &sounds_->settings : nullptr));
    }
    if (!game_.running) {
        screens.Pop();
    }
}

void GameScreen::OpenLevelSelect(ScreenStack& screens) {
    // A best run is watched with the game's own sound settings, M's choice included.
    const SoundSettings* sound = sounds_ ? &sounds_->settings : nullptr;
    // Holds this screen and a pointer into its sounds, so both must stay alive as long as the
    // level select can call it. On failure it pushes nothing, reports to stderr and returns false.
    auto watch = [this, sound](ScreenStack& stack, const PackEntry& pack, int level) {
        WatchedRun run;
        run.mapsPath = pack.path;
        run.firstLevel = static_cast<std::int16_t>(level);
        std::string error;
        std::unique_ptr<KeptRunScreen> screen =
            KeptRunScreen::Open(progress_->profile.BestRunPath(pack.key, level), run, sound, error);
        if (!screen) {
            std::fprintf(stderr, "driftle: cannot watch the best run: %s\n", error.c_str());
            return false;
        }
        stack.Push(std::move(screen));
        return true;
    };
    screens.Push(std::make_unique<LevelSelectScreen>(
        game_, *progress_, FindPacks(progress_->profile.folder, progress_->mapsFile), watch));
}

bool CheckGameLevels(Game& game) {
    // The default applies only when neither a path nor a map text was set, so a caller's own
    // choice is kept.
    if (game.mapsPath.empty() && !game.mapsText) {
        game.mapsPath = DefaultMapsPath();
    }
    return game.CheckMapFile();
}

bool StartUp(Game& game, const WindowOptions& options) {
    // Before any window: a game without its levels never shows one.
    if (!CheckGameLevels(game)) {
        return false;
    }
    if (!OpenGameWindow(GAME_TITLE, options)) {
        return false;
    }
    // Runs only once the window is open; both earlier failures return before any loading.
    game.LoadGame();
    return true;
}

std::string ChooseFirstLevel(Game& game, long level) {
    if (level < 1 || level > MAX_LEVELS) {
        return "--level takes a level number from 1, not \"" + std::to_string(level) + "\"";
    }
    // Level 1 is accepted without opening the file, so a missing or empty file is not reported
    // here.
    if (level > 1) {
        std::string text;
        std::string unread;
        const bool read = ReadMapFile(game.mapsPath, text, unread);
        // Capped at MAX_LEVELS, so the message never offers more than the game accepts. With three
        // levels in the file, 3 passes and 5 is refused.
        const int playable = std::min(CountLevels(text), MAX_LEVELS);
        // When the read fails the count means nothing, so the level is set anyway and the result
        // stays empty.
        if (read && level > playable) {
            return "--level " + std::to_string(level) + ": " + game.mapsPath + " has only " +
                   Counted(playable, "level");
        }
    }
    // Players count levels from 1, the game from 0: level 5 is stored as 4.
    game.firstLevel = static_cast<std::int16_t>(level - 1);
    return {};
}

bool FileComplete(const char* program, const PassWriter* writer, const char* what) {
    // No writer and a writer without a failure both count as complete.
    if (writer == nullptr || writer->Failure().empty()) {
        return true;
    }
    // A negative last pass means nothing was kept; 41 gives "it stops after pass 41".
    const std::string kept = writer->LastPass() < 0
                                 ? "it holds no pass"
                                 : "it stops after pass " + std::to_string(writer->LastPass());
    std::fprintf(stderr, "%s: cannot write the %s to %s: %s (%s)\n", program, what,
                 writer->Path() == "-" ? "standard output" : writer->Path().c_str(),
                 writer->Failure().c_str(), kept.c_str());
    return false;
}

int RunGame(Game& game, const WindowOptions& options, const InputSource& source, const RunOutputs& outputs) {
    if (!StartUp(game, options)) {
        return 1;
    }
    if (outputs.trace != nullptr) {
        outputs.trace->Write(TRACE_HEADER);
    }
    if (outputs.sound != nullptr) {
        platform::OpenSound(GameSoundFiles());  // without it, one warning and a silent game
    }
    ScreenStack screens;
    // Comes before the screen is built, because GameSounds takes its starting state in its
    // constructor: anything changed here is then part of that state and not heard as an event.
    if (outputs.progress != nullptr) {
        outputs.progress->Start(game);
    }
    auto screen = std::make_unique<GameScreen>(game, outputs.sound, outputs.progress, outputs.settings);
    screen->levelSelectOpen = outputs.recorder == nullptr;
    if (outputs.settings != nullptr) {
        // Changes the caller's settings session, which GameScreen reads on each pass: O is closed
        // while a recording is made, like the level select.
        outputs.settings->screenOpen = outputs.recorder == nullptr;
        platform::SetKeyBindings(BindingsOf(outputs.settings->live));
    }
    screens.Push(std::move(screen));
    const std::int64_t passes =
        RunScreens(screens, source, [&game, &outputs](std::int64_t pass, const platform::PassInput& input) {
            if (outputs.recorder != nullptr) {
                outputs.recorder->Pass(pass, game.keys, input.click);
            }
            if (outputs.trace != nullptr) {
                outputs.trace->Write(TraceRow(game, pass));
                outputs.trace->EndPass(pass);
            }
            if (outputs.afterPass) {
                outputs.afterPass(pass, input);
            }
        });
    // Passes are numbered from 0, so 100 passes end at 99, and a run without passes gives -1.
    if (outputs.recorder != nullptr) {
        outputs.recorder->End(passes - 1);
    }
    if (outputs.trace != nullptr) {
        outputs.trace->Close();
    }
    platform::CloseSound();
    CloseGameWindow();
    // Asked only after End and Close, so a failure while finishing a file counts too. Both results
    // are stored before they are combined: with a direct && a failed recording would hide the
    // trace's message.
    const bool recorded = FileComplete(
        outputs.program, outputs.recorder != nullptr ? &outputs.recorder->out : nullptr, "recording");
    const bool traced = FileComplete(outputs.program, outputs.trace, "trace");
    return recorded && traced ? 0 : 1;
}
