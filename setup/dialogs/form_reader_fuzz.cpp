// Reads arbitrary bytes as a dialog definition file and, when that succeeds, renders every
// property of every component as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/dialogs/dialog_file.h"
#include "setup/engine/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  try {
    const auto form = qex::ReadDialogForm(file);
    const auto render = [](const qex::TDialogComponent& component) {
      for (const std::string& name : component.PublishedPropertyNames()) {
        (void)component.PropertyText(name);
      }
    };
    render(form->Form());
    for (const auto& component : form->Components()) render(*component);
  } catch (const qex::Exception&) {
    // Refused input is the expected outcome for most bytes.
  }
  return 0;
}
