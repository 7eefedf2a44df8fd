// The 31 day files "Dat1.dat" .. "Dat31.dat": the month as the player meets it.
//
// The month in short:
// - Week 1 (days 1-7): the small shop, 6 to 10 customers of the calm kinds (0, 1 and 5 wait a long
//   time and never walk out; 3 and 9 come in on days 4 and 6), at most three or four in the shop
//   at once, no bombs, no cockroach. Day 7 closes with the first special guest.
// - Week 2 (days 8-14): kinds 2 and 7 on day 8, the first bomb customer (6) on day 9, the large
//   shop from day 10, kind 4 on day 11, kinds 8 and 10 on day 13; the cockroach now and then.
// - Week 3 (days 15-21): kinds 11 and 12 on day 16, the gourmet (17) from day 18, kind 13 on day
//   19; a bomb most days.
// - Week 4 and the last days: kinds 14, 15 and 16 (the short-tempered ones) on days 22, 24 and 26,
//   up to 12 customers at once, the cockroach often; day 31 closes with the grand finale guest.
//
// Money: 419 ordinary customers at 500 yen and 20 guest dishes at 500 yen make 219500 yen, and the
// 21 gourmets bring 5000 yen each time one asks for the plain bowl and gets it; tips and the
// watermelon game add more, lost dishes, the cockroach and the shelf bell take some away. So the
// 200000 yen target needs most customers of the month served.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "assetgen.h"
#include "image.h"

namespace assetgen {
namespace {

struct DayPlan {
    int layout;                       // 0 small shop (8 seats), 1 large shop (12 seats)
    std::vector<int> customers;       // CustomerType of each arriving customer, in order
    int guest;                        // 0 none, else the special guest's sprite row number
    int guestPicture;                 // the guest's 64 x 64 announcement picture
    int guestDishes;
    int slowArrivalLimit;             // a new customer now and then while at most this many are in
    int fastArrivalLimit;             // customers keep coming while fewer than this many are in
    int cockroachChance;              // per tick, in 1/10000
    const char* title;                // UTF-8; the day card cuts it at its first ASCII blank
};

// One row per day of August, day 1 first.
const DayPlan kMonth[31] = {
    // layout, customers, guest, picture, dishes, slow, fast, cockroach, title
    {0, {5, 0, 1, 0, 0, 5}, 0, 0, 0, 2, 1, 0, "開店初日"},
    {0, {1, 5, 0, 1, 0, 5, 1}, 0, 0, 0, 2, 1, 0, "常連さん第一号"},
    {0, {0, 0, 1, 1, 0, 0, 1, 1}, 0, 0, 0, 2, 1, 0, "入道雲の午後"},
    {0, {0, 3, 1, 1, 0, 1, 1, 3}, 0, 0, 0, 3, 2, 0, "にぎわう浜辺"},
    {0, {5, 5, 3, 1, 5, 1, 3, 3, 0}, 0, 0, 0, 3, 2, 0, "夕立のあと"},
    {0, {9, 9, 9, 3, 0, 5, 3, 1, 5, 9}, 0, 0, 0, 3, 2, 0, "かき氷に負けるな"},
    {0, {3, 3, 9, 0, 3, 1, 5, 1, 1, 1}, 1, 0, 2, 3, 2, 0, "謎のお客さま"},
    {0, {2, 1, 7, 1, 7, 3, 7, 3, 2, 3, 0}, 0, 0, 0, 4, 2, 5, "二週目の朝"},
    {0, {7, 1, 9, 1, 0, 1, 6, 0, 2, 3, 0}, 0, 0, 0, 4, 2, 5, "あやしい忘れ物"},
    {1, {0, 1, 7, 3, 2, 1, 7, 2, 9, 7, 2, 0}, 0, 0, 0, 4, 2, 5, "お店が広くなった"},
    {1, {2, 1, 9, 7, 0, 4, 4, 3, 2, 9, 2, 1, 0}, 0, 0, 0, 5, 3, 5, "せっかちな人たち"},
    {1, {4, 0, 7, 2, 5, 1, 1, 6, 9, 5, 4, 1, 0}, 0, 0, 0, 5, 3, 5, "満員御礼"},
    {1, {1, 0, 10, 2, 9, 8, 8, 4, 8, 8, 0, 2, 2, 2}, 0, 0, 0, 5, 3, 5, "真夏日"},
    {1, {5, 10, 7, 10, 10, 7, 4, 6, 0, 5, 4, 7, 1, 9}, 2, 1, 3, 5, 3, 5, "大食いの旅人"},
    {1, {10, 7, 10, 4, 8, 7, 0, 10, 6, 2, 2, 5, 4, 10, 10}, 0, 0, 0, 6, 3, 10, "お盆休み"},
    {1, {8, 12, 0, 1, 7, 5, 0, 2, 2, 12, 11, 7, 7, 5, 4}, 0, 0, 0, 6, 3, 10, "盆踊りの夜"},
    {1, {8, 7, 7, 4, 11, 12, 7, 10, 6, 10, 0, 12, 4, 10, 1, 8}, 0, 0, 0, 6, 4, 10, "帰省ラッシュ"},
    {1, {8, 11, 12, 0, 10, 0, 6, 4, 12, 10, 5, 17, 4, 12, 11, 12}, 0, 0, 0, 7, 4, 15, "うわさの食通"},
    {1, {2, 11, 12, 11, 2, 12, 10, 4, 5, 17, 13, 8, 1, 10, 2, 4, 13}, 0, 0, 0, 7, 4, 15, "熱帯夜"},
    {1, {1, 4, 11, 10, 12, 1, 6, 5, 13, 12, 4, 17, 4, 8, 13, 4, 10}, 0, 0, 0, 7, 4, 20, "台風接近"},
    {1, {4, 0, 8, 10, 1, 12, 17, 4, 0, 12, 11, 0, 6, 12, 11, 4, 1, 13}, 3, 2, 4, 7, 4, 20, "台風一過"},
    {1, {4, 13, 12, 8, 8, 8, 17, 0, 13, 10, 10, 6, 8, 12, 11, 8, 14}, 0, 0, 0, 8, 4, 20, "残暑お見舞い"},
    {1, {11, 13, 10, 14, 4, 13, 4, 6, 11, 14, 11, 14, 10, 17, 8, 8, 4, 4, 12}, 0, 0, 0, 8, 5, 25,
     "海の家は大混雑"},
    {1, {15, 14, 11, 10, 6, 10, 0, 6, 15, 10, 13, 17, 8, 12, 17, 10, 0, 8}, 0, 0, 0, 8, 5, 25,
     "怒りっぽい人々"},
    {1, {13, 0, 11, 14, 8, 13, 8, 6, 12, 13, 14, 12, 5, 17, 14, 14, 0, 14, 12, 11}, 0, 0, 0, 9, 5, 30,
     "クラゲ注意報"},
    {1, {13, 12, 10, 11, 17, 15, 15, 16, 6, 12, 10, 17, 11, 10, 16, 6, 12, 14, 13}, 0, 0, 0, 9, 5, 30,
     "宿題は終わった？"},
    {1, {15, 8, 11, 11, 15, 16, 17, 14, 16, 12, 14, 6, 16, 14, 14, 11, 17, 15, 14, 15, 10}, 0, 0, 0, 9, 5,
     30, "夕焼けの浜辺"},
    {1, {15, 11, 16, 15, 14, 15, 14, 6, 13, 15, 8, 12, 14, 17, 15, 14, 11, 12, 12, 5}, 4, 3, 5, 9, 5, 30,
     "伝説の大食漢"},
    {1, {14, 10, 15, 13, 11, 17, 16, 12, 10, 17, 10, 14, 15, 6, 14, 11, 13, 6, 14, 10, 16, 14}, 0, 0, 0, 10,
     6, 40, "夏の終わりの気配"},
    {1, {13, 11, 10, 15, 5, 17, 15, 14, 13, 6, 5, 13, 5, 15, 17, 11, 12, 13, 6, 0, 12, 10, 14}, 0, 0, 0, 10,
     6, 40, "夏祭りの前の日"},
    {1, {12, 10, 0, 11, 17, 13, 5, 6, 5, 10, 14, 17, 15, 0, 6, 11, 12, 11, 17, 16, 11, 6, 15, 11, 12}, 4, 3, 6,
     11, 6, 40, "夏祭りと最後の大勝負"},
};

// The English edition's titles, day 1 first. The card cuts a title at its first ASCII blank, so
// the words are parted by a full-width blank (U+3000, two bytes, one character of the card's
// font wide); "　" below.
const char* const kEnglishTitles[31] = {
    "Opening　Day",
    "Our　First　Regular",
    "Afternoon　Thunderheads",
    "A　Busy　Beach",
    "After　the　Shower",
    "Beat　the　Shaved　Ice!",
    "A　Mystery　Guest",
    "Week　Two　Begins",
    "Something　Left　Behind",
    "A　Bigger　Shop",
    "People　in　a　Hurry",
    "Full　House",
    "Midsummer　Heat",
    "The　Hungry　Traveller",
    "Obon　Holidays",
    "Night　of　the　Bon　Dance",
    "The　Homecoming　Rush",
    "The　Famous　Gourmet",
    "A　Tropical　Night",
    "A　Typhoon　Is　Coming",
    "After　the　Typhoon",
    "Late　Summer　Greetings",
    "The　Beach　Is　Packed",
    "Short　Tempers",
    "Jellyfish　Warning",
    "Homework　Done?",
    "Sunset　on　the　Beach",
    "The　Legendary　Glutton",
    "A　Hint　of　Summer's　End",
    "The　Eve　of　the　Festival",
    "The　Festival　and　the　Last　Stand",
};

constexpr size_t kDayFileSize = 266;
constexpr size_t kTitleBytes = 80;
constexpr int kTypeSlots = 50;

// Two ASCII digits, right-aligned with a blank: the game reads each field as its two bytes.
std::string Field(int value, int day, const char* what) {
    if (value < 0 || value > 99) {
        throw std::runtime_error("day " + std::to_string(day) + ": " + what + " does not fit two digits");
    }
    char text[3];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

void CheckPlan(const DayPlan& plan, int day) {
    const std::string where = "day " + std::to_string(day) + ": ";
    if (plan.customers.empty() || plan.customers.size() > size_t(kTypeSlots)) {
        throw std::runtime_error(where + "needs 1 to 50 customers");
    }
    for (int kind : plan.customers) {
        if (kind < 0 || kind > 17) throw std::runtime_error(where + "customer kind outside 0..17");
    }
    if (plan.guest < 0 || plan.guest > 4) throw std::runtime_error(where + "there are guests 1 to 4 only");
    if (plan.guest > 0 && plan.guestDishes < 1) throw std::runtime_error(where + "a guest orders 1 dish or more");
}

// The title as the day card shows it: CP932, no ASCII blank (the card would cut it there), and at
// most 40 bytes, which is what fits the 512-pixel card at 25 pixels.
std::string TitleBytes(const DayPlan& plan, int day) {
    const std::string title = Utf8ToCp932(plan.title);
    const std::string where = "day " + std::to_string(day) + ": ";
    if (title.empty() || title.find(' ') != std::string::npos) {
        throw std::runtime_error(where + "the title must be one word without ASCII blanks");
    }
    if (title.size() > 40) throw std::runtime_error(where + "the title is wider than the day card");
    return title;
}

// The 266 bytes of one day file, laid out as four text lines so that a day file reads well in an
// editor:
//   "LL, CC, t0,t1,...,t49,\r\n"   layout, customer count, the 50 kinds (bytes 0..159)
//   "GG, PP, DD, SS, FF\r\n"       guest, picture, dishes, slow and fast limits (bytes 160..179)
//   title padded with blanks "\r\n" (bytes 180..261)
//   "RR\r\n"                       cockroach chance (bytes 262..265)
// Every separator sits on a byte the reader skips.
std::string DayFileBytes(const DayPlan& plan, int day) {
    CheckPlan(plan, day);
    std::string bytes;
    bytes += Field(plan.layout, day, "layout") + ", ";
    bytes += Field(int(plan.customers.size()), day, "customerCount") + ", ";
    for (int i = 0; i < kTypeSlots; ++i) {
        // Slots past the day's count are never read by the arrivals; they hold kind 0.
        const int kind = i < int(plan.customers.size()) ? plan.customers[size_t(i)] : 0;
        bytes += Field(kind, day, "customer kind") + ",";
    }
    bytes += "\r\n";
    bytes += Field(plan.guest, day, "guest") + ", ";
    bytes += Field(plan.guestPicture, day, "guestPicture") + ", ";
    bytes += Field(plan.guestDishes, day, "guestDishes") + ", ";
    bytes += Field(plan.slowArrivalLimit, day, "slowArrivalLimit") + ", ";
    bytes += Field(plan.fastArrivalLimit, day, "fastArrivalLimit") + "\r\n";
    std::string title = TitleBytes(plan, day);
    title.resize(kTitleBytes, ' ');
    bytes += title + "\r\n";
    bytes += Field(plan.cockroachChance, day, "cockroachChance") + "\r\n";
    if (bytes.size() != kDayFileSize) throw std::logic_error("day file layout is not 266 bytes");
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteDays(const std::string& dir) {
    for (int day = 1; day <= 31; ++day) {
        const std::string name = "/Dat" + std::to_string(day) + ".dat";
        WriteBytes(dir + name, DayFileBytes(kMonth[day - 1], day));
        // The English day is the same day with its title in English.
        DayPlan english = kMonth[day - 1];
        english.title = kEnglishTitles[day - 1];
        WriteBytes(dir + "/" + kEnglishFolder + name, DayFileBytes(english, day));
    }
}

}  // namespace assetgen
