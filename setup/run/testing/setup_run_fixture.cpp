/*
 * Prepares a fake machine and a run context for tests, then lets a test build a script one
 * statement at a time. The constructor fills the fake platform first and the context's start-up
 * values after it; the paths in both must agree, as with the support folder qex1, which is created
 * on the fake disk. FillStartupValues also makes room for the one parameter list that AddStatement
 * replaces, so it must run on a context before statements are added.
 */
#include "setup/run/testing/setup_run_fixture.h"

#include <cstdio>

namespace qex {

SetupRunFixture::SetupRunFixture() {
  fake.processes.module_paths[nullptr] = "C:\\Setup\\setup.exe";
  fake.processes.command_line = "C:\\Setup\\setup.exe";
  fake.file_system.files["C:\\Setup\\setup.exe"] = "MZ";
  fake.file_system.CreateFolderTree("C:\\TEMP\\qex1");
  fake.shell_folders.folders = {{0x05, "C:\\Users\\ann\\Documents"},
                                {0x10, "C:\\Users\\ann\\Desktop"},
                                {0x1A, "C:\\Users\\ann\\AppData\\Roaming"},
                                {0x1C, "C:\\Users\\ann\\AppData\\Local"},
                                {0x23, "C:\\ProgramData"}};
  fake.shell_folders.current_version_folders[{"ProgramFilesDir", 0x200}] = "C:\\Program Files";
  fake.shell_folders.current_version_folders[{"ProgramFilesDir", 0}] = "C:\\Program Files";
  FillStartupValues(ctx);
}

void FillStartupValues(RunContext& ctx) {
  ctx.ExeFolder = "C:\\Setup\\";
  ctx.BaseName = "setup";
  ctx.TempFolder = "C:\\TEMP\\";
  ctx.SupportFolder = "C:\\TEMP\\qex1\\";
  ctx.SourceRoot = "C:\\Setup\\data\\";
  ctx.SetupDataFolder = "C:\\Setup\\data\\";
  ctx.Script.ProductCode = kProductCode;
  ctx.MediaMarker = kProductCode;
  ctx.Script.PackageCode = kPackageCode;
  ctx.Script.ProductTitle = "Demo";
  ctx.Script.ProductVersion = "1.0";
  ctx.Script.DefaultLanguage = "English";
  ctx.Script.ParameterLists.resize(1);
}

void SetupRunFixture::AddStatement(const std::string& name, const std::vector<std::string>& params,
                                   const std::string& flag) {
  CompiledScript& s = ctx.Script;
  char id[48];
  // The 1-based position gives each statement its own id: the first ends in 000000000001, the
  // second in 000000000002. With its braces an id takes 38 characters, which fits the buffer.
  std::snprintf(id, sizeof id, "{00000000-0000-0000-0000-%012d}", s.StatementNames.Count() + 1);
  s.StatementNames.Add(name);
  s.StatementIds.Add(id);
  s.StatementFlags.Add(flag);
  // An empty entry keeps this list in step with the names, ids and flags, which share one index.
  s.MediaFolders.Add("");
  parameter_lines.push_back(id);
  for (const std::string& p : params) parameter_lines.push_back(p);
  // Rebuilt from every line gathered so far, so the parameters of earlier statements stay, each
  // group following its statement's id.
  s.ParameterLists[0] = HashedStringList(parameter_lines);
}

}  // namespace qex
