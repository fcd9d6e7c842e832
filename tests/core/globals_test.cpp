#include "core/globals.h"

#include <gtest/gtest.h>

#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

TEST(Globals, ShownCarIsSharedNotCopiedAndANewCoreStartsFromNothing) {
  globals() = Globals{};
  EXPECT_THROW(logging(), std::logic_error);

  auto profile = AutoProfile::createShared();
  globals().autoProfiles.push_back(profile);
  globals().anzeigeAutoProfile = profile;
  globals().client = Programmart::Client;

  // A form editing the shown car edits the object the minute cycle works on.
  ladeKlimaKonfig().klimaSofortStarten = true;
  EXPECT_TRUE(globals().autoProfiles.front()->ladeKlimaKonfig.klimaSofortStarten);

  globals().lokaleDaten = std::make_shared<LokaleDaten>(LokaleDaten::create());
  const testing::TempDataDir dir;  // builds a core on the process's shared state
  EXPECT_TRUE(globals().autoProfiles.empty());
  EXPECT_FALSE(globals().anzeigeAutoProfile);
  EXPECT_FALSE(globals().lokaleDaten);
  EXPECT_EQ(globals().client, Programmart::Client);
  EXPECT_EQ(globals().dir, dir.root().string());
}

}  // namespace
}  // namespace voltaro
