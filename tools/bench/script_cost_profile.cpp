// What a statement of a long script costs in the setup program's start-up, phase by phase,
// against the fakes: a setup of N simple statements (Set Variable, If, End, each with values of
// its own) against one of three.
//
//   qex_script_cost_profile [statements, default 120000] [runs, default 5]
//
// Phases: reading the script text into its lists; reading and validating it; the whole silent
// start-up of a packed program (reading, validation, the prologue, the statements, freeing; the
// archive is not extracted). Prints for each phase the median milliseconds of both setups, the
// difference per statement in microseconds and the memory allocations per statement. Run it
// natively under `valgrind --tool=callgrind` to see where the time goes, or the win64 build
// under Wine (`cmake/wine-run`) to weigh the C runtime there.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/dialogs/host/testing/fake_dialog_display.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/qexstub/product_hosts.h"
#include "setup/qexstub/testing/no_startup_ui.h"
#include "setup/run/executor.h"
#include "setup/run/testing/setup_run_fixture.h"
#include "setup/script/compile_script.h"
#include "setup/script/script_reader.h"
#include "setup/script/testing/pe_image.h"
#include "setup/startup/stub_main.h"
#include "tools/packer/setup_source.h"

namespace {

std::atomic<uint64_t> allocations{0};

}  // namespace

// Counts the allocations; the runtime's own operator delete frees with free().
[[gnu::noinline]] void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

namespace {

std::string Source(int statements) {
  std::string text =
      "[product]\ncode = {11111111-2222-3333-4444-555555555555}\ntitle = Benchmark Setup\n"
      "package code = {AAAAAAAA-2222-3333-4444-555555555555}\nversion = 1.0\n"
      "language = English\n\n[statements]\n";
  for (int i = 0; i < statements / 3; ++i) {
    const std::string n = std::to_string(i);
    text += "Set Variable\n  |X\n  |" + n + "\nIf\n  |X\n  |0\n  |" + n + "\n  |\nEnd\n";
  }
  return text + "Terminate with Exit Code\n  |4\n";
}

// The start-up's host with the product's script host; the archive is not extracted.
class ProfileStubHost : public qex::StubHost {
 public:
  ProfileStubHost(qex::RunContext& ctx, qex::StartupUi& ui, qex::DialogRuntime& dialogs)
      : ctx_(ctx),
        statements_(qex::BuiltInStatements()),
        script_host_(ctx, ui, dialogs, statements_),
        dialogs_(dialogs) {}
  bool ExtractArchive(const std::string&, const std::string&, std::string&) override {
    return true;
  }
  void InitDialogs(const std::string& folder) override { dialogs_.InitDialogs(folder); }
  void LoadDialog(const std::string& key, const std::string& file) override {
    dialogs_.LoadDialog(key, file);
  }
  void RunScript(const std::string& msi_path) override {
    qex::RunScript(ctx_, script_host_, statements_, msi_path);
  }

 private:
  qex::RunContext& ctx_;
  qex::StatementCatalogue statements_;
  qex::ProductScriptHost script_host_;
  qex::DialogRuntime& dialogs_;
};

struct Measure {
  double ms = 0;
  uint64_t allocations = 0;
};

// Times `phase` and counts its allocations; what the phase makes it frees itself (freeing is part
// of the cost).
Measure Time(const std::function<void()>& phase) {
  const uint64_t before = allocations.load();
  const auto start = std::chrono::steady_clock::now();
  phase();
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          allocations.load() - before};
}

Measure Read(const std::string& script) {
  return Time([&] { qex::ReadCompiledScript(script); });
}

Measure Validate(const std::string& script) {
  platform::FakePlatform fake;
  qex::RunContext ctx(fake.Seams());
  const qex::StatementCatalogue statements = qex::BuiltInStatements();
  return Time([&] {
    ctx.Script = qex::ReadCompiledScript(script);
    std::string message;
    if (qex::CompileScript(ctx, statements, message) != qex::kScriptCompiled) {
      std::fprintf(stderr, "script rejected: %s\n", message.c_str());
      std::exit(1);
    }
    ctx.Script = qex::CompiledScript();
  });
}

Measure StartUp(const std::string& program) {
  qex::SetupRunFixture machine;
  machine.fake.file_system.files["C:\\Setup\\setup.exe"] = program;
  machine.fake.file_system.files["C:\\Setup\\setup.res"] = "7z";
  machine.fake.processes.command_line = "\"C:\\Setup\\setup.exe\" /s";
  machine.ctx.SupportFolder.clear();
  qex::NoUi ui;
  qex::FakeDialogDisplay display;
  qex::DialogRuntime dialogs(machine.ctx, display);
  ProfileStubHost host(machine.ctx, ui, dialogs);
  return Time([&] {
    if (qex::StubMain(machine.ctx, ui, host) != 4) {
      std::fprintf(stderr, "the setup did not end with its exit code 4\n");
      std::exit(1);
    }
  });
}

Measure Median(std::vector<Measure> measures) {
  std::sort(measures.begin(), measures.end(),
            [](const Measure& a, const Measure& b) { return a.ms < b.ms; });
  return measures[measures.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int statements = argc > 1 ? std::atoi(argv[1]) / 3 * 3 : 120000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (statements <= 3 || runs < 1) {
    std::fprintf(stderr, "usage: %s [statements > 3] [runs]\n", argv[0]);
    return 2;
  }
  const int sizes[] = {3, statements};
  std::string scripts[2];
  std::string programs[2];
  std::string image = qex::PeHeaders({{0x200, 0x200}});
  image.resize(0x400, '\0');
  for (int k = 0; k < 2; ++k) {
    scripts[k] = qex::packer::PackSetupSource(Source(sizes[k]), "bench.qxs");
    programs[k] = image + scripts[k];
  }
  struct Phase {
    const char* name;
    std::function<Measure(int)> run;
  } phases[] = {
      {"reading the script", [&](int k) { return Read(scripts[k]); }},
      {"reading and validating", [&](int k) { return Validate(scripts[k]); }},
      {"whole silent start-up", [&](int k) { return StartUp(programs[k]); }},
  };
  std::printf("%d statements against 3, median of %d runs:\n", statements, runs);
  std::printf("  %-24s %10s %10s %12s %12s\n", "", "3, ms", "N, ms", "us a stmt", "allocs a stmt");
  for (const Phase& phase : phases) {
    std::vector<Measure> measured[2];
    // One run of each first warms the caches.
    for (int run = 0; run <= runs; ++run) {
      for (int k = 0; k < 2; ++k) {
        const Measure m = phase.run(k);
        if (run > 0) measured[k].push_back(m);
      }
    }
    const Measure small = Median(measured[0]);
    const Measure large = Median(measured[1]);
    const double more = statements - 3;
    std::printf(
        "  %-24s %10.2f %10.2f %12.3f %12.2f\n", phase.name, small.ms, large.ms,
        (large.ms - small.ms) * 1000 / more,
        (static_cast<double>(large.allocations) - static_cast<double>(small.allocations)) / more);
  }
  return 0;
}
