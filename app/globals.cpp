// Every global object of the game, in the order in which it must be built (and, reversed, torn down).
#include "app/globals.h"

#include <cmath>

#include "gameplay/fan.h"

// Fan geometry comes first: nothing may build a fan before these exist.
const double FAN_CORNER_ANGLE = std::atan(30.0 / 500.0);
const double FAN_CORNER_RADIUS = std::sqrt(500.0 * 500.0 + 30.0 * 30.0);

std::vector<Level> levels;
CountdownTimer gameTimer(0);
Score score;
Button startButton(D3DXVECTOR3(0, 0, 0), STATE_PLAYING);
Button exitButton(D3DXVECTOR3(0, 0, 0), STATE_QUIT);
Button resumeButton(D3DXVECTOR3(0, 0, 0), STATE_PLAYING);
Button restartButton(D3DXVECTOR3(0, 0, 0), STATE_RESTART);
Button pauseExitButton(D3DXVECTOR3(0, 0, 0), STATE_QUIT);
Menu mainMenu(D3DXVECTOR3(0, 0, 0));
Menu pauseMenu(D3DXVECTOR3(0, 0, 0));
CountdownTimer endScreenTimer(END_SCREEN_SECONDS);
TextLabel endMessage;

bool running = false;
bool levelLoaded = false;
GameState gameState = STATE_MAIN_MENU;
std::int16_t currentLevel = 0;
bool aimingFan = false;
KeyboardState keys{};
KeyboardState previousKeys{};
RECT endMessageRect{};
std::array<IDirect3DTexture9*, 4> levelTextures{};
IDirect3D9* direct3D = nullptr;
IDirect3DDevice9* device = nullptr;
IDirectInput8A* directInput = nullptr;
IDirectInputDevice8A* keyboard = nullptr;

std::string mapsPath;
