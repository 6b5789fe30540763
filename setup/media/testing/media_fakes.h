#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/fake_file_system.h"
#include "setup/integration/archive/seven_zip_wrap.h"
#include "setup/media/extract_media.h"
#include "setup/media/grab_media.h"
#include "setup/media/retry_forms.h"

namespace qex::testing {

// A fake archive is a file of the fake file system: "entry=content" lines, or "CORRUPT" for
// one the library cannot open.
inline std::string FakeArchive(const std::map<std::string, std::string>& entries) {
  std::string text;
  for (const auto& [name, content] : entries) text += name + "=" + content + "\n";
  return text;
}

// Extracts fake archives into the fake file system, reporting each entry.
struct FakeExtractor {
  platform::FakeFileSystem& files;
  int calls = 0;

  MediaExtractor Get() {
    return [this](const std::string& archive, const std::string&, const std::string& folder,
                  const platform::ArchiveProgressCallback& progress, std::string& error_text) {
      ++calls;
      const std::optional<std::string> text = files.ReadFile(archive);
      if (!text) {
        error_text = kArchiveNotFoundText;
        return false;
      }
      if (*text == "CORRUPT") {
        error_text = kArchiveCannotOpenText;
        return false;
      }
      std::vector<std::pair<std::string, std::string>> entries;
      size_t start = 0;
      while (start < text->size()) {
        const size_t end = text->find('\n', start);
        const std::string line = text->substr(start, end - start);
        const size_t equals = line.find('=');
        entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        start = end + 1;
      }
      for (size_t i = 0; i < entries.size(); ++i) {
        const std::string path = folder + entries[i].first;
        files.CreateFolderTree(path.substr(0, path.rfind('\\')));
        files.WriteFile(path, entries[i].second);
        if (progress && progress(entries[i].first.c_str(), static_cast<int64_t>(i + 1),
                                 static_cast<int64_t>(entries.size())) == 0) {
          error_text = "#1";
          return false;
        }
      }
      return true;
    };
  }
};

// One download asked of the fake downloader.
struct DownloadCall {
  std::string url;
  std::string target;
  ProxySettings proxy;
  bool resume = false;
};

// Serves `content` for every address after failing the first `failures` downloads.
class FakeDownloader : public MediaDownloader {
 public:
  explicit FakeDownloader(platform::FakeFileSystem& files) : files_(files) {}

  bool UsesUrlMoniker() override { return url_moniker; }
  void CreateForm() override { ++forms_made; }
  void FreeForm() override {
    ++forms_freed;
    freed_on = std::this_thread::get_id();
  }
  // Writes the file through `write`, as the web download does.
  bool Download(const std::string& url, const std::string& target, const ProxySettings& proxy,
                bool resume, const MediaDownloadProgress& progress,
                const WriteGate& write) override {
    calls.push_back({url, target, proxy, resume});
    if (on_download) on_download();
    if (static_cast<int>(calls.size()) <= failures || failing_urls.contains(url)) return false;
    if (progress) progress(100, "4 bytes received, 100% complete");
    return WriteThrough(write, [&] { files_.WriteFile(target, content); });
  }

  bool url_moniker = true;
  // Runs as each download begins (a download held up, ...).
  std::function<void()> on_download;
  int failures = 0;
  std::set<std::string> failing_urls;
  std::string content;
  std::vector<DownloadCall> calls;
  int forms_made = 0;
  int forms_freed = 0;
  std::thread::id freed_on;

 private:
  platform::FakeFileSystem& files_;
};

// Answers the retry questions from scripted queues; an empty queue answers like the forms'
// timers (retry, resuming; download a fresh copy).
class FakeRetryForms : public MediaRetryForms {
 public:
  std::optional<bool> AskRetryDownload() override {
    ++download_questions;
    if (on_download_question) on_download_question();
    return Next(download_answers, std::optional<bool>(true));
  }
  bool AskRetryDownloadWithProxy(ProxySettings& proxy) override {
    ++proxy_questions;
    if (proxy_answer) proxy = *proxy_answer;
    return Next(proxy_retries, true);
  }
  ExtractRetry AskRetryExtraction() override {
    ++extract_questions;
    return Next(extract_answers, ExtractRetry::kDownload);
  }

  std::deque<std::optional<bool>> download_answers;
  // Runs when the download question is asked (the server mends itself, ...).
  std::function<void()> on_download_question;
  std::deque<bool> proxy_retries;
  std::optional<ProxySettings> proxy_answer;
  std::deque<ExtractRetry> extract_answers;
  int download_questions = 0;
  int proxy_questions = 0;
  int extract_questions = 0;

 private:
  template <typename T>
  static T Next(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T next = queue.front();
    queue.pop_front();
    return next;
  }
};

}  // namespace qex::testing
