// The day file: its two-byte decimal fields at fixed offsets, the raw title, the name it is
// looked for under, and what a missing, empty, short or out-of-range file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "customers/arrival.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "platform/headless/headless.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

using testing_support::WriteFile;

// A day file as the game's data holds them: fields written "%2d" with one blank after each.
struct DayFile {
    int layout = 0;
    // Written independently of how many types are listed, so a test can make the two disagree.
    int count = 3;
    std::vector<int> types{0, 1, 2};
    int guest = 0, guestPicture = 0, guestDishes = 0;
    int slow = 4, fast = 2;
    std::string text = "TEXT";
    int cockroach = 0;

    // Starts from 266 blanks and lays the fields over them, so the gaps and any kinds not listed
    // stay blank, and a blank field reads as 0.
    std::string Bytes() const {
        std::string b(266, ' ');
        // Copies just the first two characters of the printed number: 7 becomes " 7" and -1 fits,
        // but 100 would be cut to "10".
        auto put = [&](int at, int v) {
            char t[8];
            std::snprintf(t, sizeof t, "%2d", v);
            b[size_t(at)] = t[0];
            b[size_t(at) + 1] = t[1];
        };
        put(0, layout);
        put(4, count);
        // Kinds stand three bytes apart: kind 0 at offset 8, kind 49 at 155 and 156, which ends
        // before the guest field at 160.
        for (size_t i = 0; i < types.size() && i < 50; ++i) put(8 + 3 * int(i), types[i]);
        put(160, guest);
        put(164, guestPicture);
        put(168, guestDishes);
        put(172, slow);
        put(176, fast);
        // The title has the 80 bytes from 180 to 259. A shorter one is followed by blanks, a
        // longer one is cut, so it cannot reach the field at 262.
        std::copy_n(text.begin(), std::min<size_t>(text.size(), 80), b.begin() + 180);
        put(262, cockroach);
        b[264] = '\r';
        b[265] = '\n';
        return b;
    }
};

class DayDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
    }
    // The day is written without padding, so day 7 gives Dat7.dat. A second call for the same day
    // replaces the file.
    void Write(int day, const std::string& bytes) { WriteFile(dir / ("Dat" + std::to_string(day) + ".dat"), bytes); }
    // Loads day `day` the way the game does; false when the program ended instead.
    bool Load(int day) {
        try {
            LoadDayData(day);
            return true;
        } catch (const headless::ProcessExit&) {
            return false;
        }
    }
    // Looks for a part of a line, because log lines begin with a number, as in "0 exit 0". It
    // searches the whole log of the test and says nothing about order.
    bool Logged(const std::string& line) {
        const auto& log = sim->backend().log;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

TEST_F(DayDataTest, EveryFieldIsReadFromItsOwnOffset) {
    DayFile f;
    f.layout = 1;
    f.count = 50;
    f.types.clear();
    // Runs through the kinds 0 to 17 again and again, so neighbours always differ and a wrong
    // offset or step between fields would show.
    for (int i = 0; i < 50; ++i) f.types.push_back(i % 18);
    f.guest = 3;
    f.guestPicture = 2;
    f.guestDishes = 12;
    f.slow = 7;
    f.fast = 5;
    f.text = "\x89\xC4\x8D\xD5\x82\xE8";  // 夏祭り
    f.cockroach = 42;
    Write(7, f.Bytes());
    ASSERT_TRUE(Load(7));
    EXPECT_EQ(DayData.layout, 1);
    EXPECT_EQ(DayData.customerCount, 50);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(DayData.customerTypes[i], i % 18) << i;
    EXPECT_EQ(DayData.guest, 3);
    EXPECT_EQ(DayData.guestPicture, 2);
    EXPECT_EQ(DayData.guestDishes, 12);
    EXPECT_EQ(DayData.slowArrivalLimit, 7);
    EXPECT_EQ(DayData.fastArrivalLimit, 5);
    EXPECT_EQ(DayData.cockroachChance, 42);
    // The title is copied as it stands, blanks and all; only StartDay cuts it.
    EXPECT_EQ(std::string(DayData.dayText, 6), f.text);
    // Six title bytes leave 74 of the 80 as blanks. The terminator checked below comes after all
    // 80, at index 80.
    EXPECT_EQ(std::string(DayData.dayText + 6, 74), std::string(74, ' '));
    EXPECT_EQ(DayData.dayText[80], '\0');
}

TEST_F(DayDataTest, TwoByteFieldsReadAsTheStandardDecimalConversionReadsThem) {
    const struct {
        const char* field;
        int value;
    } cases[] = {
        {" 7", 7}, {"07", 7}, {"7 ", 7}, {"  ", 0}, {"-9", -9}, {"+3", 3},
        {"5x", 5}, {"x5", 0}, {"- ", 0}, {"\t4", 4}, {"00", 0}, {"99", 99},
    };
    // Leading white space is skipped, reading stops at the first character that is no digit, and
    // no digits at all give 0: "5x" is 5, "x5" is 0. Negative values are kept as they are. Two
    // distant fields get the same text to show that both are converted alike.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("field '") + c.field + "'");
        std::string bytes = DayFile{}.Bytes();
        bytes.replace(172, 2, c.field);  // slowArrivalLimit
        bytes.replace(262, 2, c.field);  // cockroachChance
        Write(3, bytes);
        ASSERT_TRUE(Load(3));
        EXPECT_EQ(DayData.slowArrivalLimit, c.value);
        EXPECT_EQ(DayData.cockroachChance, c.value);
    }
}

TEST_F(DayDataTest, LayoutZeroOrBlankIsTheSmallShopAndAnythingElseTheLarge) {
    const struct {
        const char* field;
        int seats;
    } cases[] = {{"00", 8}, {"  ", 8}, {" 0", 8}, {"01", 12}, {"02", 12}, {"-1", 12}, {" 1", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string bytes = DayFile{}.Bytes();
        bytes.replace(0, 2, c.field);
        Write(4, bytes);
        ASSERT_TRUE(Load(4));
        // Loading only stores the layout number; the seat count is looked at after this call,
        // which turns 0 into 8 seats and any other tested value, even -1, into 12.
        PrepareCustomers();
        EXPECT_EQ(seatCount, c.seats);
    }
}

TEST_F(DayDataTest, BytesAfterTheFirst266AreNeverRead) {
    DayFile f;
    f.text = "ABC";
    std::string bytes = f.Bytes();
    // These bytes begin at offset 266, right behind the line end of the record.
    bytes += "99 99 99 a much longer line of text that goes on and on";
    Write(5, bytes);
    ASSERT_TRUE(Load(5));
    // A copy, because the next load overwrites the global DayData.
    const DayDataRecord longer = DayData;
    Write(5, f.Bytes());
    ASSERT_TRUE(Load(5));
    EXPECT_EQ(longer.customerCount, DayData.customerCount);
    EXPECT_EQ(std::memcmp(longer.customerTypes, DayData.customerTypes, sizeof longer.customerTypes), 0);
    EXPECT_EQ(std::memcmp(longer.dayText, DayData.dayText, sizeof longer.dayText), 0);
    EXPECT_EQ(longer.cockroachChance, DayData.cockroachChance);
}

TEST_F(DayDataTest, DayTenIsReadFromDat10NeverDat010) {
    WriteFile(dir / "Dat010.dat", DayFile{}.Bytes());
    // Only Dat010.dat exists at this point, so the load must fail, and the message shows the name
    // that was really tried.
    EXPECT_FALSE(Load(10));
    EXPECT_TRUE(Logged("message FileOpenError[DAT10.DAT]"));

    DayFile f;
    f.count = 9;
    WriteFile(dir / "dat10.dat", f.Bytes());  // found without regard to case
    ASSERT_TRUE(Load(10));
    EXPECT_EQ(DayData.customerCount, 9);
}

TEST_F(DayDataTest, WithNumberedFilesDayOneIsReadFromItsNumberedName) {
    // Has to be there before the first load, which settles the naming mode. No Dat1.dat is
    // written, so a count of 11 can only come from the numbered file.
    WriteFile(dir / "Kelpo001.klp", "");
    DayFile f;
    f.count = 11;
    WriteFile(dir / "Kelpo017.klp", f.Bytes());
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(DayData.customerCount, 11);
}

TEST_F(DayDataTest, AMissingFileEndsTheProgramWithItsOpenMessage) {
    EXPECT_FALSE(Load(7));
    EXPECT_TRUE(Logged("message FileOpenError[DAT7.DAT]"));
    EXPECT_TRUE(Logged("exit 0"));
}

TEST_F(DayDataTest, AnEmptyFileEndsTheProgramWithItsReadMessage) {
    // An empty file does open, so it fails one step later than a missing one and gives the read
    // message instead of the open message.
    Write(7, "");
    EXPECT_FALSE(Load(7));
    EXPECT_TRUE(Logged("message FileReadError[DAT7.DAT]"));
    EXPECT_TRUE(Logged("exit 0"));
}

TEST_F(DayDataTest, AShortFileReadsAsIfItWentOnWithBlanks) {
    // A full record first, so that leftovers of it would show.
    DayFile full;
    full.count = 20;
    full.guest = 2;
    full.text = "LEFTOVER";
    full.cockroach = 30;
    Write(6, full.Bytes());
    ASSERT_TRUE(Load(6));

    // Count stands at offset 4 and the first kind at 8. The text ends after offset 11, so the
    // second kind is "1" followed by an assumed blank, which reads as 1.
    Write(6, "01  05  03 1");  // layout, count, one kind and half of the next
    ASSERT_TRUE(Load(6));
    EXPECT_EQ(DayData.layout, 1);
    EXPECT_EQ(DayData.customerCount, 5);
    EXPECT_EQ(DayData.customerTypes[0], 3);
    EXPECT_EQ(DayData.customerTypes[1], 1);
    for (int i = 2; i < 50; ++i) EXPECT_EQ(DayData.customerTypes[i], 0);
    EXPECT_EQ(DayData.guest, 0);
    EXPECT_EQ(DayData.slowArrivalLimit, 0);
    EXPECT_EQ(DayData.fastArrivalLimit, 0);
    EXPECT_EQ(DayData.cockroachChance, 0);
    EXPECT_EQ(std::string(DayData.dayText, 80), std::string(80, ' '));  // an empty title once cut

    // Reads as "7 ", so layout is 7: the number is kept as read and not reduced to 0 or 1.
    Write(6, "7");  // one byte
    ASSERT_TRUE(Load(6));
    EXPECT_EQ(DayData.layout, 7);
    EXPECT_EQ(DayData.customerCount, 0);
}

TEST_F(DayDataTest, ACountAbove50AndUnknownKindsAreBroughtIntoRange) {
    DayFile f;
    f.count = 60;
    // 17 is the highest known kind. 18, 99 and -1 each become 0 in their own place instead of
    // being dropped, so the 5 stays at index 4.
    f.types = {17, 18, 99, -1, 5};
    Write(8, f.Bytes());
    ASSERT_TRUE(Load(8));
    EXPECT_EQ(DayData.customerCount, 50);
    EXPECT_EQ(DayData.customerTypes[0], 17);
    EXPECT_EQ(DayData.customerTypes[1], 0);
    EXPECT_EQ(DayData.customerTypes[2], 0);
    EXPECT_EQ(DayData.customerTypes[3], 0);
    EXPECT_EQ(DayData.customerTypes[4], 5);
}

}  // namespace
