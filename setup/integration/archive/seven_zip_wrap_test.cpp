/*
 * Checks the listing and extraction of archives by running an in-process archive library on real
 * fixture archives and on ones the tests build. The fixture puts that library into the context,
 * and the tests then compare the lists, the error text, the extracted tree and what the library
 * recorded of its last call. Within a test the context carries state from one call to the next,
 * above all the password that a listing leaves for a later extraction. A separate test uses a
 * library with one made-up entry and a locale that throws, to follow the list handle.
 */
#include "setup/integration/archive/seven_zip_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/archive/test_support/fixture_files.h"
#include "setup/archive/testing/in_process_archive_library.h"

namespace qex {
namespace {

namespace fs = std::filesystem;
using archive::testing::Fixture;
using archive::testing::TempFolder;
using archive::testing::TreeContents;

class SevenZipWrapTest : public ::testing::Test {
 protected:
  // The body runs once context_ holds the fake platform's seams, so it replaces the archive
  // library alone and leaves the other seams fake.
  SevenZipWrapTest() { context_.seams.archive_library = &library_; }

  std::string Path(const std::string& fixture) { return Fixture(fixture).string(); }

  // Must stay above context_, whose initializer calls platform_.Seams(): members are constructed
  // in the order of their declaration.
  platform::FakePlatform platform_;
  archive::InProcessArchiveLibrary library_;
  RunContext context_{platform_.Seams()};
  std::string error_;
};

TEST_F(SevenZipWrapTest, ListsNamesNumbersSizesAndPackedSizes) {
  // The old entry must go: if the list were not cleared, it would hold ten names instead of nine.
  std::vector<std::string> names{"stale"}, numbers, sizes, packed;
  ASSERT_TRUE(ListArchiveFiles(context_, Path("copy.7z"), "", error_, &names, &numbers, &sizes,
                               &packed, nullptr));
  EXPECT_EQ(error_, "");
  ASSERT_EQ(names.size(), 9u);
  ASSERT_EQ(numbers.size(), 9u);
  // The lists run in parallel, so the position of a name also finds its size and number. A name
  // that is not found gives names.size(), which the assertion below stops before it is used as an
  // index.
  const size_t deep = static_cast<size_t>(
      std::find(names.begin(), names.end(), "sub\\nested\\deep.txt") - names.begin());
  ASSERT_LT(deep, names.size());
  EXPECT_EQ(sizes[deep], "10");
  const size_t folder =
      static_cast<size_t>(std::find(names.begin(), names.end(), "emptydir") - names.begin());
  ASSERT_LT(folder, names.size());
  // The number is decimal text holding a set of bits; the empty folder's must contain 0x10,
  // whatever other bits are set.
  EXPECT_NE(std::stoul(numbers[folder]) & 0x10, 0u);
  // Only the sum is held against a lower bound, so the test does not depend on how the packed
  // bytes are spread over the entries. std::stoll throws on text that does not start with a
  // number, which also fails the test.
  int64_t total_packed = 0;
  for (const std::string& size : packed) total_packed += std::stoll(size);
  EXPECT_GT(total_packed, 300000);
}

// Dates are local time, then DOS precision (even seconds, 1980 to 2107), then date-time text.
TEST_F(SevenZipWrapTest, ListsDatesAsLocalDosDateTimes) {
  TempFolder folder;
  // Worked through: 05:06:07 UTC plus one hour is 06:06:07, and the two-second step makes it
  // 06:06:06. 23:00:00 on March 3 becomes midnight of March 4, shown as a bare date. The 1975
  // stamp lies before the range and is raised to its first day, again at midnight.
  const struct {
    const char* file;
    const char* stamp;  // UTC
    const char* expected;
  } cases[] = {
      {"a.txt", "2021-03-04 05:06:07", "3/4/2021 6:06:06"},
      {"b.txt", "2021-03-03 23:00:00", "3/4/2021"},  // local midnight: the time is left out
      {"c.txt", "1975-06-01 12:00:00", "1/1/1980"},
  };
  fs::create_directories(folder.path() / "src");
  std::string command = "cd '" + (folder.path() / "src").string() + "'";
  // TZ=UTC keeps the stamps independent of the zone of the machine running the test. The steps are
  // joined with &&, so a failure in one of them reaches the exit status checked below.
  for (const auto& c : cases) {
    command +=
        std::string(" && echo x > ") + c.file + " && TZ=UTC touch -d '" + c.stamp + "' " + c.file;
  }
  // Packing "." from inside src stores bare file names, which the lookup below needs; the archive
  // goes one level up so that it does not become part of its own input.
  command += " && 7zz a -bso0 -bsp0 ../dates.7z . >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The offset counts units of 100 nanoseconds, 10,000,000 to the second.
  platform_.clock.local_offset = 3600LL * 10'000'000;  // one hour east of UTC
  std::vector<std::string> names, dates;
  ASSERT_TRUE(ListArchiveFiles(context_, (folder.path() / "dates.7z").string(), "", error_, &names,
                               nullptr, nullptr, nullptr, &dates));
  // Entries are found by name because their order in the archive is not the order of the cases.
  for (const auto& c : cases) {
    const auto at = std::find(names.begin(), names.end(), c.file);
    ASSERT_NE(at, names.end());
    EXPECT_EQ(dates[static_cast<size_t>(at - names.begin())], c.expected) << c.file;
  }
}

TEST_F(SevenZipWrapTest, OpenFailuresGiveTheirTexts) {
  TempFolder folder;
  // A file that is no archive and a wrong password for an encrypted header share one text, while a
  // missing file has its own.
  const struct {
    std::string archive;
    std::string password;
    const char* text;
  } cases[] = {
      {(folder.path() / "missing.7z").string(), "", "The archive file was not found"},
      {Path("src/text.txt"), "",
       "The archive cannot be opened: unsupported archive or incorrect password"},
      {Path("aes_header.7z"), "Wrong",
       "The archive cannot be opened: unsupported archive or incorrect password"},
  };
  for (const auto& c : cases) {
    // A failed open must empty the list as well, or a caller could take old names for the
    // archive's entries.
    std::vector<std::string> names{"stale"};
    EXPECT_FALSE(ListArchiveFiles(context_, c.archive, c.password, error_, &names, nullptr, nullptr,
                                  nullptr, nullptr));
    EXPECT_EQ(error_, c.text);
    EXPECT_TRUE(names.empty());
  }
  // These codes do not come up in the cases above, so they are put to the mapping directly; the
  // data error gets the general text.
  EXPECT_EQ(ArchiveOpenErrorText(platform::kArchiveIllegalPath),
            "Illegal path used in a wildcard expression");
  EXPECT_EQ(ArchiveOpenErrorText(platform::kArchiveDataError), "General failure opening archive");
}

TEST_F(SevenZipWrapTest, ExtractsEveryEntryWhenNoFilesAreNamed) {
  const std::vector<std::string> none;
  // The cast gives both list elements the same type; a bare nullptr beside &none would leave the
  // element type of the braced list undeducible.
  for (const std::vector<std::string>* files :
       {static_cast<const std::vector<std::string>*>(nullptr), &none}) {
    // Each round gets a fresh folder, so the second cannot pass on files the first one extracted.
    TempFolder target;
    ASSERT_TRUE(ExtractArchiveFiles(context_, Path("lzma2_solid.7z"), "", target.path().string(),
                                    false, false, error_, files))
        << error_;
    EXPECT_EQ(TreeContents(target.path()), TreeContents(Fixture("src")));
    // The library is handed the nine listed names rather than an empty list.
    EXPECT_EQ(library_.last_files.size(), 9u);
    EXPECT_EQ(library_.last_mode, platform::kArchiveModeAsk);
  }
}

TEST_F(SevenZipWrapTest, ExtractFailuresGiveTheLibraryCode) {
  TempFolder target;
  const std::string missing = (target.path() / "missing.7z").string();
  // With no files named, the listing comes first and fails, so the error is its text and the
  // library's extraction is not reached.
  EXPECT_FALSE(
      ExtractArchiveFiles(context_, missing, "", target.path().string(), false, false, error_));
  EXPECT_EQ(error_, "The archive file was not found");
  EXPECT_EQ(library_.extract_calls, 0);

  const std::vector<std::string> files = {"text.txt"};
  // Naming a file skips the listing, so the missing archive is now reported by the extraction
  // itself, as a code.
  EXPECT_FALSE(ExtractArchiveFiles(context_, missing, "", target.path().string(), false, false,
                                   error_, &files));
  EXPECT_EQ(error_, "#1001");

  // A progress callback that returns 0 stops the extraction, which then counts as a failure with
  // its own code.
  EXPECT_FALSE(ExtractArchiveFiles(context_, Path("copy.7z"), "", target.path().string(), false,
                                   false, error_, &files,
                                   [](const char*, int64_t, int64_t) { return 0; }));
  EXPECT_EQ(error_, "#1006");
}

TEST_F(SevenZipWrapTest, FlagsSelectTheModeAndTheDefaultAnswer) {
  for (const bool flag1 : {false, true}) {
    for (const bool answer_flag : {false, true}) {
      TempFolder target;
      // The file already in the target makes the mode matter: mode 0 replaces it unasked, mode 1
      // asks the default callback. Both of that callback's answers replace it, so all four
      // combinations must end with the fixture's tree.
      archive::testing::WriteBytes(target.path() / "text.txt", {'o', 'l', 'd'});
      ASSERT_TRUE(ExtractArchiveFiles(context_, Path("copy.7z"), "", target.path().string(), flag1,
                                      answer_flag, error_));
      EXPECT_EQ(library_.last_mode, flag1 ? 0 : 1);
      // The answer flag is kept in the context, where the test can read it back after the call.
      EXPECT_EQ(context_.Archive.ArchiveAnswerFlag, answer_flag);
      EXPECT_EQ(TreeContents(target.path()), TreeContents(Fixture("src")));
    }
  }
}

// Listing stores the password; the default callback hands it over once and forgets it.
TEST_F(SevenZipWrapTest, StoredPasswordIsHandedOverOnce) {
  // The lists are all null because this call is made for its side effect, the stored password. The
  // archive's header is encrypted, so even listing needs the right one.
  ASSERT_TRUE(ListArchiveFiles(context_, Path("aes_header.7z"), "Secret", error_, nullptr, nullptr,
                               nullptr, nullptr, nullptr));
  EXPECT_EQ(context_.Archive.ArchiveStoredPassword, "Secret");
  // Naming a file keeps the extraction from listing first, so the stored password is used by the
  // extraction alone.
  const std::vector<std::string> files = {"text.txt"};
  TempFolder first;
  EXPECT_TRUE(ExtractArchiveFiles(context_, Path("aes_header.7z"), "", first.path().string(), false,
                                  false, error_, &files))
      << error_;
  EXPECT_EQ(context_.Archive.ArchiveStoredPassword, "");
  TempFolder second;
  // Nothing is stored any more and the password argument is empty, so the same extraction now
  // fails.
  EXPECT_FALSE(ExtractArchiveFiles(context_, Path("aes_header.7z"), "", second.path().string(),
                                   false, false, error_, &files));
  EXPECT_EQ(error_, "#1003");

  // A stored password longer than the library's buffer is cut to fit, not overrun.
  context_.Archive.ArchiveStoredPassword = std::string(1000, 'x');
  EXPECT_FALSE(ExtractArchiveFiles(context_, Path("aes_header.7z"), "", second.path().string(),
                                   false, false, error_, &files));
  EXPECT_EQ(error_, "#1003");
}

// The list handle is closed on every path: after a listing, and when an exception follows the
// open (here: an entry's date cannot be written as text).
TEST(SevenZipWrapListHandleTest, IsClosedHoweverTheListingEnds) {
  // Hands out a pointer to its own member as the entry array, so the entry stays valid for as long
  // as the library object, and records each handle it is asked to close.
  struct OneEntryLibrary : platform::FakeArchiveLibrary {
    uintptr_t OpenListArchive(const std::string&, const std::string&,
                              const platform::ArchiveCallbacks&,
                              const platform::ArchiveEntryRecord** entries,
                              int32_t* count) override {
      *entries = &entry;
      *count = 1;
      return 7;
    }
    bool CloseListArchive(uintptr_t handle) override {
      closed.push_back(handle);
      return true;
    }
    platform::ArchiveEntryRecord entry{"a.txt", 1, 1, 0, 0, 0, 0, 0};
    std::vector<uintptr_t> closed;
  };
  // Throws in the middle of a listing, after the open and before the normal close.
  struct DatelessLocale : platform::FakeLocale {
    std::string ShortDate(const platform::LocalTime&) override {
      throw std::runtime_error("no date format");
    }
  };
  // Without a date list no date is written as text, so the throwing locale is not reached and the
  // listing succeeds. With one, the exception must come back as false with its message as the
  // error text.
  for (const bool with_dates : {false, true}) {
    SCOPED_TRACE(with_dates);
    platform::FakePlatform platform;
    OneEntryLibrary library;
    DatelessLocale locale;
    RunContext context(platform.Seams());
    context.seams.archive_library = &library;
    context.seams.locale = &locale;
    std::string error;
    std::vector<std::string> names, dates;
    EXPECT_EQ(ListArchiveFiles(context, "C:\\a.7z", "", error, &names, nullptr, nullptr, nullptr,
                               with_dates ? &dates : nullptr),
              !with_dates);
    EXPECT_EQ(error, with_dates ? "no date format" : "");
    // Comparing the whole list also rules out a second close of the same handle.
    EXPECT_EQ(library.closed, std::vector<uintptr_t>{7});
  }
}

}  // namespace
}  // namespace qex
