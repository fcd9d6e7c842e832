#include "core/globals.h"

#include <gtest/gtest.h>

namespace voltaro {
namespace {

TEST(Globals, ShownCarIsSharedNotCopiedAndResetClearsEverything) {
  resetGlobals();
  EXPECT_THROW(logging(), std::logic_error);

  auto profile = AutoProfile::createShared();
  globals().autoProfiles.push_back(profile);
  globals().anzeigeAutoProfile = profile;
  globals().client = Programmart::Client;

  // A form editing the shown car edits the object the minute cycle works on.
  ladeKlimaKonfig().klimaSofortStarten = true;
  EXPECT_TRUE(globals().autoProfiles.front()->ladeKlimaKonfig.klimaSofortStarten);

  resetGlobals();
  EXPECT_TRUE(globals().autoProfiles.empty());
  EXPECT_FALSE(globals().anzeigeAutoProfile);
  EXPECT_FALSE(globals().client.has_value());
}

}  // namespace
}  // namespace voltaro
