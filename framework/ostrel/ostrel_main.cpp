// The accounting add-on's console program.

#include "framework/api/vq_api.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_message_boxes.h"

int main() {
  platform::Win32MessageBoxes message_boxes;
  platform::Win32Clock clock;
  // The API object lives in VqAPI from the start to the end of the program.
  framework::ScopedVqAPI api(framework::VqApiSettings{&message_boxes, &clock});
  return 0;
}
