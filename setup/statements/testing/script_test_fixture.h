#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/context/compiled_script.h"
#include "setup/context/run_context.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/task_scheduler/task_scheduler.h"
#include "setup/run/executor.h"
#include "setup/run/testing/fake_script_host.h"
#include "setup/script/script_reader.h"
#include "setup/statements/built_in_statements.h"
#include "setup/variables/variables.h"
#include "tools/packer/setup_source.h"

namespace qex {

// Runs packed scripts in-process against fakes. A statement is written on one line as
// "Name|parameter 1|parameter 2|..." (indented at will); a leading "#" comments it out, and
// "{bar}" is a "|" inside a parameter. The statements' source positions are
// "C:\src\demo.qsp*<index>".
class ScriptTest : public ::testing::Test {
 protected:
  static constexpr char kSourceName[] = "C:\\src\\demo.qsp";
  static constexpr char kMsiPath[] = "C:\\Temp\\qex1\\setup.msi";
  static constexpr char kBar[] = "{bar}";

  ScriptTest() { host.dialogs.task_scheduler = &task_scheduler; }

  // `sections` are further sections of the setup source ("[plug-ins]\nMy Plug\n", ...).
  void Load(const std::vector<std::string>& statements, const std::string& sections = "") {
    std::string source =
        "[product]\ntitle = Demo\ncode = {11111111-2222-3333-4444-555555555555}\n"
        "package code = {AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\n";
    source += sections;
    source += "\n[statements]\n";
    for (const std::string& line : statements) {
      std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
      const bool commented = !text.empty() && text.front() == '#';
      if (commented) text.erase(0, 1);
      size_t bar = text.find('|');
      source += text.substr(0, bar) + "\n";
      if (commented) source += "  flag = C\n";
      while (bar != std::string::npos) {
        const size_t next = text.find('|', bar + 1);
        std::string parameter = text.substr(bar + 1, next - bar - 1);
        for (size_t at; (at = parameter.find(kBar)) != std::string::npos;) {
          parameter.replace(at, sizeof(kBar) - 1, "|");
        }
        source += "  |" + parameter + "\n";
        bar = next;
      }
    }
    ctx.Script = ReadCompiledScript(packer::PackSetupSource(source, kSourceName));
  }

  // The setup runs from a fixed disk that stays.
  void SetUp() override {
    fake.file_system.folders.insert("C:\\media");
    // The prologue sets EXEDIR from the start-up's executable folder.
    ctx.ExeFolder = "C:\\media\\";
    SetVariable(ctx, "EXEDIR", "C:\\media\\", "Test");
  }

  RunEnd Run(const StatementCallback& callback = {}) {
    return ExecuteScript(ctx, host, statements, kMsiPath, callback);
  }

  // Loads and runs statements, and gives the variable T (empty at the start) that they write
  // their trace into.
  std::string Trace(const std::vector<std::string>& lines) {
    // The prologue starts from an empty store: T comes from the command line.
    ctx.CommandLineProperties = {"T", ""};
    Load(lines);
    Run();
    return GetVariable(ctx.VariableStore, "T");
  }

  std::string Var(const std::string& name) { return GetVariable(ctx.VariableStore, name); }

  // Debug-log lines (ANSI, as on Windows 9x) of a run with LOGGED set.
  void LogTo(const std::string& path) {
    fake.system_info.windows_nt = false;
    ctx.Log.SetPath(path);
    ctx.DebugLogName = path;
  }
  std::vector<std::string> LogLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string text = fake.file_system.files[path];
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return lines;
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  FakeScriptHost host;
  StatementCatalogue statements = BuiltInStatements();
  // The service form's task scheduler of the run.
  TTaskScheduler task_scheduler{fake.task_scheduler, fake.locale, fake.system_info};
};

}  // namespace qex
