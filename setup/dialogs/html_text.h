#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qex {

// The readable text of an HTML page for the plain view: tags dropped (block tags and <br> end a
// line), script and style content dropped, runs of white space joined, the common entities
// decoded.
std::string HtmlToText(std::string_view html);

// A page's <meta http-equiv="refresh" content="<seconds>;URL=<target>">, if it has one.
struct MetaRefreshTag {
  int Delay = 0;
  std::string Url;
};
std::optional<MetaRefreshTag> FindMetaRefresh(std::string_view html);

}  // namespace qex
