/*
 * Checks that a data source's attributes come out as items each ended by a NUL, with one more NUL
 * after the last.
 */
#include "setup/integration/odbc/odbc_installer.h"

#include <gtest/gtest.h>

#include <string>

namespace qex {
namespace {

TEST(DataSourceAttributesTest, LinesBecomeNulEndedItems) {
  // The length is passed because a plain literal would be cut at its first NUL: nine characters
  // and two NULs make 11.
  EXPECT_EQ(DataSourceAttributes("Sales", ""), std::string("DSN=Sales\0\0", 11));
  EXPECT_EQ(DataSourceAttributes("Sales", "Server=db$newline$Port=1$NEWLINE$"),
            std::string("DSN=Sales\0Server=db\0Port=1\0\0", 28));
}

}  // namespace
}  // namespace qex
