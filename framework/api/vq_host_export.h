#pragma once

// The export through which module libraries reach the program's API object: the program
// (ostrel and the Windows tests) links vq_host_export.cpp, a module calls ConnectToHost.
namespace framework {

inline constexpr char kVqHostApiExport[] = "VqHostAPI";

}  // namespace framework
