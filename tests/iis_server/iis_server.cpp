// An in-process COM server registered as "IISNamespace": an in-memory IIS metabase (metabase.h)
// that answers the ADSI calls the setup's IIS administration makes, so that the real late-bound
// code runs under Wine, which has no IIS. Every object answers through IDispatch by name:
// GetObject, Create, Delete (class, relative path), Get, Put (metabase values, inherited from the
// parents), SetInfo, the properties Name, Class and Status, and the methods Start, Stop, Pause,
// Continue (ServerState 2, 4, 6, 2), AppCreate2 (AppIsolated), EnableWebServiceExtension and
// EnableExtensionFile. Each method called is appended to the object's value "Calls". Containers
// also answer IADsContainer's enumerator. Registration writes the class under
// HKEY_CLASSES_ROOT; the metabase lies in metabase.txt beside the library.
#include <windows.h>
// ADSI's declarations need windows.h first.
#include <iads.h>
#include <oleauto.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/com_support/counted_object.h"
#include "tests/com_support/dispatch_members.h"
#include "tests/com_support/inproc_registration.h"
#include "tests/com_support/inproc_server.h"
#include "tests/iis_server/metabase.h"

namespace qex::iis_server {
namespace {

using test_com::CountedObject;
using test_com::NewComObject;

// {6D3F2C1A-3B7E-4E55-9A0C-51E2C7A9B001}
constexpr CLSID kNamespaceClass = {
    0x6D3F2C1A, 0x3B7E, 0x4E55, {0x9A, 0x0C, 0x51, 0xE2, 0xC7, 0xA9, 0xB0, 0x01}};
// Must spell the same id as kNamespaceClass; both go into the ServerClass at the end.
constexpr wchar_t kNamespaceClassText[] = L"{6D3F2C1A-3B7E-4E55-9A0C-51E2C7A9B001}";
constexpr GUID kIadsContainer = {
    0x001677D0, 0xFD16, 0x11CE, {0xAB, 0xC4, 0x02, 0x60, 0x8C, 0x9E, 0x75, 0x53}};
// E_ADS_PROPERTY_NOT_FOUND and E_ADS_UNKNOWN_OBJECT.
constexpr HRESULT kPropertyNotFound = static_cast<HRESULT>(0x8000500DL);
constexpr HRESULT kUnknownObject = static_cast<HRESULT>(0x80005004L);

// Looks the module up by the address of this very function, which gives the library's folder and
// not that of the process hosting it.
std::filesystem::path MetabaseFile() {
  const HMODULE server = test_com::ModuleOf(reinterpret_cast<const void*>(&MetabaseFile));
  return std::filesystem::path(test_com::ModulePath(server)).parent_path() / L"metabase.txt";
}

// "1/Root" gives "1" and "Root"; an empty path gives one empty part. The result therefore has at
// least one element, which Create relies on when it takes back().
std::vector<std::wstring> PathParts(const std::wstring& path) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find(L'/', start);
    parts.push_back(path.substr(start, end - start));
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

// One metabase object.
class AdsObject : public CountedObject<IADsContainer> {
 public:
  // The object's state lies in the node, so several AdsObjects over one node see the same values.
  // Holding the metabase keeps the tree alive from its root, which the nodes' raw parent pointers
  // need.
  AdsObject(std::shared_ptr<Metabase> metabase, std::shared_ptr<MetabaseNode> node)
      : CountedObject({IID_IUnknown, IID_IDispatch, kIadsContainer}),
        metabase_(std::move(metabase)),
        node_(std::move(node)) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    return test_com::MemberIds(kMembers, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    // An id is the 1-based position in kMembers: 4 is kMembers[3], "Get", and 16 is the last. The
    // predefined ids of COM, which are zero or negative, end here too.
    if (id < 1 || id > static_cast<DISPID>(std::size(kMembers))) return DISP_E_MEMBERNOTFOUND;
    const std::vector<VARIANT*> arguments = test_com::CallArguments(*parameters);
    // A caller that does not want the result passes null, yet the members write one regardless.
    // They then write into this variant, and clearing it frees the string or releases the object.
    VARIANT ignored;
    VariantInit(&ignored);
    const HRESULT answer = Call(kMembers[id - 1], arguments, result != nullptr ? result : &ignored);
    VariantClear(&ignored);
    return answer;
  }

  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
    *count = static_cast<LONG>(node_->children.size());
    return S_OK;
  }
  // Defined below ChildEnumerator, because it creates one and needs the complete class.
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** enumerator) override;
  HRESULT STDMETHODCALLTYPE get_Filter(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Filter(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Hints(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Hints(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetObject(BSTR class_name, BSTR name, IDispatch** object) override {
    std::shared_ptr<MetabaseNode> found = Walk(name, 0);
    // A path that exists under another class counts as unknown, just like a missing one; the case
    // of the class name does not matter.
    if (!found || _wcsicmp(found->class_name.c_str(), class_name) != 0) return kUnknownObject;
    *object = NewComObject<AdsObject>(metabase_, found);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Create(BSTR class_name, BSTR name, IDispatch** object) override {
    // For "1/Root/Shop" the parent is the object at "1/Root" and the leaf is "Shop"; for a name of
    // one part the parent is this object itself.
    std::shared_ptr<MetabaseNode> parent = Walk(name, 1);
    const std::wstring leaf = PathParts(name).back();
    if (!parent || parent->Child(leaf)) return E_FAIL;
    // Child does not see objects that were created but not stored, so one may remain from an
    // earlier Create of this name. Dropping it keeps a later SetInfo from leaving two children
    // with one name.
    std::erase_if(parent->children, [&](const auto& child) {
      return _wcsicmp(child->name.c_str(), leaf.c_str()) == 0;
    });
    std::shared_ptr<MetabaseNode> created = parent->Add(class_name, leaf);
    // Until SetInfo the new object is hidden from GetObject, the enumerator and the file, so
    // nothing is saved here.
    created->stored = false;
    *object = NewComObject<AdsObject>(metabase_, created);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Delete(BSTR class_name, BSTR name) override {
    std::shared_ptr<MetabaseNode> found = Walk(name, 0);
    if (!found || _wcsicmp(found->class_name.c_str(), class_name) != 0) return kUnknownObject;
    // The parent is not null: Walk went down at least one part, so the object found is somebody's
    // child. The objects below it leave the tree with it.
    std::erase(found->parent->children, found);
    metabase_->Save();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CopyHere(BSTR, BSTR, IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MoveHere(BSTR, BSTR, IDispatch**) override { return E_NOTIMPL; }

 private:
  // The order defines the ids, and Invoke hands Call the spelling used here, so Call must compare
  // with exactly these texts. A name added here without a branch in Call is merely recorded and
  // answered with S_OK.
  static constexpr const wchar_t* kMembers[] = {L"GetObject",
                                                L"Create",
                                                L"Delete",
                                                L"Get",
                                                L"Put",
                                                L"SetInfo",
                                                L"Name",
                                                L"Class",
                                                L"Status",
                                                L"Start",
                                                L"Stop",
                                                L"Pause",
                                                L"Continue",
                                                L"AppCreate2",
                                                L"EnableWebServiceExtension",
                                                L"EnableExtensionFile"};

  // Converts into a separate variant, so the caller's argument stays as it is: a VT_I4 of 2 gives
  // "2". An argument that cannot become text gives an empty string.
  static std::wstring Text(VARIANT* argument) {
    VARIANT text;
    VariantInit(&text);
    std::wstring result;
    if (SUCCEEDED(VariantChangeType(&text, argument, 0, VT_BSTR)) && text.bstrVal != nullptr) {
      result = text.bstrVal;
    }
    VariantClear(&text);
    return result;
  }

  // The new string belongs to the result, and whoever clears that variant frees it.
  static void SetText(VARIANT* result, const std::wstring& text) {
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(text.c_str());
  }

  static void SetValue(VARIANT* result, const MetabaseValue& value) {
    if (value.type == 'i') {
      result->vt = VT_I4;
      result->lVal = _wtol(value.text.c_str());
    } else if (value.type == 'b') {
      result->vt = VT_BOOL;
      result->boolVal = value.text == L"1" ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      SetText(result, value.text);
    }
  }

  // The counterpart of SetValue. Integer widths are not kept, so a VT_I2 put here is read back as
  // VT_I4. Truth values have their own case because VariantChangeType would write true as "-1",
  // while the metabase holds "1".
  static HRESULT ToValue(VARIANT* argument, MetabaseValue& value) {
    switch (argument->vt) {
      case VT_BOOL:
        value = {'b', argument->boolVal != VARIANT_FALSE ? L"1" : L"0"};
        return S_OK;
      case VT_I2:
      case VT_I4:
      case VT_UI1:
      case VT_INT:
        value = {'i', Text(argument)};
        return S_OK;
      case VT_BSTR:
        value = {'s', Text(argument)};
        return S_OK;
      default:
        return E_INVALIDARG;
    }
  }

  // The stored object at the relative path less its last `drop` parts.
  std::shared_ptr<MetabaseNode> Walk(const std::wstring& path, size_t drop) const {
    const std::vector<std::wstring> parts = PathParts(path);
    std::shared_ptr<MetabaseNode> node = node_;
    // With "1/Root" and a drop of 1 only "1" is followed. Adding drop to i, instead of subtracting
    // it from the unsigned size, avoids wrapping below zero. The walk ends with null at the first
    // part that is missing or not stored.
    for (size_t i = 0; i + drop < parts.size() && node; ++i) node = node->Child(parts[i]);
    return node;
  }

  // Appends with ";" between calls, as in "Stop;AppCreate2(2)", and creates the value on first
  // use. The save also writes the values its caller has just changed, so those changes must come
  // before this call.
  void Record(const std::wstring& call) {
    std::wstring& calls = node_->values[L"Calls"].text;
    calls += (calls.empty() ? L"" : L";") + call;
    metabase_->Save();
  }

  HRESULT Call(const std::wstring& member, const std::vector<VARIANT*>& arguments,
               VARIANT* result) {
    // A missing argument reads as empty text, so the members that use this helper tolerate short
    // calls; Put checks its count itself.
    const auto text = [&](size_t index) {
      return index < arguments.size() ? Text(arguments[index]) : std::wstring();
    };
    if (member == L"GetObject" || member == L"Create") {
      BSTR class_name = SysAllocString(text(0).c_str());
      BSTR name = SysAllocString(text(1).c_str());
      IDispatch* object = nullptr;
      const HRESULT answer = member == L"GetObject" ? GetObject(class_name, name, &object)
                                                    : Create(class_name, name, &object);
      SysFreeString(class_name);
      SysFreeString(name);
      if (SUCCEEDED(answer)) {
        // The reference received from GetObject or Create passes to the result without another
        // AddRef.
        result->vt = VT_DISPATCH;
        result->pdispVal = object;
      }
      return answer;
    }
    if (member == L"Delete") {
      BSTR class_name = SysAllocString(text(0).c_str());
      BSTR name = SysAllocString(text(1).c_str());
      const HRESULT answer = Delete(class_name, name);
      SysFreeString(class_name);
      SysFreeString(name);
      return answer;
    }
    if (member == L"Get") {
      // Searches stored values only: what Put has set stays invisible to Get until SetInfo.
      const MetabaseValue* value = node_->Find(text(0));
      if (value == nullptr) return kPropertyNotFound;
      SetValue(result, *value);
      return S_OK;
    }
    if (member == L"Put") {
      if (arguments.size() != 2) return DISP_E_BADPARAMCOUNT;
      MetabaseValue value;
      if (FAILED(ToValue(arguments[1], value))) return DISP_E_TYPEMISMATCH;
      node_->pending[text(0)] = value;
      return S_OK;
    }
    if (member == L"SetInfo") {
      // Pending values replace stored ones of the same name and are then cleared, so a second
      // SetInfo cannot put them over later changes. The object must be marked stored before the
      // save, because the file leaves out objects that are not.
      for (auto& [name, value] : node_->pending) node_->values[name] = value;
      node_->pending.clear();
      node_->stored = true;
      metabase_->Save();
      return S_OK;
    }
    if (member == L"Name" || member == L"Class") {
      SetText(result, member == L"Name" ? node_->name : node_->class_name);
      return S_OK;
    }
    if (member == L"Status") {
      const MetabaseValue* state = node_->Find(L"ServerState");
      // An object with no state of its own or from a parent reports 4, the state that Stop sets.
      SetValue(result, state != nullptr ? *state : MetabaseValue{'i', L"4"});
      return S_OK;
    }
    static constexpr std::pair<const wchar_t*, const wchar_t*> kStates[] = {
        {L"Start", L"2"}, {L"Stop", L"4"}, {L"Pause", L"6"}, {L"Continue", L"2"}};
    for (const auto& [method, state] : kStates) {
      if (member == method) {
        // Takes effect at once, without SetInfo; Record then saves it together with the call.
        node_->values[L"ServerState"] = {'i', state};
        Record(member);
        return S_OK;
      }
    }
    // Runs on to the Record below, which adds for example "AppCreate2(2)". AppRoot becomes the
    // full path, such as "localhost/w3svc/1/Root".
    if (member == L"AppCreate2") {
      node_->values[L"AppIsolated"] = {'i', text(0)};
      node_->values[L"AppRoot"] = {'s', node_->Path()};
    }
    // The two Enable methods have no other effect than this entry, which holds just their first
    // argument.
    Record(member + L"(" + text(0) + L")");
    return S_OK;
  }

  std::shared_ptr<Metabase> metabase_;
  std::shared_ptr<MetabaseNode> node_;
};

// The children of a container, handed out one at a time.
class ChildEnumerator : public CountedObject<IEnumVARIANT> {
 public:
  // The list is the enumerator's own copy, so objects created or deleted during a loop do not
  // disturb the position, and deleted ones stay alive until the enumerator goes.
  ChildEnumerator(std::shared_ptr<Metabase> metabase,
                  std::vector<std::shared_ptr<MetabaseNode>> children)
      : CountedObject({IID_IUnknown, IID_IEnumVARIANT}),
        metabase_(std::move(metabase)),
        children_(std::move(children)) {}
  // With three children and a count of 2, the first call gives two and S_OK, the second gives one
  // and S_FALSE. Each item carries a reference that the caller must release.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    ULONG given = 0;
    while (given < count && next_ < children_.size()) {
      items[given].vt = VT_DISPATCH;
      items[given].pdispVal = NewComObject<AdsObject>(metabase_, children_[next_++]);
      ++given;
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    // May pass the end, after which Next finds nothing until Reset.
    next_ += count;
    return next_ <= children_.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  size_t next_ = 0;
  std::shared_ptr<Metabase> metabase_;
  std::vector<std::shared_ptr<MetabaseNode>> children_;
};

HRESULT AdsObject::get__NewEnum(IUnknown** enumerator) {
  std::vector<std::shared_ptr<MetabaseNode>> stored;
  for (const auto& child : node_->children) {
    if (child->stored) stored.push_back(child);
  }
  *enumerator = NewComObject<ChildEnumerator>(metabase_, std::move(stored));
  return S_OK;
}

// Makes namespace objects: each reads the metabase file anew.
HRESULT MakeNamespace(REFIID iid, void** object) {
  // Objects reached from one namespace object share this tree, while another namespace object has
  // its own. Since a save writes the whole tree, the file holds the state of whichever saved last.
  auto metabase = std::make_shared<Metabase>(MetabaseFile());
  return test_com::AnswerNewObject<AdsObject>(iid, object, metabase, metabase->root());
}

}  // namespace
}  // namespace qex::iis_server

const qex::test_com::ServerClass& qex::test_com::TheServerClass() {
  static const ServerClass server_class = {qex::iis_server::kNamespaceClass,
                                           qex::iis_server::kNamespaceClassText, L"IISNamespace",
                                           &qex::iis_server::MakeNamespace};
  return server_class;
}
