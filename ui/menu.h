// Keyboard-driven menus: a background and a list of two-image buttons that set the game state.
#pragma once

#include <cstdint>
#include <vector>

#include "app/game_state.h"
#include "platform/d3d9.h"
#include "platform/d3dx9.h"
#include "platform/dinput.h"
#include "platform/keyboard_state.h"

class Button {
public:
    ID3DXSprite* sprite = nullptr;
    IDirect3DTexture9* unselectedTexture = nullptr;
    IDirect3DTexture9* selectedTexture = nullptr;
    D3DXVECTOR3 position;
    GameState action;
    bool selected = false;

    Button(D3DXVECTOR3 position, GameState action);
    // A copy shares the source's images and sprite and holds its own reference to each.
    Button(const Button& other);
    // Takes the resources over; the source is left holding none.
    Button(Button&& other) noexcept;
    Button& operator=(const Button& other);
    Button& operator=(Button&& other) noexcept;
    ~Button();

    HRESULT Init(IDirect3DDevice9* device, const char* unselectedPath, const char* selectedPath);
    void Render() const;
    void GetAction(GameState& state) const;
};

class Menu {
public:
    ID3DXSprite* sprite = nullptr;
    IDirect3DTexture9* background = nullptr;
    D3DXVECTOR3 position;
    std::int32_t selectedIndex = 0;
    std::vector<Button> buttons;

    explicit Menu(D3DXVECTOR3 position);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;
    ~Menu();

    // backgroundPath nullptr: the menu has no background and draws only its buttons.
    HRESULT Init(IDirect3DDevice9* device, const char* backgroundPath);
    void Update(IDirectInputDevice8A* keyboard, KeyboardState& keys, const KeyboardState& previousKeys,
                GameState& state);
    void Render() const;
};
