#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/dialogs/controls/html/html_text.h"

namespace qex {

// A stretch of text in one style; a link's target is its `link` (empty for plain text).
struct HtmlRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  std::string link;
};

// One block of a page, laid out from the top: a paragraph, a heading (level 1 to 6), a list
// item (depth from 1; numbered in an ordered list) or an image. A line break inside a block
// is a run "\n".
struct HtmlBlock {
  enum class Kind { kParagraph, kHeading, kListItem, kImage };
  Kind kind = Kind::kParagraph;
  int level = 0;
  // List items: their number in an ordered list, else 0 (a bullet).
  int number = 0;
  std::vector<HtmlRun> runs;
  // Images: the picture's source and its text.
  std::string source;
  std::string alt;
};

// The subset of HTML that setup pages use: headings, paragraphs, line breaks, bold, italic,
// lists, links, images and a meta refresh; other tags are read for their text. Script and
// style contents are dropped. The reader takes any bytes; input past kMaxHtmlBytes and blocks
// past kMaxHtmlBlocks are not read, lists nest at most kMaxHtmlListDepth deep.
struct HtmlDocument {
  std::string title;
  std::vector<HtmlBlock> blocks;
  std::optional<MetaRefreshTag> refresh;
};

inline constexpr size_t kMaxHtmlBytes = 1 << 20;
inline constexpr size_t kMaxHtmlBlocks = 10000;
inline constexpr int kMaxHtmlListDepth = 16;

HtmlDocument ReadHtmlDocument(std::string_view html);

}  // namespace qex
