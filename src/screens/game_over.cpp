// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "screens/game_over.h"
#include "shell/game_state.h"

int32_t ExplosionCounter = 0;
int32_t GameOverCounter = 0;

void EnterGameOver() {}
void ResetGame() {
    G.UnhappyLimit = 5;
    G.UnhappyCount = 0;
    G.Score = 0;
}
void ContinueGame() {}
void SkipCountdown() {}
void GameOverTick() {}
void ExplosionTick() {}
