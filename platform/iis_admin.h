#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// A step of the IIS administration objects failed: the object is missing, refused the call or
// the objects cannot be created at all. The message says which step and why.
class AdsiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value handed to or read from an administration object: a text, a number or a truth value
// (arrays and objects are not read through this seam).
using AdsiValue = std::variant<std::string, int32_t, bool>;

// One object of the IIS metabase as its administration object (ADSI, bound late by name) shows
// it. Every call raises AdsiError when the object refuses it.
class AdsiObject {
 public:
  virtual ~AdsiObject() = default;

  // The container's GetObject: its child of `class_name` at the relative path `name` ("1",
  // "Root/shop", ...). Named apart from GetObject, which windows.h turns into a macro.
  virtual std::unique_ptr<AdsiObject> GetChildObject(const std::string& class_name,
                                                     const std::string& name) = 0;
  // A new child; it is stored in the metabase by its SetInfo.
  virtual std::unique_ptr<AdsiObject> Create(const std::string& class_name,
                                             const std::string& name) = 0;
  virtual void Delete(const std::string& class_name, const std::string& name) = 0;
  // The children, walked one at a time through the container's enumerator.
  virtual std::vector<std::unique_ptr<AdsiObject>> Children() = 0;

  // An automation property of the object itself: "Name", "Class", "Status".
  virtual AdsiValue Property(const std::string& name) = 0;
  // A metabase property (Get, inherited values included) and its change (Put), stored by
  // SetInfo.
  virtual AdsiValue Get(const std::string& name) = 0;
  virtual void Put(const std::string& name, const AdsiValue& value) = 0;
  virtual void SetInfo() = 0;
  // A method of the object: "Start", "Stop", "Pause", "Continue", "AppCreate2" (mode),
  // "EnableWebServiceExtension" (name), "EnableExtensionFile" (file pattern).
  virtual void Call(const std::string& method, const std::vector<AdsiValue>& arguments) = 0;
  // Adds an item to the object's "MimeMap" list: the list is read, grown by one new "MimeMap"
  // object and written back (SetInfo stores it).
  virtual void AddMimeMap(const std::string& extension, const std::string& mime_type) = 0;
};

// The IIS administration objects of the system.
class IisAdmin {
 public:
  virtual ~IisAdmin() = default;

  // The namespace object "IISNamespace"; raises AdsiError when it cannot be created (no IIS).
  virtual std::unique_ptr<AdsiObject> CreateNamespace() = 0;
};

}  // namespace platform
