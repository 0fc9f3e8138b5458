// Keyboard-driven menus: a background and a list of two-image buttons that set the game state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"
#include "ui/game_state.h"

// Owns its two images; a copy is a button of its own (the menus are filled with copies of buttons
// that hold no images yet).
class Button {
public:
    platform::Image unselectedTexture;
    platform::Image selectedTexture;
    Vector2 position;
    GameState action;
    bool selected = false;

    Button(Vector2 position, GameState action);

    // Loads the two images, giving back any loaded before. A missing image draws nothing.
    void Init(const std::string& unselectedPath, const std::string& selectedPath);
    void Render() const;
    void GetAction(GameState& state) const;
};

// What an update of a menu did: its selection moved (with S or W), a button was chosen (Enter).
struct MenuStep {
    bool moved = false;
    bool confirmed = false;
};

// Owns its background and its buttons, and frees them when it goes.
class Menu {
public:
    platform::Image background;
    Vector2 position;
    std::int32_t selectedIndex = 0;
    std::vector<Button> buttons;

    explicit Menu(Vector2 position);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // An empty path: the menu has no background and draws only its buttons.
    void Init(const std::string& backgroundPath);
    // Moves the selection with S and W and chooses with Enter, writing the chosen button's action to
    // state.
    MenuStep Update(const KeySet& keys, const KeySet& previousKeys, GameState& state);
    // A click at (x, y) on a button, where its image shows, chooses it as Enter would; a click
    // beside every button does nothing.
    MenuStep Click(int x, int y, GameState& state);
    void Render() const;
};
