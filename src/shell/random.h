// The game's one random generator; every draw in the game comes from here, in a fixed order.
#pragma once

#include <cstdint>

extern uint32_t RandomState;

// Seeds the generator (the view's paint seeds it with 10000 on every paint).
void SeedRandom(uint32_t seed);

// The next draw, 0..32767: state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
int32_t Random();
