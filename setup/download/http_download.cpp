#include "setup/download/http_download.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "setup/debug_log/debug_log.h"
#include "setup/download/download_files.h"
#include "setup/download/download_texts.h"
#include "setup/download/url_credentials.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// Bytes before the end of a broken download that are fetched again.
constexpr int64_t kResumeBackOff = 2048;
constexpr uint32_t kStatusOk = 200;
constexpr uint32_t kStatusPartialContent = 206;
constexpr uint32_t kFirstErrorStatus = 400;

// The value of the first header named `name` (lower case, with its colon), trimmed.
std::optional<std::string> HeaderValue(const std::vector<std::string>& lines,
                                       std::string_view name) {
  for (const std::string& line : lines) {
    const std::string lower = AsciiLowerCase(line);
    const size_t at = lower.find(name);
    if (at != std::string::npos) return Trim(std::string_view(line).substr(at + name.size()));
  }
  return std::nullopt;
}

// The length the server announced; 0 when there is none or it is not a number.
int64_t ContentLength(const std::vector<std::string>& lines) {
  const std::optional<std::string> value = HeaderValue(lines, "content-length:");
  if (!value) return 0;
  const std::optional<int64_t> length = ParseDecimal(*value);
  return length && *length >= 0 ? *length : 0;
}

// What names the server's file: its entity tag, else its modification date; empty for none.
std::string Validator(const std::vector<std::string>& lines) {
  if (auto etag = HeaderValue(lines, "etag:"); etag && !etag->empty()) return *etag;
  return HeaderValue(lines, "last-modified:").value_or(std::string());
}

// The first byte and the whole file's size of a partial response ("bytes 7952-9999/10000");
// nullopt when the range cannot be read. The size is 0 when the server gives "*".
struct ContentRange {
  int64_t start = 0;
  int64_t total = 0;
};
std::optional<ContentRange> ParseContentRange(const std::vector<std::string>& lines) {
  const std::optional<std::string> value = HeaderValue(lines, "content-range:");
  if (!value || !AsciiLowerCase(*value).starts_with("bytes ")) return std::nullopt;
  const std::string_view range = std::string_view(*value).substr(6);
  const size_t dash = range.find('-');
  const size_t slash = range.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) {
    return std::nullopt;
  }
  const std::optional<int64_t> start = ParseDecimal(Trim(range.substr(0, dash)));
  if (!start) return std::nullopt;
  const std::string_view total = range.substr(slash + 1);
  if (total == "*") return ContentRange{*start, 0};
  const std::optional<int64_t> size = ParseDecimal(Trim(total));
  if (!size) return std::nullopt;
  return ContentRange{*start, *size};
}

}  // namespace

bool HttpDownload(DownloadSession& session, const std::string& url, const std::string& target,
                  const ProxySettings& proxy, bool resume) {
  RunContext& ctx = session.form.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  platform::HttpClient& http = *ctx.seams.http_client;
  const std::string shown_url = MaskUrlCredentials(url);

  platform::HttpSettings settings;
  settings.proxy_host = proxy.host;
  if (!proxy.port.empty()) settings.proxy_port = proxy.port;
  settings.proxy_user = proxy.user;
  settings.proxy_password = proxy.password;
  if (ctx.Download.DownloadReceiveTimeout > 0) {
    settings.receive_timeout_ms =
        static_cast<uint32_t>(ctx.Download.DownloadReceiveTimeout) * 1000u;
  }

  const std::string partial = PartialFileName(target);
  const std::string validator_file = ValidatorFileName(target);
  int64_t existing = 0;
  std::string began_with;
  if (resume) {
    existing = static_cast<int64_t>(files.FileSize(partial).value_or(0));
    began_with = files.ReadFile(validator_file).value_or(std::string());
  }
  session.TotalSize = 0;

  const platform::HttpResponse head =
      http.Send(settings, {"HEAD", url, std::nullopt, std::string()},
                [](const platform::HttpResponse&, std::string_view) { return true; });
  if (!head.answered) {
    session.Log("Web download of " + shown_url + " failed: " + head.error);
    return false;
  }
  if (head.status >= kFirstErrorStatus) {
    session.Log("Web download of " + shown_url + " failed: HTTP status " +
                std::to_string(head.status));
    return false;
  }
  // The server's length is the whole file's, whatever part of it is here already.
  session.TotalSize = ContentLength(head.header_lines);
  const std::string validator = Validator(head.header_lines);

  int64_t offset = 0;
  if (resume && existing > kResumeBackOff) {
    if (validator.empty() || validator != began_with) {
      session.Log("Web download of " + shown_url +
                  ": the file on the server is not the one the broken download "
                  "began; downloading it from the start");
    } else if (session.TotalSize != 0 && existing > session.TotalSize) {
      session.Log("Web download of " + shown_url +
                  ": the broken download is longer than the file on the server; "
                  "downloading it from the start");
    } else {
      offset = existing - kResumeBackOff;
    }
  }
  session.ExistingSize = offset;

  std::unique_ptr<platform::WritableFile> file;
  const bool opened = session.Write([&] {
    if (validator.empty()) {
      files.RemoveFile(validator_file);
    } else if (!files.WriteFile(validator_file, validator)) {
      ctx.Log.Write("Web download: unable to write " + validator_file);
    }
    file = files.OpenForWriting(partial, offset);
    if (file == nullptr) ctx.Log.Write("Web download: unable to open " + partial + " for writing");
  });
  if (!opened || file == nullptr) return false;

  bool first_block = true;
  bool refused = false;
  bool write_failed = false;
  // Takes one block of the answer into the partial file; false to stop.
  const auto store = [&](const platform::HttpResponse& response, std::string_view block) {
    if (first_block) {
      first_block = false;
      if (response.status == kStatusOk) {
        if (offset != 0) {
          // The server sends the whole file (it no longer has the one begun, or ignores
          // ranges): it replaces what is here.
          file = files.OpenForWriting(partial, 0);
          if (file == nullptr) {
            write_failed = true;
            return false;
          }
          offset = 0;
          session.ExistingSize = 0;
        }
        if (const int64_t length = ContentLength(response.header_lines); length != 0) {
          session.TotalSize = length;
        }
      } else if (response.status == kStatusPartialContent) {
        const std::optional<ContentRange> range = ParseContentRange(response.header_lines);
        if (!range || range->start != offset) {
          refused = true;
          return false;
        }
        if (range->total != 0) session.TotalSize = range->total;
      } else {
        // An error page or a redirection's text is not the file.
        refused = true;
        return false;
      }
    }
    if (!file->Write(block)) {
      write_failed = true;
      return false;
    }
    session.ExistingSize += static_cast<int64_t>(block.size());
    return true;
  };
  bool dropped = false;
  const auto receive = [&](const platform::HttpResponse& response, std::string_view block) {
    bool stored = false;
    if (!session.Write([&] { stored = store(response, block); })) {
      dropped = true;
      return false;
    }
    return stored &&
           session.Report(DownloadPercent(session.ExistingSize, session.TotalSize),
                          ReceivedBytesText(ctx.Messages, session.ExistingSize, session.TotalSize));
  };
  platform::HttpRequest get{"GET", url, std::nullopt, std::string()};
  if (offset != 0) {
    get.range_start = static_cast<uint64_t>(offset);
    get.if_range = validator;
  }
  const platform::HttpResponse response = http.Send(settings, get, receive);
  if (first_block && response.status == kStatusOk && offset != 0) {
    // The whole file came back empty: nothing of the old bytes may stay.
    session.Write([&] {
      file = files.OpenForWriting(partial, 0);
      write_failed = file == nullptr;
    });
  }
  file.reset();

  if (dropped) return false;
  if (!response.answered) {
    session.Log("Web download of " + shown_url + " failed: " + response.error);
    return false;
  }
  if (response.status >= kFirstErrorStatus) {
    session.Log("Web download of " + shown_url + " failed: HTTP status " +
                std::to_string(response.status));
    return false;
  }
  if (write_failed) {
    session.Log("Web download: unable to write " + partial);
    return false;
  }
  if (refused || (response.status != kStatusOk && response.status != kStatusPartialContent)) {
    session.Log("Web download of " + shown_url + " failed: the server answered HTTP status " +
                std::to_string(response.status) + " without the file's bytes");
    return false;
  }
  if (!response.complete) {
    session.Log("Web download of " + shown_url + " broke off after " +
                std::to_string(session.ExistingSize) + " bytes" +
                (response.error.empty() ? std::string() : ": " + response.error));
    return false;
  }
  bool committed = false;
  session.Write([&] {
    committed =
        CommitDownload(files, ctx.Log, partial, target, static_cast<uint64_t>(session.TotalSize));
  });
  return committed;
}

}  // namespace qex
