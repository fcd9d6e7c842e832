// Parts of voltaro-server that decide on their own: the merge of a pass's changes with a
// device's, which event notifies under which setting, and the seal of the car cloud's secrets.
#include <gtest/gtest.h>

#include <tuple>

#include "server/notifier.h"
#include "server/profile_merge.h"
#include "server/secret_sealer.h"

namespace voltaro::server {
namespace {

// A profile as far as the merge cares: a setting, the external requests and the log.
Json car(int limit, bool start, bool stop, std::vector<std::string> log) {
  // Only the limit, the two extern flags and the log vary between cases; zyklus is 20 in every
  // profile, so the two sides never differ on it.
  return Json{{"config", {{"limit", limit}, {"zyklus", 20}}},
              {"extern", {{"start", start}, {"stop", stop}}},
              {"log", log}};
}

// mergeChanges is a three-way merge against the common base. Per the case names, theirs is the
// stored profile a device changed and ours is the pass's result; each value changed on only one
// side comes from that side.
TEST(ProfileMergeTest, EachSideKeepsWhatOnlyItChanged) {
  const Json base = car(80, true, false, {"a"});
  // Second case: the device raised the limit from 80 to 90, while the pass cleared start and put
  // "b" before "a" in the log. Neither touched the other's values, so the merge is limit 90 with
  // start false and log b,a. In the last case both sides changed the limit (90 against 85), and
  // theirs, 90, wins.
  const struct {
    const char* what;
    Json theirs;
    Json ours;
    Json merged;
  } cases[] = {
      {"only the pass changed", base, car(80, false, false, {"b", "a"}),
       car(80, false, false, {"b", "a"})},
      {"a device changed the limit while the pass took the start request",
       car(90, true, false, {"a"}), car(80, false, false, {"b", "a"}),
       car(90, false, false, {"b", "a"})},
      {"a stop came in while the pass took the start", car(80, true, true, {"a"}),
       car(80, false, false, {"a"}), car(80, false, true, {"a"})},
      {"both changed one value: the device's word wins", car(90, true, false, {"a"}),
       car(85, true, false, {"a"}), car(90, true, false, {"a"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mergeChanges(base, c.theirs, c.ours), c.merged) << c.what;
  }
}

TEST(NotifierTest, EachEventIsWantedUnderItsOwnSettingOnly) {
  // Settings and events are paired by index: setting s must enable event s and no other. Both
  // arrays must therefore keep the same order and length.
  bool BenachrichtigungConfig::*const settings[] = {
      &BenachrichtigungConfig::benachrichtigeBeiAkkuVoll,
      &BenachrichtigungConfig::benachrichtigeBeiBewegung,
      &BenachrichtigungConfig::benachrichtigungKlimaStart,
      &BenachrichtigungConfig::benachrichtigungLadenStart,
      &BenachrichtigungConfig::benachrichtigungSendeKlimaStart,
      &BenachrichtigungConfig::benachrichtigungKlimaFehler,
      &BenachrichtigungConfig::benachrichtigungSendeLadenStart,
  };
  const CarEvent events[] = {CarEvent::ChargeLimitReached, CarEvent::Moved,
                             CarEvent::ClimateRunning,     CarEvent::ChargingStarted,
                             CarEvent::ClimateStartSent,   CarEvent::ClimateStartFailed,
                             CarEvent::ChargeCommandSent};
  for (size_t s = 0; s < std::size(settings); ++s) {
    // A fresh config per setting turns on one flag at a time; the expectation s == e holds only if
    // create() leaves every other flag off.
    BenachrichtigungConfig config = BenachrichtigungConfig::create();
    config.*settings[s] = true;
    for (size_t e = 0; e < std::size(events); ++e) {
      EXPECT_EQ(notificationWanted(events[e], config), s == e)
          << "setting " << s << ", event " << eventName(events[e]);
    }
  }
}

// carEvents compares the profile before a pass with the one after it and reports events from
// changed readings and new log entries.
TEST(NotifierTest, APassYieldsTheEventsItsReadingsAndLogShow) {
  AutoProfile before = AutoProfile::create();
  before.config.ladebegrenzung = 80;
  before.autoInfos.batteryStatus.batteryLevel = 78;
  before.autoInfos.cockpit.totalMileage = 1200;
  before.logging.verbindungen = {"01.05 07:00 Log beginnt"};

  // A new log entry that names no command result, with no reading changed, yields no event.
  AutoProfile quiet = before;
  quiet.logging.insertElement("Hole Daten");
  EXPECT_TRUE(carEvents(before, quiet).empty());

  // The battery reaching the 80 limit, mileage going from 1200 to 1212, climate on, charging on
  // and three command log entries yield all seven events. They come in the same order as the
  // events array above; a charge stop entry also counts as ChargeCommandSent.
  AutoProfile busy = before;
  busy.autoInfos.batteryStatus.batteryLevel = 80;
  busy.autoInfos.cockpit.totalMileage = 1212;
  busy.autoInfos.hvacStatus.hvacStatus = "on";
  busy.ladeKlimaKonfig.charging = true;
  busy.logging.insertElement("Klima Start OK");
  busy.logging.insertElement("Klima Start Fehler");
  busy.logging.insertElement("Laden stop OK 1 1.0");
  EXPECT_EQ(carEvents(before, busy),
            (std::vector<CarEvent>{CarEvent::ChargeLimitReached, CarEvent::Moved,
                                   CarEvent::ClimateRunning, CarEvent::ChargingStarted,
                                   CarEvent::ClimateStartSent, CarEvent::ClimateStartFailed,
                                   CarEvent::ChargeCommandSent}));
  // notificationFor builds the text from the profile after the pass.
  EXPECT_EQ(notificationFor("owner", busy, CarEvent::ChargeLimitReached).text,
            "Ladegrenze erreicht: 80 %");
}

TEST(SecretSealerTest, ASealOpensOnlyWithItsKeyAndContext) {
  // The sealer gets a 32-byte key. The context string ties a sealed value to one owner, car and
  // field, and must be given again to open it.
  const SecretSealer sealer(std::string(32, 'a'));
  const std::string sealed = sealer.seal("Sehr-Geheim", "owner\nVIN\ndaciaPasswort");
  EXPECT_TRUE(SecretSealer::isSealed(sealed));
  EXPECT_EQ(sealed.find("Sehr-Geheim"), std::string::npos);
  // Sealing the same text twice gives different results, so each seal carries its own nonce.
  EXPECT_NE(sealed, sealer.seal("Sehr-Geheim", "owner\nVIN\ndaciaPasswort")) << "fresh nonce";
  EXPECT_EQ(sealer.open(sealed, "owner\nVIN\ndaciaPasswort"), "Sehr-Geheim");

  std::string altered = sealed;
  // One character near the end is changed, to B or to A, whichever differs from the current one,
  // so the seal really is altered.
  altered[altered.size() - 3] = altered[altered.size() - 3] == 'A' ? 'B' : 'A';
  const std::tuple<const char*, std::string, std::string> refused[] = {
      {"another car", sealed, "owner\nOTHER\ndaciaPasswort"},
      {"another field", sealed, "owner\nVIN\nid_token"},
      {"altered", altered, "owner\nVIN\ndaciaPasswort"},
      {"clear text", "Sehr-Geheim", "owner\nVIN\ndaciaPasswort"},
  };
  // open returns nullopt rather than throwing for a wrong context, an altered seal and text that
  // was never sealed.
  for (const auto& [what, text, context] : refused) {
    EXPECT_EQ(sealer.open(text, context), std::nullopt) << what;
  }
  // The same seal and context with another key must not open either.
  const SecretSealer otherKey(std::string(32, 'b'));
  EXPECT_EQ(otherKey.open(sealed, "owner\nVIN\ndaciaPasswort"), std::nullopt);
}

}  // namespace
}  // namespace voltaro::server
