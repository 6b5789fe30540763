#pragma once

// Runs ostrel.exe of this build with the project's module libraries, which lie beside the test
// programs, and reads and writes the files it works on.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace framework::testing {

inline std::filesystem::path ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}

// A module library of the project, quoted for a command line.
inline std::wstring ModuleArgument(const wchar_t* file_name) {
  return L"\"" + (ProgramFolder() / file_name).wstring() + L"\"";
}

inline std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string WithLineFeeds(std::string text) {
  std::erase(text, '\r');
  return text;
}

struct OstrelRun {
  DWORD exit_code = 0xFFFFFFFF;
  std::string output;  // the bytes it wrote to its standard output
  std::string errors;  // and to its standard error
};

// ostrel.exe of this build.
inline std::filesystem::path OstrelProgram() {
  return ProgramFolder().parent_path() / "framework" / "ostrel" / "ostrel.exe";
}

// Runs ostrel.exe with the arguments until it ends.
inline OstrelRun RunOstrel(const std::wstring& arguments) {
  const std::filesystem::path program = OstrelProgram();
  std::wstring command = L"\"" + program.wstring() + L"\" " + arguments;
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE output_read = nullptr;
  HANDLE output_write = nullptr;
  OstrelRun run;
  if (!CreatePipe(&output_read, &output_write, &inherited, 0)) {
    ADD_FAILURE() << "no pipe: " << GetLastError();
    return run;
  }
  SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
  // The standard error goes to a file of its own, read when the program has ended.
  wchar_t temporary_folder[MAX_PATH] = {};
  wchar_t errors_file[MAX_PATH] = {};
  HANDLE errors = INVALID_HANDLE_VALUE;
  if (GetTempPathW(MAX_PATH, temporary_folder) != 0 &&
      GetTempFileNameW(temporary_folder, L"ost", 0, errors_file) != 0) {
    errors = CreateFileW(errors_file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  }
  if (errors == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "no file for the standard error: " << GetLastError();
    CloseHandle(output_read);
    CloseHandle(output_write);
    return run;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output_write;
  startup.hStdError = errors;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(output_write);
  CloseHandle(errors);
  if (!started) {
    ADD_FAILURE() << "ostrel.exe did not start: " << GetLastError();
    CloseHandle(output_read);
    DeleteFileW(errors_file);
    return run;
  }
  // The pipe ends when the program and whatever inherited its end are gone.
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(output_read, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    run.output.append(buffer, read);
  }
  CloseHandle(output_read);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.errors = ReadBytes(errors_file).value_or("");
  DeleteFileW(errors_file);
  return run;
}

}  // namespace framework::testing
