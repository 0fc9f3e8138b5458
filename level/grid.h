// A level's tile grid, and the holder that keeps it only while the level is loaded.
#pragma once

#include <array>
#include <memory>

#include "level/tile.h"

using Grid = std::array<std::array<Tile, GRID_COLUMNS>, GRID_ROWS>;

// The grid on the heap while its level is loaded, nothing otherwise: a pack of a thousand levels
// keeps the grid of the one in play, not a thousand of them. It speaks std::optional's words, and a
// copy holds a grid of its own, as a copy of a level has.
class HeldGrid {
public:
    HeldGrid() = default;
    HeldGrid(const HeldGrid& other) : grid_(Copy(other)) {}
    HeldGrid(HeldGrid&& other) noexcept = default;
    HeldGrid& operator=(const HeldGrid& other) {
        if (this != &other) {
            grid_ = Copy(other);
        }
        return *this;
    }
    HeldGrid& operator=(HeldGrid&& other) noexcept = default;
    ~HeldGrid() = default;

    bool has_value() const { return grid_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    Grid& operator*() { return *grid_; }
    const Grid& operator*() const { return *grid_; }
    Grid* operator->() { return grid_.get(); }
    const Grid* operator->() const { return grid_.get(); }

    // A grid of default cells in place of any held before.
    Grid& emplace() {
        grid_ = std::make_unique<Grid>();
        return *grid_;
    }
    void reset() { grid_.reset(); }

private:
    static std::unique_ptr<Grid> Copy(const HeldGrid& other) {
        return other.grid_ ? std::make_unique<Grid>(*other.grid_) : nullptr;
    }

    std::unique_ptr<Grid> grid_;
};
