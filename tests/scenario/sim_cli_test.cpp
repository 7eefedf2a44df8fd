// kelpo-sim as a command: its options, its outputs and its exit status, run as a process on the
// generated data directory.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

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
