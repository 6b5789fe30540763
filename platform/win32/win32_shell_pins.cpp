/*
 * Runs the shell's context menu verbs on an item, reads string resources from modules, and reads
 * and writes properties stored in shortcut files. Verbs go through late-bound dispatch calls, each
 * exchange guarded so that a fault in the shell is recorded and closes that object to further use.
 * Link properties go through LinkStore, which loads the shortcut anew for each read or write; a
 * write is committed to the link object and then saved to the file. The functions needed for
 * writing properties are looked up at run time and may be absent.
 */
#include "platform/win32/win32_shell_pins.h"

#include <objbase.h>
#include <oleauto.h>
#include <propidl.h>
#include <propsys.h>
#include <shlobj.h>
#include <windows.h>

#include <initializer_list>
#include <vector>

#include "platform/win32/com_failure.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/com_scope.h"
#include "platform/win32/fault_guard.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The format half of the property keys used here; KeyOf adds the number that tells one property
// from another.
constexpr GUID kAppUserModelFormat = {
    0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}};
// The longest verb text the shell's resources hold.
constexpr int kVerbTextChars = 260;

using PropVariantClearFunction = HRESULT(WINAPI*)(PROPVARIANT*);
using StrDupFunction = HRESULT(WINAPI*)(LPCWSTR, WCHAR**);

// The enumerator's value is used directly as the property number, so the values of LinkProperty
// must not be renumbered.
PROPERTYKEY KeyOf(LinkProperty property) {
  return PROPERTYKEY{kAppUserModelFormat, static_cast<DWORD>(property)};
}

// A VARIANT that clears itself.
struct OwnedVariant {
  // VariantClear reads the type field, so it has to be set to empty before anything can go wrong.
  OwnedVariant() { VariantInit(&value); }
  // Two copies would free the same string or release the same object twice.
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  ~OwnedVariant() { VariantClear(&value); }
  VARIANT value;
};

// Calls the member `name` of a late-bound object (a method or a property read, by `kind`) with
// one optional argument; the result in `result`.
HRESULT CallMember(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* argument,
                   OwnedVariant& result) {
  // Accepting null here lets callers chain lookups without a check between them: an object that
  // was not found turns into a failed call.
  if (object == nullptr) return E_POINTER;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = 0;
  HRESULT status = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(status)) return status;
  // The argument is lent to the call and stays the caller's to clear. Without one the count is 0
  // and the pointer null.
  DISPPARAMS parameters = {argument, nullptr, argument == nullptr ? 0u : 1u, 0};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, &result.value,
                        nullptr, nullptr);
}

// The object a member answers; empty when the call fails or answers no object.
ComPointer<IDispatch> ObjectMember(IDispatch* object, const wchar_t* name, VARIANT* argument) {
  // Holds the answer until the end of the function and then drops the reference that came with it.
  OwnedVariant result;
  ComPointer<IDispatch> found;
  if (SUCCEEDED(
          CallMember(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, argument, result)) &&
      result.value.vt == VT_DISPATCH && result.value.pdispVal != nullptr) {
    *found.put() = result.value.pdispVal;
    // The variant releases its own reference on return, so the pointer handed out needs one of its
    // own.
    found->AddRef();
  }
  return found;
}

ComPointer<IDispatch> ObjectMember(IDispatch* object, const wchar_t* name,
                                   const std::string& text) {
  // Owns the string allocated below and frees it once the call is over.
  OwnedVariant argument;
  argument.value.vt = VT_BSTR;
  argument.value.bstrVal = SysAllocString(ToWide(text).c_str());
  return ObjectMember(object, name, &argument.value);
}

// One shell item and its verbs. Open has to find the item before the other calls can give
// anything; on an object without an item Count is 0, Name has no value and Invoke is false. The
// list of verbs is not kept but asked for again in each call, so an index is only as good as the
// shell's current list.
class Win32ShellItemVerbs : public ShellItemVerbs {
 public:
  // False means either that the item was not found or that the shell faulted; ShellFault tells the
  // two apart.
  bool Open(const std::string& folder, const std::string& file_name) {
    return Guarded(false, [&] { return OpenItem(folder, file_name); });
  }

  int Count() override {
    return Guarded(0, [&] {
      // The null picks the VARIANT overload, since a conversion to a pointer ranks above one to
      // std::string, and means a call without arguments.
      const ComPointer<IDispatch> verbs = ObjectMember(item_.get(), L"Verbs", nullptr);
      OwnedVariant count;
      // The answer is converted in place to a 32-bit integer before lVal is read, whatever numeric
      // type the shell chose for it.
      if (FAILED(CallMember(verbs.get(), L"Count", DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr,
                            count)) ||
          FAILED(VariantChangeType(&count.value, &count.value, 0, VT_I4))) {
        return 0;
      }
      return static_cast<int>(count.value.lVal);
    });
  }

  std::optional<std::string> Name(int index) override {
    return Guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
      const ComPointer<IDispatch> verb = Verb(index);
      OwnedVariant name;
      if (FAILED(CallMember(verb.get(), L"Name", DISPATCH_PROPERTYGET, nullptr, name)) ||
          FAILED(VariantChangeType(&name.value, &name.value, 0, VT_BSTR))) {
        return std::nullopt;
      }
      // A null BSTR is by convention an empty string, so it gives an empty name and not a missing
      // one.
      return ToAnsi(name.value.bstrVal == nullptr ? L"" : name.value.bstrVal);
    });
  }

  bool Invoke(int index) override {
    return Guarded(false, [&] {
      const ComPointer<IDispatch> verb = Verb(index);
      OwnedVariant result;
      // DoIt's answer is not looked at: true says that the call went through, not what the verb
      // achieved.
      return SUCCEEDED(CallMember(verb.get(), L"DoIt", DISPATCH_METHOD, nullptr, result));
    });
  }

  std::string ShellFault() const override { return fault_; }

 private:
  bool OpenItem(const std::string& folder, const std::string& file_name) {
    CLSID shell_class;
    ComPointer<IDispatch> shell;
    // The class is found by its registered name, and a missing registration is treated like a
    // failure to create the object.
    if (FAILED(CLSIDFromProgID(L"Shell.Application", &shell_class)) ||
        FAILED(CoCreateInstance(shell_class, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IDispatch, reinterpret_cast<void**>(shell.put())))) {
      return false;
    }
    // Each step feeds the next: the shell gives the folder and the folder gives the item. A folder
    // that is not found leaves an empty pointer, which makes the next lookup come back empty too.
    const ComPointer<IDispatch> folder_object = ObjectMember(shell.get(), L"Namespace", folder);
    item_ = ObjectMember(folder_object.get(), L"ParseName", file_name);
    return static_cast<bool>(item_);
  }

  // Runs one exchange with the shell so that a fault inside the shell's own code ends the
  // exchange with `fallback` instead of ending the setup; the shell is asked nothing more after.
  template <typename Result, typename Call>
  Result Guarded(Result fallback, Call call) {
    // A recorded fault closes the object: later calls get their fallback without reaching the
    // shell.
    if (!fault_.empty()) return fallback;
    // RunGuarded takes a function and a context pointer, so the lambda passed to it captures
    // nothing; the call and the place for its result travel in this struct. It lives on this stack
    // frame, which outlasts the guarded run.
    struct Exchange {
      Call* call;
      Result result;
    } exchange{&call, fallback};
    const std::optional<Fault> fault = RunGuarded(
        [](void* context) {
          auto* state = static_cast<Exchange*>(context);
          state->result = (*state->call)();
        },
        &exchange);
    if (!fault) return exchange.result;
    // The text doubles as the flag tested on entry, so it has to be non-empty for a fault to
    // count.
    fault_ = DescribeFault(*fault);
    return fallback;
  }

  // The index is not checked here. If the shell answers no object for it, the pointer is empty and
  // the caller's next CallMember fails.
  ComPointer<IDispatch> Verb(int index) {
    const ComPointer<IDispatch> verbs = ObjectMember(item_.get(), L"Verbs", nullptr);
    OwnedVariant argument;
    argument.value.vt = VT_I4;
    argument.value.lVal = index;
    return ObjectMember(verbs.get(), L"Item", &argument.value);
  }

  // Declared first: COM outlives every interface of the item.
  ComScope com_;
  // Empty until Open has found the item.
  ComPointer<IDispatch> item_;
  std::string fault_;
};

// The link's property store, loaded from its file in `mode`.
struct LinkStore {
  // Declared first so that it is destroyed last, after the interfaces below are released.
  ComScope com;
  // This and the next two are interfaces of one link object, so what file loads is what store
  // shows, and what store commits is what file saves.
  ComPointer<IShellLinkW> link;
  ComPointer<IPersistFile> file;
  ComPointer<IPropertyStore> store;

  bool Load(const std::string& link_file, DWORD mode, std::string& error_text) {
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(link.put()));
    if (FAILED(result)) {
      error_text = ComStepFailure("Creating the shell link object", result);
      return false;
    }
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()));
    // The result carries a failure of either step, and both are reported as a failure to load.
    if (SUCCEEDED(result)) result = file->Load(ToWide(link_file).c_str(), mode);
    if (FAILED(result)) {
      error_text = ComStepFailure("Loading the link " + link_file, result);
      return false;
    }
    result = link->QueryInterface(__uuidof(IPropertyStore), reinterpret_cast<void**>(store.put()));
    if (FAILED(result)) {
      error_text = ComStepFailure("Asking the link for its property store", result);
      return false;
    }
    return true;
  }
};

// Sets the property to `value` (which the store's clear function frees), commits and saves.
bool StoreValue(const std::string& link_file, LinkProperty property, PROPVARIANT& value,
                PropVariantClearFunction clear, std::string& error_text) {
  LinkStore store;
  if (!store.Load(link_file, STGM_READWRITE, error_text)) {
    // The value is cleared on every path through this function, so callers hand it over and must
    // not clear it again.
    clear(&value);
    return false;
  }
  const PROPERTYKEY key = KeyOf(property);
  HRESULT result = store.store->SetValue(key, value);
  // Cleared before the result is looked at, so that the failure return below does not leak it.
  clear(&value);
  if (FAILED(result)) {
    error_text = ComStepFailure("Setting the link's property", result);
    return false;
  }
  // Commit brings the changes into the link object in memory; the file does not have them until
  // the Save that follows.
  result = store.store->Commit();
  if (FAILED(result)) {
    error_text = ComStepFailure("Committing the link's properties", result);
    return false;
  }
  result = store.file->Save(ToWide(link_file).c_str(), TRUE);
  if (FAILED(result)) {
    error_text = ComStepFailure("Saving the link " + link_file, result);
    return false;
  }
  return true;
}

// The property as the saved link holds it, in `value`; false when it cannot be read.
bool ReadValue(const std::string& link_file, LinkProperty property, PROPVARIANT& value) {
  LinkStore store;
  // Readers answer with no value when loading fails, so the reason has nowhere to go.
  std::string ignored;
  return store.Load(link_file, STGM_READ, ignored) &&
         SUCCEEDED(store.store->GetValue(KeyOf(property), &value));
}

}  // namespace

std::unique_ptr<ShellItemVerbs> Win32ShellPins::ItemVerbs(const std::string& folder,
                                                          const std::string& file_name) {
  // The result is null when the item was not found and the shell did not fault.
  auto verbs = std::make_unique<Win32ShellItemVerbs>();
  // An item whose shell faulted is kept, so that the caller can say what happened.
  if (!verbs->Open(folder, file_name) && verbs->ShellFault().empty()) return nullptr;
  return verbs;
}

std::string Win32ShellPins::ModuleString(const std::string& module_file, uint32_t id) {
  // Loaded as data, the module runs no code of its own and can be built for another processor.
  HMODULE module = LoadLibraryExW(ToWide(module_file).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  // Windows versions before Vista do not know the image resource flag, so a refusal is followed by
  // a try with the plain data flag.
  if (module == nullptr) {
    module = LoadLibraryExW(ToWide(module_file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  if (module == nullptr) return std::string();
  wchar_t text[kVerbTextChars] = {};
  // The count leaves out the terminator, so at most 259 characters fit and longer texts are cut.
  // Zero means that there is no such string. The text is copied into the local buffer, so the
  // module can be freed before it is converted.
  const int length = LoadStringW(module, id, text, kVerbTextChars);
  FreeLibrary(module);
  return length > 0 ? ToAnsi(std::wstring_view(text, length)) : std::string();
}

// Lets a caller find out beforehand whether text can be written; the setters still check for
// themselves.
bool Win32ShellPins::LinkPropertiesAvailable() {
  return ole32_.Get<PropVariantClearFunction>("PropVariantClear") != nullptr &&
         shlwapi_.Get<StrDupFunction>("SHStrDupW") != nullptr;
}

bool Win32ShellPins::SetLinkText(const std::string& link_file, LinkProperty property,
                                 const std::string& value, std::string& error_text) {
  const auto clear = ole32_.Get<PropVariantClearFunction>("PropVariantClear");
  const auto duplicate = shlwapi_.Get<StrDupFunction>("SHStrDupW");
  if (clear == nullptr || duplicate == nullptr) {
    error_text = "The system has no property functions";
    return false;
  }
  PROPVARIANT text;
  PropVariantInit(&text);
  // SHStrDupW allocates with the COM task allocator, which is what PropVariantClear frees with.
  const HRESULT result = duplicate(ToWide(value).c_str(), &text.pwszVal);
  if (FAILED(result)) {
    error_text = ComStepFailure("Copying the property's text", result);
    return false;
  }
  // The type is set once the copy exists. Until then the value is still marked empty, so the
  // failure return above has nothing to clear.
  text.vt = VT_LPWSTR;
  return StoreValue(link_file, property, text, clear, error_text);
}

bool Win32ShellPins::SetLinkFlag(const std::string& link_file, LinkProperty property, bool value,
                                 std::string& error_text) {
  // A flag owns no memory to duplicate, so the clear function alone is enough here.
  const auto clear = ole32_.Get<PropVariantClearFunction>("PropVariantClear");
  if (clear == nullptr) {
    error_text = "The system has no property functions";
    return false;
  }
  PROPVARIANT flag;
  PropVariantInit(&flag);
  flag.vt = VT_BOOL;
  // A true VARIANT_BOOL is -1 with all bits set, not the 1 that a C++ bool would convert to.
  flag.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return StoreValue(link_file, property, flag, clear, error_text);
}

std::optional<std::string> Win32ShellPins::LinkText(const std::string& link_file,
                                                    LinkProperty property) {
  PROPVARIANT value;
  PropVariantInit(&value);
  std::optional<std::string> text;
  // A property that was never set can be read successfully as an empty value, so the type is
  // checked too before the text is used.
  if (ReadValue(link_file, property, value) && value.vt == VT_LPWSTR && value.pwszVal != nullptr) {
    text = ToAnsi(value.pwszVal);
  }
  PropVariantClear(&value);
  return text;
}

std::optional<bool> Win32ShellPins::LinkFlag(const std::string& link_file, LinkProperty property) {
  PROPVARIANT value;
  PropVariantInit(&value);
  std::optional<bool> flag;
  if (ReadValue(link_file, property, value) && value.vt == VT_BOOL) {
    // Comparing with false accepts -1 as well as any other non-zero value as true.
    flag = value.boolVal != VARIANT_FALSE;
  }
  // Runs whether or not the read worked; a value still empty from PropVariantInit clears to
  // nothing.
  PropVariantClear(&value);
  return flag;
}

}  // namespace platform
