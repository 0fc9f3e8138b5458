// The level editor's input, drawing and test play.
#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "editor/editor_recovery.h"
#include "editor/trial_run.h"
#include "game/asset_directory.h"
#include "game/setup.h"
#include "level/level.h"
#include "level/pack_names.h"
#include "platform/key_names.h"
#include "platform/translate.h"
#include "ui/counted.h"
#include "ui/wrapped_text.h"

namespace {

constexpr Argb kGridColour = 0x60000000;
constexpr Argb kHoverColour = 0x50FFFFFF;
constexpr Argb kStartColour = 0x5040FF40;
constexpr Argb kBarColour = 0xFF1E1E28;
constexpr Argb kProblemColour = 0xFFFF6060;
constexpr Argb kWarningColour = 0xFFFFB040;
constexpr Argb kHelpColour = 0xFFC8C8D0;
constexpr Argb kSwatchColour = 0xFF5A7890;  // behind a tile that leaves it to show through

// The bar, top to bottom: two lines of help, the status line, then the lines of messages.
constexpr int kHelpTop = EDITOR_PLAY_HEIGHT + 2;
constexpr int kStatusTop = EDITOR_PLAY_HEIGHT + 36;
constexpr int kLinesTop = EDITOR_PLAY_HEIGHT + 58;
constexpr int kLineHeight = 16;
constexpr int kBarRight = 1020;
// The text begins right of the palette.
constexpr int kTextLeft = 8 + static_cast<int>(EDITOR_PALETTE.size()) * (TILE_SIZE + 4) + 8;

constexpr const char* kHelp = platform::TrLater(
    "Left button paints, right button air   1-5, wheel or palette: tile   N new level   PgUp/PgDn level   "
    "Enter name\n"
    "Alt+PgUp/PgDn move   Ctrl+Del delete   Ctrl+Z/Y undo/redo   T test   F2 save   R reload   Ctrl+C/V "
    "code");
constexpr const char* kTrialHelp = platform::TrLater(
    "Test play: A, D walk, W jumps, clicks place and aim fans.   Escape returns to the editor.");
constexpr const char* kUnsavedWarning =
    platform::TrLater("Unsaved changes: close or Escape again to quit without them, or F2 to save");

// Whether message is one of the editor's refusals or warnings, in the language shown: it begins as
// one of them does before its first place, or holds what follows a name in one that begins with it.
bool SaysAProblem(const std::string& message) {
    static constexpr const char* kProblems[] = {
        platform::TrLater("Not saved: {1}"),
        platform::TrLater("Not deleted: {1} is the only level, and a level file holds one at least"),
        platform::TrLater("Not moved: {1} is the first level"),
        platform::TrLater("Not moved: {1} is the last level"),
        platform::TrLater("Not reloaded: {1}"),
        platform::TrLater("Not recovered: {1}"),
        platform::TrLater("Not discarded: {1} ({2})"),
        platform::TrLater("Unsaved edits of {1} were kept in {2} as the editor was ended: R loads them, "
                          "Delete discards them"),
        kUnsavedWarning,
        platform::TrLater("{1} is read-only: saving asks first"),
        platform::TrLater("{1} is read-only: F2 again writes it anyway (it stays read-only)"),
        platform::TrLater("Not saved: {1} is read-only, and so is its folder {2}"),
    };
    for (const char* english : kProblems) {
        const std::string_view pattern = platform::Tr(english);
        const std::size_t place = pattern.find('{');
        if (place != 0) {
            if (message.compare(0, place, pattern.substr(0, place)) == 0) {
                return true;
            }
            continue;
        }
        const std::string_view after = pattern.substr(3, pattern.find('{', 3) - 3);
        if (!after.empty() && message.find(after) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Rect CellRect(int column, int row) {
    return Rect{column * TILE_SIZE, row * TILE_SIZE, (column + 1) * TILE_SIZE, (row + 1) * TILE_SIZE};
}

void Outline(const Rect& box, int width, Argb colour) {
    platform::FillRect({box.left, box.top, box.right, box.top + width}, colour);
    platform::FillRect({box.left, box.bottom - width, box.right, box.bottom}, colour);
    platform::FillRect({box.left, box.top + width, box.left + width, box.bottom - width}, colour);
    platform::FillRect({box.right - width, box.top + width, box.right, box.bottom - width}, colour);
}

// Each line of text ("\n" ends one) wrapped to width, in colour.
void WrapLines(const platform::Font& font, const std::string& text, int width, Argb colour,
               std::vector<BarLine>& lines) {
    for (std::string& line : WrappedLines(font, text, width)) {
        lines.push_back({std::move(line), colour});
    }
}

}  // namespace

Rect PaletteBox(std::size_t index) {
    const int left = 8 + static_cast<int>(index) * (TILE_SIZE + 4);
    const int top = EDITOR_PLAY_HEIGHT + 22;
    return Rect{left, top, left + TILE_SIZE, top + TILE_SIZE};
}

void EditorScreen::LoadResources() {
    images_ = LoadLevelImages();
    playerImage_ = platform::LoadImage(AssetPath("player.png"));
    helpFont_ = platform::OpenFont("Arial", 15, false);
    statusFont_ = platform::OpenFont("Arial", 18, true);
    lineFont_ = platform::OpenFont("Arial", 15, false);
}

void EditorScreen::Update(const platform::PassInput& input, ScreenStack& screens) {
    pointer_ = input.pointer;
    if (input.terminate) {
        KeepUnsavedEdits();
        screens.Pop();
        leaving_ = true;
        return;
    }
    if (input.close && MayClose()) {
        screens.Pop();
        leaving_ = true;
        return;
    }
    // While kept edits are offered, the mouse does nothing.
    const bool answering = !editor_.recovery.empty();
    if (answering) {
        lastCell_.reset();
    }
    bool trial = false;
    // A name being typed takes what is typed, and Enter, Escape and Backspace; no other key acts.
    const bool wasNaming = naming_.has_value();
    if (wasNaming) {
        TypeText(input.text);
    }
    for (const Press& press : bindings_.Presses(input)) {
        if (naming_) {
            TypeName(press.acts);
            continue;
        }
        // Escape asks to leave as the window's close box does.
        if (press.acts.Has(Act::Back) && MayClose()) {
            screens.Pop();
            leaving_ = true;
            return;
        }
        if (!editor_.recovery.empty()) {
            AnswerRecovery(press.acts);
        } else if (HandleKey(press, screens)) {
            trial = true;
            break;
        }
    }
    if (naming_ && !wasNaming) {
        TypeText(input.text);
    }
    if (!answering && !trial && !naming_ && !wasNaming) {
        HandleMouse(input);
    }
    if (editor_.message != scrolledMessage_) {
        scrolledMessage_ = editor_.message;
        barScroll_ = 0;
    }
}

FramePicture EditorScreen::Picture() const {
    return leaving_ ? FramePicture::None() : FramePicture::Moving();
}

void EditorScreen::TypeText(const std::string& text) {
    // As long as a name may be, of whole characters, none below a space (a tab, a line end).
    *naming_ = CleanName(*naming_ + text);
}

void EditorScreen::TypeName(const Acts& acts) {
    if (acts.Has(Act::NameLevel) || acts.Has(Act::Confirm)) {
        editor_.NameLevel(*naming_);
        naming_.reset();
        closeWarned_ = false;
    } else if (acts.Has(Act::Back)) {
        naming_.reset();
        editor_.message = platform::Tr("The name was left as it was");
    } else if (acts.Has(Act::ClearKey) && !naming_->empty()) {
        // The last character, of however many bytes.
        std::size_t end = naming_->size() - 1;
        while (end > 0 && (static_cast<unsigned char>((*naming_)[end]) & 0xC0) == 0x80) {
            --end;
        }
        naming_->erase(end);
    }
}

void EditorScreen::AnswerRecovery(const Acts& acts) {
    if (acts.Has(Act::Recover)) {
        editor_.Recover();
    } else if (acts.Has(Act::DiscardRecovery)) {
        editor_.DiscardRecovery();
    }
}

void EditorScreen::KeepUnsavedEdits() {
    // While edits kept earlier are offered, they are what is worth keeping: nothing goes over them.
    if (!editor_.unsaved || !editor_.recovery.empty()) {
        return;
    }
    const int signal = platform::TerminateSignal();
    const std::string name = signal == SIGTERM  ? "SIGTERM"
                             : signal == SIGINT ? "SIGINT"
                             : signal == SIGHUP
                                 ? "SIGHUP"
                                 : platform::Fill(platform::Tr("signal {1}"), {std::to_string(signal)});
    std::string where;
    std::string error;
    if (WriteRecovery(editor_.path, editor_.pack.Bytes(), where, error)) {
        std::fprintf(
            stderr, "driftle: %s\n",
            platform::Fill(
                platform::Tr("{1}: the unsaved edits of {2} are kept in {3}; driftle --edit {2} offers them"),
                {name, editor_.path, where})
                .c_str());
    } else {
        std::fprintf(stderr, "driftle: %s\n",
                     platform::Fill(platform::Tr("{1}: the unsaved edits of {2} are lost: {3}"),
                                    {name, editor_.path, error})
                         .c_str());
    }
}

void EditorScreen::TakeTrialReport(const TrialReport& report, ScreenStack& screens) {
    pointer_ = report.pointer;
    if (report.sound) {
        sound_ = report.sound;
    }
    switch (report.ending) {
        case TrialReport::Ending::Signal:
            KeepUnsavedEdits();
            screens.Pop();
            screens.Pop();
            return;
        case TrialReport::Ending::CloseAsked:
            if (MayClose()) {
                screens.Pop();
                screens.Pop();
            }
            return;
        case TrialReport::Ending::FlagReached:
            editor_.message =
                platform::Fill(platform::TrCount("Test play: the flag was reached with {1} second left",
                                                 "Test play: the flag was reached with {1} seconds left",
                                                 std::max(report.secondsLeft, 0)),
                               {std::to_string(std::max(report.secondsLeft, 0))});
            screens.Pop();
            break;
        case TrialReport::Ending::Left:
            editor_.message = platform::Tr("Back from test play");
            screens.Pop();
            break;
        case TrialReport::Ending::None:
            break;
    }
    // A button held from the test play paints nothing until it is pressed again.
    lastCell_.reset();
}

bool EditorScreen::MayClose() {
    if (!editor_.unsaved || closeWarned_) {
        return true;
    }
    closeWarned_ = true;
    editor_.message = platform::Tr(kUnsavedWarning);
    return false;
}

bool EditorScreen::HandleKey(const Press& press, ScreenStack& screens) {
    const Acts& acts = press.acts;
    // Ctrl+Z undoes, and does not choose the passable wall: the bindings tell the combinations from
    // the plain keys by the modifiers held with the press.
    constexpr std::array<std::pair<Act, char>, 5> kTileActs{{{Act::TileWall, TILE_WALL},
                                                             {Act::TilePassable, TILE_PASSABLE},
                                                             {Act::TileAir, TILE_AIR},
                                                             {Act::TileStart, TILE_START},
                                                             {Act::TileFlag, TILE_FLAG}}};
    for (const auto& [act, choice] : kTileActs) {
        if (acts.Has(act)) {
            tile_ = choice;
        }
    }
    // Each edit of a whole level, and each undo and redo, is a change a close warns of again.
    auto changed = [this](bool done) { closeWarned_ = closeWarned_ && !done; };
    if (acts.Has(Act::AddLevel)) {
        editor_.AddLevel();
        editor_.message =
            platform::Fill(platform::Tr("Added level {1}"), {std::to_string(editor_.level + 1)});
        changed(true);
    }
    if (acts.Has(Act::MoveLevelUp) || acts.Has(Act::MoveLevelDown)) {
        changed(editor_.MoveLevel(acts.Has(Act::MoveLevelUp) ? -1 : 1));
    }
    if (acts.Has(Act::PreviousLevel) || acts.Has(Act::NextLevel)) {
        editor_.GoTo(editor_.level + (acts.Has(Act::PreviousLevel) ? -1 : 1));
    }
    if (acts.Has(Act::DeleteLevel)) {
        changed(editor_.DeleteLevel());
    }
    if (acts.Has(Act::Undo)) {
        changed(editor_.Undo());
    }
    if (acts.Has(Act::Redo)) {
        changed(editor_.Redo());
    }
    const bool saving = acts.Has(Act::Save);
    // A save past a warning must come right after it: any other key forgets the warning (Ctrl,
    // Shift and Alt only begin a combination).
    if (!saving && !platform::IsModifierKey(press.key.code)) {
        editor_.warned = {};
    }
    if (acts.Has(Act::Reload)) {
        editor_.Reload();
    }
    if (saving) {
        editor_.Save();
    }
    if (acts.Has(Act::CopyCode)) {
        if (std::string code; editor_.CopyCode(code)) {
            platform::SetClipboardText(code);
        }
    }
    if (acts.Has(Act::PasteCode)) {
        changed(editor_.AddCodedLevel(platform::ClipboardText()));
    }
    if (acts.Has(Act::NameLevel)) {
        naming_ = editor_.LevelName(editor_.level);
    }
    if (acts.Has(Act::TestPlay)) {
        screens.Push(std::make_unique<TrialRun>(*this, editor_.LevelText()));
        editor_.message.clear();
        return true;
    }
    return false;
}

void EditorScreen::HandleMouse(const platform::PassInput& input) {
    // A click paints even when the button was up again before the pass could see it held; on the
    // palette it chooses the tile.
    if (input.click) {
        editor_.warned = {};
        for (std::size_t i = 0; i < EDITOR_PALETTE.size(); ++i) {
            const Rect box = PaletteBox(i);
            if (input.click->x >= box.left && input.click->x < box.right && input.click->y >= box.top &&
                input.click->y < box.bottom) {
                tile_ = EDITOR_PALETTE[i];
            }
        }
        PaintAt(input.click->x, input.click->y, tile_);
    }
    if (input.rightClick) {
        editor_.warned = {};
        PaintAt(input.rightClick->x, input.rightClick->y, TILE_AIR);
    }
    if (input.wheel != 0) {
        TurnWheel(input.wheel);
    }
    // The left button paints the tile chosen, the right one air; the left wins while both are held.
    const bool held = pointer_.leftDown || pointer_.rightDown;
    if (!pointer_.inside || !held || pointer_.y >= EDITOR_PLAY_HEIGHT) {
        lastCell_.reset();
        editor_.EndStroke();
        return;
    }
    const std::array<int, 2> cell{pointer_.x / TILE_SIZE, pointer_.y / TILE_SIZE};
    PaintLine(lastCell_.value_or(cell), cell, pointer_.leftDown ? tile_ : TILE_AIR);
    lastCell_ = cell;
}

void EditorScreen::TurnWheel(int notches) {
    if (pointer_.inside && pointer_.y >= kLinesTop && pointer_.x >= kTextLeft) {
        const int lines = static_cast<int>(BarLines().size());
        barScroll_ = std::clamp(barScroll_ - notches, 0, std::max(lines - EDITOR_BAR_LINES, 0));
        return;
    }
    const auto size = static_cast<int>(EDITOR_PALETTE.size());
    const auto at = static_cast<int>(std::find(EDITOR_PALETTE.begin(), EDITOR_PALETTE.end(), tile_) -
                                     EDITOR_PALETTE.begin());
    // Turned towards the player, the wheel goes down the palette, 1 to 5 and round again.
    tile_ = EDITOR_PALETTE[static_cast<std::size_t>(((at - notches) % size + size) % size)];
}

void EditorScreen::PaintAt(int x, int y, char with) {
    if (y >= EDITOR_PLAY_HEIGHT) {
        return;
    }
    // A click is a stroke of one cell unless the button is still held: then its stroke goes on.
    editor_.stroke = true;
    if (editor_.Paint(x / TILE_SIZE, y / TILE_SIZE, with)) {
        closeWarned_ = false;
    }
}

void EditorScreen::PaintLine(std::array<int, 2> from, std::array<int, 2> to, char with) {
    editor_.stroke = true;
    const int steps = std::max(std::abs(to[0] - from[0]), std::abs(to[1] - from[1]));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const int column = from[0] + static_cast<int>(std::lround((to[0] - from[0]) * t));
        const int row = from[1] + static_cast<int>(std::lround((to[1] - from[1]) * t));
        if (editor_.Paint(column, row, with)) {
            closeWarned_ = false;
        }
    }
}

void EditorScreen::Draw() const {
    RenderLevel();
    RenderBar(false);
}

void EditorScreen::DrawTile(char tile, const Rect& box, bool startAsPlayer) const {
    const Vector2 corner(static_cast<float>(box.left), static_cast<float>(box.top));
    switch (tile) {
        case TILE_WALL:
            platform::DrawImage(images_[TEXTURE_TILE], corner);
            break;
        case TILE_PASSABLE:
            // Tinted, or it could not be told from a wall here.
            platform::DrawImage(images_[TEXTURE_TILE], corner);
            platform::FillRect(box, PASSABLE_TINT);
            break;
        case TILE_FLAG:
            platform::DrawImage(images_[TEXTURE_FLAG], corner);
            break;
        case TILE_START:
            if (startAsPlayer) {
                platform::DrawImage(playerImage_, corner);
            } else {
                platform::FillRect(box, kStartColour);
            }
            break;
        default:
            break;
    }
}

std::optional<Vector2> StartPlace(const LevelRows& rows) {
    if (std::none_of(rows.begin(), rows.end(),
                     [](const std::string& row) { return row.find(TILE_START) != std::string::npos; })) {
        return std::nullopt;
    }
    Level level;
    level.LoadCells(rows);
    level.Update(KeySet{});
    return level.player.GetPosition();
}

std::optional<Vector2> EditorScreen::ShownStart() const {
    if (startRows_ != editor_.rows) {
        startRows_ = editor_.rows;
        startPlace_ = StartPlace(startRows_);
    }
    return startPlace_;
}

void EditorScreen::RenderLevel() const {
    platform::DrawImage(images_[TEXTURE_BACKGROUND], Vector2(0, 0));
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            DrawTile(editor_.rows[r][c], CellRect(c, r), false);
        }
    }
    // The character where the game shows it as the level starts, drawn as the game draws it.
    if (const std::optional<Vector2> start = ShownStart()) {
        platform::DrawImage(playerImage_, *start - Vector2(static_cast<float>(PLAYER_HALF_WIDTH), 0.0f));
    }
    for (int c = 1; c < GRID_COLUMNS; ++c) {
        platform::FillRect({c * TILE_SIZE, 0, c * TILE_SIZE + 1, EDITOR_PLAY_HEIGHT}, kGridColour);
    }
    for (int r = 1; r < GRID_ROWS; ++r) {
        platform::FillRect({0, r * TILE_SIZE, GRID_COLUMNS * TILE_SIZE, r * TILE_SIZE + 1}, kGridColour);
    }
    if (pointer_.inside && pointer_.y < EDITOR_PLAY_HEIGHT) {
        const Rect box = CellRect(pointer_.x / TILE_SIZE, pointer_.y / TILE_SIZE);
        platform::FillRect(box, kHoverColour);
        Outline(box, 2, WHITE);
    }
}

std::vector<BarLine> EditorScreen::BarLines() const {
    std::vector<BarLine> lines;
    const int width = kBarRight - kTextLeft;
    if (!editor_.message.empty()) {
        const bool problem = !editor_.recovery.empty() || editor_.warned.changedOnDisk ||
                             editor_.warned.readOnly || SaysAProblem(editor_.message);
        WrapLines(lineFont_, editor_.message, width, problem ? kProblemColour : WHITE, lines);
    }
    // The checker's word on the level as it is now, changing as it is painted.
    for (const LevelProblem& found : editor_.Problems()) {
        const std::string text = found.warning
                                     ? platform::Fill(platform::Tr("Warning: {1}"), {DescribeProblem(found)})
                                     : DescribeProblem(found);
        WrapLines(lineFont_, text, width, found.warning ? kWarningColour : kProblemColour, lines);
    }
    return lines;
}

void EditorScreen::RenderPalette() const {
    for (std::size_t i = 0; i < EDITOR_PALETTE.size(); ++i) {
        const Rect box = PaletteBox(i);
        platform::FillRect(box, kSwatchColour);
        DrawTile(EDITOR_PALETTE[i], box, true);
        // Its key in the corner; the tile chosen outlined in white, the others faintly.
        const std::string key = std::to_string(i + 1);
        platform::DrawText(helpFont_, key.c_str(), {box.left + 3, box.top + 1, box.right, box.top + 18},
                           WHITE);
        const bool chosen = EDITOR_PALETTE[i] == tile_;
        Outline(chosen ? Rect{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2} : box, chosen ? 3 : 1,
                chosen ? WHITE : 0xFF808090);
    }
}

void EditorScreen::RenderBar(bool trial) const {
    const int top = EDITOR_PLAY_HEIGHT;
    platform::FillRect({0, top, PICTURE_WIDTH, PICTURE_HEIGHT}, kBarColour);
    if (trial) {
        platform::DrawText(statusFont_, platform::Tr(kTrialHelp), {12, top + 40, kBarRight, top + 70}, WHITE);
        return;
    }
    RenderPalette();
    platform::DrawText(helpFont_, platform::Tr(kHelp), {kTextLeft, kHelpTop, kBarRight, kStatusTop},
                       kHelpColour);
    const std::vector<BarLine> lines = BarLines();
    const int shown = std::min(static_cast<int>(lines.size()) - barScroll_, EDITOR_BAR_LINES);
    // The tile chosen shows in the palette; the status says where the player is and what next.
    const std::string name = editor_.LevelName(editor_.level);
    const std::string status =
        naming_ ? std::string(platform::Tr("Name of level")) + " " + std::to_string(editor_.level + 1) +
                      ": " + *naming_ + "_   " + platform::Tr("Enter keeps it, Escape leaves it")
                : platform::Fill(editor_.unsaved ? platform::Tr("Level {1} of {2} of {3}{4} (unsaved)")
                                                 : platform::Tr("Level {1} of {2} of {3}{4}"),
                                 {std::to_string(editor_.level + 1), std::to_string(editor_.pack.Count()),
                                  editor_.Name(), name.empty() ? "" : ", \"" + name + "\""}) +
                      "   " + editor_.Hint();
    platform::DrawText(statusFont_, status.c_str(), {kTextLeft, kStatusTop, kBarRight, kLinesTop}, GOLD);
    for (int i = 0; i < shown; ++i) {
        const BarLine& line = lines[static_cast<std::size_t>(barScroll_) + static_cast<std::size_t>(i)];
        const int y = kLinesTop + i * kLineHeight;
        platform::DrawText(lineFont_, line.text.c_str(), {kTextLeft, y, kBarRight, y + kLineHeight},
                           line.colour);
    }
    // More lines than show: which are shown, at the right of the first, over whatever it holds there.
    if (static_cast<int>(lines.size()) > EDITOR_BAR_LINES) {
        const std::string more =
            platform::Fill(platform::Tr("{1}-{2} of {3}, wheel scrolls"),
                           {std::to_string(barScroll_ + 1), std::to_string(barScroll_ + shown),
                            std::to_string(lines.size())});
        const int left = kBarRight - platform::TextWidth(helpFont_, more) - 6;
        platform::FillRect({left - 6, kLinesTop, kBarRight, kLinesTop + kLineHeight}, kBarColour);
        platform::DrawText(helpFont_, more.c_str(), {left, kLinesTop, kBarRight, kLinesTop + kLineHeight},
                           kHelpColour);
    }
}
