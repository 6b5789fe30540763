#include "setup/statements/xml/xml_statements.h"

#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"
#include "setup/system/xml/xml_reader.h"

namespace qex {
namespace {

constexpr char kFile[] = "C:\\data\\app.xml";

class XmlFileStatementsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    fake.file_system.folders.insert("C:\\data");
  }

  // Runs one statement (its parameters after the name, "|"-separated).
  void RunStatement(const std::string& line) {
    Load({line});
    Run();
  }

  std::string Get(const std::string& path, const std::string& attribute) {
    RunStatement("Get XML File Settings|R|" + std::string(kFile) + "|" + path + "|" + attribute);
    return Var("R");
  }

  // "Edit XML File" of kFile with the given parameters from the encoding on.
  void EditFile(const std::string& parameters) {
    RunStatement("Edit XML File|" + std::string(kFile) + "|" + parameters);
  }

  std::string& File() { return fake.file_system.files[kFile]; }
  bool HasFile(const std::string& path) { return fake.file_system.files.contains(path); }
};

TEST_F(XmlFileStatementsTest, GetReadsTextsAndAttributesOfThePath) {
  File() =
      "<?xml version=\"1.0\"?>\r\n<config a=\"root\">\r\n"
      "  <item v=\"1\">one</item>\r\n  <item>two\r\nlines</item>\r\n  <item v=\"2\"/>\r\n"
      "  <group><x:set xmlns:x=\"urn:x\" k=\"first\"/></group>\r\n"
      "  <group><x:set k=\"second\"/></group>\r\n</config>\r\n";
  const struct {
    const char* path;
    const char* attribute;
    const char* result;
  } cases[] = {
      // The last matching element first.
      {"config\\item", "v", "2$NEWLINE$1"},
      {"config\\item", "", "$NEWLINE$two$NEWLINE$lines$NEWLINE$one"},
      {"config", "a", "root"},
      {"\\config\\\\item\\", "v", "2$NEWLINE$1"},
      // An intermediate level goes into the first match; a prefixed name is one name.
      {"config\\group\\x:set", "k", "first"},
      {"Config\\item", "v", ""},
      {"other\\item", "v", ""},
      {"config\\none", "v", ""},
      {"config\\missing\\item", "", ""},
      {"config\\item", "none", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.path, c.attribute), c.result) << c.path;
}

TEST_F(XmlFileStatementsTest, GetGivesEmptyTextForFilesThatDoNotRead) {
  const struct {
    std::optional<std::string> bytes;
  } cases[] = {{std::nullopt}, {"<config><item>x</config>"}, {""}, {"<?xml version=\"1.0\"?>"}};
  for (const auto& c : cases) {
    if (c.bytes) {
      File() = *c.bytes;
    } else {
      fake.file_system.files.erase(kFile);
    }
    RunStatement("Set Variable|R|before");
    EXPECT_EQ(Get("config\\item", ""), "") << c.bytes.value_or("(none)");
  }
}

TEST_F(XmlFileStatementsTest, GetConvertsTheFilesEncodingToAnsi) {
  // "\xE9" and the euro sign in Windows-1252, the run's ANSI code page.
  const std::string utf8 = "<r a=\"\xC3\xA9\">\xE2\x82\xAC</r>";
  File() = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">&#8364;</r>";
  EXPECT_EQ(Get("r", "a"), "\xE9");
  EXPECT_EQ(Get("r", ""), "\x80");
  File() = "\xEF\xBB\xBF" + utf8;
  EXPECT_EQ(Get("r", ""), "\x80");
  // The path is ANSI too.
  File() = "<r><\xC3\xA9l\xC3\xA9ment>x</\xC3\xA9l\xC3\xA9ment></r>";
  EXPECT_EQ(Get("r\\\xE9l\xE9ment", ""), "x");
}

// Each edit of a prepared file, written without layout so the change shows.
TEST_F(XmlFileStatementsTest, EditsEachKind) {
  const char source[] =
      "<c><s><i k=\"a\" v=\"1\">t</i><i k=\"b\" v=\"2\">t</i></s><s><i k=\"c\">T</i></s></c>";
  const struct {
    const char* parameters;
    const char* written;
  } cases[] = {
      // 0 write: the last match of the last level, in the last match of each level above.
      {"|0|c\\s\\i|new|\"v,9\",\"w,x\"|0|FALSE|TRUE|FALSE",
       "<c><s><i k=\"a\" v=\"1\">t</i><i k=\"b\" v=\"2\">t</i></s>"
       "<s><i k=\"c\" v=\"9\" w=\"x\">new</i></s></c>"},
      // ... with all matches: every match at the last level, walking into the first one.
      {"|0|c\\s\\i||\"v,9\"|0|TRUE|TRUE|FALSE",
       "<c><s><i k=\"a\" v=\"9\">t</i><i k=\"b\" v=\"9\">t</i></s><s><i k=\"c\">T</i></s></c>"},
      // ... missing elements of the path are made.
      {"|0|c\\n\\m|x||0|FALSE|TRUE|FALSE",
       "<c><s><i k=\"a\" v=\"1\">t</i><i k=\"b\" v=\"2\">t</i></s><s><i k=\"c\">T</i></s>"
       "<n><m>x</m></n></c>"},
      // 1 modify: only attributes the element has; nothing is made.
      {"|0|c\\s\\i|u|\"k,z\",\"v,9\"|1|TRUE|TRUE|FALSE",
       "<c><s><i k=\"z\" v=\"9\">u</i><i k=\"z\" v=\"9\">u</i></s><s><i k=\"c\">T</i></s></c>"},
      {"|0|c\\n\\m|x|\"k,z\"|1|FALSE|TRUE|FALSE", source},
      // 2 add: only when the parent has no element of the name.
      {"|0|c\\s\\j|x|\"k,z\"|2|FALSE|TRUE|FALSE",
       "<c><s><i k=\"a\" v=\"1\">t</i><i k=\"b\" v=\"2\">t</i></s>"
       "<s><i k=\"c\">T</i><j k=\"z\">x</j></s></c>"},
      {"|0|c\\s\\i|x|\"k,z\"|2|FALSE|TRUE|FALSE", source},
      // 3 delete: the last element that matches text and attributes exactly.
      {"|0|c\\s\\i|t|\"k,b\",\"v,2\"|3|TRUE|TRUE|FALSE",
       "<c><s><i k=\"a\" v=\"1\">t</i></s><s><i k=\"c\">T</i></s></c>"},
      // Without all matches the walk goes into the last "s".
      {"|0|c\\s\\i|t|\"k,b\",\"v,2\"|3|FALSE|TRUE|FALSE", source},
      {"|0|c\\s\\i|t|\"k,b\"|3|FALSE|TRUE|FALSE", source},
      {"|0|c\\s\\i|t|\"k,b\",\"v,3\"|3|FALSE|TRUE|FALSE", source},
      {"|0|c\\s\\i|t|\"k,c\"|3|FALSE|TRUE|FALSE", source},
      {"|0|c\\s\\i|T|\"k,c\"|3|FALSE|TRUE|FALSE",
       "<c><s><i k=\"a\" v=\"1\">t</i>"
       "<i k=\"b\" v=\"2\">t</i></s><s/></c>"},
      // An empty text matches only elements without text.
      {"|0|c\\s|||3|TRUE|TRUE|FALSE", source},
      {"|0|c|||3|FALSE|TRUE|FALSE", ""},
      // 4 remove attributes: the listed ones, or all.
      {"|0|c\\s\\i||\"v,\",\"none,\"|4|TRUE|TRUE|FALSE",
       "<c><s><i k=\"a\">t</i><i k=\"b\">t</i></s><s><i k=\"c\">T</i></s></c>"},
      {"|0|c\\s\\i|||4|FALSE|TRUE|FALSE",
       "<c><s><i k=\"a\" v=\"1\">t</i><i k=\"b\" v=\"2\">t</i></s><s><i>T</i></s></c>"},
  };
  for (const auto& c : cases) {
    File() = source;
    EditFile(c.parameters);
    EXPECT_EQ(File(), c.written) << c.parameters;
    EXPECT_EQ(Var("LASTERROR"), "") << c.parameters;
  }
}

TEST_F(XmlFileStatementsTest, AddWithAllMatchesStopsAtAMatchingElement) {
  File() = "<c>\r\n  <i k=\"a\">t</i>\r\n</c>";
  EditFile("|1|c\\i|t|\"k,a\"|2|TRUE|FALSE|FALSE");
  // Not saved: the flat layout would have changed the file.
  EXPECT_EQ(File(), "<c>\r\n  <i k=\"a\">t</i>\r\n</c>");
  EditFile("|1|c\\i|t|\"k,b\"|2|TRUE|FALSE|FALSE");
  EXPECT_EQ(File(), "<c>\r\n<i k=\"a\">t</i>\r\n</c>\r\n");
}

TEST_F(XmlFileStatementsTest, SavesInEachLayout) {
  const char source[] = "<c>\r\n  <s>\r\n    <i>t</i>\r\n  </s>\r\n</c>\r\n";
  const struct {
    const char* format;
    const char* preserve;
    const char* written;
  } cases[] = {
      {"0", "TRUE", "<c>\r\n  <s>\r\n    <i>t</i>\r\n  <j/></s>\r\n</c>"},
      {"0", "FALSE", "<c><s><i>t</i><j/></s></c>"},
      {"1", "FALSE", "<c>\r\n<s>\r\n<i>t</i>\r\n<j/>\r\n</s>\r\n</c>\r\n"},
      {"2", "FALSE", "<c>\r\n  <s>\r\n    <i>t</i>\r\n    <j/>\r\n  </s>\r\n</c>\r\n"},
      // White space kept, the layout leaves the elements holding text as they are.
      {"2", "TRUE", "<c>\r\n  <s>\r\n    <i>t</i>\r\n  <j/></s>\r\n</c>\r\n"},
  };
  for (const auto& c : cases) {
    File() = source;
    EditFile(std::string("|") + c.format + "|c\\s\\j|||0|FALSE|" + c.preserve + "|FALSE");
    EXPECT_EQ(File(), c.written) << c.format << c.preserve;
  }
}

TEST_F(XmlFileStatementsTest, NewFilesStartWithTheDeclarationOfTheEncoding) {
  const struct {
    const char* encoding;
    std::string written;
  } cases[] = {
      {"UTF-8",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<c>\r\n  <i a=\"\xC3\xA9\">\xE2\x82\xAC</i>"
       "\r\n</c>\r\n"},
      {"windows-1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<c>\r\n  <i a=\"\xE9\">\x80</i>\r\n"
       "</c>\r\n"},
      // The euro sign is not Latin-1.
      {"ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<c>\r\n  <i a=\"\xE9\">&#8364;</i>\r\n"
       "</c>\r\n"},
      {"", "<?xml version=\"1.0\"?>\r\n<c>\r\n  <i a=\"\xC3\xA9\">\xE2\x82\xAC</i>\r\n</c>\r\n"},
      {"UTF-16", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12)},
  };
  for (const auto& c : cases) {
    fake.file_system.files.erase(kFile);
    EditFile(std::string(c.encoding) + "|2|c\\i|\x80|\"a,\xE9\"|0|FALSE|FALSE|FALSE");
    if (std::string(c.encoding) == "UTF-16") {
      EXPECT_TRUE(File().starts_with(c.written));
      EXPECT_EQ(Get("c\\i", "a"), "\xE9");
    } else {
      EXPECT_EQ(File(), c.written) << c.encoding;
    }
  }
}

TEST_F(XmlFileStatementsTest, EditKeepsTheEncodingAndByteOrderMarkOfTheFile) {
  File() = "\xEF\xBB\xBF<c/>";
  EditFile("UTF-16|0|c\\i|x||0|FALSE|FALSE|FALSE");
  EXPECT_EQ(File(), "\xEF\xBB\xBF<c><i>x</i></c>");
}

TEST_F(XmlFileStatementsTest, BackupsAreNumberedFromZero) {
  File() = "<c/>";
  EditFile("|0|c\\i|1||0|FALSE|FALSE|TRUE");
  EditFile("|0|c\\i|2||0|FALSE|FALSE|TRUE");
  EXPECT_EQ(fake.file_system.files["C:\\data\\app.xml.backup. 0"], "<c/>");
  EXPECT_EQ(fake.file_system.files["C:\\data\\app.xml.backup. 1"], "<c><i>1</i></c>");
  EXPECT_EQ(File(), "<c><i>2</i></c>");
  // A missing file has nothing to back up.
  fake.file_system.files.erase(kFile);
  EditFile("|0|c||||0|FALSE|FALSE|TRUE");
  EXPECT_FALSE(HasFile("C:\\data\\app.xml.backup. 2"));
}

// Failures leave the file as it was and say why in LASTERROR.
TEST_F(XmlFileStatementsTest, FailuresLeaveTheFileAndReportInLastError) {
  std::string deep_path = "c";
  for (int i = 0; i < kMaxXmlDepth; ++i) deep_path += "\\e";
  const std::string deep_parameters = "|0|" + deep_path + "|||0|FALSE|FALSE|FALSE";
  const struct {
    const char* bytes;
    const char* parameters;
    const char* error;
  } cases[] = {
      {"<config><item>x</config>", "|0|config\\item|y||0|FALSE|FALSE|FALSE",
       "the file does not read: end tag does not match \"item\""},
      // Operation 0 would replace the root, throwing the document away.
      {"<other><keep/></other>", "|0|config\\item|y||0|FALSE|FALSE|FALSE",
       "the root element is \"other\", not \"config\""},
      {"<other><keep/></other>", "|0|config\\item|y||2|FALSE|FALSE|FALSE",
       "the root element is \"other\", not \"config\""},
      {"<c/>", "|x|c\\item|y||0|FALSE|FALSE|FALSE", "'x' is not a valid integer value"},
      {"<c/>", "|0|c\\item|y||x|FALSE|FALSE|FALSE", "'x' is not a valid integer value"},
      {"<c/>", "|3|c\\item|y||0|FALSE|FALSE|FALSE", "unknown format 3"},
      {"<c/>", "|0|c\\item|y||5|FALSE|FALSE|FALSE", "unknown operation 5"},
      {"<c/>", "|0|\\\\|y||0|FALSE|FALSE|FALSE", "no element path"},
      {"<c/>", deep_parameters.c_str(), "element path too deep"},
      {"<c/>", "|0|c\\my item|||0|FALSE|FALSE|FALSE",
       "the document cannot be written as XML in its encoding"},
      {"<c/>", "|0|c\\i|\x01||0|FALSE|FALSE|FALSE",
       "the document cannot be written as XML in its encoding"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><c/>",
       "|0|c\\\xA4\x80|||0|FALSE|FALSE|FALSE",
       "the document cannot be written as XML in its encoding"},
  };
  for (const auto& c : cases) {
    File() = c.bytes;
    RunStatement("Set Variable|LASTERROR|");
    EditFile(c.parameters);
    EXPECT_EQ(File(), c.bytes) << c.parameters;
    EXPECT_EQ(Var("LASTERROR"), std::string("Edit XML File \"") + kFile + "\": " + c.error)
        << c.parameters;
  }
}

TEST_F(XmlFileStatementsTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  File() = "<c/>";
  fake.file_system.failing_paths.insert(std::string(kFile) + ".~0");
  EditFile("|0|c\\i|x||0|FALSE|FALSE|FALSE");
  EXPECT_EQ(File(), "<c/>");
  EXPECT_EQ(Var("LASTERROR"),
            std::string("Edit XML File \"") + kFile + "\": the file cannot be written");

  fake.file_system.failing_paths = {kFile};
  fake.file_system.files[kFile] = "<c/>";
  EditFile("|0|c\\i|x||0|FALSE|FALSE|FALSE");
  EXPECT_EQ(File(), "<c/>");
  EXPECT_FALSE(HasFile(std::string(kFile) + ".~0"));
}

TEST_F(XmlFileStatementsTest, EditOfARootlessDocumentMakesTheRoot) {
  for (const char* bytes : {"", "<?xml version=\"1.0\"?>"}) {
    File() = bytes;
    EditFile("UTF-8|0|c\\i|x||0|FALSE|FALSE|FALSE");
    EXPECT_EQ(File(), std::string(bytes) + "<c><i>x</i></c>") << bytes;
  }
  // Operations that make nothing leave such a document unsaved.
  File() = "";
  EditFile("UTF-8|0|c\\i|x||1|FALSE|FALSE|FALSE");
  EXPECT_EQ(File(), "");
  // What the edit wrote reads again, also after an instruction whose target begins with "xml".
  File() = std::string(16, '\t') + "<?xmlencoding  =\"iso-8859-\" ?>";
  EditFile("UTF-8|0|c\\i|x||0|FALSE|FALSE|FALSE");
  EXPECT_EQ(File(), "<?xmlencoding =\"iso-8859-\" ?><c><i>x</i></c>");
  EXPECT_EQ(Get("c\\i", ""), "x");
}

}  // namespace
}  // namespace qex
