/*
 * Runs the built DLL through Win32ArchiveLibrary and checks what comes out at the far end of the C
 * interface: extracted trees, entry records, callbacks and error codes. Expected trees come from
 * the fixtures' src folder, and output goes to temporary folders. Two further tests look at the
 * DLL file itself, first its length against its section table, then whether a copy with extra
 * bytes at its end still works.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/win32/win32_archive_library.h"
#include "setup/archive/test_support/fixture_files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using qex::archive::testing::Fixture;
using qex::archive::testing::TempFolder;
using qex::archive::testing::TreeContents;

// On Windows the narrow form of a path is in the ANSI code page, which the exports expect.
std::string Ansi(const fs::path& path) { return path.string(); }

// qex.lib as the setup program finds it: by name, beside the program.
class QexLibTest : public ::testing::Test {
 protected:
  Win32ArchiveLibrary library_;
};

TEST_F(QexLibTest, ExtractsArchivesThroughTheExports) {
  // Names outside the ANSI code page survive: entries are created through the wide calls.
  for (const auto& [archive, password] :
       {std::pair{"copy.7z", ""}, std::pair{"lzma2_solid.7z", ""}, std::pair{"bcj2.7z", ""},
        std::pair{"deflate.7z", ""}, std::pair{"aes_header.7z", "Secret"}}) {
    SCOPED_TRACE(archive);
    // A new folder for each archive, so files left by the one before cannot make the comparison
    // pass.
    TempFolder target;
    // The null file list asks for all entries. A failure ends the whole test, so the remaining
    // archives are not tried.
    ASSERT_TRUE(library_.ExtractArchive(Ansi(Fixture(archive)), Ansi(target.path()), nullptr,
                                        kArchiveModeAsk, password, {}))
        << library_.GetLastArchiveError();
    EXPECT_EQ(TreeContents(target.path()), TreeContents(Fixture("src")));
  }
}

TEST_F(QexLibTest, ListsTheEntryRecords) {
  const ArchiveEntryRecord* entries = nullptr;
  int32_t count = 0;
  const uintptr_t handle =
      library_.OpenListArchive(Ansi(Fixture("copy.7z")), "", {}, &entries, &count);
  // Stops here on failure, since the loop below reads records that only a successful call
  // provides.
  ASSERT_NE(handle, 0u);
  bool found = false;
  for (int32_t i = 0; i < count; ++i) {
    // Entry names come with backslashes between their parts, unlike the keys of TreeContents.
    if (std::strcmp(entries[i].name, "sub\\nested\\deep.txt") == 0) {
      found = true;
      EXPECT_EQ(entries[i].size, 10);
      EXPECT_NE(entries[i].modification_time, 0u);
    }
  }
  EXPECT_TRUE(found);
  // Closed only after the last use of `entries`, because the records belong to the open list.
  EXPECT_TRUE(library_.CloseListArchive(handle));
}

TEST_F(QexLibTest, CallbacksReachTheCallerAndErrorsCarryTheirCodes) {
  TempFolder target;
  int password_calls = 0;
  ArchiveCallbacks callbacks;
  // Answers with a wrong password; returning 1 says that one was given.
  callbacks.password = [&](char* buffer, size_t size) {
    ++password_calls;
    std::strncpy(buffer, "Wrong", size - 1);
    return 1;
  };
  EXPECT_FALSE(library_.ExtractArchive(Ansi(Fixture("aes_copy.7z")), Ansi(target.path()), nullptr,
                                       kArchiveModeAsk, "", callbacks));
  // A wrong password has no code of its own here: it arrives as kArchiveCannotOpen.
  EXPECT_EQ(library_.GetLastArchiveError(), kArchiveCannotOpen);
  // The user is asked once, not again after the failed try.
  EXPECT_EQ(password_calls, 1);

  callbacks.password = nullptr;
  // A progress callback that returns 0 asks the library to stop.
  callbacks.progress = [](const char*, int64_t, int64_t) { return 0; };
  EXPECT_FALSE(library_.ExtractArchive(Ansi(Fixture("copy.7z")), Ansi(target.path()), nullptr,
                                       kArchiveModeAsk, "", callbacks));
  EXPECT_EQ(library_.GetLastArchiveError(), kArchiveCancelled);

  EXPECT_FALSE(library_.ExtractArchive(Ansi(target.path() / "missing.7z"), Ansi(target.path()),
                                       nullptr, kArchiveModeAsk, "", {}));
  EXPECT_EQ(library_.GetLastArchiveError(), kArchiveNotFound);
}

// Reads a little-endian value. The checked at() makes a malformed image fail the test with an
// exception instead of reading past the buffer.
uint32_t Load32(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes.at(at)) | (static_cast<uint32_t>(bytes.at(at + 1)) << 8) |
         (static_cast<uint32_t>(bytes.at(at + 2)) << 16) |
         (static_cast<uint32_t>(bytes.at(at + 3)) << 24);
}

// The start-up takes every byte after the sections' raw data as the appended language file:
// the DLL as built must end where its last section ends.
TEST(QexLibImage, EndsWithItsLastSection) {
  // The name is relative, so the test has to run in the folder that holds the DLL.
  const std::vector<uint8_t> image = qex::archive::testing::ReadBytes("qex.lib");
  const uint32_t pe = Load32(image, 0x3C);
  // The section count and the size of the optional header are 16-bit fields, so the upper half of
  // each 32-bit load is masked off.
  const uint32_t sections = Load32(image, pe + 6) & 0xFFFF;
  const uint32_t optional_header = Load32(image, pe + 20) & 0xFFFF;
  uint64_t end = 0;
  for (uint32_t i = 0; i < sections; ++i) {
    // The section table follows the 24 bytes of signature and file header and the optional header,
    // with 40 bytes per section. With `pe` 128 and an optional header of 224 bytes, the first
    // entry is at 376.
    const size_t header = pe + 24 + optional_header + 40 * i;
    // A section ends at its file position (at 20) plus its raw size (at 16). The maximum is taken
    // so that the order of sections does not matter, and the 64-bit sum cannot wrap.
    end =
        std::max<uint64_t>(end, uint64_t{Load32(image, header + 20)} + Load32(image, header + 16));
  }
  EXPECT_EQ(end, image.size());
}

// The start-up appends its language file to the DLL; the library must still load and work.
TEST(QexLibImage, WorksWithBytesAppendedToTheFile) {
  TempFolder folder;
  std::vector<uint8_t> image = qex::archive::testing::ReadBytes("qex.lib");
  image.insert(image.end(), 5000, 'L');
  qex::archive::testing::WriteBytes(folder.path() / "qex.lib", image);
  // The full path makes sure that the longer copy is loaded and not the DLL beside the program.
  // Being declared after `folder`, the library object is destroyed before that folder is removed,
  // which matters because Windows does not delete a DLL in use.
  Win32ArchiveLibrary library(Ansi(folder.path() / "qex.lib"));
  TempFolder target;
  EXPECT_TRUE(library.ExtractArchive(Ansi(Fixture("copy.7z")), Ansi(target.path()), nullptr,
                                     kArchiveModeAsk, "", {}));
  EXPECT_EQ(TreeContents(target.path()), TreeContents(Fixture("src")));
}

}  // namespace
}  // namespace platform
