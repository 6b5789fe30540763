#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/com_scope.h"
#include "platform/win32/dispatch_call.h"

namespace ahadmin {

// A call on the administration objects failed; the message says which and why.
class AppHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Variant = platform::DispatchVariant;

// The value as text (numbers in decimal, truth values "True"/"False"); raises when it has none.
std::string TextOf(const Variant& value);
int32_t NumberOf(const Variant& value);

// One administration object (IAppHostWritableAdminManager, IAppHostElement, a collection, a
// property, a method), called late by member name through IDispatch.
class Object {
 public:
  Object() = default;
  explicit Object(IDispatch* dispatch) : dispatch_(dispatch) {}
  Object(const Object& other);
  Object& operator=(Object other);
  ~Object();

  Variant Get(const std::string& name, std::vector<Variant> arguments = {}) const;
  void Put(const std::string& name, Variant value) const;
  Variant Call(const std::string& name, std::vector<Variant> arguments = {}) const;
  IDispatch* get() const { return dispatch_; }
  // A member that gives an object.
  Object GetMember(const std::string& name, std::vector<Variant> arguments = {}) const;
  Object CallMember(const std::string& name, std::vector<Variant> arguments = {}) const;

 private:
  Variant Invoke(const std::string& name, WORD flags, std::vector<Variant> arguments) const;
  IDispatch* dispatch_ = nullptr;
};

using ComScope = platform::ComScope;

// The configuration of the IIS 7 (and later) server through
// "Microsoft.ApplicationHost.WritableAdminManager", committed to applicationHost.config.
class AppHost {
 public:
  // Raises AppHostError when the administration objects cannot be created (no IIS 7).
  AppHost();

  // A section of the configuration at `location` ("" the server itself, else the site's name
  // followed by the folder's path).
  Object Section(const std::string& section, const std::string& location = "") const;
  Object Sites() const { return Section("system.applicationHost/sites").GetMember("Collection"); }
  // The site element with that id; nullopt when none.
  std::optional<Object> FindSite(int32_t id) const;
  std::optional<Object> FindSiteByName(const std::string& name) const;
  // The first site id that no site bears.
  int32_t FreeSiteId() const;
  void Commit() const { admin_.Call("CommitChanges"); }

 private:
  Object admin_;
};

// Attributes by name with their texts.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Elements of a collection, by index.
int32_t Count(const Object& collection);
Object Item(const Object& collection, int32_t index);
// The value of the element's attribute and its change.
Variant Attribute(const Object& element, const std::string& name);
void SetAttribute(const Object& element, const std::string& name, Variant value);
// The child element `name` (bindings, limits, logFile, ...).
Object Child(const Object& element, const std::string& name);
// The element of `collection` whose attributes have the texts of `keys` (compared as IIS
// compares keys, without regard to case); its index or -1.
int32_t FindIndex(const Object& collection, const Attributes& keys);
// A new element of `collection` with the attributes given, set before it is added: IIS refuses
// an element without its required attributes.
Object AddElement(const Object& collection, const std::string& element_name,
                  const Attributes& attributes);
// The element of `collection` with the `keys`, given the `settings`; added with both when there
// is none, so that a second run updates what the first made.
Object FindOrAdd(const Object& collection, const std::string& element_name, const Attributes& keys,
                 const Attributes& settings = {});

}  // namespace ahadmin
