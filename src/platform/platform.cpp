// The seam's free functions: each one hands the call to the backend that main() installed.
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/warm_up.h"

namespace plat {
namespace {
Backend* gBackend = nullptr;

Backend& B() {
    if (!gBackend) {
        std::fputs("kelpo: no platform backend installed\n", stderr);
        std::abort();
    }
    return *gBackend;
}
}  // namespace

void SetBackend(Backend* backend) { gBackend = backend; }
Backend* CurrentBackend() { return gBackend; }

namespace {
Language gLanguage = Language::Japanese;
}  // namespace

void SetLanguage(Language language) { gLanguage = language; }
Language CurrentLanguage() { return gLanguage; }
const char* LanguageFolder(Language language) { return language == Language::English ? "en" : ""; }

Surface& Window() {
    static Surface window(kClientWidth, kClientHeight, 0);
    return window;
}

uint64_t NewContentId() {
    static uint64_t last = 0;
    return ++last;
}

namespace {
WindowChanges gChanges;

// The serial of the last note that touched each 32 x 32 cell of the window.
constexpr int kGridColumns = (kClientWidth + 31) / 32, kGridRows = (kClientHeight + 31) / 32;
uint64_t gWriteSerial = 0;
uint64_t gCellWritten[kGridRows][kGridColumns] = {};

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

Rect Union(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

int64_t Area(const Rect& r) { return int64_t(r.w) * int64_t(r.h); }
}  // namespace

const WindowChanges& ChangedOnWindow() { return gChanges; }
void ClearWindowChanges() { gChanges.count = 0; }

void NoteWindowChanged(int x, int y, int w, int h) {
    // Clipped to the window; the arithmetic is done wide so that no caller's rectangle can
    // overflow it.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, kClientWidth);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, kClientHeight);
    if (x1 <= x0 || y1 <= y0) return;
    const Rect r{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    ++gWriteSerial;
    for (int64_t row = y0 / 32; row <= (y1 - 1) / 32; ++row)
        for (int64_t column = x0 / 32; column <= (x1 - 1) / 32; ++column) gCellWritten[row][column] = gWriteSerial;
    // Play redraws the same 32 x 32 cells many times a tick (an erase, then a draw in place):
    // a rectangle already covered is not kept twice, and one that covers earlier ones replaces
    // them.
    int kept = 0;
    for (int i = 0; i < gChanges.count; ++i) {
        if (Contains(gChanges.rects[i], r)) return;
        if (!Contains(r, gChanges.rects[i])) gChanges.rects[kept++] = gChanges.rects[i];
    }
    gChanges.count = kept;
    if (gChanges.count < WindowChanges::kMax) {
        gChanges.rects[gChanges.count++] = r;
        return;
    }
    int best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int i = 0; i < gChanges.count; ++i) {
        const int64_t growth = Area(Union(gChanges.rects[i], r)) - Area(gChanges.rects[i]);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    gChanges.rects[best] = Union(gChanges.rects[best], r);
}

uint64_t WindowWriteSerial() { return gWriteSerial; }

bool WindowWrittenSince(uint64_t serial, int x, int y, int w, int h) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, kClientWidth);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, kClientHeight);
    for (int64_t row = y0 / 32; y0 < y1 && row <= (y1 - 1) / 32; ++row)
        for (int64_t column = x0 / 32; x0 < x1 && column <= (x1 - 1) / 32; ++column)
            if (gCellWritten[row][column] > serial) return true;
    return false;
}

namespace {
// The large stores alive now, and how much of each has been made resident ahead. Made once and
// never destroyed: stores of surfaces that live to the program's end are forgotten after every
// other static object has gone.
struct LargeStore {
    char* p;
    size_t bytes;
    size_t resident;
};
std::vector<LargeStore>& LargeStores() {
    static auto* stores = new std::vector<LargeStore>();
    return *stores;
}
constexpr size_t kPage = 4096;
}  // namespace

void NoteLargeStore(void* p, size_t bytes) { LargeStores().push_back({static_cast<char*>(p), bytes, 0}); }

void ForgetLargeStore(void* p) noexcept {
    auto& stores = LargeStores();
    for (size_t i = 0; i < stores.size(); ++i) {
        if (stores[i].p == p) {
            stores.erase(stores.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

bool WarmStoresStep() {
    for (LargeStore& s : LargeStores()) {
        if (s.resident >= s.bytes) continue;
        const size_t end = std::min(s.bytes, s.resident + kResidentStepBytes);
        // One byte of each page, written with what it holds: the page gets its memory and no
        // pixel changes. The first page may begin before p; its byte at p is the one written.
        for (size_t at = s.resident; at < end; at += kPage) {
            volatile char* byte = s.p + at;
            *byte = *byte;
        }
        volatile char* last = s.p + end - 1;  // the page the stride may have stepped over
        *last = *last;
        s.resident = end;
        return true;
    }
    return false;
}

size_t ResidentAheadBytes() {
    size_t n = 0;
    for (const LargeStore& s : LargeStores()) n += s.resident;
    return n;
}

namespace {
// The file buffers kept ready, each at its full size. Made once and never destroyed: a picture
// slot that lives to the program's end hands its store back after every other static object
// has gone.
std::vector<ByteStore>& ReadyFileBuffers() {
    static auto* ready = [] {
        auto* v = new std::vector<ByteStore>();
        v->reserve(kReadyFileBuffers);  // so that keeping a store never allocates
        return v;
    }();
    return *ready;
}
FileBufferCounts gFileBufferCounts;
}  // namespace

ByteStore TakeFileBuffer(size_t bytes) {
    auto& ready = ReadyFileBuffers();
    if (bytes >= kLargeStoreBytes) {
        // The smallest one that holds it, so that a larger one stays for a larger file.
        size_t best = ready.size();
        for (size_t i = 0; i < ready.size(); ++i)
            if (ready[i].size() >= bytes && (best == ready.size() || ready[i].size() < ready[best].size())) best = i;
        if (best < ready.size()) {
            ByteStore store = std::move(ready[best]);
            ready.erase(ready.begin() + std::ptrdiff_t(best));
            store.resize(bytes);
            ++gFileBufferCounts.reused;
            return store;
        }
    }
    ByteStore store(bytes);
    ++gFileBufferCounts.made;
    return store;
}

void ReturnFileBuffer(ByteStore&& store) noexcept {
    ByteStore taken = std::move(store);
    auto& ready = ReadyFileBuffers();
    if (taken.capacity() < kLargeStoreBytes || ready.size() >= kReadyFileBuffers) return;  // freed here
    // Back to its full size within its own capacity: nothing is allocated or written.
    taken.resize(taken.capacity());
    ready.push_back(std::move(taken));
}

bool WarmFileBuffersStep() {
    auto& ready = ReadyFileBuffers();
    if (ready.size() >= kReadyFileBuffers) return false;
    try {
        ready.push_back(ByteStore(kReadyFileBufferBytes));
    } catch (const std::bad_alloc&) {
        return false;  // no memory to spare: the files are read into new memory as before
    }
    return true;
}

FileBufferCounts FileBufferCountsNow() { return gFileBufferCounts; }

void ForgetReadyFileBuffers() { ReadyFileBuffers().clear(); }

bool WarmUpWhileIdle() {
    if (WarmTextStep()) return true;
    if (TextWarmUpWaiting()) return false;
    if (WarmFileBuffersStep()) return true;
    return WarmStoresStep();
}

void SetTimer(int id, int periodMs) { B().SetTimer(id, periodMs); }
void KillTimer(int id) { B().KillTimer(id); }
void ShowMessage(std::string_view cp932Text) { B().ShowMessage(cp932Text); }
void SetWaitCursor(bool on) { B().SetWaitCursor(on); }
void OpenHelp() { B().OpenHelp(); }
void ExitProcess(int code) {
    B().ExitProcess(code);
    std::abort();  // a backend's ExitProcess never returns
}
LocalTimeValue LocalTime() { return B().LocalTime(); }
int MediaCommand(std::string_view command) { return B().MediaCommand(command); }
void ReportScene(int scene) { B().ReportScene(scene); }

}  // namespace plat
