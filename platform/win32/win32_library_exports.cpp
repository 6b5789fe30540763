/*
 * Calls a library's export by name with arguments whose number and kinds are known only at run
 * time. CallExport loads the library, turns each argument into one machine word and picks the
 * caller built for that many words from a table. Memory the export writes to belongs to this code
 * and is moved into the answer, and the library is released on return.
 */
#include "platform/win32/win32_library_exports.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <utility>

#include "platform/win32/library_search.h"

namespace platform {
namespace {

// The most arguments an export of the IIS 7 libraries takes.
constexpr size_t kMaxExportArguments = 19;

using Word = uintptr_t;

// Calls `procedure` as a standard-call function of `Count` word arguments.
template <size_t... Index>
int32_t CallWithWords(FARPROC procedure, const Word* words, std::index_sequence<Index...>) {
  using Function = int32_t(WINAPI*)(decltype(Index, Word{})...);
  // Each index contributes one Word parameter, so three indices give a function of three words.
  // The count must be exact, because in 32-bit standard calls the called function removes its own
  // arguments from the stack.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(procedure))(words[Index]...);
}

template <size_t... Count>
constexpr auto WordCallers(std::index_sequence<Count...>) {
  using Caller = int32_t (*)(FARPROC, const Word*);
  return std::array<Caller, sizeof...(Count)>{[](FARPROC procedure, const Word* words) {
    return CallWithWords(procedure, words, std::make_index_sequence<Count>());
  }...};
}

// Entry n calls with n words; the extra one makes room for zero arguments, giving entries 0 to 19.
constexpr auto kWordCallers = WordCallers(std::make_index_sequence<kMaxExportArguments + 1>());

class LoadedExports {
 public:
  explicit LoadedExports(const std::string& path) : module_(LoadLibraryFromPath(path)) {}
  LoadedExports(const LoadedExports&) = delete;
  LoadedExports& operator=(const LoadedExports&) = delete;
  ~LoadedExports() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  bool Loaded() const { return module_ != nullptr; }
  // Call only once Loaded() has returned true.
  FARPROC Find(const std::string& name) const { return GetProcAddress(module_, name.c_str()); }

 private:
  HMODULE module_;
};

}  // namespace

std::optional<ExportAnswer> Win32LibraryExports::CallExport(
    const std::string& path, const std::string& name, const std::vector<ExportArgument>& arguments,
    std::string& error) {
  // Both the word array and the caller table end at this limit.
  if (arguments.size() > kMaxExportArguments) {
    error = "too many arguments for " + name;
    return std::nullopt;
  }
  const LoadedExports library(path);
  if (!library.Loaded()) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return std::nullopt;
  }
  const FARPROC procedure = library.Find(name);
  if (procedure == nullptr) {
    error = path + " has no export " + name;
    return std::nullopt;
  }
  // Buffers and cells stay where they are while the words point at them.
  std::vector<std::string> buffers;
  std::vector<int32_t> cells;
  // All storage is made before any address is taken, since a growing vector could move earlier
  // cells and short strings.
  for (const ExportArgument& argument : arguments) {
    if (const auto* buffer = std::get_if<ExportBuffer>(&argument)) {
      buffers.emplace_back(buffer->size, '\0');
    } else if (const auto* cell = std::get_if<ExportCell>(&argument)) {
      cells.push_back(cell->initial);
    }
  }
  std::array<Word, kMaxExportArguments> words{};
  // Each kind is counted on its own: for a text, a cell, a buffer and a cell, the words point to
  // the text, cells[0], buffers[0] and cells[1].
  size_t buffer_index = 0;
  size_t cell_index = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const ExportArgument& argument = arguments[i];
    if (const auto* number = std::get_if<int32_t>(&argument)) {
      // Widened with its sign, so -1 fills the whole word with ones on 64-bit too.
      words[i] = static_cast<Word>(static_cast<intptr_t>(*number));
    } else if (const auto* text = std::get_if<std::string>(&argument)) {
      // Points into the caller's own argument, which the export must only read.
      words[i] = reinterpret_cast<Word>(text->c_str());
    } else if (std::holds_alternative<ExportBuffer>(argument)) {
      words[i] = reinterpret_cast<Word>(buffers[buffer_index++].data());
    } else {
      words[i] = reinterpret_cast<Word>(&cells[cell_index++]);
    }
  }
  ExportAnswer answer;
  answer.result = kWordCallers[arguments.size()](procedure, words.data());
  // Moved only after the call has filled them. Each buffer keeps its full requested size and is
  // not cut at a terminating null.
  answer.buffers = std::move(buffers);
  answer.cells = std::move(cells);
  return answer;
}

}  // namespace platform
