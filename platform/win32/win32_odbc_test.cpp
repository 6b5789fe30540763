/*
 * Checks that adding and removing a data source for a driver that does not exist both fail and
 * give a reason.
 */
#include "platform/win32/win32_odbc.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Win32OdbcTest, DataSourceOfAnUnknownDriverFailsWithAReason) {
  Win32Odbc odbc;
  std::string error;
  // The length is explicit because a plain literal would end at its first null, after
  // "DSN=QexTest".
  const std::string attributes("DSN=QexTest\0Description=x\0\0", 28);
  EXPECT_FALSE(odbc.ConfigDataSource(kOdbcAddDsn, "Qex No Such Driver", attributes, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(odbc.ConfigDataSource(kOdbcRemoveDsn, "Qex No Such Driver",
                                     std::string("DSN=QexTest\0\0", 13), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
