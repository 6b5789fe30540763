/*
 * Runs the three name makers against a fake file system arranged to hold entries or to refuse
 * names, and compares the name made or the error reported. An entry in `folders` or `files` makes
 * a name taken, while one in `create_errors` makes its creation fail with that code even if
 * nothing has the name. The difference matters because only refusals of names that nothing has
 * count towards the limit of 256.
 */
#include "setup/system/unique_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/error_codes.h"
#include "platform/fake/fake_file_system.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

using platform::FakeFileSystem;

// What the temporary folder C:\TEMP holds, or what other setups do in it meanwhile, and the name
// a run takes then (or the error it raises).
struct NameCase {
  const char* situation;
  std::function<void(FakeFileSystem&)> arrange;
  const char* folder;     // CreateUniqueFolder(C:\TEMP\, "qex")
  const char* file;       // CreateUniqueFile(C:\TEMP\, "lang", ".loc")
  const char* temp_file;  // CreateUniqueTempFile(C:\TEMP, "qexs")
};

// The number is in upper-case hexadecimal, so 301 gives qex12D.tmp. The prefix is "qex" because
// the tests' "qexs" is cut to three characters.
std::string TempFile(int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(n));
  return std::string("C:\\TEMP\\qex") + digits + ".tmp";
}

// Makes the first `count` names of all three kinds fail without creating an entry, so the search
// finds nothing under them and counts them as refusals. With 3 the fourth name is made; with 1000
// the search gives up at the 256th.
void Refuse(FakeFileSystem& fs, int count, uint32_t error) {
  for (int n = 1; n <= count; ++n) {
    fs.create_errors["C:\\TEMP\\qex" + std::to_string(n)] = {error};
    fs.create_errors["C:\\TEMP\\lang" + std::to_string(n) + ".loc"] = {error};
    fs.create_errors[TempFile(n)] = {error};
  }
}

TEST(UniqueNamesTest, TakesTheFirstNameItCanMake) {
  // A row lists the situation, its arrangement, then the expected folder, file and temporary file.
  // A missing folder ends the search at the first name with error 3, whereas names refused
  // throughout end it with error 5.
  const NameCase cases[] = {
      {"empty folder", [](FakeFileSystem&) {}, "C:\\TEMP\\qex1\\", "C:\\TEMP\\lang1.loc",
       "C:\\TEMP\\qex1.tmp"},
      {"first names taken",
       [](FakeFileSystem& fs) {
         fs.folders.insert("C:\\TEMP\\qex1");
         // A file where a folder is wanted blocks the name just as a folder does, and the reverse
         // holds for lang2.loc and qex2.tmp below.
         fs.files["C:\\TEMP\\qex2"] = "";
         fs.files["C:\\TEMP\\lang1.loc"] = "";
         fs.folders.insert("C:\\TEMP\\lang2.loc");
         fs.files["C:\\TEMP\\qex1.tmp"] = "";
         fs.folders.insert("C:\\TEMP\\qex2.tmp");
       },
       "C:\\TEMP\\qex3\\", "C:\\TEMP\\lang3.loc", "C:\\TEMP\\qex3.tmp"},
      // Another setup made the name after this one looked, and removed it before it looked again.
      {"name freed between create and look",
       [](FakeFileSystem& fs) {
         // Nothing has the name when it is looked at, yet this code by itself marks it as taken,
         // so it is passed over without counting as a refusal.
         fs.create_errors["C:\\TEMP\\qex1"] = {platform::kErrorAlreadyExists};
         fs.create_errors["C:\\TEMP\\lang1.loc"] = {platform::kErrorFileExists};
         fs.create_errors["C:\\TEMP\\qex1.tmp"] = {platform::kErrorFileExists};
       },
       "C:\\TEMP\\qex2\\", "C:\\TEMP\\lang2.loc", "C:\\TEMP\\qex2.tmp"},
      // Another setup's entries being deleted: refused, though nothing has the names any more.
      {"names being deleted",
       [](FakeFileSystem& fs) { Refuse(fs, 3, platform::kErrorAccessDenied); }, "C:\\TEMP\\qex4\\",
       "C:\\TEMP\\lang4.loc", "C:\\TEMP\\qex4.tmp"},
      {"a sharing violation on the first name",
       [](FakeFileSystem& fs) { Refuse(fs, 1, platform::kErrorSharingViolation); },
       "C:\\TEMP\\qex2\\", "C:\\TEMP\\lang2.loc", "C:\\TEMP\\qex2.tmp"},
      // Refused names count towards the bound only while nothing has them.
      {"many taken names among refused ones",
       [](FakeFileSystem& fs) {
         // 300 is above the limit of 256 on purpose: if taken names counted as refusals, the
         // search would stop before reaching 301.
         for (int n = 1; n <= 300; ++n) {
           fs.files["C:\\TEMP\\lang" + std::to_string(n) + ".loc"] = "";
           fs.create_errors["C:\\TEMP\\lang" + std::to_string(n) + ".loc"] = {
               platform::kErrorAccessDenied};
           fs.folders.insert("C:\\TEMP\\qex" + std::to_string(n));
           fs.files[TempFile(n)] = "";
           fs.create_errors[TempFile(n)] = {platform::kErrorAccessDenied};
         }
       },
       "C:\\TEMP\\qex301\\", "C:\\TEMP\\lang301.loc", "C:\\TEMP\\qex12D.tmp"},
      {"folder refusing every name",
       [](FakeFileSystem& fs) { Refuse(fs, 1000, platform::kErrorAccessDenied); },
       "Unable to create C:\\TEMP\\qex<N> (error 5)",
       "Unable to create C:\\TEMP\\lang<N>.loc (error 5)", "error 5"},
      {"temporary folder missing", [](FakeFileSystem& fs) { fs.folders.erase("C:\\TEMP"); },
       "Unable to create C:\\TEMP\\qex<N> (error 3)",
       "Unable to create C:\\TEMP\\lang<N>.loc (error 3)", "error 3"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.situation);
    FakeFileSystem fs;
    fs.folders = {"C:", "C:\\TEMP"};
    // Must come after the folders are set, since one case removes C:\TEMP again.
    c.arrange(fs);
    // Turns a raised error into its message, so that a name and a failure can be compared with the
    // same expected text.
    auto made = [](const std::function<std::string()>& create) {
      try {
        return create();
      } catch (const EInOutError& error) {
        return std::string(error.what());
      }
    };
    EXPECT_EQ(made([&] { return CreateUniqueFolder(fs, "C:\\TEMP\\", "qex"); }), c.folder);
    EXPECT_EQ(made([&] { return CreateUniqueFile(fs, "C:\\TEMP\\", "lang", ".loc"); }), c.file);
    // Passes the folder without its trailing backslash and a prefix of four characters, to cover
    // both adjustments. This function does not raise, so a failure is read from the empty path and
    // the error code.
    const UniqueName temp = CreateUniqueTempFile(fs, "C:\\TEMP", "qexs");
    EXPECT_EQ(temp.path.empty() ? "error " + std::to_string(temp.error) : temp.path, c.temp_file);
  }
}

TEST(UniqueNamesTest, MadeNamesExistAndAreNotTakenAgain) {
  FakeFileSystem fs;
  fs.folders = {"C:", "C:\\TEMP"};
  EXPECT_EQ(CreateUniqueFile(fs, "C:\\TEMP\\", "qex", ".tmp"), "C:\\TEMP\\qex1.tmp");
  EXPECT_EQ(CreateUniqueFolder(fs, "C:\\TEMP\\", "qex"), "C:\\TEMP\\qex1\\");
  EXPECT_EQ(CreateUniqueFolder(fs, "C:\\TEMP\\", "qex"), "C:\\TEMP\\qex2\\");
  // Number 1 was used up by `CreateUniqueFile` above, which made the same qex1.tmp. The folders
  // qex1 and qex2 do not matter here, as their names lack the extension.
  EXPECT_EQ(CreateUniqueTempFile(fs, "C:\\TEMP\\", "qex").path, "C:\\TEMP\\qex2.tmp");
  EXPECT_TRUE(fs.files.contains("C:\\TEMP\\qex1.tmp"));
  EXPECT_TRUE(fs.files.contains("C:\\TEMP\\qex2.tmp"));
  EXPECT_TRUE(fs.folders.contains("C:\\TEMP\\qex2"));
}

}  // namespace
}  // namespace qex
