/*
 * Splits a cell's text into paragraphs at its line breaks and fills lines greedily, word by word,
 * measuring each candidate line as a whole string. A paragraph that already fits and has regular
 * spacing is taken as it stands; any other goes through a ParagraphWrapper, which holds one open
 * line between words. Finished lines go into a single vector passed down by reference, so
 * paragraphs must be handled in text order and each wrapper finished before the next starts.
 */
#include "framework/grid/cell_text_wrap.h"

namespace framework::grid {
namespace {

bool IsWrapSpace(char c) { return c == ' ' || c == '\t'; }

// The length of the UTF-8 sequence that starts at `at`.
size_t WrapCharLength(std::string_view text, size_t at) {
  // Counts at least one byte without looking at it, so callers advance even on a stray
  // continuation byte.
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

// Greedy filling of the lines of one paragraph (a text without line breaks).
class ParagraphWrapper {
 public:
  ParagraphWrapper(int width, const TextMeasurer& measure, std::vector<std::string>& lines)
      : width_(width), measure_(measure), lines_(lines) {}

  // With one unit per character and width 10, "hello" is open when "world" arrives: the joined
  // text measures 11, so "hello" is pushed and "world" becomes the open line.
  void AddWord(std::string_view word) {
    if (!line_.empty()) {
      std::string joined = line_ + ' ' + std::string(word);
      if (measure_(joined) <= width_) {
        line_ = std::move(joined);
        return;
      }
      lines_.push_back(std::move(line_));
      // A moved-from string has no guaranteed content, and the code below relies on the open line
      // being empty.
      line_.clear();
    }
    std::string whole(word);
    if (measure_(whole) <= width_) {
      line_ = std::move(whole);
      return;
    }
    BreakLongWord(word);
  }

  // Pushes the open line even when empty, so a paragraph of blanks alone still takes up one line.
  void Finish() { lines_.push_back(std::move(line_)); }

 private:
  // Pieces of the word as wide as fit; the last one stays open for the next words.
  void BreakLongWord(std::string_view word) {
    size_t at = 0;
    while (at < word.size()) {
      // The first character is taken unmeasured; otherwise a width narrower than one character
      // would loop forever.
      std::string piece(word.substr(at, WrapCharLength(word, at)));
      at += piece.size();
      while (at < word.size()) {
        const size_t length = WrapCharLength(word, at);
        std::string longer = piece + std::string(word.substr(at, length));
        if (measure_(longer) > width_) break;
        piece = std::move(longer);
        at += length;
      }
      // "abcdefg" at three characters a line pushes "abc" and "def" and leaves "g" open.
      if (at < word.size()) {
        lines_.push_back(std::move(piece));
      } else {
        line_ = std::move(piece);
      }
    }
  }

  int width_;
  const TextMeasurer& measure_;
  std::vector<std::string>& lines_;
  std::string line_;
};

void WrapParagraph(std::string_view paragraph, int width, const TextMeasurer& measure,
                   std::vector<std::string>& lines) {
  ParagraphWrapper wrapper(width, measure, lines);
  size_t at = 0;
  while (at < paragraph.size()) {
    while (at < paragraph.size() && IsWrapSpace(paragraph[at])) ++at;
    size_t end = at;
    while (end < paragraph.size() && !IsWrapSpace(paragraph[end])) ++end;
    if (end > at) wrapper.AddWord(paragraph.substr(at, end - at));
    at = end;
  }
  wrapper.Finish();
}

}  // namespace

std::vector<std::string> WrapCellText(std::string_view text, int width,
                                      const TextMeasurer& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find_first_of("\r\n", start);
    const std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Most cells fit: one measure settles them.
    const bool plain =
        paragraph.find('\t') == std::string_view::npos &&
        paragraph.find("  ") == std::string_view::npos &&
        (paragraph.empty() || (!IsWrapSpace(paragraph.front()) && !IsWrapSpace(paragraph.back())));
    if (plain && measure(std::string(paragraph)) <= width) {
      lines.emplace_back(paragraph);
    } else {
      WrapParagraph(paragraph, width, measure, lines);
    }
    if (end == std::string_view::npos) break;
    // CR LF is stepped over as one break. After a break at the very end, start equals the text's
    // size and the next pass adds an empty line: "a\n" gives "a" and "".
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace framework::grid
