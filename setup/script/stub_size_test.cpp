#include "setup/script/stub_size.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/fake/fake_file_system.h"
#include "setup/script/overlay_file.h"
#include "setup/script/testing/pe_image.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

TEST(GetStubSizeTest, LargestRawDataEndOverTheSections) {
  EXPECT_EQ(GetStubSize(PeHeaders({{0x400, 0x1000}, {0x1400, 0x200}, {0x1600, 0}})), 0x1600u);
  EXPECT_EQ(GetStubSize(PeHeaders({{0x2000, 0x800}, {0x400, 0x100}})), 0x2800u);
  // PE32+ has a 240-byte optional header: the table follows SizeOfOptionalHeader.
  EXPECT_EQ(GetStubSize(PeHeaders({{0x400, 0x600}}, 240)), 0xA00u);
}

TEST(GetStubSizeTest, NoPeImage) {
  std::string bad_pointer = PeHeaders({{0x400, 0x200}});
  Put32(bad_pointer, 0x3C, 0xFFFFFFF0);
  std::string no_pe = PeHeaders({{0x400, 0x200}});
  no_pe[0x81] = 'X';
  std::string no_mz = PeHeaders({{0x400, 0x200}});
  no_mz[0] = 'X';
  std::string long_optional_header = PeHeaders({{0x400, 0x200}});
  Put16(long_optional_header, 0x80 + 20, 0xFFFF);
  const std::string full = PeHeaders({{0x400, 0x200}, {0x600, 0x200}});
  const std::string cases[] = {
      "",
      "MZ",
      bad_pointer,
      no_pe,
      no_mz,
      PeHeaders({}),
      full.substr(0, full.size() - 1),   // section table cut short
      long_optional_header,              // table beyond the bytes
      PeHeaders({{0xFFFFFF00, 0x200}}),  // end beyond 32 bits
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(GetStubSize(bytes), std::nullopt) << bytes.size();
  }
}

TEST(CopyOverlayToFileTest, CopiesTheBytesAfterTheImage) {
  platform::FakeFileSystem fs;
  std::string image = PeHeaders({{0x200, 0x100}});
  image.resize(0x300, 'i');
  fs.files["setup.exe"] = image + "appended";
  fs.files["qex.tmp"] = "older";
  EXPECT_TRUE(CopyOverlayToFile(fs, "setup.exe", "qex.tmp", 0));
  EXPECT_EQ(fs.files["qex.tmp"], "appended");
  EXPECT_TRUE(CopyOverlayToFile(fs, "setup.exe", "part.tmp", 0x300 + 3));
  EXPECT_EQ(fs.files["part.tmp"], "ended");

  struct Case {
    std::string file;
    uint32_t image_size;
  };
  const Case nothing_appended[] = {
      {image, 0},                   // the file is its image
      {image.substr(0, 0x2FF), 0},  // shorter than its image
      {image + "x", 0x302},         // shorter than the given size
      {"no image at all", 0},
  };
  for (const Case& c : nothing_appended) {
    fs.files["plain.exe"] = c.file;
    EXPECT_FALSE(CopyOverlayToFile(fs, "plain.exe", "none.tmp", c.image_size)) << c.file.size();
    EXPECT_FALSE(fs.files.contains("none.tmp"));
  }
}

TEST(CopyOverlayToFileTest, UnreadableSourceOrUnwritableTargetRaises) {
  platform::FakeFileSystem fs;
  EXPECT_THROW(CopyOverlayToFile(fs, "missing.exe", "qex.tmp", 0), EInOutError);
  fs.files["setup.exe"] = PeHeaders({{0x100, 0x10}}) + "script";
  fs.failing_paths.insert("qex.tmp");
  EXPECT_THROW(CopyOverlayToFile(fs, "setup.exe", "qex.tmp", 0x100), EInOutError);
}

// The blocks of appended bytes joined; nullopt when a read fails.
std::optional<std::string> ReadOverlay(platform::FileSystem& fs, const std::string& path,
                                       uint32_t image_size) {
  std::optional<OverlayStream> overlay = OverlayStream::Open(fs, path, image_size);
  if (!overlay) return std::nullopt;
  std::string bytes;
  for (;;) {
    std::optional<std::string> block = overlay->Next();
    if (!block) return std::nullopt;
    if (block->empty()) return bytes;
    bytes += *block;
  }
}

// The appended bytes are found wherever the image ends: inside the first block read, past it
// (the image between is passed over), and after headers longer than that block; a long script
// comes in several blocks.
TEST(OverlayStreamTest, FindsTheBytesAfterTheImage) {
  platform::FakeFileSystem fs;
  std::string small = PeHeaders({{0x200, 0x100}});
  small.resize(0x300, 'i');
  std::string large = PeHeaders({{0x400, 0x20000}});
  large.resize(0x20400, 'i');
  // 120 sections put the section table beyond the first 4 KiB.
  std::vector<std::pair<uint32_t, uint32_t>> many(120, {0x2000, 0x10});
  many.back() = {0x3000, 0x1000};
  std::string long_headers = PeHeaders(many);
  long_headers.resize(0x4000, 'i');
  struct Case {
    const char* what;
    std::string file;
    uint32_t image_size;
    const char* appended;
  };
  const Case cases[] = {
      {"small image", small + "script", 0, "script"},
      {"large image", large + "script", 0, "script"},
      {"long headers", long_headers + "script", 0, "script"},
      {"size given", large + "script", 0x20400 + 2, "ript"},
      {"long script", small + std::string(200000, 's'), 0, nullptr},
      {"nothing appended", large, 0, ""},
      {"shorter than its image", large.substr(0, 0x1000), 0, ""},
      {"no image", std::string(0x3000, 'x'), 0, ""},
      {"long headers, nothing appended", long_headers, 0, ""},
  };
  for (const Case& c : cases) {
    fs.files["setup.exe"] = c.file;
    const std::string appended = c.appended ? c.appended : c.file.substr(0x300);
    EXPECT_EQ(ReadOverlay(fs, "setup.exe", c.image_size), appended) << c.what;
  }
  EXPECT_EQ(ReadOverlay(fs, "missing.exe", 0), std::nullopt);
  fs.unreadable_paths.insert("setup.exe");
  EXPECT_EQ(ReadOverlay(fs, "setup.exe", 0), std::nullopt);
}

}  // namespace
}  // namespace qex
