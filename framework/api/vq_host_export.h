#pragma once

// The export through which module libraries reach the program's API object: the program
// (ostrel and the Windows tests) links vq_host_export.cpp, a module calls ConnectToHost.
namespace framework {

inline constexpr char kVqHostApiExport[] = "VqHostAPI";
// A module library calls it (through ReportFailureToHost) when its work failed: "Initialize"
// returns nothing, so the program learns of the failure only so.
inline constexpr char kVqHostFailureExport[] = "VqHostModuleFailed";

}  // namespace framework
