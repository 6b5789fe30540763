/*
 * Maps between language names and LCIDs through one fixed table, with English as the answer when a
 * look-up fails. An LCID missing from the table goes through the system's English name for it and
 * back into the table, so regional variants end at the listed language. GetUILanguageId supplies
 * the number that callers can pass to LcidToLanguageName.
 */
#include "setup/translations/language_names.h"

#include "setup/text/number_text.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// `upper_name` has to be the ASCII upper case of `display_name`: LcidOfName folds just its
// argument and compares it exactly, so a row with a lower-case letter there would not be found.
struct Language {
  uint32_t lcid;
  const char* upper_name;
  const char* display_name;
};

// "Portugese" is the name scripts and translation files use.
constexpr Language kLanguages[] = {
    {1025, "ARABIC", "Arabic"},
    {1027, "CATALAN", "Catalan"},
    {1028, "CHINESE (TAIWAN)", "Chinese (Taiwan)"},
    {2052, "CHINESE (PRC)", "Chinese (PRC)"},
    {1029, "CZECH", "Czech"},
    {1030, "DANISH", "Danish"},
    {1031, "GERMAN", "German"},
    {1032, "GREEK", "Greek"},
    {1033, "ENGLISH", "English"},
    {3082, "SPANISH", "Spanish"},
    {1061, "ESTONIAN", "Estonian"},
    {1035, "FINNISH", "Finnish"},
    {1036, "FRENCH", "French"},
    {1037, "HEBREW", "Hebrew"},
    {1038, "HUNGARIAN", "Hungarian"},
    {1040, "ITALIAN", "Italian"},
    {1041, "JAPANESE", "Japanese"},
    {1042, "KOREAN", "Korean"},
    {1063, "LITHUANIAN", "Lithuanian"},
    {1062, "LATVIAN", "Latvian"},
    {1043, "DUTCH", "Dutch"},
    {1044, "NORWEGIAN", "Norwegian"},
    {1045, "POLISH", "Polish"},
    {1046, "PORTUGESE (BRAZIL)", "Portugese (Brazil)"},
    {2070, "PORTUGESE (PORTUGAL)", "Portugese (Portugal)"},
    {1048, "ROMANIAN", "Romanian"},
    {1049, "RUSSIAN", "Russian"},
    {1050, "CROATIAN", "Croatian"},
    {1051, "SLOVAK", "Slovak"},
    {1053, "SWEDISH", "Swedish"},
    {1054, "THAI", "Thai"},
    {1055, "TURKISH", "Turkish"},
    {1060, "SLOVENIAN", "Slovenian"},
    {1066, "VIETNAMESE", "Vietnamese"},
    {1069, "BASQUE", "Basque"},
};

// This LCID must stay in kLanguages, because LcidToLanguageName dereferences the row found for it.
constexpr uint32_t kEnglishLcid = 1033;

const Language* FindByLcid(uint32_t lcid) {
  for (const Language& language : kLanguages) {
    if (language.lcid == lcid) return &language;
  }
  return nullptr;
}

uint32_t LcidOfName(std::string_view name) {
  const std::string upper = AsciiUpperCase(name);
  for (const Language& language : kLanguages) {
    if (upper == language.upper_name) return language.lcid;
  }
  return kEnglishLcid;
}

}  // namespace

std::string LanguageNameToLcid(std::string_view name) { return std::to_string(LcidOfName(name)); }

std::string LcidToLanguageName(platform::Locale& locale, uint32_t lcid) {
  if (const Language* listed = FindByLcid(lcid)) return listed->display_name;
  // Another locale: its language's English name, looked up again; unknown ones give English.
  std::string name = locale.EnglishLanguageName(lcid).value_or("");
  // LcidOfName returns the LCID of a row or kEnglishLcid, so the pointer is not null here. For
  // 2055 the system's "German" gives 1031, whose row reads "German".
  return FindByLcid(LcidOfName(name))->display_name;
}

uint32_t GetUILanguageId(platform::Locale& locale, bool user_default, bool default_language) {
  using Scope = platform::Locale::Scope;
  auto text = locale.LanguageIdText(user_default ? Scope::kUserDefault : Scope::kSystemDefault,
                                    default_language);
  if (!text || text->empty()) return 0;
  // The text is hexadecimal without a prefix: "0407" gives 1031. Text that does not parse gives 0,
  // which no row of the table has.
  return ParseHex32(*text).value_or(0);
}

}  // namespace qex
