// Game over, the explosion screen and continue.
#pragma once

#include <cstdint>

// The explosion screen's tick counter; a bomb that goes off sets it to 0 before the scene starts.
extern int32_t ExplosionCounter;
// The game-over screen's tick counter.
extern int32_t GameOverCounter;

// Called when the game is lost (unhappy customers, the guest's wrong dish, the explosion).
void EnterGameOver();

// A new game's and continue's money and strikes: UnhappyLimit 5, UnhappyCount 0, Score 0.
void ResetGame();

// Enter or space on the game-over screen: the same day again with score and strikes reset.
void ContinueGame();

// Esc (code 255) on the game-over screen: the countdown skips to its next whole second.
void SkipCountdown();

// GameOverPhase and ExplosionPhase handlers.
void GameOverTick();
void ExplosionTick();
