// Puts every record of the game back to its program-start value, as if the process had just
// started: GameState, every actor record, the picture slots, the surfaces, the data-file
// resolver. The simulator and the tests call it before a run.
#pragma once

void ResetProgramState();
