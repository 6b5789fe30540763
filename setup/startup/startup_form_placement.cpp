/*
 * Computes window positions with integer arithmetic alone, so the results depend on nothing but
 * the sizes passed in.
 */
#include "setup/startup/startup_form_placement.h"

namespace qex {

ScreenRect CentreOnScreen(int width, int height, int screen_width, int screen_height) {
  return ScreenRect{(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

ScreenRect PlaceProgressForm(const std::optional<ScreenRect>& splash, int width, int height,
                             int screen_width, int screen_height) {
  if (!splash) return CentreOnScreen(width, height, screen_width, screen_height);
  // A splash at 312, 234 sized 400 by 300 gives left 312 + 200 + 50 = 562 and top 234 + 300 + 25 =
  // 559.
  ScreenRect form{splash->left + splash->width / 2 + 50, splash->top + splash->height + 25, width,
                  height};
  if (form.top > screen_height - 45 - height) form.top = screen_height - 45 - height;
  if (form.left > screen_width - 25 - width) form.left = screen_width - 25 - width;
  return form;
}

}  // namespace qex
