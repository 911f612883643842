// How long a test waits for a child process, an X server or a condition on screen before it
// calls it hung. Code built with AddressSanitizer runs several times slower, and a loaded machine
// slower again: a limit that only catches hangs must not catch that.
#pragma once

namespace pos::test {

// Clang names AddressSanitizer by a feature, not by GCC's __SANITIZE_ADDRESS__ (which it never
// defines, so the limits stayed at their plain size under the sanitizers).
#if __has_feature(address_sanitizer)
inline constexpr int hangLimitScale = 5;
#else
inline constexpr int hangLimitScale = 1;
#endif

constexpr int hangLimitMs(int plainMs)
{
    return plainMs * hangLimitScale;
}

} // namespace pos::test
