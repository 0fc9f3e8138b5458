// The level editor's input, drawing and test play.
#include "app/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/asset_directory.h"
#include "app/editor_recovery.h"
#include "app/setup.h"
#include "app/trial_run.h"

namespace {

constexpr Argb kGridColour = 0x60000000;
constexpr Argb kHoverColour = 0x50FFFFFF;
constexpr Argb kPassableColour = 0x704090FF;  // a passable wall looks like a wall in the game
constexpr Argb kStartColour = 0x5040FF40;
constexpr Argb kBarColour = 0xFF1E1E28;
constexpr Argb kProblemColour = 0xFFFF6060;

constexpr const char* kHelp =
    "1 wall   2/Z passable wall   3 air   4/X start   5/Y flag   N new level   PgUp/PgDn level   "
    "T test play   F2 or Ctrl+S save   R reload";
constexpr const char* kTrialHelp =
    "Test play: A, D walk, W jumps, clicks place and aim fans.   Escape returns to the editor.";

Rect CellRect(int column, int row) {
    return Rect{column * TILE_SIZE, row * TILE_SIZE, (column + 1) * TILE_SIZE, (row + 1) * TILE_SIZE};
}

void Outline(const Rect& box, int width, Argb colour) {
    platform::FillRect({box.left, box.top, box.right, box.top + width}, colour);
    platform::FillRect({box.left, box.bottom - width, box.right, box.bottom}, colour);
    platform::FillRect({box.left, box.top + width, box.left + width, box.bottom - width}, colour);
    platform::FillRect({box.right - width, box.top + width, box.right, box.bottom - width}, colour);
}

const char* TileName(char tile) {
    switch (tile) {
        case TILE_WALL:
            return "wall";
        case TILE_PASSABLE:
            return "passable wall";
        case TILE_START:
            return "start";
        case TILE_FLAG:
            return "flag";
        default:
            return "air";
    }
}

// text broken into lines at its spaces, each as wide as width at most with font (a longer word
// stands alone on its line).
std::string Wrapped(const platform::Font& font, const std::string& text, int width) {
    std::string wrapped;
    std::string line;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, space - start);
        start = space + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && platform::TextWidth(font, longer) > width) {
            wrapped += line + "\n";
            line = word;
        } else {
            line = longer;
        }
    }
    return wrapped + line;
}

}  // namespace

void EditorScreen::LoadResources() {
    images = LoadLevelImages();
    playerImage = platform::LoadImage(AssetPath("player.png"));
    helpFont = platform::OpenFont("Arial", 17, false);
    statusFont = platform::OpenFont("Arial", 20, true);
}

void EditorScreen::Pass(const platform::PassInput& input, ScreenStack& screens) {
    previousKeys = keys;
    keys = input.keys;
    pointer = input.pointer;
    if (input.terminate) {
        KeepUnsavedEdits();
        screens.Pop();
        return;
    }
    if (input.close && MayClose()) {
        screens.Pop();
        return;
    }
    if (!editor.recovery.empty()) {
        AnswerRecovery();
    } else if (!HandleKeys(screens)) {
        HandleMouse(input.click);
    }
    // A pass behind its time skips its frame, as the game's does.
    if (platform::FrameWanted()) {
        Render();
    } else {
        platform::EndFrame();
    }
}

void EditorScreen::AnswerRecovery() {
    lastCell.reset();
    if (IsKeyPressed(keys, previousKeys, KEY_R)) {
        editor.Recover();
    } else if (IsKeyPressed(keys, previousKeys, KEY_DELETE)) {
        editor.DiscardRecovery();
    }
}

void EditorScreen::KeepUnsavedEdits() {
    // While edits kept earlier are offered, they are what is worth keeping: nothing goes over them.
    if (!editor.unsaved || !editor.recovery.empty()) {
        return;
    }
    const int signal = platform::TerminateSignal();
    const std::string name = signal == SIGTERM  ? "SIGTERM"
                             : signal == SIGINT ? "SIGINT"
                             : signal == SIGHUP ? "SIGHUP"
                                                : "signal " + std::to_string(signal);
    std::string where;
    std::string error;
    if (WriteRecovery(editor.path, editor.pack.Bytes(), where, error)) {
        std::fprintf(stderr,
                     "driftle: %s: the unsaved edits of %s are kept in %s; driftle --edit %s offers them\n",
                     name.c_str(), editor.path.c_str(), where.c_str(), editor.path.c_str());
    } else {
        std::fprintf(stderr, "driftle: %s: the unsaved edits of %s are lost: %s\n", name.c_str(),
                     editor.path.c_str(), error.c_str());
    }
}

bool EditorScreen::MayClose() {
    if (!editor.unsaved || closeWarned) {
        return true;
    }
    closeWarned = true;
    editor.message = "Unsaved changes: close again to quit without them, or F2 to save";
    return false;
}

bool EditorScreen::HandleKeys(ScreenStack& screens) {
    auto pressed = [this](Key key) { return IsKeyPressed(keys, previousKeys, key); };
    // A digit for each tile, and the map's own letters for those that have one.
    constexpr std::array<std::pair<Key, char>, 8> kTileKeys{{{KEY_1, TILE_WALL},
                                                             {KEY_2, TILE_PASSABLE},
                                                             {KEY_3, TILE_AIR},
                                                             {KEY_4, TILE_START},
                                                             {KEY_5, TILE_FLAG},
                                                             {KEY_Z, TILE_PASSABLE},
                                                             {KEY_X, TILE_START},
                                                             {KEY_Y, TILE_FLAG}}};
    for (const auto& [key, choice] : kTileKeys) {
        if (pressed(key)) {
            tile = choice;
        }
    }
    if (pressed(KEY_N)) {
        editor.AddLevel();
        editor.message = "Added level " + std::to_string(editor.level + 1);
        closeWarned = false;
    }
    if (pressed(KEY_PAGE_UP)) {
        editor.GoTo(editor.level - 1);
    }
    if (pressed(KEY_PAGE_DOWN)) {
        editor.GoTo(editor.level + 1);
    }
    const bool saving = pressed(KEY_F2) || (IsKeyDown(keys, KEY_CTRL) && pressed(KEY_S));
    // A save past a warning must come right after it: any other key forgets the warning (Ctrl only
    // begins Ctrl+S).
    for (int code = 0; code < 256 && !saving; ++code) {
        if (code != KEY_CTRL && pressed(static_cast<Key>(code))) {
            editor.warned = {};
        }
    }
    if (pressed(KEY_R)) {
        editor.Reload();
    }
    if (saving) {
        editor.Save();
    }
    if (pressed(KEY_T)) {
        screens.Push(std::make_unique<TrialRun>(*this, editor.LevelText()));
        editor.message.clear();
        return true;
    }
    return false;
}

void EditorScreen::HandleMouse(const std::optional<platform::Click>& click) {
    // A click paints even when the button was up again before the pass could see it held.
    if (click) {
        editor.warned = {};
        PaintAt(click->x, click->y);
    }
    if (!pointer.inside || !pointer.leftDown || pointer.y >= EDITOR_PLAY_HEIGHT) {
        lastCell.reset();
        return;
    }
    const std::array<int, 2> cell{pointer.x / TILE_SIZE, pointer.y / TILE_SIZE};
    PaintLine(lastCell.value_or(cell), cell);
    lastCell = cell;
}

void EditorScreen::PaintAt(int x, int y) {
    if (y < EDITOR_PLAY_HEIGHT && editor.Paint(x / TILE_SIZE, y / TILE_SIZE, tile)) {
        closeWarned = false;
    }
}

void EditorScreen::PaintLine(std::array<int, 2> from, std::array<int, 2> to) {
    const int steps = std::max(std::abs(to[0] - from[0]), std::abs(to[1] - from[1]));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const int column = from[0] + static_cast<int>(std::lround((to[0] - from[0]) * t));
        const int row = from[1] + static_cast<int>(std::lround((to[1] - from[1]) * t));
        if (editor.Paint(column, row, tile)) {
            closeWarned = false;
        }
    }
}

void EditorScreen::Render() const {
    platform::BeginFrame(BLACK);
    RenderLevel();
    RenderBar(false);
    platform::EndFrame();
}

void EditorScreen::RenderLevel() const {
    platform::DrawImage(images[TEXTURE_BACKGROUND], Vector2(0, 0));
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const Rect box = CellRect(c, r);
            const Vector2 corner(static_cast<float>(box.left), static_cast<float>(box.top));
            switch (editor.rows[r][c]) {
                case TILE_WALL:
                    platform::DrawImage(images[TEXTURE_TILE], corner);
                    break;
                case TILE_PASSABLE:
                    // Tinted, or it could not be told from a wall here.
                    platform::DrawImage(images[TEXTURE_TILE], corner);
                    platform::FillRect(box, kPassableColour);
                    break;
                case TILE_FLAG:
                    platform::DrawImage(images[TEXTURE_FLAG], corner);
                    break;
                case TILE_START:
                    platform::FillRect(box, kStartColour);
                    break;
                default:
                    break;
            }
        }
    }
    // The player where the game draws it at the start: its image's top middle on the start cell's
    // corner, as the level places it.
    for (int r = 0; r < GRID_ROWS; ++r) {
        const std::size_t c = editor.rows[r].find(TILE_START);
        if (c != std::string::npos) {
            platform::DrawImage(
                playerImage, Vector2(static_cast<float>(static_cast<int>(c) * TILE_SIZE - PLAYER_HALF_WIDTH),
                                     static_cast<float>(r * TILE_SIZE)));
        }
    }
    for (int c = 1; c < GRID_COLUMNS; ++c) {
        platform::FillRect({c * TILE_SIZE, 0, c * TILE_SIZE + 1, EDITOR_PLAY_HEIGHT}, kGridColour);
    }
    for (int r = 1; r < GRID_ROWS; ++r) {
        platform::FillRect({0, r * TILE_SIZE, GRID_COLUMNS * TILE_SIZE, r * TILE_SIZE + 1}, kGridColour);
    }
    if (pointer.inside && pointer.y < EDITOR_PLAY_HEIGHT) {
        const Rect box = CellRect(pointer.x / TILE_SIZE, pointer.y / TILE_SIZE);
        platform::FillRect(box, kHoverColour);
        Outline(box, 2, WHITE);
    }
}

void EditorScreen::RenderBar(bool trial) const {
    const int top = EDITOR_PLAY_HEIGHT;
    platform::FillRect({0, top, PICTURE_WIDTH, PICTURE_HEIGHT}, kBarColour);
    if (trial) {
        platform::DrawText(statusFont, kTrialHelp, {12, top + 40, 1020, top + 70}, WHITE);
        return;
    }
    // The chosen tile, as it is drawn above.
    const Rect swatch{12, top + 22, 12 + TILE_SIZE, top + 22 + TILE_SIZE};
    const Vector2 corner(static_cast<float>(swatch.left), static_cast<float>(swatch.top));
    platform::FillRect(swatch, 0xFF5A7890);
    if (tile == TILE_WALL || tile == TILE_PASSABLE) {
        platform::DrawImage(images[TEXTURE_TILE], corner);
    }
    if (tile == TILE_PASSABLE) {
        platform::FillRect(swatch, kPassableColour);
    } else if (tile == TILE_FLAG) {
        platform::DrawImage(images[TEXTURE_FLAG], corner);
    } else if (tile == TILE_START) {
        platform::DrawImage(playerImage, corner);
    }
    Outline(swatch, 2, WHITE);

    const int left = swatch.right + 14;
    platform::DrawText(helpFont, kHelp, {left, top + 6, 1020, top + 26}, 0xFFC8C8D0);
    const std::string status = "Level " + std::to_string(editor.level + 1) + " of " +
                               std::to_string(editor.pack.Count()) + " of " + editor.Name() +
                               (editor.unsaved ? " (unsaved)" : "") + "   painting: " + TileName(tile);
    platform::DrawText(statusFont, status.c_str(), {left, top + 28, 1020, top + 52}, GOLD);
    const bool problem = !editor.recovery.empty() || editor.warned.changedOnDisk || editor.warned.readOnly ||
                         editor.message.rfind("Not ", 0) == 0 || editor.message.rfind("Unsaved", 0) == 0 ||
                         editor.message.find(" is read-only") != std::string::npos;
    // Two lines, for what a warning has to say: which keys do what.
    const std::string message = Wrapped(statusFont, editor.message, 1020 - left);
    platform::DrawText(statusFont, message.c_str(), {left, top + 56, 1020, PICTURE_HEIGHT},
                       problem ? kProblemColour : WHITE);
}
