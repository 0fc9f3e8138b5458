// The settings screen (O in the main menu and in the pause menu): a row for each setting, changed
// at once and saved as the screen is left.
#pragma once

#include <string>

#include "game/bindings.h"
#include "game/game.h"
#include "game/screens.h"
#include "game/sound_settings.h"
#include "settings/settings_file.h"

class SettingsScreen : public Screen {
public:
    // The rows, top to bottom: the values, then one per Action, the pad's five buttons, then the
    // reset of the keys and buttons. The renderer's is left out where no renderer can be chosen (a
    // browser's page): the rows below it move up, and W and S pass over it.
    enum Row : int {
        ROW_MUSIC,
        ROW_EFFECTS,
        ROW_MUTED,
        ROW_FULLSCREEN,
        ROW_INTEGER_SCALE,
        ROW_RENDERER,
        ROW_GHOST,
        ROW_FRAME_COUNTER,
        ROW_FIRST_HINTS,
        ROW_RULES,
        ROW_SPEED,
        ROW_PASSABLE,
        ROW_LANGUAGE,
        ROW_FIRST_KEY,
        ROW_PAD_JUMP = ROW_FIRST_KEY + static_cast<int>(ACTION_COUNT),
        ROW_PAD_PAUSE,
        ROW_PAD_CONFIRM,
        ROW_PAD_CLICK,
        ROW_PAD_STEER,
        ROW_RESET_KEYS,
        ROW_COUNT,
    };
    // How far A and D move a volume.
    static constexpr int VOLUME_STEP = 5;

    // bindings: the keys and buttons the game and the screens read, changed with their rows. sound:
    // what the game is heard at now (none: a silent run), changed with its rows.
    SettingsScreen(Game& game, SettingsSession& session, Bindings& bindings, SoundSettings* sound);
    void Update(const platform::PassInput& input, ScreenStack& screens) override;
    // Still while the rows, the choice and the message stay as they are.
    FramePicture Picture() const override;
    Argb Background() const override;
    void Draw() const override;

    // What the screen holds and shows; public for the tests.
    int row = ROW_MUSIC;
    bool waitingForKey = false;  // Enter on a key's row: the next key pressed is bound
    std::string message;         // what the last key did not do, or a save that failed

    // What each row says, as drawn.
    std::string RowName(int index) const;
    std::string RowValue(int index) const;

private:
    // A and D on a row: step is -1 or +1. False when the row has no value to change.
    bool Change(int step);
    // One press, on the row chosen: whether it changed a value, and whether it left the screen.
    void Take(const Press& press, const KeySet& held, ScreenStack& screens, bool& changed, bool& left);
    void Bind(const std::string& key);
    void ClearSecondKey();
    // The game's keys and the pad read what the settings now say.
    void UseBindings();
    // Saves and leaves: false when the save failed (the next Escape leaves).
    bool Leave(const KeySet& held, ScreenStack& screens);
    void PlaySound(bool moved) const;
    // Everything the screen shows, as text.
    std::string Shows() const;

    Game& game_;
    SettingsSession& session_;
    Bindings& bindings_;
    SoundSettings* sound_;
    bool saveFailed_ = false;  // Escape again leaves without saving
    platform::Font font_;
    platform::Font titleFont_;
};
