/*
 * Keeps the first caption seen for each control and looks up its text in the run language. Both
 * lookups go by dialog file name and control name, and GetTranslatedCaption falls back to the
 * table when no line matches. The language and its lists must be filled before captions are
 * remembered, because a stored entry is not replaced until ClearCaptionCache.
 */
#include "setup/dialogs/runtime/caption_cache.h"

#include <algorithm>

#include "setup/text/text.h"

namespace qex {

namespace {

std::string CacheKey(std::string_view file, std::string_view control) {
  std::string key(file);
  key += '.';
  key += control;
  return key;
}

}  // namespace

void CaptionCache::RememberOriginalCaption(std::string_view dialog_file_name,
                                           std::string_view control_name,
                                           std::string_view Caption) {
  const std::string key = CacheKey(dialog_file_name, control_name);
  if (table_.ContainsKey(key)) return;
  std::string caption(Caption);
  if (!CurrentLanguage.empty()) {
    // The table has no entry for this key yet, so the fallback inside gives empty text, and a
    // non-empty result is a real translation.
    std::string translated = GetTranslatedCaption(dialog_file_name, control_name);
    if (!translated.empty()) caption = std::move(translated);
  }
  table_.SetValue(key, caption);
}

std::string CaptionCache::GetOriginalCaption(std::string_view dialog_file_name,
                                             std::string_view control_name) const {
  std::string caption;
  table_.TryGetValue(CacheKey(dialog_file_name, control_name), caption);
  return caption;
}

std::string CaptionCache::GetTranslatedCaption(std::string_view dialog_file_name,
                                               std::string_view control_name) const {
  // The lists are walked together; lines missing from a shorter list end the walk.
  const size_t lines = std::min({Translations.DialogNames.size(), Translations.ControlNames.size(),
                                 Translations.Texts.size()});
  for (size_t i = 0; i < lines; ++i) {
    if (SameTextAscii(Translations.DialogNames[i], dialog_file_name) &&
        SameTextAscii(Translations.ControlNames[i], control_name)) {
      // The first match is returned even when blank, without the fallback below.
      return Translations.Texts[i];
    }
  }
  return GetOriginalCaption(dialog_file_name, control_name);
}

void CaptionCache::ClearCaptionCache() { table_.Clear(); }

}  // namespace qex
