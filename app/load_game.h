// Start-up loading of the shared assets and game objects, and the level changes of the main loop.
#pragma once

// False, after saying why, when the map file cannot be read at all; warns of levels that cannot be
// played.
bool CheckMapFile();

// Loads the shared images, fills the menus, builds the levels and makes the fonts.
void LoadGame();

// The load step: the current level's resources and map, and a fresh level countdown.
void LoadCurrentLevel();

// The level-finished step: books the points, unloads the level and moves on; after the last level,
// the end screen.
void FinishCurrentLevel();

// Puts the game back where start-up leaves it, in the main menu with no level loaded; a new game
// after the end screen starts from here, and so does every shell test.
void ResetGame();
