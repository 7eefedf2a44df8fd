// Not built yet: the day file reader arrives with the shop-day issue.
#include "customers/day_data.h"

DayDataRecord DayData;

void LoadDayData(int) {}
