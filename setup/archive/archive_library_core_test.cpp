/*
 * Runs the library in process over a standard-file host, against fixture archives and the tree
 * they were packed from. Most tests extract into a temporary folder, then check the returned bool,
 * the last error code and the resulting tree. Others cover listing, passwords, overwrite answers,
 * progress and cancelling. Damaged and renamed archives are made in memory from good fixtures and
 * written out, so that refusals are tested as well.
 */
#include "setup/archive/archive_library_core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "setup/archive/sevenzip_archive.h"
#include "setup/archive/std_archive_host.h"
#include "setup/archive/test_support/fixture_files.h"

namespace qex::archive {
namespace {

namespace fs = std::filesystem;
using platform::ArchiveCallbacks;
using platform::ArchiveEntryRecord;
using testing::Fixture;
using testing::TempFolder;

class ArchiveLibraryTest : public ::testing::Test {
 protected:
  // Defaults to the asking mode with no callbacks and no selection: everything is extracted, and
  // existing files are replaced because there is no query to ask.
  bool Extract(const fs::path& archive, const fs::path& target, const std::string& password = "",
               const ArchiveCallbacks& callbacks = {},
               const platform::ArchiveTargetFiles* files = nullptr,
               int32_t mode = platform::kArchiveModeAsk) {
    return library_.ExtractArchive(archive.string(), target.string(), files, mode, password,
                                   callbacks);
  }

  // An empty result stands for a failed open as well as an empty archive; callers tell them apart
  // by the last error.
  std::vector<std::string> ListNames(const fs::path& archive, const std::string& password = "") {
    const ArchiveEntryRecord* entries = nullptr;
    int32_t count = 0;
    const uintptr_t handle =
        library_.OpenListArchive(archive.string(), password, {}, &entries, &count);
    std::vector<std::string> names;
    if (handle == 0) return names;
    // The names are copied because the records and their strings die with the handle.
    for (int32_t i = 0; i < count; ++i) names.emplace_back(entries[i].name);
    EXPECT_TRUE(library_.CloseListArchive(handle));
    return names;
  }

  // Declared before library_, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  StdArchiveHost host_;
  ArchiveLibraryCore library_{host_};
};

struct MethodCase {
  const char* archive;
  const char* password;
};

class ExtractEveryMethod : public ArchiveLibraryTest,
                           public ::testing::WithParamInterface<MethodCase> {};

// The expected tree is the same for every archive, so a method passes only if it restores names,
// folders and contents alike.
TEST_P(ExtractEveryMethod, ExtractedTreeEqualsTheOriginals) {
  TempFolder target;
  ASSERT_TRUE(Extract(Fixture(GetParam().archive), target.path(), GetParam().password))
      << library_.GetLastArchiveError();
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveErrorNone);
  EXPECT_EQ(testing::TreeContents(target.path()), testing::TreeContents(Fixture("src")));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ExtractEveryMethod,
    ::testing::Values(MethodCase{"copy.7z", ""}, MethodCase{"copy_nonsolid.7z", ""},
                      MethodCase{"lzma.7z", ""}, MethodCase{"lzma2_solid.7z", ""},
                      MethodCase{"lzma2_mt.7z", ""}, MethodCase{"bcj.7z", ""},
                      MethodCase{"bcj2.7z", ""}, MethodCase{"deflate.7z", ""},
                      MethodCase{"aes_data.7z", "Secret"}, MethodCase{"aes_header.7z", "Secret"},
                      MethodCase{"aes_copy.7z", "Secret"}, MethodCase{"aes_nonsolid.7z", "Secret"}),
    [](const auto& info) {
      // Names each case by its archive without the ".7z", so "lzma2_mt.7z" becomes "lzma2_mt";
      // GoogleTest does not allow a dot in a test name.
      return std::string(info.param.archive).substr(0, std::strlen(info.param.archive) - 3);
    });

TEST_F(ArchiveLibraryTest, ListsEntriesWithSizesFoldersAndTimes) {
  const ArchiveEntryRecord* entries = nullptr;
  int32_t count = 0;
  const uintptr_t handle =
      library_.OpenListArchive(Fixture("copy.7z").string(), "", {}, &entries, &count);
  ASSERT_NE(handle, 0u);
  std::map<std::string, const ArchiveEntryRecord*> by_name;
  int64_t packed = 0;
  for (int32_t i = 0; i < count; ++i) {
    // These pointers refer to the library's records, so they may be used only until the handle is
    // closed below.
    by_name[entries[i].name] = &entries[i];
    packed += entries[i].packed_size;
  }
  // Looking up a missing name with [] would insert a null pointer, so presence is asserted before
  // the record is read.
  ASSERT_TRUE(by_name.count("sub\\nested\\deep.txt"));
  EXPECT_EQ(by_name["sub\\nested\\deep.txt"]->size, 10);
  EXPECT_EQ(by_name["text.txt"]->size,
            static_cast<int64_t>(fs::file_size(Fixture("src/text.txt"))));
  EXPECT_NE(by_name["text.txt"]->modification_time, 0u);
  EXPECT_EQ(by_name["emptydir"]->flags, platform::kArchiveEntryFolder);
  EXPECT_NE(by_name["emptydir"]->attributes & 0x10, 0u);
  EXPECT_EQ(by_name["empty.txt"]->size, 0);
  EXPECT_TRUE(by_name.count("Gr\u00fc\u00dfe \u017c\u00f3\u0142w.txt"));
  // Copy stores the data as it is: the packed sizes add up to the unpacked ones.
  int64_t unpacked = 0;
  // Holds only if a folder's packed size is counted once: repeating it on each of the folder's
  // files would make the packed total too large.
  for (const auto& [name, entry] : by_name) unpacked += entry->size;
  EXPECT_EQ(packed, unpacked);
  EXPECT_TRUE(library_.CloseListArchive(handle));
  // The first close removed the handle, so the second finds nothing and sets the invalid argument
  // code.
  EXPECT_FALSE(library_.CloseListArchive(handle));
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveInvalidArgument);
}

TEST_F(ArchiveLibraryTest, PasswordsComeFromTheArgumentOrOnceFromTheCallback) {
  struct Case {
    const char* archive;
    const char* password;
    const char* from_callback;  // nullptr: the callback answers 0
    bool extracts;
  };
  // A password in the argument is final: a wrong one fails without asking the callback. An empty
  // one leads to the callback, whose answer 0 also fails the call.
  const Case cases[] = {
      {"aes_data.7z", "Wrong", nullptr, false}, {"aes_header.7z", "Wrong", nullptr, false},
      {"aes_copy.7z", "Wrong", nullptr, false}, {"aes_header.7z", "", nullptr, false},
      {"aes_data.7z", "", "Secret", true},      {"aes_header.7z", "", "Secret", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.archive) + " / " + c.password);
    int calls = 0;
    ArchiveCallbacks callbacks;
    callbacks.password = [&](char* buffer, size_t size) -> int32_t {
      ++calls;
      EXPECT_EQ(size, platform::kArchivePasswordBufferSize);
      if (c.from_callback == nullptr) return 0;
      // Copying at most size - 1 characters leaves the last byte alone, and strncpy fills the rest
      // of its range with zeros.
      std::strncpy(buffer, c.from_callback, size - 1);
      return 1;
    };
    TempFolder target;
    EXPECT_EQ(Extract(Fixture(c.archive), target.path(), c.password, callbacks), c.extracts);
    // A wrong password must be recognized as such: a data or CRC error from badly decrypted bytes
    // would fail here.
    EXPECT_EQ(library_.GetLastArchiveError(),
              c.extracts ? platform::kArchiveErrorNone : platform::kArchiveCannotOpen);
    // Zero calls when the argument has a password, one when it is empty. A second prompt within
    // one extraction would fail here.
    EXPECT_LE(calls, 1);
  }
  // Without the password the encrypted header cannot even be listed; plain headers can.
  EXPECT_TRUE(ListNames(Fixture("aes_header.7z")).empty());
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveCannotOpen);
  EXPECT_FALSE(ListNames(Fixture("aes_data.7z")).empty());
  EXPECT_FALSE(ListNames(Fixture("aes_header.7z"), "Secret").empty());
}

TEST_F(ArchiveLibraryTest, MissingOrForeignArchivesGiveTheirCodes) {
  TempFolder target;
  EXPECT_FALSE(Extract(target.path() / "missing.7z", target.path()));
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveNotFound);
  EXPECT_TRUE(ListNames(target.path() / "missing.7z").empty());
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveNotFound);
  // This file exists but is not an archive, so the host opens it and the reader refuses it: cannot
  // open, rather than not found.
  EXPECT_FALSE(Extract(Fixture("src/text.txt"), target.path()));
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveCannotOpen);
}

TEST_F(ArchiveLibraryTest, ExtractsOnlyTheNamedEntries) {
  TempFolder target;
  std::string deep = "SUB/nested/Deep.txt";  // either separator, any case
  std::string text = "text.txt";
  // The list takes pointers to mutable characters, hence the named strings above, which stay alive
  // through the call.
  char* names[] = {deep.data(), text.data()};
  const platform::ArchiveTargetFiles files{names, 2};
  ASSERT_TRUE(Extract(Fixture("copy.7z"), target.path(), "", {}, &files));
  // Only two files were named, yet the folders above deep.txt must appear too, and nothing else.
  EXPECT_EQ(testing::TreeContents(target.path()),
            (std::map<std::string, std::string>{
                {"sub", "<folder>"},
                {"sub/nested", "<folder>"},
                {"sub/nested/deep.txt", "deep file\n"},
                {"text.txt", testing::TreeContents(Fixture("src"))["text.txt"]}}));

  std::string unknown = "nothing.txt";
  char* unknown_names[] = {unknown.data()};
  const platform::ArchiveTargetFiles unknown_files{unknown_names, 1};
  // The target already holds files from the first call, so the code checked next is what shows why
  // this one failed.
  EXPECT_FALSE(Extract(Fixture("copy.7z"), target.path(), "", {}, &unknown_files));
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveIllegalPath);
}

TEST_F(ArchiveLibraryTest, ExistingFilesFollowTheModeAndTheQueryAnswer) {
  struct Case {
    int32_t mode;
    int32_t answer;
    bool succeeds;
    bool replaced;
  };
  // In the last row the callback would cancel, but the silent mode does not ask it, so the call
  // succeeds and the file is replaced.
  const Case cases[] = {
      {platform::kArchiveModeAsk, platform::kArchiveReplace, true, true},
      {platform::kArchiveModeAsk, platform::kArchiveReplaceAll, true, true},
      {platform::kArchiveModeAsk, platform::kArchiveSkip, true, false},
      {platform::kArchiveModeAsk, platform::kArchiveCancel, false, false},
      {platform::kArchiveModeReplaceSilently, platform::kArchiveCancel, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.answer));
    TempFolder target;
    // Two files stand in the way, so that replace-all can be told from replace: it must ask for
    // the first and not for the second.
    testing::WriteBytes(target.path() / "text.txt", {'o', 'l', 'd'});
    testing::WriteBytes(target.path() / "data.bin", {'o', 'l', 'd'});
    int queries = 0;
    ArchiveCallbacks callbacks;
    callbacks.query = [&](const platform::ArchiveQuery& query) {
      ++queries;
      EXPECT_EQ(query.existing_size, 3);
      EXPECT_TRUE(std::string(query.target_path).ends_with(query.entry_name));
      return c.answer;
    };
    EXPECT_EQ(Extract(Fixture("copy.7z"), target.path(), "", callbacks, nullptr, c.mode),
              c.succeeds);
    const auto tree = testing::TreeContents(target.path());
    // The old content is "old", so any other content means the file was replaced.
    EXPECT_EQ(tree.at("text.txt") != "old", c.replaced);
    if (c.mode == platform::kArchiveModeReplaceSilently) {
      EXPECT_EQ(queries, 0);
    }
    if (c.answer == platform::kArchiveReplaceAll) {
      EXPECT_EQ(queries, 1);
    }
    if (!c.succeeds) {
      EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveCancelled);
    }
  }
}

TEST_F(ArchiveLibraryTest, ProgressReportsTotalsAndCancelLeavesNoPartialFile) {
  TempFolder target;
  // Below any real value, so a first report of 0 bytes passes the check that progress does not go
  // backwards.
  int64_t last_done = -1;
  int64_t total = 0;
  std::set<std::string> notified;
  ArchiveCallbacks callbacks;
  callbacks.progress = [&](const char*, int64_t done, int64_t all) {
    EXPECT_GE(done, last_done);
    last_done = done;
    total = all;
    return 1;
  };
  callbacks.notify = [&](uint32_t event, const char* name) {
    EXPECT_EQ(event, platform::kArchiveNotifyExtracted);
    notified.insert(name);
    return 1;
  };
  ASSERT_TRUE(Extract(Fixture("copy.7z"), target.path(), "", callbacks));
  // The last report must reach the total exactly, which catches entries left out of the count.
  EXPECT_EQ(last_done, total);
  EXPECT_GT(total, 300000);
  EXPECT_TRUE(notified.count("sub\\nested\\deep.txt"));
  EXPECT_TRUE(notified.count("emptydir"));

  TempFolder cancelled;
  callbacks.progress = [&](const char* name, int64_t done, int64_t) {
    // Answering 0 cancels. Waiting for data.bin with some bytes done stops the run in the middle
    // rather than at its first report.
    return std::string(name) == "data.bin" && done > 0 ? 0 : 1;
  };
  EXPECT_FALSE(Extract(Fixture("copy.7z"), cancelled.path(), "", callbacks));
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveCancelled);
  // The file that was current at the cancel must not remain, not even in part.
  EXPECT_FALSE(fs::exists(cancelled.path() / "data.bin"));
}

// Damaged copies of real archives: every outcome is an error code, never a crash or a hang.
TEST_F(ArchiveLibraryTest, TruncatedAndBitFlippedArchivesFail) {
  // Any other code fails the test, so damage must not show up as out of memory, a read error or a
  // cancel.
  const std::set<int32_t> damage_codes = {platform::kArchiveCannotOpen, platform::kArchiveDataError,
                                          platform::kArchiveCrcError};
  for (const char* name : {"copy.7z", "lzma2_solid.7z", "bcj2.7z", "aes_header.7z"}) {
    const std::vector<uint8_t> original = testing::ReadBytes(Fixture(name));
    std::vector<std::vector<uint8_t>> damaged;
    // Cuts to an empty file, inside the 32-byte signature header, right after it, at half, and
    // just one byte short.
    for (size_t keep :
         {size_t{0}, size_t{20}, size_t{32}, original.size() / 2, original.size() - 1}) {
      damaged.emplace_back(original.begin(), original.begin() + static_cast<long>(keep));
    }
    // Offset 10 lies in the signature header's own checksum (bytes 8 to 11) and 40 just past that
    // header; the others hit a third of the way in and near the end.
    for (size_t at : {size_t{10}, size_t{40}, original.size() / 3, original.size() - 30}) {
      damaged.push_back(original);
      damaged.back()[at] ^= 0x10;
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
      // Cases 0 to 4 are the truncated copies, 5 to 8 the flipped ones.
      SCOPED_TRACE(std::string(name) + " case " + std::to_string(i));
      TempFolder target;
      testing::WriteBytes(target.path() / "damaged.7z", damaged[i]);
      // The password is given so that aes_header.7z fails for its damage and not for lack of a
      // password.
      EXPECT_FALSE(Extract(target.path() / "damaged.7z", target.path() / "out", "Secret"));
      EXPECT_TRUE(damage_codes.count(library_.GetLastArchiveError()))
          << library_.GetLastArchiveError();
    }
  }
}

TEST_F(ArchiveLibraryTest, DamagedDataIsACrcErrorAndLeavesNoDamagedFile) {
  std::vector<uint8_t> archive = testing::ReadBytes(Fixture("copy.7z"));
  archive[archive.size() / 3] ^= 0x01;  // inside the stored data, before the header
  TempFolder folder;
  testing::WriteBytes(folder.path() / "damaged.7z", archive);
  EXPECT_FALSE(Extract(folder.path() / "damaged.7z", folder.path() / "out"));
  EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveCrcError);
  const auto originals = testing::TreeContents(Fixture("src"));
  // Files extracted intact may remain, but whatever is there must equal its original; a kept
  // damaged file would differ. A name not among the originals makes at() throw.
  for (const auto& [name, content] : testing::TreeContents(folder.path() / "out")) {
    EXPECT_EQ(content, originals.at(name)) << name;
  }
}

// Guards the fixtures' coverage: each archive uses the method it is named for.
TEST(Fixtures, UseTheMethodsTheyAreNamedFor) {
  const struct {
    const char* archive;
    uint64_t method;
    size_t inputs;
  } cases[] = {
      {"lzma.7z", kMethodLzma, 1},       {"lzma2_solid.7z", kMethodLzma2, 1},
      {"bcj.7z", kMethodBcjX86, 1},      {"bcj2.7z", kMethodBcj2, 4},
      {"deflate.7z", kMethodDeflate, 1}, {"aes_data.7z", kMethodAes256, 1},
  };
  for (const auto& c : cases) {
    SevenZipArchive archive(std::make_unique<MemorySource>(testing::ReadBytes(Fixture(c.archive))),
                            [] { return std::u16string(u"Secret"); });
    bool found = false;
    for (const Folder& folder : archive.streams().folders) {
      for (const Coder& coder : folder.coders) {
        // One coder in any folder is enough, since a folder may chain several. The input count is
        // compared too: BCJ2 is the one expected to read four streams.
        found = found || (coder.method_id == c.method && coder.in_streams == c.inputs);
      }
    }
    EXPECT_TRUE(found) << c.archive;
  }
}

// An archive whose entry name was rewritten in place (same length) to the given name.
std::vector<uint8_t> WithRenamedEntry(const std::u16string& name) {
  std::vector<uint8_t> archive = testing::ReadBytes(Fixture("copy.7z"));
  const std::u16string old_name = u"text.txt";
  std::vector<uint8_t> needle;
  // Names are stored as UTF-16 with the low byte first, so 't' is searched for as 74 00 in hex.
  for (char16_t c : old_name) {
    needle.push_back(static_cast<uint8_t>(c));
    needle.push_back(static_cast<uint8_t>(c >> 8));
  }
  const auto at = std::search(archive.begin(), archive.end(), needle.begin(), needle.end());
  EXPECT_NE(at, archive.end());
  // Writes two bytes per character over the old name's 16, so a name may have at most 8
  // characters; a longer one would run into the data that follows. All names passed below have
  // exactly 8.
  for (size_t i = 0; i < name.size(); ++i) {
    at[2 * i] = static_cast<uint8_t>(name[i]);
    at[2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
  }
  // Without this the changed header would fail its checksum, and the tests would see that error
  // instead of the verdict on the name.
  testing::FixHeaderChecksums(archive);
  return archive;
}

TEST_F(ArchiveLibraryTest, EntriesOutsideTheTargetAreRefusedBeforeAnythingIsWritten) {
  // Steps to the parent with either separator, a rooted path, a drive, a climb hidden behind a
  // folder, and Windows device names: with an extension, with trailing spaces and inside a folder.
  for (const std::u16string name : {u"../x.txt", u"..\\x.txt", u"/etc/x.t", u"C:/x.txt",
                                    u"a/../..x", u"CON.txt1", u"nul     ", u"sub/COM1"}) {
    TempFolder folder;
    testing::WriteBytes(folder.path() / "evil.7z", WithRenamedEntry(name));
    EXPECT_FALSE(Extract(folder.path() / "evil.7z", folder.path() / "out"));
    EXPECT_EQ(library_.GetLastArchiveError(), platform::kArchiveIllegalPath);
    // The other entries have good names, yet even the target folder must not exist: names are
    // checked before the first write.
    EXPECT_FALSE(fs::exists(folder.path() / "out"));
    // This is where "../x.txt" would land, one level above the target.
    EXPECT_FALSE(fs::exists(folder.path() / "x.txt"));
    // Listing does not refuse such names: all nine entries are still reported.
    EXPECT_EQ(ListNames(folder.path() / "evil.7z").size(), 9u);
  }
  TempFolder folder;
  // Two dots inside a name are not a step to the parent, so this one must be extracted.
  testing::WriteBytes(folder.path() / "fine.7z", WithRenamedEntry(u"a..b.txt"));
  EXPECT_TRUE(Extract(folder.path() / "fine.7z", folder.path() / "out"));
  EXPECT_TRUE(fs::exists(folder.path() / "out" / "a..b.txt"));
}

}  // namespace
}  // namespace qex::archive
