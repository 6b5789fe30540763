#pragma once

#include <string>
#include <string_view>

namespace framework::data {

// Upper case of UTF-8 text for the Latin letters a Polish locale knows (ASCII, Latin-1 and
// Latin Extended-A: ą ć ę ł ń ó ś ź ż and their neighbours); other characters stay.
std::string UpperCase(std::string_view text);

}  // namespace framework::data
