/*
 * Turns the text fields of the setup into the attribute lists that the ODBC installer takes, and
 * adds or removes data sources with them. Adding and removing differ in the request code and in
 * the attributes: a removal passes the name alone.
 */
#include "setup/integration/odbc/odbc_installer.h"

#include "setup/variables/variables.h"

namespace qex {

std::vector<std::string> AttributeLines(std::string_view text) {
  std::vector<std::string> lines;
  const std::string expanded = ExpandNewlines(text);
  size_t start = 0;
  while (start < expanded.size()) {
    size_t end = expanded.find("\r\n", start);
    if (end == std::string::npos) end = expanded.size();
    // Empty lines are dropped: "A$NEWLINE$$NEWLINE$B" expands to "A", two line breaks and "B", and
    // gives just A and B.
    if (end > start) lines.push_back(expanded.substr(start, end - start));
    // After the last line this lies past the end of the text, which ends the loop.
    start = end + 2;
  }
  return lines;
}

std::vector<std::pair<std::string, std::string>> SplitNameValueLines(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& line : AttributeLines(text)) {
    const size_t equals = line.find('=');
    // Only the first "=" separates, so "A=b=c" gives the name "A" and the value "b=c".
    pairs.emplace_back(line.substr(0, equals),
                       equals == std::string::npos ? std::string() : line.substr(equals + 1));
  }
  return pairs;
}

std::string DataSourceAttributes(std::string_view name, std::string_view lines) {
  // The NUL is added as a character, since a string literal would end before it. Name "Shop" with
  // the line "Server=x" gives DSN=Shop, NUL, Server=x, NUL, NUL.
  std::string attributes = "DSN=" + std::string(name) + '\0';
  for (const std::string& line : AttributeLines(lines)) attributes += line + '\0';
  return attributes + '\0';
}

bool AddDataSource(platform::Odbc& odbc, bool system, const std::string& driver,
                   std::string_view name, std::string_view lines, std::string& error_text) {
  return odbc.ConfigDataSource(system ? platform::kOdbcAddSystemDsn : platform::kOdbcAddDsn, driver,
                               DataSourceAttributes(name, lines), error_text);
}

bool RemoveDataSource(platform::Odbc& odbc, bool system, const std::string& driver,
                      std::string_view name, std::string& error_text) {
  return odbc.ConfigDataSource(system ? platform::kOdbcRemoveSystemDsn : platform::kOdbcRemoveDsn,
                               driver, DataSourceAttributes(name, ""), error_text);
}

}  // namespace qex
