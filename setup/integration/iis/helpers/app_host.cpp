/*
 * Reaches the IIS administration objects through late-bound COM calls and turns their failures
 * into AppHostError. Object owns one COM reference and sends its calls through Invoke; the free
 * functions build on it to read, search and extend configuration collections. AppHost creates the
 * root object and hands out sections and sites from it. Attribute changes and added elements stay
 * pending in that root object until the caller commits, so reads and writes that belong together
 * should use the same AppHost.
 */
#include "setup/integration/iis/helpers/app_host.h"

#include <algorithm>
#include <utility>

#include "platform/win32/wide_text.h"
#include "setup/integration/iis/helpers/site_settings.h"

namespace ahadmin {
namespace {

constexpr char kAppHostPath[] = "MACHINE/WEBROOT/APPHOST";

}  // namespace

std::string TextOf(const Variant& value) {
  // Booleans are handled first because the plain COM conversion would give "-1" or "0" instead of
  // a word.
  if ((*value).vt == VT_BOOL) return (*value).boolVal != VARIANT_FALSE ? "True" : "False";
  VARIANT text;
  VariantInit(&text);
  // Converts into a separate variant, so the source keeps its type and value; the const_cast only
  // satisfies the API's signature.
  if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(&*value), 0, VT_BSTR))) {
    throw AppHostError("the value is no text");
  }
  std::string answer = platform::ToAnsi(text.bstrVal != nullptr ? text.bstrVal : L"");
  // Frees the converted string, which is possible only after ToAnsi has made its own copy.
  VariantClear(&text);
  return answer;
}

// Also accepts text that reads as a number, such as "12". The converted integer owns no memory, so
// nothing has to be cleared.
int32_t NumberOf(const Variant& value) {
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(&*value), 0, VT_I4))) {
    throw AppHostError("the value is no number");
  }
  return number.lVal;
}

Object::Object(const Object& other) : dispatch_(other.dispatch_) {
  if (dispatch_ != nullptr) dispatch_->AddRef();
}

// Takes its argument by value and swaps: the old reference is released when the parameter goes
// away, and assigning an object to itself is harmless.
Object& Object::operator=(Object other) {
  std::swap(dispatch_, other.dispatch_);
  return *this;
}

Object::~Object() {
  if (dispatch_ != nullptr) dispatch_->Release();
}

// Every member call ends here. A null object or a failed call throws, so callers need no checks
// between chained calls.
Variant Object::Invoke(const std::string& name, WORD flags, std::vector<Variant> arguments) const {
  if (dispatch_ == nullptr) throw AppHostError("no object for " + name);
  std::string error;
  std::optional<Variant> answer =
      platform::InvokeByName(dispatch_, name, flags, std::move(arguments), error);
  if (!answer) throw AppHostError(error);
  return std::move(*answer);
}

Variant Object::Get(const std::string& name, std::vector<Variant> arguments) const {
  // Both flags are passed because a late-bound server may offer a member with arguments, such as
  // Item, as a property or as a method.
  return Invoke(name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(arguments));
}

void Object::Put(const std::string& name, Variant value) const {
  std::vector<Variant> arguments;
  arguments.push_back(std::move(value));
  Invoke(name, DISPATCH_PROPERTYPUT, std::move(arguments));
}

Variant Object::Call(const std::string& name, std::vector<Variant> arguments) const {
  return Invoke(name, DISPATCH_METHOD, std::move(arguments));
}

namespace {

// Object's constructor takes over a reference without adding one, while the variant releases its
// own when destroyed. The AddRef gives the new Object a reference that outlives the variant.
Object AsObject(const Variant& value, const std::string& name) {
  if ((*value).vt != VT_DISPATCH || (*value).pdispVal == nullptr) {
    throw AppHostError(name + " gave no object");
  }
  (*value).pdispVal->AddRef();
  return Object((*value).pdispVal);
}

}  // namespace

Object Object::GetMember(const std::string& name, std::vector<Variant> arguments) const {
  return AsObject(Get(name, std::move(arguments)), name);
}

Object Object::CallMember(const std::string& name, std::vector<Variant> arguments) const {
  return AsObject(Call(name, std::move(arguments)), name);
}

// COM must already be initialised on the calling thread, which is why callers create a ComScope
// before the AppHost.
AppHost::AppHost() {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(L"Microsoft.ApplicationHost.WritableAdminManager", &clsid))) {
    throw AppHostError("Microsoft.ApplicationHost.WritableAdminManager is not registered");
  }
  IDispatch* dispatch = nullptr;
  const HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                          reinterpret_cast<void**>(&dispatch));
  if (FAILED(result)) {
    throw AppHostError("the administration objects cannot be created: " +
                       platform::HresultText(result));
  }
  // CoCreateInstance already returned a counted reference, so it is handed over without an AddRef.
  admin_ = Object(dispatch);
  // Sets the configuration level that commits are written to; this has to happen before the first
  // change is committed.
  admin_.Put("CommitPath", Variant(std::string(kAppHostPath)));
}

Object AppHost::Section(const std::string& section, const std::string& location) const {
  // An empty location means the server-wide level; "Shop/docs" gives
  // "MACHINE/WEBROOT/APPHOST/Shop/docs". The inner parentheses make a std::string first, as two
  // character arrays cannot be added.
  const std::string path = location.empty() ? kAppHostPath : kAppHostPath + ("/" + location);
  std::vector<Variant> arguments;
  arguments.emplace_back(section);
  arguments.emplace_back(path);
  return admin_.CallMember("GetAdminSection", std::move(arguments));
}

std::optional<Object> AppHost::FindSite(int32_t id) const {
  const Object sites = Sites();
  const int32_t index = FindIndex(sites, {{"id", std::to_string(id)}});
  if (index < 0) return std::nullopt;
  return Item(sites, index);
}

std::optional<Object> AppHost::FindSiteByName(const std::string& name) const {
  const Object sites = Sites();
  const int32_t index = FindIndex(sites, {{"name", name}});
  if (index < 0) return std::nullopt;
  return Item(sites, index);
}

// Returns the lowest unused number from 1 up: with sites 1, 2 and 4 it gives 3. Nothing is
// reserved, so two calls without a site added in between give the same number.
int32_t AppHost::FreeSiteId() const {
  for (int32_t id = 1;; ++id) {
    if (!FindSite(id)) return id;
  }
}

int32_t Count(const Object& collection) { return NumberOf(collection.Get("Count")); }

Object Item(const Object& collection, int32_t index) {
  std::vector<Variant> arguments;
  arguments.emplace_back(index);
  return collection.GetMember("Item", std::move(arguments));
}

Variant Attribute(const Object& element, const std::string& name) {
  std::vector<Variant> arguments;
  arguments.emplace_back(name);
  return element.CallMember("GetPropertyByName", std::move(arguments)).Get("Value");
}

void SetAttribute(const Object& element, const std::string& name, Variant value) {
  std::vector<Variant> arguments;
  arguments.emplace_back(name);
  element.CallMember("GetPropertyByName", std::move(arguments)).Put("Value", std::move(value));
}

Object Child(const Object& element, const std::string& name) {
  std::vector<Variant> arguments;
  arguments.emplace_back(name);
  return element.CallMember("GetElementByName", std::move(arguments));
}

// Returns the first element whose attributes match all the keys, or -1. An empty key list matches
// the first element. The index holds only until the collection changes, so use it before adding or
// deleting.
int32_t FindIndex(const Object& collection, const Attributes& keys) {
  const int32_t count = Count(collection);
  for (int32_t index = 0; index < count; ++index) {
    const Object element = Item(collection, index);
    const bool same = std::all_of(keys.begin(), keys.end(), [&](const auto& key) {
      return SameKey(TextOf(Attribute(element, key.first)), key.second);
    });
    if (same) return index;
  }
  return -1;
}

Object AddElement(const Object& collection, const std::string& element_name,
                  const Attributes& attributes) {
  std::vector<Variant> name;
  name.emplace_back(element_name);
  Object element = collection.CallMember("CreateNewElement", std::move(name));
  // The attributes are filled in before the element joins the collection, so its identifying keys
  // are present when it is added.
  for (const auto& [attribute, value] : attributes) {
    SetAttribute(element, attribute, Variant(value));
  }
  std::vector<Variant> arguments;
  arguments.emplace_back(element.get());
  // The index -1 appends at the end.
  arguments.emplace_back(int32_t{-1});
  collection.Call("AddElement", std::move(arguments));
  return element;
}

// Safe to repeat: a missing element is added with keys and settings together, while an existing
// one has only the listed settings overwritten and keeps its other attributes.
Object FindOrAdd(const Object& collection, const std::string& element_name, const Attributes& keys,
                 const Attributes& settings) {
  const int32_t index = FindIndex(collection, keys);
  if (index < 0) {
    Attributes attributes = keys;
    attributes.insert(attributes.end(), settings.begin(), settings.end());
    return AddElement(collection, element_name, attributes);
  }
  Object element = Item(collection, index);
  for (const auto& [attribute, value] : settings) SetAttribute(element, attribute, Variant(value));
  return element;
}

}  // namespace ahadmin
