// The title menu, the attract animation and the story.
#pragma once

#include <cstdint>

// The figure that crosses the black screen when the title is left alone.
struct AttractSpriteRecord {
    int32_t x = -96, y = 96;
    int32_t dx = 64;
    int32_t passes = 0;
};
extern AttractSpriteRecord AttractSprite;

// Ticks of the story since it started.
extern int32_t StoryCounter;

// TitlePhase: the opening pictures, the menu, the attract animation.
void TitleTick();

// StoryPhase: one step of the scrolling story (every 100 ms).
void StoryTick();

// Draws the title menu with the current highlight onto the window.
void DrawTitleMenu();

// Starts a new game at the story. Called by the title menu's first item.
void NewGame();
