/*
 * Turns HTML bytes into a flat list of styled blocks in one forward pass. Read hands each '<' to
 * Tag and other characters to Text; both return an index beyond their start, so the loop must end.
 * Tag updates the style, link and list state through Apply, and AddText copies that state into the
 * runs of the open block. Once EndBlock has closed a block, the next visible text opens a
 * paragraph.
 */
#include "setup/dialogs/controls/html/html_document.h"

#include <cctype>

#include "setup/text/text.h"

namespace qex {
namespace {

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The tag's name in lower case, without "/".
std::string HtmlTagName(std::string_view tag) {
  const size_t start = tag.starts_with('/') ? 1 : 0;
  size_t end = start;
  while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) ++end;
  return AsciiLowerCase(tag.substr(start, end - start));
}

// Finds `needle` (lower case) in `text` from `from` on, ignoring case; npos when absent.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  // Adding the needle's size, rather than subtracting it from the text's, avoids unsigned wrap
  // when the text is the shorter one.
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    size_t i = 0;
    while (i < needle.size() &&
           std::tolower(static_cast<unsigned char>(text[at + i])) == needle[i]) {
      ++i;
    }
    if (i == needle.size()) return at;
  }
  return std::string_view::npos;
}

class HtmlReader {
 public:
  // The bytes are viewed, not copied, so they must outlive the reader.
  explicit HtmlReader(std::string_view html) : html_(html.substr(0, kMaxHtmlBytes)) {}

  HtmlDocument Read() {
    size_t i = 0;
    // One step adds at most one block, so a test between steps is enough to keep the limit.
    while (i < html_.size() && document_.blocks.size() < kMaxHtmlBlocks) {
      if (html_[i] == '<') {
        i = Tag(i);
      } else {
        i = Text(i);
      }
    }
    return std::move(document_);
  }

 private:
  size_t Tag(size_t at) {
    // Comments are tested before the search for '>', because they may contain that character
    // themselves. An unclosed one swallows the rest of the page.
    if (html_.substr(at).starts_with("<!--")) {
      const size_t end = html_.find("-->", at + 4);
      return end == std::string_view::npos ? html_.size() : end + 3;
    }
    const size_t end = html_.find('>', at);
    if (end == std::string_view::npos) return html_.size();
    const std::string_view tag = html_.substr(at + 1, end - at - 1);
    const bool closing = tag.starts_with('/');
    const std::string name = HtmlTagName(tag);
    size_t next = end + 1;
    if (!closing && (name == "script" || name == "style")) {
      // A '<' inside a script must not be taken for a tag, so the search is for the closing tag
      // alone. Reading goes on at that closing tag, which Apply then ignores.
      const size_t close = FindNoCase(html_, "</" + name, next);
      return close == std::string_view::npos ? html_.size() : close;
    }
    if (!closing && name == "title") {
      const size_t close = FindNoCase(html_, "</title", next);
      const size_t stop = close == std::string_view::npos ? html_.size() : close;
      document_.title = Collapsed(html_.substr(next, stop - next));
      return stop;
    }
    if (name == "meta" && !document_.refresh &&
        AsciiLowerCase(HtmlAttribute(tag, "http-equiv")) == "refresh") {
      // FindMetaRefresh looks for the opening "<meta" and for '>', so the piece passed on includes
      // both brackets. Once a refresh is found, later ones are not looked at.
      document_.refresh = FindMetaRefresh(html_.substr(at, end - at + 1));
    }
    Apply(name, closing, tag);
    return next;
  }

  void Apply(const std::string& name, bool closing, std::string_view tag) {
    if (name == "b" || name == "strong") {
      // A count, not a flag: with strong inside b, closing the inner one leaves 1 and the text
      // stays bold.
      bold_ += closing ? -1 : 1;
    } else if (name == "i" || name == "em") {
      italic_ += closing ? -1 : 1;
    } else if (name == "a") {
      link_ = closing ? "" : HtmlAttribute(tag, "href");
    } else if (name == "br") {
      AddText("\n");
    } else if (name == "p" || name == "div" || name == "tr" || name == "table") {
      // Opening and closing tags act alike. The paragraph itself is started by AddText, so an
      // empty one leaves no block.
      EndBlock();
    } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      EndBlock();
      if (!closing) Start(HtmlBlock::Kind::kHeading, name[1] - '0');
    } else if (name == "ul" || name == "ol") {
      EndBlock();
      // Holding the stack at this size also bounds the level of list items, which is taken from
      // it.
      if (!closing && lists_.size() < static_cast<size_t>(kMaxHtmlListDepth)) {
        lists_.push_back({name == "ol", 0});
      } else if (closing && !lists_.empty()) {
        lists_.pop_back();
      }
    } else if (name == "li" && !closing) {
      EndBlock();
      // An item outside a list counts as depth 1 with a bullet. Inside nested lists the innermost
      // one does the numbering, so an inner ordered list starts at 1 and the outer count resumes
      // later.
      const int depth = std::max<int>(1, static_cast<int>(lists_.size()));
      int number = 0;
      if (!lists_.empty() && lists_.back().ordered) number = ++lists_.back().count;
      Start(HtmlBlock::Kind::kListItem, depth);
      current_->number = number;
    } else if (name == "li") {
      EndBlock();
    } else if (name == "img") {
      // The image is pushed without becoming the open block. The push may move the vector's
      // storage, so current_ must be null by then.
      EndBlock();
      HtmlBlock image;
      image.kind = HtmlBlock::Kind::kImage;
      image.source = HtmlAttribute(tag, "src");
      image.alt = HtmlAttribute(tag, "alt");
      document_.blocks.push_back(std::move(image));
    }
  }

  size_t Text(size_t at) {
    std::string text;
    size_t i = at;
    while (i < html_.size() && html_[i] != '<') {
      const char c = html_[i];
      if (IsHtmlSpace(c)) {
        if (!text.ends_with(' ')) text += ' ';
        ++i;
        continue;
      }
      if (c == '&') {
        const size_t end = html_.find(';', i);
        // In "a & b; c" the semicolon is 3 away, so " b" is tried as an entity and put back
        // unchanged. With no semicolon within 8 characters the '&' is plain text.
        if (end != std::string_view::npos && end - i <= 8) {
          AppendHtmlEntity(text, html_.substr(i + 1, end - i - 1));
          i = end + 1;
          continue;
        }
      }
      text += c;
      ++i;
    }
    if (!text.empty()) AddText(text);
    return i;
  }

  static std::string Collapsed(std::string_view text) {
    std::string out;
    for (char c : text) {
      if (IsHtmlSpace(c)) {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += c;
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  void Start(HtmlBlock::Kind kind, int level) {
    document_.blocks.push_back({});
    // This pointer holds only until the next block is pushed; Start replaces it then, and the
    // image branch clears it first.
    current_ = &document_.blocks.back();
    current_->kind = kind;
    current_->level = level;
  }

  void EndBlock() { current_ = nullptr; }

  void AddText(std::string text) {
    if (current_ == nullptr) {
      // A block begins with its first visible character.
      if (text == "\n" || text.find_first_not_of(' ') == std::string::npos) return;
      Start(HtmlBlock::Kind::kParagraph, 0);
    }
    // One space between words, none at the start of a line.
    const std::vector<HtmlRun>& before = current_->runs;
    // The test looks at the previous run even if its style differs: after "Read " a bold " this"
    // is stored as "this".
    if (before.empty() || before.back().text.ends_with('\n') ||
        before.back().text.ends_with(' ')) {
      while (text.starts_with(' ')) text.erase(0, 1);
    }
    if (text.empty()) return;
    HtmlRun run{std::move(text), bold_ > 0, italic_ > 0, link_};
    std::vector<HtmlRun>& runs = current_->runs;
    // Pieces of equal style are joined, so ".", a line break and "Then " end up as one run.
    if (!runs.empty() && runs.back().bold == run.bold && runs.back().italic == run.italic &&
        runs.back().link == run.link) {
      runs.back().text += run.text;
    } else {
      runs.push_back(std::move(run));
    }
  }

  struct ListLevel {
    bool ordered;
    int count;
  };

  std::string_view html_;
  HtmlDocument document_;
  HtmlBlock* current_ = nullptr;
  std::vector<ListLevel> lists_;
  int bold_ = 0;
  int italic_ = 0;
  std::string link_;
};

}  // namespace

HtmlDocument ReadHtmlDocument(std::string_view html) { return HtmlReader(html).Read(); }

}  // namespace qex
