// The editor's test play, one pass at a time as the game plays a level.
#include "app/trial_run.h"

#include "gameplay/fan.h"

TrialRun::TrialRun(const std::string& levelText, const std::array<platform::Image, 4>& images,
                   const std::string& playerImagePath) {
    level.SetTextures(images);
    level.CreateResources(playerImagePath);
    level.LoadMapText(levelText, 0);
    timer.CreateFont();
    timer.Update();
}

TrialRun::Outcome TrialRun::Pass(const std::optional<platform::WindowEvent>& event, const KeyboardState& keys,
                                 const KeyboardState& previousKeys) {
    if (event && event->kind == platform::WindowEvent::Kind::Click) {
        if (aimingFan) {
            AimFan(level.placedFans, aimingFan, event->x, event->y);
        } else {
            PlaceFan(level.placedFans, aimingFan, event->x, event->y);
        }
    }
    if (IsKeyPressed(keys, previousKeys, KEY_ESCAPE)) {
        return Outcome::Left;
    }
    // The game's restart state: one pass in which the level is put back and nothing moves.
    if (restartPending) {
        restartPending = false;
        level.Reset(timer);
        return Outcome::Playing;
    }
    if (timer.GetSeconds() <= 0) {
        restartPending = true;
    }
    level.Update(keys);
    timer.Update();
    return level.IsFinished() ? Outcome::Won : Outcome::Playing;
}

void TrialRun::Render() const {
    level.Render();
    timer.Render();
}
