#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qex::iis_server {

// A value of the metabase: a text ('s'), a number ('i') or a truth value ('b', "1" or "0").
struct MetabaseValue {
  char type = 's';
  std::wstring text;
};

// One object of the metabase. An object lacking a value inherits its parent's.
struct MetabaseNode {
  std::wstring class_name;
  std::wstring name;
  MetabaseNode* parent = nullptr;
  std::map<std::wstring, MetabaseValue> values;
  // Put and not yet stored by SetInfo.
  std::map<std::wstring, MetabaseValue> pending;
  // Created and not yet stored: its container does not show it.
  bool stored = true;
  std::vector<std::shared_ptr<MetabaseNode>> children;

  std::shared_ptr<MetabaseNode> Child(const std::wstring& child_name) const;
  std::shared_ptr<MetabaseNode> Add(const std::wstring& child_class,
                                    const std::wstring& child_name);
  // The value, inherited when the object has none; nullptr when no ancestor has it either.
  const MetabaseValue* Find(const std::wstring& value_name) const;
  // Names from the top joined by "/".
  std::wstring Path() const;
};

// The metabase kept in a text file beside the server, read when a namespace object is made and
// written after each change, so that a test reads what a setup left there. Without a file it
// holds "localhost/w3svc" with its anonymous account, its "AppPools" and the site 1 "Default Web
// Site" with its root folder.
class Metabase {
 public:
  explicit Metabase(std::filesystem::path file);

  std::shared_ptr<MetabaseNode> root() const { return root_; }
  void Save() const;

 private:
  std::filesystem::path file_;
  std::shared_ptr<MetabaseNode> root_;
};

}  // namespace qex::iis_server
