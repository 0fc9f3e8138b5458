// The game's pass: its window event, the load step, one switch on the state for the update and one
// for the frame, and the level changes between levels.
#include "game/game.h"

#include <algorithm>
#include <cstdio>

#include "game/asset_directory.h"
#include "level/map_file.h"

namespace {

constexpr const char* MENU_BACKGROUND = "menuBackground.png";

void InitButton(Button& button, const char* unselected, const char* selected) {
    button.Init(AssetPath(unselected), AssetPath(selected));
}

// The menu shows its first button, lit by its next update, as on the first visit.
void ResetSelection(Menu& menu) {
    menu.selectedIndex = 0;
    for (Button& button : menu.buttons) {
        button.selected = false;
    }
}

// Every problem the checker finds in a level file, on standard error.
void WarnOfProblems(const std::string& path, const LevelPack& pack) {
    for (const LevelProblem& problem : CheckLevels(pack)) {
        std::fprintf(stderr, "driftle: warning: %s: %s\n", path.c_str(), DescribeProblem(problem).c_str());
    }
}

}  // namespace

// The map file is read again at every level load; here it is only judged. One that cannot be
// read at all (or holds nothing) is an installation fault; a level that cannot be played is
// worth a warning, and the game plays what there is.
bool Game::CheckMapFile() {
    LevelPack pack;
    std::string error;
    if (mapsText) {
        pack = LevelPack::FromText(*mapsText);
    } else if (ReadLevelPack(mapsPath, pack, error) && pack.lines.empty()) {
        error = "is empty";
    }
    const int levelsInFile = pack.Count();
    levelCount = std::min(levelsInFile, MAX_LEVELS);
    if (error.empty() && levelCount == 0) {
        error = "holds only empty lines";
    }
    if (!error.empty()) {
        platform::ShowError("driftle", mapsPath + " " + error + ": the game has no levels to play");
        return false;
    }
    WarnOfProblems(mapsPath, pack);
    return true;
}

bool Game::UsePack(const std::string& path, std::int16_t first, std::string& error) {
    LevelPack pack;
    if (!ReadLevelPack(path, pack, error)) {
        error = path + " " + error;
        return false;
    }
    const int count = std::min(pack.Count(), MAX_LEVELS);
    if (first < 0 || first >= count) {
        error = path + " has no level " + std::to_string(first + 1);
        return false;
    }
    WarnOfProblems(path, pack);
    ResetGame();
    mapsPath = path;
    mapsText.reset();
    levelCount = count;
    firstLevel = first;
    currentLevel = first;
    Level temp;
    temp.SetTextures(levelTextures);
    levels.assign(static_cast<std::size_t>(count), temp);
    return true;
}

void Game::LoadGame() {
    Level temp;
    running = true;
    levelLoaded = false;
    gameState = STATE_MAIN_MENU;

    mainMenu.Init(AssetPath(MENU_BACKGROUND));
    menuBackgroundHeld = true;
    mainMenu.buttons.push_back(startButton);
    mainMenu.buttons.push_back(exitButton);
    InitButton(mainMenu.buttons[0], "Start_Unselected.png", "Red_Start_Selected.png");
    InitButton(mainMenu.buttons[1], "Exit_Unselected.png", "Exit_Selected.png");

    // The pause menu has no background: the paused level shows behind its buttons.
    pauseMenu.Init("");
    pauseMenu.buttons.push_back(resumeButton);
    pauseMenu.buttons.push_back(restartButton);
    pauseMenu.buttons.push_back(pauseExitButton);
    playResourcesLoaded = false;

    levelTextures = LoadLevelImages();

    temp.SetTextures(levelTextures);
    for (int i = 0; i < levelCount; ++i) {
        levels.push_back(temp);
    }
    currentLevel = firstLevel;

    endMessageRect = Rect{100, 50, 1000, 600};
}

void Game::LoadPlayResources() {
    if (playResourcesLoaded) {
        return;
    }
    playResourcesLoaded = true;
    InitButton(pauseMenu.buttons[0], "PauseMenu/Resume_Unselected.png", "PauseMenu/Resume_Selected.png");
    InitButton(pauseMenu.buttons[1], "PauseMenu/Restart_Unselected.png", "PauseMenu/Restart_Selected.png");
    InitButton(pauseMenu.buttons[2], "PauseMenu/Exit_Unselected.png", "PauseMenu/Exit_Selected.png");
    gameTimer.CreateFont();
    score.CreateFont();
    endMessage.CreateFont();
    stripFont = platform::OpenFont("Arial", 20, true);
    largeFont = platform::OpenFont("Arial", 44, true);
}

void Game::HoldMenuBackground(bool shown) {
    if (shown == menuBackgroundHeld) {
        return;
    }
    menuBackgroundHeld = shown;
    mainMenu.background = shown ? platform::LoadImage(AssetPath(MENU_BACKGROUND)) : platform::Image();
}

void Game::Pass(const platform::PassInput& input, const std::function<void()>& drawOver) {
    BeforeFrame(input);
    // What another screen draws over the game may change anything: such a frame is always drawn.
    ShowFrame(
        drawOver ? FramePicture::Moving() : Picture(), BLACK, [this, &drawOver] { Draw(drawOver); },
        shownFrame);
    AfterFrame();
}

void Game::PassUnseen(const platform::PassInput& input) {
    BeforeFrame(input);
    AfterFrame();
}

void Game::BeforeFrame(const platform::PassInput& input) {
    pointer = input.pointer;
    clickedThisPass_ = input.click.has_value();
    HandleEvent(input);
    if (!levelLoaded) {
        LoadCurrentLevel();
    }
    UpdateFrame(input);
    if (gameState != STATE_MAIN_MENU && gameState != STATE_QUIT) {
        LoadPlayResources();
    }
    HoldMenuBackground(gameState == STATE_MAIN_MENU);
}

void Game::AfterFrame() {
    if (CurrentLevel().IsFinished()) {
        FinishCurrentLevel();
    }
}

void Game::HandleEvent(const platform::PassInput& input) {
    // A signal that asks the game to end is a close request here, as it has always been.
    if (input.close || input.terminate) {
        platform::CloseWindow();
        running = false;
    }
    // A player who turns to another window finds the game waiting, as Escape would leave it.
    if (input.focusLost && gameState == STATE_PLAYING && pauseOnFocusLoss) {
        gameState = STATE_PAUSED;
    }
    if (input.click && currentLevel >= 0 && static_cast<std::size_t>(currentLevel) < levels.size()) {
        std::vector<Fan>& fans = CurrentLevel().placedFans;
        if (aimingFan) {
            AimFan(fans, aimingFan, input.click->x, input.click->y);
        } else {
            PlaceFan(fans, aimingFan, input.click->x, input.click->y);
        }
    }
}

void Game::UpdateFrame(const platform::PassInput& input) {
    previousKeys = keys;
    // The keyboard through the bindings, and a pad that walks and jumps in a level and chooses in
    // the menus.
    const bool walking = gameState == STATE_PLAYING || gameState == STATE_RESTART;
    keys = keyReader.Pass(input, walking ? PadKeys::Layout::Walking : PadKeys::Layout::Menus);
    // A pass that closed the window has no keys: there is no window in front.
    if (input.close || input.terminate) {
        keys.Clear();
    }
    switch (gameState) {
        case STATE_MAIN_MENU:
            mainMenu.Update(keys, previousKeys, gameState);
            break;
        case STATE_PLAYING:
            UpdatePlaying();
            break;
        case STATE_PAUSED:
            if (IsKeyPressed(keys, previousKeys, KEY_ESCAPE)) {
                gameState = STATE_PLAYING;
            }
            pauseMenu.Update(keys, previousKeys, gameState);
            break;
        case STATE_RESTART:
            CurrentLevel().Reset(gameTimer);
            levelPasses = 0;
            ++levelAttempt;
            gameState = STATE_PLAYING;
            break;
        case STATE_END_SCREEN:
            UpdateEndScreen();
            break;
        case STATE_QUIT:
            running = false;
            break;
    }
}

void Game::UpdatePlaying() {
    if (gameTimer.GetSeconds() <= 0) {
        gameState = STATE_RESTART;
    }
    if (IsKeyPressed(keys, previousKeys, KEY_ESCAPE)) {
        gameState = STATE_PAUSED;
    }
    CurrentLevel().Update(keys);
    ++levelPasses;
    gameTimer.Update();
}

void Game::UpdateEndScreen() {
    endMessage.SetText(END_MESSAGE, endMessageRect);
    endScreenTimer.Update();
    if (endScreenTimer.GetSeconds() <= 0) {
        ResetGame();  // back to the main menu, ready for a game like the first
    }
}

FramePicture Game::Picture() const {
    // A click (a fan placed in the level behind the pause menu) may change anything.
    std::optional<StillPicture> still = clickedThisPass_ ? std::nullopt : Still();
    return still ? FramePicture::Still(std::move(*still)) : FramePicture::Moving();
}

std::optional<StillPicture> Game::Still() const {
    StillPicture still;
    still.state = gameState;
    const Menu* menu = nullptr;
    switch (gameState) {
        case STATE_MAIN_MENU:
            menu = &mainMenu;
            break;
        case STATE_PAUSED: {
            menu = &pauseMenu;
            const Level& level = CurrentLevel();
            still.level = currentLevel;
            still.fans = level.placedFans.size();
            still.aimingFan = aimingFan;
            still.timer = gameTimer.text;
            still.packName = info.packName;
            if (static_cast<std::size_t>(currentLevel) < info.levels.size()) {
                still.levelInfo = info.levels[static_cast<std::size_t>(currentLevel)];
            }
            still.ghost = GhostPlace();
            still.columnsShown = info.columnsShown;
            if (aimingFan) {
                still.pointer = pointer;
            }
            still.banner = info.bannerPasses > 0 ? info.banner : std::string();
            break;
        }
        case STATE_END_SCREEN:
            still.score = score.text;
            still.endText = endMessage.text;
            still.results = results.size();
            break;
        case STATE_RESTART:
        case STATE_QUIT:
            break;
        case STATE_PLAYING:
            return std::nullopt;
    }
    if (menu != nullptr) {
        still.selected = menu->selectedIndex;
        for (const Button& button : menu->buttons) {
            still.lit.push_back(button.selected);
        }
    }
    return still;
}

void Game::Draw(const std::function<void()>& drawOver) const {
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
            DrawEndTable();
            break;
        case STATE_RESTART:
        case STATE_QUIT:
            break;
    }
    if (drawOver) {
        drawOver();
    }
}

void Game::RenderLevelAndTimer() const {
    CurrentLevel().Render();
    DrawColumns();
    DrawAimPreview();
    DrawGhost();
    gameTimer.Render();
    DrawStrip();
    DrawBanner();
}

void Game::LoadCurrentLevel() {
    Level& level = CurrentLevel();
    level.CreateResources(AssetPath("player.png"));
    if (mapsText) {
        level.LoadMapText(*mapsText, currentLevel);
    } else {
        level.LoadMap(mapsPath, currentLevel);
    }
    gameTimer.Reset(LEVEL_SECONDS);
    levelLoaded = true;
    levelPasses = 0;
    ++levelAttempt;
}

void Game::FinishCurrentLevel() {
    score.AddLevelPoints(1, gameTimer.GetSeconds(), 3);
    results.push_back(LevelResult{currentLevel, levelPasses, gameTimer.GetSeconds(), score.points,
                                  static_cast<int>(CurrentLevel().placedFans.size())});
    CurrentLevel().Unload();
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
void Game::ResetGame() {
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
    results.clear();
}
