// A script plug-in library for the end-to-end tests. Its arguments are commands separated by
// ";": "NAME=VALUE" sets a variable, "work=<ms>" reports progress every 50 ms for that long
// (ending with -1 when the progress callback answers "stop"), "fault=<kind>" faults inside the
// call for the result's length and "fill-fault=<kind>" inside the call that fills the result in,
// after writing half of it (the kinds of platform::testing::RaiseFault: "access", "divide",
// "stack", "raise"). It also sets PLUGIN_BITS to the bitness it
// was built for and PLUGIN_STEPS to the number of progress reports it made.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/testing/raise_fault.h"
#include "setup/text/comma_text.h"

namespace {

using ProgressCallback = int32_t(WINAPI*)(int32_t percent, const char* text);

void SetValue(std::vector<std::string>& list, const std::string& name, const std::string& value) {
  for (size_t i = 0; i + 1 < list.size(); i += 2) {
    if (lstrcmpiA(list[i].c_str(), name.c_str()) == 0) {
      list[i + 1] = value;
      return;
    }
  }
  list.push_back(name);
  list.push_back(value);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The value of the command `name` ("name=value") in the arguments; empty when there is none.
std::string Command(const std::string& arguments, const std::string& name) {
  for (const std::string& command : Split(arguments, ';')) {
    if (command.rfind(name + "=", 0) == 0) return command.substr(name.size() + 1);
  }
  return "";
}

// The variables after the commands; false when the progress callback asked to stop. Without a
// callback the work is not done again.
bool Run(const char* variables, const char* arguments, ProgressCallback progress,
         std::string& result) {
  std::vector<std::string> list = qex::FromCommaText(variables != nullptr ? variables : "");
  int steps = 0;
  for (const std::string& command : Split(arguments != nullptr ? arguments : "", ';')) {
    const size_t equals = command.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = command.substr(0, equals);
    const std::string value = command.substr(equals + 1);
    if (name == "fault" || name == "fill-fault") continue;
    if (name != "work") {
      SetValue(list, name, value);
      continue;
    }
    const int total = std::atoi(value.c_str());
    for (int elapsed = 0; elapsed <= total; elapsed += 50) {
      ++steps;
      // The work happens in the length call; the fill call only gives the result again.
      if (progress == nullptr) continue;
      const int32_t percent = total > 0 ? elapsed * 100 / total : 100;
      const std::string text = "Working " + std::to_string(percent) + "%";
      if (progress(percent, text.c_str()) == 0) return false;
      Sleep(50);
    }
  }
  SetValue(list, "PLUGIN_BITS", std::to_string(sizeof(void*) * 8));
  SetValue(list, "PLUGIN_STEPS", std::to_string(steps));
  result = qex::ToCommaText(list);
  return true;
}

}  // namespace

// Called once without a buffer for the result's length, then with a buffer one longer.
extern "C" __declspec(dllexport) int32_t WINAPI
    RunTimeExecute(HWND owner, const char* variables, const char* arguments,
                   ProgressCallback progress, void* callback_data, char* buffer) {
  const std::string commands = arguments != nullptr ? arguments : "";
  if (buffer == nullptr) platform::testing::RaiseFault(Command(commands, "fault"));
  std::string result;
  if (!Run(variables, arguments, buffer == nullptr ? progress : nullptr, result)) return -1;
  if (buffer != nullptr) {
    const std::string fill_fault = Command(commands, "fill-fault");
    if (!fill_fault.empty()) {
      std::memcpy(buffer, result.c_str(), result.size() / 2);
      buffer[result.size() / 2] = '\0';
      platform::testing::RaiseFault(fill_fault);
    }
    std::memcpy(buffer, result.c_str(), result.size() + 1);
  }
  return static_cast<int32_t>(result.size());
}
