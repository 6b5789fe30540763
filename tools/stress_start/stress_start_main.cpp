// Starts many silent setups of different packages at once in one temporary folder, round after
// round, and reports every run that does not end with its own exit code, and every name a round
// leaves in the temporary folder. Ends with 1 when there was any, 2 on a wrong command line.
//
//   qex_stress_start [--setups <n>] [--rounds <n>] [--work <folder>]
//
// 64 setups and one round unless given; the work folder (emptied first) defaults to
// stress_start_work\ beside the program, which finds qexstub.exe, qex.lib and stress_start.res
// beside itself.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/stress_start/stress_setups.h"

namespace {

std::string OwnFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string own(path, length);
  return own.substr(0, own.find_last_of('\\') + 1);
}

struct Options {
  int setups = 64;
  int rounds = 1;
  std::string work;
  bool valid = true;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.work = OwnFolder() + "stress_start_work\\";
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 == argc) {
      options.valid = false;
    } else if (name == "--setups") {
      options.setups = std::atoi(argv[++i]);
    } else if (name == "--rounds") {
      options.rounds = std::atoi(argv[++i]);
    } else if (name == "--work") {
      options.work = argv[++i];
      if (options.work.back() != '\\') options.work += '\\';
    } else {
      options.valid = false;
    }
  }
  options.valid = options.valid && options.setups > 0 && options.rounds > 0;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (!options.valid) {
    std::fprintf(stderr,
                 "usage: qex_stress_start [--setups <n>] [--rounds <n>] [--work <folder>]\n");
    return 2;
  }
  try {
    qex::stress::StressSetups setups(options.work, OwnFolder(), options.setups);
    int failed_rounds = 0;
    int problems = 0;
    const ULONGLONG start = GetTickCount64();
    for (int round = 1; round <= options.rounds; ++round) {
      const std::vector<std::string> found = setups.RunRound(round);
      for (const std::string& problem : found) {
        std::printf("round %d: %s\n", round, problem.c_str());
      }
      problems += static_cast<int>(found.size());
      if (!found.empty()) ++failed_rounds;
      std::fflush(stdout);
    }
    std::printf(
        "%d runs (%d setups at once, %d rounds): %d problems in %d rounds, %d starts tried "
        "again, %.1f s\n",
        options.setups * options.rounds, options.setups, options.rounds, problems, failed_rounds,
        setups.start_retries(), static_cast<double>(GetTickCount64() - start) / 1000.0);
    return problems == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qex_stress_start: %s\n", error.what());
    return 1;
  }
}
