#include "tests/e2e/script_results.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

namespace qex::e2e {

std::string ProductSource(const std::string& product_code, const std::string& title) {
  return "[product]\ncode = " + product_code + "\ntitle = " + title +
         "\npackage code = {CCCCCCCC-2222-3333-4444-555555555555}\nversion = 1.0\n"
         "language = English\n\n[statements]\n";
}

unsigned long RunStatements(SetupFolder& setup, const std::string& product_code,
                            const std::string& title, const std::string& statements) {
  DeleteFileA((setup.path() + "results.xml").c_str());
  setup.Pack(ProductSource(product_code, title) + statements);
  setup.AddResource("good.res");
  const HANDLE process = setup.Start("");
  if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    ADD_FAILURE() << "the setup did not end within a minute";
  }
  return SetupFolder::Wait(process);
}

std::string Statement(const std::string& name, const std::vector<std::string>& params) {
  std::string text = name + "\n";
  for (const std::string& param : params) text += "  |" + param + "\n";
  return text;
}

std::string WriteResults(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += Statement("Edit XML File", {"$EXEDIR$results.xml", "", "0", "results\\" + name,
                                        "$" + name + "$", "", "0", "FALSE", "FALSE", "FALSE"});
  }
  return text;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string Result(const SetupFolder& setup, const std::string& name) {
  const std::string text = FileText(setup.path() + "results.xml");
  if (text.find("<" + name + "/>") != std::string::npos) return "";
  std::smatch match;
  if (!std::regex_search(text, match, std::regex("<" + name + ">([^<]*)</" + name + ">"))) {
    return "(missing)";
  }
  std::string value = match[1];
  for (const auto& [entity, character] :
       std::vector<std::pair<std::string, std::string>>{{"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t at; (at = value.find(entity)) != std::string::npos;) {
      value.replace(at, entity.size(), character);
    }
  }
  return value;
}

bool LogMentions(const SetupFolder& setup, const std::string& text) {
  for (const std::string& line : setup.LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string TestProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string own(path, length);
  return own.substr(0, own.find_last_of('\\') + 1);
}

}  // namespace qex::e2e
