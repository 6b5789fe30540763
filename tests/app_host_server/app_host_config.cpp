/*
 * Keeps a tree of configuration elements in memory, reads it from lines of text and writes it back
 * in the same form. The constructor loads the file, or a built-in text when the file can't be
 * opened, by following each line's steps from a section down to the element whose attribute it
 * sets. Sections are made on demand and linked to the same section one path level up, where a
 * value not set locally is looked up. Save writes only what was set, so inherited and default
 * values stay out of the file.
 */
#include "tests/app_host_server/app_host_config.h"

#include <fstream>
#include <sstream>

#include "tests/com_support/utf8_text.h"

namespace qex::app_host_server {
namespace {

using test_com::Utf8;
using test_com::Wide;

// Goes through Load like a stored file, so each line needs its three tab-separated fields. An
// unknown section or child element here would throw out of the constructor.
constexpr char kInitialConfiguration[] =
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]\tname\tDefault Web Site\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]\tid\t1\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]\tstate\tStarted\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]|bindings|binding[0]\tprotocol"
    "\thttp\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]|bindings|binding[0]"
    "\tbindingInformation\t*:80:\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]|application[0]\tpath\t/\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]|application[0]"
    "\tapplicationPool\tDefaultAppPool\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]|application[0]"
    "|virtualDirectory[0]\tpath\t/\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|site[0]|application[0]"
    "|virtualDirectory[0]\tphysicalPath\t%SystemDrive%\\inetpub\\wwwroot\n"
    "MACHINE/WEBROOT/APPHOST|system.applicationHost/applicationPools|add[0]\tname"
    "\tDefaultAppPool\n";

std::wstring Lower(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// Keeps empty parts: "a\tb\t" gives three, the last one empty, so an attribute set to empty text
// still loads. At the last part `end` is npos, and the huge length makes substr take the rest.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

// The key texts of an entry, joined: what tells it from the other entries.
std::wstring KeyText(const Element& entry) {
  std::wstring key;
  for (const AttributeSchema& attribute : entry.schema().attributes) {
    // The tab keeps the key parts apart: a binding gives "http\t*:80:\t". Folding to lower case
    // makes keys that differ only in case collide.
    if (attribute.key) key += Lower(entry.Value(attribute)) + L"\t";
  }
  return key;
}

// Writes the element's own attributes, then goes down with one more step added to `at`. An entry's
// index is its present position, so after a deletion the later entries are written one lower.
void Write(std::ostream& out, const Element& element, const std::wstring& at) {
  for (const auto& [name, value] : element.values()) {
    out << Utf8(at) << "\t" << Utf8(name) << "\t" << Utf8(value) << "\n";
  }
  for (const auto& [name, child] : element.children()) Write(out, *child, at + L"|" + name);
  for (size_t index = 0; index < element.entries().size(); ++index) {
    Write(out, *element.entries()[index],
          at + L"|" + element.schema().Entry()->name + L"[" + std::to_wstring(index) + L"]");
  }
}

}  // namespace

std::wstring Element::Value(const AttributeSchema& attribute) const {
  const auto own = values_.find(attribute.name);
  // An attribute set to empty text counts as set and hides the inherited value.
  if (own != values_.end()) return own->second;
  return inherited_ ? inherited_->Value(attribute) : attribute.default_value;
}

std::shared_ptr<Element> Element::Child(const std::wstring& name) {
  const ElementSchema* child = schema_.Child(name);
  if (child == nullptr) throw ConfigError{kInvalidIndex, L"no child element " + name};
  // Stored under the schema's spelling, so that a name asked for in another case reaches the same
  // child.
  std::shared_ptr<Element>& found = children_[child->name];
  if (!found) {
    found = std::make_shared<Element>(*child, inherited_ ? inherited_->Child(name) : nullptr);
  }
  return found;
}

void Element::AddEntry(const std::shared_ptr<Element>& entry, int32_t position) {
  // Schemas are compared by address, so the entry must have been made from this collection's own
  // entry schema. This and the checks below come before the insert: a refused entry leaves the
  // collection as it was.
  if (schema_.Entry() == nullptr || &entry->schema() != schema_.Entry() || entry->in_collection_) {
    throw ConfigError{E_INVALIDARG, L"the element is no new entry of this collection"};
  }
  for (const AttributeSchema& attribute : entry->schema().attributes) {
    // Only a value set on the entry itself counts. A site whose id is merely the default "0" is
    // refused.
    if (attribute.required && !entry->values_.contains(attribute.name)) {
      throw ConfigError{HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                        L"the required attribute " + attribute.name + L" is not set"};
    }
  }
  const std::wstring key = KeyText(*entry);
  for (const auto& other : entries_) {
    if (KeyText(*other) == key) {
      throw ConfigError{HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS),
                        L"a " + entry->schema().name + L" entry with the same key exists"};
    }
  }
  // With two entries, position 2 still adds at the end and 3 is refused. Any negative position
  // adds at the end.
  if (position > static_cast<int32_t>(entries_.size())) {
    throw ConfigError{kInvalidIndex, L"the position is past the collection's end"};
  }
  entries_.insert(position < 0 ? entries_.end() : entries_.begin() + position, entry);
  entry->in_collection_ = true;
}

void Element::DeleteEntry(int32_t index) {
  // Called for its range check, which throws before erase gets an iterator outside the collection.
  Entry(index);
  entries_.erase(entries_.begin() + index);
}

std::shared_ptr<Element> Element::Entry(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(entries_.size())) {
    throw ConfigError{kInvalidIndex, L"no entry " + std::to_wstring(index)};
  }
  return entries_[index];
}

std::shared_ptr<Element> Element::EntryAt(size_t index) {
  if (schema_.Entry() == nullptr) throw ConfigError{kInvalidIndex, L"no collection"};
  // Index 2 in an empty collection makes three entries. They skip AddEntry's checks, since their
  // attributes are set only afterwards.
  while (entries_.size() <= index) {
    entries_.push_back(std::make_shared<Element>(*schema_.Entry(), nullptr));
    entries_.back()->in_collection_ = true;
  }
  return entries_[index];
}

Configuration::Configuration(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    Load(Wide(kInitialConfiguration));
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Load(Wide(text.str()));
}

void Configuration::Load(const std::wstring& text) {
  for (const std::wstring& line : Split(text, L'\n')) {
    const std::vector<std::wstring> fields = Split(line, L'\t');
    // Skips the empty part that Split gives after the last line end, too.
    if (fields.size() != 3) continue;
    const std::vector<std::wstring> steps = Split(fields[0], L'|');
    if (steps.size() < 2) continue;
    std::shared_ptr<Element> element = Section(steps[0], steps[1]);
    for (size_t step = 2; step < steps.size(); ++step) {
      // "site[1]" is cut to "1]", where stoul stops at the bracket and gives 1.
      const size_t open = steps[step].find(L'[');
      element = open == std::wstring::npos
                    ? element->Child(steps[step])
                    : element->EntryAt(std::stoul(steps[step].substr(open + 1)));
    }
    const AttributeSchema* attribute = element->schema().Attribute(fields[1]);
    if (attribute != nullptr) element->SetValue(*attribute, fields[2]);
  }
}

std::shared_ptr<Element> Configuration::Section(const std::wstring& path,
                                                const std::wstring& section) {
  const ElementSchema* schema = SectionSchema(section);
  if (schema == nullptr) {
    throw ConfigError{HRESULT_FROM_WIN32(ERROR_NOT_FOUND), L"no section " + section};
  }
  const std::wstring root = kRootPath;
  std::wstring location = path;
  while (location.size() > root.size() && location.back() == L'/') location.pop_back();
  // The character after the root must be a slash, or "MACHINE/WEBROOT/APPHOST2" would pass as a
  // path below it.
  if (!SameText(location.substr(0, root.size()), root) ||
      (location.size() > root.size() && location[root.size()] != L'/')) {
    throw ConfigError{E_INVALIDARG, L"the path " + path + L" is not below " + root};
  }
  const bool below_root = location.size() > root.size();
  if (below_root && ServerOnlySection(section)) {
    throw ConfigError{HRESULT_FROM_WIN32(ERROR_LOCK_VIOLATION),
                      L"the section " + section + L" is set for the server alone"};
  }
  const std::wstring key = Lower(location) + L"|" + Lower(section);
  const auto found = sections_.find(key);
  if (found != sections_.end()) return found->second.element;
  // Cuts one step off the path and recurses, so asking for a folder of a site also makes the
  // section at the site and at the root. The recursion ends at the root, which inherits nothing.
  std::shared_ptr<Element> inherited =
      below_root ? Section(location.substr(0, location.rfind(L'/')), section) : nullptr;
  auto element = std::make_shared<Element>(*schema, std::move(inherited));
  sections_[key] = {location, section, element};
  return element;
}

void Configuration::Save() const {
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  for (const auto& [key, stored] : sections_) {
    Write(out, *stored.element, stored.path + L"|" + stored.section);
  }
}

}  // namespace qex::app_host_server
