// Input routing of the game view: key-down and key-up with virtual-key codes, the accelerator
// commands, the mouse. During play keys only set held-key flags; on the other screens they act
// at once. Called by the backends (through plat::ViewHandlers) when a message arrives.
#pragma once

// Code that OnEscape sends to the key-down handler for Esc on screens other than play and the
// pause menu. It is not a key.
constexpr int EscapeKeyCode = 255;

void OnKeyDown(int code);
void OnKeyUp(int code);
void OnCommand(int id);
void OnEscape();
void OnMouseMove(int x, int y);
void OnLeftButton(int x, int y);
void OnRightButton(int x, int y);
