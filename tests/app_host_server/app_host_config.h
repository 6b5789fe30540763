#pragma once

#include <windows.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/app_host_server/app_host_schema.h"

namespace qex::app_host_server {

// What the administration objects answer for a name or index that is not there.
inline constexpr HRESULT kInvalidIndex = HRESULT_FROM_WIN32(ERROR_INVALID_INDEX);

// A refusal, as the administration objects report it: their result and a description.
struct ConfigError {
  HRESULT result;
  std::wstring description;
};

// One element of the configuration: a section at a path, a child element or an entry of a
// collection. A section at a site's or folder's path inherits what it does not set itself from
// the same section at the paths above it; entries of collections are not inherited.
class Element {
 public:
  Element(const ElementSchema& schema, std::shared_ptr<Element> inherited)
      : schema_(schema), inherited_(std::move(inherited)) {}

  const ElementSchema& schema() const { return schema_; }
  // The text the configuration file writes: set here, else inherited, else the default.
  std::wstring Value(const AttributeSchema& attribute) const;
  void SetValue(const AttributeSchema& attribute, std::wstring text) {
    values_[attribute.name] = std::move(text);
  }
  const std::map<std::wstring, std::wstring>& values() const { return values_; }
  // The child element, made on first use; raises ConfigError when the schema has none.
  std::shared_ptr<Element> Child(const std::wstring& name);
  const std::map<std::wstring, std::shared_ptr<Element>>& children() const { return children_; }

  // The collection's entries. Adding raises ConfigError for an element of another kind, one
  // already added, one lacking a required attribute, one whose key another entry has, and a
  // position past the end (-1 adds at the end).
  const std::vector<std::shared_ptr<Element>>& entries() const { return entries_; }
  void AddEntry(const std::shared_ptr<Element>& entry, int32_t position);
  void DeleteEntry(int32_t index);
  std::shared_ptr<Element> Entry(int32_t index) const;
  // The entry made by the loader at `index`, with the entries before it.
  std::shared_ptr<Element> EntryAt(size_t index);

 private:
  const ElementSchema& schema_;
  std::shared_ptr<Element> inherited_;
  std::map<std::wstring, std::wstring> values_;
  std::map<std::wstring, std::shared_ptr<Element>> children_;
  std::vector<std::shared_ptr<Element>> entries_;
  bool in_collection_ = false;
};

// The server's configuration, kept in a text file beside the server: each line an attribute
// set, "<path>|<section>|<step>|...<TAB><attribute><TAB><value>", where a step is a child
// element's name or an entry's element name with its index ("site[1]"). Without a file it
// holds what IIS sets up: the site "Default Web Site" (id 1, started, http on port 80, its root
// folder) and the pool "DefaultAppPool".
class Configuration {
 public:
  static constexpr wchar_t kRootPath[] = L"MACHINE/WEBROOT/APPHOST";

  explicit Configuration(std::filesystem::path file);

  // The section at the configuration path (the root path, or below it a site's name and a
  // folder's URL path). Raises ConfigError for an unknown section, a path outside the root and
  // a section of the server alone asked for below the root.
  std::shared_ptr<Element> Section(const std::wstring& path, const std::wstring& section);
  void Save() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Stored {
    std::wstring path;
    std::wstring section;
    std::shared_ptr<Element> element;
  };
  void Load(const std::wstring& text);

  std::filesystem::path file_;
  // By path and section folded to lower case: the file lists them in that order.
  std::map<std::wstring, Stored> sections_;
};

}  // namespace qex::app_host_server
