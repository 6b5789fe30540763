/*
 * Works out which captions the shell uses for a pin verb and whether a given verb bears one of
 * them. GetPinVerbs reads one string resource from the shell's modules, MatchesPinVerb compares a
 * name with the texts it is handed, and IsPinVerb joins the two for a single question. A caller
 * with many verbs can read the texts once and match against them repeatedly.
 */
#include "setup/integration/pinning/pin_verbs.h"

#include <algorithm>
#include <cstdint>

#include "setup/system/file_searches.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// String resources of shell32 that hold the verbs' captions.
constexpr uint32_t kPinToTaskbarText = 5386;
constexpr uint32_t kUnpinFromTaskbarText = 5387;
constexpr uint32_t kPinToStartMenuText = 5381;
constexpr uint32_t kUnpinFromStartMenuText = 5382;

uint32_t VerbTextId(bool pin, bool taskbar) {
  if (taskbar) return pin ? kPinToTaskbarText : kUnpinFromTaskbarText;
  return pin ? kPinToStartMenuText : kUnpinFromStartMenuText;
}

std::string WithoutAmpersands(std::string text) {
  std::erase(text, '&');
  return text;
}

std::string CaseKey(platform::Locale& locale, const std::string& text) {
  return locale.ChangeCase(text, true);
}

}  // namespace

std::vector<std::string> GetPinVerbs(const platform::Platform& seams, bool pin, bool taskbar) {
  const uint32_t id = VerbTextId(pin, taskbar);
  const std::string system = RemoveBackslash(seams.system_info->SystemFolder());
  std::vector<std::string> modules;
  // From Windows 6 on the caption is read from each shell32.dll.mui found under the system folder.
  // Before that shell32.dll itself is asked, and only for the Start menu: a taskbar query then has
  // no module and returns an empty list.
  if (seams.system_info->Version().major >= 6) {
    modules = ListFiles(*seams.file_system, system + "\\shell32.dll.mui", true);
  } else if (!taskbar) {
    modules.push_back(system + "\\shell32.dll");
  }
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& module : modules) {
    std::string text = seams.shell_pins->ModuleString(module, id);
    if (!text.empty()) keyed.emplace_back(CaseKey(*seams.locale, text), std::move(text));
  }
  // Several modules can hold the same caption. Sorting by the case key puts equal ones side by
  // side, which std::unique needs, and a stable sort keeps the spelling found first.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  keyed.erase(std::unique(keyed.begin(), keyed.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  std::vector<std::string> verbs;
  for (auto& [key, text] : keyed) verbs.push_back(std::move(text));
  return verbs;
}

bool MatchesPinVerb(platform::Locale& locale, const std::string& verb_name,
                    const std::vector<std::string>& verbs) {
  if (verb_name.empty()) return false;
  const auto matches = [&](const std::string& name, auto&& prepare) {
    const std::string wanted = CaseKey(locale, prepare(name));
    return std::any_of(verbs.begin(), verbs.end(), [&](const std::string& verb) {
      return CaseKey(locale, prepare(verb)) == wanted;
    });
  };
  // A name can match as it stands or with the access-key marks taken out of both sides: "Pin to
  // Tas&kbar" then equals "Pin to Taskbar".
  return matches(verb_name, [](const std::string& text) { return text; }) ||
         matches(verb_name, WithoutAmpersands);
}

bool IsPinVerb(const platform::Platform& seams, const std::string& verb_name, bool pin,
               bool taskbar) {
  return MatchesPinVerb(*seams.locale, verb_name, GetPinVerbs(seams, pin, taskbar));
}

}  // namespace qex
