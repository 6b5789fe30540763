/*
 * Carries the files of one folder over to another by copy or by move, with ANSI or with wide
 * names, and keeps single installer files. Both transfers list the source, rebuild each relative
 * path below the target, make the folder there and then place the file, all changes going through
 * WriteThrough. The first failure ends the loop: files already placed stay where they are, and the
 * source folder is removed only when a move got through the whole list.
 */
#include "setup/media/transfer_folder_files.h"

#include "platform/locale.h"
#include "setup/debug_log/debug_log.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"
#include "setup/text/path_texts.h"

namespace qex {
bool TransferFolderFiles(platform::FileSystem& fs, DebugLog& log, const std::string& source,
                         const std::string& target, bool move, const WriteGate& write) {
  const std::string from_root = AddBackslash(source);
  const std::string to_root = AddBackslash(target);
  // A tree with names outside the ANSI code page is not touched here: the wide transfer takes it
  // whole.
  if (!AnsiSearchReachesAll(fs, from_root)) {
    WriteThrough(
        write, [&] { log.Write("Media: " + source + " holds names outside the ANSI code page"); });
    return false;
  }
  for (const std::string& file : ListFiles(fs, from_root + "*", true)) {
    // The listed paths begin with from_root, so cutting its length leaves the relative part: with
    // "C:\Src\" (7 characters), "C:\Src\sub\a.txt" gives "sub\a.txt", which goes below to_root.
    const std::string to = to_root + file.substr(from_root.size());
    bool done = false;
    const bool made = WriteThrough(write, [&] {
      ForceDirectoriesAnsi(fs, ExtractFilePath(to));
      if (move) {
        // A plain Windows move does not replace an existing file, and a read-only file cannot be
        // deleted, hence normal attributes first, then the removal.
        if (fs.Attributes(to)) {
          fs.SetAttributes(to, platform::kFileAttributeNormal);
          fs.RemoveFile(to);
        }
        // Zero means success here, while the copy below reports success as true.
        done = fs.MoveFilePlain(file, to) == 0;
      } else {
        done = fs.CopyFileReplacing(file, to);
      }
      if (!done) {
        log.Write("Media: " + file + " cannot be " + (move ? "moved" : "copied") + " to " + to);
      }
    });
    if (!made || !done) return false;
  }
  return !move || WriteThrough(write, [&] { DeleteFolderTree(fs, from_root); });
}

namespace {

std::u16string WithBackslash(const std::u16string& path) {
  return !path.empty() && path.back() == u'\\' ? path : path + u'\\';
}

// Gives "C:\Dst" for "C:\Dst\a.txt" and an empty text when there is no backslash.
std::u16string WideFolderOf(const std::u16string& path) {
  const size_t cut = path.find_last_of(u'\\');
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
}

// Removes what is left below `root` (with its trailing "\") and the folder itself.
void RemoveTreeWide(platform::FileSystem& fs, const std::u16string& root) {
  for (const std::u16string& file : ListFilesWide(fs, root)) fs.RemoveFileWide(root + file);
  for (const std::u16string& folder : ListSubfoldersWide(fs, root)) {
    fs.RemoveFolderWide(root + folder);
  }
  // The root ends in a backslash, so WideFolderOf just strips it: "C:\Src\" becomes "C:\Src".
  fs.RemoveFolderWide(WideFolderOf(root));
}

}  // namespace

bool TransferFolderFilesW(const platform::Platform& seams, DebugLog& log, const std::string& source,
                          const std::string& target, bool move, const WriteGate& write) {
  platform::Locale& locale = *seams.locale;
  // The UTF-16 arguments select the other overload, which does the work.
  return TransferFolderFilesW(seams, log, locale.AnsiToUtf16(source), locale.AnsiToUtf16(target),
                              move, write);
}

bool TransferFolderFilesW(const platform::Platform& seams, DebugLog& log,
                          const std::u16string& source, const std::u16string& target, bool move,
                          const WriteGate& write) {
  platform::FileSystem& fs = *seams.file_system;
  platform::Locale& locale = *seams.locale;
  const std::u16string from_root = WithBackslash(source);
  const std::u16string to_root = WithBackslash(target);
  // These names are already relative to from_root, unlike those of the ANSI listing, so nothing is
  // cut off.
  for (const std::u16string& relative : ListFilesWide(fs, from_root)) {
    const std::u16string from = from_root + relative;
    const std::u16string to = to_root + relative;
    bool done = false;
    const bool made = WriteThrough(write, [&] {
      fs.CreateFolderTreeWide(WideFolderOf(to));
      if (move) {
        if (fs.AttributesWide(to)) {
          fs.SetAttributesWide(to, platform::kFileAttributeNormal);
          fs.RemoveFileWide(to);
        }
        done = fs.MoveFileWide(from, to);
      } else {
        done = fs.CopyFileWide(from, to);
      }
      if (!done) {
        // The log takes ANSI text; the conversion affects this line alone, not the names the
        // transfer uses.
        log.Write("Media: " + locale.Utf16ToAnsi(from) + " cannot be " +
                  (move ? "moved" : "copied") + " to " + locale.Utf16ToAnsi(to));
      }
    });
    if (!made || !done) return false;
  }
  return !move || WriteThrough(write, [&] { RemoveTreeWide(fs, from_root); });
}

void CacheInstallerFile(platform::FileSystem& fs, DebugLog& log, const std::string& source,
                        const std::string& target, bool compress) {
  if (ExtractFileDrive(target).empty()) return;
  // Equal sizes count as already kept, without comparing contents. A source of 500 bytes and no
  // target compare as 500 and 0, so the copy is made; two missing files compare as 0 and 0 and
  // nothing happens.
  if (fs.FileSize(source).value_or(0) == fs.FileSize(target).value_or(0)) return;
  const std::string folder = ExtractFilePath(target);
  ForceDirectoriesAnsi(fs, folder);
  // Set before the copy, because a file newly created in an NTFS folder takes over the folder's
  // compression state.
  SetNtfsCompression(fs, folder, compress);
  if (!fs.CopyFileReplacing(source, target)) {
    log.Write("Media: " + source + " cannot be kept as " + target);
  }
}

}  // namespace qex
