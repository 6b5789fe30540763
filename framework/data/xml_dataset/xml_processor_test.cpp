// The adapter's XML processor on the fake document: slots, results and the journal.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "framework/data/dataset/date_text.h"
#include "framework/data/xml_dataset/testing/dataset_fixture.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::data {
namespace {

using testing::FakeDomDocument;
using testing::TemporaryFolder;

// The one record has an empty SALDO, so the results compared below also show an attribute without
// a value coming through a save unchanged.
constexpr char kCustomers[] = "<KLIENCI><KLIENT NAZWISKO=\"Nowak\" ID=\"2\" SALDO=\"\"/></KLIENCI>";
constexpr char kStylesheet[] = "<stylesheet/>";

// The fake transformation's result: the source as the fake document saves it.
std::string Result(const std::string& source) { return source + "\r\n"; }

// Binary mode keeps each "\r\n" as written, so the journal and the saved results can be compared
// byte for byte. A file that does not exist reads as an empty string.
std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before the adapter or ReadFile opens the file.
void WriteFile(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A null stream gives "(none)", so a result that is missing fails the comparison with a readable
// text and is not mistaken for an empty one.
std::string ReadAll(std::istream* stream) {
  return stream ? std::string(std::istreambuf_iterator<char>(*stream), {}) : "(none)";
}

// The adapter with a clock fixed at 2024-03-01 13:05:00.
class XmlProcessorTest : public ::testing::Test {
 protected:
  XmlProcessorTest() {
    XmlAdapterHost host;
    host.show_message = [this](const std::string& text, const std::string&) {
      messages.push_back(text);
    };
    host.debug_log = [this](const std::string& line) { log.push_back(line); };
    // With the clock fixed, each journal block carries the same 13:05:00 and whole journals can be
    // compared as text.
    host.now = [] { return EncodeDateTime(2024, 3, 1, 13, 5, 0); };
    adapter = std::make_shared<TJkXMLVirtualDataSetAdapter>(factory, std::move(host));
    std::istringstream data(kCustomers);
    adapter->LoadFromStream(data);
  }

  // Fills the slot's own stylesheet document. A transformation uses the stylesheet up, so a test
  // calls this again before the next Transform.
  bool LoadStylesheet() {
    std::istringstream stream(kStylesheet);
    return adapter->LoadTransformFromStream(stream);
  }
  // The document is made outside the factory, so it does not shift the indexes in
  // `factory.documents`, and the test keeps a reference through which it can check the document
  // after the adapter has used it.
  std::shared_ptr<FakeDomDocument> Document(const std::string& text) {
    auto document = std::make_shared<FakeDomDocument>();
    document->LoadBytes(text);
    return document;
  }
  // Index 2 is the third document the factory made, so this relies on the order in which the
  // fixture's adapter creates its documents. It changes if the adapter makes them in another
  // order.
  FakeDomDocument& OwnStylesheet() { return *factory.documents[2]; }

  TemporaryFolder folder;
  testing::FakeDomFactory factory;
  std::vector<std::string> messages;
  std::vector<std::string> log;
  // Declared last so that it is destroyed first: the host's callbacks write to `messages` and
  // `log`, which must outlive it, as must the factory and the folder holding an open journal.
  std::shared_ptr<TJkXMLVirtualDataSetAdapter> adapter;
};

TEST_F(XmlProcessorTest, JournalBlocksAreAppendedWithTheirPolishLines) {
  std::string journal = folder.File("dziennik.txt");
  WriteFile(journal, "earlier run\r\n");
  ASSERT_TRUE(adapter->OpenJournal(journal));
  // The root element is never closed, which is what makes the parse fail and fills the error read
  // below.
  std::istringstream broken("<KLIENCI>");
  EXPECT_FALSE(adapter->LoadXMLFromStream(broken));
  EXPECT_FALSE(adapter->LoadXMLFromFile(folder.File("brak.xml")));
  EXPECT_FALSE(adapter->LoadTransformFromFile(folder.File("brak.xsl")));
  EXPECT_TRUE(LoadStylesheet());
  // No XML source has been loaded successfully, so the adapter hands over its own data document.
  // That load has a block of its own, nested in the transformation's block.
  EXPECT_TRUE(adapter->Transform(nullptr));
  // The expected text ends with the transformation's block, so this line must not reach the file:
  // the journal ends with the transformation.
  adapter->WriteJournal("after the transformation");
  // Read after the later operations, yet it still describes the broken stream: neither the missing
  // files nor the successful loads replace the last parse error.
  const DomParseError& error = *adapter->GetParseError();
  // The earlier text stays in front because the journal is appended to. A missing XML file is
  // named by its full path in the message, a missing stylesheet by its bare name.
  std::string expected =
      "earlier run\r\n \r\n[ DZIENNIK: 2024-03-01 13:05:00 ]\r\n"
      "OPERACJA ŁADOWANIA DOKUMENTU XML ZE STRUMIENIA\r\n<\r\n13:05:00\r\n"
      "Wystąpił błąd w czasie analizy dokumentu\r\nBłąd parsowania\r\n<\r\n"
      "Kod błędu (Error code): " +
      std::to_string(error.error_code) + "\r\nUrl: \r\nPowód (Reason): " + error.reason +
      "\r\nKod źródłowy (Source text): \r\nLinia (Line): " + std::to_string(error.line) +
      "; pozycja w linii (line position): " + std::to_string(error.line_position) +
      ", pozycja w pliku (file position): 0\r\n>\r\nKONIEC ŁADOWANIA\r\n13:05:00\r\n>\r\n"
      "OPERACJA ŁADOWANIA DOKUMENTU XML Z PLIKU (" +
      folder.File("brak.xml") + ")\r\n<\r\n13:05:00\r\nPlik " + folder.File("brak.xml") +
      " nie istnieje\r\nKONIEC ŁADOWANIA\r\n13:05:00\r\n>\r\n"
      "OPERACJA ŁADOWANIA TRANSFORMATY XSL(T) Z PLIKU (" +
      folder.File("brak.xsl") +
      ")\r\n<\r\n13:05:00\r\nPlik brak.xsl nie istnieje\r\nKONIEC ŁADOWANIA\r\n13:05:00\r\n>\r\n"
      "OPERACJA ŁADOWANIA DOKUMENTU XSL ZE STRUMIENIA\r\n<\r\n13:05:00\r\n"
      "Transformata została poprawnie załadowana\r\nKONIEC ŁADOWANIA\r\n13:05:00\r\n>\r\n"
      "OPERACJA PRZEKSZTAŁCANIA (zadanego dokumentu XML wg przekazanej transformaty XSL(T))."
      "\r\n<\r\n13:05:00\r\n"
      "OPERACJA ŁADOWANIA DOKUMENTU XML DOM Z MSXML\r\n<\r\n13:05:00\r\n"
      "Dokument XML został załadowany bez błędów\r\nKONIEC ŁADOWANIA\r\n13:05:00\r\n>\r\n"
      "Przekształcenie wykonało się bez błędów.\r\nKONIEC PRZEKSZTAŁCANIA\r\n13:05:00\r\n>\r\n";
  EXPECT_EQ(ReadFile(journal), expected);
}

TEST_F(XmlProcessorTest, JournalThatCannotBeOpenedIsReportedAndNothingIsWritten) {
  // The folder "brak" does not exist, so the file cannot be created; the last check makes sure
  // that the attempt did not create the folder either.
  EXPECT_FALSE(adapter->OpenJournal(folder.File("brak/dziennik.txt")));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("brak"), std::string::npos) << log.back();
  // Everything works the same without a journal.
  EXPECT_TRUE(LoadStylesheet());
  EXPECT_TRUE(adapter->Transform(nullptr));
  EXPECT_EQ(ReadAll(adapter->GetTransformResult()), Result(kCustomers));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "brak"));
}

TEST_F(XmlProcessorTest, JournalIsWrittenThroughTheHostsEncoding) {
  XmlAdapterHost host;
  // The brackets show what the encoder receives: one line without its line end, which is added
  // after encoding. A line end passed through it would stand inside the brackets.
  host.journal_encoding = [](std::string_view line) { return "[" + std::string(line) + "]"; };
  TJkXMLVirtualDataSetAdapter encoded(factory, std::move(host));
  ASSERT_TRUE(encoded.OpenJournal(folder.File("j.txt")));
  encoded.WriteJournal("Łódź");
  // This host sets no clock, so only the end is compared; the first "]\r\n" closes the line
  // before. The journal is still open here, so a written line must already be readable in the
  // file.
  EXPECT_TRUE(ReadFile(folder.File("j.txt")).ends_with("]\r\n[Łódź]\r\n"));
}

TEST_F(XmlProcessorTest, TransformingLeavesTheDataAndHandedInDocumentsWhole) {
  EXPECT_TRUE(LoadStylesheet());
  EXPECT_TRUE(adapter->Transform(nullptr));
  EXPECT_EQ(ReadAll(adapter->GetTransformResult()), Result(kCustomers));
  EXPECT_EQ(adapter->DataDocument().Save(), Result(kCustomers));

  auto source = Document("<A/>");
  auto stylesheet = Document(kStylesheet);
  // From here the handed-in document is the source in place of the adapter's data, as the
  // different result shows.
  EXPECT_TRUE(adapter->LoadXMLFromDOM(source));
  EXPECT_TRUE(adapter->LoadTransformFromDOM(stylesheet));
  EXPECT_TRUE(adapter->Transform(nullptr));
  EXPECT_EQ(ReadAll(adapter->GetTransformResult()), Result("<A/>"));
  // The transformation empties its slots, but documents that came from outside belong to the
  // caller and must keep their content.
  EXPECT_EQ(source->Save(), Result("<A/>"));
  EXPECT_EQ(stylesheet->Save(), Result(kStylesheet));

  // A load after a handed-in document goes into the slot's own document.
  EXPECT_TRUE(adapter->LoadXMLFromDOM(source));
  std::istringstream broken("<B>");
  EXPECT_FALSE(adapter->LoadXMLFromStream(broken));
  // Had the broken load or Clear worked on the handed-in document itself, the source would no
  // longer save as "<A/>".
  adapter->Clear();
  EXPECT_EQ(source->Save(), Result("<A/>"));
  EXPECT_FALSE(adapter->LoadXMLFromDOM(nullptr));
}

TEST_F(XmlProcessorTest, FailedTransformationLeavesNoEarlierResult) {
  EXPECT_TRUE(LoadStylesheet());
  EXPECT_TRUE(adapter->Transform(nullptr));
  ASSERT_NE(adapter->GetTransformResult(), nullptr);
  // The stylesheet went with the transformation: the second one needs it again.
  std::string error_text = "untouched";
  // Without a stylesheet the call fails before any document transforms, so there is no error text
  // to pass on and the string keeps its value. The first result is dropped all the same.
  EXPECT_FALSE(adapter->Transform(&error_text));
  EXPECT_EQ(error_text, "untouched");
  EXPECT_EQ(adapter->GetTransformResult(), nullptr);
  std::ostringstream out;
  EXPECT_FALSE(adapter->SaveTransformResultToStream(out));
  EXPECT_TRUE(out.str().empty());

  EXPECT_TRUE(LoadStylesheet());
  // Set after loading, on the document that holds the stylesheet. This failure comes from the
  // transformation itself, so here the error text is filled in.
  OwnStylesheet().fail_transforms = true;
  EXPECT_FALSE(adapter->Transform(&error_text));
  EXPECT_EQ(error_text, "Transformation failed");
  EXPECT_EQ(adapter->GetTransformResult(), nullptr);
}

// A save of the result after a failed transformation writes nothing over the target, and says
// so in the journal and in its result; through the save option too.
TEST_F(XmlProcessorTest, FailedTransformationsResultIsNeverSaved) {
  const std::string target = folder.File("wynik.xml");
  EXPECT_TRUE(LoadStylesheet());
  OwnStylesheet().fail_transforms = true;
  EXPECT_FALSE(adapter->Transform(nullptr));
  // The target gets its content after the failure, so "old" can only survive if the saves below
  // never open the file for writing.
  WriteFile(target, "old");
  const std::string journal = folder.File("dziennik.txt");
  ASSERT_TRUE(adapter->OpenJournal(journal));
  EXPECT_FALSE(adapter->SaveTransformResultToFile(target));
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_TRUE(ReadFile(journal).ends_with("OPERACJA - ZAPIS WYNIKU TRANSFORMACJI DO PLIKU " +
                                          target +
                                          "\r\n<\r\n13:05:00\r\n"
                                          "Transformacja nie została wykonana\r\n"
                                          "KONIEC ZAPISU\r\n13:05:00\r\n>\r\n"))
      << ReadFile(journal);

  adapter->SetSaveOption(TJkSaveOption::jsoTransformResult);
  // The failure reaches the user as one message, and EAbort then ends the save without a text of
  // its own to show.
  EXPECT_THROW(adapter->SaveToFile(target, false, "", false), EAbort);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(ReadFile(target), "old");
  // With the second argument true the same failure raises nothing, but no file may appear.
  adapter->SaveToFile(folder.File("nowy.xml"), true, "", false);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "nowy.xml"));
}

TEST_F(XmlProcessorTest, ResultIsReadFromItsStartEveryTime) {
  EXPECT_TRUE(LoadStylesheet());
  EXPECT_TRUE(adapter->Transform(nullptr));
  EXPECT_EQ(ReadAll(adapter->GetTransformResult()), Result(kCustomers));
  // The first read left the stream at its end, so the second is only complete because
  // GetTransformResult goes back to the start. The save below relies on the same.
  EXPECT_EQ(ReadAll(adapter->GetTransformResult()), Result(kCustomers));
  std::ostringstream out;
  EXPECT_TRUE(adapter->SaveTransformResultToStream(out));
  EXPECT_EQ(out.str(), Result(kCustomers));
}

TEST_F(XmlProcessorTest, Validation) {
  std::string schema = folder.File("schemat.xsd");
  WriteFile(schema, "<schema/>");
  std::string not_schema = folder.File("inny.xml");
  WriteFile(not_schema, "<inny/>");
  EXPECT_TRUE(adapter->Validate());  // no schema: taken as valid
  EXPECT_FALSE(adapter->LoadSchemaFromFile(not_schema));
  EXPECT_FALSE(adapter->LoadSchemaFromFile(folder.File("brak.xsd")));
  // Neither refused file counts as a schema, so validation still has nothing to check against.
  EXPECT_TRUE(adapter->Validate());
  ASSERT_TRUE(adapter->LoadSchemaFromFile(schema));
  // Unlike Transform, validation does not fall back on the adapter's data: with a schema set, a
  // source must have been loaded.
  EXPECT_FALSE(adapter->Validate());  // no source

  auto valid = Document("<A/>");
  auto invalid = Document("<B/>");
  // The fake does not check anything against the schema; it reports the error planted here.
  invalid->validation_error =
      DomParseError{-1072897500, "B is not allowed", "", 1, 4, "<B/>", 4, nullptr};
  EXPECT_TRUE(adapter->LoadXMLFromDOM(valid));
  EXPECT_TRUE(adapter->Validate());
  EXPECT_TRUE(valid->validate_on_parse);
  EXPECT_EQ(valid->validated_with, factory.last_schema_cache);
  // Neither the refused schema files nor a successful validation leaves a parse error behind.
  EXPECT_FALSE(adapter->GetParseError().has_value());
  EXPECT_TRUE(adapter->LoadXMLFromDOM(invalid));
  EXPECT_FALSE(adapter->Validate());
  EXPECT_EQ(adapter->GetParseError()->reason, "B is not allowed");
  // A later success keeps the last error.
  EXPECT_TRUE(adapter->LoadXMLFromDOM(valid));
  EXPECT_TRUE(adapter->Validate());
  EXPECT_EQ(adapter->GetParseError()->reason, "B is not allowed");
  adapter->Clear();
  // The cache object outlives the call through the factory, so Clear has to empty it and not
  // merely let go of it.
  EXPECT_TRUE(factory.last_schema_cache->schemas.empty());
}

TEST_F(XmlProcessorTest, SaveOptionsWriteTheTransformation) {
  std::string target = folder.File("wynik.xml");
  adapter->SetSaveOption(TJkSaveOption::jsoTransform);
  EXPECT_TRUE(LoadStylesheet());
  // With this option the save runs the transformation itself, which is why no Transform call comes
  // first. It also uses up the stylesheet, so the later save with the same option fails.
  adapter->SaveToFile(target, false, "", false);
  EXPECT_EQ(ReadFile(target), Result(kCustomers));

  adapter->SetSaveOption(TJkSaveOption::jsoTransformResult);
  std::ostringstream out;
  adapter->SaveToStream(out);
  EXPECT_EQ(out.str(), Result(kCustomers));
  WriteFile(target, "old");
  adapter->SaveToFile(folder.File("drugi.xml"), false, "", false);
  EXPECT_EQ(ReadFile(folder.File("drugi.xml")), Result(kCustomers));

  // No stylesheet: the transformation fails, and so does the save.
  adapter->SetSaveOption(TJkSaveOption::jsoTransform);
  EXPECT_THROW(adapter->SaveToFile(target, false, "", false), EAbort);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(ReadFile(target), "old");
  adapter->SetSaveOption(TJkSaveOption::jsoTransformResult);
  // The failed transformation has also dropped the earlier result. Saving to a stream raises the
  // error itself, where saving to a file shows a message and raises EAbort.
  EXPECT_THROW(adapter->SaveToStream(out), EDomError);
}

}  // namespace
}  // namespace framework::data
