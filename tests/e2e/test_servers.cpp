/*
 * Runs the registration code of COM servers inside the test process and reads stored state back
 * for comparison: a tab-separated file becomes rows of fields, and a map lookup answers with a
 * marker text when the key is absent.
 */
#include "tests/e2e/test_servers.h"

#include <windows.h>

#include <fstream>

#include "tests/e2e/script_results.h"

namespace qex::e2e {

bool CallServerEntry(const char* file, const char* entry) {
  const HMODULE server = LoadLibraryA((TestProgramFolder() + file).c_str());
  if (server == nullptr) return false;
  using Entry = HRESULT(STDAPICALLTYPE*)();
  // Through the generic function pointer type: FARPROC's own type differs from the entry's.
  const auto function =
      reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(server, entry)));
  // S_FALSE and other success codes count as done. The call has to come before FreeLibrary,
  // because the pointer leads into the library.
  const bool done = function != nullptr && SUCCEEDED(function());
  FreeLibrary(server);
  return done;
}

// A line "a\t\tb" gives "a", "" and "b", and an empty line gives one empty field. A file that
// cannot be opened gives no lines.
std::vector<std::vector<std::string>> TabSeparatedLines(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string>& fields = lines.emplace_back();
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
      fields.push_back(line.substr(start, tab - start));
      start = tab + 1;
    }
    fields.push_back(line.substr(start));
  }
  return lines;
}

std::string At(const std::map<std::string, std::string>& stored, const std::string& key) {
  const auto found = stored.find(key);
  return found == stored.end() ? "(missing)" : found->second;
}

}  // namespace qex::e2e
