// The in-game pause menu.
#pragma once

// Draws the whole menu onto the window with the current highlight.
void DrawPauseMenu();
