// Menu navigation with W, S and Enter, and the two-image buttons it walks through.
#include "ui/menu.h"

#include <utility>

namespace {

constexpr D3DCOLOR UNMODULATED = 0xFFFFFFFF;

template <typename T>
void AddRefIfPresent(T* object) {
    if (object != nullptr) {
        object->AddRef();
    }
}

template <typename T>
void ReleaseIfPresent(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// A missing path loads nothing rather than handing the loader a null name.
IDirect3DTexture9* LoadTexture(IDirect3DDevice9* device, const char* path) {
    IDirect3DTexture9* texture = nullptr;
    if (path != nullptr) {
        D3DXCreateTextureFromFileA(device, path, &texture);
    }
    return texture;
}

void ReleaseAll(Button& button) {
    ReleaseIfPresent(button.unselectedTexture);
    ReleaseIfPresent(button.selectedTexture);
    ReleaseIfPresent(button.sprite);
}

}  // namespace

Button::Button(D3DXVECTOR3 position, GameState action) : position(position), action(action) {}

// Each copy holds its own reference, so the copy and its source may both release theirs (the
// menu's vector copies its buttons when it grows).
Button::Button(const Button& other)
    : sprite(other.sprite),
      unselectedTexture(other.unselectedTexture),
      selectedTexture(other.selectedTexture),
      position(other.position),
      action(other.action),
      selected(other.selected) {
    AddRefIfPresent(unselectedTexture);
    AddRefIfPresent(selectedTexture);
    AddRefIfPresent(sprite);
}

Button::Button(Button&& other) noexcept
    : sprite(std::exchange(other.sprite, nullptr)),
      unselectedTexture(std::exchange(other.unselectedTexture, nullptr)),
      selectedTexture(std::exchange(other.selectedTexture, nullptr)),
      position(other.position),
      action(other.action),
      selected(other.selected) {}

Button& Button::operator=(const Button& other) {
    Button copy(other);
    *this = std::move(copy);
    return *this;
}

Button& Button::operator=(Button&& other) noexcept {
    if (this != &other) {
        ReleaseAll(*this);
        sprite = std::exchange(other.sprite, nullptr);
        unselectedTexture = std::exchange(other.unselectedTexture, nullptr);
        selectedTexture = std::exchange(other.selectedTexture, nullptr);
        position = other.position;
        action = other.action;
        selected = other.selected;
    }
    return *this;
}

Button::~Button() {
    ReleaseAll(*this);
}

// Load failures are not acted on: a missing image draws nothing.
HRESULT Button::Init(IDirect3DDevice9* device, const char* unselectedPath, const char* selectedPath) {
    ReleaseAll(*this);
    unselectedTexture = LoadTexture(device, unselectedPath);
    selectedTexture = LoadTexture(device, selectedPath);
    return D3DXCreateSprite(device, &sprite);
}

void Button::Render() const {
    if (sprite == nullptr) {
        return;
    }
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(selected ? selectedTexture : unselectedTexture, nullptr, nullptr, &position, UNMODULATED);
    sprite->End();
}

void Button::GetAction(GameState& state) const {
    state = action;
}

Menu::Menu(D3DXVECTOR3 position) : position(position) {}

Menu::~Menu() {
    ReleaseIfPresent(background);
    ReleaseIfPresent(sprite);
    buttons.clear();
}

HRESULT Menu::Init(IDirect3DDevice9* device, const char* backgroundPath) {
    ReleaseIfPresent(background);
    ReleaseIfPresent(sprite);
    background = LoadTexture(device, backgroundPath);
    return D3DXCreateSprite(device, &sprite);
}

void Menu::Update(IDirectInputDevice8A* keyboard, KeyboardState& keys, const KeyboardState& previousKeys,
                  GameState& state) {
    ReadKeyboard(keyboard, keys);
    // A menu without buttons has nothing to select; a stray index is brought back into range.
    const auto count = static_cast<std::int32_t>(buttons.size());
    if (count == 0) {
        selectedIndex = 0;
        return;
    }
    if (selectedIndex < 0 || selectedIndex >= count) {
        selectedIndex = selectedIndex < 0 ? 0 : count - 1;
    }

    // The newly selected button lights up here, one update after the key that chose it.
    buttons[selectedIndex].selected = true;

    if (IsKeyPressed(keys, previousKeys, DIK_S) && selectedIndex < count) {
        buttons[selectedIndex].selected = false;
        ++selectedIndex;
        if (selectedIndex > count - 1) {
            selectedIndex = count - 1;
        }
    }
    if (IsKeyPressed(keys, previousKeys, DIK_W) && selectedIndex > 0) {
        buttons[selectedIndex].selected = false;
        --selectedIndex;
    }
    if (IsKeyPressed(keys, previousKeys, DIK_RETURN)) {
        buttons[selectedIndex].GetAction(state);
        buttons[selectedIndex].selected = false;
        selectedIndex = 0;
    }
}

void Menu::Render() const {
    if (sprite != nullptr) {
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        if (background != nullptr) {
            sprite->Draw(background, nullptr, nullptr, &position, UNMODULATED);
        }
        sprite->End();
    }
    for (const Button& button : buttons) {
        button.Render();
    }
}
