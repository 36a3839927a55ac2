#pragma once
// Process-wide state of the desktop integration that other subsystems read.

#include <atomic>
#include <cstdint>

namespace lumora::desktop {

inline std::atomic<bool> CARET_POPUP_FOLLOWS_CARET{true};
inline std::atomic<bool> CARET_POPUP_VISIBLE{false};
inline std::atomic<bool> LIVE_TYPING_ENABLED{false};
inline std::atomic<std::uint64_t> USER_ACTIVITY_COUNTER{1};

}  // namespace lumora::desktop
