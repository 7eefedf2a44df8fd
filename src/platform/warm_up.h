// The pieces of plat::WarmUpWhileIdle, each in the part of the platform whose work it does
// ahead, and what the tests and the benchmark look at to see that the work done ahead is used.
//
// Nothing here changes what any draw gives: the text layer opens its faces and renders glyphs
// into the cache that DrawText would fill the same way at the glyph's first draw, and the large
// surfaces' memory is made resident by writing each page's first pixel with the value it holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// text.cpp: one step of the text layer's warm-up (fontconfig started on a thread of its own, the
// faces looked up and opened, the hinter's first look at each script of each face, the printable
// single-byte characters rendered at every height drawn so far). False when nothing is left to
// do now: while fontconfig is starting, or until a height is first drawn.
bool WarmTextStep();

// True while fontconfig is starting on the warm-up's thread. Nothing else is warmed meanwhile:
// the pages the other steps make resident would wait for the memory map that the thread is
// changing, for milliseconds.
bool TextWarmUpWaiting();

// How often the text layer has done its costly work, for the tests.
struct TextCacheCounts {
    long facesOpened = 0;     // TTF_OpenFont calls
    long glyphsRendered = 0;  // glyphs rendered into the cache (a character met at a height and style)
};
TextCacheCounts TextCacheCountsNow();

// Closes every face and drops every glyph, as at the program's start, so that a test or the
// benchmark can run the game again from a cold text layer. Only between runs: nothing may hold a
// glyph across it.
void ForgetTextCaches();

// platform.cpp: one step of making the large surfaces' memory resident (see ZeroPageAllocator),
// at most kResidentStepBytes of it. False when every large store is resident.
bool WarmStoresStep();
constexpr size_t kResidentStepBytes = size_t(256) << 10;

// Bytes of large stores made resident ahead so far (and still allocated), for the tests.
size_t ResidentAheadBytes();

// platform.cpp: makes one more file buffer for TakeFileBuffer to hand out while fewer than
// kReadyFileBuffers are kept ready; WarmStoresStep then makes its pages resident, as it is a
// large store. False when enough are ready.
bool WarmFileBuffersStep();

// How TakeFileBuffer has served its calls, for the tests.
struct FileBufferCounts {
    long made = 0;    // stores made of new memory
    long reused = 0;  // stores handed out from those kept ready
};
FileBufferCounts FileBufferCountsNow();

// Frees every file buffer kept ready, as at the program's start, for the tests.
void ForgetReadyFileBuffers();

}  // namespace plat
