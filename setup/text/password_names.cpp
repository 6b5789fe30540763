/*
 * Recognises password names by folding the name to upper case once and searching it for four
 * upper-case words.
 */
#include "setup/text/password_names.h"

#include <string>

#include "setup/text/text.h"

namespace qex {

bool IsPasswordName(std::string_view name) {
  const std::string upper = AsciiUpperCase(name);
  for (std::string_view word : {"PASSWORD", "PASSWD", "PWD", "PASSPHRASE"}) {
    if (upper.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace qex
