/*
 * Compares HtmlToText with expected texts for whole and broken pages, and checks when
 * FindMetaRefresh gives a result.
 */
#include "setup/dialogs/controls/html/html_text.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(HtmlTextTest, PlainTextOfAPage) {
  const std::pair<const char*, const char*> cases[] = {
      {"<html><head><title>T</title><style>p{}</style></head><body><p>Hello\n  world</p>"
       "<p>A &amp; B&nbsp;&#65;</p></body></html>",
       "T\r\nHello world\r\nA & B A"},
      {"one<br>two<BR/>three", "one\r\ntwo\r\nthree"},
      {"a &unknown; b <script>x<y</script>c", "a &unknown; b c"},
      {"unclosed <b", "unclosed"},
  };
  for (const auto& [html, text] : cases) EXPECT_EQ(HtmlToText(html), text) << html;
}

TEST(HtmlTextTest, FindsTheMetaRefresh) {
  const auto refresh =
      FindMetaRefresh(R"(<meta charset="x"><META HTTP-EQUIV="Refresh" CONTENT="5; URL=next.htm">)");
  ASSERT_TRUE(refresh.has_value());
  EXPECT_EQ(refresh->Delay, 5);
  EXPECT_EQ(refresh->Url, "next.htm");
  // A delay without a target is not reported.
  EXPECT_FALSE(FindMetaRefresh("<meta http-equiv='refresh' content='5'>").has_value());
  EXPECT_FALSE(FindMetaRefresh("<p>no meta</p>").has_value());
}

}  // namespace
}  // namespace qex
