#include "setup/installer/driver/log_masking.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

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

TEST(LogMaskingTest, MasksSecretPropertiesAndWhatHoldsTheirValues) {
  const std::string properties = "AHD0,TRUE,PHD0_7,Svc-Pa55,PHD1_7,,PHD0_8,-run";
  const LogSecrets secrets = SecretsOf(properties, {"PHD0_7", "PHD1_7", "PNONE_7"});
  EXPECT_EQ(secrets.values, (std::set<std::string>{"Svc-Pa55"}));
  EXPECT_EQ(MaskPasswordValues(properties, secrets),
            "AHD0,TRUE,PHD0_7,********,PHD1_7,,PHD0_8,-run");
  // A variable that holds the secret, whatever its name, and one that holds it among more.
  EXPECT_EQ(MaskPasswordValues("SVC_ACCOUNT,Svc-Pa55,DIR,Svc-Pa55x/Svc-Pa55,TITLE,Acme", secrets),
            "SVC_ACCOUNT,********,DIR,********x/********,TITLE,Acme");
}

TEST(LogMaskingTest, MasksWhatHoldsTheValueOfASecretVariable) {
  const std::string variables = "Service_Logon,Svc-Pa55,PASS,Svc-Pa55,TITLE,Acme";
  const LogSecrets secrets = SecretsOf("AHD0,TRUE", {}, variables, {"SERVICE_LOGON"});
  EXPECT_EQ(secrets.values, (std::set<std::string>{"Svc-Pa55"}));
  EXPECT_EQ(MaskPasswordValues(variables, secrets),
            "Service_Logon,********,PASS,********,TITLE,Acme");
}

TEST(LogMaskingTest, HidesTheUserInformationOfAddresses) {
  EXPECT_EQ(MaskPasswordValues("URL,http://ann:Pa55@media.test/a.7zip,HOME,http://media.test/"),
            "URL,http://***@media.test/a.7zip,HOME,http://media.test/");
}

}  // namespace
}  // namespace qex
