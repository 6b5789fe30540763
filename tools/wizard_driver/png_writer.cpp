/*
 * Builds a PNG in memory as one string: signature, header chunk, a single data chunk with the
 * whole compressed picture, and an empty end chunk. The rows are gathered first, each behind its
 * filter byte, then packed as one zlib stream; a compressor failure leaves as std::runtime_error.
 */
#include "tools/wizard_driver/png_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace qex {
namespace {

void AppendBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Length, type, data and the CRC of type and data.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
  // The CRC runs from here, as PNG leaves the length field out of it.
  const size_t start = out.size();
  out += type;
  out += data;
  AppendBigEndian32(
      out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start),
                                       static_cast<uInt>(out.size() - start))));
}

std::string Deflate(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("the PNG compressor failed");
  }
  // compress2 has set size to the bytes really written, at most the bound reserved above.
  packed.resize(size);
  return packed;
}

}  // namespace

// Pixels must hold Width * Height * 4 bytes, row after row. A 3 by 2 picture gives 2 * (12 + 1) =
// 26 bytes to compress.
std::string EncodePng(const RgbaImage& image) {
  const size_t row_bytes = static_cast<size_t>(image.Width) * 4;
  std::string rows;
  rows.reserve((row_bytes + 1) * image.Height);
  for (int y = 0; y < image.Height; ++y) {
    rows += '\0';  // filter: none
    rows.append(reinterpret_cast<const char*>(image.Pixels.data()) + y * row_bytes, row_bytes);
  }
  std::string header;
  AppendBigEndian32(header, static_cast<uint32_t>(image.Width));
  AppendBigEndian32(header, static_cast<uint32_t>(image.Height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, deflate, no interlace
  std::string file("\x89PNG\r\n\x1A\n", 8);
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", Deflate(rows));
  AppendChunk(file, "IEND", "");
  return file;
}

}  // namespace qex
