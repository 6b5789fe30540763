# Shared by the driver scripts: repository root, installation, and which Wine builds can run here.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

run_setup() {
  if [ "$(id -u)" -eq 0 ]; then tools/setup; else sudo tools/setup; fi
}

# 32-bit Wine needs a kernel that runs 32-bit programs; some machines have that switched off.
can_run_32bit_wine() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

jobs() { nproc; }
