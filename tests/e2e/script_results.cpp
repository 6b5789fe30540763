/*
 * Runs small generated setup scripts and reads back what they computed. A test joins Statement
 * texts with those of WriteResults and hands them to RunStatements, which packs and runs the
 * setup; the script stores its variables in results.xml in the setup folder, and Result looks them
 * up by name afterwards. That file is the link between the two halves, so Result describes the
 * latest run on that folder.
 */
#include "tests/e2e/script_results.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <optional>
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
  // Without this, a run that fails before writing would leave Result reading the values of an
  // earlier run.
  DeleteFileA((setup.path() + "results.xml").c_str());
  setup.Pack(ProductSource(product_code, title) + statements);
  setup.AddResource("good.res");
  const unsigned long code = SetupFolder::Wait(setup.Start(""));
  // The failure does not stop the test; the caller still receives STILL_ACTIVE as the code.
  if (code == STILL_ACTIVE) ADD_FAILURE() << "the setup did not end within two minutes";
  return code;
}

std::string Statement(const std::string& name, const std::vector<std::string>& params) {
  std::string text = name + "\n";
  for (const std::string& param : params) text += "  |" + param + "\n";
  return text;
}

// For the name POINT the statement targets results\POINT and writes the value $POINT$, which the
// setup replaces when it runs.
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
  // An empty value may be stored as a self-closed element, which the search for an opening tag
  // below would not find.
  if (text.find("<" + name + "/>") != std::string::npos) return "";
  // The first element of that name holding text only; a plain search, since a regular
  // expression recurses per character and overflows the stack on a long value.
  const std::string open = "<" + name + ">";
  const std::string close = "</" + name + ">";
  // Optional, because an element found with empty text must differ from no element at all.
  std::optional<std::string> found;
  for (size_t at = text.find(open); at != std::string::npos && !found;
       at = text.find(open, at + 1)) {
    const size_t start = at + open.size();
    // The text must run up to its own closing tag. In <A><B>x</B></A><A>y</A>, the first A is
    // followed by <B>, so it is passed over and the second gives "y".
    const size_t end = text.find('<', start);
    if (end != std::string::npos && text.compare(end, close.size(), close) == 0) {
      found = text.substr(start, end - start);
    }
  }
  if (!found) return "(missing)";
  std::string value = *found;
  // The ampersand comes last: "&amp;quot;" becomes the literal text "&quot;" and not a quotation
  // mark.
  for (const auto& [entity, character] :
       std::vector<std::pair<std::string, std::string>>{{"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t at; (at = value.find(entity)) != std::string::npos;) {
      value.replace(at, entity.size(), character);
    }
  }
  return value;
}

// LogLines throws when the log cannot be read, so false means the log was read and has no such
// line.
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
  // The +1 keeps the trailing backslash, so callers append a file name directly.
  return own.substr(0, own.find_last_of('\\') + 1);
}

}  // namespace qex::e2e
