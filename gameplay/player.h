// The character steered with A, D and W: position, speeds, jump state, box and its own image.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core.h"
#include "platform/platform.h"

inline constexpr float PLAYER_WALK_SPEED = 5.0f;
inline constexpr float PLAYER_GRAVITY = 0.5f;
inline constexpr float JUMP_COUNTER_STEP = 5.0f;
inline constexpr float JUMP_COUNTER_LIMIT = 150.0f;
inline constexpr float JUMP_CURVE_EXPONENT = 0.14f;
inline constexpr float JUMP_BASE_SPEED = -25.0f;
// The box is 64 by 64, as big as a tile, with position at the middle of its top edge.
inline constexpr float PLAYER_SIZE = 64.0f;
inline constexpr std::int32_t PLAYER_HALF_WIDTH = 32;

class Player {
public:
    bool onGround = true;
    bool jumpKeyDown = false;
    // Starts clear, so a W held from the very first step starts a jump (on the ground).
    bool jumpKeyWasDown = false;
    Vector2 previousPosition;
    Vector2 position;  // middle of the box's top edge
    Vector2 velocity{PLAYER_WALK_SPEED, 0.0f};
    float jumpCounter = 0.0f;
    // Starts at 0, so a collision before the first step's end counts as landing on the tile.
    float groundCheckY = 0.0f;
    Rect rect{};
    platform::Image texture;

    // Loads the player's image ("player.png") again; the image loaded before is given back.
    void CreateResources(const std::string& imagePath);
    void Render() const;

    Rect GetRect() const { return rect; }
    Vector2 GetPosition() const { return position; }
    void SetPosition(Vector2 p);
    void SetVelocity(Vector2 v) { velocity = v; }
    void SetOnGround(bool flag) { onGround = flag; }

    // True when this step began a jump.
    bool MoveFromKeys(const KeySet& keys);
    // One step of the jump: advances (or ends) the jump counter from W and the ground, and gives
    // the vertical speed that follows from vy.
    float AdvanceJump(float vy);
    void UpdateRect();
    void Collide(const Rect& tileRect, Vector2 push);
    void EndFrame();
    void StopIfStill();
};
