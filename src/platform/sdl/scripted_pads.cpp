// Virtual controllers from a script (see scripted_pads.h).
#include "platform/sdl/scripted_pads.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "platform/event_script.h"
#include "platform/platform.h"

namespace sdl {

// Turns a script of controller steps into calls on SDL's virtual joysticks. Load reads the whole
// file and ParsePadScript checks it line by line, filling steps_ in file order; StepsDue later
// hands the due steps to Carry one at a time. The parser tracks which pads are plugged in, so a
// script fails at load rather than in mid-game. On failure, steps keeps what came before the bad
// line.
bool ParsePadScript(std::string_view text, std::vector<PadStep>& steps, std::string& error) {
    int lineNo = 0, lastT = 0;
    std::set<int> plugged;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the file.
        ++lineNo;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto w = plat::ScriptWords(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        PadStep s;
        if (!plat::ScriptNumber(w[0], 0, 1 << 30, s.t)) return fail("the tick count is not a number from 0 up");
        // Equal ticks are allowed and keep their file order. StepsDue stops at the first step that
        // is not due, so an earlier tick behind a later one would be carried out late.
        if (s.t < lastT) return fail("the tick count goes backwards");
        lastT = s.t;
        if (w.size() < 3 || !plat::ScriptNumber(w[2], 1, kMaxScriptedPads, s.pad))
            return fail("a step needs a pad from 1 to " + std::to_string(kMaxScriptedPads));
        const std::string_view kind = w[1];
        // Cannot wrap below zero: fewer than three words were refused above.
        const size_t args = w.size() - 3;
        if (kind == "attach" || kind == "detach") {
            if (args != 0) return fail(std::string(kind) + " takes only the pad");
            s.kind = kind == "attach" ? PadStep::Attach : PadStep::Detach;
            // The state at this line of the script: after "0 attach 1" and "5 detach 1", a "6
            // press 1 a" is refused, while a second attach is accepted.
            const bool in = plugged.count(s.pad) != 0;
            if (s.kind == PadStep::Attach && in) return fail("pad " + std::to_string(s.pad) + " is plugged in already");
            if (s.kind == PadStep::Detach && !in) return fail("pad " + std::to_string(s.pad) + " is not plugged in");
            if (s.kind == PadStep::Attach) plugged.insert(s.pad);
            else plugged.erase(s.pad);
        } else if (kind == "press" || kind == "release") {
            s.kind = kind == "press" ? PadStep::Press : PadStep::Release;
            if (args != 1) return fail(std::string(kind) + " needs one button");
            // A copy, because SDL wants a terminated string and w[3] is only a view into the line.
            const std::string name(w[3]);
            s.what = SDL_GameControllerGetButtonFromString(name.c_str());
            if (s.what == SDL_CONTROLLER_BUTTON_INVALID) return fail("no button is called '" + name + "'");
        } else if (kind == "axis") {
            s.kind = PadStep::Axis;
            if (args != 2) return fail("axis needs an axis and a value");
            const std::string name(w[3]);
            s.what = SDL_GameControllerGetAxisFromString(name.c_str());
            if (s.what == SDL_CONTROLLER_AXIS_INVALID) return fail("no axis is called '" + name + "'");
            // Exactly the range of Sint16, so the cast in Carry loses nothing.
            if (!plat::ScriptNumber(w[4], -32768, 32767, s.value)) return fail("an axis's value is from -32768 to 32767");
        } else {
            return fail("no step is called '" + std::string(kind) + "'");
        }
        if (s.kind != PadStep::Attach && s.kind != PadStep::Detach && !plugged.count(s.pad))
            return fail("pad " + std::to_string(s.pad) + " is not plugged in");
        steps.push_back(s);
    }
    return true;
}

// Runs before pads_ is destroyed, so each Pad outlives the closing of its joystick.
ScriptedPads::~ScriptedPads() {
    for (auto& [number, pad] : pads_)
        if (pad->joystick) SDL_JoystickClose(pad->joystick);
}

// Steps are appended and next_ is left alone, so this is meant to be called once, before the first
// StepsDue.
bool ScriptedPads::Load(const std::string& path, std::string& error) {
    // Opened as every file the program reads is: a FIFO there would hold the game up before its
    // window, and a device or an endless file would be read for ever.
    const plat::ReadableFile opened = plat::OpenForReading(path, kMaxPadScriptBytes);
    switch (opened.refusal) {
    case plat::ReadRefusal::None: break;
    case plat::ReadRefusal::CannotOpen:
        error = "cannot read " + path + ": " + std::strerror(opened.error);
        return false;
    case plat::ReadRefusal::NotRegular:
        error = path + " is not a regular file";
        return false;
    case plat::ReadRefusal::TooLarge:
        error = path + " is larger than a script of test pads can be (" + std::to_string(kMaxPadScriptBytes) +
                " bytes)";
        return false;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, opened.file)) > 0;) text.append(buffer, n);
    // The loop ends alike at the end of the file and on an error; only the stream can tell which,
    // so it is asked before it is closed.
    const bool read = !std::ferror(opened.file);
    std::fclose(opened.file);
    if (!read) {
        error = "cannot read " + path;
        return false;
    }
    std::string why;
    if (!ParsePadScript(text, steps_, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

// SDL calls this with the userdata set in Carry, which is the Pad; 0 reports success.
int SDLCALL ScriptedPads::Pad::Rumble(void* self, Uint16 low, Uint16 high) {
    // SDL ends a rumble by asking for one of nothing: that is no rumble of the game's.
    if (low != 0 || high != 0) std::fprintf(stderr, "kelpo: test pad %d rumbles\n", static_cast<Pad*>(self)->number);
    return 0;
}

// A failed attach leaves no entry in pads_, so that pad's later steps are dropped without
// repeating the message.
void ScriptedPads::Carry(const PadStep& step) {
    auto said = [&](const char* what) {
        std::fprintf(stderr, "kelpo: test pad %d: cannot %s: %s\n", step.pad, what, SDL_GetError());
    };
    if (step.kind == PadStep::Attach) {
        auto pad = std::make_unique<Pad>();
        pad->number = step.pad;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Sized by SDL's controller enums, so the axis or button number the parser stored in
        // `what` serves directly as the index here.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Kelpo test pad";
        // The address stays good when the unique_ptr moves into pads_: only the pointer moves, not
        // the Pad.
        desc.userdata = pad.get();
        desc.Rumble = Pad::Rumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return said("plug it in");
        pad->joystick = SDL_JoystickOpen(index);
        if (!pad->joystick) return said("open it");
        pads_[step.pad] = std::move(pad);
        return;
    }
    const auto it = pads_.find(step.pad);
    if (it == pads_.end()) return;  // its attach failed, and was said
    SDL_Joystick* joystick = it->second->joystick;
    switch (step.kind) {
    case PadStep::Detach: {
        // SDL unplugs a virtual controller by its place in the list of joysticks, which shifts
        // as others come and go: find it by its instance id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id && SDL_JoystickDetachVirtual(i) != 0) said("unplug it");
        // Comes after the unplugging, as SDL holds the Pad's address while the device is attached.
        pads_.erase(it);
        return;
    }
    case PadStep::Press:
    case PadStep::Release:
        // Sets the state only; the event reaches the game when handOn pumps SDL's events after
        // this step.
        if (SDL_JoystickSetVirtualButton(joystick, step.what, step.kind == PadStep::Press) != 0) said("move a button");
        return;
    case PadStep::Axis:
        if (SDL_JoystickSetVirtualAxis(joystick, step.what, Sint16(step.value)) != 0) said("move an axis");
        return;
    case PadStep::Attach: return;
    }
}

}  // namespace sdl
