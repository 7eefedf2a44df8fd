// kelpo as a command, for what it decides before it opens a window.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// A recording that cannot be written is said at once, before the window opens, and the game
// does not start: a session the player asked to record would otherwise be lost without a word.
TEST(GameCli, ARecordingThatCannotBeOpenedIsSaidAtOnce) {
    TempDir out;
    const std::string record = out / "no-such-dir/session.txt";
    const std::string cmd = std::string(KELPO_GAME) + " --data " + KELPO_DATA_DIR + " --record " + record + " 2>" +
                            out / "err";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(out / "err"), "kelpo: cannot write the recording " + record + ": No such file or directory\n");
}

}  // namespace
