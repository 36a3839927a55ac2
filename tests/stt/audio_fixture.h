#pragma once
// A real Norwegian utterance for the microphone: espeak-ng speaks it, sox turns it into the
// recorder's own form (16 kHz mono 16-bit raw), and SDL's disk driver plays that file in as
// the capture device's input. The driver's variables must be set before SDL starts.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/process.h"
#include "core/wav.h"

namespace lumora::stt::testing {

// The raw samples, or "" when a tool failed.
inline std::string norwegian_utterance(const std::filesystem::path& dir, const std::string& text) {
  const auto wav = dir / "utterance.wav";
  const auto raw = dir / "utterance.raw";
  ProcessSpec speak;
  speak.argv = {"espeak-ng", "-v", "nb", "-w", wav.string(), "--", text};
  auto a = system_process_runner().run(speak);
  if (!a || !a.value().success()) return "";
  ProcessSpec convert;
  convert.argv = {"sox", wav.string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", "-L", "-t", "raw",
                  raw.string()};
  auto b = system_process_runner().run(convert);
  if (!b || !b.value().success()) return "";
  return read_file(raw).value_or("");
}

// Points SDL's disk driver at `input` for capture (output goes to a file beside it).
inline void feed_microphone(const std::filesystem::path& input) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  ::setenv("SDL_DISKAUDIOFILE", (input.parent_path() / "speaker.raw").c_str(), 1);
}

}  // namespace lumora::stt::testing
