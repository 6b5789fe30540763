# Shared by the driver scripts: repository root, installation, and which Wine builds can run here.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

run_setup() {
  if [ "$(id -u)" -eq 0 ]; then tools/setup; else sudo tools/setup; fi
}

# 32-bit Wine needs a kernel that runs 32-bit programs; some machines have that switched off.
# Where 32-bit programs start only through an emulator that binfmt_misc hands them to, the
# machine does not run them: the start is tried in an empty binfmt_misc of its own
# (tools/emulate-i386 native). QEX_WINE32=0 makes the drivers behave as on such a machine
# wherever they run. Sets and exports QEX_WINE32 (1 or 0; cmake/wine-run passes it on to the
# programs under test) and, with 0, WINE32_REASON.
decide_wine32() {
  WINE32_REASON=""
  if [ "${QEX_WINE32:-}" = 0 ]; then
    WINE32_REASON="QEX_WINE32=0 treats this machine as one that runs no 32-bit programs"
  elif tools/emulate-i386 native; then
    QEX_WINE32=1
  else
    QEX_WINE32=0
    WINE32_REASON="this kernel cannot run 32-bit programs, so 32-bit Wine cannot start"
  fi
  export QEX_WINE32
}

# Parallel jobs: CMAKE_BUILD_PARALLEL_LEVEL when set, else every core this process may use
# (`taskset` limits it). Exported, so the nested build of the host tools follows it too.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
jobs() { echo "$CMAKE_BUILD_PARALLEL_LEVEL"; }
