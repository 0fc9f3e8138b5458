// The game as a screen, and its whole run: start-up, the main loop's passes, shut-down, with the
// files a run may write beside playing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/frame_counter.h"
#include "game/game.h"
#include "game/game_sounds.h"
#include "game/pass_writer.h"
#include "game/screens.h"
#include "game/setup.h"
#include "game/trace.h"

// What the features over the game add to its screen, each through one call; each left empty is
// not there.
struct GameScreenParts {
    // Told of each pass, and what it did, once the game and its sound have run it (the player's
    // progress).
    std::function<void(Game& game, const platform::PassInput& input, const PassEvents& events)> afterPass;
    // L in the main menu: the level select, pushed on screens, heard at sound (none: silent).
    std::function<void(ScreenStack& screens, const SoundSettings* sound)> openLevelSelect;
    // O in the main menu and the pause menu: the settings screen, which changes sound as it goes.
    std::function<void(ScreenStack& screens, SoundSettings* sound)> openSettings;
    // Whether the frame counter is drawn over the game.
    std::function<bool()> frameCounterShown;
    // Why the main menu's L and O are closed, drawn over its line of those keys; empty while they work.
    std::string menuNote;
};

// Where the main menu's line of keys (L, O) is, which menuNote covers.
inline constexpr Rect MENU_NOTE_BOX{192, 292, PICTURE_WIDTH - 192, 334};

// Plays the game a pass at a time until its main loop ends; heard, when given what to hear; the
// ghost and the air columns turned off and on with G and C; with what parts adds.
class GameScreen : public Screen {
public:
    explicit GameScreen(Game& game, const SoundSettings* sound = nullptr, GameScreenParts parts = {});
    void Update(const platform::PassInput& input, ScreenStack& screens) override;
    FramePicture Picture() const override;
    void Draw() const override;
    void AfterFrame(ScreenStack& screens) override;

private:
    // The mute notice, the frame counter and the main menu's note, drawn over the game.
    void DrawOver() const;
    platform::PassInput input_;   // the pass's, for what follows its frame
    std::vector<Press> presses_;  // the pass's presses, with what each does over the game
    bool counterShown_ = false;   // this pass
    bool overlaid_ = false;       // this pass's frame has the notice or the counter over the game
    Game& game_;
    GameScreenParts parts_;
    std::optional<GameSounds> sounds_;
    bool noticeDrawn_ = false;  // the mute notice was in the last frame drawn
    FrameCounter counter_;
    bool counterDrawn_ = false;
    platform::Font noteFont_;  // opened with a note to show
};

// The map file the game plays (the asset folder's, unless one is set) judged and its levels counted,
// before any window. False, after saying why, when it has none to play.
bool CheckGameLevels(Game& game);

// The map file, window, renderer, keyboard and assets. False when the map file cannot be read or no
// renderer could be made: then nothing may run.
bool StartUp(Game& game, const WindowOptions& options);

// Sets the level a game starts with, level (from 1) of the game's map file. Empty when it is one the
// file has, else why not; a file that cannot be read is for start-up to say.
std::string ChooseFirstLevel(Game& game, long level);

// Says once, at the end, that a file of a run (the recording, the trace) is incomplete, and how far
// it got: false then; true for one written whole, or none.
bool FileComplete(const char* program, const PassWriter* writer, const char* what);
