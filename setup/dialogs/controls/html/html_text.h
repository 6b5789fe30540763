#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qex {

// The readable text of an HTML page for the plain view: tags dropped (block tags and <br> end a
// line), script and style content dropped, runs of white space joined, the common entities
// decoded.
std::string HtmlToText(std::string_view html);

// Appends the character an entity ("amp", "#65") stands for; an unknown one as written.
void AppendHtmlEntity(std::string& out, std::string_view entity);
// The value of attribute `name` inside a tag's text (any case); empty when absent.
std::string HtmlAttribute(std::string_view tag, std::string_view name);

// A page's <meta http-equiv="refresh" content="<seconds>;URL=<target>">, if it has one.
struct MetaRefreshTag {
  int Delay = 0;
  std::string Url;
};
std::optional<MetaRefreshTag> FindMetaRefresh(std::string_view html);

}  // namespace qex
