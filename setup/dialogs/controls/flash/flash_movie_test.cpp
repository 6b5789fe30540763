/*
 * Tests LoadFlashMovie against a scripted player and a fake platform. The player records the calls
 * made on it, so the cases check their exact order as well as the result, while the fake COM
 * servers count the registrations. No real control or library is involved.
 */
#include "setup/dialogs/controls/flash/flash_movie.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

// The shipped library lies outside the system folder; RegisterFlashOcx puts it at the installed
// path and registers it there.
constexpr char kMovieTestShipped[] = "C:\\support\\flash.ocx";
constexpr char kMovieTestInstalled[] = "C:\\WINDOWS\\system32\\flash.ocx";
constexpr char kMovieTestPath[] = "C:\\support\\movie.swf";
// A stored movie whose frame is 550 x 400 pixels (15-bit fields, Xmax 11000, Ymax 8000 twips).
constexpr char kMovie550x400[] =
    "FWS\x0A\x40\x00\x00\x00\x78\x00\x05\x5F\x00\x00\x0F\xA0\x00\x0C\x00\x01\x00";

// Records what is asked of the control; creation and the loaded percentage follow a script.
class ScriptedFlashPlayer : public FlashPlayer {
 public:
  // Takes the next scripted answer. Once the script has run out creation fails, so a case must
  // list a true for each control it expects.
  bool Create() override {
    const bool created = creatable.empty() ? false : creatable.front();
    if (!creatable.empty()) creatable.pop_front();
    calls.push_back(created ? "create" : "create failed");
    return created;
  }
  void SetMovie(const std::string& path) override { calls.push_back("movie " + path); }
  // An empty script means wholly loaded, which lets most cases leave `percents` out. The call
  // itself is not recorded.
  int PercentLoaded() override {
    const int percent = percents.empty() ? 100 : percents.front();
    if (!percents.empty()) percents.pop_front();
    return percent;
  }
  void Place(int left, int top, int width, int height) override {
    calls.push_back("place " + std::to_string(left) + "," + std::to_string(top) + " " +
                    std::to_string(width) + "x" + std::to_string(height));
  }
  void SetLoop(bool loop) override { calls.push_back(loop ? "loop on" : "loop off"); }
  void Click() override { calls.push_back("click"); }
  void Play() override { calls.push_back("play"); }
  void Stop() override { calls.push_back("stop"); }
  void Free() override { calls.push_back("free"); }

  std::deque<bool> creatable;
  std::deque<int> percents;
  std::vector<std::string> calls;
};

// Each case scripts the creations and percentages, says whether the library can be registered, and
// lists the calls expected on the player. `registrations` counts attempts, including those that
// fail.
TEST(FlashMovieTest, LoadsThroughRegistrationRetriesAndPlacesTheControl) {
  struct Case {
    const char* name;
    std::deque<bool> creatable;
    std::deque<int> percents;
    bool shipped_registers;
    FlashFrameOptions options;
    bool loaded;
    std::vector<std::string> calls;
    size_t registrations;
  };
  const std::string movie = std::string("movie ") + kMovieTestPath;
  // In field order: register automatically, no AutoSize, AutoScale on, no loop, and a client area
  // of 300 x 200. The other options each start from this one.
  const FlashFrameOptions plain{kMovieTestShipped, true, false, true, false, 300, 200};
  FlashFrameOptions kept_size = plain;
  kept_size.auto_scale = false;
  FlashFrameOptions sized = plain;
  sized.auto_size = true;
  sized.loop = true;
  FlashFrameOptions unregistrable = plain;
  unregistrable.auto_register = false;
  const Case cases[] = {
      {"created at once fills the frame",
       {true},
       {},
       false,
       plain,
       true,
       {"create", movie, "place 0,0 300x200", "loop off", "click"},
       0},
      {"registered after the first creation fails",
       {false, true},
       {},
       true,
       plain,
       true,
       {"create failed", "create", movie, "place 0,0 300x200", "loop off", "click"},
       1},
      {"no second creation when the registration fails",
       {false, true},
       {},
       false,
       plain,
       false,
       {"create failed"},
       1},
      {"nothing registered without AutoRegisterFlash",
       {false, true},
       {},
       true,
       unregistrable,
       false,
       {"create failed"},
       0},
      {"a partly loaded movie is tried once more",
       {true, true},
       {50, 100},
       true,
       plain,
       true,
       {"create", movie, "free", "create", movie, "place 0,0 300x200", "loop off", "click"},
       1},
      {"a movie still partly loaded leaves no control",
       {true, true},
       {50, 99},
       true,
       plain,
       false,
       {"create", movie, "free", "create", movie, "free"},
       1},
      {"without AutoScale the movie's own size less two",
       {true},
       {},
       false,
       kept_size,
       true,
       {"create", movie, "place 0,0 548x398", "loop off", "click"},
       0},
      {"AutoSize takes the movie's size",
       {true},
       {},
       false,
       sized,
       true,
       {"create", movie, "place 0,0 550x400", "loop on", "click"},
       0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    platform::FakePlatform fake;
    RunContext ctx{fake.Seams()};
    fake.file_system.folders.insert("C:\\support");
    fake.file_system.folders.insert("C:\\WINDOWS\\system32");
    // The length is given because the movie contains zero bytes, at which a plain C string would
    // end; the 1 taken off is the literal's own terminating null.
    fake.file_system.files[kMovieTestPath] = std::string(kMovie550x400, sizeof(kMovie550x400) - 1);
    // The installed library is as new as the shipped one: only a failure registers it.
    fake.file_system.files[kMovieTestShipped] = "shipped library";
    // Both libraries have version 10.0, with the major number in the upper 16 bits. Equal is not
    // newer, so ShippedFlashIsNewer gives false and the installed file is kept.
    fake.system_info.file_versions[kMovieTestShipped] = {0x000A0000, 0};
    fake.file_system.files[kMovieTestInstalled] = "installed library";
    fake.system_info.file_versions[kMovieTestInstalled] = {0x000A0000, 0};
    // Keyed by the installed path, since that is the file RegisterFlashOcx registers, never the
    // shipped one.
    if (test.shipped_registers) fake.com_servers.registrable.insert(kMovieTestInstalled);
    ScriptedFlashPlayer player;
    player.creatable = test.creatable;
    player.percents = test.percents;
    const FlashMovieResult result = LoadFlashMovie(ctx, player, test.options, kMovieTestPath);
    EXPECT_EQ(result.loaded, test.loaded);
    EXPECT_EQ(player.calls, test.calls);
    EXPECT_EQ(fake.com_servers.server_calls.size(), test.registrations);
    // Only the AutoSize case reports a size for the frame; it loads, and its movie has a readable
    // rectangle.
    EXPECT_EQ(result.client_size.has_value(), test.options.auto_size);
    if (result.client_size) {
      EXPECT_EQ(*result.client_size, (std::pair<int, int>{550, 400}));
    }
  }
}

// The system folder holds version 10.0 under another name, flash10.ocx, while version 9.0 is
// shipped. The search by pattern has to find it, or the shipped library would count as newer and
// be installed.
TEST(FlashMovieTest, NewerInstalledControlIsNeitherReplacedNorRegistered) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  fake.file_system.folders.insert("C:\\support");
  fake.file_system.folders.insert("C:\\WINDOWS\\system32");
  fake.file_system.files[kMovieTestShipped] = "shipped library";
  fake.system_info.file_versions[kMovieTestShipped] = {0x00090000, 0};
  fake.file_system.files["C:\\WINDOWS\\system32\\flash10.ocx"] = "newer library";
  fake.system_info.file_versions["C:\\WINDOWS\\system32\\flash10.ocx"] = {0x000A0000, 0};
  ScriptedFlashPlayer player;
  player.creatable = {true};
  // The remaining options keep their defaults, so registering is allowed and its absence comes
  // from the version check alone. No movie file exists here; the player's default of 100 percent
  // is enough for `loaded`.
  EXPECT_TRUE(LoadFlashMovie(ctx, player, {kMovieTestShipped}, kMovieTestPath).loaded);
  // A registration would have copied the shipped library to flash.ocx first, so the missing file
  // shows that none was begun.
  EXPECT_FALSE(fake.file_system.files.contains(kMovieTestInstalled));
  EXPECT_TRUE(fake.com_servers.server_calls.empty());
}

}  // namespace
}  // namespace qex
