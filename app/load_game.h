// Start-up loading of the shared assets and game objects, and the level changes of the main loop.
#pragma once

#include "platform/d3d9.h"

// Loads the shared images, fills the menus, builds the three levels and makes the fonts.
void LoadGame(IDirect3DDevice9* device);

// The load step: the current level's resources and map, and a fresh level countdown.
void LoadCurrentLevel();

// The level-finished step: books the points, unloads the level and moves on; after the last level,
// the end screen.
void FinishCurrentLevel();

// Makes the game ready to be played again once the end screen is over.
void PrepareNewGame();
