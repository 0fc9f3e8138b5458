// The game's pass: its window event, the load step, one switch on the state for the update and one
// for the frame, and the level changes between levels.
#include "game/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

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
    if (mapsText_) {
        pack = LevelPack::FromText(*mapsText_);
    } else if (ReadLevelPack(mapsPath, pack, error) && pack.lines.empty()) {
        error = "is empty";
    }
    const int levelsInFile = pack.Count();
    levelCount_ = std::min(levelsInFile, MAX_LEVELS);
    if (error.empty() && levelCount_ == 0) {
        error = "holds only empty lines";
    }
    if (!error.empty()) {
        platform::ShowError("driftle", mapsPath + " " + error + ": the game has no levels to play");
        return false;
    }
    WarnOfProblems(mapsPath, pack);
    return true;
}

void Game::UseOneLevel(std::string levelText) {
    mapsText_ = std::move(levelText);
    levelCount_ = 1;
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
    mapsText_.reset();
    levelCount_ = count;
    firstLevel = first;
    currentLevel_ = first;
    Level temp;
    temp.SetTextures(levelTextures_);
    levels_.assign(static_cast<std::size_t>(count), temp);
    return true;
}

void Game::StartPlaying() {
    gameState_ = STATE_PLAYING;
    events_.menuConfirmed = true;
}

void Game::BeginInPlay() {
    gameState_ = STATE_PLAYING;
}

void Game::EndRun() {
    running_ = false;
}

void Game::HoldKeys(const KeySet& held) {
    keys_ |= held;
}

// 1030: the main menu offers Exit everywhere, and in the browser it leaves a black page that says
// to reload. Mended: a browser page is left by closing it, so its menu offers no Exit.
bool Game::ExitOffered() const {
    return rules_ == RuleSet::Rules1030 || platform::ProgramMayEnd();
}

void Game::UseRules(RuleSet rules) {
    const bool changed = rules != rules_;
    rules_ = rules;
    // Chosen again between games (the settings' choice, a pack picked), the menus follow.
    if (changed && !pauseMenu_.buttons.empty()) {
        FitMenusToRules();
    }
}

void Game::FitMenusToRules() {
    const bool exitShown = mainMenu_.buttons.size() > 1;
    if (ExitOffered() && !exitShown) {
        mainMenu_.buttons.push_back(exitButton_);
        InitButton(mainMenu_.buttons[1], "Exit_Unselected.png", "Exit_Selected.png");
    } else if (!ExitOffered() && exitShown) {
        mainMenu_.buttons.pop_back();
        ResetSelection(mainMenu_);
    }
    // 1030: the pause menu's third button ends the whole game, so the only way back to the main
    // menu (and the level select) is to start it again. Mended: it leads to the main menu, whose
    // Exit still ends the game.
    pauseMenu_.buttons[2].action = rules_ == RuleSet::Mended ? STATE_MAIN_MENU : STATE_QUIT;
    if (playResourcesLoaded_) {
        InitPauseMenuThirdButton();
    }
}

void Game::InitPauseMenuThirdButton() {
    if (rules_ == RuleSet::Mended) {
        InitButton(pauseMenu_.buttons[2], "PauseMenu/MainMenu_Unselected.png",
                   "PauseMenu/MainMenu_Selected.png");
    } else {
        InitButton(pauseMenu_.buttons[2], "PauseMenu/Exit_Unselected.png", "PauseMenu/Exit_Selected.png");
    }
}

void Game::LoadGame() {
    Level temp;
    running_ = true;
    levelLoaded_ = false;
    gameState_ = STATE_MAIN_MENU;

    mainMenu_.Init(AssetPath(MENU_BACKGROUND));
    mainMenu_.buttons.push_back(startButton_);
    InitButton(mainMenu_.buttons[0], "Start_Unselected.png", "Red_Start_Selected.png");

    // The pause menu has no background: the paused level shows behind its buttons.
    pauseMenu_.Init("");
    pauseMenu_.buttons.push_back(resumeButton_);
    pauseMenu_.buttons.push_back(restartButton_);
    pauseMenu_.buttons.push_back(pauseExitButton_);
    playResourcesLoaded_ = false;
    FitMenusToRules();

    // Pointed at before they are loaded: the levels draw them once they are.
    temp.SetTextures(levelTextures_);
    for (int i = 0; i < levelCount_; ++i) {
        levels_.push_back(temp);
    }
    currentLevel_ = firstLevel;

    endMessageRect_ = Rect{100, 50, 1000, 600};
}

void Game::LoadPlayResources() {
    if (playResourcesLoaded_) {
        return;
    }
    playResourcesLoaded_ = true;
    InitButton(pauseMenu_.buttons[0], "PauseMenu/Resume_Unselected.png", "PauseMenu/Resume_Selected.png");
    InitButton(pauseMenu_.buttons[1], "PauseMenu/Restart_Unselected.png", "PauseMenu/Restart_Selected.png");
    InitPauseMenuThirdButton();
    gameTimer_.CreateFont();
    score_.CreateFont();
    endMessage_.CreateFont();
    stripFont_ = platform::OpenFont("Arial", 20, true);
    largeFont_ = platform::OpenFont("Arial", 44, true);
    for (const std::size_t texture : {TEXTURE_FLAG, TEXTURE_TILE, TEXTURE_FAN}) {
        levelTextures_[texture] = LoadLevelImage(texture);
    }
}

void Game::HoldBackgrounds() {
    const bool menu = gameState_ == STATE_MAIN_MENU;
    platform::Image& levelBackground = levelTextures_[TEXTURE_BACKGROUND];
    if (menu) {
        platform::SparePixels(levelBackground);
        return;
    }
    platform::SparePixels(mainMenu_.background);
    for (const Button& button : mainMenu_.buttons) {
        platform::SparePixels(button.selectedTexture);
        platform::SparePixels(button.unselectedTexture);
    }
    // Loaded as play first begins; a level's still picture gives it back once drawn into it.
    if (gameState_ != STATE_QUIT && levelBackground.Empty()) {
        levelBackground = LoadLevelImage(TEXTURE_BACKGROUND);
    }
}

PassEvents Game::Pass(const platform::PassInput& input, const std::function<void()>& drawOver) {
    BeforeFrame(input);
    // What another screen draws over the game may change anything: such a frame is always drawn.
    ShowFrame(
        drawOver ? FramePicture::Moving() : Picture(), BLACK, [this, &drawOver] { Draw(drawOver); },
        shownFrame_);
    return AfterFrame();
}

PassEvents Game::PassUnseen(const platform::PassInput& input) {
    BeforeFrame(input);
    return AfterFrame();
}

void Game::BeforeFrame(const platform::PassInput& input) {
    pointer_ = input.pointer;
    clickedThisPass_ = input.click.has_value();
    HandleEvent(input);
    if (!levelLoaded_) {
        LoadCurrentLevel();
    }
    UpdateFrame(input);
    HoldBackgrounds();
    if (gameState_ != STATE_QUIT && (gameState_ != STATE_MAIN_MENU || frameShown_)) {
        LoadPlayResources();
    }
}

PassEvents Game::AfterFrame() {
    frameShown_ = true;
    if (CurrentLevel().IsFinished()) {
        FinishCurrentLevel();
    }
    // Told whoever runs the game, with progress or without (a replay), once nothing of the pass
    // can take the time out back.
    if (events_.timeOut) {
        timeUpPasses_ = TIME_UP_PASSES;
    }
    return std::exchange(events_, PassEvents{});
}

void Game::HandleEvent(const platform::PassInput& input) {
    // A signal that asks the game to end is a close request here, as it has always been.
    if (input.close || input.terminate) {
        platform::CloseWindow();
        running_ = false;
    }
    // A player who turns to another window finds the game waiting, as Escape would leave it.
    if (input.focusLost && gameState_ == STATE_PLAYING && pauseOnFocusLoss) {
        gameState_ = STATE_PAUSED;
        events_.paused = true;
    }
    // 1030: a click places or aims a fan whatever the state, so a click on a menu's button puts a
    // fan into the level behind it. Mended: only in play, once the level is loaded (the menus take
    // the click instead).
    const bool inPlay = gameState_ == STATE_PLAYING && levelLoaded_;
    if (input.click && (rules_ == RuleSet::Rules1030 || inPlay) && currentLevel_ >= 0 &&
        static_cast<std::size_t>(currentLevel_) < levels_.size()) {
        std::vector<Fan>& fans = PlayedLevel().placedFans;
        if (aimingFan_) {
            if (AimFan(fans, aimingFan_, input.click->x, input.click->y)) {
                const Vector2 push = fans.back().direction;
                events_.fanAimed = std::sqrt(push.x * push.x + push.y * push.y);
            }
        } else {
            PlaceFan(fans, aimingFan_, input.click->x, input.click->y);
            events_.fanPlaced = true;
        }
    }
}

void Game::UpdateFrame(const platform::PassInput& input) {
    previousKeys_ = keys_;
    // The keyboard through the bindings, and a pad that walks and jumps in a level and chooses in
    // the menus.
    const bool walking = gameState_ == STATE_PLAYING || gameState_ == STATE_RESTART;
    keys_ = keyReader_.Pass(input, walking ? PadKeys::Layout::Walking : PadKeys::Layout::Menus);
    // A pass that closed the window has no keys: there is no window in front.
    if (input.close || input.terminate) {
        keys_.Clear();
    }
    switch (gameState_) {
        case STATE_MAIN_MENU: {
            const MenuStep step = MenuPass(mainMenu_, input);
            events_.menuMoved = step.moved && gameState_ == STATE_MAIN_MENU;
            events_.menuConfirmed = step.confirmed;
            break;
        }
        case STATE_PLAYING:
            UpdatePlaying();
            break;
        case STATE_PAUSED: {
            if (IsKeyPressed(keys_, previousKeys_, KEY_ESCAPE)) {
                gameState_ = STATE_PLAYING;
            }
            const MenuStep step = MenuPass(pauseMenu_, input);
            // Escape or Resume; a Restart or an Exit chosen as Escape goes takes its place.
            events_.resumed = gameState_ == STATE_PLAYING;
            events_.menuMoved = step.moved && gameState_ == STATE_PAUSED;
            events_.menuConfirmed = step.confirmed;
            // Mended only: the pause menu's third button leads back to the main menu, a new game.
            if (gameState_ == STATE_MAIN_MENU) {
                ResetGame();
            }
            break;
        }
        case STATE_RESTART:
            // 1030: a fan waiting for its aim outlives the restart, so the next click aims a fan
            // that is gone. Mended: the restart lets go of it with the level's fans.
            if (rules_ == RuleSet::Mended) {
                aimingFan_ = false;
            }
            PlayedLevel().Reset(gameTimer_);
            levelPasses_ = 0;
            gameState_ = STATE_PLAYING;
            events_.restarted = true;
            break;
        case STATE_END_SCREEN:
            UpdateEndScreen();
            break;
        case STATE_QUIT:
            running_ = false;
            break;
    }
}

MenuStep Game::MenuPass(Menu& menu, const platform::PassInput& input) {
    MenuStep step = menu.Update(keys_, previousKeys_, gameState_);
    // 1030: the menus know only the keys. Mended: a click on a button chooses it too, unless a
    // key chose one in the same pass.
    if (rules_ == RuleSet::Mended && input.click && !step.confirmed) {
        const MenuStep clicked = menu.Click(input.click->x, input.click->y, gameState_);
        step.confirmed = clicked.confirmed;
    }
    return step;
}

void Game::UpdatePlaying() {
    if (timeUpPasses_ > 0) {
        --timeUpPasses_;
    }
    if (gameTimer_.GetSeconds() <= 0) {
        gameState_ = STATE_RESTART;
        events_.timeOut = true;
    }
    // Escape on the pass the time runs out pauses: the restart waits for play.
    if (IsKeyPressed(keys_, previousKeys_, KEY_ESCAPE)) {
        gameState_ = STATE_PAUSED;
        events_.timeOut = false;
        events_.paused = true;
    }
    const LevelStep step = PlayedLevel().Update(keys_);
    events_.jumped = step.jumped;
    events_.landed = step.landed;
    ++levelPasses_;
    const bool ticked = gameTimer_.Update();
    const int seconds = gameTimer_.GetSeconds();
    events_.tick = ticked && seconds >= 1 && seconds <= TICKING_SECONDS;
}

void Game::UpdateEndScreen() {
    endMessage_.SetText(END_MESSAGE, endMessageRect_);
    endScreenTimer_.Update();
    if (endScreenTimer_.GetSeconds() <= 0) {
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
    still.state = gameState_;
    const Menu* menu = nullptr;
    switch (gameState_) {
        case STATE_MAIN_MENU:
            menu = &mainMenu_;
            break;
        case STATE_PAUSED: {
            menu = &pauseMenu_;
            const Level& level = CurrentLevel();
            still.level = currentLevel_;
            still.fans = level.placedFans.size();
            still.aimingFan = aimingFan_;
            still.timer = gameTimer_.text;
            still.packName = info_.packName;
            if (static_cast<std::size_t>(currentLevel_) < info_.levels.size()) {
                still.levelInfo = info_.levels[static_cast<std::size_t>(currentLevel_)];
            }
            still.ghost = GhostPlace();
            still.columnsShown = info_.columnsShown;
            still.speed = info_.speed;
            still.passableShown = info_.passableShown;
            if (aimingFan_) {
                still.pointer = pointer_;
            }
            still.banner = info_.banner;
            still.timeUp = TimeUpShown();
            still.pauseKeys = info_.pauseKeys;
            break;
        }
        case STATE_END_SCREEN:
            still.score = score_.text;
            still.endText = endMessage_.text;
            still.results = results_.size();
            still.banner = info_.banner;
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
    switch (gameState_) {
        case STATE_MAIN_MENU:
            mainMenu_.Render();
            break;
        case STATE_PLAYING:
            RenderLevelAndTimer();
            break;
        case STATE_PAUSED:
            RenderLevelAndTimer();
            DrawPause();
            pauseMenu_.Render();
            break;
        case STATE_END_SCREEN:
            DrawEndScreen();
            break;
        case STATE_RESTART:
        case STATE_QUIT:
            break;
    }
    if (drawOver) {
        drawOver();
    }
}

void Game::LoadCurrentLevel() {
    Level& level = PlayedLevel();
    level.CreateResources(AssetPath("player.png"));
    if (mapsText_) {
        level.LoadMapText(*mapsText_, currentLevel_);
    } else {
        level.LoadMap(mapsPath, currentLevel_);
    }
    gameTimer_.Reset(LEVEL_SECONDS);
    levelLoaded_ = true;
    levelPasses_ = 0;
    events_.levelLoaded = true;
}

void Game::FinishCurrentLevel() {
    score_.AddLevelPoints(1, gameTimer_.GetSeconds(), 3);
    results_.push_back(LevelResult{currentLevel_, levelPasses_, gameTimer_.GetSeconds(), score_.points,
                                   static_cast<int>(CurrentLevel().placedFans.size())});
    events_.cleared = results_.back();
    PlayedLevel().Unload();
    // 1030: a fan waiting for its aim is carried into the next level, whose first click aims it.
    // Mended: the next level starts with none waiting.
    if (rules_ == RuleSet::Mended) {
        aimingFan_ = false;
    }
    currentLevel_ = static_cast<std::int16_t>(currentLevel_ + 1);
    levelLoaded_ = false;
    timeUpPasses_ = 0;
    if (currentLevel_ == levelCount_) {
        currentLevel_ = firstLevel;
        gameState_ = STATE_END_SCREEN;
        levelLoaded_ = true;
        // The end screen takes the place of a pause or a time-out of the same pass.
        events_.paused = false;
        events_.timeOut = false;
        events_.endScreenShown = true;
    }
}

// A new game plays like the first: every level unloaded, with its textures back and without the
// fans and the player of the last game, no fan waiting for its aim, both menus on their
// first button, the end screen good for its full time again, and the first level loaded in the
// next pass while the main menu shows. The score keeps its text: it is only drawn on the end
// screen, which the next finished level rewrites.
void Game::ResetGame() {
    running_ = true;
    gameState_ = STATE_MAIN_MENU;
    for (Level& level : levels_) {
        level.Unload();
        level.SetTextures(levelTextures_);
        level.player = Player();  // its jump and landing state too; the load step gives it its image
        level.Reset(gameTimer_);
    }
    aimingFan_ = false;
    ResetSelection(mainMenu_);
    ResetSelection(pauseMenu_);
    endScreenTimer_.Reset(END_SCREEN_SECONDS);
    currentLevel_ = firstLevel;
    levelLoaded_ = false;
    results_.clear();
    timeUpPasses_ = 0;
    events_.backToMainMenu = true;
}
