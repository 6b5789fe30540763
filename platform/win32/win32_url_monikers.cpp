/*
 * Downloads a URL through the system's URL moniker functions, to a given file or into the internet
 * cache. Download prepares the thread, looks the functions up at run time, sets credentials if
 * there is a user name and then makes one blocking call. During that call the system reports to a
 * reference-counted BindCallback, which passes progress on and keeps the HTTP status and a thrown
 * exception. Download reads both after the call has returned, so it holds its own reference until
 * then.
 */
#include "platform/win32/win32_url_monikers.h"

#include <urlmon.h>
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <exception>
#include <memory>
#include <utility>

#include "platform/win32/call_library.h"
#include "platform/win32/internet_messages.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

using UrlDownloadToFileFunction = HRESULT(WINAPI*)(LPUNKNOWN, LPCSTR, LPCSTR, DWORD,
                                                   LPBINDSTATUSCALLBACK);
using UrlDownloadToCacheFileFunction = HRESULT(WINAPI*)(LPUNKNOWN, LPCSTR, LPSTR, DWORD, DWORD,
                                                        LPBINDSTATUSCALLBACK);
using InternetSetOptionFunction = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, DWORD);

// COM for the calling thread and silent critical errors while the download runs.
class DownloadThreadState {
 public:
  // CoInitialize also succeeds when COM is already initialized on the thread, and that success
  // needs its own CoUninitialize. After a failure there must be none, so the outcome is kept.
  // SetErrorMode returns the mode it replaces, which the destructor puts back.
  DownloadThreadState()
      : com_(SUCCEEDED(CoInitialize(nullptr))), error_mode_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  DownloadThreadState(const DownloadThreadState&) = delete;
  DownloadThreadState& operator=(const DownloadThreadState&) = delete;
  ~DownloadThreadState() {
    SetErrorMode(error_mode_);
    if (com_) CoUninitialize();
  }

 private:
  bool com_;
  UINT error_mode_;
};

// The binding's reports go to the caller's callback; what the callback throws is kept and the
// binding stopped, so that it can be thrown again once the system call has returned.
// The server's status reaches it through the HTTP negotiation.
class BindCallback : public IBindStatusCallback, public IHttpNegotiate {
 public:
  explicit BindCallback(const BindingCallback& progress) : progress_(progress) {}
  virtual ~BindCallback() = default;

  std::exception_ptr error() const { return error_; }
  DWORD http_status() const { return http_status_; }

  // Both bases derive from IUnknown, so the pointer handed out depends on the interface asked for.
  // IUnknown is answered through IBindStatusCallback each time, because COM tells objects apart by
  // that pointer. A pointer handed out carries a reference that its receiver must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IBindStatusCallback)) {
      *object = static_cast<IBindStatusCallback*>(this);
      AddRef();
      return S_OK;
    }
    if (IsEqualIID(iid, IID_IHttpNegotiate)) {
      *object = static_cast<IHttpNegotiate*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG progress_max, ULONG status_code,
                                       LPCWSTR status_text) override {
    // Once an exception is kept, later reports are refused without calling the callback again, so
    // the first exception is the one rethrown.
    if (error_) return E_ABORT;
    try {
      const BindingProgress report{progress, progress_max, status_code,
                                   status_text != nullptr ? ToAnsi(status_text) : std::string()};
      return progress_(report) ? S_OK : E_ABORT;
    } catch (...) {
      // An exception must not pass through the system's frames that called this method, so E_ABORT
      // asks the binding to stop instead. A callback that returns false gives the same code but
      // leaves no error, and Download then returns normally.
      error_ = std::current_exception();
      return E_ABORT;
    }
  }
  HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD,
                                                 LPWSTR* additional_headers) override {
    if (additional_headers != nullptr) *additional_headers = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnResponse(DWORD status, LPCWSTR, LPCWSTR,
                                       LPWSTR* additional_headers) override {
    if (additional_headers != nullptr) *additional_headers = nullptr;
    // A later response in the same binding overwrites the status of an earlier one; without a
    // response it stays 0.
    http_status_ = status;
    return S_OK;
  }

 private:
  // Held by reference, so the caller's callback must outlive the download.
  const BindingCallback& progress_;
  std::exception_ptr error_;
  std::atomic<ULONG> references_{1};
  std::atomic<DWORD> http_status_{0};
};

// Releases the callback's first reference; the system may hold others until it is done.
struct BindCallbackRelease {
  void operator()(BindCallback* callback) const { callback->Release(); }
};

// The process-wide internet credentials, cleared again when the download is over.
class InternetCredentials {
 public:
  InternetCredentials(InternetSetOptionFunction set_option, const std::string& user_name,
                      const std::string& password)
      : set_option_(set_option) {
    Set(INTERNET_OPTION_USERNAME, user_name);
    Set(INTERNET_OPTION_PASSWORD, password);
  }
  InternetCredentials(const InternetCredentials&) = delete;
  InternetCredentials& operator=(const InternetCredentials&) = delete;
  ~InternetCredentials() {
    Set(INTERNET_OPTION_USERNAME, std::string());
    Set(INTERNET_OPTION_PASSWORD, std::string());
  }

 private:
  void Set(DWORD option, const std::string& value) {
    set_option_(nullptr, option, const_cast<char*>(value.c_str()),
                static_cast<DWORD>(value.size()));
  }
  InternetSetOptionFunction set_option_;
};

}  // namespace

MonikerDownload Win32UrlMonikers::Download(const std::string& url, bool to_cache,
                                           const std::string& file_path,
                                           const std::string& user_name,
                                           const std::string& password,
                                           const BindingCallback& progress) {
  MonikerDownload outcome;
  // Declared first and so destroyed last: COM stays initialized until the callback reference and
  // the library objects are gone.
  DownloadThreadState thread_state;
  const CallLibrary urlmon("urlmon.dll");
  const auto to_file = urlmon.Get<UrlDownloadToFileFunction>("URLDownloadToFileA");
  const auto to_cache_file = urlmon.Get<UrlDownloadToCacheFileFunction>("URLDownloadToCacheFileA");
  // Both functions are required, although a download uses just one of them.
  if (to_file == nullptr || to_cache_file == nullptr) return outcome;
  const CallLibrary wininet("wininet.dll");
  InternetSetOptionFunction set_option = nullptr;
  // Without a user name the password is ignored and no option is set.
  if (!user_name.empty()) {
    set_option = wininet.Get<InternetSetOptionFunction>("InternetSetOptionA");
    if (set_option == nullptr) return outcome;
  }
  outcome.available = true;

  const std::unique_ptr<BindCallback, BindCallbackRelease> callback(new BindCallback(progress));
  HRESULT result = S_OK;
  {
    // The inner block ends the credentials object as soon as the download returns, while wininet,
    // which holds the option function, is still in scope.
    std::unique_ptr<InternetCredentials> credentials;
    if (set_option != nullptr) {
      credentials = std::make_unique<InternetCredentials>(set_option, user_name, password);
    }
    if (to_cache) {
      // Zero-filled and one character longer than the size passed, so the text is terminated even
      // if all MAX_PATH characters are written.
      char cache_file[MAX_PATH + 1] = {};
      result = to_cache_file(nullptr, url.c_str(), cache_file, MAX_PATH, 0, callback.get());
      if (SUCCEEDED(result)) outcome.cache_file = cache_file;
    } else {
      result = to_file(nullptr, url.c_str(), file_path.c_str(), 0, callback.get());
    }
  }
  // The signed HRESULT keeps its bits: E_ABORT becomes 0x80004004.
  outcome.result = static_cast<uint32_t>(result);
  outcome.http_status = callback->http_status();
  if (FAILED(result)) outcome.result_text = InternetErrorText(static_cast<DWORD>(result));
  // Rethrown last, when the system call is over; the caller then gets the exception instead of the
  // outcome.
  if (callback->error()) std::rethrow_exception(callback->error());
  return outcome;
}

}  // namespace platform
