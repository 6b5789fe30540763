// An in-process COM server registered as "Microsoft.ApplicationHost.WritableAdminManager": a
// stand-in of the IIS 7 administration objects, so that the IIS 7 libraries' late-bound calls
// run under Wine, which has no IIS. It answers through IDispatch by name what the libraries call,
// as the real objects do: the admin manager's CommitPath, GetAdminSection and CommitChanges; an
// element's Collection, GetPropertyByName, GetElementByName and Methods; a collection's Count,
// Item, CreateNewElement, AddElement and DeleteElement; a property's Value; a site's methods
// Start and Stop (Item, CreateInstance, Execute). The configuration (app_host_config.h) knows the
// sections, attributes and collections the libraries use (app_host_schema.h) and refuses what
// the real one refuses: an unknown name, a value of the wrong type, an entry lacking a required
// attribute or repeating another's key, starting a started site, stopping a stopped one. Each
// admin manager reads apphost.txt beside the library; CommitChanges writes it, a site's start or
// stop writes its state at once.
#include <windows.h>
// The automation declarations need windows.h first.
#include <oleauto.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/app_host_server/app_host_config.h"
#include "tests/app_host_server/app_host_values.h"
#include "tests/com_support/counted_object.h"
#include "tests/com_support/dispatch_members.h"
#include "tests/com_support/inproc_registration.h"
#include "tests/com_support/inproc_server.h"

namespace qex::app_host_server {
namespace {

using test_com::CountedObject;
using test_com::NewComObject;

// {6D3F2C1A-3B7E-4E55-9A0C-51E2C7A9B002}
constexpr CLSID kAdminManagerClass = {
    0x6D3F2C1A, 0x3B7E, 0x4E55, {0x9A, 0x0C, 0x51, 0xE2, 0xC7, 0xA9, 0xB0, 0x02}};
// The text form of kAdminManagerClass; the two must stay equal.
constexpr wchar_t kAdminManagerClassText[] = L"{6D3F2C1A-3B7E-4E55-9A0C-51E2C7A9B002}";
constexpr wchar_t kAdminManagerName[] = L"Microsoft.ApplicationHost.WritableAdminManager";
// What AddElement asks an element for, to find the stand-in's element behind its IDispatch.
// {6D3F2C1A-3B7E-4E55-9A0C-51E2C7A9B003}
constexpr IID kStandInElement = {
    0x6D3F2C1A, 0x3B7E, 0x4E55, {0x9A, 0x0C, 0x51, 0xE2, 0xC7, 0xA9, 0xB0, 0x03}};

using Arguments = std::vector<VARIANT*>;
using ConfigurationPtr = std::shared_ptr<Configuration>;
using ElementPtr = std::shared_ptr<Element>;

// Throws for a missing argument, so callers can use the answer without testing for null.
VARIANT* Argument(const Arguments& arguments, size_t index) {
  if (index >= arguments.size()) throw ConfigError{DISP_E_BADPARAMCOUNT, L"an argument is missing"};
  return arguments[index];
}

// Converts into a VARIANT of its own, so the caller's argument stays as it was and a number also
// serves as text.
std::wstring TextArgument(const Arguments& arguments, size_t index) {
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, Argument(arguments, index), 0, VT_BSTR))) {
    throw ConfigError{DISP_E_TYPEMISMATCH, L"an argument is no text"};
  }
  // A null BSTR is a valid empty text, but a wstring can't be built from a null pointer. The copy
  // is made before VariantClear frees the BSTR.
  std::wstring answer = text.bstrVal != nullptr ? text.bstrVal : L"";
  VariantClear(&text);
  return answer;
}

// Text that reads as a number, such as "2", is taken too. The converted VT_I4 owns no memory, so
// nothing has to be cleared.
int32_t NumberArgument(const Arguments& arguments, size_t index) {
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, Argument(arguments, index), 0, VT_I4))) {
    throw ConfigError{DISP_E_TYPEMISMATCH, L"an argument is no number"};
  }
  return number.lVal;
}

// Hands a new object to the caller, who holds its one reference.
void AnswerObject(VARIANT* result, IDispatch* object) {
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}

// An object of the stand-in: its members, called by name through IDispatch.
class DispatchObject : public CountedObject<IDispatch> {
 public:
  DispatchObject(std::vector<IID> iids, std::vector<const wchar_t*> members)
      : CountedObject(std::move(iids)), members_(std::move(members)) {}

  // Zero tells callers that there is no type information, in line with GetTypeInfo's E_NOTIMPL,
  // and leaves them to call by name.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    return test_com::MemberIds(members_, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT*) override {
    // An id is the member's place in members_ plus one: with "Count" and "Item", 2 is Item. Ids
    // outside the list are refused before they are used as an index.
    if (id < 1 || id > static_cast<DISPID>(members_.size())) return DISP_E_MEMBERNOTFOUND;
    const Arguments arguments = test_com::CallArguments(*parameters);
    // Takes the answer when the caller passes no result, so that Call can write without a test.
    // Clearing it afterwards releases an object or text that nobody receives.
    VARIANT ignored;
    VariantInit(&ignored);
    try {
      Call(members_[id - 1], (flags & DISPATCH_PROPERTYPUT) != 0, arguments,
           result != nullptr ? result : &ignored);
      VariantClear(&ignored);
      return S_OK;
    } catch (const ConfigError& error) {
      VariantClear(&ignored);
      // Without an EXCEPINFO the refusal's own result is all that can be returned. With one,
      // DISP_E_EXCEPTION sends the caller to scode and the description, whose BSTR then belongs to
      // the caller.
      if (exception == nullptr) return error.result;
      *exception = EXCEPINFO{};
      exception->scode = error.result;
      exception->bstrDescription = SysAllocString(error.description.c_str());
      return DISP_E_EXCEPTION;
    }
  }

 protected:
  // Answers the member into `result` (a put when `put`); raises ConfigError.
  virtual void Call(const std::wstring& member, bool put, const Arguments& arguments,
                    VARIANT* result) = 0;

 private:
  // The order fixes the ids that Invoke accepts. Only the pointers are kept, so the names must
  // outlive the object, as string literals do.
  std::vector<const wchar_t*> members_;
};

// One attribute of one element. It keeps no value itself: a get can answer an inherited or default
// text, while a put always sets the value on this very element. Because it shares the element, it
// stays usable after the object it came from is released.
class PropertyObject : public DispatchObject {
 public:
  PropertyObject(ElementPtr element, const AttributeSchema& attribute)
      : DispatchObject({IID_IUnknown, IID_IDispatch}, {L"Value"}),
        element_(std::move(element)),
        attribute_(attribute) {}

 protected:
  void Call(const std::wstring&, bool put, const Arguments& arguments, VARIANT* result) override {
    if (put) {
      element_->SetValue(attribute_, StoredText(attribute_, *Argument(arguments, 0)));
    } else {
      AnswerValue(attribute_, element_->Value(attribute_), result);
    }
  }

 private:
  ElementPtr element_;
  // Refers into the schema table, which SectionSchema keeps in a static.
  const AttributeSchema& attribute_;
};

// A site's start or stop: the state changes at once, also in the file (it is the server's
// state, not part of the configuration that CommitChanges writes).
class MethodInstanceObject : public DispatchObject {
 public:
  MethodInstanceObject(ConfigurationPtr configuration, ElementPtr site, std::wstring method)
      : DispatchObject({IID_IUnknown, IID_IDispatch}, {L"Execute"}),
        configuration_(std::move(configuration)),
        site_(std::move(site)),
        method_(std::move(method)) {}

 protected:
  void Call(const std::wstring&, bool, const Arguments&, VARIANT*) override {
    // Used without a null test: only the schema of a site lists methods, so no other element gets
    // here, and that schema has both attributes.
    const AttributeSchema& state = *site_->schema().Attribute(L"state");
    const AttributeSchema& name = *site_->schema().Attribute(L"name");
    const bool start = SameText(method_, L"Start");
    const std::wstring wanted = start ? L"Started" : L"Stopped";
    // Looks at the state in this manager's configuration. A new site has none set and reads as the
    // default "Stopped", so stopping it is refused.
    if (site_->Value(state) == wanted) {
      throw ConfigError{
          HRESULT_FROM_WIN32(start ? ERROR_SERVICE_ALREADY_RUNNING : ERROR_SERVICE_NOT_ACTIVE),
          L"the site is " + wanted};
    }
    // A second configuration, read afresh from the file. Saving configuration_ instead would also
    // write changes not yet committed, such as a binding just added.
    Configuration stored(configuration_->file());
    const ElementPtr sites =
        stored.Section(Configuration::kRootPath, L"system.applicationHost/sites");
    for (const ElementPtr& site : sites->entries()) {
      // Matched by name, the key of a site, since its index in the file can differ from the one in
      // memory.
      if (SameText(site->Value(name), site_->Value(name))) {
        site->SetValue(state, wanted);
        // This copy is set as well; otherwise a later CommitChanges would write the old state back
        // over the one saved here.
        site_->SetValue(state, wanted);
        stored.Save();
        return;
      }
    }
    // A site that was added but not yet committed is not in the file and ends here, with its state
    // unchanged.
    throw ConfigError{HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), L"the server has no such site"};
  }

 private:
  ConfigurationPtr configuration_;
  ElementPtr site_;
  std::wstring method_;
};

// The middle step of Methods, Item, CreateInstance, Execute: it only carries the site and the
// method's name on, and nothing changes before Execute.
class MethodObject : public DispatchObject {
 public:
  MethodObject(ConfigurationPtr configuration, ElementPtr element, std::wstring method)
      : DispatchObject({IID_IUnknown, IID_IDispatch}, {L"CreateInstance"}),
        configuration_(std::move(configuration)),
        element_(std::move(element)),
        method_(std::move(method)) {}

 protected:
  void Call(const std::wstring&, bool, const Arguments&, VARIANT* result) override {
    AnswerObject(result, NewComObject<MethodInstanceObject>(configuration_, element_, method_));
  }

 private:
  ConfigurationPtr configuration_;
  ElementPtr element_;
  std::wstring method_;
};

// Looks names up in the schema's list of methods. For an element without methods the list is
// empty, so every name is refused.
class MethodsObject : public DispatchObject {
 public:
  MethodsObject(ConfigurationPtr configuration, ElementPtr element)
      : DispatchObject({IID_IUnknown, IID_IDispatch}, {L"Item"}),
        configuration_(std::move(configuration)),
        element_(std::move(element)) {}

 protected:
  void Call(const std::wstring&, bool, const Arguments& arguments, VARIANT* result) override {
    const std::wstring wanted = TextArgument(arguments, 0);
    for (const std::wstring& method : element_->schema().methods) {
      if (SameText(method, wanted)) {
        AnswerObject(result, NewComObject<MethodObject>(configuration_, element_, method));
        return;
      }
    }
    throw ConfigError{kInvalidIndex, L"no method " + wanted};
  }

 private:
  ConfigurationPtr configuration_;
  ElementPtr element_;
};

// Makes one Element reachable through IDispatch. Several of these objects can share an element and
// then see each other's changes. The configuration is handed on from object to object because a
// site's start or stop needs its file path at the end of the chain.
class ElementObject : public DispatchObject {
 public:
  // kStandInElement is listed here and in no other class of the server, so an object that answers
  // it can be cast to ElementObject in AddElement.
  ElementObject(ConfigurationPtr configuration, ElementPtr element)
      : DispatchObject({IID_IUnknown, IID_IDispatch, kStandInElement},
                       {L"Collection", L"GetPropertyByName", L"GetElementByName", L"Methods"}),
        configuration_(std::move(configuration)),
        element_(std::move(element)) {}

  const ElementPtr& element() const { return element_; }

 protected:
  // Defined after CollectionObject, because each of the two classes creates objects of the other.
  void Call(const std::wstring& member, bool, const Arguments& arguments, VARIANT* result) override;

 private:
  ConfigurationPtr configuration_;
  ElementPtr element_;
};

// The entries of element_, which ElementObject hands over only if its schema has an entry kind;
// CreateNewElement relies on that when it dereferences Entry().
class CollectionObject : public DispatchObject {
 public:
  CollectionObject(ConfigurationPtr configuration, ElementPtr element)
      : DispatchObject({IID_IUnknown, IID_IDispatch},
                       {L"Count", L"Item", L"CreateNewElement", L"AddElement", L"DeleteElement"}),
        configuration_(std::move(configuration)),
        element_(std::move(element)) {}

 protected:
  void Call(const std::wstring& member, bool, const Arguments& arguments,
            VARIANT* result) override {
    // An exact comparison is enough, since Invoke passes the spelling from members_ and not the
    // caller's. The last branch is therefore DeleteElement.
    if (member == L"Count") {
      result->vt = VT_UI4;
      result->ulVal = static_cast<ULONG>(element_->entries().size());
    } else if (member == L"Item") {
      AnswerObject(result, NewComObject<ElementObject>(
                               configuration_, element_->Entry(NumberArgument(arguments, 0))));
    } else if (member == L"CreateNewElement") {
      const ElementSchema& entry = *element_->schema().Entry();
      // A missing or empty name means the collection's one kind of entry; any other name must
      // match that kind.
      const std::wstring name = arguments.empty() ? entry.name : TextArgument(arguments, 0);
      if (!name.empty() && !SameText(name, entry.name)) {
        throw ConfigError{E_INVALIDARG, L"the collection holds no " + name};
      }
      // The new element is not in the collection yet. It reaches the file only if AddElement takes
      // it and the changes are then committed.
      AnswerObject(result, NewComObject<ElementObject>(configuration_,
                                                       std::make_shared<Element>(entry, nullptr)));
    } else if (member == L"AddElement") {
      const VARIANT* given = Argument(arguments, 0);
      IDispatch* added = nullptr;
      if (given->vt != VT_DISPATCH || given->pdispVal == nullptr ||
          FAILED(
              given->pdispVal->QueryInterface(kStandInElement, reinterpret_cast<void**>(&added)))) {
        throw ConfigError{E_INVALIDARG, L"AddElement takes an element of this server"};
      }
      const ElementPtr entry = static_cast<ElementObject*>(added)->element();
      // The reference from QueryInterface is given back before AddEntry, which may throw; after a
      // refusal it would otherwise stay held.
      added->Release();
      // Adds the element itself and not a copy, so what the caller sets through its object
      // afterwards still reaches the collection.
      element_->AddEntry(entry, arguments.size() > 1 ? NumberArgument(arguments, 1) : -1);
    } else {
      element_->DeleteEntry(NumberArgument(arguments, 0));
    }
  }

 private:
  ConfigurationPtr configuration_;
  ElementPtr element_;
};

void ElementObject::Call(const std::wstring& member, bool, const Arguments& arguments,
                         VARIANT* result) {
  if (member == L"Collection") {
    if (element_->schema().Entry() == nullptr) {
      throw ConfigError{kInvalidIndex, element_->schema().name + L" has no collection"};
    }
    // Passes the same element on, since the entries are stored in the element that owns the
    // collection.
    AnswerObject(result, NewComObject<CollectionObject>(configuration_, element_));
  } else if (member == L"GetPropertyByName") {
    const std::wstring name = TextArgument(arguments, 0);
    const AttributeSchema* attribute = element_->schema().Attribute(name);
    if (attribute == nullptr) throw ConfigError{kInvalidIndex, L"no attribute " + name};
    AnswerObject(result, NewComObject<PropertyObject>(element_, *attribute));
  } else if (member == L"GetElementByName") {
    // Child makes the element on first use. As long as nothing is set in it, Save writes no line
    // for it.
    AnswerObject(result, NewComObject<ElementObject>(configuration_,
                                                     element_->Child(TextArgument(arguments, 0))));
  } else {
    // Methods is answered for elements without methods too; the refusal comes from Item.
    AnswerObject(result, NewComObject<MethodsObject>(configuration_, element_));
  }
}

std::filesystem::path ConfigurationFile() {
  // The function's own address tells which module it was loaded with, so the file is looked for
  // beside this library and not beside the host program.
  const HMODULE server = test_com::ModuleOf(reinterpret_cast<const void*>(&ConfigurationFile));
  return std::filesystem::path(test_com::ModulePath(server)).parent_path() / L"apphost.txt";
}

// The object a client starts from. Each one loads the file for itself, so uncommitted changes of
// one manager are unseen by another. The objects it hands out share the configuration and keep it
// alive after the manager is released.
class AdminManagerObject : public DispatchObject {
 public:
  AdminManagerObject()
      : DispatchObject({IID_IUnknown, IID_IDispatch},
                       {L"CommitPath", L"GetAdminSection", L"CommitChanges"}),
        configuration_(std::make_shared<Configuration>(ConfigurationFile())),
        commit_path_(Configuration::kRootPath) {}

 protected:
  void Call(const std::wstring& member, bool put, const Arguments& arguments,
            VARIANT* result) override {
    // The put is tested first, because both kinds of access arrive under the same member name.
    if (member == L"CommitPath" && put) {
      commit_path_ = TextArgument(arguments, 0);
    } else if (member == L"CommitPath") {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(commit_path_.c_str());
    } else if (member == L"GetAdminSection") {
      // The caller gives the section's name first and the path second, while Section takes them
      // the other way round.
      AnswerObject(
          result, NewComObject<ElementObject>(configuration_,
                                              configuration_->Section(TextArgument(arguments, 1),
                                                                      TextArgument(arguments, 0))));
    } else {
      // CommitPath accepts any text when it is set; whether it is the root is checked only here,
      // before anything is written.
      if (!SameText(commit_path_, Configuration::kRootPath)) {
        throw ConfigError{E_INVALIDARG, L"changes are committed to " + commit_path_ + L" only"};
      }
      configuration_->Save();
    }
  }

 private:
  ConfigurationPtr configuration_;
  std::wstring commit_path_;
};

HRESULT MakeAdminManager(REFIID iid, void** object) {
  return test_com::AnswerNewObject<AdminManagerObject>(iid, object);
}

}  // namespace
}  // namespace qex::app_host_server

// Defined outside the unnamed namespace, because the shared server code declares this function and
// needs it at link time. The static keeps the returned reference valid after the call.
const qex::test_com::ServerClass& qex::test_com::TheServerClass() {
  static const ServerClass server_class = {
      qex::app_host_server::kAdminManagerClass, qex::app_host_server::kAdminManagerClassText,
      qex::app_host_server::kAdminManagerName, &qex::app_host_server::MakeAdminManager};
  return server_class;
}
