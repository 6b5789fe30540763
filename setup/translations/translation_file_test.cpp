/*
 * Loads made-up translation files through the fake file system and reads single entries back from
 * the message table. Generated blocks carry their line number in each text, so an expected value
 * such as "German 2" names both the block and the line that supplied it. The tests cover the
 * default texts, the mapping of lines to entries, the choice of section, and files that are short,
 * oddly terminated or absent.
 */
#include "setup/translations/translation_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/fake/fake_platform.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// One block whose line n reads prefix + n; `lines` cuts it short.
std::string Block(const std::string& prefix, int lines = MessageTable::kBlockLines) {
  std::string text;
  for (int n = 1; n <= lines; ++n) text += prefix + std::to_string(n) + "\r\n";
  return text;
}

class TranslationFileTest : public ::testing::Test {
 protected:
  // Nothing is reset between calls: a second Load in the same test works on the table that the
  // first one left.
  void Load(const std::string& content) {
    fake.file_system.files["lang.loc"] = content;
    LoadMessageTable(ctx, "lang.loc");
  }
  std::string Text(Msg id) { return ctx.Messages.Text(id); }

  // `fake` has to be declared before `ctx`, since members are built in this order and `ctx` is
  // made from its seams.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

// No file is loaded here, so these are the texts the table starts with. The blanks at their ends
// belong to them, as in "Runtime error in install: ".
TEST_F(TranslationFileTest, EnglishDefaults) {
  EXPECT_EQ(Text(Msg::kSetupResourceNotFound), "Setup resource not found");
  EXPECT_EQ(Text(Msg::kRuntimeErrorInInstall), "Runtime error in install: ");
  EXPECT_EQ(Text(Msg::kKestrovaWizard), "Kestrova Wizard");
  EXPECT_EQ(Text(Msg::kProxyInformation), " Proxy Information (optional) ");
  EXPECT_EQ(Text(Msg::kDownloadStatusNone), "");
  EXPECT_EQ(Text(Msg::kSelectLanguagePrompt),
            "Please select the language to use during the installation:");
  EXPECT_EQ(Text(Msg::kUnableToPlayFlash), "Unable to play Flash movie");
  EXPECT_EQ(Text(Msg::kNoVersionInformation), "<no version information>");
}

// Line n of the block reads "Ln", so each expected text states which file line feeds that entry.
// Moving an entry to another line would make existing translation files show the wrong texts.
TEST_F(TranslationFileTest, BlockLinesMapToEntriesSkippingTheIgnoredOnes) {
  Load(Block("L"));
  struct Case {
    Msg id;
    const char* text;
  };
  const Case cases[] = {
      {Msg::kCommonControlsUpdate, "L1"},   {Msg::kSetupResourceNotFound, "L2"},
      {Msg::kPercentComplete, "L21"},       {Msg::kDownloadStatusNone, "L54"},
      {Msg::kAcceptRanges, "L87"},          {Msg::kSelectLanguagePrompt, "L90"},
      {Msg::kUnableToPlayFlash, "L112"},    {Msg::kSetupCancelled, "L116"},
      {Msg::kNoVersionInformation, "L126"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.id), c.text) << static_cast<int>(c.id);
}

TEST_F(TranslationFileTest, SectionOfTheUserLanguageOrElseTheLast) {
  struct Case {
    const char* user_language;  // LOCALE_ILANGUAGE of the user default, nullopt-like when null
    const char* sections;       // language names, one per section, separated by '|'
    const char* winner;         // the section whose block ends in the table
  };
  // The identifiers are hexadecimal: "0407" is 1031 and found in the table directly, while "0807"
  // is 2055 and needs the system name set below. With nullptr the identifier is 0, which ends as
  // English, so loading stops there and "Polish" is not applied.
  const Case cases[] = {
      {"0c0a", "German|French", "French"},  // Spanish: no section, the last wins
      {"0407", "German|French", "German"},  // stops at the user's language
      {"0807", "German|French", "German"},  // German (Switzerland) counts as German
      {"0407", "GERMAN|french", "GERMAN"},  // names compare ignoring case
      {"0416", "Portugese (Brazil)|English", "Portugese (Brazil)"},
      {nullptr, "French|English|Polish", "English"},  // no UI language: English
      {"0407", "", ""},                               // no sections: the first block
  };
  fake.locale.english_language_names = {{2055, "German"}, {3082, "Spanish"}};
  for (const Case& c : cases) {
    fake.locale.user_language =
        c.user_language ? std::optional<std::string>(c.user_language) : std::nullopt;
    // The context is shared by all cases, but this full first block overwrites what the previous
    // case left in the entries checked.
    std::string content = Block("first ");
    std::string sections = c.sections;
    while (!sections.empty()) {
      size_t bar = sections.find('|');
      // For the last name `bar` is npos, and substr then takes the whole remainder.
      std::string name = sections.substr(0, bar);
      content += name + "\r\n" + Block(name + " ");
      sections = bar == std::string::npos ? "" : sections.substr(bar + 1);
    }
    Load(content);
    // An empty `winner` stands for the first block, whose lines start with "first ".
    const std::string prefix = *c.winner ? std::string(c.winner) + " " : "first ";
    EXPECT_EQ(Text(Msg::kSetupResourceNotFound), prefix + "2") << c.sections;
    EXPECT_EQ(Text(Msg::kNoVersionInformation), prefix + "126") << c.sections;
  }
}

// The French block ends after 10 lines, so entry 2 is replaced while entries 11 and 126 keep the
// first block's text.
TEST_F(TranslationFileTest, ShortBlockKeepsEarlierTextsForTheLinesItLacks) {
  Load(Block("first ") + "French\r\n" + Block("French ", 10));
  EXPECT_EQ(Text(Msg::kSetupResourceNotFound), "French 2");
  EXPECT_EQ(Text(Msg::kCopying), "first 11");
  EXPECT_EQ(Text(Msg::kNoVersionInformation), "first 126");
}

// Three lines reach just the first three entries; the runtime error text lies further down and
// stays English, although the third line reads "Runtime".
TEST_F(TranslationFileTest, ShortFirstBlockKeepsTheDefaults) {
  Load("Setup-Ressource nicht gefunden\r\n" + std::string("x\r\nRuntime\r\n"));
  EXPECT_EQ(Text(Msg::kCommonControlsUpdate), "Setup-Ressource nicht gefunden");
  EXPECT_EQ(Text(Msg::kRuntimeErrorInInstall), "Runtime error in install: ");
}

// The user's language is French, so loading goes on past the German section. The extra empty line
// is then read as a section name with an empty block, which changes no entry.
TEST_F(TranslationFileTest, TrailingEmptyLineEmptiesNothing) {
  fake.locale.user_language = "040c";
  Load(Block("first ") + "German\r\n" + Block("German ") + "\r\n");
  EXPECT_EQ(Text(Msg::kSetupResourceNotFound), "German 2");
}

// A line that is present but empty counts as a translation, unlike a missing one. The three empty
// lines clear entries 1 to 3, and entry 4 keeps its default.
TEST_F(TranslationFileTest, EmptyLinesInABlockEmptyTheirEntries) {
  Load("\r\n\r\n\r\n");
  EXPECT_EQ(Text(Msg::kSetupResourceNotFound), "");
  EXPECT_EQ(Text(Msg::kSetupDatabaseNotFound), "Setup database not found");
}

// CR LF must count as one line end. Taken as two, it would put an empty line after "three", and
// entry 4 would be empty instead of "four".
TEST_F(TranslationFileTest, LinesMayEndInLfOrCr) {
  Load("one\ntwo\rthree\r\nfour");
  EXPECT_EQ(Text(Msg::kCommonControlsUpdate), "one");
  EXPECT_EQ(Text(Msg::kSetupResourceNotFound), "two");
  EXPECT_EQ(Text(Msg::kSetupResourceDecompressionFailure), "three");
  EXPECT_EQ(Text(Msg::kSetupDatabaseNotFound), "four");
}

TEST_F(TranslationFileTest, UnreadableFileRaisesAndKeepsTheTable) {
  EXPECT_THROW(LoadMessageTable(ctx, "missing.loc"), EInOutError);
  EXPECT_EQ(Text(Msg::kSetupResourceNotFound), "Setup resource not found");
}

}  // namespace
}  // namespace qex
