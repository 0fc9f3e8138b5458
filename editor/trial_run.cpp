// The editor's test play, one pass of the game at a time.
#include "editor/trial_run.h"

#include "editor/editor_screen.h"

TrialRun::TrialRun(EditorScreen& editor, const std::string& levelText) : editor_(editor) {
    game_.UseOneLevel(levelText);
    game_.mapsPath = editor.editor.path;
    // The player tries the level out: turning to another window leaves it as it is.
    game_.pauseOnFocusLoss = false;
    game_.LoadGame();
    game_.BeginInPlay();
    if (editor.sound) {
        sounds_.emplace(*editor.sound);
    }
}

TrialRun::~TrialRun() {
    if (sounds_) {
        platform::PlayPass(platform::PassSound{});
    }
}

void TrialRun::Pass(const platform::PassInput& input, ScreenStack& screens) {
    TrialReport report;
    report.keys = input.keys;
    report.pointer = input.pointer;
    // A signal ends the editor under the test play too; closing asks it, as it would without.
    if (input.terminate) {
        report.ending = TrialReport::Ending::Signal;
    } else if (input.close) {
        report.ending = TrialReport::Ending::CloseAsked;
    } else {
        const PassEvents events = game_.Pass(input, [this] {
            editor_.RenderBar(true);
            if (sounds_) {
                sounds_->DrawNotice();
            }
        });
        if (sounds_) {
            sounds_->Pass(game_, input, events);
        }
        if (events.cleared) {
            report.ending = TrialReport::Ending::FlagReached;
            report.secondsLeft = events.cleared->secondsLeft;
        } else if (events.paused) {
            report.ending = TrialReport::Ending::Left;
        }
    }
    if (sounds_) {
        report.sound = sounds_->settings;
    }
    editor_.TakeTrialReport(report, screens);
}
