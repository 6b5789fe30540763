/*
 * Builds progress and status texts for a download, with the words taken from the message table and
 * the numbers from the helpers here.
 */
#include "setup/download/download_texts.h"

#include <algorithm>

#include "setup/download/web_download.h"

namespace qex {

std::string FormatThousands(int64_t value, int32_t group_size) {
  const bool negative = value < 0;
  std::string digits = std::to_string(value);
  // Dropping the sign from the text, not negating the value, also works for the smallest int64_t,
  // which has no positive counterpart.
  if (negative) digits.erase(0, 1);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    const size_t left = digits.size() - i;
    // The digits left include the current one: 12345 by 2 gets commas at 4 and 2 left, giving
    // 1,23,45. The size check also prevents a division by zero.
    if (i > 0 && group_size > 0 && left % static_cast<size_t>(group_size) == 0) grouped += ',';
    grouped += digits[i];
  }
  return negative ? "-" + grouped : grouped;
}

int32_t DownloadPercent(int64_t received, int64_t total) {
  if (total == 0) return 1;
  // 1234567 of 2000000 gives 61 + 1 = 62; a finished download gives 101, capped to 100.
  return static_cast<int32_t>(std::min<int64_t>(received * 100 / total + 1, 100));
}

std::string ReceivedBytesText(const MessageTable& messages, int64_t received, int64_t total) {
  std::string text = FormatThousands(received, 3) + " " + messages.Text(Msg::kBytesReceived);
  if (total != 0) {
    text += ", " + std::to_string(DownloadPercent(received, total)) +
            messages.Text(Msg::kPercentComplete);
  }
  return text;
}

std::string BindingStatusText(const MessageTable& messages, uint32_t status,
                              const std::string& detail) {
  constexpr uint32_t kLastStatus = 33;
  if (status > kLastStatus) status = 0;
  // Relies on the message ids following kDownloadStatusNone in status order.
  const std::string entry = messages.Text(
      static_cast<Msg>(static_cast<int>(Msg::kDownloadStatusNone) + static_cast<int>(status)));
  if (entry.empty()) return detail;
  return detail.empty() ? entry : entry + " " + detail;
}

}  // namespace qex
