// The level editor in the window: its input (the mouse paints, keys, the palette and the wheel choose
// the tile, keys add, delete, move and change levels, undo and redo, test-play and save), its
// drawing with the game's own images, and the test play.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "game/bindings.h"
#include "game/screens.h"
#include "game/sound_settings.h"
#include "platform/core.h"
#include "platform/platform.h"

// The level fills the top 768 pixels of the 1024 by 875 picture; the bar below it holds the palette,
// help and status.
inline constexpr int EDITOR_PLAY_HEIGHT = GRID_ROWS * TILE_SIZE;

// The palette in the bar: the five tiles in the order of their keys, 1 to 5, each where it is drawn.
inline constexpr std::array<char, 5> EDITOR_PALETTE{TILE_WALL, TILE_PASSABLE, TILE_AIR, TILE_START,
                                                    TILE_FLAG};
Rect PaletteBox(std::size_t index);
// How many lines of messages and problems the bar shows at once; the wheel over them scrolls them.
inline constexpr int EDITOR_BAR_LINES = 3;

struct TrialReport;

// Where the game's character stands, the top middle of its image, once a level of these rows starts:
// where the level's own first step from the start tile, with no key held, puts it (a wall beside the
// start pushes it clear). None for rows without a start.
std::optional<Vector2> StartPlace(const LevelRows& rows);

// A line of the bar's messages, and its colour.
struct BarLine {
    std::string text;
    Argb colour = 0;
};

class EditorScreen : public Screen {
public:
    // The keys do what bindings say (they must outlive the screen); the editor reads no player's.
    explicit EditorScreen(const Bindings& bindings = StartingBindings()) : bindings_(bindings) {}

    // The game's images and the bar's fonts, from the asset directory; the window must be open.
    void LoadResources();

    // One pass: each press in its turn, then the mouse. T starts the test play, over the editor. A
    // request to end (a signal) ends the editor at once, its unsaved edits kept.
    void Update(const platform::PassInput& input, ScreenStack& screens) override;
    // Drawn whenever the window wants a frame; none as the editor ends.
    FramePicture Picture() const override;
    void Draw() const override;
    // The bar below the level: help and status, or the test play's help.
    void RenderBar(bool trial) const;
    // Closing with unsaved changes only warns, once; true when the editor may end.
    bool MayClose();
    // What the bar's lines hold: the message, then the errors and warnings of the level shown.
    std::vector<BarLine> BarLines() const;
    // A signal ends the editor: unsaved edits are kept in a recovery file (WriteRecovery), and
    // standard error says where.
    void KeepUnsavedEdits();
    const Bindings& CurrentBindings() const { return bindings_; }

    // The level file being edited, and what the editor does to it.
    Editor& Model() { return editor_; }
    const Editor& Model() const { return editor_; }
    // What the mouse paints.
    char Tile() const { return tile_; }
    // The first of the bar's lines shown.
    int BarScroll() const { return barScroll_; }
    // The name of the level shown as it is being typed (Enter began it); none while no name is.
    const std::optional<std::string>& Naming() const { return naming_; }
    // What the test play sounds like (M there carries over to the next); none: it is silent.
    const std::optional<SoundSettings>& Sound() const { return sound_; }
    void SetSound(std::optional<SoundSettings> sound) { sound_ = sound; }
    // What a pass of the test play over the editor told it: where the pointer went, and once the
    // test play is over how it went, or that the editor ends with it.
    void TakeTrialReport(const TrialReport& report, ScreenStack& screens);

private:
    Editor editor_;
    std::array<platform::Image, 4> images_;  // in the level's order: flag, tile, background, fan
    platform::Image playerImage_;
    platform::Font helpFont_;
    platform::Font statusFont_;
    platform::Font lineFont_;  // the bar's messages and problems
    char tile_ = TILE_WALL;    // what the mouse paints
    platform::Pointer pointer_;
    // The cell the held button painted last, so a quick drag paints every cell it crossed.
    std::optional<std::array<int, 2>> lastCell_;
    // Closing (or Escape) with unsaved changes only warns; a second, with no change between, ends.
    bool closeWarned_ = false;
    // The first of the bar's lines shown, and the message it was scrolled for: a new message
    // shows from its top.
    int barScroll_ = 0;
    std::string scrolledMessage_;
    std::optional<SoundSettings> sound_;
    bool leaving_ = false;  // the editor ends in this pass, before its frame
    std::optional<std::string> naming_;
    // One press while a name is typed: Enter names the level so, Escape leaves its name as it was,
    // Backspace takes back a character.
    void TypeName(const Acts& acts);
    // Text typed while a name is: added to it, as long as a name may be.
    void TypeText(const std::string& text);
    // One press: true when the test play starts.
    bool HandleKey(const Press& press, ScreenStack& screens);
    // While kept edits are offered, R loads them and Delete discards them; nothing else is done.
    void AnswerRecovery(const Acts& acts);
    void HandleMouse(const platform::PassInput& input);
    // The wheel over the level or the palette chooses the next tile (towards the player) or the one
    // before; over the bar's lines, it scrolls them.
    void TurnWheel(int notches);
    void PaintAt(int x, int y, char with);
    void PaintLine(std::array<int, 2> from, std::array<int, 2> to, char with);
    void RenderLevel() const;
    void RenderPalette() const;
    // A tile in box as the grid draws it; the start as the character itself where startAsPlayer.
    void DrawTile(char tile, const Rect& box, bool startAsPlayer) const;
    // StartPlace of the rows shown, worked out again only when they change.
    std::optional<Vector2> ShownStart() const;
    mutable LevelRows startRows_;
    mutable std::optional<Vector2> startPlace_;

    const Bindings& bindings_;
};
