// The day data file "Dat%d.dat": how the shop runs on one day of August.
#pragma once

#include <cstdint>

struct DayDataRecord {
    int32_t layout = 0;               // 0 small shop, anything else the large one
    int32_t customerCount = 0;        // customers who arrive during the day
    int32_t customerTypes[50] = {};   // the CustomerType of each arriving customer, in order
    int32_t guest = 0;                // 0 none; n >= 1: special guest n closes the day
    int32_t guestPicture = 0;         // the guest's 64 x 64 announcement picture
    int32_t guestDishes = 0;          // dishes the guest orders (below 1 acts as 1)
    int32_t slowArrivalLimit = 0;
    int32_t fastArrivalLimit = 0;
    char dayText[81] = {};            // code page 932; byte 80 is always NUL
    int32_t cockroachChance = 0;      // per tick, in 1/10000
};
extern DayDataRecord DayData;

// Only the first 266 bytes of a day file are ever read; one of more than 64 KiB can only be a
// broken file.
constexpr int64_t MaxDayFileBytes = 64 * 1024;

// Reads "Dat<day>.dat" into DayData. Called only by StartDay. A file that cannot be opened or is
// not a regular file ("FileOpenError[%s]"), and one that gives no byte at all or is larger than
// 64 KiB ("FileReadError[%s]"), ends the program with its message.
void LoadDayData(int day);
