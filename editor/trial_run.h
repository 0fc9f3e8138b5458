// The editor's test play: the level shown, played on the spot as a game of that one level, by the
// game's own rules (its fans placed and aimed with clicks, the countdown and its restart), without
// touching the editor's cells.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/game.h"
#include "game/game_sounds.h"
#include "game/screens.h"

class EditorScreen;

class TrialRun : public Screen {
public:
    Game game;

    // levelText is one level's twelve lines.
    TrialRun(EditorScreen& editor, const std::string& levelText);
    TrialRun(const TrialRun&) = delete;
    TrialRun& operator=(const TrialRun&) = delete;
    // The music stops as the editor comes back.
    ~TrialRun() override;

    // One pass of play, with the editor's bar drawn under the level. Escape (which would pause the
    // game) returns to the editor, as reaching the flag does.
    void Update(const platform::PassInput& input, ScreenStack& screens) override;
    // Drawn whenever the window wants a frame; none as the editor ends under it.
    FramePicture Picture() const override;
    void Draw() const override;
    // The level-finished step, the sound, and back to the editor when the flag is reached or the game
    // pauses.
    void AfterFrame(ScreenStack& screens) override;

private:
    bool leaving_ = false;       // the editor ends in this pass, before the frame
    platform::PassInput input_;  // the pass's, for its sound
    EditorScreen& editor_;
    std::optional<GameSounds> sounds_;
};
