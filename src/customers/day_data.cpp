// The day data file reader (see day_data.h).
//
// A day file is read as its first 266 bytes: two-byte decimal fields at fixed offsets, the day's
// title as 80 raw code-page-932 bytes, and separators that nothing looks at.
#include "customers/day_data.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/data_files.h"
#include "platform/platform.h"
#include "shell/view.h"

DayDataRecord DayData;

namespace {

constexpr int DayFileSize = 266;
constexpr int MaxCustomers = 50;
constexpr int CustomerTypeCount = 18;

// One two-byte field, converted as the standard decimal conversion does: leading white space,
// one optional sign, digits up to the first non-digit; 0 when no digit follows. So " 7", "07"
// and "7 " all give 7, two blanks give 0 and "-9" gives -9.
int32_t ParseField(const unsigned char* at) {
    const char text[3] = {char(at[0]), char(at[1]), '\0'};
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int32_t value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    return negative ? -value : value;
}

}  // namespace

void LoadDayData(int day) {
    char name[DataFileNameSize];
    std::snprintf(name, sizeof name, "Dat%d.dat", day);  // Dat10.dat, never Dat010.dat
    std::FILE* file = OpenDataFile(name, "rb", MaxDayFileBytes);  // a missing file does not come back

    // A file shorter than 266 bytes reads as if it went on with blanks: the missing numbers
    // become 0 and the missing part of the title is empty, never whatever memory held.
    unsigned char buffer[DayFileSize];
    std::memset(buffer, ' ', sizeof buffer);
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    if (got == 0) {
        plat::ShowMessage("FileReadError[" + std::string(ResolvedFileName) + "]");
        FatalShutdown();
    }

    DayData.layout = ParseField(buffer + 0);
    DayData.customerCount = ParseField(buffer + 4);
    std::memset(DayData.dayText, 0, sizeof DayData.dayText);
    for (int i = 0; i < MaxCustomers; ++i) DayData.customerTypes[i] = ParseField(buffer + 8 + 3 * i);
    DayData.guest = ParseField(buffer + 160);
    DayData.guestPicture = ParseField(buffer + 164);
    DayData.guestDishes = ParseField(buffer + 168);
    DayData.slowArrivalLimit = ParseField(buffer + 172);
    DayData.fastArrivalLimit = ParseField(buffer + 176);
    std::memcpy(DayData.dayText, buffer + 180, 80);  // byte 80 stays NUL
    DayData.cockroachChance = ParseField(buffer + 262);

    // The list of arrivals holds 50 customers of 18 kinds. A count above 50 would run the
    // arrivals past the list and a kind outside 0..17 past the kinds' table, so a larger count
    // is held to 50 and an unknown kind becomes kind 0.
    if (DayData.customerCount > MaxCustomers) DayData.customerCount = MaxCustomers;
    for (int32_t& type : DayData.customerTypes) {
        if (type < 0 || type >= CustomerTypeCount) type = 0;
    }
}
