/*
 * Decodes a PNG file held in memory to 8-bit RGBA pixels. DecodePng walks the chunks, collecting
 * the header, the palette with its alpha and the joined IDAT data; only after IEND does it compute
 * the row size, run Inflate and then Unfilter, and convert the pixels through Sample. The buffer
 * sizes come from the header, so its checks have to precede the allocations. A damaged or
 * unsupported file raises EImageError.
 */
#include "setup/dialogs/forms/png_image.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <string>

namespace qex {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);

// Each byte goes through uint8_t first, or one above 127 could be sign-extended over the higher
// bytes. The caller makes sure that four bytes exist at `at`.
uint32_t BigEndian32(std::string_view bytes, size_t at) {
  return (uint32_t{static_cast<uint8_t>(bytes[at])} << 24) |
         (uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8) |
         uint32_t{static_cast<uint8_t>(bytes[at + 3])};
}

struct Header {
  uint32_t width = 0;
  uint32_t height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  int channels = 0;
};

int ChannelsOf(int colour_type) {
  switch (colour_type) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      throw EImageError("PNG colour type " + std::to_string(colour_type) + " is not valid");
  }
}

std::vector<uint8_t> Inflate(const std::string& compressed, size_t expected) {
  std::vector<uint8_t> out(expected);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw EImageError("the PNG decompressor did not start");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&stream, Z_FINISH);
  const size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  // The output must fill the size computed from the header exactly. Z_BUF_ERROR is accepted with a
  // full buffer, where the rows are complete although zlib did not reach the end of its stream.
  if ((status != Z_STREAM_END && status != Z_BUF_ERROR) || produced != expected) {
    throw EImageError("the PNG image data is damaged");
  }
  return out;
}

// Picks whichever of left, above and upper left lies nearest to a + b - c. With 10, 20 and 10 the
// estimate is 20, so b wins. Ties go to a, then b; the format fixes that order.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Undoes the per-row filters in place; returns the raw rows without their filter bytes.
std::vector<uint8_t> Unfilter(const std::vector<uint8_t>& data, size_t row_bytes, size_t rows,
                              size_t pixel_bytes) {
  std::vector<uint8_t> raw(row_bytes * rows);
  for (size_t y = 0; y < rows; ++y) {
    // Each input row has one filter byte in front, so rows lie row_bytes + 1 apart in data but
    // row_bytes apart in raw.
    const uint8_t filter = data[y * (row_bytes + 1)];
    const uint8_t* in = &data[y * (row_bytes + 1) + 1];
    uint8_t* row = &raw[y * row_bytes];
    const uint8_t* up = y > 0 ? &raw[(y - 1) * row_bytes] : nullptr;
    for (size_t x = 0; x < row_bytes; ++x) {
      // Neighbours are read from the restored output, not the filtered input, so rows and bytes
      // must be handled in this order; those outside the image count as 0. Sums wrap at 256 when
      // stored: 200 plus a left neighbour of 100 gives 44.
      const int a = x >= pixel_bytes ? row[x - pixel_bytes] : 0;
      const int b = up ? up[x] : 0;
      const int c = (up && x >= pixel_bytes) ? up[x - pixel_bytes] : 0;
      int value = in[x];
      switch (filter) {
        case 0:
          break;
        case 1:
          value += a;
          break;
        case 2:
          value += b;
          break;
        case 3:
          value += (a + b) / 2;
          break;
        case 4:
          value += Paeth(a, b, c);
          break;
        default:
          throw EImageError("PNG row filter " + std::to_string(filter) + " is not valid");
      }
      row[x] = static_cast<uint8_t>(value);
    }
  }
  return raw;
}

// Sample `index` of a row, scaled to 8 bits.
uint8_t Sample(const uint8_t* row, size_t index, int bit_depth, bool scale) {
  switch (bit_depth) {
    // Samples are big-endian, so this takes the high byte and drops the low one.
    case 16:
      return row[index * 2];
    case 8:
      return row[index];
    default: {
      // Small samples are packed from the high bits down. At depth 2, index 5 starts at bit 10, so
      // byte 1 is shifted by 4; a value of 2 then scales to 2 * 255 / 3 = 170.
      const size_t bit = index * static_cast<size_t>(bit_depth);
      const int shift = 8 - bit_depth - static_cast<int>(bit % 8);
      const int max = (1 << bit_depth) - 1;
      const int value = (row[bit / 8] >> shift) & max;
      return static_cast<uint8_t>(scale ? value * 255 / max : value);
    }
  }
}

}  // namespace

bool IsPng(std::string_view file) { return file.substr(0, kSignature.size()) == kSignature; }

RgbaImage DecodePng(std::string_view file) {
  if (!IsPng(file)) throw EImageError("not a PNG file");
  Header header;
  std::string compressed;
  std::array<uint8_t, 256 * 3> palette{};
  std::array<uint8_t, 256> palette_alpha;
  // A tRNS chunk may list fewer entries than the palette; the rest stay opaque.
  palette_alpha.fill(255);
  size_t palette_size = 0;
  bool have_header = false;
  bool ended = false;
  size_t at = kSignature.size();
  while (!ended) {
    // Twelve bytes are the length, type and CRC fields around the data. Once they are known to be
    // there, the next test can subtract them without going below zero.
    if (file.size() - at < 12) throw EImageError("the PNG file ends early");
    const uint32_t length = BigEndian32(file, at);
    const std::string_view type = file.substr(at + 4, 4);
    if (length > file.size() - at - 12) throw EImageError("a PNG chunk runs past the file");
    const std::string_view data = file.substr(at + 8, length);
    at += 12 + length;
    if (type == "IHDR") {
      if (length < 13) throw EImageError("the PNG header is short");
      header.width = BigEndian32(data, 0);
      header.height = BigEndian32(data, 4);
      header.bit_depth = static_cast<uint8_t>(data[8]);
      header.colour_type = static_cast<uint8_t>(data[9]);
      header.channels = ChannelsOf(header.colour_type);
      if (data[12] != 0) throw EImageError("interlaced PNG images are not supported");
      const int depth = header.bit_depth;
      const bool depth_ok =
          (depth == 8 || depth == 16) || ((depth == 1 || depth == 2 || depth == 4) &&
                                          (header.colour_type == 0 || header.colour_type == 3));
      if (!depth_ok || (header.colour_type == 3 && depth == 16)) {
        throw EImageError("PNG bit depth " + std::to_string(depth) + " is not valid here");
      }
      // The product is taken in 64 bits, since 65536 by 65536 would wrap to 0 in 32.
      if (header.width == 0 || header.height == 0 ||
          uint64_t{header.width} * header.height > kMaxImagePixels) {
        throw EImageError("the PNG image size is not supported");
      }
      have_header = true;
    } else if (type == "PLTE") {
      palette_size = std::min<size_t>(length / 3, 256);
      for (size_t i = 0; i < palette_size * 3; ++i) palette[i] = static_cast<uint8_t>(data[i]);
    } else if (type == "tRNS") {
      for (size_t i = 0; i < std::min<size_t>(length, 256); ++i) {
        palette_alpha[i] = static_cast<uint8_t>(data[i]);
      }
    } else if (type == "IDAT") {
      // The image is one zlib stream that may be cut anywhere between IDAT chunks, so the pieces
      // are joined before inflating.
      compressed.append(data);
    } else if (type == "IEND") {
      ended = true;
    }
  }
  if (!have_header) throw EImageError("the PNG file has no header");
  const size_t bits_per_pixel = static_cast<size_t>(header.channels) * header.bit_depth;
  // Rows start on a byte boundary: 10 pixels of 1 bit take 2 bytes. Filters work on bytes, so for
  // pixels smaller than a byte the left neighbour is the previous byte.
  const size_t row_bytes = (header.width * bits_per_pixel + 7) / 8;
  const size_t pixel_bytes = std::max<size_t>(1, bits_per_pixel / 8);
  const std::vector<uint8_t> raw = Unfilter(Inflate(compressed, (row_bytes + 1) * header.height),
                                            row_bytes, header.height, pixel_bytes);

  RgbaImage image;
  image.Width = static_cast<int>(header.width);
  image.Height = static_cast<int>(header.height);
  image.Pixels.resize(size_t{header.width} * header.height * 4);
  for (size_t y = 0; y < header.height; ++y) {
    const uint8_t* row = &raw[y * row_bytes];
    for (size_t x = 0; x < header.width; ++x) {
      uint8_t* out = &image.Pixels[(y * header.width + x) * 4];
      const size_t first = x * header.channels;
      switch (header.colour_type) {
        case 0:
          out[0] = out[1] = out[2] = Sample(row, first, header.bit_depth, true);
          out[3] = 255;
          break;
        case 3: {
          const uint8_t index = Sample(row, first, header.bit_depth, false);
          // Without a PLTE chunk palette_size is 0, and the first pixel already fails here.
          if (index >= palette_size) throw EImageError("a PNG pixel names no palette entry");
          out[0] = palette[index * 3];
          out[1] = palette[index * 3 + 1];
          out[2] = palette[index * 3 + 2];
          out[3] = palette_alpha[index];
          break;
        }
        case 4:
          out[0] = out[1] = out[2] = Sample(row, first, header.bit_depth, true);
          out[3] = Sample(row, first + 1, header.bit_depth, true);
          break;
        default:
          for (int channel = 0; channel < 3; ++channel) {
            out[channel] = Sample(row, first + channel, header.bit_depth, true);
          }
          out[3] = header.colour_type == 6 ? Sample(row, first + 3, header.bit_depth, true) : 255;
          break;
      }
    }
  }
  return image;
}

}  // namespace qex
