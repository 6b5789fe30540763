#pragma once

#include <string>
#include <string_view>

namespace framework {

// The first `count` characters of a UTF-8 text.
std::string FirstChars(std::string_view text, size_t count);
// The last `count` characters of a UTF-8 text.
std::string LastChars(std::string_view text, size_t count);
// The text padded with blanks to `width` characters (never cut): on the left as %Ns does, on
// the right as %-Ns does.
std::string PadLeft(std::string_view text, size_t width);
std::string PadRight(std::string_view text, size_t width);

// A log line of the API object: "%<w1>s %<w2>s %50s, %5s %36s" (the GUID column padded on the
// right when `guid_left_aligned`), with the last 50 characters of `name`.
std::string ApiLogLine(std::string_view event, size_t event_width, std::string_view label,
                       size_t label_width, std::string_view name, std::string_view guid_text,
                       bool guid_left_aligned = false);

}  // namespace framework
