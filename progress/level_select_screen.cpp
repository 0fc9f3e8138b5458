// The level select's keys and picture.
#include "progress/level_select_screen.h"

#include <algorithm>

#include "ui/pass_time.h"

namespace {

constexpr Argb BACKGROUND = 0xFF141C28;
constexpr Argb ROW_LIT = 0xFF2C4A78;
constexpr Argb TEXT = 0xFFE8ECF2;
constexpr Argb DIM = 0xFF7C889A;
constexpr int LIST_TOP = 150;
constexpr int ROW_HEIGHT = 34;
constexpr int ROWS_SHOWN = 17;

}  // namespace

LevelSelectScreen::LevelSelectScreen(Game& game, Progress& progress, std::vector<PackEntry> found,
                                     WatchRun watch)
    : packs(std::move(found)),
      game_(game),
      progress_(progress),
      watch_(std::move(watch)),
      font_(platform::OpenFont("Arial", 20, true)),
      titleFont_(platform::OpenFont("Arial", 34, true)) {
    // It opens on the pack the game plays, at its first level not yet cleared.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        if (packs[i].key == progress.pack.key) {
            packIndex = static_cast<int>(i);
        }
    }
    if (!packs.empty()) {
        while (levelIndex + 1 < Pack().levels) {
            const auto record = progress.profile.Find(Pack().key, levelIndex, progress.NextRules(game));
            if (!record || !record->cleared) {
                break;
            }
            ++levelIndex;
        }
    }
}

bool LevelSelectScreen::Choose(ScreenStack& screens) {
    if (packs.empty()) {
        return false;
    }
    if (!LevelOpen(progress_.profile, Pack().key, levelIndex, progress_.allLevelsOpen)) {
        message = "Clear the level before it to open this one";
        return false;
    }
    std::string error;
    if (!progress_.UsePack(game_, Pack(), levelIndex, error)) {
        message = error;
        return false;
    }
    game_.StartPlaying();
    screens.Pop();
    return true;
}

bool LevelSelectScreen::Take(const Acts& acts, ScreenStack& screens) {
    if (acts.Has(Act::Back)) {
        screens.Pop();
        return true;
    }
    if (packs.empty()) {
        return false;
    }
    const int levels = Pack().levels;
    if (acts.Has(Act::Down)) {
        levelIndex = std::min(levelIndex + 1, levels - 1);
        message.clear();
    } else if (acts.Has(Act::Up)) {
        levelIndex = std::max(levelIndex - 1, 0);
        message.clear();
    } else if (acts.Has(Act::Right) || acts.Has(Act::Left)) {
        const int step = acts.Has(Act::Right) ? 1 : -1;
        const int count = static_cast<int>(packs.size());
        packIndex = (packIndex + step + count) % count;
        levelIndex = std::min(levelIndex, Pack().levels - 1);
        message.clear();
    } else if (acts.Has(Act::Confirm)) {
        return Choose(screens);
    } else if (acts.Has(Act::WatchBest)) {
        if (!watch_ || !progress_.profile.FindBestRun(Pack().key, levelIndex, progress_.NextRules(game_))) {
            message = "No best run of this level is kept yet";
        } else if (!watch_(screens, Pack(), levelIndex)) {
            message = "The best run of this level cannot be watched";
        } else {
            return true;
        }
    }
    return false;
}

void LevelSelectScreen::Update(const platform::PassInput& input, ScreenStack& screens) {
    if (input.close || input.terminate) {
        platform::CloseWindow();
        game_.EndRun();
        screens.Pop();
        screens.Pop();  // the game's screen, which is not run while this one is on top
    } else {
        // Each press in its turn, until one leaves the list or covers it.
        for (const Press& press : game_.CurrentBindings().Presses(input)) {
            if (Take(press.acts, screens)) {
                break;
            }
        }
    }
}

FramePicture LevelSelectScreen::Picture() const {
    return FramePicture::Still(Shown{packIndex, levelIndex, message, progress_.NotKept()});
}

Argb LevelSelectScreen::Background() const {
    return BACKGROUND;
}

void LevelSelectScreen::Draw() const {
    platform::DrawText(titleFont_, "Choose a level", Rect{60, 30, PICTURE_WIDTH, 80}, GOLD);
    platform::DrawText(font_, progress_.NotKept().c_str(), NOT_KEPT_BOX, RED);
    if (packs.empty()) {
        platform::DrawText(font_, "No level pack could be read.", Rect{60, LIST_TOP, PICTURE_WIDTH, 200},
                           TEXT);
    } else {
        const std::string title = (packs.size() > 1 ? "<  " : "") + Pack().name +
                                  (packs.size() > 1 ? "  >      (pack " + std::to_string(packIndex + 1) +
                                                          " of " + std::to_string(packs.size()) + ")"
                                                    : std::string());
        platform::DrawText(font_, title.c_str(), Rect{60, 92, PICTURE_WIDTH, 120}, TEXT);
        const int levels = Pack().levels;
        const int first = std::clamp(levelIndex - ROWS_SHOWN / 2, 0, std::max(levels - ROWS_SHOWN, 0));
        for (int i = first; i < std::min(levels, first + ROWS_SHOWN); ++i) {
            const int top = LIST_TOP + (i - first) * ROW_HEIGHT;
            if (i == levelIndex) {
                platform::FillRect(Rect{50, top - 4, PICTURE_WIDTH - 50, top + ROW_HEIGHT - 6}, ROW_LIT);
            }
            const bool open = LevelOpen(progress_.profile, Pack().key, i, progress_.allLevelsOpen);
            const auto record = progress_.profile.Find(Pack().key, i, progress_.NextRules(game_));
            const std::size_t at = static_cast<std::size_t>(i);
            const std::string name = std::to_string(i + 1) + ".  " +
                                     (at < Pack().levelNames.size() && !Pack().levelNames[at].empty()
                                          ? Pack().levelNames[at]
                                          : "Level " + std::to_string(i + 1));
            platform::DrawText(font_, name.c_str(), Rect{70, top, 520, top + ROW_HEIGHT}, open ? TEXT : DIM);
            std::string state = !open ? "locked" : "";
            if (record && record->cleared) {
                state = "cleared   best " + PassesAsTime(record->bestPasses) + "   fewest fans " +
                        std::to_string(record->fewestFans) + "   " + std::to_string(record->bestPoints) +
                        " points";
            }
            platform::DrawText(font_, state.c_str(), Rect{530, top, PICTURE_WIDTH - 60, top + ROW_HEIGHT},
                               record && record->cleared ? GOLD : DIM);
        }
    }
    if (!message.empty()) {
        platform::DrawText(font_, message.c_str(), Rect{60, 760, PICTURE_WIDTH, 790}, RED);
    }
    platform::DrawText(font_,
                       watch_
                           ? "W S: choose    A D: pack    Enter: play from here    V: watch the best run    "
                             "Escape: back"
                           : "W S: choose    A D: pack    Enter: play from here    Escape: back",
                       Rect{60, 820, PICTURE_WIDTH, 850}, DIM);
}
