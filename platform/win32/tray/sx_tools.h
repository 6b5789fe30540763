#pragma once

namespace platform {

// Windows version tests of the tray component.
// The platform is the NT family.
bool IsWinNT();
// NT and exactly that version, or with `or_later` also any later one.
bool IsNTVersion(int major, int minor, bool or_later);
// Windows XP (or later).
bool IsWinXP(bool or_later);

}  // namespace platform
