#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qex {

// A file link of an HTML page as a path: %XX escapes decoded in one pass (an escape that is the
// text's first character or lacks two characters after it, or that is not hexadecimal, ends the
// decoding; decoded characters are not decoded again), then, when the text holds "/", the
// "file:///" or else "file://" prefix removed (any case), "|" made ":" and "/" made "\".
std::string FileUrlToPath(std::string_view text);

// The file a meta refresh of a page in `folder` (which ends with "\") goes to: the folder plus
// the decoded link. nullopt when the link leaves the folder (a drive, a leading "\" or a ".."
// part).
std::optional<std::string> MetaRefreshTarget(std::string_view folder, std::string_view url);

// What a click on a link of an HTML view does.
struct HotSpotAction {
  enum Kind {
    kLeaveToViewer,  // the viewer follows the link
    kPlaySound,      // a local .wav file, played without waiting
    kStartProgram,   // a local .exe file, started with the parameters
    kOpenWithShell,  // a mail or web link, handed to the shell
  };
  Kind Action = kLeaveToViewer;
  std::string Path;
  std::string Parameters;
};

// A link is local when its first ":" is its first or second character or missing, or when it
// holds "FILE:" (any case). A local link is taken to at most 255 characters; its parameters
// (after the first blank, else after the first "?") are cut off and the rest is resolved against
// the folder of `document`, the page shown.
HotSpotAction ClassifyHotSpot(std::string_view link, std::string_view document);

}  // namespace qex
