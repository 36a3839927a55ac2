#include "platform/linux/audio/sdl_wave_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "core/files.h"
#include "core/wav.h"

namespace lumora::linux_audio {

namespace {

using tts::DeviceMode;

// What the audio callback reads; touched elsewhere only under SDL_LockAudioDevice.
struct Stream {
  std::string samples;  // the file's PCM data (from byte 44)
  std::size_t pos = 0;
  std::size_t frame_bytes = 2;
  int drained_callbacks = 0;  // callbacks since the data ran out (the device's own buffer empties)
  bool announced = false;
  std::function<void()>* observer = nullptr;
};

void SDLCALL fill(void* user, Uint8* out, int len) {
  auto* s = static_cast<Stream*>(user);
  const std::size_t want = static_cast<std::size_t>(len);
  const std::size_t left = s->samples.size() - s->pos;
  const std::size_t n = std::min(want, left);
  if (n > 0) {
    std::memcpy(out, s->samples.data() + s->pos, n);
    s->pos += n;
    if (!s->announced) {
      s->announced = true;
      if (s->observer && *s->observer) (*s->observer)();
    }
  } else {
    ++s->drained_callbacks;
  }
  if (n < want) std::memset(out + n, 0, want - n);
}

}  // namespace

namespace {

// SDL keeps error texts and other per-thread data for threads it did not start until such a
// thread calls SDL_TLSCleanup; playback runs on threads of our own, so each thread that calls
// into the device does that as it ends.
void free_sdl_thread_data_at_thread_exit() {
  struct Cleanup {
    ~Cleanup() { SDL_TLSCleanup(); }
  };
  thread_local Cleanup cleanup;
  (void)cleanup;
}

// The device's lock, taken by every operation.
struct DeviceLock {
  explicit DeviceLock(std::mutex& m) : held(m) { free_sdl_thread_data_at_thread_exit(); }
  std::lock_guard<std::mutex> held;
};

}  // namespace

struct SdlWaveDevice::Impl {
  std::mutex mutex;
  bool sdl_ready = false;
  SDL_AudioDeviceID device = 0;
  DeviceMode mode = DeviceMode::kStopped;
  Stream stream;
  std::function<void()> observer;

  bool ensure_sdl() {
    if (sdl_ready) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdl_ready = true;
    return true;
  }

  bool open(const std::filesystem::path& path) {
    if (device != 0) return false;
    auto bytes = read_file(path);
    if (!bytes) return false;
    auto info = read_wav_info(*bytes);
    if (!info || info->channels == 0 || info->sample_rate == 0) return false;
    if (!ensure_sdl()) return false;
    stream = Stream{};
    stream.samples = bytes->substr(kWavHeaderSize);
    stream.frame_bytes = 2u * info->channels;
    stream.samples.resize(stream.samples.size() - stream.samples.size() % stream.frame_bytes);
    stream.observer = &observer;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(info->sample_rate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(std::min<unsigned>(info->channels, 8));
    want.samples = 1024;
    want.callback = fill;
    want.userdata = &stream;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return false;
    mode = DeviceMode::kStopped;
    return true;
  }

  void set_paused(bool paused) { SDL_PauseAudioDevice(device, paused ? 1 : 0); }

  // The device's own buffer plays for a moment after the last copy; two empty callbacks
  // later it has surely been heard.
  bool finished() {
    SDL_LockAudioDevice(device);
    const bool done = stream.pos >= stream.samples.size() && stream.drained_callbacks >= 2;
    SDL_UnlockAudioDevice(device);
    return done;
  }

  std::optional<DeviceMode> status() {
    if (device == 0) return std::nullopt;
    // A device that went away (unplugged, sound server gone, write error) is stopped for SDL
    // and never calls back again: without this the file would "play" for ever.
    if (mode == DeviceMode::kPlaying && (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED || finished())) {
      mode = DeviceMode::kStopped;
    }
    return mode;
  }

  bool play() {
    if (device == 0) return false;
    set_paused(false);
    mode = DeviceMode::kPlaying;
    return true;
  }

  // Pause and resume: only a file in mode `from` changes; any other mode is left alone.
  bool switch_mode(DeviceMode from, DeviceMode to) {
    if (device == 0) return false;
    if (mode == from) {
      set_paused(to == DeviceMode::kPaused);
      mode = to;
    }
    return true;
  }
  bool pause() { return switch_mode(DeviceMode::kPlaying, DeviceMode::kPaused); }
  bool resume() { return switch_mode(DeviceMode::kPaused, DeviceMode::kPlaying); }

  bool stop() {
    if (device == 0) return false;
    set_paused(true);
    SDL_LockAudioDevice(device);
    stream.pos = 0;
    stream.drained_callbacks = 0;
    SDL_UnlockAudioDevice(device);
    mode = DeviceMode::kStopped;
    return true;
  }

  bool close() {
    if (device == 0) return false;
    SDL_CloseAudioDevice(device);
    device = 0;
    mode = DeviceMode::kStopped;
    stream = Stream{};
    return true;
  }
};

SdlWaveDevice::SdlWaveDevice() : impl_(std::make_unique<Impl>()) {}

SdlWaveDevice::~SdlWaveDevice() {
  const DeviceLock l(impl_->mutex);
  if (impl_->device != 0) SDL_CloseAudioDevice(impl_->device);
}

bool SdlWaveDevice::open(const std::filesystem::path& wav) {
  const DeviceLock l(impl_->mutex);
  return impl_->open(wav);
}
bool SdlWaveDevice::play() {
  const DeviceLock l(impl_->mutex);
  return impl_->play();
}
bool SdlWaveDevice::pause() {
  const DeviceLock l(impl_->mutex);
  return impl_->pause();
}
bool SdlWaveDevice::resume() {
  const DeviceLock l(impl_->mutex);
  return impl_->resume();
}
bool SdlWaveDevice::stop() {
  const DeviceLock l(impl_->mutex);
  return impl_->stop();
}
std::optional<tts::DeviceMode> SdlWaveDevice::status() {
  const DeviceLock l(impl_->mutex);
  return impl_->status();
}
bool SdlWaveDevice::close() {
  const DeviceLock l(impl_->mutex);
  return impl_->close();
}

void SdlWaveDevice::set_first_sample_observer(std::function<void()> observer) {
  const DeviceLock l(impl_->mutex);
  if (impl_->device != 0) SDL_LockAudioDevice(impl_->device);
  impl_->observer = std::move(observer);
  if (impl_->device != 0) SDL_UnlockAudioDevice(impl_->device);
}

std::shared_ptr<SdlWaveDevice> sdl_wave_device() {
  // SDL's audio is one per process; left open at exit, so no playback thread meets it closed.
  static auto* device = new std::shared_ptr<SdlWaveDevice>(std::make_shared<SdlWaveDevice>());
  return *device;
}

void install_sdl_wave_device() { tts::set_wave_device(sdl_wave_device()); }

void shut_down_sdl() {
  (void)sdl_wave_device()->close();
  SDL_Quit();
}

}  // namespace lumora::linux_audio
