/*
 * Checks the writer against ReadCompiledScript and against pieces of the expected text. One sample
 * script full of awkward values serves the tests: it is read back whole, searched for exact line
 * sequences, and spoiled in three ways that the writer has to refuse.
 */
#include "tools/packer/script_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "setup/script/script_reader.h"

namespace qex::packer {
namespace {

CompiledScript Sample() {
  CompiledScript s;
  s.StatementNames = HashedStringList({"Set Variable", "If", "End"});
  s.StatementIds = HashedStringList({"{1}", "{2}", "{3}"});
  // Holds a "$" that needs escaping, an empty line and blanks at both ends of a line, none of
  // which may be lost.
  s.ParameterLists.emplace_back(std::vector<std::string>{"{1}", "NAME", "$", "", " blanks kept ",
                                                         "{2}", "\"a\" = \"b\"", "{3}"});
  s.StatementFlags = HashedStringList({"", "C", ""});
  s.ProductCode = "{PRODUCT}";
  // A single value may be "$", since only lists end at that line.
  s.ProductTitle = "$";
  s.PlugInStatements = HashedStringList({"Plug"});
  s.Publisher = "P";
  s.HelpLink = "http://h";
  s.ProductVersion = "2.0";
  s.MediaFolders = HashedStringList({"", "OFFLINE\\", ""});
  s.CacheMode = -7;
  s.Components = {"QUIB-PREDEF-COMPONENT", "0"};
  s.MediaFiles = {"OFFLINE", "x.cab", "OFFLINE\\"};
  s.LanguageChooser = true;
  s.DefaultLanguage = "Polish";
  s.CommandHeaders = HashedStringList({"0A1B2C3D", "1"});
  s.CompileConstants = {"A", "#B#", "B", ""};
  // The largest 32-bit unsigned value; NativeWeight below takes the smallest 64-bit signed one, so
  // a narrower conversion would show.
  s.CodePage = 4294967295u;
  s.SourceLines = {"s*0", "s*1", "s*2"};
  s.NativeWeight = INT64_MIN;
  s.NativeHeaders = {"0A1B2C3D", "NEWHEADER", "f", ""};
  return s;
}

TEST(ScriptWriterTest, ReaderReadsBackWhatWasWritten) {
  const CompiledScript sample = Sample();
  EXPECT_EQ(ReadCompiledScript(WriteCompiledScript(sample)), sample);
  CompiledScript empty;
  // An empty parameter block reads back as one empty list, so the expected script needs one too.
  empty.ParameterLists.emplace_back();
  EXPECT_EQ(ReadCompiledScript(WriteCompiledScript(empty)), empty);
}

TEST(ScriptWriterTest, EscapesADollarParameterAndEndsWithTheLastListEnd) {
  const std::string text = WriteCompiledScript(Sample());
  EXPECT_NE(text.find("\r\nNAME\r\n$DOLLAR$\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\nf\r\n\r\n$\r\n"));
}

TEST(ScriptWriterTest, RefusesWhatTheFormatCannotHold) {
  CompiledScript dollar_in_list = Sample();
  dollar_in_list.PlugInStatements.Add("$");
  CompiledScript line_break = Sample();
  line_break.Publisher = "two\r\nlines";
  CompiledScript line_feed_in_parameter = Sample();
  // A lone LF is refused like a CR LF pair, also inside the parameter block.
  line_feed_in_parameter.ParameterLists[0].Add("a\nb");
  for (const CompiledScript* s : {&dollar_in_list, &line_break, &line_feed_in_parameter}) {
    EXPECT_THROW(WriteCompiledScript(*s), std::invalid_argument);
  }
}

}  // namespace
}  // namespace qex::packer
