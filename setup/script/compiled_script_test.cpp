/*
 * Checks how the text of a compiled script is split into its numbered items, using one complete
 * sample that the tests share. A list item in the sample runs to a line that is just "$", and a
 * single item takes one line. Several tests copy the sample, change one spot and parse the copy,
 * so that the changed item alone accounts for the result. The last test puts such texts into a
 * fake file system and compares the load in blocks with the parse of the whole text.
 */
#include "setup/context/compiled_script.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"
#include "setup/script/script_reader.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// The last line gets its CR LF too, so a test can append further lines straight after the text.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// Two statements; item 3 carries the escapes, item 14 a line that looks like one.
const std::string kScript = Lines({
    "Set Variable",
    "Display Dialog",
    "$",  // 1
    "{GUID-1}",
    "{GUID-2}",
    "$",  // 2
    "{GUID-2}",
    "welcome",
    "{GUID-1}",
    "$DOLLAR$",
    "$dollar$",
    "$Wild_Dollar$",
    "$DOLLAR$x",
    "$",  // 3
    "",
    "C",
    "$",           // 4
    "{PRODUCT}",   // 5
    "Demo Title",  // 6
    "Plug A",
    "Plug B",
    "$",  // 7
    "Publisher",
    "Contact",
    "http://help",
    "http://update",
    "Some comments",
    "1.2.3",  // 8-13
    "$DOLLAR$",
    "$",  // 14
    "OFFLINE\\",
    "",
    "$",                   // 15
    "  3 trailing words",  // 16
    "QUIB-PREDEF-COMPONENT",
    "0",
    "Main",
    "1234",
    "$",          // 17
    "{PACKAGE}",  // 18
    "OFFLINE",
    "a\\b.cab",
    "OFFLINE\\",
    "$",        // 19
    "TRUE",     // 20
    "English",  // 21
    "0A1B2C3D",
    "1",
    "$",  // 22
    "TITLE",
    "Demo",
    "UAC",
    "asInvoker",
    "$",           // 23
    "4294968546",  // 24: 2^32 + 1250
    "C:\\src\\demo.qsp*0",
    "C:\\src\\demo.qsp*1",
    "$",            // 25
    "-9000000000",  // 26
    "0A1B2C3D",
    "NEWHEADER",
    "file.dll",
    "2020-06-01\\",
    "$",  // 27
});

TEST(CompiledScriptTest, ReadsEveryItem) {
  const CompiledScript s = ReadCompiledScript(kScript);
  using V = std::vector<std::string>;
  EXPECT_EQ(s.StatementNames.Lines(), (V{"Set Variable", "Display Dialog"}));
  EXPECT_EQ(s.StatementIds.Lines(), (V{"{GUID-1}", "{GUID-2}"}));
  ASSERT_EQ(s.ParameterLists.size(), 1u);
  // A bare "$" line would close the list, so item 3 needs an escape for it. A whole line of
  // $DOLLAR$, in upper or lower case, or of $Wild_Dollar$ becomes "$"; with an "x" after it the
  // line stays as it is.
  EXPECT_EQ(s.ParameterLists[0].Lines(),
            (V{"{GUID-2}", "welcome", "{GUID-1}", "$", "$", "$", "$DOLLAR$x"}));
  // An empty line is an entry of the list, not a gap: dropping it would move "C" to the first
  // place.
  EXPECT_EQ(s.StatementFlags.Lines(), (V{"", "C"}));
  EXPECT_EQ(s.ProductCode, "{PRODUCT}");
  EXPECT_EQ(s.ProductTitle, "Demo Title");
  EXPECT_EQ(s.PlugInStatements.Lines(), (V{"Plug A", "Plug B"}));
  EXPECT_EQ(s.Publisher, "Publisher");
  EXPECT_EQ(s.Contact, "Contact");
  EXPECT_EQ(s.HelpLink, "http://help");
  EXPECT_EQ(s.UpdateLink, "http://update");
  EXPECT_EQ(s.Comments, "Some comments");
  EXPECT_EQ(s.ProductVersion, "1.2.3");
  EXPECT_EQ(s.WebMediaBlocks, (V{"$DOLLAR$"})) << "escapes apply to the parameter block only";
  EXPECT_EQ(s.MediaFolders.Lines(), (V{"OFFLINE\\", ""}));
  EXPECT_EQ(s.CacheMode, 3);
  EXPECT_EQ(s.Components, (V{"QUIB-PREDEF-COMPONENT", "0", "Main", "1234"}));
  EXPECT_EQ(s.PackageCode, "{PACKAGE}");
  EXPECT_EQ(s.MediaFiles, (V{"OFFLINE", "a\\b.cab", "OFFLINE\\"}));
  EXPECT_TRUE(s.LanguageChooser);
  EXPECT_EQ(s.DefaultLanguage, "English");
  EXPECT_EQ(s.CommandHeaders.Lines(), (V{"0A1B2C3D", "1"}));
  EXPECT_EQ(s.CompileConstants, (V{"TITLE", "Demo", "UAC", "asInvoker"}));
  // Unlike item 16, this item may exceed 32 bits without an error: the low 32 bits are kept, and
  // 4294968546 - 4294967296 leaves 1250.
  EXPECT_EQ(s.CodePage, 1250u);
  EXPECT_EQ(s.SourceLines.Lines(), (V{"C:\\src\\demo.qsp*0", "C:\\src\\demo.qsp*1"}));
  EXPECT_EQ(s.NativeWeight, -9000000000LL);
  EXPECT_EQ(s.NativeHeaders, (V{"0A1B2C3D", "NEWHEADER", "file.dll", "2020-06-01\\"}));
}

TEST(CompiledScriptTest, ListEndIsExactlyADollarLineAndTextAfterTheLastItemIsIgnored) {
  std::string text = kScript;
  // " $" and "$ " are ordinary lines; LF alone also ends a line.
  text.replace(text.find("Plug A"), 6, " $\n$ ");
  const CompiledScript s = ReadCompiledScript(text + "trailing garbage\r\n");
  EXPECT_EQ(s.PlugInStatements.Lines(), (std::vector<std::string>{" $", "$ ", "Plug B"}));
  EXPECT_EQ(s.NativeHeaders.size(), 4u);
}

TEST(CompiledScriptTest, LanguageChooserIsOnlyTheExactTextTrue) {
  for (const char* line : {"true", "TRUE ", "FALSE", ""}) {
    std::string text = kScript;
    // Searching with the line ends on both sides finds the line of item 20, and the + 2 steps over
    // the leading CR LF. The empty replacement still leaves a line, so item 21 keeps its place.
    text.replace(text.find("\r\nTRUE\r\n") + 2, 4, line);
    EXPECT_FALSE(ReadCompiledScript(text).LanguageChooser) << line;
  }
}

TEST(CompiledScriptTest, NumberItems) {
  struct Case {
    const char* cache_mode;  // item 16, 32 bits
    const char* weight;      // item 26, 64 bits
    bool valid;
    int32_t cache_mode_value;
    int64_t weight_value;
  };
  // A number may follow spaces or tabs and one sign, and must stop at a space, a tab or the line
  // end: "\t7\tx" gives 7, while "12abc" and "+-1" fail. 2147483648 is one too many for item 16,
  // as 9223372036854775808 is for item 26.
  const Case cases[] = {
      {"+5", "9223372036854775807", true, 5, INT64_MAX},
      {"-2147483648", "-9223372036854775808", true, INT32_MIN, INT64_MIN},
      {"\t7\tx", "0 rest", true, 7, 0},
      {"2147483648", "0", false, 0, 0},
      {"0", "9223372036854775808", false, 0, 0},
      {"", "0", false, 0, 0},
      {"-", "0", false, 0, 0},
      {"12abc", "0", false, 0, 0},
      {"+-1", "0", false, 0, 0},
      {"0x10", "0", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = kScript;
    // The lengths 18 and 11 cover the sample's two number lines exactly, so their CR LF stays in
    // place.
    text.replace(text.find("  3 trailing words"), 18, c.cache_mode);
    text.replace(text.find("-9000000000"), 11, c.weight);
    SCOPED_TRACE(std::string(c.cache_mode) + " / " + c.weight);
    if (!c.valid) {
      EXPECT_THROW(ReadCompiledScript(text), EReadError);
      continue;
    }
    const CompiledScript s = ReadCompiledScript(text);
    EXPECT_EQ(s.CacheMode, c.cache_mode_value);
    EXPECT_EQ(s.NativeWeight, c.weight_value);
  }
}

TEST(CompiledScriptTest, NumberErrorNamesTheItem) {
  std::string text = kScript;
  text.replace(text.find("  3 trailing words"), 18, "many");
  try {
    ReadCompiledScript(text);
    FAIL() << "no error";
  } catch (const EReadError& error) {
    EXPECT_STREQ(error.what(), "Setup script item 16 (cache mode) is not a valid number: \"many\"");
  }
}

// Every cut of the script before its last "$" is an error, never an endless read.
TEST(CompiledScriptTest, ScriptCutShortAnywhereRaises) {
  const size_t last = kScript.rfind("$\r\n");
  // The longest cut drops just the final "$", which leaves item 27 with its lines but no end.
  for (size_t cut = 0; cut <= last; ++cut) {
    EXPECT_THROW(ReadCompiledScript(kScript.substr(0, cut)), EReadError) << "cut at " << cut;
  }
  // One more character brings back the "$" without its CR LF: the end of the text ends a line too.
  EXPECT_NO_THROW(ReadCompiledScript(kScript.substr(0, last + 1)));
}

TEST(CompiledScriptTest, TruncationErrorsNameTheItem) {
  struct Case {
    std::string text;
    const char* message;
  };
  // An item without a single line "is missing", while a list that has begun "has no closing" line.
  // Cutting before QUIB-PREDEF leaves item 17 no lines; cutting before Main leaves it two.
  const Case cases[] = {
      {"", "Setup script is incomplete: item 1 (statement names) is missing"},
      {Lines({"If", "End"}),
       "Setup script is incomplete: item 1 (statement names) has no closing \"$\" line"},
      {kScript.substr(0, kScript.find("{PRODUCT}")),
       "Setup script is incomplete: item 5 (product code) is missing"},
      {kScript.substr(0, kScript.find("QUIB-PREDEF")),
       "Setup script is incomplete: item 17 (components) is missing"},
      {kScript.substr(0, kScript.find("Main")),
       "Setup script is incomplete: item 17 (components) has no closing \"$\" line"},
  };
  for (const Case& c : cases) {
    try {
      ReadCompiledScript(c.text);
      // ADD_FAILURE does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EReadError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(CompiledScriptTest, LoadsTheScriptFileIntoTheRunContext) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  // The fake has no such file yet, so this error comes from the file and not from its text.
  EXPECT_THROW(LoadCompiledScript(ctx, "C:\\Temp\\qex.tmp"), EInOutError);
  fake.file_system.files["C:\\Temp\\qex.tmp"] = kScript;
  LoadCompiledScript(ctx, "C:\\Temp\\qex.tmp");
  EXPECT_EQ(ctx.Script, ReadCompiledScript(kScript));
  EXPECT_EQ(ctx.Script.ProductTitle, "Demo Title");

  // The file is read in blocks of 64 KiB: a CR LF split between two blocks, lines longer than a
  // block, and lines across the blocks' borders read as from the whole text.
  std::string text = kScript;
  const size_t at = text.find("QUIB-PREDEF-COMPONENT");
  // The y line ends at offset 65534, which puts its CR at 65535, the last byte of the first block,
  // and its LF at 65536, the first byte of the second. The length would wrap around if the
  // insertion point lay beyond 65535.
  std::string components = std::string(64 * 1024 - 1 - at, 'y') + "\r\n";
  for (int i = 0; i < 20000; ++i) components += "C" + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  // The x line is longer than two blocks and ends with a lone CR. That CR has to end the line, or
  // the line would run into QUIB-PREDEF-COMPONENT and the count below would be one short.
  text.insert(at, components + std::string(150000, 'x') + "\r");
  ASSERT_EQ(text.substr(64 * 1024 - 1, 2), "\r\n");
  fake.file_system.files["C:\\Temp\\qex.tmp"] = text;
  LoadCompiledScript(ctx, "C:\\Temp\\qex.tmp");
  EXPECT_EQ(ctx.Script, ReadCompiledScript(text));
  // One y line, 20000 C lines, one x line and the four lines of the sample.
  EXPECT_EQ(ctx.Script.Components.size(), 1 + 20000u + 1 + 4);
}

}  // namespace
}  // namespace qex
