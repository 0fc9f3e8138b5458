// The game's screen and its whole run.
#include "game/game_screen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "game/asset_directory.h"
#include "level/map_file.h"
#include "platform/translate.h"

GameScreen::GameScreen(Game& game, const SoundSettings* sound, GameScreenParts parts)
    : game_(game), parts_(std::move(parts)) {
    if (sound != nullptr) {
        sounds_.emplace(*sound);
    }
    if (!parts_.menuNote.empty()) {
        noteFont_ = platform::OpenFont("Arial", 22, true);
    }
}

void GameScreen::Update(const platform::PassInput& input, ScreenStack& /*screens*/) {
    input_ = input;
    // The game's own keys are its key reader's; these are what the screen does over it.
    presses_ = game_.CurrentBindings().Presses(input);
    counterShown_ = parts_.frameCounterShown && parts_.frameCounterShown();
    if (counterShown_) {
        counter_.Pass();
    }
    // Drawn over the game while it shows, and once more as it goes: a still menu is drawn again
    // only then.
    overlaid_ = (sounds_ && (sounds_->NoticeShown() || noticeDrawn_)) || counterShown_ || counterDrawn_;
    if (overlaid_) {
        noticeDrawn_ = sounds_ && sounds_->NoticeShown();
        counterDrawn_ = counterShown_;
    }
    game_.BeforeFrame(input);
}

FramePicture GameScreen::Picture() const {
    // What is drawn over the game may change anything: such a frame is always drawn.
    return overlaid_ ? FramePicture::Moving() : game_.Picture();
}

void GameScreen::Draw() const {
    // The note never changes in a run: the main menu's still picture holds it as it is.
    if (overlaid_ || (!parts_.menuNote.empty() && game_.State() == STATE_MAIN_MENU)) {
        game_.Draw([this] { DrawOver(); });
    } else {
        game_.Draw();
    }
}

void GameScreen::DrawOver() const {
    if (!parts_.menuNote.empty() && game_.State() == STATE_MAIN_MENU) {
        // Over the keys' line of the menu's picture, in the colours of its box of how to play.
        platform::FillRect(MENU_NOTE_BOX, 0xFF8090A8);
        const Rect inside{MENU_NOTE_BOX.left + 1, MENU_NOTE_BOX.top + 1, MENU_NOTE_BOX.right - 1,
                          MENU_NOTE_BOX.bottom - 1};
        platform::FillRect(inside, 0xFF16233C);
        const int width = platform::TextWidth(noteFont_, parts_.menuNote);
        const int left = (MENU_NOTE_BOX.left + MENU_NOTE_BOX.right - width) / 2;
        platform::DrawText(noteFont_, parts_.menuNote.c_str(),
                           Rect{left, MENU_NOTE_BOX.top + 8, MENU_NOTE_BOX.right, MENU_NOTE_BOX.bottom},
                           0xFFE8ECF2);
    }
    if (sounds_) {
        sounds_->DrawNotice();
    }
    if (counterShown_) {
        counter_.Draw();
    }
}

void GameScreen::AfterFrame(ScreenStack& screens) {
    const PassEvents events = game_.AfterFrame();
    auto pressed = [this](Act act) {
        return static_cast<int>(std::count_if(presses_.begin(), presses_.end(),
                                              [act](const Press& press) { return press.acts.Has(act); }));
    };
    if (sounds_) {
        sounds_->Pass(game_, pressed(Act::Mute), events);
    }
    const bool inLevel = game_.State() == STATE_PLAYING || game_.State() == STATE_PAUSED;
    if (inLevel && pressed(Act::Ghost) % 2 != 0) {
        game_.ToggleGhost();
    }
    if (inLevel && pressed(Act::Columns) % 2 != 0) {
        game_.ToggleColumns();
    }
    if (parts_.afterPass) {
        parts_.afterPass(game_, input_, events);
    }
    // A best run is watched, and the settings changed, with the game's own sound settings, M's
    // choice included.
    if (parts_.openLevelSelect && game_.State() == STATE_MAIN_MENU && pressed(Act::LevelSelect) > 0) {
        parts_.openLevelSelect(screens, sounds_ ? &sounds_->settings : nullptr);
    }
    const bool inMenu = game_.State() == STATE_MAIN_MENU || game_.State() == STATE_PAUSED;
    if (parts_.openSettings && inMenu && game_.Running() && pressed(Act::Settings) > 0) {
        parts_.openSettings(screens, sounds_ ? &sounds_->settings : nullptr);
    }
    if (!game_.Running()) {
        screens.Pop();
    }
}

bool CheckGameLevels(Game& game) {
    if (game.mapsPath.empty() && !game.MapsText()) {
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
    game.LoadGame();
    return true;
}

std::string ChooseFirstLevel(Game& game, long level) {
    if (level < 1 || level > MAX_LEVELS) {
        return platform::Fill(platform::Tr("--level takes a level number from 1, not \"{1}\""),
                              {std::to_string(level)});
    }
    if (level > 1) {
        std::string text;
        std::string unread;
        const bool read = ReadMapFile(game.mapsPath, text, unread);
        const int playable = std::min(CountLevels(text), MAX_LEVELS);
        if (read && level > playable) {
            return platform::Fill(platform::TrCount("--level {1}: {2} has only {3} level",
                                                    "--level {1}: {2} has only {3} levels", playable),
                                  {std::to_string(level), game.mapsPath, std::to_string(playable)});
        }
    }
    game.firstLevel = static_cast<std::int16_t>(level - 1);
    return {};
}

bool FileComplete(const char* program, const PassWriter* writer, const char* what) {
    if (writer == nullptr || writer->Failure().empty()) {
        return true;
    }
    const std::string kept = writer->LastPass() < 0 ? std::string(platform::Tr("it holds no pass"))
                                                    : platform::Fill(platform::Tr("it stops after pass {1}"),
                                                                     {std::to_string(writer->LastPass())});
    const std::string where =
        writer->Path() == "-" ? std::string(platform::Tr("standard output")) : writer->Path();
    // what is "recording" or "trace": each sentence whole.
    const char* sentence = std::string_view(what) == "trace"
                               ? platform::Tr("cannot write the trace to {1}: {2} ({3})")
                               : platform::Tr("cannot write the recording to {1}: {2} ({3})");
    std::fprintf(stderr, "%s: %s\n", program,
                 platform::Fill(sentence, {where, writer->Failure(), kept}).c_str());
    return false;
}
