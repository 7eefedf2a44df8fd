// The one saved game, "SaveData.txt".
#pragma once

// Writes the saved game from the current one.
void SaveGame();

// Reads the file into the saved values (used by the pause menu and LoadGame).
void ReadSaveFile();

// Restores the saved game and starts its day.
void LoadGame();
