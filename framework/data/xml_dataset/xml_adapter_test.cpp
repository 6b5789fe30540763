/*
 * Runs the XML adapter through a master dataset (KLIENT rows) and its detail (FAKTURA rows), and
 * checks both what the datasets report and the exact text that is saved. Most cases pass a
 * document in as a string, move or edit the datasets, and compare record counts, field values or
 * Saved(). The file cases write to a temporary folder and look at the bytes on disk, the messages
 * shown to the user and the log. A record count of -1 stands for a missing container element,
 * which the cases keep apart from a container without rows.
 */
#include "framework/data/xml_dataset/xml_adapter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/data/xml_dataset/testing/dataset_fixture.h"

namespace framework::data {
namespace {

using testing::TemporaryFolder;
using testing::XmlDatasetFixture;

// One document covers the edge cases: F/2 has an empty integer, Nowak has an empty float and no
// FAKTURY container, and "12,5" uses a decimal comma.
constexpr char kAttributeDocument[] =
    "<KLIENCI>"
    "<KLIENT NAZWISKO=\"Kowalski\" ID=\"1\" SALDO=\"12,5\">"
    "<FAKTURY><FAKTURA NUMER=\"F/1\" POZYCJE=\"3\"/><FAKTURA NUMER=\"F/2\" POZYCJE=\"\"/>"
    "</FAKTURY></KLIENT>"
    "<KLIENT NAZWISKO=\"Nowak\" ID=\"2\" SALDO=\"\"/>"
    "</KLIENCI>";

// Same data as the attribute document, with fields as child elements. The empty values come in
// both spellings, <POZYCJE/> and <SALDO></SALDO>.
constexpr char kElementDocument[] =
    "<KLIENCI>"
    "<KLIENT><NAZWISKO>Kowalski</NAZWISKO><ID>1</ID><SALDO>12,5</SALDO>"
    "<FAKTURY><FAKTURA><NUMER>F/1</NUMER><POZYCJE>3</POZYCJE></FAKTURA>"
    "<FAKTURA><NUMER>F/2</NUMER><POZYCJE/></FAKTURA></FAKTURY></KLIENT>"
    "<KLIENT><NAZWISKO>Nowak</NAZWISKO><ID>2</ID><SALDO></SALDO></KLIENT>"
    "</KLIENCI>";

class XmlAdapterTest : public XmlDatasetFixture {};

TEST_F(XmlAdapterTest, ReadsBothLayoutsWithMasterAndDetail) {
  for (bool attributes : {true, false}) {
    SCOPED_TRACE(attributes ? "attributes" : "elements");
    SetAttributes(attributes);
    // The second pass changes the layout, so the datasets from the first pass are closed before
    // the new document is loaded.
    master.Close();
    detail.Close();
    Load(attributes ? kAttributeDocument : kElementDocument);
    EXPECT_EQ(master.RecordCount(), 2);
    EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "Kowalski");
    // The text "12,5" must be read with the comma as decimal separator.
    EXPECT_EQ(master.FieldByName("SALDO").Value(), Variant::Double(12.5));
    EXPECT_EQ(detail.RecordCount(), 2);
    EXPECT_EQ(detail.FieldByName("NUMER").AsString(), "F/1");
    detail.Next();
    // An empty integer reads as 0, whereas the empty float of the second client below is null.
    EXPECT_EQ(detail.FieldByName("POZYCJE").Value(), Variant::Int64(0));
    master.Next();
    EXPECT_TRUE(master.FieldByName("SALDO").IsNull());
    // Nowak has no FAKTURY element, so the detail has no container: the count is -1 instead of 0,
    // and there is no current record.
    EXPECT_EQ(detail.RecordCount(), -1);
    EXPECT_EQ(detail.RecNo(), 0);
  }
}

TEST_F(XmlAdapterTest, FirstInsertIntoAnEmptyAdapterCreatesTheContainer) {
  master.Open();
  // No document was loaded, so there is no KLIENCI element yet and the count is -1.
  EXPECT_EQ(master.RecordCount(), -1);
  master.Append();
  master.FieldByName("NAZWISKO").SetAsString("Wiśniewska");
  master.FieldByName("ID").SetAsString("5");
  master.Post();
  EXPECT_EQ(master.RecordCount(), 1);
  // Posting built KLIENCI around the row. SALDO was not set, yet it is written as an empty
  // attribute, because a posted row carries the dataset's fields in full.
  EXPECT_EQ(Saved(),
            "<KLIENCI><KLIENT NAZWISKO=\"Wiśniewska\" ID=\"5\" SALDO=\"\"/></KLIENCI>\r\n");
}

TEST_F(XmlAdapterTest, InsertInTheMiddleAppendsAtTheEnd) {
  Load(kAttributeDocument);
  // The cursor stands on Kowalski, but the new row goes behind both clients: it becomes record 3
  // and the cursor follows it there.
  master.Insert();
  master.FieldByName("NAZWISKO").SetAsString("Zieliński");
  master.Post();
  EXPECT_EQ(master.RecNo(), 3);
  EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "Zieliński");
  master.First();
  EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "Kowalski");
}

TEST_F(XmlAdapterTest, PostingKeepsOnlyFieldAttributesButForeignElements) {
  // In the attribute layout a post drops attributes that are no dataset fields (OBCY) and adds the
  // missing ones (SALDO) empty.
  Load("<KLIENCI><KLIENT NAZWISKO=\"A\" OBCY=\"x\" ID=\"1\"/></KLIENCI>");
  master.Edit();
  master.FieldByName("ID").SetAsString("2");
  master.Post();
  EXPECT_EQ(Saved(), "<KLIENCI><KLIENT NAZWISKO=\"A\" ID=\"2\" SALDO=\"\"/></KLIENCI>\r\n");

  SetAttributes(false);
  // In the element layout the foreign OBCY stays in place, and fields the row lacked are appended
  // behind the existing elements. The text is escaped when it is saved.
  Load("<KLIENCI><KLIENT><OBCY>x</OBCY><ID>1</ID></KLIENT></KLIENCI>");
  master.Edit();
  master.FieldByName("NAZWISKO").SetAsString("B & <C>");
  master.Post();
  EXPECT_EQ(Saved(),
            "<KLIENCI><KLIENT><OBCY>x</OBCY><ID>1</ID><NAZWISKO>B &amp; &lt;C&gt;</NAZWISKO>"
            "<SALDO/></KLIENT></KLIENCI>\r\n");
}

TEST_F(XmlAdapterTest, DetailInsertCreatesItsContainerInTheMasterRow) {
  Load(kAttributeDocument);
  // Nowak is the client without FAKTURY, so the post has to create that element inside this row
  // before it can add the invoice.
  master.Next();
  detail.Append();
  detail.FieldByName("NUMER").SetAsString("F/9");
  // 12345678901 is larger than the 32-bit maximum of 2147483647, so it survives only if the value
  // is carried in 64 bits.
  detail.FieldByName("POZYCJE").SetAsString("12345678901");
  detail.Post();
  EXPECT_EQ(detail.RecordCount(), 1);
  EXPECT_EQ(detail.FieldByName("POZYCJE").Value(), Variant::Int64(12345678901));
  std::string saved = Saved();
  EXPECT_NE(saved.find("<KLIENT NAZWISKO=\"Nowak\" ID=\"2\" SALDO=\"\"><FAKTURY><FAKTURA "
                       "NUMER=\"F/9\" POZYCJE=\"12345678901\"/></FAKTURY></KLIENT>"),
            std::string::npos)
      << saved;
}

TEST_F(XmlAdapterTest, DetailInsertWhileTheMasterIsEditedIsRefused) {
  Load(kAttributeDocument);
  std::string before = Saved();
  master.Edit();
  detail.Append();
  detail.FieldByName("NUMER").SetAsString("F/3");
  // A try block instead of EXPECT_THROW, because the exact message is checked as well.
  try {
    detail.Post();
    FAIL() << "the post went through";
  } catch (const EDatabaseError& error) {
    EXPECT_STREQ(error.what(),
                 "\r\nMaster dataset in insert or edit mode. Post changes in master dataset.\r\n");
  }
  // The refused post also gives up the new detail row: the dataset is back in browse state and the
  // document is unchanged once the master edit is cancelled.
  EXPECT_EQ(detail.State(), TDataSetState::dsBrowse);
  master.Cancel();
  EXPECT_EQ(Saved(), before);
}

TEST_F(XmlAdapterTest, DetailOfAMasterWithoutRowsHasNoContainer) {
  // The detail container lives inside a master row. Without a row there is nowhere to create it,
  // so the post must throw.
  Load("<KLIENCI/>");
  EXPECT_EQ(detail.RecordCount(), -1);
  detail.Append();
  EXPECT_THROW(detail.Post(), EDatabaseError);
}

TEST_F(XmlAdapterTest, DeleteRemovesTheRowAndAMissingRowIsAnError) {
  Load(kAttributeDocument);
  detail.Delete();
  EXPECT_EQ(detail.RecordCount(), 1);
  // After F/1 is deleted the cursor stands on the row that followed it.
  EXPECT_EQ(detail.FieldByName("NUMER").AsString(), "F/2");
  // These calls go straight to the adapter with a position beyond the rows present (one invoice,
  // two clients). Such a position must raise an error and not be ignored.
  EXPECT_THROW(adapter->DeleteRecord(detail, 5), EDomError);
  EXPECT_THROW(adapter->PostData(master, 5), EDomError);
}

TEST_F(XmlAdapterTest, RowsAreTheContainersElementsOnly) {
  // Keeping white space leaves text nodes between the rows. Together with the comment and the
  // loose text they must neither count as rows nor shift the position of the second KLIENT.
  adapter->SetPreserveWhiteSpace(true);
  Load(
      "<KLIENCI>\n  <!-- lista -->\n  <KLIENT NAZWISKO=\"A\"/>\n  text\n  <KLIENT "
      "NAZWISKO=\"B\"/>\n</KLIENCI>");
  EXPECT_EQ(master.RecordCount(), 2);
  master.Last();
  EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "B");
  master.Delete();
  // Deleting the last row moves the cursor back to the row before it.
  EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "A");
}

TEST_F(XmlAdapterTest, FailedLoadsAreReported) {
  std::istringstream malformed("<KLIENCI><KLIENT>");
  EXPECT_FALSE(adapter->LoadFromStream(malformed));
  ASSERT_TRUE(adapter->LastParseError().has_value());
  // Copied now, so that the error seen after the later loads can be compared with this one.
  const std::string reason = adapter->LastParseError()->reason;
  EXPECT_FALSE(reason.empty());
  // The error of the last failed load stays through later successful loads.
  TemporaryFolder folder;
  // The temporary stream is destroyed at the end of the statement, which closes the file before it
  // is loaded below.
  std::ofstream(folder.File("dobry.xml"), std::ios::binary) << "<KLIENCI/>";
  std::istringstream well_formed("<KLIENCI/>");
  EXPECT_TRUE(adapter->LoadFromStream(well_formed));
  EXPECT_TRUE(adapter->LoadFromFile(folder.File("dobry.xml")));
  ASSERT_TRUE(adapter->LastParseError().has_value());
  EXPECT_EQ(adapter->LastParseError()->reason, reason);

  EXPECT_FALSE(adapter->LoadFromFile(folder.File("missing.xml")));
  master.Open();
  // The failed load leaves no container, although "<KLIENCI/>" had been loaded before it.
  EXPECT_EQ(master.RecordCount(), -1);
  // A missing file is no loss: the first save creates it.
  master.Append();
  master.Post();
  adapter->SaveToFile(folder.File("missing.xml"), true, "", false);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "missing.xml"));
}

TEST_F(XmlAdapterTest, AFileThatDidNotLoadIsNeverSavedOver) {
  TemporaryFolder folder;
  std::string file = folder.File("dane.xml");
  std::ofstream(file, std::ios::binary) << "<KLIENCI><KLIENT NAZWISKO=\"A\">";
  EXPECT_FALSE(adapter->LoadFromFile(file));
  master.Open();
  // The save is dropped without an exception, because this same file failed to parse and its
  // content would be lost. The block holds for that file name: other.xml below is written
  // normally.
  adapter->SaveToFile(file, true, "", false);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "<KLIENCI><KLIENT NAZWISKO=\"A\">");
  adapter->SaveToFile(folder.File("other.xml"), true, "", false);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "other.xml"));
}

TEST_F(XmlAdapterTest, LoadHandlerReplacesTheLoad) {
  Load(kAttributeDocument);
  std::vector<std::string> calls;
  adapter->SetLoadHandler([&](const std::string& file_name) { calls.push_back(file_name); });
  // The handler receives the name and LoadFromFile reports success without reading x.xml, so the
  // two clients loaded earlier remain.
  EXPECT_TRUE(adapter->LoadFromFile("x.xml"));
  EXPECT_EQ(calls, std::vector<std::string>{"x.xml"});
  EXPECT_EQ(master.RecordCount(), 2);
}

class XmlAdapterSaveTest : public XmlDatasetFixture {
 protected:
  std::string Read(const std::string& name) {
    // Binary mode keeps CR LF as it stands in the file, which the comparisons depend on.
    std::ifstream in(folder.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TemporaryFolder folder;
};

TEST_F(XmlAdapterSaveTest, SavingTwiceLeavesOneDeclaration) {
  // The source brings a declaration of its own in capitals. The save must replace it, not put a
  // second one in front.
  Load(std::string("<?XML version=\"1.0\"?>") + kAttributeDocument);
  adapter->SaveToFile(folder.File("a.xml"), false, "", false);
  adapter->SaveToFile(folder.File("a.xml"), false, "", false);
  std::string saved = Read("a.xml");
  EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<KLIENCI>"))
      << saved;
  // The search starts at 1 to skip the "<?" of the declaration at position 0, so a hit would be a
  // second declaration.
  EXPECT_EQ(saved.find("<?", 1), std::string::npos);
  EXPECT_TRUE(messages.empty());
  // The last argument asks for indentation. That path uses another writer, which spells the
  // encoding name in lower case.
  adapter->SaveToFile(folder.File("b.xml"), false, "", true);
  EXPECT_TRUE(Read("b.xml").starts_with("<?xml version=\"1.0\" encoding=\"windows-1250\""));
}

TEST_F(XmlAdapterSaveTest, AFailedSaveLeavesTheOldFileAndTellsTheUser) {
  Load(kAttributeDocument);
  adapter->SaveToFile(folder.File("a.xml"), false, "", false);
  std::string before = Read("a.xml");
  // The document now differs from the file, so a save that went through would show up in the
  // comparison with `before`.
  master.Delete();
  document->fail_saves = true;

  // With true as second argument the failure stays quiet: no message and no exception. With false
  // the user is told and EAbort is thrown.
  adapter->SaveToFile(folder.File("a.xml"), true, "", false);
  EXPECT_TRUE(messages.empty());
  EXPECT_THROW(adapter->SaveToFile(folder.File("a.xml"), false, "", false), EAbort);
  EXPECT_THROW(adapter->SaveToFile(folder.File("a.xml"), false, "Nie zapisano.", true), EAbort);
  EXPECT_EQ(Read("a.xml"), before);
  // One entry means that a.xml is alone in the folder and the failed saves left no temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  // The two loud saves gave one message each. The first passed an empty text and got the default
  // one, the second its own.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].first.starts_with("Nie udał się zapis danych do pliku.\r\nMożliwe"));
  EXPECT_TRUE(messages[0].first.ends_with("używany przez inną aplikację."));
  EXPECT_EQ(messages[0].second, "Błąd");
  EXPECT_EQ(messages[1].first, "Nie zapisano.");
  EXPECT_FALSE(log.empty());
}

TEST_F(XmlAdapterSaveTest, SavingIntoAMissingFolderFails) {
  Load(kAttributeDocument);
  // The missing folder is not created for the save: it ends like other failed saves, with one
  // message and EAbort.
  EXPECT_THROW(adapter->SaveToFile(folder.File("none/a.xml"), false, "", false), EAbort);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(XmlAdapterSaveTest, SaveOptions) {
  Load(kAttributeDocument);
  adapter->SetSaveOption(static_cast<TJkSaveOption>(7));
  // Under option 7 a quiet save writes no file at all.
  adapter->SaveToFile(folder.File("a.xml"), true, "", false);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a.xml"));
  adapter->SetSaveOption(TJkSaveOption::jsoTransform);
  // No transformation is loaded here, and the data document is still saved as its own text.
  EXPECT_EQ(Saved(), std::string(kAttributeDocument) + "\r\n");
}

}  // namespace
}  // namespace framework::data
