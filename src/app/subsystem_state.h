#pragma once
// What the subsystems keep while the program runs, besides the shared state: made once where
// the program starts and handed to every part that reads or changes it.

#include "stt/dictation_state.h"
#include "tts/speech_state.h"

namespace lumora {

struct SubsystemState {
  tts::SpeechState speech;
  stt::DictationState dictation;
};

}  // namespace lumora
