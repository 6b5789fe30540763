/*
 * Builds an XML client list whose content depends only on the row number, so equal row counts give
 * identical files. The writer streams one element per row between a fixed header and footer.
 */
#include "tests/e2e/clients_sample.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace qex::e2e {
namespace {

constexpr std::array<const char*, 8> kSampleNames = {"Kowalski",    "Nowak",     "Wiśniewski",
                                                     "Wójcik",      "Kowalczyk", "Kamiński",
                                                     "Lewandowski", "Zieliński"};
constexpr std::array<const char*, 5> kSampleCities = {"Kraków", "Łódź", "Gdańsk", "Poznań",
                                                      "Wrocław"};

// Text inside an attribute: the sample's texts hold no markup characters.
std::string SampleRow(int row) {
  char date[16];
  // The day stops at 28, so it exists in every month; row 30 gives 2024-07-03.
  std::snprintf(date, sizeof(date), "2024-%02d-%02d", row % 12 + 1, row % 28 + 1);
  char amount[32];
  std::snprintf(amount, sizeof(amount), "%d,%02d", (row * 37) % 1000, (row * 13) % 100);
  // The number keeps names distinct once surnames repeat: row 0 is Kowalski 1, row 8 is Kowalski
  // 9.
  const std::string name =
      std::string(kSampleNames[row % kSampleNames.size()]) + " " + std::to_string(row + 1);
  // Every tenth description, from the third row on, takes several lines in its cell.
  const std::string note = row % 10 == 2 ? ": kontakt telefoniczny przed każdą dostawą" : "";
  return "  <KLIENT NAZWISKO=\"" + name + "\" MIASTO=\"" +
         kSampleCities[row % kSampleCities.size()] + "\" DATA=\"" + date + "\" KWOTA=\"" + amount +
         "\" CZAS=\"" + std::to_string((row * 1234) % 200000) + "\" OPIS=\"Opis " + name + note +
         "\"/>\r\n";
}

}  // namespace

void WriteClientsSample(const std::string& file, int rows) {
  // Binary mode keeps each \r\n as written; text mode on Windows would turn it into \r\r\n.
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KLIENCI>\r\n";
  for (int row = 0; row < rows; ++row) out << SampleRow(row);
  out << "</KLIENCI>\r\n";
}

}  // namespace qex::e2e
