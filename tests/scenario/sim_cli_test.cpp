// kelpo-sim as a command: its options, its outputs and its exit status, run as a process on the
// generated data directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "media/pictures.h"
#include "test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

int RunSim(const std::string& args, std::string* err = nullptr) {
    TempDir tmp;
    const std::string cmd = std::string(KELPO_SIM) + " " + args + " 2>" + tmp / "err";
    const int status = std::system(cmd.c_str());
    if (err) *err = ReadFile(tmp / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimCli, RunsTicksAndWritesLogStateAndShot) {
    TempDir out;
    const std::string args = std::string("--data ") + KELPO_DATA_DIR + " --ticks 5 --log " + out / "log" +
                             " --state 0:" + out / "s0" + " --state 5:" + out / "s5" + " --shot 0:" + out / "a.png";
    ASSERT_EQ(RunSim(args), 0);
    const std::string log = ReadFile(out / "log");
    EXPECT_NE(log.find("0 scene 1\n"), std::string::npos);
    EXPECT_NE(log.find("0 media open waveaudio!"), std::string::npos);
    EXPECT_NE(ReadFile(out / "s0").find("CurrentScene = 1\n"), std::string::npos);
    EXPECT_NE(ReadFile(out / "s0").find("RandomState = "), std::string::npos);
    EXPECT_NE(ReadFile(out / "s5").find("PhaseFlags = 0000001000000000000\n"), std::string::npos);
    const std::string png = ReadFile(out / "a.png");
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // IHDR: width and height, big-endian, at bytes 16..23.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x00\0\0\x01\x20", 8));
}

TEST(SimCli, DeliversScriptEventsAtTheirTicks) {
    TempDir out;
    // Ctrl+N at tick 3 makes the current day the last one: visible in the state dump.
    WriteFile(out / "script", "# Ctrl+N\n3 command 32782\n");
    const std::string args = std::string("--data ") + KELPO_DATA_DIR + " --script " + out / "script" +
                             " --ticks 4 --state 2:" + out / "s2" + " --state 3:" + out / "s3";
    ASSERT_EQ(RunSim(args), 0);
    EXPECT_NE(ReadFile(out / "s2").find("LastDay = 31\n"), std::string::npos);
    EXPECT_NE(ReadFile(out / "s3").find("LastDay = 0\n"), std::string::npos);
}

TEST(SimCli, BadArgumentsAndScriptsAreRefusedWithAMessage) {
    TempDir out;
    WriteFile(out / "bad", "0 key-down 32\nnonsense\n");
    std::string err;
    EXPECT_EQ(RunSim("--ticks", &err), 2);
    EXPECT_NE(err.find("--ticks"), std::string::npos);
    EXPECT_EQ(RunSim("--frobnicate", &err), 2);
    EXPECT_EQ(RunSim("--script " + out / "missing", &err), 2);
    EXPECT_NE(err.find("cannot read the script"), std::string::npos);
    EXPECT_EQ(RunSim("--script " + out / "bad", &err), 2);
    EXPECT_NE(err.find("line 2"), std::string::npos);
    EXPECT_EQ(RunSim("--shot nocolon", &err), 2);
    EXPECT_EQ(RunSim("--data " + out / "nowhere", &err), 2);
}

// What kelpo-sim refuses before it runs anything, each with exit 2 and a message that says why.
TEST(SimCli, RefusesWhatItCannotRunWith) {
    TempDir out;
    testing_support::WriteFile(out / "file", "");
    std::filesystem::create_directory(out / "scripts");
    const std::string data = std::string(" --data ") + KELPO_DATA_DIR;
    struct Case {
        std::string args, says;
    };
    const Case cases[] = {
        {"--script " + out / "scripts" + data, "the script " + out / "scripts" + " is a directory"},
        {"--script " + out / "missing" + data, "cannot read the script"},
        {"--data " + out / "file", "no data directory"},
        {"--log " + out / "no-such-dir/log" + data, "cannot write the log " + out / "no-such-dir/log"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(RunSim(c.args, &err), 2) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
    }
    EXPECT_FALSE(std::filesystem::exists(out / "no-such-dir"));
}

// A data directory that exists but cannot be entered is refused: the simulator once ran on in
// the directory it was started from, and a script's save wrote that directory's SaveData.txt.
// Root enters every directory, so as root the simulator runs as the user nobody here.
TEST(SimCli, ADataDirectoryThatCannotBeEnteredIsRefused) {
    TempDir out;
    ::chmod(out.path().c_str(), 0755);
    const std::string locked = out / "locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0);
    const std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    TempDir tmp;
    const std::string cmd = as + KELPO_SIM + " --data " + locked + " --ticks 5 2>" + tmp / "err";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(ReadFile(tmp / "err").find("cannot enter the data directory " + locked), std::string::npos)
        << ReadFile(tmp / "err");
}

// A log that cannot be written whole (a full disk) is said once, with exit 1.
TEST(SimCli, ALogThatCannotBeWrittenIsSaid) {
    std::string err;
    EXPECT_EQ(RunSim(std::string("--data ") + KELPO_DATA_DIR + " --ticks 200 --log /dev/full", &err), 1);
    EXPECT_EQ(err, "kelpo-sim: cannot write /dev/full\n");
}

// A failure to allocate is never an abort. Here the title picture is as large as a picture may
// be (a gigabyte, all of it a hole) and the simulator runs in half a gigabyte of address space:
// the picture cannot be given its memory, which is a read failure of the file layer with its
// message, and the title goes on. (AddressSanitizer cannot run in a limited address space.)
TEST(SimCli, APictureThatCannotBeGivenMemoryIsAReadFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    TempDir data;
    std::error_code ec;
    std::filesystem::copy(KELPO_DATA_DIR, data.path(), std::filesystem::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::filesystem::resize_file(data / "Demo.bmp", MaxPictureFileBytes);
    TempDir out;
    const std::string cmd = "ulimit -v 524288; exec " + std::string(KELPO_SIM) + " --data " + data.path() +
                            " --ticks 5 --log " + out / "log" + " 2>" + out / "err";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(out / "err");
    const std::string log = ReadFile(out / "log");
    EXPECT_NE(log.find("0 message FileOpenError\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("exit"), std::string::npos) << log;
    EXPECT_NE(log.find("0 scene 1\n"), std::string::npos) << log;
}

TEST(SimCli, AGameThatEndsItselfIsANormalEnd) {
    TempDir out;
    // Down twice from item 0 highlights "quit"; Enter ends the program.
    WriteFile(out / "script", "60 key-down 40\n60 key-down 40\n61 key-down 13\n");
    const std::string args = std::string("--data ") + KELPO_DATA_DIR + " --script " + out / "script" +
                             " --ticks 100 --log " + out / "log";
    ASSERT_EQ(RunSim(args), 0);
    const std::string log = ReadFile(out / "log");
    EXPECT_NE(log.find("61 media close all\n61 exit 0\n"), std::string::npos) << log;
}

}  // namespace

namespace {

// --lang en plays the English edition; without it the simulator is Japanese whatever the
// locale, so that runs are the same on every machine.
TEST(SimCli, LangEnPlaysInEnglishAndTheDefaultIsJapaneseWhateverTheLocale) {
    TempDir out;
    const std::string day = std::string("--data ") + KELPO_DATA_DIR + " --start-day 1 --state 0:";
    ASSERT_EQ(RunSim("--lang en " + day + out / "en"), 0);
    EXPECT_NE(ReadFile(out / "en").find("DayData.dayText = Opening　Day\n"), std::string::npos);
    ASSERT_EQ(RunSim("--lang ja " + day + out / "ja"), 0);
    EXPECT_NE(ReadFile(out / "ja").find("DayData.dayText = 開店初日\n"), std::string::npos);
    ASSERT_EQ(std::system(("LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 " + std::string(KELPO_SIM) + " " + day + out / "plain")
                              .c_str()),
              0);
    EXPECT_EQ(ReadFile(out / "plain"), ReadFile(out / "ja"));
    std::string err;
    EXPECT_EQ(RunSim("--lang fr", &err), 2);
    EXPECT_NE(err.find("--lang"), std::string::npos);
    EXPECT_EQ(RunSim("--lang", &err), 2);
}

}  // namespace
