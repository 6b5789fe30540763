// A packed setup edits a prepared XML file and reads it back; the bytes written and the backup
// are compared.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/e2e/native_setup.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

// Exit code 42 needs both statements to work: the edit must set the value attribute of the add
// element whose key is Mode, and the read must then put Quiet into MODE. A different text read
// back ends in 7.
constexpr char kXmlSource[] = R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = E2E Setup
package code = {AAAAAAAA-2222-3333-4444-555555555555}
version = 1.0
language = English

[statements]
Edit XML File
  |$EXEDIR$app.xml
  |
  |2
  |configuration\appSettings\add
  |
  |"key,Mode","value,Quiet"
  |0
  |FALSE
  |FALSE
  |TRUE
Get XML File Settings
  |MODE
  |$EXEDIR$app.xml
  |configuration\appSettings\add
  |value
If
  |MODE
  |0
  |Quiet
  |
Terminate with Exit Code
  |42
End
Terminate with Exit Code
  |7
)";

TEST(XmlStatementsRunTest, SetupEditsAndReadsAnXmlFile) {
  SetupFolder setup("e2e_xml");
  setup.Pack(kXmlSource);
  setup.AddResource("good.res");
  const std::string original =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<configuration>\r\n  <appSettings>\r\n"
      "    <add key=\"Mode\" value=\"Loud\"/>\r\n  </appSettings>\r\n</configuration>\r\n";
  // The script names the file through $EXEDIR$, so it has to lie in the setup's folder before Run
  // starts.
  WriteFile(setup.path() + "app.xml", original);
  EXPECT_EQ(setup.Run(), 42u);
  EXPECT_EQ(FileBytes(setup.path() + "app.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<configuration>\r\n  <appSettings>\r\n"
            "    <add key=\"Mode\" value=\"Quiet\"/>\r\n  </appSettings>\r\n</configuration>\r\n");
  // The backup must hold the bytes from before the edit; its expected name has a blank before the
  // 0.
  EXPECT_EQ(FileBytes(setup.path() + "app.xml.backup. 0"), original);
}

}  // namespace
}  // namespace qex::e2e
