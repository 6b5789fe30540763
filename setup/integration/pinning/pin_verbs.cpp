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

std::string CaseKey(RunContext& ctx, const std::string& text) {
  return ctx.seams.locale->ChangeCase(text, true);
}

}  // namespace

std::vector<std::string> GetPinVerbs(RunContext& ctx, bool pin, bool taskbar) {
  const uint32_t id = VerbTextId(pin, taskbar);
  const std::string system = RemoveBackslash(ctx.seams.system_info->SystemFolder());
  std::vector<std::string> modules;
  if (ctx.seams.system_info->Version().major >= 6) {
    modules = ListFiles(*ctx.seams.file_system, system + "\\shell32.dll.mui", true);
  } else if (!taskbar) {
    modules.push_back(system + "\\shell32.dll");
  }
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& module : modules) {
    std::string text = ctx.seams.shell_pins->ModuleString(module, id);
    if (!text.empty()) keyed.emplace_back(CaseKey(ctx, text), std::move(text));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  keyed.erase(std::unique(keyed.begin(), keyed.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  std::vector<std::string> verbs;
  for (auto& [key, text] : keyed) verbs.push_back(std::move(text));
  return verbs;
}

bool MatchesPinVerb(RunContext& ctx, const std::string& verb_name,
                    const std::vector<std::string>& verbs) {
  if (verb_name.empty()) return false;
  const auto matches = [&](const std::string& name, auto&& prepare) {
    const std::string wanted = CaseKey(ctx, prepare(name));
    return std::any_of(verbs.begin(), verbs.end(), [&](const std::string& verb) {
      return CaseKey(ctx, prepare(verb)) == wanted;
    });
  };
  return matches(verb_name, [](const std::string& text) { return text; }) ||
         matches(verb_name, WithoutAmpersands);
}

bool IsPinVerb(RunContext& ctx, const std::string& verb_name, bool pin, bool taskbar) {
  return MatchesPinVerb(ctx, verb_name, GetPinVerbs(ctx, pin, taskbar));
}

}  // namespace qex
