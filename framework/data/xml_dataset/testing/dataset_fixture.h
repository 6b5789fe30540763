#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/xml_dataset/testing/fake_dom.h"
#include "framework/data/xml_dataset/virtual_dataset.h"
#include "framework/data/xml_dataset/xml_adapter.h"

namespace framework::data::testing {

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// MSXML ends the lines between top-level nodes with CR LF or LF alone: the text with line feeds
// alone, for documents that have no other line breaks once loaded.
inline std::string WithLineFeeds(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Customers (KLIENCI/KLIENT: NAZWISKO, ID, SALDO) and their invoices (FAKTURY/FAKTURA:
// NUMER, POZYCJE) as master and detail on one adapter.
inline void DefineCustomersAndInvoices(TVqVirtualDataset& master, TVqVirtualDataset& detail,
                                       std::shared_ptr<IJkVirtualDataSetAdapter> adapter) {
  master.SetRootElementName("KLIENCI");
  master.SetElementName("KLIENT");
  master.AddField("NAZWISKO", TFieldType::ftString, 30);
  master.AddField("ID", TFieldType::ftInteger);
  master.AddField("SALDO", TFieldType::ftFloat);
  master.SetAdapter(adapter);
  detail.SetRootElementName("FAKTURY");
  detail.SetElementName("FAKTURA");
  detail.AddField("NUMER", TFieldType::ftString, 10);
  detail.AddField("POZYCJE", TFieldType::ftLargeint);
  detail.SetAdapter(adapter);
  detail.SetMasterSource(&master);
}

// A master dataset of customers and a detail of their invoices on one adapter over the fake
// document; messages and log lines are collected.
class XmlDatasetFixture : public ::testing::Test {
 protected:
  XmlDatasetFixture() {
    XmlAdapterHost host;
    host.show_message = [this](const std::string& text, const std::string& caption) {
      messages.emplace_back(text, caption);
    };
    host.debug_log = [this](const std::string& line) { log.push_back(line); };
    adapter = std::make_shared<TJkXMLVirtualDataSetAdapter>(factory, std::move(host));
    document = factory.documents.front();
    DefineCustomersAndInvoices(master, detail, adapter);
  }

  // Loads the text and opens both datasets on their first records.
  void Load(const std::string& text) {
    std::istringstream stream(text);
    ASSERT_TRUE(adapter->LoadFromStream(stream));
    master.Open();
    detail.Open();
    master.First();
  }

  std::string Saved() {
    std::ostringstream stream;
    adapter->SaveToStream(stream);
    return stream.str();
  }

  void SetAttributes(bool value) {
    master.SetStoreInAttributes(value);
    detail.SetStoreInAttributes(value);
  }

  FakeDomFactory factory;
  FakeDomDocument* document = nullptr;
  std::vector<std::pair<std::string, std::string>> messages;
  std::vector<std::string> log;
  std::shared_ptr<TJkXMLVirtualDataSetAdapter> adapter;
  TVqVirtualDataset master;
  TVqVirtualDataset detail;
};

// A fresh folder under the temporary folder, removed at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("qex_data_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace framework::data::testing
