/*
 * Turns a list of strings into one delimited line and back. Writing goes through ToDelimitedText,
 * which copies or quotes each item. Reading is a single scan from left to right: `pos` is shared
 * with ExtractQuoted and moves past an item, the blanks after it and at most one comma. The reader
 * knows only the comma as delimiter.
 */
#include "setup/text/comma_text.h"

namespace qex {

namespace {

// A NUL is not a blank: outside quotes it ends the reading loop instead of being skipped.
bool IsBlank(char c) { return c >= 1 && c <= ' '; }

bool NeedsQuotes(std::string_view item, char delimiter) {
  for (char c : item) {
    if (static_cast<unsigned char>(c) <= ' ' || c == delimiter || c == '"') return true;
  }
  return false;
}

std::string Quoted(std::string_view item) {
  std::string out = "\"";
  for (char c : item) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Reads a quoted item starting at the opening quote; two quotes stand for one. Without a closing
// quote the rest of the text is the item.
std::string ExtractQuoted(std::string_view text, size_t& pos) {
  std::string out;
  ++pos;
  while (pos < text.size()) {
    if (text[pos] == '"') {
      if (pos + 1 < text.size() && text[pos + 1] == '"') {
        out.push_back('"');
        pos += 2;
        continue;
      }
      ++pos;
      return out;
    }
    out.push_back(text[pos++]);
  }
  return out;
}

}  // namespace

std::string ToCommaText(const std::vector<std::string>& items) {
  return ToDelimitedText(items, ',');
}

std::string ToDelimitedText(const std::vector<std::string>& items, char delimiter) {
  // Joined plainly, this list would give empty text, which reads back as a list of no items.
  if (items.size() == 1 && items[0].empty()) return "\"\"";
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(delimiter);
    out += NeedsQuotes(items[i], delimiter) ? Quoted(items[i]) : items[i];
  }
  return out;
}

std::vector<std::string> FromCommaText(std::string_view text) {
  std::vector<std::string> items;
  size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  while (pos < text.size() && text[pos] != '\0') {
    if (text[pos] == '"') {
      items.push_back(ExtractQuoted(text, pos));
    } else {
      const size_t start = pos;
      // The cast keeps bytes from 0x80 up inside the item; as negative chars they would compare
      // below the blank.
      while (pos < text.size() && static_cast<unsigned char>(text[pos]) > ' ' && text[pos] != ',') {
        ++pos;
      }
      items.emplace_back(text.substr(start, pos - start));
    }
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == ',') {
      // In "a," the comma is the last byte, and the outer loop ends once it is passed, so the
      // empty item is added here. In "a, " a blank follows and none is added.
      if (pos + 1 == text.size()) items.emplace_back();
      do {
        ++pos;
      } while (pos < text.size() && IsBlank(text[pos]));
    }
  }
  return items;
}

}  // namespace qex
