#pragma once
// Process-wide state of the desktop integration that other subsystems read. Plain words
// without a lock: a reader may see the fields of a point or rectangle from two updates.

#include <atomic>
#include <cstdint>

namespace lumora::desktop {

struct AtomicPoint {
  std::atomic<std::int64_t> x;
  std::atomic<std::int64_t> y;
};

struct AtomicRect {
  std::atomic<std::int64_t> x;
  std::atomic<std::int64_t> y;
  std::atomic<std::int64_t> width;
  std::atomic<std::int64_t> height;
};

inline std::atomic<bool> CARET_POPUP_FOLLOWS_CARET{true};
inline std::atomic<bool> CARET_POPUP_VISIBLE{false};
// Where the popup was last shown, logical pixels.
inline AtomicRect CARET_POPUP_RECT{{0}, {0}, {450}, {160}};
// Compact popup: 270 logical pixels wide instead of 480.
inline std::atomic<bool> CARET_POPUP_COMPACT{false};
// Where a pinned popup stays; a position with neither coordinate above 0 counts as none.
inline AtomicPoint PINNED_POPUP_POSITION{{0}, {0}};
inline std::atomic<bool> LIVE_TYPING_ENABLED{false};
inline std::atomic<std::uint64_t> USER_ACTIVITY_COUNTER{1};

// The length of the suggestion list, kept beside it so the key grab can read it without
// the list's lock.
inline std::atomic<std::uint64_t> LISTED_SUGGESTIONS{0};
// Index into the suggestion list chosen with the arrow keys; -1 = none.
inline std::atomic<std::int64_t> ACTIVE_SUGGESTION{-1};
// The number of word replacements under way (non-zero for the whole of each), so their
// own synthetic keys are not followed. A depth rather than a flag: a first replacement that
// ends must not reopen the gate while a second one's keys pass.
inline std::atomic<std::uint32_t> WORD_REPLACEMENT_ACTIVE{0};

// One hook thread per process; never cleared.
inline std::atomic<bool> INPUT_HOOK_STARTED{false};
// The other program's window (X11 window id, 0 = none) at the last key seen.
inline std::atomic<std::uint64_t> TARGET_WINDOW{0};
// The pointer at the last key or click outside our windows, screen pixels.
inline AtomicPoint CARET_ANCHOR{{420}, {320}};

}  // namespace lumora::desktop
