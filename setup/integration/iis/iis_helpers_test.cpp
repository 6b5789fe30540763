/*
 * Runs the IIS operations against a faked machine with IIS 7.5 and checks which library export
 * each one calls and what it makes of the answer. The fixture's fake platform holds the program
 * resources, files, log and table of exports, and the run context reaches them through its seams.
 * The first operation writes both libraries into the support folder and later ones reuse them, so
 * a test that needs a second write calls DeleteIISHelpers in between. Further tests cover the
 * edges of the text buffer and libraries that are compressed, damaged, not carried or impossible
 * to write.
 */
#include "setup/integration/iis/iis_helpers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::ExportAnswer;
using platform::ExportArgument;
using platform::ExportBuffer;
using platform::ExportCell;

constexpr char kIis7Support[] = "C:\\TEMP\\qex1\\";
constexpr char kIis7Plain[] = "C:\\TEMP\\qex1\\ahadmin_wrapper.dll";
constexpr char kIis7Ex[] = "C:\\TEMP\\qex1\\ahadmin_wrapper_ex.dll";
constexpr char kHelperLog[] = "C:\\log.txt";
// An export that returns text gets the buffer and then its size. The size is written out here
// instead of taken from kIisHelperBufferSize, so changing that constant makes the tests fail.
const ExportArgument kIis7Buffer = ExportBuffer{102400};
const ExportArgument kIis7BufferSize = int32_t{102400};

// A buffer of 102,400 bytes that starts with `text` and its terminator, garbage after it.
std::string Iis7FilledBuffer(const std::string& text) {
  // The filler makes a reader that overlooks the terminator return extra bytes, which the
  // comparisons catch. The replacement covers as many bytes as it inserts, so the length stays
  // 102400 for texts of up to 102399 bytes.
  std::string buffer(102400, '#');
  buffer.replace(0, text.size() + 1, text + '\0');
  return buffer;
}

std::string Iis7Truth(bool value) { return value ? "true" : "false"; }

class IisHelpersTest : public ::testing::Test {
 protected:
  // Version 7.5 in the registry is what leads the operations to the libraries. The support folder
  // ends in a backslash because the file names are appended to it directly, giving kIis7Plain and
  // kIis7Ex.
  void SetUp() override {
    fake.system_info.windows_nt = false;
    ctx.Log.SetPath(kHelperLog);
    SetVariable(ctx, "SUPPORTDIR", kIis7Support, "Test");
    fake.program_resources.data = {{"DLL", "plain library"}, {"DLLEX", "ex library"}};
    // A registry DWORD is four bytes with the lowest first, so 7 becomes 07 00 00 00. The braces
    // build the string byte by byte and so keep the zeros.
    const auto dword = [](char value) { return std::string{value, 0, 0, 0}; };
    fake.registry.Put(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp",
                      "MajorVersion", platform::kRegDword, dword(7));
    fake.registry.Put(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp",
                      "MinorVersion", platform::kRegDword, dword(5));
  }
  // Indexing creates an empty entry when no log has been written yet, so a missing log counts as
  // not logged.
  bool Logged(const std::string& text) {
    return fake.file_system.files[kHelperLog].find(text) != std::string::npos;
  }

  // Declared before the context, which is built from its seams and must be destroyed first.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

// Every operation on IIS 7: the export it calls with which arguments, what the operation makes
// of the export's answer and what it gives when the export is missing.
TEST_F(IisHelpersTest, EveryOperationCallsItsExport) {
  struct Case {
    const char* export_name;
    const char* library;
    std::function<std::string(RunContext&)> operation;
    std::vector<ExportArgument> arguments;
    // What the fake export gives back: its return number, then the texts for its buffers, then the
    // numbers for its cells. For GetIISSiteIndex the return number is 0 and the cell 7, and the
    // expected "7" shows that the index is read from the cell.
    ExportAnswer answer;
    std::string result;
    // The result once the export has been taken away: the failure value of that operation.
    std::string missing;
  };
  // The fields stand in the order of the export's arguments, with truth values arriving as 1 or 0.
  // Mixed flags and distinct numbers let most mix-ups between neighbouring fields show in the
  // argument comparison.
  IisSiteSettings site{"Shop", "x",  "10.0.0.1", "shop.example", "80", "443", 120, true,
                       false,  true, false,      true,           true, 500,   2};
  IisFolderSettings folder{
      "shop/app", 7,    "C:\\www",   true,       false, true, false, true,     false,     2,
      1,          true, "start.htm", "foot.htm", false, true, false, ".x=a/b", "ShopPool"};
  std::string value;
  const auto property = [&](bool use_ex) {
    // The flag is captured by copy because the outer lambda's parameter is gone by the time the
    // operation runs; the text it fills lives as long as the test.
    return [&, use_ex](RunContext& c) {
      // A marker that must not survive: even without the export the operation has to replace it,
      // with "!ERROR!".
      value = "unchanged";
      const bool answer = IISGetProperty(c, 7, false, "shop", "DefaultDoc", value, use_ex);
      return Iis7Truth(answer) + " " + value;
    };
  };
  const Case cases[] = {
      {"CreateIISSite",
       kIis7Plain,
       [&](RunContext& c) { return Iis7Truth(IISCreateSite(c, site)); },
       {"Shop", "x", "10.0.0.1", "shop.example", "80", "443", 120, 1, 0, 1, 0, 1, 1, 500, 2},
       {1, {}, {}},
       "true",
       "false"},
      {"GetIISSiteList",
       kIis7Plain,
       [](RunContext& c) { return IISGetSiteList(c); },
       {kIis7Buffer, kIis7BufferSize},
       {1, {Iis7FilledBuffer("A$NEWLINE$B")}, {}},
       "A$NEWLINE$B",
       ""},
      {"GetIISProperty",
       kIis7Plain,
       property(false),
       {7, "shop", "DefaultDoc", kIis7Buffer, kIis7BufferSize},
       {1, {Iis7FilledBuffer("index.htm")}, {}},
       "true index.htm",
       "false !ERROR!"},
      // A failing export's value is whatever it wrote.
      {"GetIISPropertyEx",
       kIis7Ex,
       property(true),
       {7, "shop", "DefaultDoc", kIis7Buffer, kIis7BufferSize},
       {0, {Iis7FilledBuffer("no such folder")}, {}},
       "false no such folder",
       "false !ERROR!"},
      {"SetIISProperty",
       kIis7Plain,
       [&](RunContext& c) { return Iis7Truth(IISSetProperty(c, 7, true, "", "Name", "v", false)); },
       {7, "", "Name", "v"},
       {1, {}, {}},
       "true",
       "false"},
      {"SetIISPropertyEx",
       kIis7Ex,
       [&](RunContext& c) { return Iis7Truth(IISSetProperty(c, 7, false, "a", "N", "v", true)); },
       {7, "a", "N", "v"},
       {0, {}, {}},
       "false",
       "false"},
      {"CreateIISSiteFolder",
       kIis7Plain,
       [&](RunContext& c) { return Iis7Truth(IISCreateVirtualFolder(c, folder)); },
       {"shop/app", 7, "C:\\www", 1, 0, 1, 0, 1, 0, 2, 1, 1, "start.htm", "foot.htm", 0, 1, 0,
        ".x=a/b", "ShopPool"},
       {1, {}, {}},
       "true",
       "false"},
      {"DeleteIISSiteFolder",
       kIis7Plain,
       [](RunContext& c) { return Iis7Truth(IISDeleteVirtualFolder(c, 7, "shop")); },
       {7, "shop"},
       {1, {}, {}},
       "true",
       "false"},
      {"GetIISAnonUser",
       kIis7Plain,
       [](RunContext& c) { return IISGetAnonymousUser(c); },
       {kIis7Buffer, kIis7BufferSize},
       {1, {Iis7FilledBuffer("IUSR_WEB")}, {}},
       "IUSR_WEB",
       ""},
      {"GetIISSiteIndex",
       kIis7Plain,
       [](RunContext& c) { return std::to_string(IISGetSiteIndex(c, "Shop")); },
       {"Shop", ExportCell{0}},
       {0, {}, {7}},
       "7",
       "0"},
      {"DeleteIISSite",
       kIis7Plain,
       [](RunContext& c) { return Iis7Truth(IISDeleteSite(c, 7)); },
       {7},
       {1, {}, {}},
       "true",
       "false"},
      // Pause goes to the library as it is; no state is asked first.
      {"ControlIISSite",
       kIis7Plain,
       [](RunContext& c) { return Iis7Truth(IISControlSite(c, 7, kIisPause)); },
       {7, 2},
       {1, {}, {}},
       "true",
       "false"},
      {"GetIISUniqueAccountID",
       kIis7Plain,
       [](RunContext& c) { return std::to_string(IISGetFreeSiteId(c)); },
       {ExportCell{-1}},
       {1, {}, {4}},
       "4",
       "-1"},
      {"GetIISSiteState",
       kIis7Plain,
       [](RunContext& c) { return std::to_string(IISGetSiteState(c, 7)); },
       {7, ExportCell{-1}},
       {1, {}, {2}},
       "2",
       "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.export_name);
    // Both are emptied so that the call count and the only available export belong to this case
    // alone.
    fake.library_exports.exports.clear();
    fake.library_exports.calls.clear();
    const ExportAnswer answer = c.answer;
    fake.library_exports.exports[{c.library, c.export_name}] =
        [answer](const std::vector<ExportArgument>&) { return answer; };
    EXPECT_EQ(c.operation(ctx), c.result);
    // Exactly one call also shows that the operation asks the library nothing else first. It is an
    // ASSERT because the lines below index the first call.
    ASSERT_EQ(fake.library_exports.calls.size(), 1u);
    EXPECT_EQ(fake.library_exports.calls[0].path, c.library);
    EXPECT_EQ(fake.library_exports.calls[0].name, c.export_name);
    EXPECT_TRUE(fake.library_exports.calls[0].arguments == c.arguments);

    // The same operation again, now with no export to find. The log is not cleared between cases,
    // but each export name occurs once in the table and the colon after it keeps "GetIISProperty"
    // from matching the line of "GetIISPropertyEx".
    fake.library_exports.exports.clear();
    EXPECT_EQ(c.operation(ctx), c.missing);
    EXPECT_TRUE(Logged(std::string("IIS 7 library call ") + c.export_name + ": no export"));
  }
  // The metabase objects were never asked.
  EXPECT_FALSE(Logged("IIS could not be reached"));
}

// Checks the reading of a returned buffer through one operation that passes the text on unchanged.
// A buffer of 102400 bytes without a terminator comes back whole and is logged, while 102399 bytes
// and a terminator are the longest text that fits and leave no log line.
TEST_F(IisHelpersTest, BufferTextEndsAtItsTerminatorInsideTheBuffer) {
  struct Case {
    std::string buffer;
    std::string text;
    bool cut;
  };
  const Case cases[] = {
      {Iis7FilledBuffer(""), "", false},
      {Iis7FilledBuffer("Default Web Site"), "Default Web Site", false},
      {std::string(102400, 'x'), std::string(102400, 'x'), true},
      {std::string(102399, 'y') + '\0', std::string(102399, 'y'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    // Without this, the line logged for the unterminated buffer would still be found in the case
    // after it.
    fake.file_system.files.erase(kHelperLog);
    fake.library_exports.exports[{kIis7Plain, "GetIISAnonUser"}] =
        [&c](const std::vector<ExportArgument>&) {
          return ExportAnswer{1, {c.buffer}, {}};
        };
    EXPECT_EQ(IISGetAnonymousUser(ctx), c.text);
    EXPECT_EQ(Logged("GetIISAnonUser filled its 102400-byte buffer without a terminator"), c.cut);
  }
}

TEST_F(IisHelpersTest, LibrariesAreWrittenOnceAndDeleted) {
  EXPECT_TRUE(UseIISHelper(ctx));
  EXPECT_EQ(fake.file_system.files[kIis7Plain], "plain library");
  EXPECT_EQ(fake.file_system.files[kIis7Ex], "ex library");
  // Written once per run: a second answer writes nothing.
  fake.file_system.files.erase(kIis7Plain);
  EXPECT_TRUE(UseIISHelper(ctx));
  EXPECT_EQ(fake.file_system.files.count(kIis7Plain), 0u);
  // Put back so that its absence below can only come from DeleteIISHelpers.
  fake.file_system.files[kIis7Plain] = "plain library";
  DeleteIISHelpers(ctx);
  EXPECT_EQ(fake.file_system.files.count(kIis7Plain), 0u);
  EXPECT_EQ(fake.file_system.files.count(kIis7Ex), 0u);
  // Nothing to delete once deleted; the next answer writes them again.
  DeleteIISHelpers(ctx);
  EXPECT_TRUE(UseIISHelper(ctx));
  EXPECT_EQ(fake.file_system.files[kIis7Ex], "ex library");
}

std::string Compressed(const std::string& bytes) {
  // compressBound gives the largest size the output can need. compress2 then sets the variable to
  // the length really used, and the string is cut to that.
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
  out.resize(size);
  return out;
}

TEST_F(IisHelpersTest, CompressedLibrariesAreWrittenInflated) {
  // The long run shrinks to a small fraction, so inflating has to produce far more bytes than it
  // reads, and the closing "end" shows that the tail arrives too. The damaged case keeps the
  // two-byte zlib header and follows it with 0xFF bytes, whose first bits name a block type that
  // deflate reserves, so the header passes and the data fails.
  const std::string library = "MZ" + std::string(200000, 'x') + "end";
  const std::string compressed = Compressed(library);
  struct Case {
    const char* name;
    std::string resource;
    bool written;
    std::string file;
  } cases[] = {
      {"compressed", compressed, true, library},
      {"a plain library, as the packer writes it", library, true, library},
      {"cut short", compressed.substr(0, compressed.size() / 2), false, ""},
      {"damaged", compressed.substr(0, 2) + std::string(50, '\xFF'), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the record of the previous round's write; otherwise UseIISHelper would answer from it
    // and never look at the new resource.
    DeleteIISHelpers(ctx);
    for (const char* path : {kIis7Plain, kIis7Ex, kHelperLog}) fake.file_system.files.erase(path);
    fake.program_resources.data = {{"DLL", "plain library"}, {"DLLEX", c.resource}};
    EXPECT_EQ(UseIISHelper(ctx), c.written);
    // The plain library is sound in every round, yet it must be absent when the other one is
    // damaged: the two are written together or not at all.
    EXPECT_EQ(fake.file_system.files.count(kIis7Plain), c.written ? 1u : 0u);
    if (c.written) {
      EXPECT_EQ(fake.file_system.files[kIis7Ex], c.file);
    }
    EXPECT_EQ(Logged("The IIS 7 library of resource DLLEX is damaged"), !c.written);
  }
}

TEST_F(IisHelpersTest, LibrariesThatCannotBeWritten) {
  // Only the second library fails, so the check further down that the first is absent shows that
  // no half-written pair stays behind.
  fake.file_system.failing_paths.insert(kIis7Ex);
  EXPECT_THROW(UseIISHelper(ctx), IisHelpersNotWritten);
  // The failure is raised through an ordinary operation as well, not turned into an empty list.
  // The folder stays unrecorded, so each call tries the write again.
  EXPECT_THROW(IISGetSiteList(ctx), IisHelpersNotWritten);
  EXPECT_TRUE(ctx.Iis.HelperFolder.empty());
  EXPECT_EQ(fake.file_system.files.count(kIis7Plain), 0u);
  // A program without the libraries works through the metabase objects.
  fake.file_system.failing_paths.clear();
  // One missing resource is enough to give up both libraries, although "DLL" is still carried.
  fake.program_resources.data.erase("DLLEX");
  fake.iis_admin.AddSite(1, "Default Web Site");
  EXPECT_FALSE(UseIISHelper(ctx));
  EXPECT_TRUE(Logged("The setup program carries no IIS 7 library (resource DLLEX)"));
  EXPECT_EQ(IISGetSiteList(ctx), "Default Web Site");
  EXPECT_EQ(fake.file_system.files.count(kIis7Plain), 0u);
}

}  // namespace
}  // namespace qex
