/*
 * Scans HTML directly as text, without building a tree. HtmlToText makes one pass and writes plain
 * text with CRLF line ends; FindMetaRefresh searches for meta tags and reads their values with
 * HtmlAttribute. The block reader in html_document.cpp uses the entity, attribute and refresh
 * functions as well. Malformed input is kept as text or ends the scan, with no error reported.
 */
#include "setup/dialogs/controls/html/html_text.h"

#include <cctype>

#include "setup/text/text.h"

namespace qex {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Expects the name as TagName gives it, in lower case and without the slash, so opening and
// closing tags both match.
bool BreaksLine(std::string_view tag) {
  static constexpr std::string_view kBlocks[] = {"br", "p",  "div", "li", "tr",    "h1",    "h2",
                                                 "h3", "h4", "h5",  "h6", "title", "table", "ul"};
  for (std::string_view block : kBlocks) {
    if (tag == block) return true;
  }
  return false;
}

// The tag's name in lower case without "/" ("p" for "<p class=x>" and "</p>").
std::string TagName(std::string_view tag) {
  size_t start = tag.starts_with('/') ? 1 : 0;
  size_t end = start;
  while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) ++end;
  return AsciiLowerCase(tag.substr(start, end - start));
}

}  // namespace

void AppendHtmlEntity(std::string& out, std::string_view entity) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
  for (const auto& [name, c] : kEntities) {
    if (entity == name) {
      out += c;
      return;
    }
  }
  if (entity.size() > 1 && entity[0] == '#') {
    int code = 0;
    for (char c : entity.substr(1)) {
      // The test against 255 comes before the next digit is added, so the value never passes 2559
      // and cannot overflow.
      if (c < '0' || c > '9' || code > 255) {
        code = -1;
        break;
      }
      code = code * 10 + (c - '0');
    }
    // The number becomes one byte as it is: "#65" gives 'A'. Zero, "#300" and hexadecimal forms
    // such as "#x41" fall through and are written back.
    if (code > 0 && code <= 255) {
      out += static_cast<char>(code);
      return;
    }
  }
  out += '&';
  out += entity;
  out += ';';
}

std::string HtmlAttribute(std::string_view tag, std::string_view name) {
  // The name is searched in a lower-case copy, so it must be given in lower case; the value is cut
  // from the original to keep its own case.
  const std::string lower = AsciiLowerCase(tag);
  size_t at = lower.find(std::string(name) + "=");
  if (at == std::string::npos) return "";
  at += name.size() + 1;
  if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
    const char quote = tag[at];
    const size_t end = tag.find(quote, at + 1);
    // With the closing quote missing, the value runs to the end of the tag.
    return std::string(tag.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
  }
  size_t end = at;
  while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '>') ++end;
  return std::string(tag.substr(at, end - at));
}

std::string HtmlToText(std::string_view html) {
  std::string out;
  // A space is owed, not written, until a visible character follows, so none is left before a line
  // break.
  bool pending_space = false;
  size_t i = 0;
  // Breaks do not pile up: a closing p followed by an opening one gives a single line end, and
  // none is written before the first text.
  auto new_line = [&] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
    pending_space = false;
  };
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string_view::npos) break;
      const std::string_view tag = html.substr(i + 1, end - i - 1);
      const std::string name = TagName(tag);
      i = end + 1;
      if (!tag.starts_with('/') && (name == "script" || name == "style")) {
        const std::string lower = AsciiLowerCase(html.substr(i));
        const size_t close = lower.find("</" + name);
        // Continues at the closing tag, or at the end of the page when there is none.
        i = close == std::string::npos ? html.size() : i + close;
        continue;
      }
      if (BreaksLine(name)) new_line();
      continue;
    }
    if (IsSpace(c)) {
      pending_space = !out.empty() && !out.ends_with("\r\n");
      ++i;
      continue;
    }
    if (pending_space) out += ' ';
    pending_space = false;
    if (c == '&') {
      const size_t end = html.find(';', i);
      // "&unknown;" is exactly at the limit, with its semicolon 8 away; it is tried as an entity
      // and comes back as written.
      if (end != std::string_view::npos && end - i <= 8) {
        AppendHtmlEntity(out, html.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  // The last closing block tag usually leaves a line end behind, which is taken off here.
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n' || out.back() == '\r')) {
    out.pop_back();
  }
  return out;
}

std::optional<MetaRefreshTag> FindMetaRefresh(std::string_view html) {
  const std::string lower = AsciiLowerCase(html);
  size_t at = 0;
  while ((at = lower.find("<meta", at)) != std::string::npos) {
    const size_t end = lower.find('>', at);
    if (end == std::string::npos) return std::nullopt;
    const std::string_view tag = html.substr(at, end - at);
    // Moves past this tag first, so that the continue below cannot find it again.
    at = end;
    if (AsciiLowerCase(HtmlAttribute(tag, "http-equiv")) != "refresh") continue;
    const std::string content = HtmlAttribute(tag, "content");
    MetaRefreshTag refresh;
    size_t pos = 0;
    // The bound stops the number at six digits: "1234567" is read as 123456. Content that does not
    // begin with a digit gives a delay of 0.
    while (pos < content.size() && content[pos] >= '0' && content[pos] <= '9' &&
           refresh.Delay < 100000) {
      refresh.Delay = refresh.Delay * 10 + (content[pos++] - '0');
    }
    const size_t url = AsciiLowerCase(content).find("url=", pos);
    // A refresh that names no target counts as none, and later meta tags are not tried.
    if (url == std::string::npos) return std::nullopt;
    refresh.Url = content.substr(url + 4);
    return refresh;
  }
  return std::nullopt;
}

}  // namespace qex
