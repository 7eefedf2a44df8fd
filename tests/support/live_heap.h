// The bytes a test process holds on the heap right now, from the allocator's own books: those of
// AddressSanitizer when it is built in (its allocator takes every malloc and operator new), else
// the C library's (the heap proper and the large blocks it maps on their own). Tests read it at
// two moments of a run to see that memory stays flat between them.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
namespace testing_support {
inline size_t LiveHeapBytes() { return __sanitizer_get_current_allocated_bytes(); }
}  // namespace testing_support
#else
#include <malloc.h>
namespace testing_support {
inline size_t LiveHeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
}  // namespace testing_support
#endif
