#pragma once
// TB_ASSERT(condition, "the invariant, in words"): an invariant the code
// relies on, as the comment beside it states. Checked in every build but
// Release and MinSizeRel (so in the RelWithDebInfo and sanitizer builds the
// tests run): a broken one prints the invariant and where, then aborts, so
// the fault shows where it happens and not as a wrong value later.
#include <cstdio>
#include <cstdlib>

namespace engine {
[[noreturn]] inline void assertionFailed(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", file, line, what, condition);
    std::abort();
}
}  // namespace engine

#if TB_ASSERTIONS
#define TB_ASSERT(condition, what) \
    ((condition) ? static_cast<void>(0) : ::engine::assertionFailed(#condition, what, __FILE__, __LINE__))
#else
#define TB_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#endif
