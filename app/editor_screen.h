// The level editor in the window: its input (the mouse paints, keys choose the tile, add and change
// levels, test-play and save), its drawing with the game's own images, and the test play.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/editor.h"
#include "app/trial_run.h"
#include "platform/core.h"
#include "platform/platform.h"

// The level fills the top 768 pixels of the 1024 by 875 picture; the bar below it holds help and
// status.
inline constexpr int EDITOR_PLAY_HEIGHT = GRID_ROWS * TILE_SIZE;

class EditorScreen {
public:
    Editor editor;
    std::array<platform::Image, 4> images;  // in the level's order: flag, tile, background, fan
    platform::Image playerImage;
    platform::Font helpFont;
    platform::Font statusFont;
    char tile = TILE_WALL;  // what the mouse paints
    KeyboardState keys{};
    KeyboardState previousKeys{};
    platform::Pointer pointer;
    // The cell the held button painted last, so a quick drag paints every cell it crossed.
    std::optional<std::array<int, 2>> lastCell;
    std::optional<TrialRun> trial;
    // Closing with unsaved changes only warns; a second close, with no change between, ends.
    bool closeWarned = false;

    // The game's images and the bar's fonts, from the asset directory; the window must be open.
    void LoadResources();

    // One pass: one window event, the keys and the mouse, then the frame. False when the editor ends.
    bool Pass();
    void Render() const;

private:
    bool MayClose();
    void HandleKeys();
    void HandleMouse(const std::optional<platform::WindowEvent>& event);
    void PaintAt(int x, int y);
    void PaintLine(std::array<int, 2> from, std::array<int, 2> to);
    void RenderLevel() const;
    void RenderBar() const;
};

// The editor's whole run in the game's window: the file must already be open in screen.editor.
// The exit status.
int RunEditor(EditorScreen& screen);
