#pragma once

#include <fstream>
#include <map>
#include <string>

namespace launch_target {

// The report launch_target.exe wrote ("name=value" lines) by name; empty when there is none.
inline std::map<std::string, std::string> ReadLaunchReport(const std::string& path) {
  std::map<std::string, std::string> report;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return report;
}

}  // namespace launch_target
