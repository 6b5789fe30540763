// Reads arbitrary bytes as a dialog definition file and, when that succeeds, renders every
// property of every component as text. The same bytes also go to the decoders of tree items and
// pictures, which read bytes from the same files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/dialogs/forms/dialog_file.h"
#include "setup/dialogs/forms/png_image.h"
#include "setup/dialogs/forms/stored_objects.h"
#include "setup/text/exceptions.h"

namespace {

template <typename Read>
void Refusable(Read read) {
  try {
    read();
  } catch (const qex::Exception&) {
    // Refused input is the expected outcome for most bytes.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Refusable([&] {
    const auto form = qex::ReadDialogForm(bytes);
    const auto render = [](const qex::TDialogComponent& component) {
      for (const std::string& name : component.PublishedPropertyNames()) {
        (void)component.PropertyText(name);
      }
    };
    render(form->Form());
    for (const auto& component : form->Components()) render(*component);
  });
  Refusable([&] { (void)qex::ReadTreeNodes(bytes); });
  Refusable([&] { (void)qex::ReadBitmapData(qex::ReadPictureData(bytes).GraphicData); });
  // A PNG signature in front lets the chunk reader and the decompressor see the rest.
  Refusable(
      [&] { (void)qex::DecodePng(std::string("\x89PNG\r\n\x1A\n", 8) + std::string(bytes)); });
  return 0;
}
