#pragma once

#include <string>

namespace framework::grid {

// The last row search of a view; a new view's has every flag cleared and an empty text.
struct TVqcxViewSearchParams {
  bool IgnoreCase = false;
  std::string Text;
  bool FromNextRow = false;
  bool Upward = false;
  bool AddPercentAtStart = false;
  bool AddPercentAtEnd = false;
};

}  // namespace framework::grid
