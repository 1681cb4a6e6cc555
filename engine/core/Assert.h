#pragma once
// Invariant checks on the engine's own bookkeeping (registries, intrusive lists, the slot table): on in
// the debug and asan builds (DEADSTOP_ASSERTS), compiled out in release. A failed check names the
// condition and the place and aborts, so a broken list is found where it broke. Bad input from a game
// never reaches these: it is logged and handled where it comes in.

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);
}  // namespace engine::detail

#if defined(DEADSTOP_ASSERTS) && DEADSTOP_ASSERTS
#define DEADSTOP_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#condition, __FILE__, __LINE__))
#else
#define DEADSTOP_ASSERT(condition) static_cast<void>(0)
#endif
