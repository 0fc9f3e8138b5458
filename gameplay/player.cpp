// The player character: keyboard movement, the jump curve, collision response and drawing.
#include "gameplay/player.h"

#include <cmath>

#include "gameplay/pixel.h"

// Moves the character step by step from the held keys and takes it out of tiles it has hit.
// MoveFromKeys saves the old position, applies walking, gravity and the jump curve, then rebuilds
// rect. Collide shifts position by a push and notes a landing in onGround, which AdvanceJump reads
// on a later step. EndFrame keeps the box's bottom for the landing test, and StopIfStill needs the
// position MoveFromKeys saved, so it belongs after it.
void Player::CreateResources(const std::string& imagePath) {
    texture = platform::LoadImage(imagePath);
}

void Player::Render() const {
    // The image's top middle on the position.
    platform::DrawImage(texture, position - Vector2(static_cast<float>(PLAYER_HALF_WIDTH), 0.0f));
}

void Player::SetPosition(Vector2 p) {
    position = p;
    UpdateRect();
}

bool Player::MoveFromKeys(const KeySet& keys) {
    // A jump begins where its counter starts from nothing.
    const bool jumping = jumpCounter > 0.0f;
    previousPosition = position;
    if (IsKeyDown(keys, KEY_A)) {
        position.x -= velocity.x;
    }
    if (IsKeyDown(keys, KEY_D)) {
        position.x += velocity.x;
    }
    jumpKeyDown = IsKeyDown(keys, KEY_W);
    velocity.y += PLAYER_GRAVITY;
    velocity.y = AdvanceJump(velocity.y);
    position.y += velocity.y;
    position.y = RoundToPixel(position.y);
    UpdateRect();
    return !jumping && jumpCounter > 0.0f;
}

float Player::AdvanceJump(float vy) {
    if (jumpKeyDown) {
        if ((!jumpKeyWasDown && onGround) || jumpCounter > 0.0f) {
            jumpCounter += JUMP_COUNTER_STEP;
        }
        if (jumpCounter > 0.0f && jumpCounter <= JUMP_COUNTER_LIMIT) {
            const float ratio = jumpCounter / JUMP_COUNTER_LIMIT;
            // The small exponent makes the speed fall off quickly at first: counter 5 gives about
            // -9.5, counter 150 gives 0.
            const float power = static_cast<float>(
                std::pow(static_cast<double>(ratio), static_cast<double>(JUMP_CURVE_EXPONENT)));
            vy = (1.0f - power) * JUMP_BASE_SPEED;
        } else {
            // Also reached when the counter hits 155. While W stays held jumpKeyWasDown is true,
            // so another jump needs a release first.
            jumpCounter = 0.0f;
        }
    } else {
        jumpCounter = 0.0f;
    }
    jumpKeyWasDown = jumpKeyDown;
    return vy;
}

void Player::UpdateRect() {
    rect.left = TruncToInt32(position.x) - PLAYER_HALF_WIDTH;
    rect.top = TruncToInt32(position.y);
    rect.right = TruncToInt32(position.x + static_cast<float>(PLAYER_HALF_WIDTH));
    rect.bottom = TruncToInt32(position.y + PLAYER_SIZE);
}

void Player::Collide(const Rect& tileRect, Vector2 push) {
    if (push.x != 0.0f && push.y != 0.0f) {
        if (std::fabs(push.x) > std::fabs(push.y)) {
            // Resolved vertically: a landing only if we were above the tile's top before.
            onGround = groundCheckY <= static_cast<float>(tileRect.top);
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
