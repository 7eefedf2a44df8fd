// The seam between the game and the machine it runs on.
//
// Game code (shell/, media/, customers/, counter/, screens/) includes this header and the C++
// standard library only, and is compiled without SDL's include path, so it cannot reach past
// this header. Everything that needs SDL, fontconfig, iconv, the browser or the OS lives behind
// it, in three backends: sdl/ (the desktop's window), web/ (the page in a browser) and headless/
// (the simulator and the tests). All three share the surfaces, the text drawing and the media
// book (media_book.h), so all three draw the same pixels and answer every media command alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---- Surfaces -------------------------------------------------------------------------------

// A number never given out before: a new content id of a surface (see Surface::contentId).
uint64_t NewContentId();

// The allocator of a surface's pixels. A new surface is black, and its pixels come from calloc
// without being written one by one: the large ones are fresh pages from the system, which take
// no memory until something is drawn on them. The two play sheets are made when the game starts
// but first drawn on at the first day's start, so the title does without their 9 MiB.
// An element added without a value keeps what the memory holds, which is zero only in memory
// fresh from calloc: resize() that grows a store within a capacity it once had would bring old
// pixels back, so a surface's store is never resized, only made anew.
//
// The first draw on such a page then waits for the system to give it memory, which for the two
// play sheets is milliseconds at the first day's start. A store of kLargeStoreBytes or more is
// therefore noted (NoteLargeStore), and the desktop's idle warm-up (WarmUpWhileIdle) makes its
// pages resident while the title stands idle, each page written with the value it holds.
constexpr size_t kLargeStoreBytes = size_t(1) << 20;
void NoteLargeStore(void* p, size_t bytes);
void ForgetLargeStore(void* p) noexcept;
template <class T>
struct ZeroPageAllocator {
    using value_type = T;
    ZeroPageAllocator() = default;
    template <class U>
    ZeroPageAllocator(const ZeroPageAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n == 0) n = 1;
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        if (n * sizeof(T) >= kLargeStoreBytes) {
            try {
                NoteLargeStore(p, n * sizeof(T));
            } catch (...) {
                std::free(p);
                throw;
            }
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n * sizeof(T) >= kLargeStoreBytes) ForgetLargeStore(p);
        std::free(p);
    }
    // An element made without a value keeps calloc's zero; one made with a value takes it.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }
    friend bool operator==(const ZeroPageAllocator&, const ZeroPageAllocator&) { return true; }
};

using PixelStore = std::vector<uint32_t, ZeroPageAllocator<uint32_t>>;

// The bytes of a file read whole (the pictures' files). New memory of it is not written before
// the file is read into it.
using ByteStore = std::vector<uint8_t, ZeroPageAllocator<uint8_t>>;

// A store of `bytes` bytes for reading a file into; what it holds before the read is zero or
// what an earlier file left there, so the reader writes every byte it uses. A store of
// kLargeStoreBytes or more comes from the file buffers kept ready when one there is large
// enough: its pages are then resident already (the warm-up makes kReadyFileBuffers of
// kReadyFileBufferBytes ready while the window waits), where new memory would make the read
// wait for the system page by page. Anything else is new memory.
ByteStore TakeFileBuffer(size_t bytes);
// Whoever is done with a store from TakeFileBuffer hands it back here: a large one is kept ready
// for the next large file while fewer than kReadyFileBuffers are kept, anything else is freed.
void ReturnFileBuffer(ByteStore&& store) noexcept;
constexpr size_t kReadyFileBuffers = 2;
constexpr size_t kReadyFileBufferBytes = size_t(3) << 19;  // 1.5 MiB

// A 32-bit pixel surface, XRGB8888: 0x00RRGGBB, black is 0x000000 and white 0xFFFFFF. The top
// byte is always zero, so OR and AND of two pixels give another valid pixel.
struct Surface {
    int width = 0;
    int height = 0;
    PixelStore pixels;
    // Names what the pixels hold: every drawing function below gives the surface it writes a new
    // id, and so must any code that writes `pixels` by hand (MarkWritten). A copy of a surface
    // holds the same pixels and keeps the id. Play skips a redraw whose sources still carry the
    // ids they had when it last drew the same thing (counter/floor.cpp).
    uint64_t contentId = NewContentId();
    void MarkWritten() { contentId = NewContentId(); }

    Surface() = default;
    Surface(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h)) {
        if (fill != 0) std::fill(pixels.begin(), pixels.end(), fill);
    }
    uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Empty() const { return pixels.empty(); }
};

constexpr uint32_t Rgb(int r, int g, int b) { return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255); }

// The raster operations of a rectangle copy: plain copy, destination OR source, destination AND
// source.
enum class Rop { Copy, Or, And };

// Copies the w x h rectangle at (sx, sy) of src to (x, y) of dst with the given raster op. The
// rectangle is clipped to both surfaces, the way the platform's rectangle copy clips it: parts
// that lie outside either surface are left out and nothing else moves. src and dst may be the
// same surface and the rectangles may overlap; the result is as if the source had been read
// whole before anything was written.
void Blit(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, Rop rop);

// Blit(dst, x, y, w, h, orSource, sx, sy, Rop::Or) followed by the same Blit of andSource with
// Rop::And, in one pass over the rectangle where that gives the same pixels: the transparency
// rule of every sprite, which play draws many times a tick.
void BlitOrThenAnd(Surface& dst, int x, int y, int w, int h, const Surface& orSource, const Surface& andSource, int sx,
                   int sy);

// Blit(dst, x, y, w, h, base, x, y, Rop::Copy) followed by BlitOrThenAnd(dst, x, y, w, h,
// orSource, andSource, sx, sy), in one pass where that gives the same pixels: a sprite erased
// and drawn again where it stands (the background under it is `base`, at the same place).
void BlitOverOrThenAnd(Surface& dst, int x, int y, int w, int h, const Surface& base, const Surface& orSource,
                       const Surface& andSource, int sx, int sy);

// dst = (base AND andSource) OR orSource over the w x h rectangle at (x, y) of dst, each source
// read from its own top-left corner: a picture with a shadow and a text laid over it, in one
// pass (the scrolling story and ending). Nothing is clipped: when any of the four rectangles
// does not lie wholly inside its surface, nothing is drawn. No source may be dst.
void BlitAndOr(Surface& dst, int x, int y, int w, int h, const Surface& base, int bx, int by, const Surface& andSource,
               int ax, int ay, const Surface& orSource, int ox, int oy);

// One sprite rule of ComposeOver: OR then AND of the w x h rectangles at (sx, sy) of the two
// sources, at (x, y) of the picture.
struct SpritePart {
    int x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;
};

// Builds a picture in one pass and writes it to both `dst` and `copy`: base's w x h rectangle at
// (x, y), then the sprite rule of each part in turn (BlitOrThenAnd with orSource and andSource),
// the same pixels as Blit of the base, BlitOrThenAnd of every part and a Blit of the result
// would give. A cell rebuilt in play, written to the window and to ComposeSurface at once.
// Nothing is clipped: unless the rectangle lies inside dst, copy and base, every part inside
// the rectangle and its source inside both sources, the sources are the same size and no
// surface is another, nothing is drawn and the answer is false.
bool ComposeOver(Surface& dst, Surface& copy, int x, int y, int w, int h, const Surface& base,
                 const Surface& orSource, const Surface& andSource, const SpritePart* parts, int count);

// Fills the w x h rectangle at (x, y) with a solid colour, clipped to the surface.
void Fill(Surface& dst, int x, int y, int w, int h, uint32_t colour);

// ---- Text -----------------------------------------------------------------------------------

enum class Face { Mincho, Gothic };  // the game's "ＭＳ 明朝" and "ＭＳ ゴシック"

struct Font {
    Face face = Face::Mincho;
    int height = 16;  // pixels: the glyph cell's height, the face's leading included
    int weight = 400; // 700 and more is bold
    bool italic = false;
};

// Draws code-page-932 bytes with their top-left corner at (x, y). Every byte is exactly
// height / 2 pixels wide (a double-byte character takes height pixels), which is what the game's
// centring arithmetic assumes, and the glyphs keep inside the height-pixel cell as the face's
// own metrics size them, its leading included. With a background colour the glyph cells are filled with it first
// (opaque text); without one only the glyphs' own pixels change. Drawing stops at a NUL byte.
void DrawText(Surface& dst, int x, int y, std::string_view cp932, const Font& font, uint32_t textColour,
              std::optional<uint32_t> background = std::nullopt);

// The same text set proportionally, for Latin prose (the English edition's story and endings,
// and the English lettering of the pictures): every single-byte character in the face's
// proportional twin (IPAPMincho, IPAPGothic: the same packages' faces with Latin of its own
// widths) at its advance, kerned, and every double-byte character in its height-pixel cell
// exactly as DrawText puts it, so that a full-width blank is still h pixels wide. The same
// height, baseline and rules as DrawText otherwise; with the twin missing the single-byte
// characters take the fixed face's own advances. ProportionalTextWidth is the width it takes
// (the background's box), measured with the same faces.
void DrawProportionalText(Surface& dst, int x, int y, std::string_view cp932, const Font& font, uint32_t textColour,
                          std::optional<uint32_t> background = std::nullopt);
int ProportionalTextWidth(std::string_view cp932, const Font& font);

// The game will soon draw this text in this font (fixed cells, as DrawText): the desktop's idle
// warm-up (WarmUpWhileIdle) renders its glyphs ahead, and the printable single bytes at that
// height, so that the first draw at a new height does not wait for them. Nothing drawn changes,
// and where nothing warms (the simulator) it only keeps the note. The game calls it for the text
// that comes first after an idle scene with nothing of its own to draw.
void ExpectText(const Font& font, std::string_view cp932);

// The four faces from these files from now on (the two fixed ones, then their proportional
// twins), in place of the families fontconfig finds (an empty name: the family again); the fonts
// opened so far are closed. The page's main calls it with the faces in its data, the test of the
// page's cut faces to draw with them and with the full faces.
void UseFaceFiles(const std::string& minchoFile, const std::string& gothicFile,
                  const std::string& proportionalMinchoFile, const std::string& proportionalGothicFile);

// Code page 932 to UTF-8, for messages shown by the desktop and for logs. Undecodable bytes
// become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// The words of the box the text layer shows when a face it draws with is missing or cannot be
// opened, in the player's language (code page 932, %s standing for the face's name): `face` for
// IPAMincho and IPAGothic, without which no text is drawn, `twin` for their proportional twins.
// main() and the simulator set them from the game's strings once the language is chosen. The
// box comes once per face in a run, through ShowMessage, and the game goes on; unset, the line
// on standard error is all that says it.
void SetFontMissingTexts(std::string face, std::string twin);

// The window's client area: the one 512 x 288 surface the player sees. Every draw "on the window"
// goes here; the backend presents it.
constexpr int kClientWidth = 512;
constexpr int kClientHeight = 288;
Surface& Window();

// ---- What changed on the window -------------------------------------------------------------

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The parts of the window drawn since the backend last presented it. Blit, BlitOrThenAnd, Fill
// and DrawText note every rectangle they change on Window() (after clipping); drawing on any
// other surface notes nothing. The real window presents only when something is noted and uploads
// only these rectangles. A rectangle that lies inside one already noted is not kept again; when
// all kMax places are taken, a new rectangle is merged into the one it grows least, so the list
// always covers everything drawn.
struct WindowChanges {
    static constexpr int kMax = 64;
    int count = 0;
    Rect rects[kMax];
    bool Any() const { return count > 0; }
};
const WindowChanges& ChangedOnWindow();
// Called by the backend once it has presented what changed.
void ClearWindowChanges();
// Notes that the w x h rectangle at (x, y) of the window has changed (clipped to the window).
// The drawing functions above call it; code that writes the window's pixels by any other way
// must call it too, or the player will not see what it wrote.
void NoteWindowChanged(int x, int y, int w, int h);

// Every note of a change on the window (NoteWindowChanged, whoever calls it) takes the next
// number of one count. WindowWriteSerial is the number of the last note; WindowWrittenSince
// says whether any note after `serial` touched the w x h rectangle at (x, y). It is exact to the
// 32 x 32 cell of the floor's grid: a write anywhere in a cell counts for all of it. Unlike the
// list above, ClearWindowChanges does not forget it.
uint64_t WindowWriteSerial();
bool WindowWrittenSince(uint64_t serial, int x, int y, int w, int h);

// ---- Files ----------------------------------------------------------------------------------

// The game asks for its files by names it has upper-cased ("STORY.TXT"). Returns the path to
// open: `path` itself when it exists, else the one entry of its directory whose name matches the
// last component without regard to ASCII case, else `path` unchanged (so the open fails as it
// should). Only the last component is matched; the directory must be spelled exactly.
std::string FindFileCaseless(const std::string& path);

// Why OpenForReading gave no file.
enum class ReadRefusal {
    None,        // the file is open
    CannotOpen,  // not there, or not ours to read
    NotRegular,  // a FIFO, a socket, a directory or a device: nothing a reader can take in
    TooLarge,    // larger than the reader's limit: no file of its kind comes near that size
};

struct ReadableFile {
    std::FILE* file = nullptr;  // open for reading at its start, reads block as usual; the caller closes it
    ReadRefusal refusal = ReadRefusal::CannotOpen;
    int64_t size = 0;           // the file's length when it was opened
    int error = 0;              // CannotOpen: the system's reason (errno), ENOENT for a missing file
};

// Opens `path` for reading. Every reader of the game's files (pictures, day files, texts, the
// save, the test for the numbered directory, sounds) comes here, so that no file in the data
// directory can hold the game up or make it read without end: the open itself never waits (a
// FIFO without a writer would wait for ever), anything but a regular file is refused before
// anything is read from it, and so is a file larger than `maxBytes`. Each reader then shows its
// own message for a file it was refused.
ReadableFile OpenForReading(const std::string& path, int64_t maxBytes);

// The game's data files in the player's language: the language's folder inside the data
// directory ("en/STORY.TXT") when it holds the file, else the file of the data directory itself,
// each found as FindFileCaseless finds it. The folder holds only the files that differ from the
// game's own; the Japanese game has none. The saved game is never looked up this way: it is the
// same file in every language.
std::string FindDataFile(const std::string& name);

// Replaces the file at `path` with `bytes` so that it is always either the old file or the new
// one, whole: the bytes go to a new file beside it ("<path>.new"), are flushed to the disk, and
// the new file is then renamed over the old one. Returns false (and leaves the old file as it
// was) when any step fails.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Tests make a replacement fail part-way, as a full disk would: after this many bytes have been
// written the write reports failure. -1 (the default) turns this off.
extern long ReplaceFileFailAfterBytes;

// ---- Language --------------------------------------------------------------------------------

// The language the player reads. main() sets it once, before the view is constructed, from the
// command line or the locale; the game reads it only through its table of strings
// (media/game_strings.h) and finds that language's files through FindDataFile.
enum class Language { Japanese, English };
void SetLanguage(Language language);
Language CurrentLanguage();
// The folder of the language's own data files inside the data directory: "" for Japanese, the
// game's own language, "en" for English.
const char* LanguageFolder(Language language);

// ---- The machine --------------------------------------------------------------------------

struct LocalTimeValue {
    int year = 2026, month = 8, day = 1, hour = 12, minute = 0;
};

// Arms (or re-arms) timer `id` with a period in milliseconds; the view's timer handler is then
// called every period. A tick that falls due while a handler runs is not made up.
void SetTimer(int id, int periodMs);
void KillTimer(int id);

// A modal warning box with the exclamation icon, the caption "Kelpo" and an OK button; returns
// when OK is pressed. The text is code page 932. Also written to standard error.
void ShowMessage(std::string_view cp932Text);

// The wait cursor when on, the arrow when off.
void SetWaitCursor(bool on);

// Opens this port's help page with the desktop's opener. The game does not wait for it; a
// failure changes nothing.
void OpenHelp();

// Ends the process at once with `code`. On the headless backend control goes back to the driver
// (see headless/headless.h) instead; nothing after the call runs in either case.
[[noreturn]] void ExitProcess(int code);

// The local date and time (the simulator's is set by `clock` events).
LocalTimeValue LocalTime();

// Carries out one media command string ("open waveaudio!FILE alias NAME", "play NAME wait",
// "seek NAME to 0", "close NAME", "close all", ...). Returns 0 on success, 275 when the file of
// an open command is not there, another non-zero code for other failures.
int MediaCommand(std::string_view command);

// Observations for the simulator's log (scene switches); the real window ignores them.
void ReportScene(int scene);

// ---- Work ahead, while the window waits -------------------------------------------------------

// Does one small piece of the work that would otherwise make a later draw wait: the text faces
// found and opened and the glyphs of the heights drawn so far rendered into the glyph cache
// (text.cpp), the large surfaces' memory and the file buffers kept ready made resident
// (ZeroPageAllocator, TakeFileBuffer). It changes nothing
// that any draw gives, only how soon. Each call takes well under 2 ms; returns false when
// nothing is left to do now (a height first drawn later gives it more).
//
// The desktop calls it while it waits for the next tick with time to spare, never in a handler;
// the simulator and the tests that compare runs never need to (see warm_up.h).
bool WarmUpWhileIdle();

// ---- Backends -------------------------------------------------------------------------------

class Backend {
public:
    virtual ~Backend() = default;
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;
    virtual void ShowMessage(std::string_view cp932Text) = 0;
    virtual void SetWaitCursor(bool on) = 0;
    virtual void OpenHelp() = 0;
    [[noreturn]] virtual void ExitProcess(int code) = 0;
    virtual LocalTimeValue LocalTime() = 0;
    virtual int MediaCommand(std::string_view command) = 0;
    virtual void ReportScene(int) {}
};

// Installs the backend that the functions above call. Set once by main() before the view is
// constructed.
void SetBackend(Backend* backend);
Backend* CurrentBackend();

// What the backends call on the game's view, in the order the window delivers them. Set by
// main(); the backends never include game headers.
struct ViewHandlers {
    void (*paint)() = nullptr;
    void (*timer)() = nullptr;
    void (*keyDown)(int virtualKey) = nullptr;
    void (*keyUp)(int virtualKey) = nullptr;
    void (*command)(int id) = nullptr;
    void (*mouseMove)(int x, int y) = nullptr;
    void (*leftButton)(int x, int y) = nullptr;
    void (*rightButton)(int x, int y) = nullptr;
    void (*activate)(bool active) = nullptr;
    // Asked when the window loses the keyboard focus: whether Esc would open the pause menu now
    // (the backend then delivers Esc, as if the player had pressed it, so play does not run on
    // unwatched). Not set: the window's focus changes nothing.
    bool (*pausesOnFocusLoss)() = nullptr;
    // The desktop asks the program to end (the window's close button, SIGTERM): the game's own
    // orderly end.
    void (*quit)() = nullptr;
};

// Virtual-key codes the game knows.
namespace vk {
constexpr int Return = 13, Escape = 27, Space = 32, Left = 37, Up = 38, Right = 39, Down = 40;
}
// Accelerator commands (Esc and the Ctrl keys never arrive as key-downs).
namespace cmd {
constexpr int Escape = 32771, CtrlC = 32772, CtrlN = 32782, CtrlG = 32783, CtrlM = 32776, CtrlP = 32775;

// The accelerator command of Ctrl + the key with virtual-key code `key` ('C', 'N', 'G', 'M',
// 'P'), or 0 for a key with none. The backends turn such a key-down into this command.
constexpr int CtrlCommand(int key) {
    switch (key) {
    case 'C': return CtrlC;
    case 'N': return CtrlN;
    case 'G': return CtrlG;
    case 'M': return CtrlM;
    case 'P': return CtrlP;
    default: return 0;
    }
}
}  // namespace cmd

}  // namespace plat
