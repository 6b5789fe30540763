/*
 * Checks parsing, packing and fault messages, mostly with one sample source that uses each section
 * the parser knows. The first test compares the parsed lists with written-out values, and the
 * second packs the same text and expects the reader to return an equal script. The last feeds in
 * short broken sources and compares the whole message.
 */
#include "tools/packer/setup_source.h"

#include <gtest/gtest.h>

#include "setup/script/script_reader.h"
#include "setup/script/statement_params.h"

namespace qex::packer {
namespace {

// In a raw string backslashes stand for themselves and trailing blanks count: the two after
// "blanks kept" belong to the parameter and must survive editing. The bar with nothing after it is
// an empty parameter.
const char kSource[] = R"(; The packer's own sample.
[product]
code = {11111111-2222-3333-4444-555555555555}
title = Demo Setup
publisher = Ostwick
version = 1.0
package code = {AAAAAAAA-2222-3333-4444-555555555555}
cache mode = 1
language = English
language chooser = TRUE
code page = 1250
native weight = 42

[constants]
TITLE = Demo Setup
TARGETDIR = $TARGETDIR$

[components]
QUIB-PREDEF-COMPONENT = 0
Main = 1234

[media]
OFFLINE | data\a.cab | OFFLINE\

[plug-ins]
Check Things

[web media]
|scrambled

[native]
|0A1B2C3D
|NEWHEADER

[statements]
Set Variable
  |GREETING
  |$
  |  blanks kept  
Display Dialog
  id = {DLG}
  media = OFFLINE\
  header = 0A1B2C3D
  |welcome
  |
Set Variable
  flag = C
  source = C:\src\demo.qsp*17
  |OTHER
)";

TEST(SetupSourceTest, SourceBecomesTheScriptLists) {
  const CompiledScript s = ParseSetupSource(kSource, "demo.qxs");
  using V = std::vector<std::string>;
  // Default ids follow the position in the source: the second statement has its own id but still
  // uses up number 2, so the third gets 3.
  const std::string id1 = "{00000000-0000-0000-0000-000000000001}";
  const std::string id3 = "{00000000-0000-0000-0000-000000000003}";
  EXPECT_EQ(s.StatementNames.Lines(), (V{"Set Variable", "Display Dialog", "Set Variable"}));
  EXPECT_EQ(s.StatementIds.Lines(), (V{id1, "{DLG}", id3}));
  EXPECT_EQ(s.StatementFlags.Lines(), (V{"", "", "C"}));
  EXPECT_EQ(s.MediaFolders.Lines(), (V{"", "OFFLINE\\", ""}));
  // The third statement gives a source of its own; the others get the source name and their
  // zero-based index.
  EXPECT_EQ(s.SourceLines.Lines(), (V{"demo.qxs*0", "demo.qxs*1", "C:\\src\\demo.qsp*17"}));
  // Grouped by statement name, in the order the names first appear.
  ASSERT_EQ(s.ParameterLists.size(), 1u);
  // The third statement comes before the dialog because it shares the first one's name.
  EXPECT_EQ(s.ParameterLists[0].Lines(),
            (V{id1, "GREETING", "$", "  blanks kept  ", id3, "OTHER", "{DLG}", "welcome", ""}));
  // The header is followed by the index of the one statement that has it.
  EXPECT_EQ(s.CommandHeaders.Lines(), (V{"0A1B2C3D", "1"}));
  EXPECT_EQ(s.ProductCode, "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(s.ProductTitle, "Demo Setup");
  EXPECT_EQ(s.Publisher, "Ostwick");
  EXPECT_EQ(s.Contact, "");
  EXPECT_EQ(s.ProductVersion, "1.0");
  EXPECT_EQ(s.PackageCode, "{AAAAAAAA-2222-3333-4444-555555555555}");
  EXPECT_EQ(s.CacheMode, 1);
  EXPECT_EQ(s.DefaultLanguage, "English");
  EXPECT_TRUE(s.LanguageChooser);
  EXPECT_EQ(s.CodePage, 1250u);
  EXPECT_EQ(s.NativeWeight, 42);
  EXPECT_EQ(s.CompileConstants, (V{"TITLE", "Demo Setup", "TARGETDIR", "$TARGETDIR$"}));
  EXPECT_EQ(s.Components, (V{"QUIB-PREDEF-COMPONENT", "0", "Main", "1234"}));
  EXPECT_EQ(s.MediaFiles, (V{"OFFLINE", "data\\a.cab", "OFFLINE\\"}));
  EXPECT_EQ(s.PlugInStatements.Lines(), (V{"Check Things"}));
  EXPECT_EQ(s.WebMediaBlocks, (V{"scrambled"}));
  EXPECT_EQ(s.NativeHeaders, (V{"0A1B2C3D", "NEWHEADER"}));
}

TEST(SetupSourceTest, PackedSourceReadsBackThroughTheReader) {
  const CompiledScript read = ReadCompiledScript(PackSetupSource(kSource, "demo.qxs"));
  EXPECT_EQ(read, ParseSetupSource(kSource, "demo.qxs"));
  // Parameters are numbered from 1, after the id line. Getting "$" back below shows that reading
  // undoes the writer's escape.
  EXPECT_EQ(GetStatementParam(read.ParameterLists, "{DLG}", 1), "welcome");
  EXPECT_EQ(GetStatementParam(read.ParameterLists, "{00000000-0000-0000-0000-000000000001}", 2),
            "$");
}

TEST(SetupSourceTest, FaultsNameTheirLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  // Line numbers start at 1 and count section headers. An unknown section fails at its first line
  // and not at its header, hence 3 in the second case. 2147483648 is one above the 32-bit signed
  // maximum.
  const Case cases[] = {
      {"title = x", "s:1: a line before the first section"},
      {"[product]\n[nonsense]\nx", "s:3: unknown section [nonsense]"},
      {"[product]\ncolour = red", "s:2: unknown product value \"colour\""},
      {"[product]\ncache mode = one", "s:2: not a number in range: \"one\""},
      {"[product]\ncache mode = 2147483648", "s:2: not a number in range: \"2147483648\""},
      {"[product]\nlanguage chooser = yes", "s:2: expected TRUE or FALSE"},
      {"[constants]\nNO VALUE", "s:2: expected NAME = VALUE"},
      {"[constants]\nA = $", "s:2: \"$\" cannot be a list line here"},
      {"[plug-ins]\n$", "s:2: \"$\" cannot be a list line here"},
      {"[media]\nOFFLINE | a.cab", "s:2: expected KIND | PATH | FOLDER"},
      {"[native]\nno bar", "s:2: expected a line starting with |"},
      {"[statements]\n  |orphan", "s:2: a statement detail before the first statement"},
      {"[statements]\nEnd\n  colour = red", "s:3: unknown statement detail \"colour\""},
  };
  for (const Case& c : cases) {
    try {
      ParseSetupSource(c.source, "s");
      // Reached only when parsing throws nothing; without it a missing error would pass unnoticed.
      ADD_FAILURE() << "no error for " << c.source;
    } catch (const SourceError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace qex::packer
