// Sound effects and music, driven through media command strings.
#pragma once

#include <string_view>

constexpr int EffectCount = 19;
constexpr int TuneCount = 8;

// Starts effect `index` ("P": returns at once) or plays it to its end ("W": the game stands
// still meanwhile). Every call first rewinds all the effects that stay open.
void PlayEffect(int index, const char* mode);

// "O" opens tune `index` (closing the open one), "P" rewinds and plays it, "S" rewinds it (which
// stops it), "C" closes it. `index` is used by "O" only.
void PlayMusic(int index, const char* command);

// Opens the twelve effects that stay open for the whole run. Called on the first paint and by
// the retry rule of SendMediaCommand.
void OpenEffects();

// Sends one command; a failure with code 275 (file not found) closes everything, reopens the
// effects and sends the command once more. Every other failure is ignored.
void SendMediaCommand(std::string_view command);

// The wait cursor while on, the arrow when off.
void SetBusyCursor(bool on);
