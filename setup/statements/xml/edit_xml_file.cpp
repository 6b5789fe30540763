/*
 * Edits one element, or several siblings of one name, in an XML file and saves the result. The
 * parameters are first turned into an EditRequest, so a bad number or an unusable path ends the
 * statement before the file is looked at. Edit then loads the document or starts a new one,
 * EditDocument walks the path and changes the tree in memory, and the file is replaced only as the
 * last step. Trouble on the way is thrown as EditFailure, which EditXmlFile turns into a log entry
 * and LASTERROR.
 */
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/run/script_run.h"
#include "setup/statements/xml/xml_file_access.h"
#include "setup/statements/xml/xml_statements.h"
#include "setup/system/xml/xml_reader.h"
#include "setup/text/comma_text.h"
#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kEditXmlSource[] = "Edit XML File Action";

// The values are the numbers a script passes. ReadRequest casts to this type after checking the
// range 0 to 4, so a new entry also needs a higher bound there.
enum class Operation { kWrite = 0, kModify = 1, kAdd = 2, kDelete = 3, kRemoveAttributes = 4 };

// Why the statement stopped; it is reported in LASTERROR.
struct EditFailure {
  // The struct does not derive from std::exception, so EditXmlFile needs a handler of its own for
  // it.
  std::string message;
};

// The parameters after expansion and checking. Path, text and attributes are UTF-8 so that they
// compare directly with the document; the file name stays in the script's ANSI.
struct EditRequest {
  std::string file;
  // Goes only into the declaration of a new document; an existing file keeps its own.
  std::string encoding;
  XmlLayout layout = XmlLayout::kNone;
  std::vector<std::string> path;
  // UTF-8, line ends as line feeds.
  std::string text;
  std::vector<XmlAttribute> attributes;
  Operation operation = Operation::kWrite;
  // Decides which matches are changed and also which branch WalkToParent enters. For an add it
  // makes an equal element end the statement unsaved.
  bool all_matches = false;
  bool preserve_white_space = false;
  bool backup = false;
};

int DecimalParameter(const std::string& text, int highest, const char* what) {
  const auto number = TryStrToInt(text);
  if (!number) throw EditFailure{"'" + text + "' is not a valid integer value"};
  // Both ends are allowed: with `highest` 4, "4" passes and "5" throws "unknown operation 5".
  if (*number < 0 || *number > highest) {
    throw EditFailure{std::string("unknown ") + what + " " + text};
  }
  return *number;
}

std::string WithoutCarriageReturns(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a carriage return before a line feed is dropped: "a\r\nb" becomes "a\nb", while a lone
    // one stays. ElementMatches compares texts exactly, so both sides need the same line ends.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Items "name,value"; an item without a name names no attribute and is left out.
std::vector<XmlAttribute> AttributeList(RunContext& ctx, const std::string& text) {
  std::vector<XmlAttribute> attributes;
  for (const std::string& item : FromCommaText(text)) {
    // The list is comma text within comma text: "v,9","w,x" splits into the items v,9 and w,x, and
    // then into v=9 and w=x. Variables are expanded after both splits, so a comma inside a
    // variable's value cannot break an item apart.
    const std::vector<std::string> entries = FromCommaText(item);
    const std::string name =
        entries.empty() ? std::string() : ExpandVariables(ctx.VariableStore, entries[0]);
    // An item with a name alone gets an empty value, which is enough for removing attributes;
    // entries after the second are ignored.
    const std::string value =
        entries.size() < 2 ? std::string() : ExpandVariables(ctx.VariableStore, entries[1]);
    if (name.empty()) {
      ctx.Log.Write("Edit XML File: attribute item \"" + item + "\" without a name left out");
      continue;
    }
    attributes.push_back({AnsiToUtf8(*ctx.seams.locale, name),
                          WithoutCarriageReturns(AnsiToUtf8(*ctx.seams.locale, value))});
  }
  return attributes;
}

EditRequest ReadRequest(ScriptRun& run, std::string file) {
  RunContext& ctx = run.ctx;
  EditRequest request;
  request.file = std::move(file);
  request.encoding = run.Param(2);
  request.layout = static_cast<XmlLayout>(DecimalParameter(run.Param(3), 2, "format"));
  request.path = ElementPathComponents(
      *ctx.seams.locale, ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(4))));
  request.text = WithoutCarriageReturns(
      AnsiToUtf8(*ctx.seams.locale, ExpandVariables(ctx.VariableStore, run.Param(5))));
  request.attributes = AttributeList(ctx, run.Param(6));
  request.operation = static_cast<Operation>(DecimalParameter(run.Param(7), 4, "operation"));
  request.all_matches = TextToBool(run.Param(8));
  request.preserve_white_space = TextToBool(run.Param(9));
  request.backup = TextToBool(run.Param(10));
  // Edit takes the first component and EditDocument the last one without looking, so an empty path
  // must end here. A path of separators only also comes out empty.
  if (request.path.empty()) throw EditFailure{"no element path"};
  // Deeper elements would make a file that no longer reads.
  if (request.path.size() > static_cast<size_t>(kMaxXmlDepth)) {
    throw EditFailure{"element path too deep"};
  }
  return request;
}

// Text and attributes as given (text compared with the element's, attribute count equal, every
// listed attribute with the same value).
bool ElementMatches(const XmlNode& element, const EditRequest& request) {
  if (element.Text() != request.text) return false;
  // Without the count, an element with further attributes would pass: k=b asked of an element with
  // k=b and v=2 fails here, 1 against 2.
  if (element.attributes.size() != request.attributes.size()) return false;
  return std::all_of(request.attributes.begin(), request.attributes.end(),
                     [&](const XmlAttribute& wanted) {
                       const XmlAttribute* found = element.FindAttribute(wanted.name);
                       return found && found->value == wanted.value;
                     });
}

void Change(XmlNode& element, const EditRequest& request) {
  switch (request.operation) {
    case Operation::kWrite:
    case Operation::kAdd:
      // An empty text means that none was given, so the element keeps the text it has.
      if (!request.text.empty()) element.SetText(request.text);
      for (const XmlAttribute& attribute : request.attributes) {
        element.SetAttribute(attribute.name, attribute.value);
      }
      break;
    case Operation::kModify:
      if (!request.text.empty()) element.SetText(request.text);
      for (const XmlAttribute& attribute : request.attributes) {
        // This test is the difference from a write: an attribute the element lacks is skipped, not
        // added.
        if (element.FindAttribute(attribute.name)) {
          element.SetAttribute(attribute.name, attribute.value);
        }
      }
      break;
    case Operation::kRemoveAttributes:
      // An empty list stands for all attributes; the loop below then has nothing to do.
      if (request.attributes.empty()) element.attributes.clear();
      for (const XmlAttribute& attribute : request.attributes) {
        element.RemoveAttribute(attribute.name);
      }
      break;
    // Elements are deleted through their parent in EditDocument, so there is nothing to change in
    // the element itself.
    case Operation::kDelete:
      break;
  }
}

bool Creates(Operation operation) {
  return operation == Operation::kWrite || operation == Operation::kAdd;
}

// The parent of the last level, or nullptr when the walk stops.
XmlNode* WalkToParent(XmlNode& root, const EditRequest& request) {
  XmlNode* current = &root;
  // The root has already been matched with component 0 and the last component is left to the
  // caller. For "c\s\i" only level 1, "s", is walked; for two components the root itself is the
  // parent.
  for (size_t level = 1; level + 1 < request.path.size(); ++level) {
    const std::vector<XmlNode*> matches = ChildElementsNamed(*current, request.path[level]);
    if (!matches.empty()) {
      // A single branch is followed even with all matches, so "all" means the siblings under one
      // parent and not the whole document.
      current = request.all_matches ? matches.front() : matches.back();
    } else if (Creates(request.operation)) {
      current = &current->AppendElement(request.path[level]);
    } else {
      return nullptr;
    }
  }
  return current;
}

void DeleteChildren(XmlNode& parent, const std::vector<XmlNode*>& doomed) {
  // Erasing an entry destroys the node it owns, so the pointers in `doomed` must not be used after
  // this call.
  std::erase_if(parent.children, [&](const std::unique_ptr<XmlNode>& child) {
    return std::find(doomed.begin(), doomed.end(), child.get()) != doomed.end();
  });
}

// Changes the document; false when the statement ends without saving.
bool EditDocument(XmlDocument& document, const EditRequest& request) {
  // Edit has made sure that a root exists and carries the path's first name, so the pointer is
  // used unchecked.
  XmlNode* root = document.Root();
  if (request.path.size() == 1) {
    // For the root, neither text nor attributes are compared before it is removed.
    if (request.operation == Operation::kDelete) {
      document.RemoveRoot();
    } else {
      Change(*root, request);
    }
    return true;
  }
  XmlNode* parent = WalkToParent(*root, request);
  // Only operations that create nothing get here, with the tree unchanged. The file is still saved
  // and so takes on the requested layout.
  if (!parent) return true;
  const std::string& name = request.path.back();
  const std::vector<XmlNode*> matches = ChildElementsNamed(*parent, name);
  std::vector<XmlNode*> selected;
  switch (request.operation) {
    case Operation::kWrite:
    case Operation::kModify:
    case Operation::kRemoveAttributes:
      if (request.all_matches) {
        selected.assign(matches.rbegin(), matches.rend());
      } else if (!matches.empty()) {
        selected.push_back(matches.back());
      }
      if (selected.empty() && request.operation == Operation::kWrite) {
        selected.push_back(&parent->AppendElement(name));
      }
      break;
    case Operation::kAdd:
      // An add makes an element only if the parent has none of that name. Otherwise `selected`
      // stays empty and the document is saved without a new element, unless the branch below ends
      // the statement.
      if (matches.empty()) {
        selected.push_back(&parent->AppendElement(name));
      } else if (request.all_matches &&
                 std::any_of(matches.begin(), matches.end(), [&](const XmlNode* match) {
                   return ElementMatches(*match, request);
                 })) {
        return false;
      }
      break;
    case Operation::kDelete: {
      std::vector<XmlNode*> doomed;
      std::copy_if(matches.begin(), matches.end(), std::back_inserter(doomed),
                   [&](const XmlNode* match) { return ElementMatches(*match, request); });
      // Keeps the last entry alone: of three equal elements the first two are taken off the list
      // and the third is deleted. The size test also keeps `end() - 1` away from an empty list.
      if (!request.all_matches && doomed.size() > 1) doomed.erase(doomed.begin(), doomed.end() - 1);
      DeleteChildren(*parent, doomed);
      break;
    }
  }
  for (XmlNode* element : selected) Change(*element, request);
  return true;
}

// The result has no root yet; Edit notices that and adds one if the operation creates elements.
XmlDocument NewDocument(const std::string& encoding) {
  XmlDocument document;
  // A declaration naming no encoding leaves out the pseudo-attribute: an empty one is no XML.
  std::string data = "version=\"1.0\"";
  if (!encoding.empty()) data += " encoding=\"" + encoding + "\"";
  document.children.push_back(
      std::make_unique<XmlNode>(XmlNodeType::kProcessingInstruction, "xml", std::move(data)));
  return document;
}

void BackUp(platform::FileSystem& fs, const std::string& file) {
  // The raw bytes are copied before any parsing, so even a file that turns out not to read gets
  // its backup. If the copy fails, the edit does not start.
  const auto bytes = fs.ReadFile(file);
  const std::string backup = BackupFileName(fs, file);
  if (!bytes || !fs.WriteFile(backup, *bytes)) {
    throw EditFailure{"the file cannot be backed up to \"" + backup + "\""};
  }
}

void Edit(RunContext& ctx, const EditRequest& request) {
  // Stays in force to the end of the function, so that the check, the backup, the load and the
  // save all reach the same file.
  Wow64RedirectionOff redirection(ctx);
  const bool exists = ctx.seams.file_system->Attributes(request.file).has_value();
  if (exists && request.backup) BackUp(*ctx.seams.file_system, request.file);
  XmlFileLoad load = LoadXmlFile(ctx.seams, request.file, request.preserve_white_space);
  if (load.exists && !load.document) throw EditFailure{"the file does not read: " + load.error};
  // Something is there but does not count as a file, such as a folder. Without this stop a new
  // document would be made for that path.
  if (exists && !load.exists) throw EditFailure{"the path is no file"};
  XmlDocument document = load.document ? std::move(*load.document) : NewDocument(request.encoding);

  const XmlNode* root = document.Root();
  if (!root || root->name != request.path.front()) {
    // Modify, delete and remove attributes have nothing to work on here, so they end without
    // saving and without an error.
    if (!Creates(request.operation)) return;
    // Replacing the root of an existing document would throw its content away.
    if (root) {
      throw EditFailure{"the root element is \"" + Utf8ToAnsi(*ctx.seams.locale, root->name) +
                        "\", not \"" + Utf8ToAnsi(*ctx.seams.locale, request.path.front()) + "\""};
    }
    // Reached only without a root, so no element content is lost. EditDocument relies on the root
    // made here.
    document.ReplaceRoot(request.path.front());
  }
  if (!EditDocument(document, request)) return;
  if (auto error = SaveXmlFile(ctx.seams, document, request.file, request.layout,
                               request.preserve_white_space)) {
    throw EditFailure{*error};
  }
}

void ReportFailure(RunContext& ctx, const std::string& file, const std::string& reason) {
  const std::string message = "Edit XML File \"" + file + "\": " + reason;
  ctx.Log.Write(message);
  UpdateVariable(ctx, "LASTERROR", message, kEditXmlSource);
}

}  // namespace

void EditXmlFile(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  // Declared outside the try so that the handlers can name the file; it is still empty if
  // expanding the parameter throws.
  std::string file;
  try {
    file = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
    Edit(ctx, ReadRequest(run, file));
  } catch (const EditFailure& failure) {
    ReportFailure(ctx, file, failure.message);
  } catch (const std::exception& error) {
    // Any error ends the statement; the run goes on.
    ReportFailure(ctx, file, error.what());
  }
}

}  // namespace qex
