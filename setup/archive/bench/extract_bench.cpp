// Measures extraction of a whole 7z archive by the library core against `7zz x -mmt1` on the
// same archive, both into a fresh folder:
//   qex_archive_extract_bench <archive.7z> [runs, default 3]
// A large LZMA2 archive for it, e.g.:
//   7zz a -m0=LZMA2 big.7z /usr/lib/x86_64-linux-gnu
// Prints the best run of each as MB/s of extracted data (10^6 bytes per second).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "setup/archive/archive_library_core.h"
#include "setup/archive/std_archive_host.h"

namespace {

namespace fs = std::filesystem;

uint64_t TreeBytes(const fs::path& root) {
  uint64_t bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

template <typename Run>
double BestSeconds(int runs, const fs::path& target, Run&& run) {
  double best = 0;
  for (int i = 0; i < runs; ++i) {
    fs::remove_all(target);
    fs::create_directories(target);
    const auto start = std::chrono::steady_clock::now();
    if (!run()) return -1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (i == 0 || took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <archive.7z> [runs]\n", argv[0]);
    return 2;
  }
  const std::string archive = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const fs::path target = fs::temp_directory_path() / "qex_extract_bench";

  qex::archive::StdArchiveHost host;
  qex::archive::ArchiveLibraryCore library(host);
  const double ours = BestSeconds(runs, target, [&] {
    return library.ExtractArchive(archive, target.string(), nullptr,
                                  platform::kArchiveModeReplaceSilently, "", {});
  });
  if (ours < 0) {
    std::fprintf(stderr, "extraction failed: error %d\n", library.GetLastArchiveError());
    return 1;
  }
  const uint64_t bytes = TreeBytes(target);
  const std::string command =
      "7zz x -mmt1 -y -bso0 -bsp0 '-o" + target.string() + "' '" + archive + "'";
  const double reference =
      BestSeconds(runs, target, [&] { return std::system(command.c_str()) == 0; });
  fs::remove_all(target);
  if (reference < 0) {
    std::fprintf(stderr, "7zz failed\n");
    return 1;
  }
  std::printf("%llu bytes extracted\n", static_cast<unsigned long long>(bytes));
  std::printf("qex:         %.3f s  %.1f MB/s\n", ours, bytes / ours / 1e6);
  std::printf("7zz -mmt1:   %.3f s  %.1f MB/s\n", reference, bytes / reference / 1e6);
  std::printf("ratio:       %.0f%%\n", 100 * reference / ours);
  return 0;
}
