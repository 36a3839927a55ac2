#pragma once
// Process-wide speech flags, read by the page's playback poll and the update supervisor.

#include <atomic>
#include <cstdint>

namespace lumora::tts {

inline std::atomic<bool> SPEECH_ACTIVE{false};
inline std::atomic<bool> SPEECH_PAUSED{false};
inline std::atomic<std::uint64_t> SPEECH_GENERATION{0};
inline std::atomic<bool> SPEAK_SELECTION_BUSY{false};

}  // namespace lumora::tts
