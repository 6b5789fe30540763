#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/text/string_hash_table.h"

namespace qex {

// The dialog texts of the run language: three parallel line lists read from the support folder.
// Line i of DialogNames (translations.Map) and ControlNames (<product title>.mtx) names the
// control whose text in the language is line i of Texts (translations.<language>).
struct DialogTranslations {
  std::vector<std::string> DialogNames;
  std::vector<std::string> ControlNames;
  std::vector<std::string> Texts;
};

// The first caption of every control, keyed "<dialog file name>.<control name>" in any case,
// kept from the first preparation of its dialog until the cache is cleared.
class CaptionCache {
 public:
  CaptionCache() = default;
  CaptionCache(const CaptionCache&) = delete;
  CaptionCache& operator=(const CaptionCache&) = delete;

  // The language of the run (empty when no translation is active) and its texts.
  std::string CurrentLanguage;
  DialogTranslations Translations;

  // Keeps the caption (its translation when a language is active and has one) unless the
  // control already has an entry.
  void RememberOriginalCaption(std::string_view dialog_file_name, std::string_view control_name,
                               std::string_view caption);
  // The cached caption; empty when absent.
  std::string GetOriginalCaption(std::string_view dialog_file_name,
                                 std::string_view control_name) const;
  // The language's text of the first matching line; else the cached caption.
  std::string GetTranslatedCaption(std::string_view dialog_file_name,
                                   std::string_view control_name) const;
  void ClearCaptionCache();

 private:
  TStringHashTable table_{false, 0, 2.0};
};

}  // namespace qex
