/*
 * Reads the element texts or attribute values that a path selects in an XML file and puts them,
 * joined into one text, in a script variable. GetXmlFileSettings expands the parameters, and
 * SettingsText loads the file, collects a value from each element SelectedElements returns and
 * converts the joined text to ANSI. A file that is missing or does not read gives an empty result
 * that is still stored, whereas an exception is only logged.
 */
#include <exception>
#include <string>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/run/script_run.h"
#include "setup/statements/xml/xml_file_access.h"
#include "setup/statements/xml/xml_statements.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kGetXmlSettingsSource[] = "Get XML File Settings Action";

// The elements the path selects: the root for a one-component path, else every matching child
// at the last level, the last one first.
std::vector<const XmlNode*> SelectedElements(const XmlDocument& document,
                                             const std::vector<std::string>& components) {
  const XmlNode* current = document.Root();
  // Names are compared exactly, so "Config" does not select a root named "config".
  if (!current || components.empty() || current->name != components.front()) return {};
  if (components.size() == 1) return {current};
  for (size_t level = 1; level + 1 < components.size(); ++level) {
    const std::vector<XmlNode*> matches = ChildElementsNamed(*current, components[level]);
    if (matches.empty()) return {};
    // The first match is entered at each upper level. An edit without all matches enters the last
    // one, so the same path can lead the two statements to different elements.
    current = matches.front();
  }
  const std::vector<XmlNode*> matches = ChildElementsNamed(*current, components.back());
  return std::vector<const XmlNode*>(matches.rbegin(), matches.rend());
}

std::string LinesJoined(std::string_view text) {
  std::string joined;
  for (char c : text) {
    // "a\nb" becomes "a$NEWLINE$b", the same mark that separates two elements in the result.
    if (c == '\n') {
      joined += "$NEWLINE$";
    } else {
      joined += c;
    }
  }
  return joined;
}

std::string SettingsText(RunContext& ctx, const std::string& file, const std::string& path,
                         const std::string& attribute) {
  // Owns the nodes that SelectedElements points to, so it has to outlive the loop below; only the
  // redirection guard ends with the inner block.
  XmlFileLoad load;
  {
    Wow64RedirectionOff redirection(ctx);
    load = LoadXmlFile(ctx.seams, file, false);
  }
  if (!load.document) {
    if (load.exists) ctx.Log.Write("XML file \"" + file + "\" not read: " + load.error);
    return std::string();
  }
  const std::string attribute_name = AnsiToUtf8(*ctx.seams.locale, attribute);
  std::vector<std::string> contributions;
  for (const XmlNode* element :
       SelectedElements(*load.document, ElementPathComponents(*ctx.seams.locale, path))) {
    // An element with empty text still adds an entry, while one without the wanted attribute adds
    // none.
    if (attribute_name.empty()) {
      contributions.push_back(LinesJoined(element->Text()));
    } else if (const XmlAttribute* found = element->FindAttribute(attribute_name)) {
      contributions.push_back(found->value);
    }
  }
  std::string result;
  for (size_t i = 0; i < contributions.size(); ++i) {
    // Going by the index and not by an empty `result` keeps leading empty entries: "" and "two"
    // give "$NEWLINE$two".
    if (i > 0) result += "$NEWLINE$";
    result += contributions[i];
  }
  return Utf8ToAnsi(*ctx.seams.locale, result);
}

}  // namespace

void GetXmlFileSettings(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string variable = run.Param(1);
  try {
    const std::string file = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(2)));
    const std::string path = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(3)));
    const std::string attribute = ExpandVariables(ctx.VariableStore, run.Param(4));
    const std::string result = SettingsText(ctx, file, path, attribute);
    // A missing variable is first created under its upper-case name. This comes after the reading,
    // so an exception there creates no variable.
    if (!VariableExists(ctx.VariableStore, variable))
      SetVariable(ctx, AsciiUpperCase(variable), "", kGetXmlSettingsSource);
    UpdateVariable(ctx, variable, result, kGetXmlSettingsSource);
  } catch (const std::exception& error) {
    // The variable stays as it was and the run goes on.
    ctx.Log.Write(std::string("Get XML File Settings failed: ") + error.what());
  }
}

}  // namespace qex
