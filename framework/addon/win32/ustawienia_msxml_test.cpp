// The settings data module on the real MSXML 6 document: a Windows-1250 settings file with
// Polish letters read, edited and saved byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/addon/ustawienia.h"
#include "framework/data/xml_dataset/testing/dataset_fixture.h"
#include "framework/data/xml_dataset/win32/msxml_dom.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::addon {
namespace {

// The declaration names the code page in which the byte strings below are written.
constexpr char kSettingsDeclaration[] = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>";

// Windows-1250 "C:\Księgowość\Żółw" and "Błąd ceny" / "Zwrot – źle naliczony".
constexpr char kFolder1250[] = "C:\\Ksi\xEAgowo\x9C\xE6\\\xAF\xF3\xB3w";
// The d is written as \x64 because a hex escape takes in every hex digit that follows: "\xB9d"
// would be read as one character.
constexpr char kReason1250[] = "B\xB3\xB9\x64 ceny";
constexpr char kNewReason1250[] =
    "Zwrot \x96 \x9F"
    "le naliczony";

// Builds both the input file and the expected result. Only the reason and the test-server flag
// vary, so the comparison also proves that the folder, the other flags and the declaration survive
// the save.
std::string SettingsDocument(const std::string& reason, const char* test_server) {
  return std::string(kSettingsDeclaration) + "\n<USTAWIENIA><USTAWIENIE Folder=\"" + kFolder1250 +
         "\" CzySerwerTestowy=\"" + test_server + "\" StandardZnakow=\"1\" PrzyczynaKorekty=\"" +
         reason + "\" WylaczKomunikatUPO=\"False\" PominORD_ZU=\"True\"/></USTAWIENIA>\n";
}

// Joins the settings module to the MSXML document through a real adapter and collects the
// adapter's messages in place of showing them.
class UstawieniaMsxmlTest : public ::testing::Test {
 protected:
  UstawieniaMsxmlTest() : factory_(data::CreateMsxmlDomFactory()) {
    data::XmlAdapterHost host;
    // The lambda writes to messages_, which is declared before adapter_ and so outlives it.
    host.show_message = [this](const std::string& text, const std::string&) {
      messages_.push_back(text);
    };
    adapter_ = std::make_shared<data::TJkXMLVirtualDataSetAdapter>(*factory_, std::move(host));
    settings_ = std::make_unique<TUstawienia>(adapter_);
  }
  // The settings go first, then the adapter, and the factory last, whatever order the members are
  // declared in.
  ~UstawieniaMsxmlTest() override {
    settings_.reset();
    adapter_.reset();
  }

  data::testing::TemporaryFolder folder_;
  std::unique_ptr<data::DomFactory> factory_;
  std::vector<std::string> messages_;
  std::shared_ptr<data::TJkXMLVirtualDataSetAdapter> adapter_;
  std::unique_ptr<TUstawienia> settings_;
};

TEST_F(UstawieniaMsxmlTest, EditsTheRecordAndKeepsTheCodePage) {
  const std::string file = folder_.File("VenduTolmDOS.dat");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded. Binary mode keeps the line feeds as they are.
  std::ofstream(file, std::ios::binary) << SettingsDocument(kReason1250, "False");
  ASSERT_TRUE(adapter_->LoadFromFile(file));
  data::TVqVirtualDataset& data_set = settings_->dstUstawienia;
  data_set.Open();
  ASSERT_EQ(data_set.RecordCount(), 1);
  // The Windows-1250 bytes of the file are read back as UTF-8 text.
  EXPECT_EQ(data_set.FieldByName("Folder").AsString(), "C:\\Księgowość\\Żółw");
  EXPECT_EQ(data_set.FieldByName("PrzyczynaKorekty").AsString(), "Błąd ceny");
  EXPECT_EQ(data_set.FieldByName("PominORD_ZU").Value(), Variant::Boolean(true));

  data_set.Edit();
  data_set.FieldByName("PrzyczynaKorekty").SetAsString("Zwrot – źle naliczony");
  data_set.FieldByName("CzySerwerTestowy").SetValue(Variant::Boolean(true));
  data_set.Post();
  adapter_->SaveToFile(file, true, "", false);

  // Compares bytes, not decoded text: the new reason, dash included, must be stored in
  // Windows-1250 again.
  EXPECT_EQ(data::testing::WithLineFeeds(data::testing::ReadFileBytes(file)),
            SettingsDocument(kNewReason1250, "True"));
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace framework::addon
