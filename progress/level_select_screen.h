// The level select: every pack found, by title and author, its levels in order with their names,
// cleared marks and bests; Enter plays from the chosen level on, and a level is open once the one
// before it is cleared. The packs are listed by name at once and counted a few a pass, those shown
// first; a pack is read whole only when it is shown, and shown at its first level still to clear.
// The keys' line names only what the keys do for the level chosen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/screens.h"
#include "game/setup.h"
#include "progress/pack_catalog.h"
#include "progress/progress.h"

// Where the list says that progress is not being kept (Progress::NotKept), under the pack's name.
inline constexpr Rect NOT_KEPT_BOX{60, 150, PICTURE_WIDTH - 60, 176};  // between the packs and the levels
// The line of the keys, at the foot of the list.
inline constexpr Rect LEVEL_SELECT_KEYS_BOX{60, 820, PICTURE_WIDTH, 850};

class LevelSelectScreen : public Screen {
public:
    // watch: what shows the best run of a level of a pack; false when it cannot (none: the list offers
    // no watching).
    using WatchRun = std::function<bool(ScreenStack&, const PackEntry&, int level)>;
    LevelSelectScreen(Game& game, Progress& progress, std::vector<PackEntry> packs, WatchRun watch = {});
    void Update(const platform::PassInput& input, ScreenStack& screens) override;
    // Still while the list, the choice and the message stay as they are.
    FramePicture Picture() const override;
    Argb Background() const override;
    void Draw() const override;

    // What the list holds and shows; public for the tests. The pack at packIndex is read by the
    // next Update or Choose, if it is not yet.
    std::vector<PackEntry> packs;
    int packIndex = 0;
    int levelIndex = 0;
    std::string message;  // why the last choice did nothing

    // Chooses as Enter does: false, with why in message, for a level not yet open.
    bool Choose(ScreenStack& screens);
    // The keys' line as it is drawn: what each key does for the pack and level chosen (Enter only on
    // an open level, V only on one whose best run is kept, W S with levels to choose among, A D with
    // packs); made again by each Update that changes the choice.
    const std::string& Keys() const { return keys_; }

private:
    // One press: true when it left the list, or put a screen over it.
    bool Take(const Acts& acts, ScreenStack& screens);
    const PackEntry& Pack() const { return packs[static_cast<std::size_t>(packIndex)]; }
    // Reads the pack shown, if it is not yet, and keeps the level chosen among its levels.
    void ReadShown();
    // Chooses the shown pack's first level not yet cleared by the rules the list shows (open, as the
    // one before it is cleared), or its last when all are.
    void ChooseFirstToPlay();
    // The keys' line for the choice as it is now.
    std::string KeysNow() const;
    // Counts packs not yet counted, those in the strip first, until a pass's share of bytes.
    void CountSome();
    // The first pack of the strip of packs drawn under the title.
    int StripFirst() const;
    void DrawStrip() const;

    Game& game_;
    Progress& progress_;
    WatchRun watch_;
    int counted_ = 0;       // packs counted or read so far: the strip is drawn again as each is
    std::size_t next_ = 0;  // where counting goes on in the list once the strip's packs are counted
    // What a frame shows: a list that did not change is not drawn again.
    struct Shown {
        int pack = -1;
        int level = -1;
        int counted = 0;
        std::string message;
        std::string notKept;
        std::string keys;
        bool operator==(const Shown&) const = default;
    };
    std::string keys_;
    std::array<int, 2> keysFor_{-1, -1};  // the pack and level keys_ was made for
    platform::Font font_;
    platform::Font smallFont_;  // the strip's authors and levels
    platform::Font titleFont_;
};
