/*
 * Holds a tree of named objects with typed values and carries it to and from a tab-separated text
 * file. Loading follows each line's path from the root and makes the objects it lacks; saving
 * walks the tree and rewrites the whole file. Names match without regard to case, and a value is
 * sought upwards through the parents. Parents own their children, while the pointer back is raw,
 * so a parent must outlive its children.
 */
#include "tests/iis_server/metabase.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/com_support/utf8_text.h"

namespace qex::iis_server {
namespace {

using test_com::Utf8;
using test_com::Wide;

bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  std::wstring part;
  std::wistringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // getline yields no part after a final separator. Adding it keeps a value line with empty text
  // at five fields, so the value survives a reload.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The object at a path of names below `root`, made with `class_name` when it is missing.
std::shared_ptr<MetabaseNode> Reach(const std::shared_ptr<MetabaseNode>& root,
                                    const std::wstring& path, const std::wstring& class_name) {
  std::shared_ptr<MetabaseNode> node = root;
  for (const std::wstring& part : Split(path, L'/')) {
    std::shared_ptr<MetabaseNode> next = node->Child(part);
    node = next ? next : node->Add(class_name, part);
  }
  return node;
}

// An object's line precedes those of its values and children, so on loading Reach finds the
// parents already made. The root has no line of its own.
void Write(std::ofstream& out, const MetabaseNode& node) {
  if (node.parent != nullptr && node.stored) {
    out << "node\t" << Utf8(node.Path()) << "\t" << Utf8(node.class_name) << "\n";
    for (const auto& [name, value] : node.values) {
      out << "value\t" << Utf8(node.Path()) << "\t" << Utf8(name) << "\t" << value.type << "\t"
          << Utf8(value.text) << "\n";
    }
  }
  for (const auto& child : node.children) Write(out, *child);
}

}  // namespace

std::shared_ptr<MetabaseNode> MetabaseNode::Child(const std::wstring& child_name) const {
  for (const auto& child : children) {
    if (child->stored && SameName(child->name, child_name)) return child;
  }
  return nullptr;
}

// Does not look for an existing child of that name; callers check first.
std::shared_ptr<MetabaseNode> MetabaseNode::Add(const std::wstring& child_class,
                                                const std::wstring& child_name) {
  auto child = std::make_shared<MetabaseNode>();
  child->class_name = child_class;
  child->name = child_name;
  child->parent = this;
  children.push_back(child);
  return child;
}

// The nearest object wins: the site "1" gets AnonymousUserName from "w3svc". The loop replaces a
// map lookup because the map's keys are case-sensitive.
const MetabaseValue* MetabaseNode::Find(const std::wstring& value_name) const {
  for (const MetabaseNode* node = this; node != nullptr; node = node->parent) {
    for (const auto& [name, value] : node->values) {
      if (SameName(name, value_name)) return &value;
    }
  }
  return nullptr;
}

// Leaves out the nameless root, so paths start with "localhost" and not with "/".
std::wstring MetabaseNode::Path() const {
  if (parent == nullptr || parent->parent == nullptr) return name;
  return parent->Path() + L"/" + name;
}

Metabase::Metabase(std::filesystem::path file)
    : file_(std::move(file)), root_(std::make_shared<MetabaseNode>()) {
  std::ifstream in(file_);
  if (!in) {
    // The default tree stays in memory until the first Save.
    std::shared_ptr<MetabaseNode> service =
        root_->Add(L"IIsComputer", L"localhost")->Add(L"IIsWebService", L"w3svc");
    service->values[L"AnonymousUserName"] = {'s', L"IUSR_QEXTEST"};
    service->Add(L"IIsApplicationPools", L"AppPools");
    std::shared_ptr<MetabaseNode> site = service->Add(L"IIsWebServer", L"1");
    site->values[L"ServerComment"] = {'s', L"Default Web Site"};
    site->values[L"ServerState"] = {'i', L"2"};
    site->Add(L"IIsWebVirtualDir", L"Root");
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::wstring> fields = Split(Wide(line), L'\t');
    if (fields.size() == 3 && fields[0] == L"node") {
      // Sets the class even on an object that exists, since a value line read earlier makes it
      // with an empty class.
      Reach(root_, fields[1], fields[2])->class_name = fields[2];
    } else if (fields.size() == 5 && fields[0] == L"value" && !fields[3].empty()) {
      Reach(root_, fields[1], L"")->values[fields[2]] = {static_cast<char>(fields[3][0]),
                                                         fields[4]};
    }
  }
}

void Metabase::Save() const {
  std::ofstream out(file_, std::ios::trunc);
  Write(out, *root_);
}

}  // namespace qex::iis_server
