// The editor's test play, one pass of the game at a time.
#include "editor/trial_run.h"

#include "editor/editor_screen.h"

TrialRun::TrialRun(EditorScreen& editor, const std::string& levelText) : editor_(editor) {
    game_.UseOneLevel(levelText);
    game_.mapsPath = editor.Model().path;
    // The player tries the level out: turning to another window leaves it as it is.
    game_.pauseOnFocusLoss = false;
    game_.UseBindings(editor.CurrentBindings());
    // The level is tried as a new game plays it.
    game_.UseRules(RuleSet::Mended);
    game_.LoadGame();
    game_.BeginInPlay();
    if (editor.Sound()) {
        sounds_.emplace(*editor.Sound());
    }
}

TrialRun::~TrialRun() {
    if (sounds_) {
        platform::PlayPass(platform::PassSound{});
    }
}

void TrialRun::Update(const platform::PassInput& input, ScreenStack& screens) {
    input_ = input;
    // A signal ends the editor under the test play too; closing asks it, as it would without. Either
    // way no pass of the game runs.
    if (input.terminate || input.close) {
        TrialReport report = Report();
        report.ending = input.terminate ? TrialReport::Ending::Signal : TrialReport::Ending::CloseAsked;
        leaving_ = true;
        editor_.TakeTrialReport(report, screens);
        return;
    }
    game_.BeforeFrame(input);
}

FramePicture TrialRun::Picture() const {
    // Escape ends the test play in the pass it pauses the game: the pause menu, whose keys are the
    // game's, is never shown over it.
    return leaving_ || game_.State() == STATE_PAUSED ? FramePicture::None() : FramePicture::Moving();
}

void TrialRun::Draw() const {
    game_.Draw([this] {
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
    const PassEvents events = game_.AfterFrame();
    if (sounds_) {
        sounds_->Pass(game_, editor_.CurrentBindings().Count(input_, Act::Mute), events);
    }
    TrialReport report = Report();
    if (events.cleared) {
        report.ending = TrialReport::Ending::FlagReached;
        report.secondsLeft = events.cleared->secondsLeft;
    } else if (events.paused) {
        report.ending = TrialReport::Ending::Left;
    }
    editor_.TakeTrialReport(report, screens);
}

TrialReport TrialRun::Report() const {
    TrialReport report;
    report.pointer = input_.pointer;
    if (sounds_) {
        report.sound = sounds_->settings;
    }
    return report;
}
