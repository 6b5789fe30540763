#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// The frame rectangle of a movie's header: the 17 bytes after its 8-byte signature, version
// and length, decompressed first when the movie is zlib-compressed ("CWS"). Fewer bytes when
// the movie is shorter; empty when the file is no movie this reader knows.
std::string SwfRectFromMovie(std::string_view movie);

// The rectangle of the movie file; empty when it cannot be read.
std::string ReadSwfRect(RunContext& ctx, const std::string& file);

// The frame's width and height in pixels (Xmax and Ymax, in twips, divided by 20); 0 when the
// rectangle is too short for its fields.
int SwfFrameWidth(std::string_view rect);
int SwfFrameHeight(std::string_view rect);

}  // namespace qex
