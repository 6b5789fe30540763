// Fuzz target: the compiled script reader, the parsers that reach into its lists and the script
// validation. Bad input must raise the reader's error, never crash or hang; what it reads must
// survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/fake/fake_platform.h"
#include "setup/context/compiled_script.h"
#include "setup/script/compile_constants.h"
#include "setup/script/compile_script.h"
#include "setup/script/script_reader.h"
#include "setup/script/statement_params.h"
#include "setup/script/stub_size.h"
#include "setup/statements/built_in_statements.h"
#include "setup/text/exceptions.h"
#include "tools/packer/script_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  qex::GetStubSize(input);
  platform::FakePlatform fake;
  qex::RunContext ctx(fake.Seams());
  try {
    ctx.Script = qex::ReadCompiledScript(input);
  } catch (const qex::EReadError&) {
    return 0;
  }
  const qex::CompiledScript& script = ctx.Script;
  if (qex::ReadCompiledScript(qex::packer::WriteCompiledScript(script)) != script) {
    __builtin_trap();
  }
  const qex::StatementCatalogue statements = qex::BuiltInStatements();
  ctx.CommandHeaderScan = true;
  for (int i = 0; i < script.StatementIds.Count(); ++i) {
    try {
      qex::GetStatementParam(script.ParameterLists, script.StatementIds.Get(i), 1);
    } catch (const qex::EStringListError&) {
    }
    if (i < script.StatementNames.Count()) qex::GetCommandHeader(ctx, statements, i);
  }
  for (const std::string& line : script.ParameterLists.front().Lines()) {
    qex::ExpandConstants(script.CompileConstants, line);
  }
  std::string message;
  try {
    qex::CompileScript(ctx, statements, message);
  } catch (const qex::EStringListError&) {
    // A statement whose parameters run past the end of the block.
  }
  return 0;
}
