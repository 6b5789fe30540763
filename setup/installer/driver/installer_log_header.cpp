/*
 * Builds the header block that goes into the debug log before an installer run and hands it over
 * as one list of lines. The secrets are gathered from both comma texts before either one is
 * masked, so a value that is secret among the properties is also hidden where a variable repeats
 * it.
 */
#include "setup/installer/driver/installer_log_header.h"

#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/installer/driver/log_masking.h"
#include "setup/text/date_time_text.h"
#include "setup/variables/wizard_title.h"

namespace qex {

void WriteInstallerRunHeader(RunContext& ctx, const InstallerRunHeader& run) {
  const std::string now = DateTimeToText(*ctx.seams.locale, ctx.seams.clock->LocalNow());
  std::vector<std::string> lines = {
      "=== " + GetWizardTitle(ctx) + ": Applying Changes @" + now + " ===",
      "",
  };
  const LogSecrets secrets = SecretsOf(run.PropertiesText, run.SecretPropertyNames,
                                       run.VariablesText, run.SecretVariableNames);
  const std::pair<const char*, std::string> sections[] = {
      {"*** Variables ***", MaskPasswordValues(run.VariablesText, secrets)},
      {"*** Properties ***", MaskPasswordValues(run.PropertiesText, secrets)},
      {"*** MSI Database ***", run.PackagePath},
      {"*** GUID ***", run.ProductCode},
      {"*** Data Directory ***", run.DataFolder},
      {"*** Media Directory ***", run.MediaPath},
      {"*** MSI Directory ***", run.MsiFolder},
  };
  for (const auto& [heading, value] : sections) {
    lines.push_back(heading);
    lines.push_back(value);
    lines.push_back("");
  }
  // The last section already ended with an empty line, so the block closes with two.
  lines.push_back("");
  WriteDebugLogBlock(ctx, lines);
}

}  // namespace qex
