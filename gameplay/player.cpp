// The player character: keyboard movement, the jump curve, collision response and drawing.
#include "gameplay/player.h"

#include <cmath>

#include "gameplay/pixel.h"
#include "platform/assets.h"

Player::~Player() {
    // The sprite and texture live until the process ends; only our references go.
    sprite = nullptr;
    texture = nullptr;
}

HRESULT Player::CreateResources(IDirect3DDevice9* device) {
    // A reload would otherwise leave the previous pair unreachable: give it back first.
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    if (sprite != nullptr) {
        sprite->Release();
        sprite = nullptr;
    }
    D3DXCreateTextureFromFileA(device, platform::AssetPath("player.png").c_str(), &texture);
    return D3DXCreateSprite(device, &sprite);
}

void Player::Render() const {
    // Without a sprite or an image there is nothing to draw.
    if (sprite == nullptr || texture == nullptr) {
        return;
    }
    const D3DXVECTOR3 centre(32.0f, 0.0f, 0.0f);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(texture, nullptr, &centre, &position, 0xFFFFFFFF);
    sprite->End();
}

void Player::SetPosition(D3DXVECTOR3 p) {
    position = p;
    UpdateRect();
}

void Player::MoveFromKeys(const KeyboardState& keys) {
    previousPosition = position;
    if (IsKeyDown(keys, DIK_A)) {
        position.x -= velocity.x;
    }
    if (IsKeyDown(keys, DIK_D)) {
        position.x += velocity.x;
    }
    jumpKeyDown = IsKeyDown(keys, DIK_W) ? 1 : 0;
    velocity.y += PLAYER_GRAVITY;
    velocity.y = JumpVelocity(velocity.y);
    position.y += velocity.y;
    position.y = RoundToPixel(position.y);
    UpdateRect();
}

float Player::JumpVelocity(float vy) {
    if (jumpKeyDown != 0) {
        if ((jumpKeyWasDown == 0 && onGround != 0) || jumpCounter > 0.0f) {
            jumpCounter += JUMP_COUNTER_STEP;
        }
        if (jumpCounter > 0.0f && jumpCounter <= JUMP_COUNTER_LIMIT) {
            const float ratio = jumpCounter / JUMP_COUNTER_LIMIT;
            const float power = static_cast<float>(
                std::pow(static_cast<double>(ratio), static_cast<double>(JUMP_CURVE_EXPONENT)));
            vy = (1.0f - power) * JUMP_BASE_SPEED;
        } else {
            jumpCounter = 0.0f;
        }
    } else {
        jumpCounter = 0.0f;
    }
    jumpKeyWasDown = jumpKeyDown;
    return vy;
}

void Player::UpdateRect() {
    rect.left = TruncToInt32(position.x) - 32;
    rect.top = TruncToInt32(position.y);
    rect.right = TruncToInt32(position.x + 32.0f);
    rect.bottom = TruncToInt32(position.y + 64.0f);
}

void Player::Collide(const RECT& tileRect, D3DXVECTOR3 push) {
    if (push.x != 0.0f && push.y != 0.0f) {
        if (std::fabs(push.x) > std::fabs(push.y)) {
            // Resolved vertically: a landing only if we were above the tile's top before.
            onGround = groundCheckY <= static_cast<float>(tileRect.top) ? 1 : 0;
            position.y += push.y;
        } else {
            position.x += push.x;
        }
        UpdateRect();
    }
    groundCheckY = static_cast<float>(rect.top);
}

void Player::EndFrame() {
    groundCheckY = static_cast<float>(rect.bottom);
}

void Player::StopIfStill() {
    if (position.y == previousPosition.y) {
        velocity.y = 0.0f;
    }
}
