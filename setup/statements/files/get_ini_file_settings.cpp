#include <string>

#include "setup/statements/files/text_file_statements.h"
#include "setup/system/wow64_redirection.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The buffer the value is read into: longer values are cut to one byte less.
constexpr size_t kValueBufferBytes = 26000;

}  // namespace

void StatementGetIniFileSettings(ScriptRun& run) {
  constexpr char kSource[] = "Get INI File Settings Action";
  RunContext& ctx = run.ctx;
  const std::string name = run.Param(1);
  const std::string file = ExpandPath(ctx, run.Param(2));
  const std::string section = ExpandPath(ctx, run.Param(3));
  const std::string key = ExpandPath(ctx, run.Param(4));
  std::string value;
  {
    Wow64RedirectionOff redirection(ctx);
    if (!section.empty() && !key.empty()) {
      value = ctx.seams.file_system->ReadIniValue(file, section, key, "", kValueBufferBytes);
    }
  }
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, value, kSource);
}

}  // namespace qex
