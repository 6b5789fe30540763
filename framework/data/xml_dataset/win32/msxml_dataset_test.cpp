// The XML dataset on the real MSXML 6 document.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "framework/data/xml_dataset/testing/dataset_fixture.h"
#include "framework/data/xml_dataset/win32/msxml_dom.h"

namespace framework::data {
namespace {

using testing::ReadFileBytes;
using testing::TemporaryFolder;
using testing::WithLineFeeds;

// Windows-1250: Łódź, Żółć, Gęślą, Źrebię.
constexpr char kLodz[] = "\xA3\xF3\x64\x9F";
constexpr char kZolc[] = "\xAF\xF3\xB3\xE6";
// A hex escape runs on while hex digits follow. The l here and the r below end it, but a plain d
// would not, which is why the first constant spells its d as \x64.
constexpr char kGesla1250[] = "G\xEA\x9Cl\xB9";
constexpr char kZrebie1250[] = "\x8Frebi\xEA";
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>";

// Customer 1 has one invoice and customer 2 has none and an empty SALDO. The white space and the
// comment between the rows must not count as rows.
std::string AttributeDocument() {
  return std::string(kDeclaration) + "\r\n<KLIENCI>\r\n  <KLIENT NAZWISKO=\"" + kLodz +
         "\" ID=\"1\" SALDO=\"12,5\">\r\n    <FAKTURY><FAKTURA NUMER=\"F/1\" POZYCJE=\"3\"/>"
         "</FAKTURY>\r\n  </KLIENT>\r\n  <!-- zamkni\xEAte -->\r\n  <KLIENT NAZWISKO=\"" +
         kZolc + "\" ID=\"2\" SALDO=\"\"/>\r\n</KLIENCI>\r\n";
}

// The same data as AttributeDocument, with each value in a child element, so one edit script can
// serve both layouts.
std::string ElementDocument() {
  return std::string(kDeclaration) + "\r\n<KLIENCI>\r\n  <KLIENT><NAZWISKO>" + kLodz +
         "</NAZWISKO><ID>1</ID><SALDO>12,5</SALDO>\r\n    <FAKTURY><FAKTURA><NUMER>F/1</NUMER>"
         "<POZYCJE>3</POZYCJE></FAKTURA></FAKTURY>\r\n  </KLIENT>\r\n  <!-- zamkni\xEAte -->"
         "\r\n  <KLIENT><NAZWISKO>" +
         kZolc + "</NAZWISKO><ID>2</ID><SALDO/></KLIENT>\r\n</KLIENCI>\r\n";
}

// Customer 2 is gone and the new row stands last, after the comment. Its SALDO was never set, yet
// is written as an empty attribute. White space between elements is lost because the load does not
// preserve it.
std::string ExpectedAttributeDocument() {
  return std::string(kDeclaration) + "\n<KLIENCI><KLIENT NAZWISKO=\"" + kGesla1250 +
         "\" ID=\"1\" SALDO=\"12,5\"><FAKTURY><FAKTURA NUMER=\"F/2\" POZYCJE=\"5\"/></FAKTURY>"
         "</KLIENT><!-- zamkni\xEAte --><KLIENT NAZWISKO=\"" +
         kZrebie1250 + "\" ID=\"3\" SALDO=\"\"/></KLIENCI>\n";
}

// The unset SALDO of the new row appears here as an empty element.
std::string ExpectedElementDocument() {
  return std::string(kDeclaration) + "\n<KLIENCI><KLIENT><NAZWISKO>" + kGesla1250 +
         "</NAZWISKO><ID>1</ID><SALDO>12,5</SALDO><FAKTURY><FAKTURA><NUMER>F/2</NUMER>"
         "<POZYCJE>5</POZYCJE></FAKTURA></FAKTURY></KLIENT><!-- zamkni\xEAte --><KLIENT>"
         "<NAZWISKO>" +
         kZrebie1250 + "</NAZWISKO><ID>3</ID><SALDO/></KLIENT></KLIENCI>\n";
}

class MsxmlDatasetTest : public ::testing::Test {
 protected:
  MsxmlDatasetTest() : factory(CreateMsxmlDomFactory()) {
    XmlAdapterHost host;
    host.show_message = [this](const std::string& text, const std::string&) {
      messages.push_back(text);
    };
    host.debug_log = [this](const std::string& line) { log.push_back(line); };
    // The factory is passed by reference and declared before the adapter, so it is destroyed after
    // it.
    adapter = std::make_shared<TJkXMLVirtualDataSetAdapter>(*factory, std::move(host));
    testing::DefineCustomersAndInvoices(master, detail, adapter);
  }
  ~MsxmlDatasetTest() override {
    // Both datasets let go of the shared adapter before the members are destroyed.
    detail.SetAdapter(nullptr);
    master.SetAdapter(nullptr);
  }

  // A failed assertion ends only this helper and not the calling test. The detail rows depend on
  // the master's current record.
  void Open(const std::string& file) {
    ASSERT_TRUE(adapter->LoadFromFile(file));
    master.Open();
    detail.Open();
    master.First();
  }

  TemporaryFolder folder;
  std::unique_ptr<DomFactory> factory;
  std::vector<std::string> messages;
  std::vector<std::string> log;
  std::shared_ptr<TJkXMLVirtualDataSetAdapter> adapter;
  TVqVirtualDataset master;
  TVqVirtualDataset detail;
};

TEST_F(MsxmlDatasetTest, EditsBothLayoutsAndSavesTheExpectedBytes) {
  struct Layout {
    const char* name;
    bool attributes;
    std::string input;
    std::string expected;
  };
  const Layout layouts[] = {
      {"attributes", true, AttributeDocument(), ExpectedAttributeDocument()},
      {"elements", false, ElementDocument(), ExpectedElementDocument()},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // The layout setting affects how open datasets address the document, so both are closed before
    // it changes.
    master.Close();
    detail.Close();
    master.SetStoreInAttributes(layout.attributes);
    detail.SetStoreInAttributes(layout.attributes);
    std::string file = folder.File(std::string(layout.name) + ".xml");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(file, std::ios::binary) << layout.input;
    Open(file);

    ASSERT_EQ(master.RecordCount(), 2);
    EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "Łódź");
    EXPECT_EQ(master.FieldByName("SALDO").Value(), Variant::Double(12.5));
    EXPECT_EQ(detail.FieldByName("POZYCJE").Value(), Variant::Int64(3));
    // The match needs Polish letters folded, and it leaves the cursor on row 2, which the checks
    // and the Delete below rely on.
    EXPECT_TRUE(master.Locate("NAZWISKO", Variant::String("żółć"), loCaseInsensitive));
    EXPECT_TRUE(master.FieldByName("SALDO").IsNull());
    // Customer 2 has no FAKTURY element, which counts as -1.
    EXPECT_EQ(detail.RecordCount(), -1);
    master.Delete();

    master.Append();
    master.FieldByName("NAZWISKO").SetAsString("Źrebię");
    master.FieldByName("ID").SetValue(Variant::Integer(3));
    master.Post();

    master.First();
    master.Edit();
    master.FieldByName("NAZWISKO").SetAsString("Gęślą");
    master.Post();
    // The master is back on customer 1, so the invoice is added behind F/1. Deleting the first one
    // then leaves F/2 alone.
    detail.Append();
    detail.FieldByName("NUMER").SetAsString("F/2");
    detail.FieldByName("POZYCJE").SetAsString("5");
    detail.Post();
    detail.First();
    detail.Delete();
    EXPECT_EQ(detail.FieldByName("NUMER").AsString(), "F/2");

    adapter->SaveToFile(file, false, "", false);
    // Line ends are made equal first; all other bytes, the Windows-1250 letters included, must
    // match exactly.
    EXPECT_EQ(WithLineFeeds(ReadFileBytes(file)), layout.expected);
    // No temporary file may be left beside the saved one.
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp~"));
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MsxmlDatasetTest, FailedLoadIsReportedAndTheFileIsNotSavedOver) {
  std::string file = folder.File("broken.xml");
  std::string broken = std::string(kDeclaration) + "<KLIENCI><KLIENT NAZWISKO=\"A\">";
  std::ofstream(file, std::ios::binary) << broken;
  EXPECT_FALSE(adapter->LoadFromFile(file));
  ASSERT_TRUE(adapter->LastParseError().has_value());
  EXPECT_NE(adapter->LastParseError()->error_code, 0);
  master.Open();
  EXPECT_EQ(master.RecordCount(), -1);
  // After a failed load the save is refused even though it is not silent, so the damaged file
  // keeps its content for the user to repair.
  EXPECT_THROW(adapter->SaveToFile(file, false, "", false), EAbort);
  EXPECT_EQ(ReadFileBytes(file), broken);
  // The one message comes from the refused save; the failed load is reported only through its
  // result and LastParseError.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Nie udał się zapis danych do pliku."));

  EXPECT_FALSE(adapter->LoadFromFile(folder.File("missing.xml")));
  EXPECT_EQ(master.RecordCount(), -1);
}

TEST_F(MsxmlDatasetTest, AFailedSaveLeavesNoFile) {
  std::string file = folder.File("a.xml");
  std::ofstream(file, std::ios::binary) << AttributeDocument();
  Open(file);
  // The target folder does not exist and is not created. The save is silent, so the failure goes
  // to the log and nothing is thrown.
  adapter->SaveToFile(folder.File("none\\a.xml"), true, "", false);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "none"));
  EXPECT_FALSE(log.empty());
}

TEST_F(MsxmlDatasetTest, RowsIgnoreWhiteSpaceAndComments) {
  // Set before the load, since parsing decides whether blank text nodes exist. The row count must
  // stay 2 with them in the tree.
  adapter->SetPreserveWhiteSpace(true);
  std::string file = folder.File("a.xml");
  std::ofstream(file, std::ios::binary) << AttributeDocument();
  Open(file);
  EXPECT_EQ(master.RecordCount(), 2);
  master.Last();
  EXPECT_EQ(master.FieldByName("ID").Value(), Variant::Integer(2));
}

// The indented save goes through the SAX reader and the XML writer. Where the platform's
// MSXML cannot parse a document object with its SAX reader, the save fails and the old file
// stays; where it can, the written file loads with the same rows.
TEST_F(MsxmlDatasetTest, IndentedSaveWritesALoadableDocumentOrNothing) {
  std::string file = folder.File("a.xml");
  std::ofstream(file, std::ios::binary) << AttributeDocument();
  Open(file);
  master.Edit();
  // This value needs escaping for the markup characters and a letter outside ASCII, so it tests
  // both escaping and encoding in the SAX path.
  master.FieldByName("NAZWISKO").SetAsString("A & <B> \"ł\"");
  master.Post();
  adapter->SaveToFile(file, true, "", true);
  // The save is silent, so unchanged bytes are the sign that it failed, and then the log must say
  // something.
  if (ReadFileBytes(file) == AttributeDocument()) {
    EXPECT_FALSE(log.empty());
    return;
  }
  EXPECT_TRUE(ReadFileBytes(file).starts_with("<?xml version=\"1.0\" encoding=\"windows-1250\""));
  // Loading the file again proves that it is well formed and that the value survived escaping.
  ASSERT_TRUE(adapter->LoadFromFile(file));
  master.First();
  EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "A & <B> \"ł\"");
  EXPECT_EQ(master.RecordCount(), 2);
}

// The list is searched, not compared as a whole, because other installed versions depend on the
// machine.
TEST(MsxmlVersionsWin32Test, FindsVersionSixAndNeverFour) {
  std::vector<std::string> found = FindInstalledMSXMLVersions();
  EXPECT_NE(std::find(found.begin(), found.end(), "msxml6.dll"), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), "msxml4.dll"), found.end());
}

}  // namespace
}  // namespace framework::data
