#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/iis_admin.h"

namespace platform {

// One object of the in-memory metabase. Values that an object lacks are inherited from its
// parent, as the metabase does.
struct FakeMetabaseNode {
  std::string class_name;
  std::string name;
  FakeMetabaseNode* parent = nullptr;
  // Stored values, and the values put since the last SetInfo.
  std::map<std::string, AdsiValue> values;
  std::map<std::string, AdsiValue> pending;
  // False for an object created and not stored yet: its container does not show it.
  bool stored = true;
  // (extension, MIME type) of the "MimeMap" list.
  std::vector<std::pair<std::string, std::string>> mime_maps;
  // The methods called, as "Start" or "AppCreate2(2)".
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<FakeMetabaseNode>> children;

  // The stored child of that name (any case); nullptr when none.
  FakeMetabaseNode* Child(const std::string& child_name) const;
  FakeMetabaseNode& Add(const std::string& child_class, const std::string& child_name);
};

// An in-memory metabase behind "IISNamespace". The namespace holds "localhost" with its web
// service "localhost/w3svc" (holding "AppPools") unless a test shapes it otherwise.
class FakeIisAdmin : public IisAdmin {
 public:
  FakeIisAdmin();

  std::unique_ptr<AdsiObject> CreateNamespace() override;

  // Without IIS the namespace object cannot be created.
  bool installed = true;
  // Names of properties, methods and steps ("SetInfo", "Create", "Delete", "GetObject") that
  // fail on every object.
  std::set<std::string> refused;
  std::shared_ptr<FakeMetabaseNode> root;

  // The object at a path of names joined by "/" ("localhost/w3svc/1/Root"); nullptr when none.
  FakeMetabaseNode* Find(const std::string& path) const;
  FakeMetabaseNode& WebService() const { return *Find("localhost/w3svc"); }
  // A stored site with a name and a state (2 started, 4 stopped, 6 paused) and its root folder.
  FakeMetabaseNode& AddSite(int number, const std::string& comment, int state = 2);
};

// The text of a value as a test expects it.
std::string FakeAdsiText(const AdsiValue& value);

}  // namespace platform
