// The state dump of the simulator: one "name = value" line per field, names as the game spells
// them (bare for GameState fields and counters of no record, dotted and indexed for records).
#pragma once

#include <string>

std::string DumpState();
