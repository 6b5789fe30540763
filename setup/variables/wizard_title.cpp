#include "setup/variables/wizard_title.h"

#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kProductName[] = "Kestrova";
// A resource string of its own, so that it is translated apart from the product name.
constexpr char kWizardWord[] = " Wizard";

}  // namespace

std::string GetWizardTitleSuffix() { return std::string(" - ") + kProductName + kWizardWord; }

std::string GetWizardTitle(const RunContext& ctx) {
  if (ctx.TitleFlag) return ctx.ProductTitle;
  if (ctx.ProductTitle.empty()) return std::string(kProductName) + kWizardWord;
  return ctx.ProductTitle + GetWizardTitleSuffix();
}

void RefreshWizardTitle(RunContext& ctx) {
  ctx.ProductTitle = GetVariable(ctx.VariableStore, "TITLE");
  ctx.TitleFlag = SameTextAscii(GetVariable(ctx.VariableStore, "QUIBLOGO"), "TRUE");
}

}  // namespace qex
