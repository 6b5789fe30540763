#pragma once

#include <cstdint>
#include <string>

#include "setup/context/message_table.h"

namespace qex {

// The percentage shown for `received` bytes of `total`: received * 100 div total + 1, at most
// 100; 1 when the total is unknown (0).
int32_t DownloadPercent(int64_t received, int64_t total);

// "<received with thousands separators> bytes received", and when the total is known
// ", <percentage>% complete", in the message table's language.
std::string ReceivedBytesText(const MessageTable& messages, int64_t received, int64_t total);

// The text of a URL-moniker binding status: the message-table entry of the status (a status
// above 33 counts as 0) followed by the system's detail text, or the detail alone when the entry
// is empty.
std::string BindingStatusText(const MessageTable& messages, uint32_t status,
                              const std::string& detail);

}  // namespace qex
