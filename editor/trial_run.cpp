// The editor's test play, one pass of the game at a time.
#include "editor/trial_run.h"

#include <algorithm>

#include "editor/editor_screen.h"
#include "ui/counted.h"

TrialRun::TrialRun(EditorScreen& editor, const std::string& levelText) : editor_(editor) {
    game.mapsText = levelText;
    game.mapsPath = editor.editor.path;
    game.levelCount = 1;
    // The player tries the level out: turning to another window leaves it as it is.
    game.pauseOnFocusLoss = false;
    game.keyReader.Use(editor.CurrentBindings());
    game.LoadGame();
    game.gameState = STATE_PLAYING;
    if (editor.sound) {
        sounds_.emplace(game, *editor.sound);
    }
}

TrialRun::~TrialRun() {
    if (sounds_) {
        editor_.sound = sounds_->settings;
        platform::PlayPass(platform::PassSound{});
    }
}

void TrialRun::Update(const platform::PassInput& input, ScreenStack& screens) {
    input_ = input;
    editor_.pointer = input.pointer;
    // A signal ends the editor under the test play too; closing asks it, as it would without.
    if (input.terminate) {
        editor_.KeepUnsavedEdits();
        screens.Pop();
        screens.Pop();
        leaving_ = true;
        return;
    }
    if (input.close) {
        if (editor_.MayClose()) {
            screens.Pop();
            screens.Pop();
        }
        leaving_ = true;  // no pass of the game either way
        return;
    }
    game.BeforeFrame(input);
}

FramePicture TrialRun::Picture() const {
    return leaving_ ? FramePicture::None() : FramePicture::Moving();
}

void TrialRun::Draw() const {
    game.Draw([this] {
        editor_.RenderBar(true);
        if (sounds_) {
            sounds_->DrawNotice();
        }
    });
}

void TrialRun::AfterFrame(ScreenStack& screens) {
    if (leaving_) {
        leaving_ = false;  // a close the editor refused leaves the test play under way
        return;
    }
    game.AfterFrame();
    if (sounds_) {
        sounds_->Pass(game, editor_.CurrentBindings().Count(input_, Act::Mute));
    }
    if (game.gameState == STATE_END_SCREEN) {
        editor_.editor.message = "Test play: the flag was reached with " +
                                 Counted(std::max(game.gameTimer.GetSeconds(), 0), "second") + " left";
        screens.Pop();
    } else if (game.gameState == STATE_PAUSED) {
        editor_.editor.message = "Back from test play";
        screens.Pop();
    }
    // A button held from the test play paints nothing until it is pressed again.
    editor_.lastCell.reset();
}
