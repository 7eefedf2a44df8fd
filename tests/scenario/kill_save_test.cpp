// The save file survives the process being killed at any point while it saves: a child saves
// again and again and is killed with SIGKILL after a random short while; each time the file is
// one whole save (five lines written by one SaveGame, old or new), and the game reads it without
// a message. A new file left beside it by a kill is cleared away by the next save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "screens/save_file.h"
#include "shell/game_state.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// Save number k holds values that all follow from k, so a file made of parts of two saves, or of
// a part of one, is told from a whole one.
void SetUpSave(Simulation& sim, int k) {
    G.CurrentDay = 1 + k % 31;
    G.Score = 500 * k;
    G.UnhappyCount = k % 5;
    G.UnhappyLimit = 5;
    sim.backend().clock = {2026, 1 + k % 12, 1 + k % 28, k % 24, k % 60};
}

std::string SaveText(int k) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d %02d:%02d", 1 + k % 12, 1 + k % 28, k % 24, k % 60);
    return std::to_string(1 + k % 31) + "\n" + std::to_string(500 * k) + "\n" + std::to_string(k % 5) + "\n5\n" +
           stamp + "\n";
}

// The save number of a whole save, or -1.
int WholeSave(const std::string& text) {
    const size_t second = text.find('\n');
    if (second == std::string::npos) return -1;
    const size_t end = text.find('\n', second + 1);
    if (end == std::string::npos) return -1;
    const std::string score = text.substr(second + 1, end - second - 1);
    if (score.empty() || score.find_first_not_of("0123456789") != std::string::npos || score.size() > 9) return -1;
    const int k = std::stoi(score) / 500;
    return text == SaveText(k) ? k : -1;
}

TEST(KillWhileSaving, TheSaveIsAlwaysOneWholeSaveAndALeftoverNewFileIsClearedByTheNextSave) {
    testing_support::TempDir dir;
    const std::string save = dir / "SaveData.txt";
    const std::string fresh = save + ".new";
    testing_support::WriteFile(save, SaveText(0));
    Simulation sim(dir.path());  // the working directory is now the data directory
    std::mt19937 random(20260801);
    int leftovers = 0, cutShort = 0, unchanged = 0;
    int next = 1;  // the number of the next save anyone makes
    constexpr int kKills = 200;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string before = ReadFile(save);
        const int first = next;
        next += 1000000 / kKills;  // the child's saves are numbered from `first` on
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves until it is killed; it never returns into the test.
            try {
                for (int k = first;; ++k) {
                    SetUpSave(sim, k);
                    SaveGame();
                }
            } catch (...) {
            }
            _exit(3);  // SaveGame failed and the game ended itself
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 6000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

        const std::string after = ReadFile(save);
        const int k = WholeSave(after);
        ASSERT_GE(k, 0) << "not one whole save: [" << after << "]";
        EXPECT_TRUE(after == before || (k >= first && k < next)) << "a save nobody made: " << k;
        if (after == before) ++unchanged;

        // The game reads what is there without a word.
        sim.backend().log.clear();
        ReadSaveFile();
        EXPECT_TRUE(sim.backend().log.empty()) << sim.backend().log.front();
        EXPECT_EQ(SavedGame.score, 500 * k);

        if (fs::exists(fresh)) {
            ++leftovers;
            if (fs::file_size(fresh) < after.size()) ++cutShort;
            // The next save clears it away and is whole itself.
            SetUpSave(sim, next);
            SaveGame();
            EXPECT_FALSE(fs::exists(fresh)) << "the next save left the new file behind";
            EXPECT_EQ(ReadFile(save), SaveText(next));
            ++next;
        }
        ASSERT_FALSE(sim.exited());
    }
    // Which moments the kills hit is up to the machine; the figures say how well they spread.
    RecordProperty("kills", kKills);
    RecordProperty("unchanged", unchanged);
    RecordProperty("leftoverNewFiles", leftovers);
    RecordProperty("leftoverCutShort", cutShort);
    std::printf("kills %d: file unchanged %d, new file left %d (cut short %d)\n", kKills, unchanged, leftovers, cutShort);
}

}  // namespace
