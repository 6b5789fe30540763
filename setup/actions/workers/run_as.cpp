/*
 * Turns account-runner parameters into a worker job. When the body runs, it builds the quoted
 * command line and the environment block, then picks one of two launcher calls by the user name.
 * Both get the same callback, which asks for the wait to end once the worker is told to terminate.
 */
#include "setup/actions/workers/run_as.h"

#include "setup/text/path_texts.h"

namespace qex {

std::string EnvironmentBlock(std::string_view text) {
  std::string block;
  while (!text.empty()) {
    // "A=1", CR LF, "B=2" becomes A=1 NUL B=2 NUL NUL. A last line without a line feed still
    // counts, and a lone LF also separates entries.
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    block.append(line);
    block.push_back('\0');
  }
  if (!block.empty()) block.push_back('\0');
  return block;
}

std::string QuotedCommandLine(const std::string& program, const std::string& parameters) {
  // Quotes already around the path are dropped first, so they are not doubled.
  return "\"" + RemoveQuotes(program) + "\" " + parameters;
}

WorkerJob RunAsJob(platform::ProgramLauncher& program_launcher, RunAsParams params) {
  WorkerJob job;
  job.kind = WorkerKind::kRunAs;
  job.redirection_off = true;
  platform::ProgramLauncher* launcher = &program_launcher;
  job.body = [launcher, params = std::move(params)](WorkerControl& control) -> std::any {
    const std::string command_line = QuotedCommandLine(params.Program, params.Parameters);
    const std::string environment = EnvironmentBlock(params.Environment);
    const platform::KeepWaiting keep_waiting = [&control] { return !control.Terminated(); };
    if (params.User == kDesktopUser) {
      return launcher->RunAsDesktopUser(command_line, environment, params.Wait, params.ShowCode,
                                        keep_waiting);
    }
    return launcher->RunAsUser(params.Domain, params.User, params.Password, command_line,
                               environment, params.Wait, params.ShowCode, keep_waiting);
  };
  return job;
}

}  // namespace qex
