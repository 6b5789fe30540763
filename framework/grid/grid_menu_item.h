#pragma once

#include <string>

namespace framework::grid {

// An item of the grid's footer and group-row menus as the Win32 menu shows it.
struct TGridMenuItem {
  std::string caption;
  bool checked = false;
  bool enabled = true;
  bool begin_group = false;  // a separator before it
};

}  // namespace framework::grid
