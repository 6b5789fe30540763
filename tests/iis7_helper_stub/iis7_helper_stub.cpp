// A stand-in for the IIS 7 libraries in the Wine tests, which have no IIS 7: the same exports,
// each appending "<library file>|<export>|<argument>|..." to the file named by the environment
// variable QEX_IIS7_CALLS and giving a fixed answer. GetIISAnonUser fills its whole buffer
// without a terminator.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The linker places this symbol at the load address of the module it is linked into, so its
// address serves as the module handle of this library rather than of the program that loaded it.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// A null text is logged as "(null)", since a std::string must not be built from a null pointer.
std::string Arg(const char* text) { return text != nullptr ? text : "(null)"; }
std::string Arg(int32_t number) { return std::to_string(number); }

// The fold over the comma operator runs left to right, so the fields stand in the order of the
// call: DeleteIISSiteFolder(1, "Root") gives "<library file>|DeleteIISSiteFolder|1|Root".
template <typename... Args>
void Record(const char* name, Args... args) {
  char log[MAX_PATH];
  // Without the variable nothing is logged, and the export still gives its answer.
  if (GetEnvironmentVariableA("QEX_IIS7_CALLS", log, MAX_PATH) == 0) return;
  char module[MAX_PATH];
  GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), module, MAX_PATH);
  const char* file = strrchr(module, '\\');
  std::string line = std::string(file != nullptr ? file + 1 : module) + "|" + name;
  ((line += "|" + Arg(args)), ...);
  line += "\n";
  // Opening and closing for each call puts the line in the file before the export returns; "b"
  // keeps the line end a single byte.
  if (FILE* out = fopen(log, "ab")) {
    fwrite(line.data(), 1, line.size(), out);
    fclose(out);
  }
}

// lstrcpynA copies at most size - 1 characters and adds the terminator, so a size of 5 receives
// "Site" of "Site A". A null buffer or a size below 1 is left alone.
void Fill(const std::string& text, char* buffer, int32_t size) {
  if (buffer != nullptr && size > 0) lstrcpynA(buffer, text.c_str(), size);
}

}  // namespace

extern "C" {

// On 32-bit x86, WINAPI makes the called function remove its arguments from the stack, so the
// parameters must match the caller's declaration in number and size.
__declspec(dllexport) BOOL WINAPI
    CreateIISSite(const char* a, const char* b, const char* c, const char* d, const char* e,
                  const char* f, int32_t g, int32_t h, int32_t i, int32_t j, int32_t k, int32_t l,
                  int32_t m, int32_t n, int32_t o) {
  Record("CreateIISSite", a, b, c, d, e, f, g, h, i, j, k, l, m, n, o);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI GetIISSiteList(char* buffer, int32_t size) {
  Record("GetIISSiteList", size);
  Fill("Site A$NEWLINE$Site B", buffer, size);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI
    GetIISProperty(int32_t site, const char* path, const char* name, char* buffer, int32_t size) {
  Record("GetIISProperty", site, path, name, size);
  Fill("plain " + Arg(name), buffer, size);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI
    GetIISPropertyEx(int32_t site, const char* path, const char* name, char* buffer, int32_t size) {
  Record("GetIISPropertyEx", site, path, name, size);
  // The prefix tells a test which export answered: "ex " here, "plain " from GetIISProperty.
  Fill("ex " + Arg(name), buffer, size);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI
    SetIISProperty(int32_t site, const char* path, const char* name, const char* value) {
  Record("SetIISProperty", site, path, name, value);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI
    SetIISPropertyEx(int32_t site, const char* path, const char* name, const char* value) {
  Record("SetIISPropertyEx", site, path, name, value);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI
    CreateIISSiteFolder(const char* a, int32_t b, const char* c, int32_t d, int32_t e, int32_t f,
                        int32_t g, int32_t h, int32_t i, int32_t j, int32_t k, int32_t l,
                        const char* m, const char* n, int32_t o, int32_t p, int32_t q,
                        const char* r, const char* s) {
  Record("CreateIISSiteFolder", a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI DeleteIISSiteFolder(int32_t site, const char* path) {
  Record("DeleteIISSiteFolder", site, path);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI GetIISAnonUser(char* buffer, int32_t size) {
  Record("GetIISAnonUser", size);
  if (buffer != nullptr && size > 0) memset(buffer, 'U', static_cast<size_t>(size));
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI GetIISSiteIndex(const char* name, int32_t* index) {
  // The index is an output and so is not logged; every name gets the same one.
  Record("GetIISSiteIndex", name);
  *index = 9;
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI DeleteIISSite(int32_t site) {
  Record("DeleteIISSite", site);
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI ControlIISSite(int32_t site, int32_t command) {
  Record("ControlIISSite", site, command);
  return TRUE;
}

}  // extern "C"
