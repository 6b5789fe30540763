// The XML dataset as a module library sees it: asked from the API object by IID, used through
// BSTRs, variants, IStreams and MSXML documents only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/api/aggreg_object.h"
#include "framework/api/com_support.h"
#include "framework/api/counted_object.h"
#include "framework/api/vq_api.h"
#include "framework/data/binary/dataset_factories.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/data/binary/ole_streams.h"
#include "framework/data/xml_dataset/testing/dataset_fixture.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/win32/win32_clock.h"

namespace framework::data::binary {
namespace {

// The declaration names the code page, so the reasons below are given as raw Windows-1250 bytes.
// In the first one the letter d is written \x64, because a plain d is a hex digit and would be
// read as part of \xB9.
constexpr char kSettingsDeclaration[] = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>";
// Windows-1250 "Błąd ceny" and "Zwrot – źle naliczony".
constexpr char kReason1250[] = "B\xB3\xB9\x64 ceny";
// Byte 0x96 is the en dash and 0x9F is ź. Each takes one byte here but several in UTF-8, so a save
// in the wrong encoding shows up in a byte comparison.
constexpr char kNewReason1250[] =
    "Zwrot \x96 \x9F"
    "le naliczony";
// Compared only as the start of the box text, which may go on with further detail.
constexpr char kDefaultSaveError[] = "Nie udał się zapis danych do pliku.";

// The reason is pasted in unescaped, so it must already be in Windows-1250 and hold no quote,
// ampersand or less-than sign. SettingsDocument("a") gives one USTAWIENIE record with
// PrzyczynaKorekty="a" and StandardZnakow="1".
std::string SettingsDocument(const std::string& reason) {
  return std::string(kSettingsDeclaration) + "\n<USTAWIENIA><USTAWIENIE PrzyczynaKorekty=\"" +
         reason + "\" StandardZnakow=\"1\"/></USTAWIENIA>\n";
}

// Attach takes over the returned BSTR, so it is freed here. Call this straight after the failing
// call and on the same thread, because the text belongs to the thread and a later call may replace
// it.
std::string ErrorText() { return Bstr::Attach(VqTakeErrorText()).ToUtf8(); }

// Gives each test its own API object with the dataset interfaces registered, fake message boxes
// that record what was shown, and a temporary folder. The helpers turn a failed HRESULT into an
// exception through CheckResult, so a broken setup step stops the test there instead of surfacing
// later as a wrong value.
class DatasetInterfacesTest : public ::testing::Test {
 protected:
  DatasetInterfacesTest() : scope_(VqApiSettings{&boxes_, &clock_}) {
    RegisterDatasetInterfaces(scope_.api());
  }

  // GetInterface hands out a plain IUnknown, so a second query fetches the typed pointer.
  // Interface must match iid or be IUnknown, which every COM interface begins with; nothing else
  // ties the two arguments together.
  template <class Interface>
  ComPtr<Interface> Get(const GUID& iid) {
    ComPtr<IUnknown> obj;
    CheckResult(scope_.api().GetInterface(iid, obj.Put()));
    return obj.As<Interface>(iid);
  }

  // The settings dataset over `adapter`, open.
  ComPtr<IVqVirtualDataset> SettingsDataset(IJkVirtualDataSetAdapter* adapter) {
    // Names, fields and adapter are set before Open, as the dataset's call order demands. Field
    // type 1 is a string, here 500 wide, and type 2 is a small integer, whose size is given as 0.
    ComPtr<IVqVirtualDataset> data_set = Get<IVqVirtualDataset>(IID_IVqVirtualDataset);
    CheckResult(data_set->SetElementName(Bstr("USTAWIENIE").get()));
    CheckResult(data_set->SetRootElementName(Bstr("USTAWIENIA").get()));
    CheckResult(data_set->AddField(Bstr("PrzyczynaKorekty").get(), 1, 500));
    CheckResult(data_set->AddField(Bstr("StandardZnakow").get(), 2, 0));
    CheckResult(data_set->SetAdapter(adapter));
    CheckResult(data_set->Open());
    return data_set;
  }

  // Reads the current record only, so the caller positions the dataset first.
  std::string Text(IVqVirtualDataset* data_set, const char* field) {
    Bstr text;
    CheckResult(data_set->GetFieldText(Bstr(field).get(), text.Put()));
    return text.ToUtf8();
  }

  // The API object is given the addresses of boxes_ and clock_, so both are declared before scope_
  // and outlive it.
  platform::FakeMessageBoxes boxes_;
  platform::Win32Clock clock_;
  ScopedVqAPI scope_;
  testing::TemporaryFolder folder_;
};

TEST_F(DatasetInterfacesTest, EachInterfaceIsMadeByItsIdentifierAndNamed) {
  // The IIDs are constants with static storage, so keeping references and pointers to them is
  // valid. The also list names further interfaces that the same object must answer.
  struct Case {
    const GUID& iid;
    const char* name;
    std::vector<const GUID*> also;
  };
  const Case cases[] = {
      {IID_IJkVirtualDataSetAdapter,
       "IJkVirtualDataSetAdapter",
       {&IID_IJkXMLMetadata, &IID_IJkXMLProcessor}},
      {IID_IJkXMLMetadata, "IJkXMLMetadata", {&IID_IJkVirtualDataSetAdapter}},
      {IID_IJkXMLProcessor, "IJkXMLProcessor", {&IID_IJkVirtualDataSetAdapter}},
      {IID_IVqVirtualDataset, "IVqVirtualDataset", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Held until the end of the pass on purpose: if it were released, the next object could be
    // created at the same address and the comparison of pointers would fail although the objects
    // differ.
    ComPtr<IUnknown> first = Get<IUnknown>(c.iid);
    ASSERT_TRUE(first);
    for (const GUID* other : c.also) EXPECT_TRUE(first.As<IUnknown>(*other));
    // Not a singleton: every request makes a new object.
    EXPECT_NE(Get<IUnknown>(c.iid).get(), first.get());
    Bstr name;
    CheckResult(scope_.api().GetInterfaceName(c.iid, name.Put()));
    EXPECT_EQ(name.ToUtf8(), c.name);
  }
}

TEST_F(DatasetInterfacesTest, PolishLettersCrossBothWaysAndTheCodePageStays) {
  // The file's name has Polish letters too: it crosses as a BSTR and reaches the system whole.
  const std::filesystem::path path = folder_.Path() / std::filesystem::path(u8"Księgowość.dat");
  // The same file spelt a second time: path serves the test's own file streams, while this string
  // becomes the BSTR given to the adapter.
  const std::string file = folder_.Path().string() + "\\Księgowość.dat";
  std::ofstream(path, std::ios::binary) << SettingsDocument(kReason1250);
  ComPtr<IJkVirtualDataSetAdapter> adapter =
      Get<IJkVirtualDataSetAdapter>(IID_IJkVirtualDataSetAdapter);
  // Starts at the opposite of the expected value, so a call that never writes it cannot pass.
  VqBool loaded = 0;
  CheckResult(adapter->LoadFromFile(Bstr(file).get(), &loaded));
  ASSERT_EQ(loaded, 1);
  ComPtr<IVqVirtualDataset> data_set = SettingsDataset(adapter.get());

  int32_t count = 0;
  CheckResult(data_set->GetRecordCount(&count));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(Text(data_set.get(), "PrzyczynaKorekty"), "Błąd ceny");
  VqVariant value = {};
  CheckResult(data_set->GetFieldValue(Bstr("StandardZnakow").get(), &value));
  // A small integer field reads as Integer, as its value type is.
  EXPECT_EQ(FromVqVariant(value), Variant::Integer(1));
  ClearVqVariant(value);

  // The new text reaches the adapter's document at Post. Saving before that would write the old
  // reason.
  CheckResult(data_set->Edit());
  CheckResult(
      data_set->SetFieldText(Bstr("PrzyczynaKorekty").get(), Bstr("Zwrot – źle naliczony").get()));
  CheckResult(data_set->Post());
  // The arguments after the name are silent, no error message of the caller's own, and no
  // indentation. Without indentation the saved layout can be compared with the original text,
  // where only the reason has changed.
  CheckResult(adapter->SaveToFile(Bstr(file).get(), 1, nullptr, 0));
  std::ifstream saved(path, std::ios::binary);
  EXPECT_EQ(testing::WithLineFeeds(std::string(std::istreambuf_iterator<char>(saved), {})),
            SettingsDocument(kNewReason1250));

  // The adapter answers for the dataset too, with the text as a BSTR.
  VqVariant read = {};
  // Index 0 is the first record. The variant was zero-initialised because the adapter leaves it as
  // passed when the row or field is not found.
  CheckResult(adapter->GetFieldValue(data_set.get(), Bstr("PrzyczynaKorekty").get(), 0, &read));
  EXPECT_EQ(FromVqVariant(read).text(), "Zwrot – źle naliczony");
  ClearVqVariant(read);
}

TEST_F(DatasetInterfacesTest, AFileThatDidNotLoadIsNeverSavedOver) {
  const std::string file = folder_.File("VenduTolmDOS.dat");
  // Cut off inside a start tag, so no parser can accept it as a document.
  const std::string broken = std::string(kSettingsDeclaration) + "\n<USTAWIENIA><USTAWIENIE";
  std::ofstream(file, std::ios::binary) << broken;
  ComPtr<IJkVirtualDataSetAdapter> adapter =
      Get<IJkVirtualDataSetAdapter>(IID_IJkVirtualDataSetAdapter);
  VqBool loaded = 1;
  CheckResult(adapter->LoadFromFile(Bstr(file).get(), &loaded));
  EXPECT_EQ(loaded, 0);
  // A failed load does not stop the dataset from opening and taking a record. The adapter
  // therefore has new data to save, and the refusal below comes from the failed load and not from
  // an empty dataset.
  ComPtr<IVqVirtualDataset> data_set = SettingsDataset(adapter.get());
  CheckResult(data_set->Append());
  CheckResult(data_set->SetFieldText(Bstr("PrzyczynaKorekty").get(), Bstr("nowa").get()));
  CheckResult(data_set->Post());

  // Silent: the save fails quietly.
  EXPECT_EQ(adapter->SaveToFile(Bstr(file).get(), 1, nullptr, 0), S_OK);
  EXPECT_EQ(testing::ReadFileBytes(file), broken);
  EXPECT_TRUE(boxes_.shown.empty());

  // Not silent: the user is told, and the caller gets a failure.
  EXPECT_TRUE(FAILED(adapter->SaveToFile(Bstr(file).get(), 0, nullptr, 0)));
  // The thread's error text says only that the operation was aborted; the explanation for the user
  // is in the message box.
  EXPECT_EQ(ErrorText(), "Operation aborted");
  EXPECT_EQ(testing::ReadFileBytes(file), broken);
  // Exactly one box after two attempts: the silent save added none.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.starts_with(kDefaultSaveError)) << boxes_.shown[0].text;
  EXPECT_EQ(boxes_.shown[0].caption, "Błąd");
}

TEST_F(DatasetInterfacesTest, StreamsAndDocumentsCrossAsSystemInterfaces) {
  ComPtr<IJkXMLProcessor> processor = Get<IJkXMLProcessor>(IID_IJkXMLProcessor);
  // Polish letters come from both sides, Ó from the stylesheet and żółw from the data. Text output
  // carries no XML declaration, so the result can be compared as a plain string.
  const std::string stylesheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"text\" encoding=\"UTF-8\"/>"
      "<xsl:template match=\"/\">Ó<xsl:value-of select=\"/a/@b\"/></xsl:template>"
      "</xsl:stylesheet>";
  VqBool result = 0;
  // The temporary stream lives until the end of the full expression, so it outlasts the call. That
  // is enough because the processor reads streams during the call and does not keep them.
  CheckResult(processor->LoadXMLFromStream(NewStreamWith("<a b=\"żółw\"/>").get(), &result));
  EXPECT_EQ(result, 1);
  CheckResult(processor->LoadTransformFromStream(NewStreamWith(stylesheet).get(), &result));
  EXPECT_EQ(result, 1);
  Bstr error;
  CheckResult(processor->Transform(error.Put(), &result));
  EXPECT_EQ(result, 1) << error.ToUtf8();
  ComPtr<IStream> output;
  CheckResult(processor->GetTransformResult(output.Put()));
  ASSERT_TRUE(output);
  // The template writes Ó and then the value of /a/@b, which is żółw, giving Óżółw. The stream
  // arrives at its start, so no seek is needed.
  EXPECT_EQ(ReadToEnd(output.get()), "Óżółw");

  // An object that is no DOM document is refused as the processor's own failure.
  CheckResult(processor->LoadXMLFromDOM(reinterpret_cast<IXMLDOMDocument*>(NewStreamWith("").get()),
                                        &result));
  // The refusal is in result alone. CheckResult passed, so the HRESULT was a success.
  EXPECT_EQ(result, 0);

  // A malformed file leaves its parse error behind (Wine's MSXML fails a malformed stream
  // without one).
  const std::string broken = folder_.File("uciety.xml");
  std::ofstream(broken, std::ios::binary) << "<a>";
  CheckResult(processor->LoadXMLFromFile(Bstr(broken).get(), &result));
  EXPECT_EQ(result, 0);
  ComPtr<IXMLDOMParseError> parse_error;
  CheckResult(processor->GetParseError(parse_error.Put()));
  ASSERT_TRUE(parse_error);
  long code = 0;
  ASSERT_EQ(parse_error->get_errorCode(&code), S_OK);
  EXPECT_NE(code, 0);
  Bstr reason;
  ASSERT_EQ(parse_error->get_reason(reason.Put()), S_OK);
  EXPECT_FALSE(reason.ToUtf8().empty());
  // MSXML's own object, the same one on every request, kept over a later success.
  CheckResult(processor->LoadXMLFromStream(NewStreamWith("<a/>").get(), &result));
  EXPECT_EQ(result, 1);
  ComPtr<IXMLDOMParseError> again;
  CheckResult(processor->GetParseError(again.Put()));
  // The first pointer is still held here, so equal addresses really mean the same object and not a
  // reused one.
  EXPECT_EQ(again.get(), parse_error.get());
}

// A document of the caller's own, made as a module makes one.
ComPtr<IXMLDOMDocument> CallersDocument(const char* text) {
  // CoCreateInstance needs COM initialised on the calling thread. The test calls this while it
  // holds an adapter, whose factory keeps a COM apartment.
  CLSID class_id = {};
  CheckResult(CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &class_id));
  ComPtr<IXMLDOMDocument> document;
  CheckResult(CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(document.Put())));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // An empty string is not well-formed XML, so for it the document stays as created, with no root
  // element.
  if (*text != '\0') CheckResult(document->loadXML(Bstr(text).get(), &loaded));
  return document;
}

// The document's text without the line breaks and indentation Wine's MSXML adds to it.
std::string XmlOf(IXMLDOMDocument* document) {
  Bstr xml;
  CheckResult(document->get_xml(xml.Put()));
  std::string text = xml.ToUtf8();
  // Spaces are kept, so expected texts must match them exactly and must not contain tabs or line
  // breaks themselves.
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
  return text;
}

TEST_F(DatasetInterfacesTest, MetadataGoesUnderANodeOfTheCallersDocument) {
  // The entries follow the AddField calls in SettingsDataset: width 500 for the string and 0 for
  // the number. The small integer is written under the type name Integer.
  const std::string settings_metadata =
      "<METADANE><USTAWIENIA>"
      "<POLE NAZWA=\"PrzyczynaKorekty\" TYP=\"String\" SZEROKOŚĆ=\"500\" OPIS=\"\" "
      "WYMAGANE=\"Nie\"/>"
      "<POLE NAZWA=\"StandardZnakow\" TYP=\"Integer\" SZEROKOŚĆ=\"0\" OPIS=\"\" "
      "WYMAGANE=\"Nie\"/>"
      "</USTAWIENIA></METADANE>";
  struct Case {
    const char* name;
    const char* document;
    bool document_node;  // the document itself, else its document element
    std::string written;
  };
  // With an element as parent, the metadata goes in as its first child, ahead of INNE. With the
  // empty document as parent, METADANE itself becomes the root.
  const Case cases[] = {
      {"an element", "<OPIS><INNE/></OPIS>", false,
       "<OPIS>" + settings_metadata + "<INNE/></OPIS>"},
      {"an empty document", "", true, settings_metadata},
  };
  ComPtr<IJkVirtualDataSetAdapter> adapter =
      Get<IJkVirtualDataSetAdapter>(IID_IJkVirtualDataSetAdapter);
  // The loaded flag may be null when the caller does not need it.
  CheckResult(adapter->LoadFromStream(NewStreamWith(SettingsDocument("a")).get(), nullptr));
  ComPtr<IVqVirtualDataset> data_set = SettingsDataset(adapter.get());
  ComPtr<IJkXMLMetadata> metadata = adapter.As<IJkXMLMetadata>(IID_IJkXMLMetadata);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IXMLDOMDocument> document = CallersDocument(c.document);
    ComPtr<IXMLDOMNode> node;
    if (c.document_node) {
      node = document.As<IXMLDOMNode>(IID_IXMLDOMNode);
    } else {
      ComPtr<IXMLDOMElement> element;
      CheckResult(document->get_documentElement(element.Put()));
      node = element.As<IXMLDOMNode>(IID_IXMLDOMNode);
    }
    CheckResult(metadata->WriteMetadata(data_set.get(), node.get()));
    EXPECT_EQ(XmlOf(document.get()), c.written);
    // Removal must undo the write completely: the first case returns to its original text and the
    // second to a document with no content.
    CheckResult(metadata->RemoveMetadata(node.get()));
    EXPECT_EQ(XmlOf(document.get()), c.document);
  }
  // The data document was not touched.
  ComPtr<IStream> saved = NewStreamWith("");
  CheckResult(adapter->SaveToStream(saved.get()));
  LARGE_INTEGER start = {};
  // SaveToStream leaves the position after the written bytes and ReadToEnd starts from the current
  // one. Without this rewind the text would be empty and the search below would pass without
  // checking anything.
  CheckResult(saved->Seek(start, STREAM_SEEK_SET, nullptr));
  EXPECT_EQ(ReadToEnd(saved.get()).find("METADANE"), std::string::npos);

  // An object that is no node is refused with a text.
  EXPECT_TRUE(
      FAILED(metadata->RemoveMetadata(reinterpret_cast<IXMLDOMNode*>(NewStreamWith("").get()))));
  EXPECT_EQ(ErrorText(), "Interface not supported: not a DOM node");
}

TEST_F(DatasetInterfacesTest, ADatasetOfAnotherModuleIsRefusedWithAText) {
  ComPtr<IJkVirtualDataSetAdapter> adapter =
      Get<IJkVirtualDataSetAdapter>(IID_IJkVirtualDataSetAdapter);
  int32_t count = 0;
  // Null is the case tried here: it is answered with a failure and the text for a foreign dataset.
  EXPECT_TRUE(FAILED(adapter->GetRecordCount(nullptr, &count)));
  EXPECT_EQ(ErrorText(), "The dataset was not made by this program");
}

// A module's own adapter: two rows whose one field reads "wiersz <index>"; posts are counted.
class RowsOfAnotherModule final
    : public VqCountedObject<IJkVirtualDataSetAdapter, IID_IJkVirtualDataSetAdapter> {
 public:
  // The failure is deliberate: the test's last step relies on it to see an adapter's error come
  // back through Delete.
  HRESULT VQ_STDCALL DeleteRecord(IVqVirtualDataset*, int32_t) override { return E_NOTIMPL; }
  HRESULT VQ_STDCALL GetFieldValue(IVqVirtualDataset* data_set, BSTR, int32_t index,
                                   VqVariant* value) override {
    // Recorded without taking a reference, so these pointers are for comparing only and must not
    // be called through once the dataset is gone.
    data_sets_seen.push_back(data_set);
    // Frees whatever the caller's variant held, such as a BSTR, before it is overwritten.
    ClearVqVariant(*value);
    *value = ToVqVariant(Variant::OleStr("wiersz " + std::to_string(index)));
    return S_OK;
  }
  HRESULT VQ_STDCALL GetRecordCount(IVqVirtualDataset*, int32_t* count) override {
    *count = 2;
    return S_OK;
  }
  HRESULT VQ_STDCALL LoadFromFile(BSTR, VqBool*) override { return E_NOTIMPL; }
  HRESULT VQ_STDCALL LoadFromStream(IStream*, VqBool*) override { return E_NOTIMPL; }
  // Only notes the index and stores no data, so the rows keep reading as before.
  HRESULT VQ_STDCALL PostData(IVqVirtualDataset*, int32_t index) override {
    posted.push_back(index);
    return S_OK;
  }
  HRESULT VQ_STDCALL SaveToFile(BSTR, VqBool, BSTR, VqBool) override { return E_NOTIMPL; }
  HRESULT VQ_STDCALL SaveToStream(IStream*) override { return E_NOTIMPL; }

  std::vector<IVqVirtualDataset*> data_sets_seen;
  std::vector<int32_t> posted;
};

TEST_F(DatasetInterfacesTest, ADatasetUsesAnAdapterOfAnotherModuleThroughItsInterface) {
  // Kept as the concrete class, so the test can look at the recorded calls; the dataset sees only
  // the interface.
  ComPtr<RowsOfAnotherModule> rows = MakeVqObject<RowsOfAnotherModule>();
  ComPtr<IVqVirtualDataset> data_set = Get<IVqVirtualDataset>(IID_IVqVirtualDataset);
  // Type 18 is a wide string, here 40 wide.
  CheckResult(data_set->AddField(Bstr("Nazwa").get(), 18, 40));
  CheckResult(data_set->SetAdapter(rows.get()));
  CheckResult(data_set->Open());
  int32_t count = 0;
  CheckResult(data_set->GetRecordCount(&count));
  EXPECT_EQ(count, 2);
  // Moves from record 0 to record 1, which is why the text read next is "wiersz 1" and the later
  // post carries index 1.
  CheckResult(data_set->Next());
  EXPECT_EQ(Text(data_set.get(), "Nazwa"), "wiersz 1");
  // A fatal check, because back() on an empty vector is undefined.
  ASSERT_FALSE(rows->data_sets_seen.empty());
  EXPECT_EQ(rows->data_sets_seen.back(), data_set.get());
  CheckResult(data_set->Edit());
  CheckResult(data_set->SetFieldText(Bstr("Nazwa").get(), Bstr("zmieniony").get()));
  CheckResult(data_set->Post());
  EXPECT_EQ(rows->posted, std::vector<int32_t>{1});
  // The module's failure comes back as the dataset's.
  EXPECT_TRUE(FAILED(data_set->Delete()));
}

}  // namespace
}  // namespace framework::data::binary
