// The composing kit: songs, the melody notation, chord symbols and accompaniment figures.
#include "tune_score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace assetgen::score {
namespace {

// Quotes at most the first 60 characters of the text, so a long melody still gives a readable
// message. Callers index or divide right after their checks and count on this throwing rather than
// returning.
[[noreturn]] void Fail(const std::string& what, std::string_view text) {
    throw std::runtime_error(what + " in \"" + std::string(text.substr(0, 60)) + "\"");
}

// In C++ the remainder takes the sign of the dividend (-1 % 12 is -1), so 12 is added and the
// remainder taken again: -1 gives 11. Flats and differences such as pc - low do go negative.
int Mod12(int v) {
    return ((v % 12) + 12) % 12;
}

// ---- chord symbols ----------------------------------------------------------------------------

int PitchClass(std::string_view s, size_t& i) {
    // Semitones above C, indexed from the letter A, which is why the row starts at 9.
    static const int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (i >= s.size() || s[i] < 'A' || s[i] > 'G') Fail("chord root expected", s);
    int pc = kLetter[s[i] - 'A'];
    ++i;
    if (i < s.size() && s[i] == '#') {
        ++pc;
        ++i;
    } else if (i < s.size() && s[i] == 'b') {
        --pc;
        ++i;
    }
    // The accidental can step outside the octave: "B#" is 11 + 1 and wraps to 0, "Cb" is 0 - 1 and
    // wraps to 11.
    return Mod12(pc);
}

// Splits the symbol into root, quality and optional bass. "Am7/G" gives root 9, quality "m7" and
// bass 7. "N" returns the default chord, whose empty interval list is what the accompaniment
// figures test to stay silent.
Chord ParseChord(std::string_view sym) {
    Chord c;
    if (sym == "N") return c;
    size_t i = 0;
    c.root = PitchClass(sym, i);
    const size_t slash = sym.find('/', i);
    const std::string_view quality =
        sym.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i);
    struct Quality {
        const char* name;
        std::vector<int> intervals;
    };
    // The quality must match a name exactly. An interval of 14 is the ninth; "9", "m9" and "maj9"
    // leave out the fifth and so stay at four notes, while "add9" keeps it.
    static const Quality kQualities[] = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},   {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},   {"9", {0, 4, 10, 14}},
        {"m9", {0, 3, 10, 14}},   {"add9", {0, 4, 7, 14}},  {"sus2", {0, 2, 7}},    {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}}, {"dim", {0, 3, 6}},       {"dim7", {0, 3, 6, 9}}, {"aug", {0, 4, 8}},
        {"m7b5", {0, 3, 6, 10}},  {"maj9", {0, 4, 11, 14}},
    };
    bool known = false;
    for (const Quality& q : kQualities) {
        if (quality == q.name) {
            c.intervals = q.intervals;
            known = true;
            break;
        }
    }
    if (!known) Fail("unknown chord quality", sym);
    // The bass follows the root unless a slash names another note. A slash bass is not added to
    // the intervals, so the voicings ignore it and only the bass line plays it.
    c.bass = c.root;
    if (slash != std::string_view::npos) {
        size_t j = slash + 1;
        c.bass = PitchClass(sym, j);
    }
    return c;
}

// ---- voicings ---------------------------------------------------------------------------------

// Close position around `centre`: each chord tone in the octave nearest to it.
std::vector<int> Voicing(const Chord& c, int transpose, int centre) {
    std::vector<int> keys;
    for (int iv : c.intervals) {
        const int pc = Mod12(c.root + iv + transpose);
        // Picks the one key of this pitch class in the window centre - 6 to centre + 5. Around 60,
        // a G (pitch class 7) becomes 54 + Mod12(7 - 54) = 55, and a C major triad comes out as
        // 55, 60, 64.
        int k = centre - 6 + Mod12(pc - (centre - 6));
        keys.push_back(k);
    }
    // Ascending order is part of the result: Arpeggio numbers the chord tones from the lowest. It
    // also puts equal keys side by side, which std::unique needs.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Spans are half open, so an offset on a chord change belongs to the later chord. Returns null in
// a gap or past the end; otherwise the pointer refers into the caller's vector and lasts only as
// long as that is left unchanged.
const ChordSpan* ChordAt(const std::vector<ChordSpan>& chords, int offset) {
    for (const ChordSpan& s : chords)
        if (offset >= s.start && offset < s.start + s.length) return &s;
    return nullptr;
}

// The lowest key of pitch class pc that is not below low, so the result lies within low to low +
// 11. pc may be outside 0 to 11, as it is after a transposition. With low 28, a C gives 28 + 8 =
// 36.
int LowestKey(int pc, int low) {
    return low + Mod12(pc - low);
}

// A fixed-seed generator for the spun melodies (a plain linear congruential one).
class Draw {
public:
    // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on every
    // platform. The multiplication spreads neighbouring seeds far apart.
    explicit Draw(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    int Below(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder. The result is 0 to n - 1, and n must be positive.
        return int((state_ >> 8) % uint32_t(n));
    }

private:
    uint32_t state_;
};

// ---- the melody notation ----------------------------------------------------------------------

std::string Expand(std::string_view s) {
    // Repeats are written out as plain text before any note is read, so state changes inside a
    // group carry over from one pass to the next: "[c>]2" becomes "c>c>" and its second c sounds
    // an octave higher.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ']') Fail("unmatched ']'", s);
        if (s[i] != '[') {
            out += s[i];
            continue;
        }
        int depth = 1;
        size_t j = i + 1;
        // Counts nested brackets and leaves j just past the matching ']'. For "[ab]3" j is 4, and
        // the substring of length j - i - 2 = 2 is "ab". Groups inside it are expanded by the
        // recursive call.
        for (; j < s.size() && depth; ++j) depth += s[j] == '[' ? 1 : (s[j] == ']' ? -1 : 0);
        if (depth) Fail("unmatched '['", s);
        const std::string inner = Expand(s.substr(i + 1, j - i - 2));
        int times = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) times = times * 10 + (s[j++] - '0');
        // A missing count, or a count of 0, means twice.
        if (times == 0) times = 2;
        for (int k = 0; k < times; ++k) out += inner;
        // The loop's own ++i then lands on the first character after the count.
        i = j - 1;
    }
    return out;
}

// A cursor over the expanded text together with the settings that stay in force until changed. Its
// methods share i and consume what they recognise, so the order in which they are called has to
// follow the order of the notation.
struct Reader {
    std::string text;
    size_t i = 0;
    int octave = 4, length = kBeat, velocity = 90, gate = 7;

    bool More() {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|')) ++i;
        return i < text.size();
    }
    // Without a digit at the cursor nothing is consumed and the fallback stands. Blanks are not
    // skipped here, so a number must directly follow its letter.
    int Number(int fallback) {
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
        int v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
        return v;
    }
    // A whole note is 1920 ticks and only exact divisors are accepted, so no rounding error can
    // build up along a melody: 8 gives 240, 12 gives 160, and 7 throws.
    int LengthOf(int n) {
        if (n <= 0 || (4 * kBeat) % n != 0) Fail("bad length", text);
        return 4 * kBeat / n;
    }
    // A length with its dots and ties, or the default length.
    int Duration() {
        int base = i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) ? LengthOf(Number(0)) : length;
        // Each dot adds half of what was added before it: "c4." is 480 + 240 = 720, and a second
        // dot adds 120 more.
        int total = base, add = base;
        while (i < text.size() && text[i] == '.') {
            add /= 2;
            total += add;
            ++i;
        }
        while (true) {
            // A tie may stand after a blank or a bar line: "c2 | ^2".
            size_t j = i;
            while (j < text.size() && (std::isspace(static_cast<unsigned char>(text[j])) || text[j] == '|')) ++j;
            // The look-ahead runs on j, so when no tie follows, the cursor still stands right
            // after the note.
            if (j >= text.size() || text[j] != '^') break;
            i = j + 1;
            int tie =
                i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) ? LengthOf(Number(0)) : length;
            // Dots after a tie lengthen only the tied part: "c4^8." is 480 + 240 + 120 = 840.
            int tieAdd = tie;
            while (i < text.size() && text[i] == '.') {
                tieAdd /= 2;
                tie += tieAdd;
                ++i;
            }
            total += tie;
        }
        return total;
    }
    int Key(char letter) {
        static const int kPc[7] = {9, 11, 0, 2, 4, 5, 7};
        // MIDI numbers middle C as 60, hence the octave + 1: "o4c" is 12 * 5 + 0 = 60. Accidentals
        // add up, so "c++" is 62.
        int k = 12 * (octave + 1) + kPc[letter - 'a'];
        while (i < text.size() && (text[i] == '+' || text[i] == '#' || text[i] == '-')) k += text[i++] == '-' ? -1 : 1;
        return k;
    }
    // Shortens only the sounding part; the caller still advances by the full duration. At q7 a
    // quarter sounds for 420 of its 480 ticks. The floor of 30 ticks keeps short notes at a low
    // gate from vanishing.
    int Sounding(int duration) const { return gate >= 8 ? duration : std::max(30, duration * gate / 8); }
};

// Reads the whole melody; `play` receives (offset, length, key, velocity) for every note.
template <typename Play>
int ReadMelody(std::string_view mml, int velocity, Play play) {
    // `at` adds up the written durations of notes and rests, so the returned total is the melody's
    // length whatever the gate.
    Reader r;
    r.text = Expand(mml);
    r.velocity = velocity;
    int at = 0;
    while (r.More()) {
        // Letters are read without regard to case. The cursor moves past the command first, since
        // the calls below read its argument from there.
        const char c = char(std::tolower(static_cast<unsigned char>(r.text[r.i++])));
        if (c >= 'a' && c <= 'g') {
            // The key must be read before the duration, because accidentals stand between the
            // letter and the length, as in "c+4".
            const int key = r.Key(c);
            const int d = r.Duration();
            play(at, r.Sounding(d), key, r.velocity);
            at += d;
        } else if (c == 'r') {
            at += r.Duration();
        } else if (c == 'o') {
            r.octave = r.Number(4);
        } else if (c == '>') {
            ++r.octave;
        } else if (c == '<') {
            --r.octave;
        } else if (c == 'l') {
            // The dots are folded into the default itself: after "l4." a note without a length
            // lasts 720 ticks.
            r.length = r.LengthOf(r.Number(4));
            int add = r.length;
            while (r.i < r.text.size() && r.text[r.i] == '.') {
                add /= 2;
                r.length += add;
                ++r.i;
            }
        } else if (c == 'v') {
            // The lower limit is 1 because MIDI treats a note-on with velocity 0 as a note-off.
            r.velocity = std::clamp(r.Number(90), 1, 127);
        } else if (c == 'q') {
            r.gate = std::clamp(r.Number(7), 1, 8);
        } else if (c == '(') {
            // Octave steps inside the parentheses last only until ')'. After "(c>c)4" the melody
            // is back in the octave it had before.
            const int savedOctave = r.octave;
            // The length follows the closing parenthesis, so the keys are collected first and then
            // started together with one shared duration.
            std::vector<int> keys;
            while (r.More() && r.text[r.i] != ')') {
                const char n = char(std::tolower(static_cast<unsigned char>(r.text[r.i++])));
                if (n >= 'a' && n <= 'g')
                    keys.push_back(r.Key(n));
                else if (n == '>')
                    ++r.octave;
                else if (n == '<')
                    --r.octave;
                else
                    Fail("unexpected character in a chord", r.text);
            }
            if (r.i >= r.text.size()) Fail("unclosed chord", r.text);
            ++r.i;
            r.octave = savedOctave;
            const int d = r.Duration();
            for (int k : keys) play(at, r.Sounding(d), k, r.velocity);
            at += d;
        } else {
            Fail(std::string("unexpected '") + c + "'", r.text);
        }
    }
    return at;
}

}  // namespace

std::vector<ChordSpan> Progression(std::string_view text, int beatsPerBar) {
    std::vector<ChordSpan> out;
    std::vector<ChordSpan> previousBar;
    int barStart = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('|', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view bar = text.substr(pos, end - pos);
        pos = end + 1;
        // The chords of this bar and their beats.
        std::vector<std::pair<std::string, int>> symbols;
        size_t k = 0;
        while (k < bar.size()) {
            while (k < bar.size() && std::isspace(static_cast<unsigned char>(bar[k]))) ++k;
            size_t e = k;
            while (e < bar.size() && !std::isspace(static_cast<unsigned char>(bar[e]))) ++e;
            if (e > k) {
                std::string sym(bar.substr(k, e - k));
                int beats = 0;
                const size_t colon = sym.find(':');
                if (colon != std::string::npos) {
                    beats = std::atoi(sym.c_str() + colon + 1);
                    sym.resize(colon);
                }
                symbols.emplace_back(sym, beats);
            }
            k = e;
        }
        // A blank bar takes no time and leaves previousBar alone, so a leading or trailing '|'
        // does no harm.
        if (symbols.empty()) {
            if (end == text.size()) break;
            continue;
        }
        std::vector<ChordSpan> thisBar;
        if (symbols.size() == 1 && symbols[0].first == "%") {
            for (ChordSpan s : previousBar) {
                // Moves the copied span from its old bar to this one: a chord at 2880 in a bar
                // starting at 1920 lands at 4800 when this bar starts at 3840. The copy becomes
                // previousBar in turn, so "%" can be repeated.
                s.start = s.start - previousBar.front().start + barStart;
                thisBar.push_back(s);
            }
        } else {
            int given = 0, open = 0;
            for (auto& [sym, beats] : symbols) {
                if (beats > 0)
                    given += beats;
                else
                    ++open;
            }
            // Chords without a beat count split what the counted ones leave: in 4/4, "C:2 F G"
            // gives F and G (4 - 2) * 480 / 2 = 480 ticks each. With no such chord the division is
            // skipped.
            const int share = open ? (beatsPerBar - given) * kBeat / open : 0;
            int at = barStart;
            for (auto& [sym, beats] : symbols) {
                const int len = beats > 0 ? beats * kBeat : share;
                thisBar.push_back({at, len, ParseChord(sym)});
                at += len;
            }
        }
        for (const ChordSpan& s : thisBar) out.push_back(s);
        previousBar = thisBar;
        // Advances by the nominal bar whatever beats the chords named, so the next bar starts on
        // the grid.
        barStart += beatsPerBar * kBeat;
        if (end == text.size()) break;
    }
    return out;
}

int ProgressionLength(const std::vector<ChordSpan>& chords) {
    return chords.empty() ? 0 : chords.back().start + chords.back().length;
}

// ---- the song ---------------------------------------------------------------------------------

Song::Song(std::string title, double bpm, int beatsPerBar) : beatsPerBar_(beatsPerBar) {
    conductor_.Name(title);
    conductor_.TimeSignature(0, beatsPerBar, 2);
    Tempo(0, bpm);
}

// The returned number indexes both parts_ and tracks_, which must grow together. The volume is not
// sent here; Write adds it, so that Level may be called at any time before.
int Song::AddPart(const Part& part) {
    midi::Track t;
    t.Name(part.name);
    if (part.channel != kDrums) {
        // The bank must precede the program change, since a bank select takes effect only with the
        // next program change.
        t.Control(0, part.channel, 0, 0);  // bank select: the General MIDI bank
        t.Control(0, part.channel, 32, 0);
    }
    t.Program(0, part.channel, part.program);
    t.Control(0, part.channel, 10, part.pan);
    t.Control(0, part.channel, 11, 127);
    t.Control(0, part.channel, 91, part.reverb);
    t.Control(0, part.channel, 93, part.chorus);
    parts_.push_back(part);
    tracks_.push_back(std::move(t));
    return int(parts_.size()) - 1;
}

void Song::Tempo(int tick, double bpm) {
    conductor_.Tempo(uint32_t(tick), bpm);
}

void Song::Expression(int part, int tick, int value) {
    // at() throws std::out_of_range on a bad part number before the unchecked parts_ lookup is
    // reached; both vectors have the same size.
    tracks_.at(size_t(part)).Control(uint32_t(tick), parts_[size_t(part)].channel, 11, value);
}

void Song::Fade(int part, int tick, int length, int from, int to) {
    // One controller change per sixteenth (120 ticks), and at least one step so the division
    // holds. A fade of 480 ticks from 0 to 100 sends 0, 25, 50, 75 and 100, the last at tick +
    // length.
    const int steps = std::max(1, length / (kBeat / 4));
    for (int s = 0; s <= steps; ++s) Expression(part, tick + length * s / steps, from + (to - from) * s / steps);
}

void Song::Note(int part, int tick, int length, int key, int velocity) {
    // A negative tick would turn into a huge one in the unsigned cast below, so notes before the
    // song's start are dropped.
    if (tick < 0) return;
    tracks_.at(size_t(part))
        .Note(uint32_t(tick), uint32_t(std::max(1, length)), parts_[size_t(part)].channel, key, velocity);
}

void Song::Marker(int tick, const std::string& text) {
    conductor_.Meta(uint32_t(tick), 0x06, text);
}

void Song::Write(const std::string& path) const {
    std::vector<midi::Track> all;
    all.push_back(conductor_);
    // The volume goes out with the song's level: the synthesiser's volume curve is the square of
    // the controller, so a level of L dB scales the controller by 10^(L/40).
    const double scale = std::pow(10.0, std::min(levelDb_, 0.0) / 40.0);
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // Works on a copy, so the song keeps no volume event and can be levelled and written
        // again.
        midi::Track t = tracks_[i];
        // At -6 dB the scale is about 0.708 and a volume of 100 becomes 71. The lower limit of 1
        // keeps a strong cut from muting a part.
        t.Control(0, parts_[i].channel, 7, std::clamp(int(std::lround(parts_[i].volume * scale)), 1, 127));
        all.push_back(t);
    }
    midi::WriteFile(path, kBeat, all);
}

// ---- melodies ---------------------------------------------------------------------------------

int Phrase(Song& song, int part, int tick, std::string_view mml, int transpose, int velocity) {
    // A player leans on the bar's first beat and lightly on its middle, and plays the notes
    // between the beats a little softer.
    const int bar = song.bar();
    return tick + ReadMelody(mml, velocity, [&](int at, int len, int key, int vel) {
               // Bars are counted from the start of the phrase, not of the song, so the accents
               // fit only if tick is on a bar line.
               const int inBar = at % bar;
               // In 4/4 the offsets 0, 480, 960 and 1440 get +8, 0, +4 and 0, and an eighth
               // between them, such as 240, gets -6.
               const int accent = inBar == 0 ? 8 : (inBar * 2 == bar ? 4 : (inBar % kBeat == 0 ? 0 : -6));
               song.Note(part, tick + at, len, key + transpose, vel + accent);
           });
}

// ---- accompaniment ----------------------------------------------------------------------------

void Pad(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int centre,
         int velocity) {
    // An "N" chord has an empty voicing and so rests. Each chord stops 10 ticks early, which lets
    // a key shared with the next chord be struck anew.
    for (const ChordSpan& s : chords)
        for (int k : Voicing(s.chord, transpose, centre)) song.Note(part, tick + s.start, s.length - 10, k, velocity);
}

void Comp(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int centre, int velocity,
          std::string_view pattern) {
    const int steps = int(pattern.size());
    // The pattern fills one bar: 16 steps in 4/4 are 120 ticks each, 12 are 160. It must not be
    // empty, and its length should divide the bar, or the pattern drifts against the bar lines.
    const int step = song.bar() / steps;
    const int total = ProgressionLength(chords);
    for (int at = 0; at < total; at += step) {
        const char c = pattern[size_t((at / step) % steps)];
        // A '-' was already counted into the hit before it, so it starts nothing here.
        if (c != 'x' && c != 'o') continue;
        const ChordSpan* span = ChordAt(chords, at);
        if (!span || span->chord.intervals.empty()) continue;
        int len = step;
        // Looks ahead for the '-' steps. The index wraps, so a hold can cross the bar line, but it
        // ends where the chord does.
        for (int j = at / step + 1; pattern[size_t(j % steps)] == '-' && at + len < span->start + span->length; ++j)
            len += step;
        const int vel = c == 'x' ? velocity : velocity * 4 / 5;
        for (int k : Voicing(span->chord, transpose, centre)) song.Note(part, tick + at, len * 7 / 8, k, vel);
    }
}

void Arpeggio(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int centre,
              int velocity, const std::vector<int>& order, int stepTicks, int gateTicks) {
    for (const ChordSpan& s : chords) {
        if (s.chord.intervals.empty()) continue;
        const std::vector<int> v = Voicing(s.chord, transpose, centre);
        const int n = int(v.size());
        for (int at = 0, i = 0; at < s.length; at += stepTicks, ++i) {
            // The order starts again with each chord. It must not be empty, and stepTicks must be
            // positive for the loop to advance.
            const int idx = order[size_t(i) % order.size()];
            // Both the tone and the octave round downwards, so negative numbers work as well. With
            // three tones, 4 is the second tone an octave up and -1 is the top tone an octave
            // down.
            const int key = v[size_t(((idx % n) + n) % n)] + 12 * (idx >= 0 ? idx / n : -((-idx + n - 1) / n));
            const int vel = velocity - ((at % kBeat) ? 8 : 0);
            song.Note(part, tick + s.start + at, std::min(gateTicks, s.length - at), key, vel);
        }
    }
}

void Bass(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int low, int velocity,
          std::string_view pattern) {
    const int steps = int(pattern.size());
    const int step = song.bar() / steps;
    const int total = ProgressionLength(chords);
    for (int at = 0; at < total; at += step) {
        const char c = pattern[size_t((at / step) % steps)];
        if (c == '-' || c == '.') continue;
        const ChordSpan* span = ChordAt(chords, at);
        if (!span || span->chord.intervals.empty()) continue;
        const Chord& ch = span->chord;
        // 'R', '8' and 'A' start from the written bass, while the third, fifth and seventh are
        // measured from the chord's own root. Over C/E with low 28, 'R' plays 28 (E) and '5' plays
        // 36 + 7 = 43 (G).
        const int root = LowestKey(ch.bass + transpose, low);
        const int chordRoot = LowestKey(ch.root + transpose, low);
        auto has = [&](int iv) {
            return std::find(ch.intervals.begin(), ch.intervals.end(), iv) != ch.intervals.end();
        };
        int key = root;
        switch (c) {
            case 'R':
                key = root;
                break;
            case '5':
                // Diminished chords take 6 and "aug" takes 8. The rest take 7, including ninth
                // chords, whose interval list has no fifth.
                key = chordRoot + (has(6) && !has(7) ? 6 : (has(8) ? 8 : 7));
                break;
            case '3':
                key = chordRoot + (has(3) ? 3 : (has(5) && !has(4) ? 5 : 4));
                break;
            case '7':
                // 11 for major sevenths, 9 for sixth chords and "dim7", otherwise 10, which is
                // also what a plain triad gets.
                key = chordRoot + (has(11) ? 11 : (has(9) && !has(10) ? 9 : 10));
                break;
            case '8':
                key = root + 12;
                break;
            case 'A': {
                const ChordSpan* next = ChordAt(chords, span->start + span->length);
                const int target =
                    next && !next->chord.intervals.empty() ? LowestKey(next->chord.bass + transpose, low) : root;
                // Approaches from the side the line comes from: from 36 (C) to 41 (F) it plays 40,
                // and from 36 down to 31 (G) it plays 32.
                key = target + (target > root ? -1 : 1);
                break;
            }
            default:
                Fail("unknown bass step", pattern);
        }
        int len = step;
        for (int j = at / step + 1; pattern[size_t(j % steps)] == '-' && at + len < span->start + span->length; ++j)
            len += step;
        song.Note(part, tick + at, len * 9 / 10, key, c == 'R' ? velocity : velocity - 8);
    }
}

void Groove(Song& song, int part, int tick, int bars, const std::vector<DrumLine>& groove, int level) {
    for (int b = 0; b < bars; ++b) {
        for (const DrumLine& line : groove) {
            // Each line has its own step size, so a 12-step line can run beside a 16-step one.
            const int steps = int(line.pattern.size());
            const int step = song.bar() / steps;
            for (int s = 0; s < steps; ++s) {
                const char c = line.pattern[size_t(s)];
                const int vel = c == 'x' ? 112 : c == 'o' ? 88 : c == 'g' ? 52 : 0;
                if (vel) song.Note(part, tick + b * song.bar() + s * step, step / 2, line.key, vel * level / 100);
            }
        }
    }
}

void Improvise(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose,
               const std::vector<int>& scale, int low, int high, int velocity, const std::vector<std::string>& rhythms,
               uint32_t seed) {
    // The notes depend on the order of the draws: adding, removing or moving a call to Below
    // changes what follows for every seed.
    Draw draw(seed);
    std::vector<int> keys;  // every scale key in range
    // Built in ascending order, so moving the index by one is one step of the scale. low and high
    // limit the sounding keys, after transposition.
    for (int k = low; k <= high; ++k)
        for (int pc : scale)
            if (Mod12(pc + transpose) == Mod12(k)) keys.push_back(k);
    if (keys.empty()) return;
    auto chordTone = [&](const Chord& c, int k) {
        for (int iv : c.intervals)
            if (Mod12(c.root + iv + transpose) == Mod12(k)) return true;
        return false;
    };
    const int size = int(keys.size());
    const int middle = size / 2;
    int index = middle;  // where the line is, as an index into keys
    int goal = middle;   // where the line is heading
    const int barLen = song.bar();
    // Rounded up, so a last bar that is only partly filled by chords still gets its notes.
    const int bars = (ProgressionLength(chords) + barLen - 1) / barLen;
    for (int b = 0; b < bars; ++b) {
        const std::string& rhythm = rhythms[size_t(draw.Below(int(rhythms.size())))];
        const int steps = int(rhythm.size());
        const int step = barLen / steps;
        const int phraseBar = b % 4;
        const bool cadence = phraseBar == 3 || b == bars - 1;
        // The contour of a four-bar phrase: up to a high point in its first half, back down
        // below the middle in its second.
        if (phraseBar == 0) goal = std::min(size - 2, middle + 2 + draw.Below(4));
        // The other two bars of the phrase keep the goal they inherit. With 15 keys the middle is
        // 7, the high goal falls in 9 to 12 and the low one in 4 to 6.
        if (phraseBar == 2) goal = std::max(1, middle - 1 - draw.Below(3));
        // Onsets of this bar: (step, length in steps). A closing bar keeps its first half and
        // ends on a long note from the middle of the bar.
        std::vector<std::pair<int, int>> notes;
        for (int s = 0; s < steps; ++s) {
            if (rhythm[size_t(s)] != 'x') continue;
            if (cadence && s >= steps / 2) break;
            int len = 1;
            while (s + len < steps && rhythm[size_t(s + len)] == '-') ++len;
            notes.push_back({s, len});
        }
        if (cadence) {
            // Cuts a note held across the middle so that it does not overlap the closing one: with
            // 16 steps, an onset at 6 held for 4 is shortened to 2.
            if (!notes.empty()) notes.back().second = std::min(notes.back().second, steps / 2 - notes.back().first);
            notes.push_back({steps / 2, steps / 2});
        }
        for (size_t n = 0; n < notes.size(); ++n) {
            const int at = b * barLen + notes[n].first * step;
            const ChordSpan* span = ChordAt(chords, at);
            // True on the quarters of the bar: steps 0, 4, 8 and 12 of 16, or 0, 3, 6 and 9 of 12.
            const bool strong = (notes[n].first * 4) % steps == 0;
            const bool last = cadence && n + 1 == notes.size();
            // Mostly steps toward the goal, now and then a skip, a repeat or a step back.
            const int dir = goal > index ? 1 : goal < index ? -1 : (draw.Below(2) ? 1 : -1);
            const int r = draw.Below(10);
            // Out of ten draws, six step toward the goal, two skip a key, one repeats and one
            // steps back.
            const int by = r < 6 ? dir : r < 8 ? 2 * dir : r < 9 ? 0 : -dir;
            int target = std::clamp(index + by, 0, size - 1);
            if ((strong || last) && span && !span->chord.intervals.empty()) {
                // Land on the nearest chord tone; the root or the third to close a phrase.
                int best = target, bestDist = 1000;
                for (int k = 0; k < size; ++k) {
                    if (!chordTone(span->chord, keys[size_t(k)])) continue;
                    if (last) {
                        // Distance above the transposed root: 0 is the root, 3 and 4 the minor and
                        // major third. If no key in range qualifies, the target stays where the
                        // step put it.
                        const int rel = Mod12(keys[size_t(k)] - (span->chord.root + transpose));
                        if (rel != 0 && rel != 3 && rel != 4) continue;
                    }
                    // Ties go the way the line is moving.
                    const int dist = 2 * std::abs(k - target) + ((k - target) * dir < 0 ? 1 : 0);
                    // Distances are doubled to make room for the tie-break: one key ahead scores
                    // 2, one behind 3, and two ahead 4.
                    if (dist < bestDist) {
                        bestDist = dist;
                        best = k;
                    }
                }
                target = best;
            }
            // The next step starts from the key actually played, so landing on a chord tone shifts
            // the line itself.
            index = target;
            const int len = notes[n].second * step;
            const int vel = velocity + (strong ? 8 : 0) - draw.Below(10);
            song.Note(part, tick + at, last ? len - 20 : len * 7 / 8, keys[size_t(index)], vel);
        }
    }
}

}  // namespace assetgen::score
