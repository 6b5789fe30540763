// The add-on's units as a module library sees them: asked from the API object by IID, used
// through BSTRs and the XML dataset's interfaces only. The machine is faked but for the
// settings document, which MSXML reads and writes in a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/addon/binary/addon_factories.h"
#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/fixed_texts.h"
#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"
#include "framework/api/vq_api.h"
#include "framework/data/xml_dataset/testing/dataset_fixture.h"
#include "platform/fake/fake_locale.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_shell_folders.h"
#include "platform/fake/fake_wide_files.h"
#include "platform/win32/win32_clock.h"
#include "unicode/utf8.h"

namespace framework::addon::binary {
namespace {

// The documents folder that all users share, made by the shell when missing.
constexpr int kCommonDocumentsCreated = 0x802E;

// The error text is handed out as a BSTR that the receiver owns; Attach adopts it, so it is freed
// once the UTF-8 copy is made.
std::string ErrorText() { return Bstr::Attach(VqTakeErrorText()).ToUtf8(); }

// Gives the API object's units a faked machine whose documents folder is a real temporary one.
// Since scope_ is declared last it is destroyed first, while the services, the fakes and the work
// buffer still exist.
class AddonInterfacesTest : public ::testing::Test {
 protected:
  // boxes_ and clock_ can be passed to scope_ here because they are declared, and so constructed,
  // before it. The services follow in the body, before a test asks for a unit that needs them.
  AddonInterfacesTest() : scope_(VqApiSettings{&boxes_, &clock_}) {
    // The key is 0x8000 | 0x002E = 0x802E, the value that TAppSettings asks the shell for.
    shell_folders_.wide_folders[kCommonDocumentsCreated] =
        unicode::Utf8ToUtf16(folder_.Path().string());
    files_.volumes[u"C:\\"] = {u"Dysk ł", 0x1234ABCD, 255, 0x00070006, u"NTFS"};
    FrameworkServices machine;
    machine.locale = &locale_;
    machine.shell_folders = &shell_folders_;
    machine.files = &files_;
    machine.work_buffer = work_buffer_.bytes();
    services_.emplace(machine);
    RegisterAddonInterfaces(scope_.api());
  }

  // The API object hands out a plain IUnknown, which is then asked for the interface under the
  // same IID. This goes through the unit's OwnInterface as well as its factory, and a failing
  // GetInterface ends the test through CheckResult.
  template <class Interface>
  ComPtr<Interface> Get(const GUID& iid) {
    ComPtr<IUnknown> obj;
    CheckResult(scope_.api().GetInterface(iid, obj.Put()));
    return obj.As<Interface>(iid);
  }

  std::string DataFolder() { return folder_.Path().string() + "\\Vendula dla TolmDOS\\Dane"; }

  platform::FakeMessageBoxes boxes_;
  platform::Win32Clock clock_;
  platform::FakeLocale locale_;
  platform::FakeShellFolders shell_folders_;
  platform::FakeWideFiles files_;
  WorkBuffer work_buffer_;
  data::testing::TemporaryFolder folder_;
  std::optional<ScopedFrameworkServices> services_;
  ScopedVqAPI scope_;
};

TEST_F(AddonInterfacesTest, EachUnitIsMadeByItsIdentifierAndNamed) {
  // The pairs hold references to the IID constants, which live as long as the program, so nothing
  // dangles.
  const std::pair<const GUID&, const char*> cases[] = {
      {IID_IVqAppSettings, "IVqAppSettings"},
      {IID_IVqVolumeInfo, "IVqVolumeInfo"},
      {IID_IVqAddonConstants, "IVqAddonConstants"},
      {IID_IVqConstraintMessages, "IVqConstraintMessages"},
      {IID_IVqUstawienia, "IVqUstawienia"},
  };
  for (const auto& [iid, name] : cases) {
    SCOPED_TRACE(name);
    // Held as IUnknown, but still asked for under the unit's own IID, so one type serves all five
    // rows.
    EXPECT_TRUE(Get<IUnknown>(iid));
    Bstr registered;
    scope_.api().GetInterfaceName(iid, registered.Put());
    EXPECT_EQ(registered.ToUtf8(), name);
  }
}

TEST_F(AddonInterfacesTest, FoldersAndVolumes) {
  ComPtr<IVqAppSettings> settings = Get<IVqAppSettings>(IID_IVqAppSettings);
  Bstr templates;
  CheckResult(settings->GetTemplatesFolder(templates.Put()));
  EXPECT_EQ(templates.ToUtf8(), folder_.Path().string() + "\\Vendula dla TolmDOS\\Wzorce");
  // The templates folder is asked for first because it makes nothing; after GetDataFileName the
  // set would no longer be empty.
  EXPECT_TRUE(files_.folders.empty());
  Bstr data_file;
  CheckResult(settings->GetDataFileName(data_file.Put()));
  EXPECT_EQ(data_file.ToUtf8(), DataFolder() + "\\VenduTolmDOS.dat");
  EXPECT_TRUE(files_.folders.contains(unicode::Utf8ToUtf16(DataFolder())));

  ComPtr<IVqVolumeInfo> volumes = Get<IVqVolumeInfo>(IID_IVqVolumeInfo);
  TVqVolumeInfo c{};
  CheckResult(volumes->GetVolumeInfo(L'C', &c));
  EXPECT_EQ(Bstr::BstrToUtf8(c.VolumeName), "Dysk ł");
  EXPECT_EQ(c.SerialNumber, 0x1234ABCDu);
  EXPECT_EQ(c.MaxComponentLength, 255u);
  EXPECT_EQ(c.FileSystemFlags, 0x00070006u);
  EXPECT_EQ(Bstr::BstrToUtf8(c.FileSystemName), "NTFS");
  // The names come in a plain struct that frees nothing, so the test, as the caller, frees both.
  SysFreeString(c.VolumeName);
  SysFreeString(c.FileSystemName);
  // 'Q' has no volume in the fake. 0x0141 lies outside ASCII, so the unit passes it on as NUL
  // instead of cutting it down to 0x41, which is 'A'.
  for (OLECHAR drive : {L'Q', L'\x0141'}) {
    SCOPED_TRACE(static_cast<int>(drive));
    TVqVolumeInfo none{};
    // A drive without a volume still counts as a successful call; the values alone tell that
    // nothing was read.
    CheckResult(volumes->GetVolumeInfo(drive, &none));
    EXPECT_EQ(Bstr::BstrToUtf8(none.VolumeName), "");
    EXPECT_EQ(none.SerialNumber, 0xFFFFFFFFu);
    EXPECT_EQ(none.MaxComponentLength, 0xFFFFFFFFu);
    EXPECT_EQ(none.FileSystemFlags, 0xFFFFFFFFu);
    SysFreeString(none.VolumeName);
    SysFreeString(none.FileSystemName);
  }
}

TEST_F(AddonInterfacesTest, ConstantTablesTextsAndTheWorkBuffer) {
  ComPtr<IVqAddonConstants> constants = Get<IVqAddonConstants>(IID_IVqAddonConstants);
  struct Case {
    const char* table;
    int32_t low;
    int32_t high;
    int32_t index;
    const char* text;
  };
  // Indexes follow the tables' own numbering: day 1 is Sunday, so 2 gives "Poniedziałek", and
  // entry 9 of the teens is the word for 19.
  const Case cases[] = {
      {"DayNames", 1, 7, 2, "Poniedziałek"},
      {"MonthNamesGenitive", 1, 12, 9, "września"},
      {"NumberWordsTeens", 1, 9, 9, "dziewiętnaście"},
      {"TcpStateNames", 1, 12, 5, "established"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    int32_t low = 0, high = 0;
    CheckResult(constants->GetTableBounds(Bstr(c.table).get(), &low, &high));
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    Bstr text;
    CheckResult(constants->GetTableText(Bstr(c.table).get(), c.index, text.Put()));
    EXPECT_EQ(text.ToUtf8(), c.text);
    // One past the upper bound must fail. For DayNames that is 8, and the error text reads "No
    // entry 8 in DayNames".
    EXPECT_NE(constants->GetTableText(Bstr(c.table).get(), c.high + 1, text.Put()), S_OK);
    EXPECT_EQ(ErrorText(), "No entry " + std::to_string(c.high + 1) + " in " + c.table);
  }
  Bstr text;
  // Names are compared whole, so "DayName" does not find "DayNames".
  EXPECT_NE(constants->GetTableText(Bstr("DayName").get(), 1, text.Put()), S_OK);
  EXPECT_EQ(ErrorText(), "No constant table DayName");
  CheckResult(constants->GetText(Bstr("DocumentCodesQuery").get(), text.Put()));
  EXPECT_EQ(text.ToUtf8(), "SELECT *  FROM VQ_KODY_DOK ");

  void* buffer = nullptr;
  int32_t size = 0;
  CheckResult(constants->GetWorkBuffer(&buffer, &size));
  // The unit hands out the program's own block, not a copy, hence the same address.
  EXPECT_EQ(buffer, work_buffer_.data());
  EXPECT_EQ(size, 8192);
  // The unit looks the buffer up on every call, so an object made earlier fails too once the
  // services are gone.
  services_.reset();
  EXPECT_NE(constants->GetWorkBuffer(&buffer, &size), S_OK);
  EXPECT_EQ(ErrorText(), "The program has no work buffer");
}

TEST_F(AddonInterfacesTest, ConstraintMessages) {
  ComPtr<IVqConstraintMessages> messages = Get<IVqConstraintMessages>(IID_IVqConstraintMessages);
  int32_t count = 0;
  CheckResult(messages->GetCount(&count));
  // With 324 entries numbered from 0, 323 is the last valid index and 324 the first to fail.
  EXPECT_EQ(count, 324);
  Bstr name, message;
  CheckResult(messages->GetEntry(323, name.Put(), message.Put()));
  EXPECT_EQ(name.ToUtf8(), "GM_OFFERS_POZ_RODZAJ_RABATU_FK");
  EXPECT_NE(messages->GetEntry(324, name.Put(), message.Put()), S_OK);
  CheckResult(messages->FindMessage(Bstr("GM_WNT_PK").get(), message.Put()));
  EXPECT_EQ(message.ToUtf8(), "Próba zdublowania identyfikatora dokumentu WNT.");
  // An unknown constraint name is no error: the call succeeds and the message is null.
  CheckResult(messages->FindMessage(Bstr("NIE_MA_TAKIEGO").get(), message.Put()));
  EXPECT_EQ(message.get(), nullptr);
}

// The settings data module reads the document of the data folder; what a module changes is
// saved through its adapter, in the machine's formats.
TEST_F(AddonInterfacesTest, TheSettingsDataModuleReadsAndSavesTheSettingsDocument) {
  // This module is made before the document exists, so it loads nothing. Its dataset can still be
  // asked and then counts -1 records, not 0.
  ComPtr<IVqUstawienia> empty = Get<IVqUstawienia>(IID_IVqUstawienia);
  ComPtr<data::binary::IVqVirtualDataset> none;
  CheckResult(empty->GetDataset(none.Put()));
  int32_t count = 0;
  CheckResult(none->GetRecordCount(&count));
  EXPECT_EQ(count, -1);

  // Needed because the fake files only note the folder that GetDataFileName makes; the stream
  // below writes to the real disk.
  std::filesystem::create_directories(DataFolder());
  const std::string file = DataFolder() + "\\VenduTolmDOS.dat";
  // The bytes are written as they stand, in Windows-1250, where 0xEA is "ę". The escape ends
  // before "gi" because g is no hex digit.
  std::ofstream(file, std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<USTAWIENIA><USTAWIENIE "
         "Folder=\"C:\\Ksi\xEAgi\" CzySerwerTestowy=\"False\" StandardZnakow=\"2\"/></USTAWIENIA>";
  // A module loads the document while it is being made, so a second one is needed to see the new
  // file.
  ComPtr<IVqUstawienia> module = Get<IVqUstawienia>(IID_IVqUstawienia);
  ComPtr<data::binary::IVqVirtualDataset> settings;
  CheckResult(module->GetDataset(settings.Put()));
  Bstr folder;
  CheckResult(settings->GetFieldText(Bstr("Folder").get(), folder.Put()));
  EXPECT_EQ(folder.ToUtf8(), "C:\\Księgi");
  // The record is put into edit state, changed and posted before the adapter saves it.
  CheckResult(settings->Edit());
  VqVariant on = ToVqVariant(Variant::Boolean(true));
  CheckResult(settings->SetFieldValue(Bstr("CzySerwerTestowy").get(), &on));
  CheckResult(settings->Post());
  ComPtr<data::binary::IJkVirtualDataSetAdapter> adapter;
  CheckResult(module->GetAdapter(adapter.Put()));
  CheckResult(adapter->SaveToFile(Bstr(file).get(), 1, nullptr, 0));
  // Three things show in the saved bytes: the flag went from "False" to "True", "ę" is still the
  // single byte 0xEA, and the fields that the first document lacked are now written as empty
  // attributes.
  EXPECT_EQ(data::testing::WithLineFeeds(data::testing::ReadFileBytes(file)),
            "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<USTAWIENIA><USTAWIENIE "
            "Folder=\"C:\\Ksi\xEAgi\" CzySerwerTestowy=\"True\" StandardZnakow=\"2\" "
            "PrzyczynaKorekty=\"\" WylaczKomunikatUPO=\"\" PominORD_ZU=\"\"/></USTAWIENIA>\n");
}

}  // namespace
}  // namespace framework::addon::binary
