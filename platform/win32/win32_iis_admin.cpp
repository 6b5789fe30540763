/*
 * Drives ADSI objects by member name through IDispatch and presents them as AdsiObject instances.
 * CreateNamespace initialises COM if needed and creates the root object, from which callers reach
 * children that wrap further dispatch pointers. Arguments pass through ToVariant into Invoke,
 * which turns a failed call into an AdsiError; answers come back through ToAdsiValue as plain
 * values or through DispatchOf as objects.
 */
#include "platform/win32/win32_iis_admin.h"

#include <windows.h>
// ADSI's declarations need windows.h first.
#include <iads.h>
#include <oleauto.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/com_pointer.h"
#include "platform/win32/dispatch_call.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// IADsContainer, declared here so that no ADSI library is linked.
constexpr GUID kIadsContainer = {
    0x001677D0, 0xFD16, 0x11CE, {0xAB, 0xC4, 0x02, 0x60, 0x8C, 0x9E, 0x75, 0x53}};

using Variant = DispatchVariant;

Variant ToVariant(const AdsiValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return Variant(*text);
  if (const auto* number = std::get_if<int32_t>(&value)) return Variant(*number);
  // A new alternative in AdsiValue needs its own branch above, or std::get throws for it.
  return Variant(std::get<bool>(value));
}

// Calls the member `name` of the object with the arguments in their order; raises AdsiError
// naming the member when the object has no such member or the call fails.
Variant Invoke(IDispatch* object, const std::string& name, WORD flags,
               std::vector<Variant> arguments) {
  std::string error;
  std::optional<Variant> answer = InvokeByName(object, name, flags, std::move(arguments), error);
  if (!answer) throw AdsiError(error);
  return std::move(*answer);
}

std::vector<Variant> Arguments(const std::vector<AdsiValue>& values) {
  std::vector<Variant> arguments;
  for (const AdsiValue& value : values) arguments.push_back(ToVariant(value));
  return arguments;
}

// Booleans and texts are taken as they are before a conversion is tried: as numbers, true would
// become -1 and the text "42" would become 42. A null BSTR counts as an empty text.
AdsiValue ToAdsiValue(Variant variant, const std::string& name) {
  switch ((*variant).vt) {
    case VT_BOOL:
      return (*variant).boolVal != VARIANT_FALSE;
    case VT_BSTR:
      return ToAnsi((*variant).bstrVal != nullptr ? (*variant).bstrVal : L"");
    default:
      break;
  }
  // Other types become an int32_t if they fit, and an empty variant becomes 0. An unsigned
  // 3000000000 overflows here and is returned as the text "3000000000" by the next step.
  if (SUCCEEDED(VariantChangeType(variant.get(), variant.get(), 0, VT_I4))) {
    return static_cast<int32_t>((*variant).lVal);
  }
  if (SUCCEEDED(VariantChangeType(variant.get(), variant.get(), 0, VT_BSTR))) {
    return ToAnsi((*variant).bstrVal != nullptr ? (*variant).bstrVal : L"");
  }
  throw AdsiError("the value of " + name + " cannot be read as a text");
}

// QueryInterface adds a reference for the result, so the returned pointer does not depend on
// `variant`, which ends with this call.
ComPointer<IDispatch> DispatchOf(Variant variant, const std::string& what) {
  ComPointer<IDispatch> object;
  if ((*variant).vt != VT_DISPATCH || (*variant).pdispVal == nullptr) {
    throw AdsiError(what + " gave no object");
  }
  (*variant).pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.put()));
  return object;
}

// Needs COM on the calling thread, which CreateNamespace sets up before it comes here.
ComPointer<IDispatch> CreateByProgId(const std::string& prog_id) {
  CLSID class_id{};
  HRESULT result = CLSIDFromProgID(ToWide(prog_id).c_str(), &class_id);
  if (FAILED(result)) throw AdsiError(prog_id + " is not registered (" + HresultText(result) + ")");
  ComPointer<IDispatch> object;
  result = CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                            IID_IDispatch, reinterpret_cast<void**>(object.put()));
  if (FAILED(result)) throw AdsiError(prog_id + " cannot be created (" + HresultText(result) + ")");
  return object;
}

class Win32AdsiObject : public AdsiObject {
 public:
  explicit Win32AdsiObject(ComPointer<IDispatch> object) : object_(std::move(object)) {}

  std::unique_ptr<AdsiObject> GetChildObject(const std::string& class_name,
                                             const std::string& name) override {
    return Child("GetObject", class_name, name);
  }
  std::unique_ptr<AdsiObject> Create(const std::string& class_name,
                                     const std::string& name) override {
    return Child("Create", class_name, name);
  }
  void Delete(const std::string& class_name, const std::string& name) override {
    Invoke(object_.get(), "Delete", DISPATCH_METHOD, Arguments({class_name, name}));
  }

  std::vector<std::unique_ptr<AdsiObject>> Children() override {
    ComPointer<IADsContainer> container;
    if (FAILED(
            object_->QueryInterface(kIadsContainer, reinterpret_cast<void**>(container.put())))) {
      throw AdsiError("the object is no container");
    }
    ComPointer<IUnknown> enumerator_source;
    ComPointer<IEnumVARIANT> enumerator;
    // The order matters: the source is queried only after the call succeeded and gave a pointer.
    if (FAILED(container->get__NewEnum(enumerator_source.put())) || !enumerator_source ||
        FAILED(enumerator_source->QueryInterface(IID_IEnumVARIANT,
                                                 reinterpret_cast<void**>(enumerator.put())))) {
      throw AdsiError("the container gives no enumerator");
    }
    std::vector<std::unique_ptr<AdsiObject>> children;
    for (;;) {
      // A new variant for each round, because Next overwrites its target without releasing what it
      // held.
      Variant item;
      ULONG fetched = 0;
      // An answer other than S_OK ends the loop, so the caller gets the children read up to then.
      if (enumerator->Next(1, item.get(), &fetched) != S_OK || fetched != 1) break;
      if ((*item).vt != VT_DISPATCH || (*item).pdispVal == nullptr) continue;
      children.push_back(std::make_unique<Win32AdsiObject>(DispatchOf(std::move(item), "a child")));
    }
    return children;
  }

  // Reads a member of the object itself, while Get below asks ADSI's Get method for a named
  // attribute.
  AdsiValue Property(const std::string& name) override {
    return ToAdsiValue(Invoke(object_.get(), name, DISPATCH_PROPERTYGET, {}), name);
  }
  AdsiValue Get(const std::string& name) override {
    return ToAdsiValue(Invoke(object_.get(), "Get", DISPATCH_METHOD, Arguments({name})), name);
  }
  // Changes only the object's property cache; SetInfo writes the cache to the underlying store.
  void Put(const std::string& name, const AdsiValue& value) override {
    Invoke(object_.get(), "Put", DISPATCH_METHOD, Arguments({name, value}));
  }
  void SetInfo() override { Invoke(object_.get(), "SetInfo", DISPATCH_METHOD, {}); }
  void Call(const std::string& method, const std::vector<AdsiValue>& arguments) override {
    Invoke(object_.get(), method, DISPATCH_METHOD, Arguments(arguments));
  }

  // Put replaces the whole attribute, so the present list is read, extended by one new map object
  // and put back. As with other Put calls, SetInfo must follow for the change to be stored.
  void AddMimeMap(const std::string& extension, const std::string& mime_type) override {
    ComPointer<IDispatch> map = CreateByProgId("MimeMap");
    Invoke(map.get(), "Extension", DISPATCH_PROPERTYPUT, Arguments({extension}));
    Invoke(map.get(), "MimeType", DISPATCH_PROPERTYPUT, Arguments({mime_type}));
    // The list read so far; a folder without one of its own starts an empty list.
    std::vector<Variant> items;
    try {
      Variant list =
          Invoke(object_.get(), "Get", DISPATCH_METHOD, Arguments({std::string("MimeMap")}));
      // VT_ARRAY is a flag combined with the element type, so it is tested with a mask.
      if (((*list).vt & VT_ARRAY) != 0 && (*list).parray != nullptr) {
        SAFEARRAY* array = (*list).parray;
        LONG lower = 0;
        // Bounds are inclusive: three elements from 0 give 0 to 2, and the starting values 0 and
        // -1 describe an empty range.
        LONG upper = -1;
        SafeArrayGetLBound(array, 1, &lower);
        SafeArrayGetUBound(array, 1, &upper);
        for (LONG index = lower; index <= upper; ++index) {
          Variant item;
          if (SUCCEEDED(SafeArrayGetElement(array, &index, item.get()))) {
            items.push_back(std::move(item));
          }
        }
      }
    } catch (const AdsiError&) {
      items.clear();
    }
    Variant added;
    (*added.get()).vt = VT_DISPATCH;
    (*added.get()).pdispVal = map.get();
    // A VT_DISPATCH variant owns a reference and `map` keeps its own, so the copied pointer needs
    // a second one.
    map.get()->AddRef();
    items.push_back(std::move(added));
    SAFEARRAY* grown = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    if (grown == nullptr) throw AdsiError("no memory for the MimeMap list");
    // SafeArrayPutElement copies each variant, so `items` still owns its originals. Two entries
    // read plus the new one fill indexes 0 to 2.
    for (LONG index = 0; index < static_cast<LONG>(items.size()); ++index) {
      SafeArrayPutElement(grown, &index, items[index].get());
    }
    std::vector<Variant> arguments = Arguments({std::string("MimeMap")});
    Variant list;
    (*list.get()).vt = VT_ARRAY | VT_VARIANT;
    (*list.get()).parray = grown;
    // The value must follow the attribute name, the order in which Put takes its arguments.
    arguments.push_back(std::move(list));
    Invoke(object_.get(), "Put", DISPATCH_METHOD, std::move(arguments));
  }

 private:
  // The text given to DispatchOf names the whole call, so an error reads like "Create(A, b) gave
  // no object".
  std::unique_ptr<AdsiObject> Child(const char* method, const std::string& class_name,
                                    const std::string& name) {
    Variant child = Invoke(object_.get(), method, DISPATCH_METHOD, Arguments({class_name, name}));
    return std::make_unique<Win32AdsiObject>(
        DispatchOf(std::move(child), std::string(method) + "(" + class_name + ", " + name + ")"));
  }

  ComPointer<IDispatch> object_;
};

}  // namespace

Win32IisAdmin::~Win32IisAdmin() {
  // Balances the successful initialisation and must run on the same thread. Objects obtained from
  // this class must be released before.
  if (com_initialized_) CoUninitialize();
}

std::unique_ptr<AdsiObject> Win32IisAdmin::CreateNamespace() {
  if (!com_initialized_) {
    // SUCCEEDED also accepts S_FALSE, COM already running on this thread, which needs its own
    // CoUninitialize as well. If the thread uses another apartment model the call fails: the flag
    // stays false, creation is still tried, and the destructor leaves COM alone.
    com_initialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  return std::make_unique<Win32AdsiObject>(CreateByProgId("IISNamespace"));
}

}  // namespace platform
