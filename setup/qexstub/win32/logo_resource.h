#pragma once

#include <windows.h>

#include <string>

namespace qex {

// Writes the program's logo, a PNG picture kept as the RCDATA resource "ANTIVB" of `module`
// (the running program when null), to `file_name`, replacing the file. False when the resource
// is missing or the file cannot be written.
bool WriteLogoResource(const std::string& file_name, HMODULE module = nullptr);

}  // namespace qex
