#include "platform/linux/audio/sdl_recorder.h"

#include <SDL.h>

#include <mutex>
#include <string>

#include "core/files.h"
#include "core/wav.h"

namespace lumora::linux_audio {

namespace {

void SDLCALL collect(void* user, Uint8* data, int len) {
  static_cast<std::string*>(user)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(len));
}

}  // namespace

struct SdlRecorder::Impl {
  std::mutex mutex;
  bool sdl_ready = false;
  SDL_AudioDeviceID device = 0;
  std::filesystem::path target;
  std::string samples;  // written only by the callback while the device is open

  void close_device() {
    if (device == 0) return;
    // Closing waits for a running callback, so the samples are final afterwards.
    SDL_CloseAudioDevice(device);
    device = 0;
  }
};

SdlRecorder::SdlRecorder() : impl_(std::make_unique<Impl>()) {}

SdlRecorder::~SdlRecorder() {
  std::lock_guard<std::mutex> l(impl_->mutex);
  impl_->close_device();
}

bool SdlRecorder::start(const std::filesystem::path& wav) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  auto& m = *impl_;
  m.close_device();  // a start without a stop drops the earlier take
  m.samples.clear();
  m.target = wav;
  if (!m.sdl_ready) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m.sdl_ready = true;
  }
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(stt::kRecordRate);
  want.format = AUDIO_S16LSB;
  want.channels = 1;
  want.samples = 512;  // 32 ms: the last block arrives well inside the stop's settle time
  want.callback = collect;
  want.userdata = &m.samples;
  SDL_AudioSpec have{};
  m.device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (m.device == 0) return false;
  SDL_PauseAudioDevice(m.device, 0);
  return true;
}

bool SdlRecorder::finish() {
  std::lock_guard<std::mutex> l(impl_->mutex);
  auto& m = *impl_;
  if (m.device == 0) return false;
  m.close_device();
  std::string bytes = wav_header(1, stt::kRecordRate, static_cast<std::uint32_t>(m.samples.size()));
  bytes += m.samples;
  m.samples.clear();
  m.samples.shrink_to_fit();
  return write_file(m.target, bytes);
}

void install_sdl_recorder() {
  // SDL's audio is one per process; left open at exit, so no recording meets it closed.
  static auto* recorder = new std::shared_ptr<SdlRecorder>(std::make_shared<SdlRecorder>());
  stt::set_recorder(*recorder);
}

}  // namespace lumora::linux_audio
