#include "setup/actions/log_masking.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(LogMaskingTest, PasswordNames) {
  struct Case {
    const char* name;
    bool password;
  };
  const Case cases[] = {
      {"PASSWORD", true},  {"DbPassword", true},    {"proxy_passwd", true},
      {"SQLPWD", true},    {"KeyPassphrase", true}, {"PASSWORD_HINT", true},
      {"USERNAME", false}, {"PASS", false},         {"TITLE", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPasswordName(c.name), c.password) << c.name;
}

TEST(LogMaskingTest, MasksValuesOfPasswordNames) {
  struct Case {
    const char* text;
    const char* masked;
  };
  const Case cases[] = {
      {"TITLE,Acme,DB_PASSWORD,secret", "TITLE,Acme,DB_PASSWORD,********"},
      {"Pwd,\"a, b\",USER,sa", "Pwd,********,USER,sa"},
      {"PASSWORD,,TITLE,\"A B\"", "PASSWORD,,TITLE,\"A B\""},  // empty: nothing to hide
      {"TITLE,\"A B\"", "TITLE,\"A B\""},                      // unchanged text when nothing masked
      {"PASSWORD", "PASSWORD"},                                // a name without a value
      {"TITLE,PASSWORD,X,Y", "TITLE,PASSWORD,X,Y"},            // a value named like it is no name
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskPasswordValues(c.text), c.masked) << c.text;
}

}  // namespace
}  // namespace qex
