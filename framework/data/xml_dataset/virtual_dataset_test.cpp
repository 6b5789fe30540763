/*
 * Checks Locate, the missing adapter and the attribute setting against four small customer rows.
 * SetUp loads the rows anew for each test, and some tests then load other XML straight through the
 * adapter while master is open. Locate must re-enable the controls whether it finds, misses or
 * throws.
 */
#include "framework/data/xml_dataset/virtual_dataset.h"

#include <gtest/gtest.h>

#include "framework/data/xml_dataset/testing/dataset_fixture.h"

namespace framework::data {
namespace {

class VirtualDatasetTest : public testing::XmlDatasetFixture {
 protected:
  // The empty SALDO in row 2 and the empty ID in row 4 supply the nulls. Rows 1 and 4 share the
  // SALDO 10, so a search for it also shows that the first match wins.
  void SetUp() override {
    master.Close();
    Load(
        "<KLIENCI>"
        "<KLIENT NAZWISKO=\"Kowalski\" ID=\"1\" SALDO=\"10\"/>"
        "<KLIENT NAZWISKO=\"NOWAK\" ID=\"2\" SALDO=\"\"/>"
        "<KLIENT NAZWISKO=\"Łukasiewicz\" ID=\"3\" SALDO=\"2,5\"/>"
        "<KLIENT NAZWISKO=\"\" ID=\"\" SALDO=\"10\"/>"
        "</KLIENCI>");
  }
};

TEST_F(VirtualDatasetTest, LocateCases) {
  struct Case {
    const char* name;
    const char* fields;
    Variant keys;
    TLocateOptions options;
    int found_rec_no;  // 0: not found
  };
  // A single key is compared with every listed field: 10 fits no row as both ID and SALDO, but
  // fits row 1 when SALDO is listed twice. The partial option has no effect on ID, where "1"
  // matches as a whole.
  const Case cases[] = {
      {"string", "NAZWISKO", Variant::String("Kowalski"), 0, 1},
      {"case matters", "NAZWISKO", Variant::String("nowak"), 0, 0},
      {"case-insensitive", "NAZWISKO", Variant::String("nowak"), loCaseInsensitive, 2},
      {"Polish upper case", "NAZWISKO", Variant::String("łukasiewicz"), loCaseInsensitive, 3},
      {"partial", "NAZWISKO", Variant::String("Kow"), loPartialKey, 1},
      {"partial needs the start", "NAZWISKO", Variant::String("wal"), loPartialKey, 0},
      {"partial in a number", "ID", Variant::String("1"), loPartialKey, 1},
      {"integer key", "ID", Variant::Integer(3), 0, 3},
      {"text key on integer", "ID", Variant::String("2"), 0, 2},
      {"not a number", "ID", Variant::String("x"), 0, 0},
      {"null key finds null", "SALDO", Variant::Null(), 0, 2},
      {"null field never matches a key", "ID", Variant::Integer(4), 0, 0},
      {"two fields", "ID;SALDO", Variant::Array({Variant::Integer(3), Variant::Double(2.5)}), 0, 3},
      {"one key for two fields", "ID;SALDO", Variant::Integer(10), 0, 0},
      {"one key for two fields, equal", "SALDO;SALDO", Variant::Integer(10), 0, 1},
      {"float as text", "SALDO", Variant::String("2,5"), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting on the last row shows that the search begins at the first one and that a miss ends
    // on record 1, not back on 4.
    master.Last();
    bool found = master.Locate(c.fields, c.keys, c.options);
    EXPECT_EQ(found, c.found_rec_no != 0);
    EXPECT_EQ(master.RecNo(), found ? c.found_rec_no : 1);
    EXPECT_FALSE(master.ControlsDisabled());
  }
}

// Wide strings ignore the case option, so only the exact spelling is found.
TEST_F(VirtualDatasetTest, LocateOnWideStringsKeepsCase) {
  TVqVirtualDataset wide;
  wide.SetRootElementName("KLIENCI");
  wide.SetElementName("KLIENT");
  wide.AddField("NAZWISKO", TFieldType::ftWideString);
  wide.SetAdapter(adapter);
  wide.Open();
  EXPECT_FALSE(wide.Locate("NAZWISKO", Variant::String("nowak"), loCaseInsensitive));
  EXPECT_TRUE(wide.Locate("NAZWISKO", Variant::String("NOWAK"), loCaseInsensitive));
}

TEST_F(VirtualDatasetTest, LocateOnEmptyOrMovedDataLeavesAValidPosition) {
  std::istringstream empty("<KLIENCI/>");
  ASSERT_TRUE(adapter->LoadFromStream(empty));
  EXPECT_FALSE(master.Locate("ID", Variant::Integer(1), 0));
  EXPECT_EQ(master.RecNo(), 0);
  EXPECT_TRUE(master.Eof());

  // Rows appear behind the dataset's back: it was on no record, and it is on a real one after.
  std::istringstream rows("<KLIENCI><KLIENT ID=\"7\"/><KLIENT ID=\"8\"/></KLIENCI>");
  // The dataset is not reopened, so Locate itself has to move from no record to a real one.
  ASSERT_TRUE(adapter->LoadFromStream(rows));
  EXPECT_FALSE(master.Locate("ID", Variant::Integer(1), 0));
  EXPECT_EQ(master.RecNo(), 1);
  EXPECT_EQ(master.FieldByName("ID").Value(), Variant::Integer(7));
  EXPECT_TRUE(master.Locate("ID", Variant::Integer(8), 0));
  EXPECT_EQ(master.RecNo(), 2);
}

TEST_F(VirtualDatasetTest, LocateStopsOnOtherErrors) {
  // The unknown field is met after the controls were disabled, so this covers the way out by
  // exception.
  EXPECT_THROW(master.Locate("MISSING", Variant::Integer(1), 0), EDatabaseError);
  EXPECT_FALSE(master.ControlsDisabled());
  std::istringstream bad("<KLIENCI><KLIENT ID=\"x\"/></KLIENCI>");
  ASSERT_TRUE(adapter->LoadFromStream(bad));
  // Only EVariantConversionError counts as a mismatch; a field text that is no integer raises
  // another type, which passes through Locate.
  EXPECT_THROW(master.Locate("ID", Variant::Integer(1), 0), EConvertError);
  EXPECT_FALSE(master.ControlsDisabled());
}

TEST_F(VirtualDatasetTest, DefaultsAndMissingAdapter) {
  TVqVirtualDataset fresh;
  EXPECT_TRUE(fresh.StoreInAttributes());
  fresh.SetRootElementName("KLIENCI");
  EXPECT_THROW(fresh.Open(), EDatabaseError);
  fresh.SetAdapter(adapter);
  fresh.Open();
  EXPECT_EQ(fresh.RecordCount(), 4);
  fresh.SetRootElementName("BRAK");
  // A root element that is not found gives -1, not an exception, even on an open dataset.
  EXPECT_EQ(fresh.RecordCount(), -1);
}

// NAZWISKO is now sought as a child element, which these rows lack, so it reads as null. Rows are
// found by element name, so their count stays.
TEST_F(VirtualDatasetTest, StoreInAttributesChangesOnlyHowTheNextReadsAddressRows) {
  EXPECT_EQ(master.FieldByName("NAZWISKO").AsString(), "Kowalski");
  master.SetStoreInAttributes(false);
  EXPECT_TRUE(master.FieldByName("NAZWISKO").IsNull());
  EXPECT_EQ(master.RecordCount(), 4);
}

}  // namespace
}  // namespace framework::data
