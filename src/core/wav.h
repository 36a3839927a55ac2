#pragma once
// The one WAV form the program reads and writes: 16-bit little-endian PCM behind the
// canonical 44-byte header, fields read at fixed offsets (no chunk walk). Speech output, its
// export, dictation and the sound adapters all use it, so it sits in core.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

inline constexpr std::size_t kWavHeaderSize = 44;

struct WavInfo {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
};

// Little-endian integers, as the header stores them: read at, written over, appended.
std::uint32_t read_u32_le(std::string_view bytes, std::size_t at);
std::uint16_t read_u16_le(std::string_view bytes, std::size_t at);
void write_u32_le(std::string& bytes, std::size_t at, std::uint32_t v);
void put_u16(std::string& bytes, std::uint16_t v);
void put_u32(std::string& bytes, std::uint32_t v);

// The header in front of `data_size` bytes of 16-bit samples.
std::string wav_header(std::uint16_t channels, std::uint32_t sample_rate, std::uint32_t data_size);

// "RIFF" at 0 and "data" at 36 in a file longer than the header; the samples start at 44.
std::optional<WavInfo> read_wav_info(std::string_view bytes);

// Puts `ms` of zero samples in front of the data (one 16-bit sample per frame, rate raised to
// 16000 when lower) and rewrites the two sizes. Anything else is left untouched; errors are
// ignored.
void pad_leading_silence(const std::filesystem::path& path, unsigned ms);

}  // namespace lumora
