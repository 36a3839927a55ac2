/*
 * Builds, reads and patches the fixed 44-byte WAV header byte by byte in little-endian order.
 * wav_header writes the header from the channel count, rate and data size. read_wav_info checks
 * the two chunk tags and reads the channel count and rate. pad_leading_silence inserts zero bytes
 * between header and samples, then rewrites the two size fields in place.
 */
#include "core/wav.h"

#include "core/files.h"

namespace lumora {

// Needs at+4 <= b.size(). Each byte passes through unsigned char first, so a byte of 0x80 or more
// cannot sign-extend into the higher bits.
std::uint32_t read_u32_le(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t read_u16_le(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

void write_u32_le(std::string& b, std::size_t at, std::uint32_t v) {
  // Overwrites bytes already present, so at+4 must not pass b.size().
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_u16(std::string& bytes, std::uint16_t v) {
  bytes.push_back(static_cast<char>(v & 0xFF));
  bytes.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::string& bytes, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string wav_header(std::uint16_t channels, std::uint32_t sample_rate, std::uint32_t data_size) {
  const auto frame_bytes = static_cast<std::uint16_t>(2 * channels);
  std::string h;
  h.reserve(kWavHeaderSize);
  h += "RIFF";
  // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus the
  // data.
  put_u32(h, data_size + 36);
  h += "WAVEfmt ";
  put_u32(h, 16);
  put_u16(h, 1);  // PCM
  put_u16(h, channels);
  put_u32(h, sample_rate);
  // Byte rate: with 2 channels at 44100 Hz, frame_bytes is 4 and this field is 176400.
  put_u32(h, sample_rate * frame_bytes);
  put_u16(h, frame_bytes);
  put_u16(h, 16);
  h += "data";
  put_u32(h, data_size);
  return h;
}

std::optional<WavInfo> read_wav_info(std::string_view bytes) {
  // Exactly 44 bytes, a header with no samples, is also refused.
  if (bytes.size() <= kWavHeaderSize) return std::nullopt;
  if (bytes.substr(0, 4) != "RIFF" || bytes.substr(36, 4) != "data") return std::nullopt;
  WavInfo info;
  info.channels = read_u16_le(bytes, 22);
  info.sample_rate = read_u32_le(bytes, 24);
  return info;
}

void pad_leading_silence(const std::filesystem::path& path, unsigned ms) {
  auto old = read_file(path);
  if (!old) return;
  auto info = read_wav_info(*old);
  if (!info) return;
  const std::uint64_t rate = info->sample_rate < 16000 ? 16000 : info->sample_rate;
  // For 200 ms at 22050 Hz this is 4410 samples, or 8820 bytes. At 8000 Hz the rate is first
  // raised to 16000, giving 3200 samples, or 6400 bytes.
  const std::size_t pad = static_cast<std::size_t>(static_cast<std::uint64_t>(ms) * rate / 1000) * 2;
  std::string out;
  out.reserve(old->size() + pad);
  out.append(*old, 0, kWavHeaderSize);
  out.append(pad, '\0');
  out.append(*old, kWavHeaderSize, std::string::npos);
  // RIFF size at offset 4 becomes the new total minus 8, and the data size at 40 becomes the total
  // minus the header.
  write_u32_le(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  write_u32_le(out, 40, static_cast<std::uint32_t>(out.size() - kWavHeaderSize));
  (void)write_file(path, out);
}

}  // namespace lumora
