// The game's whole run, and its screen with the features over it.
#include "app/run_game.h"

#include <cstdio>
#include <utility>

#include "game/asset_directory.h"
#include "game/setup.h"
#include "platform/translate.h"
#include "progress/level_select_screen.h"
#include "settings/settings_screen.h"
#include "ui/pad_pointer.h"
#include "ui/touch_controls.h"

namespace {

void OpenLevelSelect(Game& game, Progress& progress, ScreenStack& screens, const SoundSettings* sound) {
    auto watch = [&game, &progress, sound](ScreenStack& stack, const PackEntry& pack, int level) {
        WatchedRun run = WatchedRunOf(pack, level);
        // A level code's pack of one has no file to read it from again.
        if (pack.path.empty() && game.MapsText()) {
            run.levelText = *game.MapsText();
        }
        std::string error;
        // Where the run its record names was found: it may still wait beside its place.
        const auto best = progress.profile.FindBestRun(pack.key, level, progress.NextRules(game));
        std::unique_ptr<KeptRunScreen> screen = KeptRunScreen::Open(
            best ? best->path : progress.profile.BestRunPath(pack.key, level, progress.NextRules(game)), run,
            sound, game.CurrentBindings(), error);
        if (!screen) {
            std::fprintf(stderr, "driftle: %s\n",
                         platform::Fill(platform::Tr("cannot watch the best run: {1}"), {error}).c_str());
            return false;
        }
        stack.Push(std::move(screen));
        return true;
    };
    screens.Push(std::make_unique<LevelSelectScreen>(
        game, progress, FindPacks(progress.profile.folder, progress.mapsFile), watch));
}

// The window's place and size kept for the next start, when they changed: the settings file written
// as the screen writes it, with nothing of this run's command line.
void KeepWindowPlace(SettingsSession& settings) {
    const std::optional<platform::WindowPlace> place = platform::PlaceToKeep();
    if (!place || place == settings.file.saved.window) {
        return;
    }
    settings.file.saved.window = settings.live.window = place;
    if (std::string error; !settings.file.Save(error)) {
        std::fprintf(stderr, "driftle: %s: %s\n", platform::Tr("the window's place is not kept"),
                     error.c_str());
    }
}

}  // namespace

PackEntry PlayedPack(const std::string& path) {
    const char* name = path == DefaultMapsPath() ? OWN_PACK_NAME : "";
    PackEntry pack;
    std::string error;
    if (!DescribePack(path, name, pack, error)) {
        pack = ListedPack(path, name);  // watching it says what is wrong with it
    }
    return pack;
}

WatchedRun WatchedRunOf(const PackEntry& pack, int first) {
    return WatchedRun{pack.path, static_cast<std::int16_t>(first), TitleAndAuthor(pack), pack.levelNames,
                      pack.levelTargets};
}

std::unique_ptr<GameScreen> MakeGameScreen(Game& game, Bindings& bindings, const SoundSettings* sound,
                                           Progress* progress, SettingsSession* settings, bool recording) {
    game.UseBindings(bindings);
    GameScreenParts parts;
    if (progress != nullptr) {
        parts.afterPass = [progress](Game& played, const platform::PassInput& input,
                                     const PassEvents& events) {
            progress->AfterPass(played, input, events);
        };
        if (!recording) {
            parts.openLevelSelect = [&game, progress](ScreenStack& screens, const SoundSettings* heard) {
                OpenLevelSelect(game, *progress, screens, heard);
            };
        }
    }
    if (settings != nullptr) {
        parts.frameCounterShown = [settings] { return settings->live.frameCounter; };
        parts.openSettings = [&game, settings, &bindings](ScreenStack& screens, SoundSettings* heard) {
            if (settings->screenOpen) {
                screens.Push(std::make_unique<SettingsScreen>(game, *settings, bindings, heard));
            }
        };
    }
    if (recording) {
        parts.menuNote = platform::Tr(CLOSED_WHILE_RECORDING);
    }
    // The pause menu names O only where it opens the settings, and says why it does not while a
    // run is recorded.
    if (recording) {
        game.ShowPauseKeys(platform::Tr(SETTINGS_CLOSED_WHILE_RECORDING));
    } else {
        game.ShowPauseKeys(settings != nullptr && settings->screenOpen ? platform::Tr("O: settings") : "");
    }
    return std::make_unique<GameScreen>(game, sound, std::move(parts));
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
    Bindings starting;  // what the game reads when no one gave it the player's
    ScreenStack screens;
    if (outputs.progress != nullptr) {
        outputs.progress->Start(game);
    }
    if (outputs.settings != nullptr) {
        outputs.settings->screenOpen = outputs.recorder == nullptr;
    }
    std::unique_ptr<GameScreen> screen =
        MakeGameScreen(game, outputs.bindings != nullptr ? *outputs.bindings : starting, outputs.sound,
                       outputs.progress, outputs.settings, outputs.recorder != nullptr);
    const Screen* const gameScreen = screen.get();
    screens.Push(std::move(screen));
    // The pad's pointer and a finger's taps make their clicks, and the controls drawn for a finger
    // their pad's presses, before any screen sees the pass: to every screen, and to the recorder,
    // they are the mouse's clicks and the pad's keys.
    const Bindings& used = outputs.bindings != nullptr ? *outputs.bindings : starting;
    PadPointer pointer(PICTURE_WIDTH, PICTURE_HEIGHT);
    TouchControls touch;
    auto padded = [&](std::int64_t pass) {
        std::optional<platform::PassInput> input = source(pass);
        if (input) {
            const bool walking = screens.Top() == gameScreen &&
                                 (game.State() == STATE_PLAYING || game.State() == STATE_RESTART);
            touch.Take(*input, walking ? TouchControls::Layout::Walking : TouchControls::Layout::Menus,
                       used.Pad());
            pointer.Take(*input, used.Pad());
            screens.ShowOverlay(FrameOverlay{pointer.Shown(), touch.Shown(), used.Pad()});
        }
        return input;
    };
    const std::int64_t passes =
        RunScreens(screens, padded, [&game, &outputs](std::int64_t pass, const platform::PassInput& input) {
            if (outputs.recorder != nullptr) {
                outputs.recorder->Pass(pass, game.Keys(), input.click);
            }
            if (outputs.trace != nullptr) {
                outputs.trace->Write(TraceRow(game, pass));
                outputs.trace->EndPass(pass);
            }
            if (outputs.afterPass) {
                outputs.afterPass(pass, input);
            }
        });
    if (outputs.recorder != nullptr) {
        outputs.recorder->End(passes - 1);
    }
    if (outputs.trace != nullptr) {
        outputs.trace->Close();
    }
    game.UseBindings(StartingBindings());  // those given may go once the run is over
    platform::CloseSound();
    if (outputs.settings != nullptr) {
        KeepWindowPlace(*outputs.settings);
    }
    CloseGameWindow();
    const bool recorded = FileComplete(
        outputs.program, outputs.recorder != nullptr ? &outputs.recorder->out : nullptr, "recording");
    const bool traced = FileComplete(outputs.program, outputs.trace, "trace");
    return recorded && traced ? 0 : 1;
}
