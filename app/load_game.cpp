// Start-up loading of the shared assets and game objects, and the level changes of the main loop.
#include "app/load_game.h"

#include <string>

#include "app/globals.h"
#include "platform/assets.h"

namespace {

std::string Asset(const char* name) {
    return platform::AssetPath(name);
}

void InitButton(Button& button, IDirect3DDevice9* device, const char* unselected, const char* selected) {
    button.Init(device, Asset(unselected).c_str(), Asset(selected).c_str());
}

}  // namespace

void LoadGame(IDirect3DDevice9* device) {
    levelTextures.fill(nullptr);
    Level temp;
    running = true;
    levelLoaded = false;
    gameState = STATE_MAIN_MENU;

    mainMenu.Init(device, Asset("menuBackground.png").c_str());
    mainMenu.buttons.push_back(startButton);
    mainMenu.buttons.push_back(exitButton);
    InitButton(mainMenu.buttons[0], device, "Start_Unselected.png", "Red_Start_Selected.png");
    InitButton(mainMenu.buttons[1], device, "Exit_Unselected.png", "Exit_Selected.png");

    pauseMenu.Init(device, nullptr);
    pauseMenu.buttons.push_back(resumeButton);
    pauseMenu.buttons.push_back(restartButton);
    pauseMenu.buttons.push_back(pauseExitButton);
    InitButton(pauseMenu.buttons[0], device, "PauseMenu/Resume_Unselected.png",
               "PauseMenu/Resume_Selected.png");
    InitButton(pauseMenu.buttons[1], device, "PauseMenu/Restart_Unselected.png",
               "PauseMenu/Restart_Selected.png");
    InitButton(pauseMenu.buttons[2], device, "PauseMenu/Exit_Unselected.png", "PauseMenu/Exit_Selected.png");

    D3DXCreateTextureFromFileA(device, Asset("Flag.png").c_str(), &levelTextures[TEXTURE_FLAG]);
    D3DXCreateTextureFromFileA(device, Asset("tile.png").c_str(), &levelTextures[TEXTURE_TILE]);
    D3DXCreateTextureFromFileA(device, Asset("background.png").c_str(), &levelTextures[TEXTURE_BACKGROUND]);
    D3DXCreateTextureFromFileA(device, Asset("Fan.png").c_str(), &levelTextures[TEXTURE_FAN]);

    temp.SetTextures(levelTextures);
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        levels.push_back(temp);
    }
    currentLevel = 0;

    gameTimer.CreateFont(device);
    score.CreateFont(device);
    endMessage.CreateFont(device);

    endMessageRect = RECT{100, 50, 1000, 600};
}

void LoadCurrentLevel() {
    Level& level = levels[currentLevel];
    level.CreateResources(device);
    level.LoadMap(mapsPath, currentLevel);
    gameTimer.Reset(LEVEL_SECONDS);
    levelLoaded = true;
}

void FinishCurrentLevel() {
    score.AddLevelPoints(1, gameTimer.GetSeconds(), 3);
    levels[currentLevel].Unload();
    currentLevel = static_cast<std::int16_t>(currentLevel + 1);
    levelLoaded = false;
    if (currentLevel == LEVEL_COUNT) {
        currentLevel = 0;
        gameState = STATE_END_SCREEN;
        levelLoaded = true;
    }
}

// A new game after the end screen plays like the first: each level gets its textures back and
// loses the fans and the player's run of the last game, no fan waits for its aim, the end screen
// will last its full time again, and the first level is loaded in the next pass while the main
// menu shows, just as at start-up.
void PrepareNewGame() {
    for (Level& level : levels) {
        level.SetTextures(levelTextures);
        level.Reset(gameTimer);
    }
    aimingFan = false;
    endScreenTimer.Reset(END_SCREEN_SECONDS);
    currentLevel = 0;
    levelLoaded = false;
}
