#include "setup/translations/localize_param.h"

#include "setup/script/compile_constants.h"
#include "setup/text/text.h"

namespace qex {

std::string LocalizeParam(const RunContext& ctx, std::string_view text,
                          std::string_view statement_id, int param_index) {
  const std::vector<std::string>& constants = ctx.Script.CompileConstants;
  std::string mode = ExpandConstants(constants, "#LOCMODE#");
  if (mode == "#LOCMODE#") mode = "NEWONLY";
  if (SameTextAscii(mode, "VARSONLY")) {
    // "Localization Variable" writes its markers as "Velmoran$" and "$Velmoran".
    const std::string id = AsciiUpperCase(statement_id);
    if (id.find("VELMORAN$") == std::string::npos || id.find("$VELMORAN") == std::string::npos) {
      return std::string(text);
    }
  }
  const ParameterTranslations& translations = ctx.Translations;
  const int key = translations.Keys.IndexOf(statement_id);
  if (key < 0) return std::string(text);
  // The key list repeats a statement's GUID from its parameter 1 on. A line past the end of a
  // list (a list cut short) has no translation.
  const long long line = static_cast<long long>(key) + param_index - 1;
  auto in_range = [line](const std::vector<std::string>& list) {
    return line >= 0 && line < static_cast<long long>(list.size());
  };
  if (SameTextAscii(mode, "NEWONLY") &&
      (!in_range(translations.Originals) || translations.Originals[line] != text)) {
    return std::string(text);
  }
  if (!in_range(translations.Translated)) return std::string(text);
  return ExpandConstants(constants, translations.Translated[line]);
}

}  // namespace qex
