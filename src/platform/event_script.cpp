// Reading and writing event scripts (see event_script.h). Scripts come from outside (bug
// reports, recordings), so every number is range-checked and a bad line is an error, never a
// crash.
#include "platform/event_script.h"

#include <charconv>
#include <cstdio>

namespace plat {
namespace {

// The exact lengths are tested first, so the fixed positions below exist: "2024-03-09" splits at 4
// and 7, "08:05" at 2. Fields are stored as they pass, so a failure can leave `c` partly filled.
bool ParseClock(std::string_view date, std::string_view time, LocalTimeValue& c) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':') return false;
    return ScriptNumber(date.substr(0, 4), 1900, 9999, c.year) && ScriptNumber(date.substr(5, 2), 1, 12, c.month) &&
           ScriptNumber(date.substr(8, 2), 1, 31, c.day) && ScriptNumber(time.substr(0, 2), 0, 23, c.hour) &&
           ScriptNumber(time.substr(3, 2), 0, 59, c.minute);
}

}  // namespace

// Events are appended to what `events` already holds, and those of the lines before a bad one stay
// there when false is returned. `error` is written only on failure.
bool ParseEventScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    int lineNo = 0;
    int lastT = 0;
    while (!text.empty()) {
        ++lineNo;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end is taken whole, and removing all the remaining text then
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // A carriage return left from a CRLF line end would stick to the last word and make
        // "paint" an unknown event. Where a comment was cut off, it has gone with the comment.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = ScriptWords(line);
        // Blank and comment lines are skipped after being counted, so error messages give the
        // line's true place in the file.
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        ScriptEvent e;
        if (!ScriptNumber(w[0], 0, 1 << 30, e.t)) return fail("the tick count is not a number from 0 up");
        // Equal ticks pass, so several events can arrive at the same tick, in line order.
        if (e.t < lastT) return fail("the tick count goes backwards");
        // This has to come before the next two lines: with one word, w[1] would not exist and the
        // unsigned size minus 2 would wrap round.
        if (w.size() < 2) return fail("an event is missing");
        const std::string_view kind = w[1];
        const size_t args = w.size() - 2;
        auto want = [&](size_t n) { return args == n; };
        if (kind == "key-down" || kind == "key-up") {
            e.kind = kind == "key-down" ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
            // The count is tested first, so w[2] is read only when it is there; the other events
            // rely on the same order.
            if (!want(1) || !ScriptNumber(w[2], 0, 255, e.a)) return fail("a key needs one code from 0 to 255");
        } else if (kind == "command") {
            e.kind = ScriptEvent::Command;
            if (!want(1) || !ScriptNumber(w[2], 0, 65535, e.a)) return fail("a command needs one id from 0 to 65535");
        } else if (kind == "mouse-move" || kind == "left-click" || kind == "right-click") {
            e.kind = kind == "mouse-move" ? ScriptEvent::MouseMove
                     : kind == "left-click" ? ScriptEvent::LeftClick
                                            : ScriptEvent::RightClick;
            if (!want(2) || !ScriptNumber(w[2], -100000, 100000, e.a) || !ScriptNumber(w[3], -100000, 100000, e.b))
                return fail("a mouse event needs x and y");
        } else if (kind == "paint") {
            e.kind = ScriptEvent::Paint;
            if (!want(0)) return fail("paint takes nothing more");
        } else if (kind == "clock") {
            e.kind = ScriptEvent::Clock;
            if (!want(2) || !ParseClock(w[2], w[3], e.clock)) return fail("clock needs YYYY-MM-DD HH:MM");
        } else {
            return fail("unknown event '" + std::string(kind) + "'");
        }
        lastT = e.t;
        events.push_back(e);
    }
    return true;
}

// Writes the form ParseEventScript reads: tick 120, LeftClick, a = 5, b = -3 gives "120 left-click
// 5 -3".
std::string FormatScriptEvent(const ScriptEvent& e) {
    std::string s = std::to_string(e.t) + " ";
    switch (e.kind) {
    case ScriptEvent::KeyDown: return s + "key-down " + std::to_string(e.a);
    case ScriptEvent::KeyUp: return s + "key-up " + std::to_string(e.a);
    case ScriptEvent::Command: return s + "command " + std::to_string(e.a);
    case ScriptEvent::MouseMove: return s + "mouse-move " + std::to_string(e.a) + " " + std::to_string(e.b);
    case ScriptEvent::LeftClick: return s + "left-click " + std::to_string(e.a) + " " + std::to_string(e.b);
    case ScriptEvent::RightClick: return s + "right-click " + std::to_string(e.a) + " " + std::to_string(e.b);
    case ScriptEvent::Paint: return s + "paint";
    case ScriptEvent::Clock: {
        char buf[32];
        // The zero padding is needed because ParseClock insists on 10 and 5 characters: five past
        // nine must be "09:05", not "9:5".
        std::snprintf(buf, sizeof buf, "clock %04d-%02d-%02d %02d:%02d", e.clock.year, e.clock.month, e.clock.day,
                      e.clock.hour, e.clock.minute);
        return s + buf;
    }
    }
    return s;
}

// The words are views into the caller's text, not copies, so they may be used only while that text
// lives.
std::vector<std::string_view> ScriptWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line bring `i` to the end with nothing after `start`, and no
        // empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ScriptNumber(std::string_view w, int lo, int hi, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // stops after 2 and is refused. An empty word or a value too large for int comes back as an
    // error in `ec`.
    if (ec != std::errc() || p != w.data() + w.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace plat
