// Loads, walks and saves a 100,000-row document through the XML dataset, and prints the
// time beside MSXML's own load and save of the same file.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/data/xml_dataset/virtual_dataset.h"
#include "framework/data/xml_dataset/win32/msxml_dom.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::data {
namespace {

constexpr int kRows = 100000;

// Uses the steady clock, which a change of the system time cannot move.
double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Row 7 gets ID="7" and SALDO="7,25", with a decimal comma. Binary mode keeps each \r\n as
// written; text mode on Windows would turn it into \r\r\n.
void WriteDocument(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<KLIENCI>\r\n";
  for (int i = 0; i < kRows; ++i) {
    // "Żółć" in Windows-1250.
    out << "<KLIENT NAZWISKO=\"\xAF\xF3\xB3\xE6 " << i << "\" ID=\"" << i << "\" SALDO=\"" << i
        << ",25\"/>\r\n";
  }
  out << "</KLIENCI>\r\n";
}

// Times MSXML alone first, as the base for the ratio, then the same input through the dataset.
// Writing the input falls outside both timings.
int Run() {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "qex_xml_benchmark";
  std::filesystem::create_directories(folder);
  std::string input = (folder / "input.xml").string();
  WriteDocument(input);
  // Created before the first timing, so starting COM is not measured, and declared outside both
  // blocks so that it outlives the documents made from it.
  std::unique_ptr<DomFactory> factory = CreateMsxmlDomFactory();

  auto start = std::chrono::steady_clock::now();
  {
    std::unique_ptr<DomDocument> document = factory->CreateDocument();
    if (!document->Load(input)) {
      std::printf("MSXML could not load the document\n");
      return 1;
    }
    document->SaveToFile((folder / "msxml.xml").string());
  }
  // Read after the block closes, so releasing the document counts as part of the work; the
  // dataset's time is taken the same way.
  double floor = Seconds(start);

  start = std::chrono::steady_clock::now();
  // Gathers something from each field read, which keeps the walk from being optimized away and
  // gives a number to compare between runs.
  int64_t checksum = 0;
  {
    XmlAdapterHost host;
    host.show_message = [](const std::string& text, const std::string&) {
      std::printf("%s\n", text.c_str());
    };
    host.debug_log = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    auto adapter = std::make_shared<TJkXMLVirtualDataSetAdapter>(*factory, std::move(host));
    TVqVirtualDataset data_set;
    data_set.SetRootElementName("KLIENCI");
    data_set.SetElementName("KLIENT");
    data_set.AddField("NAZWISKO", TFieldType::ftString, 40);
    data_set.AddField("ID", TFieldType::ftInteger);
    data_set.AddField("SALDO", TFieldType::ftFloat);
    data_set.SetAdapter(adapter);
    if (!adapter->LoadFromFile(input)) return 1;
    data_set.Open();
    for (data_set.First(); !data_set.Eof(); data_set.Next()) {
      checksum += data_set.FieldByName("ID").Value().signed_value();
      checksum += static_cast<int64_t>(data_set.FieldByName("NAZWISKO").AsString().size());
      // The cast drops the fraction: 7.25 adds 7.
      checksum += static_cast<int64_t>(data_set.FieldByName("SALDO").Value().real_value());
    }
    // Silent, so a failed save only prints a log line; without indentation, to match the MSXML
    // save above.
    adapter->SaveToFile((folder / "dataset.xml").string(), true, "", false);
  }
  double dataset = Seconds(start);

  std::printf("rows: %d (checksum %lld)\n", kRows, static_cast<long long>(checksum));
  std::printf("MSXML load and save:            %.3f s\n", floor);
  std::printf("dataset load, walk and save:    %.3f s\n", dataset);
  std::printf("ratio dataset / MSXML:          %.1f\n", floor > 0 ? dataset / floor : 0.0);
  std::error_code ignored;
  // The error_code overload keeps a failed cleanup from throwing after the results are printed.
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

}  // namespace
}  // namespace framework::data

int main() {
  // Turns exceptions, such as a filesystem_error from creating the folder, into a message and exit
  // code 1.
  try {
    return framework::data::Run();
  } catch (const std::exception& error) {
    std::printf("failed: %s\n", error.what());
    return 1;
  }
}
