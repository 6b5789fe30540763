/*
 * Appends lines to a text file and reads the local clock as a day number. Write does nothing until
 * Open has succeeded. It flushes after each line, so a failure shows in the call that caused it.
 */
#include "framework/data/xml_dataset/xml_journal.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "framework/data/dataset/date_text.h"
#include "framework/data/xml_dataset/file_replace.h"

namespace framework::data {

void XmlJournal::Open(const std::string& file_name) {
  Close();
  // Cleared first, so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  file_.open(Utf8Path(file_name), std::ios::binary | std::ios::app);
  if (!file_.is_open()) {
    std::string reason = errno != 0 ? std::strerror(errno) : "cannot open the file";
    throw std::runtime_error("Journal " + file_name + ": " + reason);
  }
  file_name_ = file_name;
}

void XmlJournal::Write(std::string_view line) {
  if (!file_.is_open()) return;
  std::string bytes = encode_ ? encode_(line) : std::string(line);
  bytes += "\r\n";
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file_.flush();
  if (!file_) throw std::runtime_error("Writing the journal " + file_name_ + " failed");
}

void XmlJournal::Close() {
  if (file_.is_open()) file_.close();
  // Closing keeps the stream's error flags, so those of a failed write are dropped here.
  file_.clear();
}

double LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  // tm_year counts from 1900 and tm_mon from 0, so month 0 is January.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}

}  // namespace framework::data
