// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "screens/save_file.h"

void SaveGame() {}
void ReadSaveFile() {}
void LoadGame() {}
