/*
 * Performs one HTTP request per call through WinINet functions looked up at run time, and passes
 * the body to a receiver block by block. Send splits the URL, opens session, connection and
 * request handles in that order, sends, reads status and headers, then loops over the body. Local
 * objects own the handles, so each return path closes them in reverse order. The response has
 * `answered` set once the request went through, and `complete` only when the answer ended as
 * expected.
 */
#include "platform/win32/win32_http_client.h"

#include <windows.h>
#include <wininet.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/buffer_text.h"
#include "platform/win32/internet_messages.h"

namespace platform {
namespace {

constexpr DWORD kReadBlockSize = 64 * 1024;

// The WinINet functions the client calls.
struct WinInet {
  explicit WinInet(LazyLibrary& library)
      : crack_url(library.Get<decltype(&::InternetCrackUrlA)>("InternetCrackUrlA")),
        open(library.Get<decltype(&::InternetOpenA)>("InternetOpenA")),
        connect(library.Get<decltype(&::InternetConnectA)>("InternetConnectA")),
        set_option(library.Get<decltype(&::InternetSetOptionA)>("InternetSetOptionA")),
        open_request(library.Get<decltype(&::HttpOpenRequestA)>("HttpOpenRequestA")),
        send_request(library.Get<decltype(&::HttpSendRequestA)>("HttpSendRequestA")),
        query_info(library.Get<decltype(&::HttpQueryInfoA)>("HttpQueryInfoA")),
        read_file(library.Get<decltype(&::InternetReadFile)>("InternetReadFile")),
        close_handle(library.Get<decltype(&::InternetCloseHandle)>("InternetCloseHandle")) {}

  // Must hold before a member is called: they are plain pointers, used without another check.
  bool Complete() const {
    return crack_url && open && connect && set_option && open_request && send_request &&
           query_info && read_file && close_handle;
  }

  // decltype takes just the signature from the header and never evaluates its operand, so naming
  // the functions here creates no import.
  decltype(&::InternetCrackUrlA) crack_url;
  decltype(&::InternetOpenA) open;
  decltype(&::InternetConnectA) connect;
  decltype(&::InternetSetOptionA) set_option;
  decltype(&::HttpOpenRequestA) open_request;
  decltype(&::HttpSendRequestA) send_request;
  decltype(&::HttpQueryInfoA) query_info;
  decltype(&::InternetReadFile) read_file;
  decltype(&::InternetCloseHandle) close_handle;
};

// Owns a WinINet handle; closes it once.
class InternetHandle {
 public:
  InternetHandle(const WinInet& net, HINTERNET handle) : net_(net), handle_(handle) {}
  // A copy would close the same handle a second time.
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() {
    if (handle_ != nullptr) net_.close_handle(handle_);
  }
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  // Held by reference, so the WinInet object must outlive the handle; Send declares it first for
  // that reason.
  const WinInet& net_;
  HINTERNET handle_;
};

// The parts of a URL that WinINet's calls take one by one.
struct UrlParts {
  bool secure = false;
  std::string host;
  INTERNET_PORT port = 0;
  std::string user;
  std::string password;
  std::string object;  // path and query
};

// Fills `parts` only on success. On failure the reason is left in the thread's last error, where
// Failure picks it up. Each component gets its own buffer and length, which makes the call copy
// the text out; a component too long for its buffer makes it fail.
bool CrackUrl(const WinInet& net, const std::string& url, UrlParts& parts) {
  std::string host(INTERNET_MAX_HOST_NAME_LENGTH, '\0');
  std::string user(INTERNET_MAX_USER_NAME_LENGTH, '\0');
  std::string password(INTERNET_MAX_PASSWORD_LENGTH, '\0');
  std::string path(INTERNET_MAX_PATH_LENGTH, '\0');
  std::string extra(INTERNET_MAX_PATH_LENGTH, '\0');
  URL_COMPONENTSA components{};
  components.dwStructSize = sizeof(components);
  components.lpszHostName = host.data();
  components.dwHostNameLength = static_cast<DWORD>(host.size());
  components.lpszUserName = user.data();
  components.dwUserNameLength = static_cast<DWORD>(user.size());
  components.lpszPassword = password.data();
  components.dwPasswordLength = static_cast<DWORD>(password.size());
  components.lpszUrlPath = path.data();
  components.dwUrlPathLength = static_cast<DWORD>(path.size());
  components.lpszExtraInfo = extra.data();
  components.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!net.crack_url(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) {
    return false;
  }
  if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS) {
    // The split itself succeeded, so the error is set by hand; otherwise Failure would report a
    // stale one.
    SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return false;
  }
  parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
  parts.host = BufferText(host.data(), components.dwHostNameLength, host.size());
  parts.port = components.nPort;
  parts.user = BufferText(user.data(), components.dwUserNameLength, user.size());
  parts.password = BufferText(password.data(), components.dwPasswordLength, password.size());
  parts.object = BufferText(path.data(), components.dwUrlPathLength, path.size()) +
                 BufferText(extra.data(), components.dwExtraInfoLength, extra.size());
  if (parts.object.empty()) parts.object = "/";
  return true;
}

// The limit applies to connecting, sending and receiving separately, not to their sum. It is set
// on the session before connecting, because handles opened from the session inherit it.
void SetTimeouts(const WinInet& net, HINTERNET session, DWORD milliseconds) {
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    net.set_option(session, option, &milliseconds, sizeof(milliseconds));
  }
}

void SetTextOption(const WinInet& net, HINTERNET handle, DWORD option, const std::string& text) {
  // An empty text leaves the option unset.
  if (text.empty()) return;
  net.set_option(handle, option, const_cast<char*>(text.c_str()), static_cast<DWORD>(text.size()));
}

// The response's header lines without the status line.
std::vector<std::string> HeaderLines(const WinInet& net, HINTERNET request) {
  std::string buffer(4096, '\0');
  DWORD size = static_cast<DWORD>(buffer.size());
  // When the buffer is too small, WinINet stores the size it needs in `size`, and the loop retries
  // with that much. On another error the list is empty.
  while (!net.query_info(request, HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &size, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    buffer.resize(size);
  }
  buffer = BufferText(buffer.data(), size, buffer.size());
  std::vector<std::string> lines;
  size_t start = 0;
  // "HTTP/1.1 200 OK\r\nA: 1\r\n\r\n" has 25 characters: lines are cut at 0 to 15 and 17 to 21,
  // the empty one at 23 is skipped, and `start` reaches 25, which ends the loop.
  while (start < buffer.size()) {
    size_t end = buffer.find("\r\n", start);
    if (end == std::string::npos) end = buffer.size();
    if (end > start) lines.push_back(buffer.substr(start, end - start));
    start = end + 2;
  }
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// Reads the header as text and parses 64 bits, since a number answered as a DWORD could not hold
// lengths of 4 GiB and more. `value` is untouched when the result is false.
bool QueryNumber(const WinInet& net, HINTERNET request, DWORD info, ULONGLONG& value) {
  char text[32] = {};
  DWORD size = sizeof(text);
  if (!net.query_info(request, info, text, &size, nullptr)) return false;
  value = _strtoui64(text, nullptr, 10);
  return true;
}

// Reads the thread's last error, so it must run before another system call can replace it.
HttpResponse Failure(const char* what) {
  HttpResponse response;
  response.error = std::string(what) + ": " + InternetErrorText(GetLastError());
  return response;
}

}  // namespace

HttpResponse Win32HttpClient::Send(const HttpSettings& settings, const HttpRequest& request,
                                   const HttpBodyReceiver& receiver) {
  const WinInet net(wininet_);
  if (!net.Complete()) {
    HttpResponse response;
    response.error = "The system's WinINet functions are missing";
    return response;
  }
  UrlParts url;
  if (!CrackUrl(net, request.url, url)) return Failure("Invalid URL");

  const bool proxy = !settings.proxy_host.empty();
  // Host "p" with an empty port gives "p:80". The text is used only when a proxy host is set.
  const std::string proxy_name =
      settings.proxy_host + ":" + (settings.proxy_port.empty() ? "80" : settings.proxy_port);
  InternetHandle session(net,
                         net.open(settings.user_agent.c_str(),
                                  proxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_PRECONFIG,
                                  proxy ? proxy_name.c_str() : nullptr, nullptr, 0));
  if (!session) return Failure("InternetOpen");
  // Zero leaves WinINet's own timeouts in force.
  if (settings.receive_timeout_ms != 0)
    SetTimeouts(net, session.get(), settings.receive_timeout_ms);

  InternetHandle connection(net, net.connect(session.get(), url.host.c_str(), url.port,
                                             url.user.empty() ? nullptr : url.user.c_str(),
                                             url.user.empty() ? nullptr : url.password.c_str(),
                                             INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return Failure("InternetConnect");

  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
  if (url.secure) flags |= INTERNET_FLAG_SECURE;
  if (!settings.follow_redirections) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  // WinINet expects a list that ends with a null pointer.
  const char* accept_types[] = {settings.accept.c_str(), nullptr};
  const std::string version = "HTTP/" + settings.version;
  InternetHandle handle(
      net, net.open_request(connection.get(), request.method.c_str(), url.object.c_str(),
                            version.c_str(), nullptr, accept_types, flags, 0));
  if (!handle) return Failure("HttpOpenRequest");
  if (proxy) {
    SetTextOption(net, handle.get(), INTERNET_OPTION_PROXY_USERNAME, settings.proxy_user);
    SetTextOption(net, handle.get(), INTERNET_OPTION_PROXY_PASSWORD, settings.proxy_password);
  }

  std::string headers;
  // A start of 1000 sends "Range: bytes=1000-", everything from byte 1000 on. With If-Range the
  // server sends the whole body and status 200 if the resource has changed, so the caller must
  // check the status before appending.
  if (request.range_start) {
    headers += "Range: bytes=" + std::to_string(*request.range_start) + "-\r\n";
    if (!request.if_range.empty()) headers += "If-Range: " + request.if_range + "\r\n";
  }
  if (!net.send_request(handle.get(), headers.empty() ? nullptr : headers.c_str(),
                        static_cast<DWORD>(headers.size()), nullptr, 0)) {
    return Failure("HttpSendRequest");
  }

  HttpResponse response;
  // From here errors go into this response, so the caller gets them together with the status and
  // headers. A status such as 404 counts as answered too.
  response.answered = true;
  DWORD status = 0;
  DWORD status_size = sizeof(status);
  net.query_info(handle.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                 &status_size, nullptr);
  response.status = status;
  response.header_lines = HeaderLines(net, handle.get());
  // A HEAD answer can announce a length but carries no body, so the length check below would take
  // it for a broken connection.
  if (request.method == "HEAD") {
    response.complete = true;
    return response;
  }

  ULONGLONG announced = 0;
  const bool has_length = QueryNumber(net, handle.get(), HTTP_QUERY_CONTENT_LENGTH, announced);
  ULONGLONG received = 0;
  std::string block(kReadBlockSize, '\0');
  for (;;) {
    DWORD read = 0;
    if (!net.read_file(handle.get(), block.data(), kReadBlockSize, &read)) {
      response.error = InternetErrorText(GetLastError());
      return response;
    }
    // A successful read of zero bytes marks the end of the body.
    if (read == 0) break;
    received += read;
    // The view points into `block`, which the next read overwrites, so the receiver must copy what
    // it keeps. When it returns false, the response goes back without `complete` and without an
    // error text set here.
    if (!receiver(response, std::string_view(block.data(), read))) return response;
  }
  // A connection closed early ends the body like its end would: the length tells them apart.
  if (has_length && received != announced) {
    response.error = "The connection closed after " + std::to_string(received) + " of " +
                     std::to_string(announced) + " bytes";
    return response;
  }
  response.complete = true;
  return response;
}

}  // namespace platform
