#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// Small fixed texts of the add-on and its work buffer.
namespace framework::addon {

// Every document code; the blanks are the query's own.
inline constexpr std::string_view DocumentCodesQuery = "SELECT *  FROM VQ_KODY_DOK ";

// The TCP connection states in the order of the system's TCP table state numbers 1 to 12: the
// name of state n is at n - 1.
inline constexpr std::array<std::string_view, 12> TcpStateNames = {
    "closed",    "listening",  "syn_sent", "syn_rcvd", "established", "fin_wait1",
    "fin_wait2", "close_wait", "closing",  "last_ack", "time_wait",   "delete_tcb"};

inline constexpr std::string_view LineBreak = "\r\n";

inline constexpr size_t kWorkBufferSize = 8192;

// A scratch block of kWorkBufferSize bytes, made when its owner starts and freed when it ends:
// ostrel.exe makes it at its start and hands it to the framework's services.
class WorkBuffer {
 public:
  WorkBuffer() : bytes_(kWorkBufferSize) {}
  std::byte* data() { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  std::span<std::byte> bytes() { return bytes_; }

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace framework::addon
