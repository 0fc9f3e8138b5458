// The level select's keys and picture.
#include "progress/level_select_screen.h"

#include <algorithm>
#include <array>

#include "game/setup.h"
#include "platform/file_identity.h"
#include "platform/translate.h"
#include "ui/pass_time.h"

namespace {

constexpr Argb BACKGROUND = 0xFF141C28;
constexpr Argb ROW_LIT = 0xFF2C4A78;
constexpr Argb TEXT = 0xFFE8ECF2;
constexpr Argb DIM = 0xFF7C889A;
constexpr int LIST_TOP = 180;
constexpr int ROW_HEIGHT = 34;
constexpr int ROWS_SHOWN = 17;
// Below the rows and a message, above the keys.
constexpr Rect ASSISTED_LEGEND_BOX{60, 790, PICTURE_WIDTH, 816};
// The strip of packs under the title: the one shown among its neighbours, each with its levels.
constexpr int STRIP_SLOTS = 5;
constexpr int STRIP_LEFT = 60;
constexpr int STRIP_TOP = 86;
constexpr int SLOT_WIDTH = (PICTURE_WIDTH - 2 * STRIP_LEFT) / STRIP_SLOTS;
// A pack's title, its author and its levels, each a line; the line of what is not kept goes under.
constexpr int STRIP_HEIGHT = 64;
// A pass's share of counting: a pack of all the levels the game plays is counted from its first
// few hundred kilobytes, one of fewer from its whole file (MAP_FILE_LIMIT at most), so a pass counts
// a few large packs at most, or one, whatever the folder holds.
constexpr std::size_t COUNT_BYTES_PER_PASS = 1u << 20;
constexpr int COUNT_PACKS_PER_PASS = 32;

// What the strip says of a pack's levels: "…" until they are counted.
std::string LevelsLabel(const PackEntry& pack) {
    if (!pack.problem.empty()) {
        return "cannot be played";
    }
    if (pack.known == PackEntry::Known::Listed) {
        return "\u2026 levels";
    }
    return std::to_string(pack.levels) + (pack.levels == 1 ? " level" : " levels");
}

// Why pack cannot be played, naming its file.
std::string Unplayable(const PackEntry& pack) {
    return pack.path.substr(pack.path.rfind('/') + 1) + " " + pack.problem;
}

// text, cut with "…" to fit width.
std::string Fitted(const platform::Font& font, const std::string& text, int width) {
    if (platform::TextWidth(font, text) <= width) {
        return text;
    }
    std::string cut = text;
    while (!cut.empty()) {
        // The last letter, all its bytes: never half a UTF-8 letter.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) {
            cut.pop_back();
        }
        if (!cut.empty()) {
            cut.pop_back();
        }
        if (platform::TextWidth(font, cut + "\u2026") <= width) {
            return cut + "\u2026";
        }
    }
    return cut;
}

}  // namespace

LevelSelectScreen::LevelSelectScreen(Game& game, Progress& progress, std::vector<PackEntry> found,
                                     WatchRun watch)
    : packs(std::move(found)),
      game_(game),
      progress_(progress),
      watch_(std::move(watch)),
      font_(platform::OpenFont("Arial", 20, true)),
      smallFont_(platform::OpenFont("Arial", 16, true)),
      titleFont_(platform::OpenFont("Arial", 34, true)) {
    // It opens on the pack the game plays, at its first level not yet cleared.
    const std::string& played = progress.pack.path;
    auto at = std::find_if(packs.begin(), packs.end(), [&](const PackEntry& p) { return p.path == played; });
    if (at == packs.end() && !played.empty()) {
        at = std::find_if(packs.begin(), packs.end(),
                          [&](const PackEntry& p) { return platform::SameFile(p.path, played); });
    }
    packIndex = at == packs.end() ? 0 : static_cast<int>(at - packs.begin());
    ReadShown();
    ChooseFirstToPlay();
    keys_ = KeysNow();
    keysFor_ = {packIndex, levelIndex};
}

void LevelSelectScreen::ChooseFirstToPlay() {
    levelIndex = 0;
    if (packs.empty() || !Pack().problem.empty()) {
        return;
    }
    while (levelIndex + 1 < Pack().levels) {
        const auto record = progress_.profile.Find(Pack().key, levelIndex, progress_.NextRules(game_));
        if (!record || !record->cleared) {
            break;
        }
        ++levelIndex;
    }
}

std::string LevelSelectScreen::KeysNow() const {
    std::string keys;
    auto add = [&keys](const char* key) { keys += keys.empty() ? key : std::string("    ") + key; };
    const bool playable = !packs.empty() && Pack().problem.empty() && Pack().known == PackEntry::Known::Read;
    if (playable && Pack().levels > 1) {
        add("W S: choose");
    }
    if (packs.size() > 1) {
        add("A D: pack");
    }
    if (playable && LevelOpen(progress_.profile, Pack().key, levelIndex, progress_.allLevelsOpen)) {
        add("Enter: play from here");
    }
    if (playable && watch_ &&
        progress_.profile.FindBestRun(Pack().key, levelIndex, progress_.NextRules(game_))) {
        add("V: watch the best run");
    }
    add("Escape: back");
    return keys;
}

void LevelSelectScreen::ReadShown() {
    if (packs.empty()) {
        return;
    }
    PackEntry& pack = packs[static_cast<std::size_t>(packIndex)];
    if (pack.known != PackEntry::Known::Read) {
        ReadPack(pack);
        ++counted_;
    }
    levelIndex = std::clamp(levelIndex, 0, std::max(pack.levels - 1, 0));
}

int LevelSelectScreen::StripFirst() const {
    const int count = static_cast<int>(packs.size());
    return std::clamp(packIndex - STRIP_SLOTS / 2, 0, std::max(count - STRIP_SLOTS, 0));
}

void LevelSelectScreen::CountSome() {
    std::size_t looked = 0;
    for (int n = 0; n < COUNT_PACKS_PER_PASS && looked < COUNT_BYTES_PER_PASS; ++n) {
        PackEntry* next = nullptr;
        const int first = StripFirst();
        for (int i = first; i < std::min(first + STRIP_SLOTS, static_cast<int>(packs.size())) && !next; ++i) {
            if (packs[static_cast<std::size_t>(i)].known == PackEntry::Known::Listed) {
                next = &packs[static_cast<std::size_t>(i)];
            }
        }
        while (!next && next_ < packs.size()) {
            if (packs[next_].known == PackEntry::Known::Listed) {
                next = &packs[next_];
            }
            ++next_;
        }
        if (!next) {
            return;
        }
        looked += CountPack(*next);
        ++counted_;
    }
}

bool LevelSelectScreen::Choose(ScreenStack& screens) {
    if (packs.empty()) {
        return false;
    }
    ReadShown();
    if (!Pack().problem.empty()) {
        message = Unplayable(Pack());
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
        levelIndex = std::max(std::min(levelIndex + 1, levels - 1), 0);
        message.clear();
    } else if (acts.Has(Act::Up)) {
        levelIndex = std::max(levelIndex - 1, 0);
        message.clear();
    } else if (acts.Has(Act::Right) || acts.Has(Act::Left)) {
        const int step = acts.Has(Act::Right) ? 1 : -1;
        const int count = static_cast<int>(packs.size());
        packIndex = (packIndex + step + count) % count;
        ReadShown();
        ChooseFirstToPlay();
        message.clear();
    } else if (acts.Has(Act::Confirm)) {
        return Choose(screens);
    } else if (acts.Has(Act::WatchBest)) {
        if (!Pack().problem.empty()) {
            message = Unplayable(Pack());
        } else if (!watch_ ||
                   !progress_.profile.FindBestRun(Pack().key, levelIndex, progress_.NextRules(game_))) {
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
        ReadShown();
        // Each press in its turn, until one leaves the list or covers it.
        for (const Press& press : game_.CurrentBindings().Presses(input)) {
            if (Take(press.acts, screens)) {
                return;
            }
        }
        CountSome();
        // A best run is looked for on disk: once for each choice, not at every pass.
        if (keysFor_ != std::array<int, 2>{packIndex, levelIndex}) {
            keys_ = KeysNow();
            keysFor_ = {packIndex, levelIndex};
        }
    }
}

FramePicture LevelSelectScreen::Picture() const {
    return FramePicture::Still(Shown{packIndex, levelIndex, counted_, message, progress_.NotKept(), keys_});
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
        DrawStrip();
        const bool read = Pack().known == PackEntry::Known::Read;
        if (read && !Pack().problem.empty()) {
            platform::DrawText(font_, Unplayable(Pack()).c_str(), Rect{70, LIST_TOP, PICTURE_WIDTH - 60, 200},
                               TEXT);
        }
        const int levels = read ? Pack().levels : 0;
        const int first = std::clamp(levelIndex - ROWS_SHOWN / 2, 0, std::max(levels - ROWS_SHOWN, 0));
        bool marked = false;  // a figure shown was made with an assist on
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
            const std::string state = LevelState(record, LevelTargets(Pack(), i), open);
            marked = marked || (record && (record->passesAssisted || record->fansAssisted ||
                                           record->pointsAssisted || record->medalAssisted));
            platform::DrawText(font_, state.c_str(), Rect{530, top, PICTURE_WIDTH - 60, top + ROW_HEIGHT},
                               record && record->cleared ? GOLD : DIM);
        }
        if (marked) {
            const char* why =
                platform::Tr(" made with an assist on: a slower game, or the walls you can pass shown");
            const std::string legend = std::string(ASSISTED_MARK) + why;
            platform::DrawText(font_, legend.c_str(), ASSISTED_LEGEND_BOX, DIM);
        }
    }
    if (!message.empty()) {
        platform::DrawText(font_, message.c_str(), Rect{60, 760, PICTURE_WIDTH, 790}, RED);
    }
    platform::DrawText(font_, keys_.c_str(), LEVEL_SELECT_KEYS_BOX, DIM);
}

void LevelSelectScreen::DrawStrip() const {
    const int count = static_cast<int>(packs.size());
    if (count > 1) {
        const std::string place = "pack " + std::to_string(packIndex + 1) + " of " + std::to_string(count);
        platform::DrawText(font_, place.c_str(), Rect{PICTURE_WIDTH - 260, 44, PICTURE_WIDTH - 60, 80}, DIM);
        platform::DrawText(font_, "<",
                           Rect{STRIP_LEFT - 26, STRIP_TOP + 20, STRIP_LEFT, STRIP_TOP + STRIP_HEIGHT}, DIM);
        platform::DrawText(
            font_, ">",
            Rect{PICTURE_WIDTH - STRIP_LEFT + 12, STRIP_TOP + 20, PICTURE_WIDTH, STRIP_TOP + STRIP_HEIGHT},
            DIM);
    }
    const int first = StripFirst();
    for (int i = first; i < std::min(first + STRIP_SLOTS, count); ++i) {
        const PackEntry& pack = packs[static_cast<std::size_t>(i)];
        const int left = STRIP_LEFT + (i - first) * SLOT_WIDTH;
        const int right = left + SLOT_WIDTH - 8;
        const bool shown = i == packIndex;
        if (shown) {
            platform::FillRect(Rect{left, STRIP_TOP - 2, right, STRIP_TOP + STRIP_HEIGHT}, ROW_LIT);
        }
        const int width = SLOT_WIDTH - 20;
        platform::DrawText(font_, Fitted(font_, pack.name, width).c_str(),
                           Rect{left + 6, STRIP_TOP, right, STRIP_TOP + 24}, shown ? TEXT : DIM);
        if (!pack.author.empty()) {
            platform::DrawText(smallFont_, Fitted(smallFont_, "by " + pack.author, width).c_str(),
                               Rect{left + 6, STRIP_TOP + 25, right, STRIP_TOP + 45}, shown ? TEXT : DIM);
        }
        platform::DrawText(smallFont_, LevelsLabel(pack).c_str(),
                           Rect{left + 6, STRIP_TOP + 45, right, STRIP_TOP + STRIP_HEIGHT},
                           pack.problem.empty() ? DIM : RED);
    }
}
