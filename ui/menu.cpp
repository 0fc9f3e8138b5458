// Menu navigation with W, S and Enter, and the two-image buttons it walks through.
#include "ui/menu.h"

namespace {

// An empty path loads nothing.
platform::Image LoadIfNamed(const std::string& path) {
    return path.empty() ? platform::Image() : platform::LoadImage(path);
}

}  // namespace

Button::Button(Vector2 position, GameState action) : position(position), action(action) {}

void Button::Init(const std::string& unselectedPath, const std::string& selectedPath) {
    unselectedTexture = LoadIfNamed(unselectedPath);
    selectedTexture = LoadIfNamed(selectedPath);
}

void Button::Render() const {
    platform::DrawImage(selected ? selectedTexture : unselectedTexture, position);
}

void Button::GetAction(GameState& state) const {
    state = action;
}

Menu::Menu(Vector2 position) : position(position) {}

void Menu::Init(const std::string& backgroundPath) {
    background = LoadIfNamed(backgroundPath);
}

MenuStep Menu::Update(const KeySet& keys, const KeySet& previousKeys, GameState& state) {
    MenuStep step;
    // A menu without buttons has nothing to select; a stray index is brought back into range.
    const auto count = static_cast<std::int32_t>(buttons.size());
    if (count == 0) {
        selectedIndex = 0;
        return step;
    }
    if (selectedIndex < 0 || selectedIndex >= count) {
        selectedIndex = selectedIndex < 0 ? 0 : count - 1;
    }

    // The newly selected button lights up here, one update after the key that chose it.
    buttons[selectedIndex].selected = true;
    const std::int32_t before = selectedIndex;

    if (IsKeyPressed(keys, previousKeys, KEY_S) && selectedIndex < count) {
        buttons[selectedIndex].selected = false;
        ++selectedIndex;
        if (selectedIndex > count - 1) {
            selectedIndex = count - 1;
        }
    }
    if (IsKeyPressed(keys, previousKeys, KEY_W) && selectedIndex > 0) {
        buttons[selectedIndex].selected = false;
        --selectedIndex;
    }
    step.moved = selectedIndex != before;
    if (IsKeyPressed(keys, previousKeys, KEY_ENTER)) {
        buttons[selectedIndex].GetAction(state);
        buttons[selectedIndex].selected = false;
        selectedIndex = 0;
        step.confirmed = true;
    }
    return step;
}

MenuStep Menu::Click(int x, int y, GameState& state) {
    MenuStep step;
    for (const Button& button : buttons) {
        const platform::Image& image = button.selected ? button.selectedTexture : button.unselectedTexture;
        const Rect box = image.Shown();
        const auto left = static_cast<int>(button.position.x) + box.left;
        const auto top = static_cast<int>(button.position.y) + box.top;
        if (x >= left && x < left + (box.right - box.left) && y >= top && y < top + (box.bottom - box.top)) {
            button.GetAction(state);
            for (Button& each : buttons) {
                each.selected = false;
            }
            selectedIndex = 0;
            step.confirmed = true;
            return step;
        }
    }
    return step;
}

void Menu::Render() const {
    platform::DrawImage(background, position);
    for (const Button& button : buttons) {
        button.Render();
    }
}
