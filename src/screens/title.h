// The title menu, the attract animation and the story.
#pragma once

// TitlePhase and StoryPhase handlers.
void TitleTick();
void StoryTick();

// Draws the title menu with the current highlight onto the window.
void DrawTitleMenu();

// Starts a new game at the story.
void NewGame();
