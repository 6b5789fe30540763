/*
 * Checks ReadHtmlDocument by its result alone. One complete page is compared block by block and
 * run by run, a second has a meta refresh, and a table of broken or oversized pages is held only
 * to the limits on block count and level.
 */
#include "setup/dialogs/controls/html/html_document.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

using Kind = HtmlBlock::Kind;

TEST(HtmlDocumentTest, IndexPageBecomesStyledBlocks) {
  const HtmlDocument page = ReadHtmlDocument(R"(<html><head><title> Welcome
  page </title><style>p { color: red }</style><script>if (a < b) x();</script></head>
<body><h1>Setup &amp; more</h1>
<p>Read <b>this</b> and <i>that</i>.<br>Then <a href="readme.htm">the readme</a>.</p>
<ul><li>One</li><li>Two<ol><li>Two a</li></ol></li></ul>
<img src="logo.png" alt="Logo"><!-- <p>hidden</p> -->
</body></html>)");
  // The source title has outer spaces and a line break in the middle; both must collapse.
  EXPECT_EQ(page.title, "Welcome page");
  // A heading, a paragraph, three list items and an image. The style, the script, the comment and
  // the white space between tags must add nothing. The assertion stops the test before the
  // indexing below could run past the end.
  ASSERT_EQ(page.blocks.size(), 6u);
  EXPECT_EQ(page.blocks[0].kind, Kind::kHeading);
  EXPECT_EQ(page.blocks[0].level, 1);
  EXPECT_EQ(page.blocks[0].runs[0].text, "Setup & more");

  const std::vector<HtmlRun>& runs = page.blocks[1].runs;
  // Seven, not nine: the full stop, the line break and "Then " share one style and are merged.
  ASSERT_EQ(runs.size(), 7u);
  const struct {
    const char* text;
    bool bold, italic;
    const char* link;
  } kRuns[] = {{"Read ", false, false, ""},    {"this", true, false, ""},
               {" and ", false, false, ""},    {"that", false, true, ""},
               {".\nThen ", false, false, ""}, {"the readme", false, false, "readme.htm"},
               {".", false, false, ""}};
  for (size_t i = 0; i < std::size(kRuns); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, kRuns[i].text);
    EXPECT_EQ(runs[i].bold, kRuns[i].bold);
    EXPECT_EQ(runs[i].italic, kRuns[i].italic);
    EXPECT_EQ(runs[i].link, kRuns[i].link);
  }

  EXPECT_EQ(page.blocks[2].kind, Kind::kListItem);
  EXPECT_EQ(page.blocks[2].level, 1);
  EXPECT_EQ(page.blocks[2].number, 0);
  EXPECT_EQ(page.blocks[3].runs[0].text, "Two");
  // The inner list is opened within the second item, so its item is at depth 2, and being ordered
  // it starts at number 1.
  EXPECT_EQ(page.blocks[4].level, 2);
  EXPECT_EQ(page.blocks[4].number, 1);
  EXPECT_EQ(page.blocks[4].runs[0].text, "Two a");
  EXPECT_EQ(page.blocks[5].kind, Kind::kImage);
  EXPECT_EQ(page.blocks[5].source, "logo.png");
  EXPECT_EQ(page.blocks[5].alt, "Logo");
  EXPECT_FALSE(page.refresh);
}

TEST(HtmlDocumentTest, MetaRefreshIsRead) {
  // "Refresh" is capitalised here, so the value must be compared without regard to case.
  const HtmlDocument page =
      ReadHtmlDocument(R"(<meta http-equiv="Refresh" content="3;URL=next.htm"><p>Wait</p>)");
  ASSERT_TRUE(page.refresh);
  EXPECT_EQ(page.refresh->Delay, 3);
  EXPECT_EQ(page.refresh->Url, "next.htm");
}

TEST(HtmlDocumentTest, BrokenAndHostilePagesGiveADocument) {
  // The pages are std::string, not plain literals, so that the last case can carry zero bytes by
  // giving its length of 6.
  const struct {
    const char* name;
    std::string html;
  } kCases[] = {
      {"unclosed tag", "<p>text<b"},
      {"unclosed comment", "<p>a</p><!-- never closed"},
      {"unclosed script", "<script>while(1){}"},
      {"closing without opening", "</b></i></ul></a>text"},
      {"deep lists", std::string(1000, '<') + "ul>" + std::string(2000, 'x')},
      {"many lists",
       [] {
         std::string html;
         // 100 lists inside each other, well over the depth limit of 16.
         for (int i = 0; i < 100; ++i) html += "<ul><li>x";
         return html;
       }()},
      {"many blocks",
       [] {
         std::string html;
         // 20000 paragraphs are twice kMaxHtmlBlocks, so the reader has to stop partway.
         for (int i = 0; i < 20000; ++i) html += "<p>x";
         return html;
       }()},
      {"entity without end", "&amp"},
      {"bytes", std::string("\0\xFF<\x80>\0", 6)},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const HtmlDocument page = ReadHtmlDocument(test.html);
    EXPECT_LE(page.blocks.size(), kMaxHtmlBlocks);
    // Headings pass this check too, as their levels end at 6.
    for (const HtmlBlock& block : page.blocks) EXPECT_LE(block.level, kMaxHtmlListDepth);
  }
}

}  // namespace
}  // namespace qex
