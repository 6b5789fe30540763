#pragma once

#include <cstdint>

namespace qex {

// The progress weights of the native actions that weigh the same whatever their work: what the
// action adds to the progress when it is performed, and (declared with its statement in the
// statement catalogue) to the queue's total when it is queued.
inline constexpr int64_t kNativeWriteRegistryWeight = 512;
inline constexpr int64_t kNativeFileTypeWeight = 5120;
inline constexpr int64_t kNativeShortcutWeight = 10240;
inline constexpr int64_t kNativeCreateFolderWeight = 1024;
inline constexpr int64_t kNativeDeleteFilesWeight = 102400;
inline constexpr int64_t kNativeEditIniWeight = 10240;
inline constexpr int64_t kNativeSetEnvironmentWeight = 1024;
inline constexpr int64_t kNativeDataSourceWeight = 5120;
// Queued only: the service control reports no progress of its own when performed.
inline constexpr int64_t kNativeControlServiceWeight = 2097152;

}  // namespace qex
