/*
 * Checks where the adapter places its METADANE element, what it writes there and what removing
 * leaves behind, by comparing the whole saved text. With a null node the metadata goes into the
 * first row. With a given node it goes into that node, which may belong to another document.
 */
#include <gtest/gtest.h>

#include "framework/data/xml_dataset/testing/dataset_fixture.h"

namespace framework::data {
namespace {

class XmlMetadataTest : public testing::XmlDatasetFixture {};

TEST_F(XmlMetadataTest, DescribesEveryFieldInTheFirstRow) {
  Load("<KLIENCI><KLIENT ID=\"1\"/></KLIENCI>");
  // Tag 1 turns into WYMAGANE="Tak" and the constraint message into OPIS. The other fields keep
  // their defaults and show "Nie" and an empty text.
  master.FieldByName("NAZWISKO").SetTag(1);
  master.FieldByName("NAZWISKO").SetConstraintErrorMessage("Podaj nazwisko");
  // This dataset has no link to the master, so its description is expected beside KLIENCI, while
  // FAKTURY sits inside it.
  TVqVirtualDataset other;
  other.SetRootElementName("INNE");
  // ftFixedChar has no type name of its own, which covers the "Unknown" result.
  other.AddField("KOD", TFieldType::ftFixedChar, 4);
  other.AddField("OD", TFieldType::ftDateTime);
  // The master comes first, so that the detail finds the KLIENCI description to go into.
  adapter->WriteMetadata(master, nullptr);
  adapter->WriteMetadata(detail, nullptr);
  adapter->WriteMetadata(other, nullptr);
  EXPECT_EQ(Saved(),
            "<KLIENCI><KLIENT ID=\"1\"><METADANE><KLIENCI>"
            "<POLE NAZWA=\"NAZWISKO\" TYP=\"String\" SZEROKOŚĆ=\"30\" OPIS=\"Podaj nazwisko\" "
            "WYMAGANE=\"Tak\"/>"
            "<POLE NAZWA=\"ID\" TYP=\"Integer\" SZEROKOŚĆ=\"0\" OPIS=\"\" WYMAGANE=\"Nie\"/>"
            "<POLE NAZWA=\"SALDO\" TYP=\"Float\" SZEROKOŚĆ=\"0\" OPIS=\"\" WYMAGANE=\"Nie\"/>"
            "<FAKTURY>"
            "<POLE NAZWA=\"NUMER\" TYP=\"String\" SZEROKOŚĆ=\"10\" OPIS=\"\" WYMAGANE=\"Nie\"/>"
            "<POLE NAZWA=\"POZYCJE\" TYP=\"Integer\" SZEROKOŚĆ=\"0\" OPIS=\"\" "
            "WYMAGANE=\"Nie\"/>"
            "</FAKTURY></KLIENCI>"
            "<INNE><POLE NAZWA=\"KOD\" TYP=\"Unknown\" SZEROKOŚĆ=\"4\" OPIS=\"\" WYMAGANE=\"Nie\"/>"
            "<POLE NAZWA=\"OD\" TYP=\"DateTime\" SZEROKOŚĆ=\"0\" OPIS=\"\" WYMAGANE=\"Nie\"/>"
            "</INNE></METADANE></KLIENT></KLIENCI>\r\n");
  // The metadata element is no row of the first row's details, and it goes away whole.
  EXPECT_EQ(master.RecordCount(), 1);
  adapter->RemoveMetadata(nullptr);
  EXPECT_EQ(Saved(), "<KLIENCI><KLIENT ID=\"1\"/></KLIENCI>\r\n");
}

TEST_F(XmlMetadataTest, WritingTwiceNestsTheSecondDescription) {
  Load("<KLIENCI><KLIENT/></KLIENCI>");
  TVqVirtualDataset plain;
  plain.SetRootElementName("A");
  adapter->WriteMetadata(plain, nullptr);
  // The first call found no A under METADANE and created one. This call finds it and appends
  // inside it, which gives <A><A/></A>.
  adapter->WriteMetadata(plain, nullptr);
  EXPECT_EQ(Saved(), "<KLIENCI><KLIENT><METADANE><A><A/></A></METADANE></KLIENT></KLIENCI>\r\n");
}

TEST_F(XmlMetadataTest, GivenNodeOrNoParent) {
  Load("<KLIENCI><KLIENT/></KLIENCI>");
  TVqVirtualDataset plain;
  plain.SetRootElementName("A");
  // The document element itself is the parent here, so METADANE lands in front of KLIENT instead
  // of inside it.
  std::unique_ptr<DomNode> root = adapter->DataDocument().Root()->FirstChild();
  adapter->WriteMetadata(plain, root.get());
  EXPECT_EQ(Saved(), "<KLIENCI><METADANE><A/></METADANE><KLIENT/></KLIENCI>\r\n");
  adapter->RemoveMetadata(root.get());
  // After a save without indentation the declaration comes first and has no children.
  adapter->SaveToFile(testing::TemporaryFolder().File("a.xml"), true, "", false);
  // Neither call finds a parent, so both do nothing. The declaration in the expected text also
  // shows that the save above added it to the document in memory.
  adapter->WriteMetadata(plain, nullptr);
  adapter->RemoveMetadata(nullptr);
  EXPECT_EQ(
      Saved(),
      "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<KLIENCI><KLIENT/></KLIENCI>\r\n");
}

// A node of the caller's own document: the metadata goes there, made by that document, and the
// data document stays as it was.
TEST_F(XmlMetadataTest, NodesOfTheCallersDocument) {
  struct Case {
    const char* name;
    const char* document;
    bool document_node;  // the document itself, else its document element
    const char* written;
  };
  // The second case has no document element at all, so METADANE becomes the document element.
  const Case cases[] = {
      {"an element", "<OPIS><INNE/></OPIS>", false,
       "<OPIS><METADANE><A><POLE NAZWA=\"K\" TYP=\"Integer\" SZEROKOŚĆ=\"0\" OPIS=\"\" "
       "WYMAGANE=\"Nie\"/></A></METADANE><INNE/></OPIS>\r\n"},
      {"an empty document", "", true,
       "<METADANE><A><POLE NAZWA=\"K\" TYP=\"Integer\" SZEROKOŚĆ=\"0\" OPIS=\"\" "
       "WYMAGANE=\"Nie\"/></A></METADANE>\r\n"},
  };
  Load("<KLIENCI><KLIENT/></KLIENCI>");
  TVqVirtualDataset plain;
  plain.SetRootElementName("A");
  plain.AddField("K", TFieldType::ftInteger);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeDomDocument callers;
    callers.LoadBytes(c.document);
    // Taken from Save() and not from the source text, because saving adds a line end of its own.
    const std::string before = callers.Save();
    std::unique_ptr<DomNode> node = c.document_node ? callers.Root() : callers.Root()->FirstChild();
    adapter->WriteMetadata(plain, node.get());
    EXPECT_EQ(callers.Save(), c.written);
    adapter->RemoveMetadata(node.get());
    EXPECT_EQ(callers.Save(), before);
  }
  EXPECT_EQ(Saved(), "<KLIENCI><KLIENT/></KLIENCI>\r\n");
}

}  // namespace
}  // namespace framework::data
