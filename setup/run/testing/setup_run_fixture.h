#pragma once

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"
#include "setup/run/testing/fake_script_host.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// A setup C:\Setup\setup.exe started on a fake machine: the start-up values filled as the
// start-up fills them, a script with one product and package, the user's folders known.
struct SetupRunFixture {
  SetupRunFixture();

  // Adds a statement with its parameters to the script.
  void AddStatement(const std::string& name, const std::vector<std::string>& params,
                    const std::string& flag = "");

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  FakeScriptHost host;
  // The statements a run of the fixture dispatches to: none of the catalogue's.
  StatementCatalogue statements;
  std::vector<std::string> parameter_lines;
};

// The start-up values of C:\Setup\setup.exe and its script's product, as the fixture fills
// them: for a later run of the setup on the fixture's machine.
void FillStartupValues(RunContext& ctx);

inline constexpr char kProductCode[] = "{12345678-AAAA-BBBB-CCCC-000000000001}";
inline constexpr char kPackageCode[] = "{87654321-AAAA-BBBB-CCCC-000000000002}";

}  // namespace qex
