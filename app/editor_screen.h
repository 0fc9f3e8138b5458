// The level editor in the window: its input (the mouse paints, keys choose the tile, add and change
// levels, test-play and save), its drawing with the game's own images, and the test play.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/editor.h"
#include "app/screens.h"
#include "app/sound_settings.h"
#include "platform/core.h"
#include "platform/platform.h"

// The level fills the top 768 pixels of the 1024 by 875 picture; the bar below it holds help and
// status.
inline constexpr int EDITOR_PLAY_HEIGHT = GRID_ROWS * TILE_SIZE;

class EditorScreen : public Screen {
public:
    Editor editor;
    std::array<platform::Image, 4> images;  // in the level's order: flag, tile, background, fan
    platform::Image playerImage;
    platform::Font helpFont;
    platform::Font statusFont;
    char tile = TILE_WALL;  // what the mouse paints
    KeySet keys;
    KeySet previousKeys;
    platform::Pointer pointer;
    // The cell the held button painted last, so a quick drag paints every cell it crossed.
    std::optional<std::array<int, 2>> lastCell;
    // Closing with unsaved changes only warns; a second close, with no change between, ends.
    bool closeWarned = false;
    // What the test play sounds like (M there carries over to the next); none: it is silent.
    std::optional<SoundSettings> sound;

    // The game's images and the bar's fonts, from the asset directory; the window must be open.
    void LoadResources();

    // One pass: the keys and the mouse, then the frame. T starts the test play, over the editor. A
    // request to end (a signal) ends the editor at once, its unsaved edits kept.
    void Pass(const platform::PassInput& input, ScreenStack& screens) override;
    void Render() const;
    // The bar below the level: help and status, or the test play's help.
    void RenderBar(bool trial) const;
    // Closing with unsaved changes only warns, once; true when the editor may end.
    bool MayClose();
    // A signal ends the editor: unsaved edits are kept in a recovery file (WriteRecovery), and
    // standard error says where.
    void KeepUnsavedEdits();

private:
    // True when the test play starts.
    bool HandleKeys(ScreenStack& screens);
    // While kept edits are offered, R loads them and Delete discards them; nothing else is done.
    void AnswerRecovery();
    void HandleMouse(const std::optional<platform::Click>& click);
    void PaintAt(int x, int y);
    void PaintLine(std::array<int, 2> from, std::array<int, 2> to);
    void RenderLevel() const;
};
