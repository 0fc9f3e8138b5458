// Start-up loading of the shared assets and game objects, and the level changes of the main loop.
#include "app/load_game.h"

#include <algorithm>
#include <string>

#include <cstdio>

#include "app/asset_directory.h"
#include "app/globals.h"
#include "level/map_file.h"

namespace {

std::string Asset(const char* name) {
    return AssetPath(name);
}

void InitButton(Button& button, const char* unselected, const char* selected) {
    button.Init(Asset(unselected), Asset(selected));
}

// The menu shows its first button, lit by its next update, as on the first visit.
void ResetSelection(Menu& menu) {
    menu.selectedIndex = 0;
    for (Button& button : menu.buttons) {
        button.selected = false;
    }
}

}  // namespace

// The map file is read again at every level load; here it is only judged. One that cannot be
// read at all (or holds nothing) is an installation fault; a level that cannot be played is
// worth a warning, and the game plays what there is.
bool CheckMapFile() {
    std::string text;
    std::string error;
    if (ReadMapFile(mapsPath, text, error) && text.empty()) {
        error = "is empty";
    }
    const int levelsInFile = CountLevels(text);
    levelCount = std::min(levelsInFile, MAX_LEVELS);
    if (error.empty() && levelCount == 0) {
        error = "holds only empty lines";
    }
    if (!error.empty()) {
        platform::ShowError("driftle", mapsPath + " " + error + ": the game has no levels to play");
        return false;
    }
    for (const LevelProblem& problem : CheckLevels(text)) {
        std::fprintf(stderr, "driftle: warning: %s: %s\n", mapsPath.c_str(),
                     DescribeProblem(problem).c_str());
    }
    return true;
}

void LoadGame() {
    Level temp;
    running = true;
    levelLoaded = false;
    gameState = STATE_MAIN_MENU;

    mainMenu.Init(Asset("menuBackground.png"));
    mainMenu.buttons.push_back(startButton);
    mainMenu.buttons.push_back(exitButton);
    InitButton(mainMenu.buttons[0], "Start_Unselected.png", "Red_Start_Selected.png");
    InitButton(mainMenu.buttons[1], "Exit_Unselected.png", "Exit_Selected.png");

    // The pause menu has no background: the paused level shows behind its buttons.
    pauseMenu.Init("");
    pauseMenu.buttons.push_back(resumeButton);
    pauseMenu.buttons.push_back(restartButton);
    pauseMenu.buttons.push_back(pauseExitButton);
    InitButton(pauseMenu.buttons[0], "PauseMenu/Resume_Unselected.png", "PauseMenu/Resume_Selected.png");
    InitButton(pauseMenu.buttons[1], "PauseMenu/Restart_Unselected.png", "PauseMenu/Restart_Selected.png");
    InitButton(pauseMenu.buttons[2], "PauseMenu/Exit_Unselected.png", "PauseMenu/Exit_Selected.png");

    levelTextures[TEXTURE_FLAG] = platform::LoadImage(Asset("Flag.png"));
    levelTextures[TEXTURE_TILE] = platform::LoadImage(Asset("tile.png"));
    levelTextures[TEXTURE_BACKGROUND] = platform::LoadImage(Asset("background.png"));
    levelTextures[TEXTURE_FAN] = platform::LoadImage(Asset("Fan.png"));

    temp.SetTextures(levelTextures);
    for (int i = 0; i < levelCount; ++i) {
        levels.push_back(temp);
    }
    currentLevel = firstLevel;

    gameTimer.CreateFont();
    score.CreateFont();
    endMessage.CreateFont();

    endMessageRect = Rect{100, 50, 1000, 600};
}

void LoadCurrentLevel() {
    Level& level = levels[currentLevel];
    level.CreateResources(Asset("player.png"));
    level.LoadMap(mapsPath, currentLevel);
    gameTimer.Reset(LEVEL_SECONDS);
    levelLoaded = true;
}

void FinishCurrentLevel() {
    score.AddLevelPoints(1, gameTimer.GetSeconds(), 3);
    levels[currentLevel].Unload();
    currentLevel = static_cast<std::int16_t>(currentLevel + 1);
    levelLoaded = false;
    if (currentLevel == levelCount) {
        currentLevel = firstLevel;
        gameState = STATE_END_SCREEN;
        levelLoaded = true;
    }
}

// A new game plays like the first: every level unloaded, with its textures back and without the
// fans and the player of the last game, no fan waiting for its aim, both menus on their
// first button, the end screen good for its full time again, and the first level loaded in the
// next pass while the main menu shows. The score keeps its text: it is only drawn on the end
// screen, which the next finished level rewrites.
void ResetGame() {
    running = true;
    gameState = STATE_MAIN_MENU;
    for (Level& level : levels) {
        level.Unload();
        level.SetTextures(levelTextures);
        level.player = Player();  // its jump and landing state too; the load step gives it its image
        level.Reset(gameTimer);
    }
    aimingFan = false;
    ResetSelection(mainMenu);
    ResetSelection(pauseMenu);
    endScreenTimer.Reset(END_SCREEN_SECONDS);
    currentLevel = firstLevel;
    levelLoaded = false;
}
