#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace framework::data {

// The XML processor's text journal: one line per write, each ended by CR LF, appended to an
// existing file. Lines are UTF-8; `encode` turns them into the file's code page (kept as they
// are when it is empty).
class XmlJournal {
 public:
  using Encoder = std::function<std::string(std::string_view utf8)>;
  explicit XmlJournal(Encoder encode) : encode_(std::move(encode)) {}

  // Opens the file for appending, creating it when missing; throws std::runtime_error with the
  // reason when it cannot be opened. A journal already open is closed first.
  void Open(const std::string& file_name);
  bool IsOpen() const { return file_.is_open(); }
  // Writes nothing while closed; throws std::runtime_error when the line cannot be written.
  void Write(std::string_view line);
  void Close();

 private:
  Encoder encode_;
  std::ofstream file_;
  std::string file_name_;
};

// The local date and time now, as days since 1899-12-30.
double LocalNow();

}  // namespace framework::data
