/*
 * Keeps a tree of metabase nodes in memory and serves it through AdsiObject handles, so code
 * written against IIS administration can run without IIS. CreateNamespace gives a handle on the
 * root, and further handles come from looking up, creating or listing children. A handle shares
 * its node with the tree, so a change made through one handle shows in others and in Find. Values
 * written with Put wait in the node until SetInfo stores them, which also makes a newly created
 * node visible. Operations on a handle first consult the `refused` set, which lets a test make a
 * chosen step fail.
 */
#include "platform/fake/fake_iis_admin.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Yields at least one part, even for an empty path, so callers may take back() of the result.
// Empty parts are kept: "a//b" gives "a", "" and "b".
std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

class FakeAdsiObject : public AdsiObject {
 public:
  FakeAdsiObject(const FakeIisAdmin& admin, std::shared_ptr<FakeMetabaseNode> node)
      : admin_(admin), node_(std::move(node)) {}

  std::unique_ptr<AdsiObject> GetChildObject(const std::string& class_name,
                                             const std::string& name) override {
    Check("GetObject");
    FakeMetabaseNode* found = Walk(name, 0);
    if (found == nullptr || !SameName(found->class_name, class_name)) {
      throw AdsiError("no " + class_name + " object " + name);
    }
    return Wrap(*found);
  }

  std::unique_ptr<AdsiObject> Create(const std::string& class_name,
                                     const std::string& name) override {
    Check("Create");
    // Dropping the last part leads to the container: for "w3svc/5" the walk ends at "w3svc" and
    // the leaf is "5". A name of one part ends at this handle's own node.
    FakeMetabaseNode* parent = Walk(name, 1);
    const std::string leaf = PathParts(name).back();
    if (parent == nullptr || parent->Child(leaf) != nullptr) {
      throw AdsiError("cannot create " + class_name + " object " + name);
    }
    // Child() sees stored nodes only, so an earlier object of this name that never got its SetInfo
    // passes the check above. It is taken out here so that two nodes of one name do not remain.
    std::erase_if(parent->children, [&](const auto& child) { return SameName(child->name, leaf); });
    FakeMetabaseNode& created = parent->Add(class_name, leaf);
    // Add() makes nodes stored by default; clearing the flag hides this one from Child() and
    // Children() until SetInfo.
    created.stored = false;
    return Wrap(created);
  }

  void Delete(const std::string& class_name, const std::string& name) override {
    Check("Delete");
    FakeMetabaseNode* found = Walk(name, 0);
    if (found == nullptr || !SameName(found->class_name, class_name)) {
      throw AdsiError("no " + class_name + " object " + name + " to delete");
    }
    // A path has at least one part, so the node found is a child of some node and its parent is
    // set. Matching by address removes exactly that node.
    std::erase_if(found->parent->children, [&](const auto& child) { return child.get() == found; });
  }

  std::vector<std::unique_ptr<AdsiObject>> Children() override {
    Check("Children");
    std::vector<std::unique_ptr<AdsiObject>> children;
    for (const auto& child : node_->children) {
      if (child->stored) children.push_back(std::make_unique<FakeAdsiObject>(admin_, child));
    }
    return children;
  }

  AdsiValue Property(const std::string& name) override {
    Check(name);
    if (name == "Name") return node_->name;
    if (name == "Class") return node_->class_name;
    // Passes through Get, so refusing either "Status" or "ServerState" makes this fail.
    if (name == "Status") return Get("ServerState");
    throw AdsiError("unknown property " + name);
  }

  AdsiValue Get(const std::string& name) override {
    Check(name);
    // The nearest node that has the value wins: a site without its own "AnonymousUserName" reads
    // the one of w3svc. Pending values are not looked at, so a Put is not readable before SetInfo.
    for (const FakeMetabaseNode* node = node_.get(); node != nullptr; node = node->parent) {
      if (auto value = node->values.find(name); value != node->values.end()) return value->second;
    }
    throw AdsiError("the property " + name + " is not set");
  }

  void Put(const std::string& name, const AdsiValue& value) override {
    Check(name);
    node_->pending[name] = value;
  }

  void SetInfo() override {
    // Throws before anything is moved, so after a refused SetInfo the pending values are still
    // waiting and a new object is still hidden.
    Check("SetInfo");
    for (auto& [name, value] : node_->pending) node_->values[name] = value;
    node_->pending.clear();
    node_->stored = true;
  }

  void Call(const std::string& method, const std::vector<AdsiValue>& arguments) override {
    Check(method);
    std::string call = method;
    for (size_t i = 0; i < arguments.size(); ++i) {
      call += (i == 0 ? "(" : ", ") + FakeAdsiText(arguments[i]);
    }
    if (!arguments.empty()) call += ")";
    node_->calls.push_back(call);
    // The state changes at once, without SetInfo, and method names match by exact case. "Stop"
    // followed by "Start" leaves ServerState at 2; other methods are only recorded.
    static constexpr std::pair<const char*, int> kStates[] = {
        {"Start", 2}, {"Stop", 4}, {"Pause", 6}, {"Continue", 2}};
    for (const auto& [state_method, state] : kStates) {
      if (method == state_method) node_->values["ServerState"] = state;
    }
  }

  void AddMimeMap(const std::string& extension, const std::string& mime_type) override {
    Check("MimeMap");
    node_->mime_maps.emplace_back(extension, mime_type);
  }

 private:
  void Check(const std::string& step) const {
    if (admin_.refused.contains(step)) throw AdsiError(step + " refused");
  }

  // The stored object at a relative path less its last `drop` parts; nullptr when none.
  FakeMetabaseNode* Walk(const std::string& path, size_t drop) const {
    const std::vector<std::string> parts = PathParts(path);
    FakeMetabaseNode* node = node_.get();
    // Adding `drop` to the index, rather than subtracting it from the size, keeps the unsigned
    // arithmetic from wrapping.
    for (size_t i = 0; i + drop < parts.size() && node != nullptr; ++i) {
      node = node->Child(parts[i]);
    }
    return node;
  }

  // Finds the shared pointer that the container holds for the node, so the handle shares ownership
  // and outlives a Delete. The node must have a parent, which the root lacks.
  std::unique_ptr<AdsiObject> Wrap(FakeMetabaseNode& node) const {
    for (const auto& child : node.parent->children) {
      if (child.get() == &node) return std::make_unique<FakeAdsiObject>(admin_, child);
    }
    return nullptr;
  }

  // Held by reference: the admin object must outlive its handles, and a change to `refused`
  // affects handles already given out.
  const FakeIisAdmin& admin_;
  std::shared_ptr<FakeMetabaseNode> node_;
};

}  // namespace

FakeMetabaseNode* FakeMetabaseNode::Child(const std::string& child_name) const {
  for (const auto& child : children) {
    if (child->stored && SameName(child->name, child_name)) return child.get();
  }
  return nullptr;
}

FakeMetabaseNode& FakeMetabaseNode::Add(const std::string& child_class,
                                        const std::string& child_name) {
  auto child = std::make_shared<FakeMetabaseNode>();
  child->class_name = child_class;
  child->name = child_name;
  // A plain pointer, since a shared one would form a cycle with the parent's `children` and
  // neither node would be freed.
  child->parent = this;
  children.push_back(child);
  return *child;
}

FakeIisAdmin::FakeIisAdmin() : root(std::make_shared<FakeMetabaseNode>()) {
  root->class_name = "Namespace";
  FakeMetabaseNode& service = root->Add("IIsComputer", "localhost").Add("IIsWebService", "w3svc");
  service.values["AnonymousUserName"] = std::string("IUSR_TEST");
  service.Add("IIsApplicationPools", "AppPools");
}

std::unique_ptr<AdsiObject> FakeIisAdmin::CreateNamespace() {
  if (!installed) throw AdsiError("IISNamespace is not registered");
  return std::make_unique<FakeAdsiObject>(*this, root);
}

// An empty path gives one empty part and so looks for a child with an empty name; it does not
// return the root.
FakeMetabaseNode* FakeIisAdmin::Find(const std::string& path) const {
  FakeMetabaseNode* node = root.get();
  for (const std::string& part : PathParts(path)) {
    if (node == nullptr) break;
    node = node->Child(part);
  }
  return node;
}

FakeMetabaseNode& FakeIisAdmin::AddSite(int number, const std::string& comment, int state) {
  // Values go straight into the stored map, so no SetInfo is needed. WebService() dereferences
  // what Find returns, so "localhost/w3svc" must still exist.
  FakeMetabaseNode& site = WebService().Add("IIsWebServer", std::to_string(number));
  site.values["ServerComment"] = comment;
  site.values["ServerState"] = state;
  site.Add("IIsWebVirtualDir", "Root");
  return site;
}

std::string FakeAdsiText(const AdsiValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  return std::get<bool>(value) ? "True" : "False";
}

}  // namespace platform
