// What of a level stays still from pass to pass (background, tiles and flag, and the fans aimed
// so far), composed into a layer once and copied into each frame, with what it was composed from
// to tell when that no longer holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/fan.h"
#include "level/tile.h"
#include "platform/core.h"
#include "platform/platform.h"

class Level;

// What stays still over the level (the strip below it), drawn into the level's still picture after
// the level itself. Its drawing begins by covering, opaquely, all it draws on, so that drawing it
// again over an older one leaves nothing of that one.
struct StillOver {
    std::string shows;  // what it shows: when this changes, it is drawn again
    std::function<void()> draw;
};

class LevelPicture {
public:
    LevelPicture() = default;
    // A copy of a level composes a picture of its own, the first time it is drawn.
    LevelPicture(const LevelPicture&) {}
    LevelPicture& operator=(const LevelPicture&) {
        *this = LevelPicture();
        return *this;
    }
    LevelPicture(LevelPicture&&) noexcept = default;
    LevelPicture& operator=(LevelPicture&&) noexcept = default;
    ~LevelPicture() = default;

    // Brings the layer up to date with level (composing it again, or adding the fans aimed since)
    // and with over, when given, and copies it into the frame. Returns how many of the level's
    // fans, from the first, it holds; none when it cannot be shown, and then nothing was drawn.
    // passableShown: the walls one can pass through tinted, as Level::DrawStill draws them.
    std::optional<std::size_t> Show(const Level& level, const StillOver* over = nullptr,
                                    bool passableShown = false);
    // How many times the layer was composed afresh; adding fans to it does not count.
    int Compositions() const { return compositions_; }

private:
    // How an image looked when it was drawn: which one, which loading of it.
    struct ImageLook {
        const platform::Image* image = nullptr;
        std::uint64_t serial = 0;
        bool operator==(const ImageLook&) const = default;
    };
    struct TileLook {
        ImageLook image;  // none for a cell that is not drawn
        Vector2 position;
        Color tint;
        bool passable = false;  // tinted while the walls one can pass are shown
        bool operator==(const TileLook& other) const {
            return image == other.image && position == other.position && tint.r == other.tint.r &&
                   tint.g == other.tint.g && tint.b == other.tint.b && tint.a == other.tint.a &&
                   passable == other.passable;
        }
    };
    // A fan's point and angle, bit for bit: the same bits draw the same fan.
    struct FanLook {
        std::uint64_t position = 0;  // x and y
        std::uint32_t angle = 0;
    };

    static ImageLook LookOf(const platform::Image* image);
    static TileLook LookOf(const Tile& tile);
    static FanLook LookOf(const Fan& fan);
    // Whether the layer's fans are still the first of fans, each aimed and as it was drawn.
    bool FansMatch(const std::vector<Fan>& fans) const;
    // Whether the layer still shows level's background and tiles as they are, and the fan image.
    bool StillMatches(const Level& level, bool passableShown) const;
    // Composes the layer afresh, with the first fans fans and over over them.
    bool Compose(const Level& level, std::size_t fans, const StillOver* over, bool passableShown);
    // Draws over into the layer being drawn into, and notes what it showed.
    void DrawOver(const StillOver* over);

    platform::Layer layer_;
    ImageLook background_;
    ImageLook fanImage_;
    // Each cell as drawn, row by row; held apart, as an unloaded level has none to draw.
    std::vector<TileLook> tiles_;
    std::vector<FanLook> fans_;        // the fans in the layer, in the order they were drawn
    std::optional<std::string> over_;  // what the layer shows over the level, when it does
    bool passableShown_ = false;
    int compositions_ = 0;
};
