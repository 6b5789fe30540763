#pragma once

#include <string>
#include <vector>

namespace qex::stress {

// The setups of a stress run: setup<i>.exe (i from 1), each the setup program with a package of
// its own appended (its own product and package codes) whose script ends with exit code
// kFirstExitCode + i, all in one folder with their resource archives and one archive library
// that carries a language file.
inline constexpr unsigned long kFirstExitCode = 100;

class StressSetups {
 public:
  // Packs `count` setups into <work>\setups\ from the programs in `programs` (qexstub.exe,
  // qex.lib and the resource archive stress_start.res); their runs share <work>\tmp\ and log to
  // <work>\logs\. Throws std::runtime_error when a file cannot be read or written.
  StressSetups(const std::string& work, const std::string& programs, int count);

  // Starts every setup at once (silent, with a debug log each), waits for all and checks each
  // run's exit code and that the temporary folder is empty afterwards. Returns one line for
  // each run that ended otherwise (its debug log is kept as <work>\failed\round<n>-setup<i>.log)
  // and for each name left in the temporary folder (which is then emptied); none when the
  // round went well.
  std::vector<std::string> RunRound(int round);

  int count() const { return count_; }
  // Starts that failed and were tried again (the system's, not the setup's, failure).
  int start_retries() const { return start_retries_; }

 private:
  std::string setups_;
  std::string temp_;
  std::string logs_;
  std::string failed_;
  int count_;
  int start_retries_ = 0;
};

}  // namespace qex::stress
