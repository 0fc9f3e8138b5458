// The editor's test play: the level shown, played on the spot as a game of that one level, by the
// game's own rules (its fans placed and aimed with clicks, the countdown and its restart), without
// touching the editor's cells.
#pragma once

#include <optional>
#include <string>

#include "game/game.h"
#include "game/game_sounds.h"
#include "game/screens.h"

class EditorScreen;

// What a pass of the test play tells the editor under it, which takes it up itself.
struct TrialReport {
    enum class Ending {
        None,         // it plays on
        FlagReached,  // with secondsLeft on the countdown
        Left,         // Escape, which would pause the game
        CloseAsked,   // the window's close box, as the editor would be asked
        Signal,       // a request to end the program
    };
    // The pointer the pass went by with.
    platform::Pointer pointer;
    Ending ending = Ending::None;
    int secondsLeft = 0;
    // What it is heard at, M's choice included; none: it is silent.
    std::optional<SoundSettings> sound;
};

class TrialRun : public Screen {
public:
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

    // The game it plays, for the tests.
    Game& Played() { return game_; }

private:
    // What the pass tells the editor, before its ending.
    TrialReport Report() const;
    Game game_;
    bool leaving_ = false;       // the editor ends in this pass, before the frame
    platform::PassInput input_;  // the pass's, for its sound
    EditorScreen& editor_;
    std::optional<GameSounds> sounds_;
};
