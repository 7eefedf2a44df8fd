/*
 * Steps one shared 32-bit state, so equal seeds replay equal draws.
 */
#include "shell/random.h"

uint32_t RandomState = 0;

void SeedRandom(uint32_t seed) { RandomState = seed; }

int32_t Random() {
    RandomState = RandomState * 214013u + 2531011u;
    return int32_t((RandomState >> 16) & 0x7FFF);
}
