// What the game draws for the player beside the rules: the strip below the level, the ghost of the
// best run, the aim of a fan before it is aimed, the air columns, the banner of a level cleared and
// the end screen's table. None of it is read by a rule.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/setup.h"
#include "level/medal.h"
#include "platform/translate.h"
#include "ui/pass_time.h"

namespace {

constexpr int STRIP_TOP = GRID_ROWS * TILE_SIZE;
constexpr Argb STRIP_COLOUR = 0xFF18202C;
constexpr Argb STRIP_TEXT = 0xFFE8ECF2;
constexpr Argb STRIP_DIM = 0xFF9AA6B8;
// Half see-through: the ghost shows where the best run was without hiding the level.
constexpr Argb GHOST_TINT = 0x70A0C8FF;
constexpr Argb COLUMN_SHOWN = 0x3050B0FF;
constexpr Argb COLUMN_PREVIEW = 0x50FFFFFF;
// The paused level, dimmed to well under half its light behind the pause menu.
constexpr Argb PAUSE_DIM = 0xA8000000;
// The end screen's table's left edge, its top and the height of a row.
constexpr int TABLE_LEFT = 140;
constexpr int TABLE_TOP = END_TABLE_TOP;
constexpr int TABLE_ROW = END_TABLE_ROW;
// Where the medal's column begins, from the table's left edge: the level's name stops short of it.
constexpr int MEDAL_LEFT = 380;
// A best the run beat, apart from the gold of the medals and the total.
constexpr Argb BEATEN = 0xFF7CE08C;

}  // namespace

Medal ResultMedal(const PlayInfo& info, const LevelResult& result) {
    const auto at = static_cast<std::size_t>(result.level);
    return result.level >= 0 && at < info.levels.size()
               ? MedalOf(info.levels[at].targets, result.passes, result.fans)
               : Medal::None;
}

std::string LevelName(const PlayInfo& info, int index) {
    const std::size_t at = static_cast<std::size_t>(index);
    if (index >= 0 && at < info.levels.size() && !info.levels[at].name.empty()) {
        return info.levels[at].name;
    }
    return platform::Fill(platform::Tr("Level {1}"), {std::to_string(index + 1)});
}

void Game::ShowPack(std::string packName, std::vector<LevelInfo> levels) {
    info_.packName = std::move(packName);
    info_.levels = std::move(levels);
}

void Game::SetGhost(std::vector<Vector2> ghost) {
    info_.ghost = std::move(ghost);
}

void Game::ShowGhost(bool shown) {
    info_.ghostShown = shown;
}

void Game::ToggleGhost() {
    info_.ghostShown = !info_.ghostShown;
}

void Game::ToggleColumns() {
    info_.columnsShown = !info_.columnsShown;
}

void Game::ShowBanner(std::string banner) {
    info_.banner = std::move(banner);
}

void Game::ShowWatching(bool watching) {
    info_.watching = watching;
}

void Game::ShowPauseKeys(std::string keys) {
    info_.pauseKeys = std::move(keys);
}

void Game::ShowAssists(int speed, bool passableShown) {
    info_.speed = speed;
    info_.passableShown = passableShown;
}

void Game::ShowHint(std::string hint) {
    info_.hint = std::move(hint);
}

void Game::MarkBestsBeaten(BestsBeaten beaten) {
    if (!beaten_.empty()) {
        beaten_.back() = beaten;
    }
}

void Game::RenderLevelAndTimer() const {
    // The strip's still lines go into the level's still picture, over the level: what moves is then
    // drawn only above the strip, which would have covered it.
    const Level& level = CurrentLevel();
    const StripLines lines = StripText();
    const StillOver strip{lines.title + '\n' + lines.line + '\n' + lines.keys,
                          [this, &lines] { DrawStripStill(lines); }};
    const Level::StillPart still = level.DrawStillPart(&strip, info_.passableShown);
    if (still.over) {
        platform::ClipFrame(Rect{0, 0, PICTURE_WIDTH, STRIP_TOP});
    }
    level.DrawMovingPart(still);
    DrawColumns();
    DrawAimPreview();
    DrawGhost();
    gameTimer_.Render();
    platform::ClipFrame(std::nullopt);
    if (!still.over) {
        DrawStripStill(lines);
    }
    DrawStripCountdown();
    DrawHint();
    DrawBanner();
}

void Game::DrawHint() const {
    if (info_.hint.empty()) {
        return;
    }
    const Rect& text = HINT_TEXT_BOX;
    const Rect box{text.left - 20, text.top - 10, text.right + 10, text.bottom + 4};
    platform::FillRect(box, 0xD0101820);
    platform::FillRect(Rect{box.left, box.top, box.left + 3, box.bottom}, COLUMN_SHOWN | 0xFF000000);
    platform::DrawText(stripFont_, info_.hint.c_str(), text, WHITE);
}

Game::StripLines Game::StripText() const {
    StripLines lines;
    const std::size_t index = static_cast<std::size_t>(currentLevel_);
    const LevelInfo* level = index < info_.levels.size() ? &info_.levels[index] : nullptr;
    lines.title = info_.packName.empty() ? std::string() : info_.packName + "  \u00b7  ";
    lines.title += platform::Fill(
        platform::Tr("level {1} of {2}:  {3}"),
        {std::to_string(currentLevel_ + 1), std::to_string(levelCount_), LevelName(info_, currentLevel_)});
    lines.line =
        platform::Fill(platform::Tr("Fans placed: {1}"), {std::to_string(CurrentLevel().placedFans.size())});
    if (level != nullptr && level->bestPasses > 0 && info_.watching) {
        lines.line +=
            "      " + platform::Fill(platform::TrCount("Cleared in {1} with {2} fan",
                                                        "Cleared in {1} with {2} fans", level->fewestFans),
                                      {PassesAsTime(level->bestPasses), std::to_string(level->fewestFans)});
    } else if (level != nullptr && level->bestPasses > 0) {
        lines.line +=
            "      " +
            platform::Fill(
                platform::Tr("Best: {1}      Fewest fans: {2}"),
                {PassesAsTime(level->bestPasses) + (level->bestPassesAssisted ? ASSISTED_MARK : ""),
                 std::to_string(level->fewestFans) + (level->fewestFansAssisted ? ASSISTED_MARK : "")});
    } else {
        lines.line += "      " + std::string(platform::Tr("Not cleared yet"));
    }
    // The assists on, said while they are: what is played now is not the game at its plainest.
    if (info_.speed < platform::FULL_SPEED) {
        lines.line +=
            std::string("      ") + platform::Tr("Speed") + " " + std::to_string(info_.speed) + " %";
    }
    if (info_.passableShown) {
        lines.line += std::string("      ") + platform::Tr("Walls you can pass shown");
    }
    if (info_.watching) {
        return lines;  // the watcher draws its own keys on that line
    }
    // Each key is named with what pressing it will do, not with what is shown now.
    lines.keys = info_.ghost.empty() ? std::string()
                 : info_.ghostShown  ? std::string(platform::Tr("G: hide the ghost")) + "      "
                                     : std::string(platform::Tr("G: show the ghost")) + "      ";
    lines.keys +=
        info_.columnsShown ? platform::Tr("C: hide air columns") : platform::Tr("C: show air columns");
    lines.keys += std::string("      ") + platform::Tr("Escape: pause");
    return lines;
}

void Game::DrawStripStill(const StripLines& lines) const {
    platform::FillRect(Rect{0, STRIP_TOP, PICTURE_WIDTH, PICTURE_HEIGHT}, STRIP_COLOUR);
    platform::DrawText(stripFont_, lines.title.c_str(), Rect{16, STRIP_TOP + 14, 820, STRIP_TOP + 40}, GOLD);
    platform::DrawText(stripFont_, lines.line.c_str(), Rect{16, STRIP_TOP + 46, 820, STRIP_TOP + 72},
                       STRIP_TEXT);
    platform::DrawText(stripFont_, lines.keys.c_str(), STRIP_KEYS_BOX, STRIP_DIM);
}

void Game::DrawStripCountdown() const {
    // The countdown again, large enough to read at a glance on a small screen.
    const int width = platform::TextWidth(largeFont_, gameTimer_.text);
    platform::DrawText(largeFont_, gameTimer_.text,
                       Rect{PICTURE_WIDTH - 24 - width, STRIP_TOP + 26, PICTURE_WIDTH, PICTURE_HEIGHT},
                       gameTimer_.GetSeconds() > 30 ? GOLD : RED);
}

std::optional<Vector2> Game::GhostPlace() const {
    if (!info_.ghostShown || info_.ghost.empty() || levelPasses_ < 1) {
        return std::nullopt;
    }
    // After each update the ghost stands where the best run stood after as many; once that run
    // reached its flag it waits there.
    return info_.ghost[std::min(static_cast<std::size_t>(levelPasses_), info_.ghost.size()) - 1];
}

void Game::DrawGhost() const {
    if (const std::optional<Vector2> place = GhostPlace()) {
        platform::DrawImage(CurrentLevel().player.texture,
                            *place - Vector2(static_cast<float>(PLAYER_HALF_WIDTH), 0.0f), GHOST_TINT);
    }
}

void Game::DrawColumns() const {
    if (!info_.columnsShown) {
        return;
    }
    for (const Fan& fan : CurrentLevel().placedFans) {
        if (fan.aimed) {
            platform::FillQuad(fan.GetCorners(), COLUMN_SHOWN);
        }
    }
}

void Game::DrawAimPreview() const {
    const Level& level = CurrentLevel();
    // Paused, the aim waits under the dimmed level with nothing of it beside the menu's buttons.
    if (gameState_ == STATE_PAUSED || !aimingFan_ || level.placedFans.empty() || !pointer_.inside ||
        !level.textures) {
        return;
    }
    // The fan as a click here would aim it, by the rule that aims it.
    std::vector<Fan> preview{level.placedFans.back()};
    bool aiming = true;
    AimFan(preview, aiming, pointer_.x, pointer_.y);
    const Fan& fan = preview.back();
    const Vector2 push = fan.GetDirection();
    const int strength = static_cast<int>(std::lround(std::sqrt(push.x * push.x + push.y * push.y)));
    if (strength == 0) {
        return;  // the pointer on the fan itself aims nowhere yet
    }
    platform::FillQuad(fan.GetCorners(), COLUMN_PREVIEW);
    platform::DrawImageTurned(*(*level.textures)[TEXTURE_FAN], fan.GetPosition(), fan.GetAngle());
    const std::string text = platform::Fill(platform::Tr("strength {1}"), {std::to_string(strength)});
    platform::DrawText(stripFont_, text.c_str(),
                       Rect{pointer_.x + 14, pointer_.y + 10, pointer_.x + 200, pointer_.y + 36}, WHITE);
}

std::string Game::BannerText() const {
    if (TimeUpShown()) {
        return platform::Fill(platform::Tr("Time's up!  {1} starts again"),
                              {LevelName(info_, currentLevel_)});
    }
    return info_.banner;
}

void Game::DrawBanner(int shift) const {
    if (BannerText().empty()) {
        return;
    }
    // A reason or a translation may be longer than its line: it goes on to the next. As tall as its
    // lines.
    const std::string& banner =
        bannerLines_.Of(stripFont_, BannerText(), BANNER_TEXT_BOX.right - BANNER_TEXT_BOX.left);
    const int lines = 1 + static_cast<int>(std::count(banner.begin(), banner.end(), '\n'));
    const Rect text{BANNER_TEXT_BOX.left, BANNER_TEXT_BOX.top + shift, BANNER_TEXT_BOX.right,
                    BANNER_TEXT_BOX.bottom + shift};
    const Rect box{text.left - 20, text.top - 14, text.right + 10,
                   std::min(text.bottom, text.top + lines * BANNER_LINE_HEIGHT + BANNER_BELOW_TEXT)};
    platform::FillRect(box, 0xD0101820);
    platform::FillRect(Rect{box.left, box.top, box.right, box.top + 3}, GOLD);
    platform::DrawText(stripFont_, banner.c_str(), text, WHITE);
}

void Game::DrawPause() const {
    platform::FillRect(Rect{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT}, PAUSE_DIM);
    // Around the buttons wherever their pictures stand; the middle of the frame before they load.
    int top = PICTURE_HEIGHT / 2;
    int bottom = PICTURE_HEIGHT / 2;
    bool first = true;
    for (const Button& button : pauseMenu_.buttons) {
        const Rect box = button.unselectedTexture.Shown();
        if (box.bottom <= box.top) {
            continue;
        }
        const int y = static_cast<int>(button.position.y);
        top = first ? y + box.top : std::min(top, y + box.top);
        bottom = first ? y + box.bottom : std::max(bottom, y + box.bottom);
        first = false;
    }
    const char* title = platform::Tr("Paused");
    const int titleWidth = platform::TextWidth(largeFont_, title);
    platform::DrawText(largeFont_, title,
                       Rect{(PICTURE_WIDTH - titleWidth) / 2, top - 80, PICTURE_WIDTH, top - 20}, GOLD);
    // A watched run's pause is the recorded player's: the watcher's own keys are on its line below,
    // and Escape there leaves the watching.
    if (info_.watching) {
        return;
    }
    std::string keys = platform::Tr("Escape: resume");
    if (!info_.pauseKeys.empty()) {
        keys += "      " + info_.pauseKeys;
    }
    const int keysWidth = platform::TextWidth(stripFont_, keys.c_str());
    platform::DrawText(stripFont_, keys.c_str(),
                       Rect{(PICTURE_WIDTH - keysWidth) / 2, bottom + 24, PICTURE_WIDTH, bottom + 52},
                       STRIP_TEXT);
}

void Game::DrawEndScreen() const {
    // The points of the level last finished, which the score holds, named as what they are.
    const std::string points = platform::Fill(platform::Tr("Last level: {1} points"), {score_.text});
    platform::DrawText(stripFont_, points.c_str(), Rect{10, 10, 500, 36}, GOLD);
    endMessage_.Draw(GOLD);
    const int below = DrawEndTable();
    // The last level's clear, told where the game ends, below the table.
    DrawBanner(below + 24 - BANNER_TEXT_BOX.top);
}

int Game::DrawEndTable() const {
    if (results_.empty()) {
        return TABLE_TOP;
    }
    platform::DrawText(stripFont_, platform::Tr("Level"),
                       Rect{TABLE_LEFT, TABLE_TOP, TABLE_LEFT + MEDAL_LEFT, TABLE_TOP + TABLE_ROW},
                       STRIP_DIM);
    platform::DrawText(stripFont_, platform::Tr("Medal"),
                       Rect{TABLE_LEFT + MEDAL_LEFT, TABLE_TOP, TABLE_LEFT + 480, TABLE_TOP + TABLE_ROW},
                       STRIP_DIM);
    platform::DrawText(stripFont_, platform::Tr("Time"),
                       Rect{TABLE_LEFT + 500, TABLE_TOP, TABLE_LEFT + 620, TABLE_TOP + TABLE_ROW}, STRIP_DIM);
    platform::DrawText(stripFont_, platform::Tr("Fans"),
                       Rect{TABLE_LEFT + 640, TABLE_TOP, TABLE_LEFT + 720, TABLE_TOP + TABLE_ROW}, STRIP_DIM);
    platform::DrawText(stripFont_, platform::Tr("Points"),
                       Rect{TABLE_LEFT + 740, TABLE_TOP, TABLE_LEFT + 860, TABLE_TOP + TABLE_ROW}, STRIP_DIM);
    int top = TABLE_TOP + TABLE_ROW + 6;
    int total = 0;
    bool marked = false;
    // As many rows as fit above the total, the key to the gold and the banner; a long pack's last
    // levels are counted on a row of their own, and summed in the total all the same.
    const std::size_t room = static_cast<std::size_t>(END_TABLE_ROWS);
    const std::size_t shown = results_.size() <= room ? results_.size() : room - 1;
    for (std::size_t i = 0; i < results_.size(); ++i) {
        const LevelResult& result = results_[i];
        const BestsBeaten beaten = i < beaten_.size() ? beaten_[i] : BestsBeaten{};
        total += result.points;
        if (i >= shown) {
            continue;
        }
        marked = marked || beaten.firstClear || beaten.time || beaten.fans || beaten.points;
        const std::string name = std::to_string(result.level + 1) + ".  " + LevelName(info_, result.level);
        const std::string time = PassesAsTime(result.passes);
        const std::string fans = std::to_string(result.fans);
        const std::string points = std::to_string(result.points);
        platform::DrawText(stripFont_, name.c_str(),
                           Rect{TABLE_LEFT, top, TABLE_LEFT + MEDAL_LEFT, top + TABLE_ROW}, STRIP_TEXT);
        if (beaten.firstClear) {
            const int after = TABLE_LEFT + platform::TextWidth(stripFont_, name) + 16;
            platform::DrawText(stripFont_, platform::Tr("first clear"),
                               Rect{after, top, TABLE_LEFT + MEDAL_LEFT, top + TABLE_ROW}, BEATEN);
        }
        platform::DrawText(stripFont_, MedalName(ResultMedal(info_, result)),
                           Rect{TABLE_LEFT + MEDAL_LEFT, top, TABLE_LEFT + 480, top + TABLE_ROW}, GOLD);
        // A best beaten is drawn in its own colour; a first clear had none to beat.
        platform::DrawText(stripFont_, time.c_str(),
                           Rect{TABLE_LEFT + 500, top, TABLE_LEFT + 620, top + TABLE_ROW},
                           beaten.time ? BEATEN : STRIP_TEXT);
        platform::DrawText(stripFont_, fans.c_str(),
                           Rect{TABLE_LEFT + 640, top, TABLE_LEFT + 720, top + TABLE_ROW},
                           beaten.fans ? BEATEN : STRIP_TEXT);
        platform::DrawText(stripFont_, points.c_str(),
                           Rect{TABLE_LEFT + 740, top, TABLE_LEFT + 860, top + TABLE_ROW},
                           beaten.points ? BEATEN : STRIP_TEXT);
        top += TABLE_ROW;
    }
    if (shown < results_.size()) {
        const std::string more =
            std::string(platform::Tr("More levels:")) + " " + std::to_string(results_.size() - shown);
        platform::DrawText(stripFont_, more.c_str(), Rect{TABLE_LEFT, top, TABLE_LEFT + 480, top + TABLE_ROW},
                           STRIP_DIM);
        top += TABLE_ROW;
    }
    const std::string sum = platform::Fill(platform::TrCount("Total: {1} point", "Total: {1} points", total),
                                           {std::to_string(total)});
    platform::DrawText(stripFont_, sum.c_str(),
                       Rect{TABLE_LEFT + 500, top + 10, TABLE_LEFT + 860, top + 10 + TABLE_ROW}, GOLD);
    top += 10 + TABLE_ROW;
    if (marked) {
        platform::DrawText(stripFont_, platform::Tr("In green: first clears, and the bests this run beat"),
                           Rect{TABLE_LEFT, top, TABLE_LEFT + 860, top + TABLE_ROW}, STRIP_DIM);
        top += TABLE_ROW;
    }
    return top;
}
