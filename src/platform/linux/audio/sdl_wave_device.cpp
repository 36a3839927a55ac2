#include "platform/linux/audio/sdl_wave_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "tts/wav.h"

namespace lumora::linux_audio {

namespace {

// MCI-like error codes; only "not 0" matters to the caller.
constexpr int kOk = 0;
constexpr int kBadCommand = 1;
constexpr int kNotOpen = 2;
constexpr int kAlreadyOpen = 3;
constexpr int kCannotOpen = 4;

enum class Mode { kStopped, kPlaying, kPaused };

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

std::string_view word_at(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t start = pos;
  while (pos < text.size() && text[pos] != ' ') ++pos;
  return text.substr(start, pos - start);
}

}  // namespace

struct SdlWaveDevice::Impl {
  std::mutex mutex;
  bool sdl_ready = false;
  SDL_AudioDeviceID device = 0;
  Mode mode = Mode::kStopped;
  Stream stream;
  std::function<void()> observer;

  bool ensure_sdl() {
    if (sdl_ready) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdl_ready = true;
    return true;
  }

  tts::DeviceReply open(const std::string& path) {
    if (device != 0) return {kAlreadyOpen, ""};
    auto bytes = tts::read_file(path);
    if (!bytes) return {kCannotOpen, ""};
    auto info = tts::read_wav_info(*bytes);
    if (!info || info->channels == 0 || info->sample_rate == 0) return {kCannotOpen, ""};
    if (!ensure_sdl()) return {kCannotOpen, ""};
    stream = Stream{};
    stream.samples = bytes->substr(tts::kWavHeaderSize);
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
    if (device == 0) return {kCannotOpen, SDL_GetError()};
    mode = Mode::kStopped;
    return {kOk, ""};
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

  tts::DeviceReply run(std::string_view command) {
    std::size_t pos = 0;
    const std::string_view verb = word_at(command, pos);
    if (verb == "open") {
      // open "<path>" type waveaudio alias <name>
      const std::size_t q1 = command.find('"');
      const std::size_t q2 = command.rfind('"');
      if (q1 == std::string_view::npos || q2 <= q1) return {kBadCommand, ""};
      const std::string_view rest = command.substr(q2 + 1);
      if (rest != std::string(" type waveaudio alias ") + tts::kDeviceAlias) return {kBadCommand, ""};
      return open(std::string(command.substr(q1 + 1, q2 - q1 - 1)));
    }
    const std::string_view alias = word_at(command, pos);
    const std::string_view extra = word_at(command, pos);
    if (alias != tts::kDeviceAlias) return {kBadCommand, ""};
    if (device == 0) return {kNotOpen, ""};
    if (verb == "status" && extra == "mode") {
      if (mode == Mode::kPlaying && finished()) mode = Mode::kStopped;
      const char* text = mode == Mode::kPlaying ? "playing" : mode == Mode::kPaused ? "paused" : "stopped";
      return {kOk, text};
    }
    if (!extra.empty()) return {kBadCommand, ""};
    if (verb == "play") {
      set_paused(false);
      mode = Mode::kPlaying;
    } else if (verb == "pause") {
      if (mode == Mode::kPlaying) {
        set_paused(true);
        mode = Mode::kPaused;
      }
    } else if (verb == "resume") {
      if (mode == Mode::kPaused) {
        set_paused(false);
        mode = Mode::kPlaying;
      }
    } else if (verb == "stop") {
      set_paused(true);
      SDL_LockAudioDevice(device);
      stream.pos = 0;
      stream.drained_callbacks = 0;
      SDL_UnlockAudioDevice(device);
      mode = Mode::kStopped;
    } else if (verb == "close") {
      SDL_CloseAudioDevice(device);
      device = 0;
      mode = Mode::kStopped;
      stream = Stream{};
    } else {
      return {kBadCommand, ""};
    }
    return {kOk, ""};
  }
};

SdlWaveDevice::SdlWaveDevice() : impl_(std::make_unique<Impl>()) {}

SdlWaveDevice::~SdlWaveDevice() {
  std::lock_guard<std::mutex> l(impl_->mutex);
  if (impl_->device != 0) SDL_CloseAudioDevice(impl_->device);
}

tts::DeviceReply SdlWaveDevice::send(std::string_view command) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  return impl_->run(command);
}

void SdlWaveDevice::set_first_sample_observer(std::function<void()> observer) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  if (impl_->device != 0) SDL_LockAudioDevice(impl_->device);
  impl_->observer = std::move(observer);
  if (impl_->device != 0) SDL_UnlockAudioDevice(impl_->device);
}

std::shared_ptr<SdlWaveDevice> sdl_wave_device() {
  // Never destroyed: playback threads may still use it while the process exits.
  static auto* device = new std::shared_ptr<SdlWaveDevice>(std::make_shared<SdlWaveDevice>());
  return *device;
}

void install_sdl_wave_device() { tts::set_wave_device(sdl_wave_device()); }

}  // namespace lumora::linux_audio
