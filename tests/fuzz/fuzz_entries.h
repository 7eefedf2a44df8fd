// What the fuzz targets run for one input, one entry per reader of outside bytes. The same
// entries replay every input kept under tests/fixtures/fuzz/<target>/ in the unit tests
// (fuzz_regression_test.cpp), so an input that once broke a reader keeps being tried.
//
// An entry writes the bytes to the file its reader opens, in a temporary directory that a
// Simulation has made its working directory, calls the reader as the game does, and then checks
// what the reader left against what it promises for any input. A reader that ends the program
// (FatalShutdown, which the headless backend turns into headless::ProcessExit) is caught here:
// that is the game's own way out, not a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Simulation;
namespace testing_support {
class TempDir;
}

namespace fuzz {

// The working directory and the headless game the entries run in. A fuzzer keeps one for its
// whole run; each entry puts back only what its reader touches, so a run stays cheap. The
// directory is the working directory only while an entry runs: libFuzzer reads its corpus and
// writes its findings relative to the directory it was started in.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Simulation& sim() { return *sim_; }
    // `name` inside the session's directory.
    std::string Path(const std::string& name) const;
    // Makes the session's directory the working directory, and the caller's again.
    void Enter();
    void Leave();

private:
    std::string home_;
    std::unique_ptr<testing_support::TempDir> dir_;
    std::unique_ptr<Simulation> sim_;
};

// Runs one input through one reader. Returns an empty string when the reader kept its promises,
// else what went wrong. Crashes and out-of-bounds reads are the sanitizers' to report.
using Entry = std::string (*)(Session& session, const uint8_t* data, size_t size);

std::string RunDayFile(Session& session, const uint8_t* data, size_t size);    // LoadDayData, then a day played
std::string RunBitmap(Session& session, const uint8_t* data, size_t size);     // LoadPictureFile, LoadSheet
std::string RunSaveFile(Session& session, const uint8_t* data, size_t size);   // ReadSaveFile, then LoadGame
std::string RunSaveWriter(Session& session, const uint8_t* data, size_t size); // SaveGame, read back
std::string RunTextLines(Session& session, const uint8_t* data, size_t size);  // ReadTextLines
std::string RunEventScript(Session& session, const uint8_t* data, size_t size);  // plat::ParseEventScript
// plat::ParseMediaCommand, and the headless backend's MediaCommand for each line of the input.
std::string RunMediaCommand(Session& session, const uint8_t* data, size_t size);
std::string RunMidiFile(Session& session, const uint8_t* data, size_t size);  // audio::ParseMidiFile

struct Target {
    const char* name;  // the fuzzer's name, and the folder of its inputs under tests/fixtures/fuzz
    Entry run;
};
constexpr int TargetCount = 8;
extern const Target Targets[TargetCount];

// The body of every fuzzer's LLVMFuzzerTestOneInput: one Session for the process, the entry, and
// an abort with the entry's complaint when there is one, so libFuzzer keeps the input.
int RunFuzzInput(Entry entry, const uint8_t* data, size_t size);

}  // namespace fuzz
