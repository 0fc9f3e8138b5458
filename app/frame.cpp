// One frame's update and render, each one switch on the game state.
#include "app/frame.h"

#include "app/globals.h"
#include "app/load_game.h"
#include "platform/platform.h"

namespace {

// Compares this frame's keys with the last frame's, so it is only meaningful after UpdateFrame has
// refreshed both sets.
bool EscapePressed() {
    return IsKeyPressed(keys, previousKeys, KEY_ESCAPE);
}

void UpdatePlaying() {
    // The time is tested before this frame's tick, so a countdown that runs out below is acted on
    // in the next playing frame. Escape is tested later and wins over the restart; the expired
    // timer asks for it again after resuming.
    if (gameTimer.GetSeconds() <= 0) {
        gameState = STATE_RESTART;
    }
    if (EscapePressed()) {
        gameState = STATE_PAUSED;
    }
    // Runs even when the state has just changed above, because the new state is first acted on by
    // the next UpdateFrame.
    levels[currentLevel].Update(keys);
    gameTimer.Update();
}

void UpdateEndScreen() {
    endMessage.SetText(END_MESSAGE, endMessageRect);
    endScreenTimer.Update();
    if (endScreenTimer.GetSeconds() <= 0) {
        ResetGame();  // back to the main menu, ready for a game like the first
    }
}

void RenderLevelAndTimer() {
    levels[currentLevel].Render();
    gameTimer.Render();
}

}  // namespace

void UpdateFrame() {
    // Must come before ReadKeys overwrites keys, or both sets would match and no new press could
    // be told from a held key.
    previousKeys = keys;
    // A pad walks and jumps in a level and chooses in the menus.
    const bool walking = gameState == STATE_PLAYING || gameState == STATE_RESTART;
    platform::SetPadLayout(walking ? platform::PadLayout::Walking : platform::PadLayout::Menus);
    platform::ReadKeys(keys);
    switch (gameState) {
        case STATE_MAIN_MENU:
            mainMenu.RereadKeysAndUpdate(keys, previousKeys, gameState);
            break;
        case STATE_PLAYING:
            UpdatePlaying();
            break;
        case STATE_PAUSED:
            // The switch has already picked this case, so the pause menu still updates in the
            // frame Escape resumes play, and the level moves again from the next one.
            if (EscapePressed()) {
                gameState = STATE_PLAYING;
            }
            pauseMenu.RereadKeysAndUpdate(keys, previousKeys, gameState);
            break;
        case STATE_RESTART:
            levels[currentLevel].Reset(gameTimer);
            gameState = STATE_PLAYING;
            break;
        case STATE_END_SCREEN:
            UpdateEndScreen();
            break;
        case STATE_QUIT:
            running = false;
            break;
        default:
            break;
    }
}

void RenderFrame() {
    platform::BeginFrame(BLACK);
    switch (gameState) {
        case STATE_MAIN_MENU:
            mainMenu.Render();
            break;
        case STATE_PLAYING:
            RenderLevelAndTimer();
            break;
        case STATE_PAUSED:
            RenderLevelAndTimer();
            pauseMenu.Render();
            break;
        case STATE_END_SCREEN:
            score.Render();
            endMessage.Draw(GOLD);
            break;
        // Restart and quit have no picture of their own: such a frame is plain black.
        default:
            break;
    }
    platform::EndFrame();
}
