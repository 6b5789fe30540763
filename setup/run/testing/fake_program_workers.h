#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/run/program_workers.h"

namespace qex {

// Records what the statements hand to each worker and answers with the ends the test sets.
// `on_run` runs inside each worker call (to look at the run's state during a launch).
class FakeProgramWorkers : public ProgramWorkers {
 public:
  LaunchEnd RunApp(const RunAppParams& params, const std::string& cancel_source) override {
    run_apps.push_back(params);
    cancel_sources.push_back(cancel_source);
    if (on_run) on_run();
    return launch_end;
  }
  LaunchEnd RunAs(const RunAsParams& params) override {
    run_as.push_back(params);
    if (on_run) on_run();
    return launch_end;
  }
  ExtractEnd DirectExtractMedia(const DirectExtractParams& params) override {
    extracts.push_back(params);
    if (on_run) on_run();
    return extract_end;
  }
  FindEnd FindAllFiles(const FindAllFilesParams& params) override {
    finds.push_back(params);
    if (on_run) on_run();
    return find_end;
  }
  std::vector<std::string> ListFilesAndFolders(const FindAllFilesParams& params) override {
    lists.push_back(params);
    return list_files ? list_files(params) : std::vector<std::string>();
  }

  std::vector<RunAppParams> run_apps;
  std::vector<std::string> cancel_sources;
  std::vector<RunAsParams> run_as;
  std::vector<DirectExtractParams> extracts;
  std::vector<FindAllFilesParams> finds;
  std::vector<FindAllFilesParams> lists;
  LaunchEnd launch_end;
  ExtractEnd extract_end;
  FindEnd find_end;
  std::function<std::vector<std::string>(const FindAllFilesParams&)> list_files;
  std::function<void()> on_run;
};

}  // namespace qex
