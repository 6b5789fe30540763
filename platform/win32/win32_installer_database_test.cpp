/*
 * Checks against the real msi.dll that a text longer than the wrapper's first buffer survives
 * being written and read back. The package is created with direct msi.dll calls, because
 * Win32InstallerDatabases only opens existing ones. It is then filled and committed through one
 * database object, closed, and opened again read-only for the query.
 */
#include "platform/win32/win32_installer_database.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32/testing/win32_test_support.h"

namespace platform {
namespace {

// A new empty package file, made with msi.dll's create mode.
bool CreatePackage(const std::string& path) {
  HMODULE msi = LoadLibraryA("msi.dll");
  if (msi == nullptr) return false;
  using Open = UINT(WINAPI*)(LPCSTR, LPCSTR, unsigned long*);
  using Handle = UINT(WINAPI*)(unsigned long);
  auto open =
      reinterpret_cast<Open>(reinterpret_cast<void*>(GetProcAddress(msi, "MsiOpenDatabaseA")));
  auto commit =
      reinterpret_cast<Handle>(reinterpret_cast<void*>(GetProcAddress(msi, "MsiDatabaseCommit")));
  auto close =
      reinterpret_cast<Handle>(reinterpret_cast<void*>(GetProcAddress(msi, "MsiCloseHandle")));
  unsigned long database = 0;
  // The chain stops at the first failure, so no missing function is called and nothing is
  // committed to a database that did not open.
  const bool made = open != nullptr && commit != nullptr && close != nullptr &&
                    open(path.c_str(), reinterpret_cast<LPCSTR>(3), &database) == ERROR_SUCCESS &&
                    commit(database) == ERROR_SUCCESS;
  // Runs even when the commit failed, and before FreeLibrary, as the function lives in that
  // library.
  if (database != 0) close(database);
  FreeLibrary(msi);
  return made;
}

// Suits statements that return no rows, since the view is gone when this returns.
uint32_t RunQuery(InstallerDatabase& database, const std::string& query,
                  DatabaseRecord* parameters) {
  std::unique_ptr<DatabaseView> view;
  const uint32_t opened = database.OpenView(query, view);
  // After a failed open view is still null and must not be used.
  return opened != kDatabaseSuccess ? opened : view->Execute(parameters);
}

// Texts far longer than any fixed buffer come back whole, from a package opened read-only.
TEST(Win32InstallerDatabaseTest, LongTextsReadWholeFromAReadOnlyPackage) {
  TempFolder folder("qex_database");
  const std::string path = folder.path() + "long.msi";
  ASSERT_TRUE(CreatePackage(path));
  // Far above the MAX_PATH of 260, so GetString has to take its second try.
  const std::string long_text(40000, 'x');
  Win32InstallerDatabases databases;
  {
    // The inner scope closes the writing database before the same file is opened read-only.
    std::unique_ptr<InstallerDatabase> database;
    ASSERT_EQ(databases.OpenDirect(path, database), kDatabaseSuccess);
    ASSERT_EQ(
        RunQuery(*database,
                 "CREATE TABLE `Names` (`Key` CHAR(72) NOT NULL, `Value` LONGCHAR PRIMARY KEY "
                 "`Key`)",
                 nullptr),
        kDatabaseSuccess);
    auto row = database->CreateRecord(2);
    // The quote in the key would end a literal in the query text; passed through a ? marker it
    // needs no escaping.
    row->SetString(1, "It's");
    row->SetString(2, long_text);
    // Field 1 fills the first marker and field 2 the second.
    ASSERT_EQ(RunQuery(*database, "INSERT INTO `Names` (`Key`, `Value`) VALUES (?, ?)", row.get()),
              kDatabaseSuccess);
    ASSERT_EQ(database->Commit(), kDatabaseSuccess);
  }
  std::unique_ptr<InstallerDatabase> database;
  ASSERT_EQ(databases.OpenReadOnly(path, database), kDatabaseSuccess);
  auto key = database->CreateRecord(1);
  key->SetString(1, "It's");
  std::unique_ptr<DatabaseView> view;
  ASSERT_EQ(database->OpenView("SELECT `Value` FROM `Names` WHERE `Key`=?", view),
            kDatabaseSuccess);
  ASSERT_EQ(view->Execute(key.get()), kDatabaseSuccess);
  std::unique_ptr<DatabaseRecord> record;
  ASSERT_EQ(view->Fetch(record), kDatabaseSuccess);
  // Fields follow the selected columns, so `Value` is field 1 here although it is the table's
  // second column.
  EXPECT_EQ(record->GetString(1), long_text);
}

}  // namespace
}  // namespace platform
