#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/dialogs/controls/html/html_document.h"

// Any bytes as a page: a document within its limits, never a crash or a hang.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qex::HtmlDocument page =
      qex::ReadHtmlDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  if (page.blocks.size() > qex::kMaxHtmlBlocks) __builtin_trap();
  return 0;
}
