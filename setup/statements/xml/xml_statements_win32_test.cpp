// The XML statements on the real file system and code pages: a packed script edits prepared
// files, and the bytes on disk and the backups are compared.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/win32_platform.h"
#include "setup/run/executor.h"
#include "setup/run/testing/fake_script_host.h"
#include "setup/script/script_reader.h"
#include "setup/statements/built_in_statements.h"
#include "setup/variables/variables.h"
#include "tools/packer/setup_source.h"

namespace qex {
namespace {

// Each test starts in a folder below the temp path, cleared of the names used here. Put lays down
// raw bytes, Run turns short statement lines into a packed script and executes it through the
// Windows platform, and Bytes and the variables in ctx show the outcome.
class XmlFileStatementsWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder = std::string(temp) + "qex_xml_statements\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    // Backups left by an earlier run must go, as the test compares numbers 0 and 1 with what this
    // run writes.
    for (const char* name : {"app.xml", "app.xml.backup. 0", "app.xml.backup. 1", "new.xml"}) {
      DeleteFileA((folder + name).c_str());
    }
    ctx.ExeFolder = folder;
  }

  // Runs the statements ("|" between the parameters); DIR is the test's folder.
  void Run(const std::string& statement_lines) {
    std::string source =
        "[product]\ntitle = XML\ncode = {11111111-2222-3333-4444-555555555555}\n"
        "package code = {AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\n\n[statements]\n";
    size_t start = 0;
    while (start < statement_lines.size()) {
      size_t end = statement_lines.find('\n', start);
      if (end == std::string::npos) end = statement_lines.size();
      const std::string line = statement_lines.substr(start, end - start);
      size_t bar = line.find('|');
      // The part before the first bar is the statement's name; in a line without a bar, npos makes
      // substr take the whole line.
      source += line.substr(0, bar) + "\n";
      while (bar != std::string::npos) {
        const size_t next = line.find('|', bar + 1);
        // Each parameter gets a script line of its own, so two bars in a row give an empty
        // parameter. For the last one `next` is npos: the length wraps to a huge count and substr
        // stops at the end of the line.
        source += "  |" + line.substr(bar + 1, next - bar - 1) + "\n";
        bar = next;
      }
      start = end + 1;
    }
    ctx.Script = ReadCompiledScript(packer::PackSetupSource(source, "C:\\src\\xml.qsp"));
    ctx.CommandLineProperties = {"DIR", folder};
    ExecuteScript(ctx, host, statements, folder + "setup.msi");
  }

  std::string Bytes(const std::string& name) {
    return platform_.file_system.ReadFile(folder + name).value_or("(missing)");
  }
  void Put(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(platform_.file_system.WriteFile(folder + name, bytes));
  }

  std::string folder;
  platform::Win32Platform platform_;
  // Initialized from platform_, so it must stay declared after it.
  RunContext ctx{platform_.Seams()};
  FakeScriptHost host;
  StatementCatalogue statements = BuiltInStatements();
};

TEST_F(XmlFileStatementsWin32Test, EditsAndReadsFilesOnDisk) {
  const std::string original =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<config>\r\n"
      "  <add key=\"a\" value=\"\xE9\"/>\r\n</config>\r\n";
  Put("app.xml", original);
  Run("Edit XML File|$DIR$app.xml||2|config\\add|\x80|\"key,b\"|0|FALSE|FALSE|TRUE\n"
      "Edit XML File|$DIR$app.xml||2|config\\add||\"value,\xE4\"|1|FALSE|FALSE|TRUE\n"
      "Get XML File Settings|KEYS|$DIR$app.xml|config\\add|value\n"
      "Edit XML File|$DIR$new.xml|UTF-16|1|root\\item|x|\"a,1\"|0|FALSE|FALSE|FALSE\n"
      "Get XML File Settings|NEW|$DIR$new.xml|root\\item|a\n");
  EXPECT_EQ(Bytes("app.xml.backup. 0"), original);
  // The first edit changed the key from a to b and gave the element a text, so the self-closed tag
  // became a pair; the value keeps its old byte until the second edit.
  const std::string once =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<config>\r\n"
      "  <add key=\"b\" value=\"\xE9\">\x80</add>\r\n</config>\r\n";
  EXPECT_EQ(Bytes("app.xml.backup. 1"), once);
  EXPECT_EQ(Bytes("app.xml"),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<config>\r\n"
            "  <add key=\"b\" value=\"\xE4\">\x80</add>\r\n</config>\r\n");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "KEYS"), "\xE4");
  const std::string written = Bytes("new.xml");
  // Two bytes of byte order mark and five characters of two bytes each make 12. The length is
  // passed because the literal holds zero bytes, at which it would otherwise end.
  EXPECT_TRUE(written.starts_with(std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12)));
  EXPECT_EQ(GetVariable(ctx.VariableStore, "NEW"), "1");
  // No temporary file stays behind.
  EXPECT_EQ(Bytes("app.xml.~0"), "(missing)");
}

TEST_F(XmlFileStatementsWin32Test, AFileThatDoesNotReadStaysAsItWas) {
  Put("app.xml", "<config><add></config>");
  // The add element is not closed before its parent ends, so the content is not well-formed XML.
  Run("Edit XML File|$DIR$app.xml||2|config\\add|x||0|FALSE|FALSE|FALSE\n");
  EXPECT_EQ(Bytes("app.xml"), "<config><add></config>");
  EXPECT_NE(GetVariable(ctx.VariableStore, "LASTERROR"), "");
}

}  // namespace
}  // namespace qex
