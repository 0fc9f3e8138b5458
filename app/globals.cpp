// Every global object of the game, in the order in which it must be built (and, reversed, torn down).
#include "app/globals.h"

#include <cmath>

#include "gameplay/fan.h"

// Holds the state that start-up, the main loop and the level changes share. The values here stand
// only until CheckMapFile sets levelCount and LoadGame fills the menus, levels and textures.
std::vector<Level> levels;
CountdownTimer gameTimer(0);
Score score;
// LoadGame copies these buttons into the menus and gives the images to the copies, so changing one
// here later reaches no menu.
Button startButton(Vector3(0, 0, 0), STATE_PLAYING);
Button exitButton(Vector3(0, 0, 0), STATE_QUIT);
Button resumeButton(Vector3(0, 0, 0), STATE_PLAYING);
Button restartButton(Vector3(0, 0, 0), STATE_RESTART);
Button pauseExitButton(Vector3(0, 0, 0), STATE_QUIT);
Menu mainMenu(Vector3(0, 0, 0));
Menu pauseMenu(Vector3(0, 0, 0));
CountdownTimer endScreenTimer(END_SCREEN_SECONDS);
TextLabel endMessage;

bool running = false;
bool levelLoaded = false;
GameState gameState = STATE_MAIN_MENU;
std::int16_t currentLevel = 0;
bool aimingFan = false;
KeyboardState keys{};
KeyboardState previousKeys{};
Rect endMessageRect{};
std::array<platform::Image, 4> levelTextures{};

std::string mapsPath;
RendererChoice rendererChoice = RendererChoice::Automatic;
int levelCount = 0;
bool startFullscreen = false;
bool integerScale = false;
bool pauseOnFocusLoss = true;
std::int16_t firstLevel = 0;
