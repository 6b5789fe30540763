/*
 * Brings a Flash movie into a frame through the FlashPlayer interface, and registers the shipped
 * control library when the control is outdated, missing or does not load the movie. LoadFlashMovie
 * builds on CreateFlashControl and frees the control before each new try.
 */
#include "setup/dialogs/controls/flash/flash_movie.h"

#include "setup/dialogs/controls/flash/flash_ocx.h"
#include "setup/dialogs/controls/flash/swf_header.h"

namespace qex {

bool CreateFlashControl(RunContext& ctx, FlashPlayer& player, const FlashFrameOptions& options,
                        const std::string& movie) {
  if (ShippedFlashIsNewer(ctx, options.flash_ocx_path)) {
    // The result is not needed: whether the control can be had shows in Create below.
    RegisterFlashOcx(ctx, options.flash_ocx_path, options.auto_register);
  }
  if (!player.Create()) {
    if (!RegisterFlashOcx(ctx, options.flash_ocx_path, options.auto_register) || !player.Create()) {
      return false;
    }
  }
  player.SetMovie(movie);
  return true;
}

FlashMovieResult LoadFlashMovie(RunContext& ctx, FlashPlayer& player,
                                const FlashFrameOptions& options, const std::string& movie) {
  FlashMovieResult result;
  if (!CreateFlashControl(ctx, player, options, movie)) return result;
  if (player.PercentLoaded() != 100) {
    player.Free();
    if (!RegisterFlashOcx(ctx, options.flash_ocx_path, options.auto_register) ||
        !CreateFlashControl(ctx, player, options, movie)) {
      return result;
    }
    if (player.PercentLoaded() != 100) {
      player.Free();
      return result;
    }
  }
  const std::string rect = ReadSwfRect(ctx, movie);
  int width = options.client_width;
  int height = options.client_height;
  if (options.auto_size && !rect.empty()) {
    width = SwfFrameWidth(rect);
    height = SwfFrameHeight(rect);
    // Set only when the movie's frame could be read; otherwise the frame keeps its size.
    result.client_size = std::make_pair(width, height);
  }
  if (options.auto_scale) {
    player.Place(0, 0, width, height);
  } else if (!rect.empty()) {
    // Two less than the movie each way: 550 x 400 is placed as 548 x 398.
    player.Place(0, 0, SwfFrameWidth(rect) - 2, SwfFrameHeight(rect) - 2);
  }
  player.SetLoop(options.loop);
  player.Click();
  result.loaded = true;
  return result;
}

}  // namespace qex
