// Not built yet: these operations arrive with the issue that builds them; until then they do nothing.
#include "screens/title.h"

void TitleTick() {}
void StoryTick() {}
void DrawTitleMenu() {}
void NewGame() {}
