/*
 * Takes the settings record through a full round on a fake XML document: layout, load, edit and
 * save. The layout is checked first, then a document is loaded through the adapter and read as
 * typed fields. Two fields are edited, and the saved text is compared whole, so the untouched
 * attributes are checked as well.
 */
#include "framework/addon/ustawienia.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "framework/data/xml_dataset/testing/fake_dom.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::addon {
namespace {

TEST(UstawieniaTest, FieldsInOrderAndTheRecordAsAttributes) {
  // Declared before the adapter made from it, so it is destroyed after it.
  data::testing::FakeDomFactory factory;
  auto adapter =
      std::make_shared<data::TJkXMLVirtualDataSetAdapter>(factory, data::XmlAdapterHost{});
  TUstawienia settings(adapter);
  data::TVqVirtualDataset& data_set = settings.dstUstawienia;
  EXPECT_EQ(data_set.ElementName(), "USTAWIENIE");
  EXPECT_EQ(data_set.RootElementName(), "USTAWIENIA");
  EXPECT_TRUE(data_set.StoreInAttributes());
  struct Field {
    const char* name;
    data::TFieldType type;
    int size;
  };
  // Repeats the layout instead of reading kUstawieniaFields, so that a change to that table fails
  // here.
  const Field fields[] = {
      {"Folder", data::TFieldType::ftString, 3000},
      {"CzySerwerTestowy", data::TFieldType::ftBoolean, 0},
      {"StandardZnakow", data::TFieldType::ftSmallint, 0},
      {"PrzyczynaKorekty", data::TFieldType::ftString, 500},
      {"WylaczKomunikatUPO", data::TFieldType::ftBoolean, 0},
      {"PominORD_ZU", data::TFieldType::ftBoolean, 0},
  };
  // Guards the indexing in the loop, which runs over the expected fields.
  ASSERT_EQ(data_set.Fields().size(), std::size(fields));
  for (size_t i = 0; i < std::size(fields); ++i) {
    EXPECT_EQ(data_set.Fields()[i]->FieldName(), fields[i].name);
    EXPECT_EQ(data_set.Fields()[i]->DataType(), fields[i].type) << fields[i].name;
    EXPECT_EQ(data_set.Fields()[i]->Size(), fields[i].size) << fields[i].name;
  }

  std::istringstream document(
      "<USTAWIENIA><USTAWIENIE Folder=\"C:\\Księgowość\" CzySerwerTestowy=\"False\" "
      "StandardZnakow=\"2\" PrzyczynaKorekty=\"Błąd w kwocie\" WylaczKomunikatUPO=\"True\" "
      "PominORD_ZU=\"False\"/></USTAWIENIA>");
  // The adapter is filled before Open, and the one USTAWIENIE element then counts as one record.
  ASSERT_TRUE(adapter->LoadFromStream(document));
  data_set.Open();
  EXPECT_EQ(data_set.RecordCount(), 1);
  EXPECT_EQ(data_set.FieldByName("Folder").AsString(), "C:\\Księgowość");
  // The attribute text "2" must come back as an integer, and "True" below as a boolean.
  EXPECT_EQ(data_set.FieldByName("StandardZnakow").Value(), Variant::Integer(2));
  EXPECT_EQ(data_set.FieldByName("WylaczKomunikatUPO").Value(), Variant::Boolean(true));

  data_set.Edit();
  data_set.FieldByName("PrzyczynaKorekty").SetAsString("Zmiana stawki VAT – żółć");
  data_set.FieldByName("CzySerwerTestowy").SetValue(Variant::Boolean(true));
  data_set.Post();
  std::ostringstream saved;
  adapter->SaveToStream(saved);
  // Attributes keep their order, the changed boolean is written as "True", and the output ends in
  // CR LF although the input had no line end.
  EXPECT_EQ(saved.str(),
            "<USTAWIENIA><USTAWIENIE Folder=\"C:\\Księgowość\" CzySerwerTestowy=\"True\" "
            "StandardZnakow=\"2\" PrzyczynaKorekty=\"Zmiana stawki VAT – żółć\" "
            "WylaczKomunikatUPO=\"True\" PominORD_ZU=\"False\"/></USTAWIENIA>\r\n");
}

}  // namespace
}  // namespace framework::addon
