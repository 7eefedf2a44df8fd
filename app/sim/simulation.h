// The headless simulator: runs the game's own code on the headless backend, one OnTick per tick
// whatever period the scene asks for, with events delivered between ticks. kelpo-sim is a thin
// command line over this class, and the scenario tests use it in-process.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/event_script.h"
#include "platform/headless/headless.h"

class Simulation {
public:
    // Installs the headless backend, puts the game back to its program-start state, makes
    // `dataDir` the working directory and constructs the view, as the program's start does, in
    // `language` (the game's own Japanese unless a test asks for another). When the directory
    // cannot be entered, error() says why and nothing runs: the game would otherwise read and
    // write the files of whatever directory it happened to be in.
    explicit Simulation(const std::string& dataDir, plat::Language language = plat::Language::Japanese);
    // Puts the working directory, the backend and the language back as they were.
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The first paint (surfaces, title, effects). With startDay > 0, a new game's reset of score
    // and strikes and the day start for that day follow at once: a test shortcut, not a feature
    // of the game.
    void Start(int startDay = 0);

    // The first paint, then the saved game loaded at once as the pause menu's LOAD DATA loads it
    // (LoadGame): kelpo-sim --continue, as the game's --continue starts. The caller has looked
    // with CheckSaveFile that there is a save; a broken one does what it does in the game.
    void StartSavedGame();

    // Delivers one event to the view's handlers now.
    void Deliver(const plat::ScriptEvent& e);

    // Runs one tick (OnTick); nothing once the game has ended itself.
    void Tick();

    // Runs until `ticks` ticks have run, delivering the events of `script` at their ticks (an
    // event at T arrives after tick T, before tick T + 1; events at 0 before the first tick).
    // `after(T)` is called after tick T and its events, for T = 0 .. ticks; events past `ticks`
    // are not delivered. Returns early when the game ends itself.
    void Run(const std::vector<plat::ScriptEvent>& script, int ticks, const std::function<void(int)>& after = {});

    // Empty when the data directory is the working directory; else why it could not be made so.
    const std::string& error() const { return error_; }
    int ticks() const { return ticks_; }
    bool exited() const { return exited_; }
    int exitCode() const { return exitCode_; }
    headless::HeadlessBackend& backend() { return backend_; }

private:
    // Runs game code: its end through ExitProcess ends the run. A failure to allocate in it ends
    // the run the way the game ends on the real window: the message "Out of memory", then
    // FatalShutdown.
    template <class F> void Guard(F&& f);

    headless::HeadlessBackend backend_;
    plat::Backend* previousBackend_ = nullptr;
    plat::Language previousLanguage_ = plat::Language::Japanese;
    std::string previousDirectory_;
    int ticks_ = 0;
    bool exited_ = false;
    int exitCode_ = 0;
    std::string error_;
};
