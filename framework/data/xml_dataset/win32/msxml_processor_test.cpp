// The adapter's XML processor on the real MSXML 6: schema validation, XSLT and the journal.
#include <gtest/gtest.h>

#include <fstream>

#include "framework/data/xml_dataset/testing/dataset_fixture.h"
#include "framework/data/xml_dataset/win32/msxml_dom.h"

namespace framework::data {
namespace {

using testing::ReadFileBytes;
using testing::TemporaryFolder;

// Declares ID as a required xs:int, which is the rule the validation test breaks. The target
// namespace has to equal kSchemaNamespace, since the processor adds its schema to the cache under
// that name.
constexpr char kSchema[] =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\""
    " targetNamespace=\"urn:ostrel:xml-dataset\" elementFormDefault=\"qualified\">"
    "<xs:element name=\"KLIENCI\"><xs:complexType><xs:sequence>"
    "<xs:element name=\"KLIENT\" maxOccurs=\"unbounded\"><xs:complexType>"
    "<xs:attribute name=\"NAZWISKO\" type=\"xs:string\"/>"
    "<xs:attribute name=\"ID\" type=\"xs:int\" use=\"required\"/>"
    "</xs:complexType></xs:element>"
    "</xs:sequence></xs:complexType></xs:element></xs:schema>";

// The default xmlns puts KLIENCI and KLIENT into the schema's namespace, as
// elementFormDefault="qualified" demands; the attributes carry no prefix and so stay in no
// namespace, which is how the schema declares them.
constexpr char kValid[] =
    "<KLIENCI xmlns=\"urn:ostrel:xml-dataset\"><KLIENT NAZWISKO=\"Nowak\" ID=\"2\"/></KLIENCI>";
// Well-formed and equal to kValid but for ID: "dwa" is not an xs:int, so the document loads and
// fails only in Validate.
constexpr char kInvalid[] =
    "<KLIENCI xmlns=\"urn:ostrel:xml-dataset\"><KLIENT NAZWISKO=\"Nowak\" ID=\"dwa\"/></KLIENCI>";

// Lists the customers as "ID;NAZWISKO|" each.
constexpr char kStylesheet[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\" encoding=\"UTF-8\"/>"
    "<xsl:template match=\"/\"><xsl:for-each select=\"KLIENCI/KLIENT\">"
    "<xsl:value-of select=\"@ID\"/>;<xsl:value-of select=\"@NAZWISKO\"/>"
    "<xsl:text>|</xsl:text></xsl:for-each></xsl:template></xsl:stylesheet>";

// Runs the adapter against real files in a temporary folder. The member order matters: destruction
// goes from the bottom up, so the datasets go first, then the adapter with its documents, and the
// factory after them.
class MsxmlProcessorTest : public ::testing::Test {
 protected:
  MsxmlProcessorTest() : factory(CreateMsxmlDomFactory()) {
    XmlAdapterHost host;
    // The callback writes into `log` for as long as the adapter lives, so `log` is declared before
    // `adapter` and outlives it.
    host.debug_log = [this](const std::string& line) { log.push_back(line); };
    host.journal_encoding = AnsiJournalEncoding();
    adapter = std::make_shared<TJkXMLVirtualDataSetAdapter>(*factory, std::move(host));
    testing::DefineCustomersAndInvoices(master, detail, adapter);
  }
  // Detaches the datasets while the adapter still exists, the detail before the master it depends
  // on.
  ~MsxmlProcessorTest() override {
    detail.SetAdapter(nullptr);
    master.SetAdapter(nullptr);
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::string file = folder.File(name);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before its name is returned. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::string Journal() { return ReadFileBytes(folder.File("dziennik.txt")); }
  // Passes the expected text through the same encoder as the journal, so the comparison holds
  // whatever the ANSI code page is. The match must end at a line break but may start in the middle
  // of a line.
  bool Journaled(const std::string& utf8_line) {
    return Journal().find(AnsiJournalEncoding()(utf8_line) + "\r\n") != std::string::npos;
  }

  TemporaryFolder folder;
  // Must outlive each document made from it, hence its place above `adapter`.
  std::unique_ptr<DomFactory> factory;
  std::vector<std::string> log;
  std::shared_ptr<TJkXMLVirtualDataSetAdapter> adapter;
  TVqVirtualDataset master;
  TVqVirtualDataset detail;
};

TEST_F(MsxmlProcessorTest, ValidatesAgainstTheSchema) {
  ASSERT_TRUE(adapter->OpenJournal(folder.File("dziennik.txt")));
  ASSERT_TRUE(adapter->LoadSchemaFromFile(Write("klienci.xsd", kSchema))) << Journal();
  ASSERT_TRUE(adapter->LoadXMLFromFile(Write("dobry.xml", kValid)));
  EXPECT_TRUE(adapter->Validate()) << Journal();
  EXPECT_TRUE(Journaled("Dokument XML jest poprawny względem zadanego XSD"));

  ASSERT_TRUE(adapter->LoadXMLFromFile(Write("zly.xml", kInvalid)));
  EXPECT_FALSE(adapter->Validate());
  ASSERT_TRUE(adapter->GetParseError().has_value());
  // Refers into the adapter's stored error, which the next failure overwrites; all checks on
  // `invalid` therefore come before the truncated file is loaded below.
  const DomParseError& invalid = *adapter->GetParseError();
  EXPECT_NE(invalid.error_code, 0);
  EXPECT_TRUE(Journaled("Dokument XML nie jest poprawny"));
  EXPECT_TRUE(Journaled("Kod błędu (Error code): " + std::to_string(invalid.error_code)));
  // Wine's validation error carries a code but no reason; a load error carries both.
  EXPECT_TRUE(Journaled("Powód (Reason): " + invalid.reason));

  // Both elements are left open, so this fails in the parser, before any schema is involved.
  EXPECT_FALSE(adapter->LoadXMLFromFile(Write("uciety.xml", "<KLIENCI><KLIENT>")));
  const DomParseError& broken = *adapter->GetParseError();
  EXPECT_NE(broken.error_code, 0);
  EXPECT_FALSE(broken.reason.empty());
  EXPECT_TRUE(Journaled("Wystąpił błąd w czasie analizy dokumentu"));
  EXPECT_TRUE(Journaled("Powód (Reason): " + broken.reason)) << Journal();
  EXPECT_FALSE(adapter->Validate());  // the failed load emptied the source slot
  EXPECT_TRUE(Journaled("Dokument XML nie został podany - brak obiektu do sprawdzenia"));

  // Clearing empties the schema slot even where the cache cannot remove the schema (Wine's
  // remove is not implemented): that failure is logged.
  adapter->Clear();
  // With no schema loaded, validation is expected to pass even though the source slot is empty as
  // well.
  EXPECT_TRUE(adapter->Validate());
  // An empty log passes too, so the test holds both where the cache can remove a schema and where
  // it cannot; any other logged line fails it.
  for (const std::string& line : log) {
    EXPECT_NE(line.find("IXMLDOMSchemaCollection::remove"), std::string::npos) << line;
  }
}

TEST_F(MsxmlProcessorTest, TransformsIntoAFile) {
  ASSERT_TRUE(adapter->OpenJournal(folder.File("dziennik.txt")));
  // This document has no xmlns because the stylesheet selects plain KLIENCI/KLIENT; in kValid,
  // whose elements are in a namespace, those paths would match nothing.
  ASSERT_TRUE(
      adapter->LoadXMLFromFile(Write("klienci.xml",
                                     "<KLIENCI><KLIENT NAZWISKO=\"Nowak\" ID=\"2\"/>"
                                     "<KLIENT NAZWISKO=\"Kowalski\" ID=\"7\"/></KLIENCI>")));
  ASSERT_TRUE(adapter->LoadTransformFromFile(Write("lista.xsl", kStylesheet))) << Journal();
  std::string error_text;
  ASSERT_TRUE(adapter->Transform(&error_text)) << error_text;
  EXPECT_TRUE(adapter->SaveTransformResultToFile(folder.File("lista.txt")));
  // Compares the whole file, so a byte order mark or a trailing line break would fail the test as
  // well.
  EXPECT_EQ(ReadFileBytes(folder.File("lista.txt")), "2;Nowak|7;Kowalski|");
  EXPECT_TRUE(Journaled("Przekształcenie wykonało się bez błędów."));
  EXPECT_TRUE(Journaled("KONIEC PRZEKSZTAŁCANIA"));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(MsxmlProcessorTest, SavingWithTransformationTransformsTheDataAndKeepsIt) {
  master.Open();
  for (const char* name : {"Łódź", "Gęślą"}) {
    master.Append();
    master.FieldByName("NAZWISKO").SetAsString(name);
    master.FieldByName("ID").SetAsString("1");
    master.Post();
  }
  ASSERT_TRUE(adapter->LoadTransformFromFile(Write("lista.xsl", kStylesheet)));
  adapter->SetSaveOption(TJkSaveOption::jsoTransform);
  // Not silent: a failed save would throw EAbort and end the test here.
  adapter->SaveToFile(folder.File("lista.txt"), false, "", false);
  // The literal is UTF-8, matching the encoding the stylesheet asks for, not the Windows-1250 of a
  // plain data save.
  EXPECT_EQ(ReadFileBytes(folder.File("lista.txt")), "1;Łódź|1;Gęślą|");
  // Transforming empties the processor's slots; these two checks show that the dataset's rows and
  // its cursor, on the last posted row, are untouched.
  EXPECT_EQ(master.RecordCount(), 2);
  EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "Gęślą");
}

}  // namespace
}  // namespace framework::data
