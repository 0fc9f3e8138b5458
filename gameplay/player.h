// The character steered with A, D and W: position, speeds, jump state, box and its own sprite.
#pragma once

#include "platform/d3dx9.h"
#include "platform/keyboard_state.h"

inline constexpr float PLAYER_WALK_SPEED = 5.0f;
inline constexpr float PLAYER_GRAVITY = 0.5f;
inline constexpr float JUMP_COUNTER_STEP = 5.0f;
inline constexpr float JUMP_COUNTER_LIMIT = 150.0f;
inline constexpr float JUMP_CURVE_EXPONENT = 0.14f;
inline constexpr float JUMP_BASE_SPEED = -25.0f;

class Player {
public:
    BYTE onGround = 1;
    BYTE jumpKeyDown = 0;
    // Starts clear, so a W held from the very first step starts a jump (on the ground).
    BYTE jumpKeyWasDown = 0;
    D3DXVECTOR3 previousPosition;
    D3DXVECTOR3 position;  // middle of the box's top edge
    D3DXVECTOR3 velocity{PLAYER_WALK_SPEED, 0.0f, 0.0f};
    float jumpCounter = 0.0f;
    // Starts at 0, so a collision before the first step's end counts as landing on the tile.
    float groundCheckY = 0.0f;
    RECT rect{};
    ID3DXSprite* sprite = nullptr;
    IDirect3DTexture9* texture = nullptr;

    Player() = default;
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    HRESULT CreateResources(IDirect3DDevice9* device);
    void Render() const;

    RECT GetRect() const { return rect; }
    D3DXVECTOR3 GetPosition() const { return position; }
    void SetPosition(D3DXVECTOR3 p);
    void SetVelocity(D3DXVECTOR3 v) { velocity = v; }
    void SetOnGround(BYTE flag) { onGround = flag; }

    void MoveFromKeys(const KeyboardState& keys);
    float JumpVelocity(float vy);
    void UpdateRect();
    void Collide(const RECT& tileRect, D3DXVECTOR3 push);
    void EndFrame();
    void StopIfStill();
};
