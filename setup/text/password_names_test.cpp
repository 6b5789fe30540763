/*
 * Checks that a password word counts anywhere in a name and in any case, as in "PASSWORD_HINT",
 * while the shorter "PASS" and an empty name do not.
 */
#include "setup/text/password_names.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(PasswordNamesTest, PasswordNames) {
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

}  // namespace
}  // namespace qex
