#pragma once

#include <span>
#include <string_view>

#include "setup/dialogs/controls/control_class.h"

namespace qex {

// One entry of the registry: a class name of dialog files and the control class behind it.
struct ControlClassEntry {
  const char* name;
  const ControlClass* control_class;
};

// The control classes by name (any case); nullptr for a name no control class serves (the host
// form and its own non-visual components).
const ControlClass* FindControlClass(std::string_view class_name);

// The class of that name; for other names a class that binds and shows nothing.
const ControlClass& ControlClassOf(std::string_view class_name);

// Every entry, in the order of registration: the one place that maps class names to classes.
std::span<const ControlClassEntry> ControlClasses();

// Each family declares its classes through this.
class ControlClassTable {
 public:
  virtual void Declare(const char* name, const ControlClass& control_class) = 0;

 protected:
  ~ControlClassTable() = default;
};

}  // namespace qex
