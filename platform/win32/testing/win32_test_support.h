#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A fresh folder below the temporary folder for one test, removed with everything in it
// (links are removed, not followed) when the test ends.
class TempFolder {
 public:
  explicit TempFolder(const char* name);
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  // The folder with its trailing backslash.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Deletes a folder (with or without its trailing "\") with everything in it, also names outside
// the ANSI code page; links below it are removed, not followed.
void RemoveFolderTree(const std::string& folder);

// An existing folder (not a file).
bool IsFolder(const std::string& path);

// Creates the file with the given bytes; false when that fails.
bool WriteTestFile(const std::string& path, const std::string& bytes = "x");

// The bytes of a file; nullopt when it cannot be read.
std::optional<std::string> ReadTestFile(const std::string& path);

// The same for fixtures a test cannot go on without: std::runtime_error, naming the file, when
// it cannot be read or written.
std::string ReadFixtureFile(const std::string& path);
void WriteFixtureFile(const std::string& path, const std::string& bytes);

// The names in a folder (given with its trailing "\"), "." and ".." left out, in the order the
// system finds them.
std::vector<std::string> FolderNames(const std::string& folder);

// The lines of a UTF-16 text file whose lines end with CR LF, each character's low byte (a
// setup's debug log); nullopt when it cannot be read.
std::optional<std::vector<std::string>> Utf16TextLines(const std::string& path);

// Makes `link` (a new folder path) a junction to the folder `target`; false when the file
// system cannot.
bool CreateFolderJunction(const std::string& link, const std::string& target);

// False when the test driver says this machine runs no 32-bit programs (QEX_WINE32=0 in the
// environment); a Windows system made there lacks what only its 32-bit part sets up.
bool MachineRuns32BitPrograms();

// The machine field of a PE file's header (0x14C i386, 0x8664 AMD64); 0 when unreadable.
unsigned PeMachine(const std::string& path);

// A 16 x 16 picture of the module's bitmap resources as the own balloon window shows it: its
// pixels, row by row from the top, with the balloon's colour where the picture takes its
// bottom-left pixel's colour as transparent; empty when the module lacks it.
std::vector<COLORREF> BalloonPictureAsShown(HMODULE module, const char* name);

// The pixels of an icon's colour image (32 bits each, row by row); empty for no icon.
std::vector<uint32_t> IconPixels(HICON icon);

// How many icons a program file (an ANSI path) carries and the pixels of its first one in the large
// size (empty without icons), as the shell reads them from the file.
struct FileIcons {
  unsigned count = 0;
  std::vector<uint32_t> first;
};
FileIcons IconsOfFile(const std::string& file);

// The system's generic program icon, which a program without an icon of its own shows.
std::vector<uint32_t> SystemApplicationIconPixels();

}  // namespace platform
