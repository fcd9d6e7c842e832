/*
 * Tests SimpleDataBaseService, the layer that stores car profiles under root/db_car_data/<id> and
 * configuration under root/db_config/<name>_id. It encrypts secrets with a key kept at
 * root/.voltaro/encryption_key.dat and reports failures on the console or in a profile's log.
 * TempDataDir supplies the service, the core with its repository and state, and helpers for
 * reading and writing raw files. ConsoleCapture installs a Qt message handler that collects
 * console lines into a static list for the test to search. The tests cover encryption, a lost key,
 * id repair, skipping unreadable documents, permissions, compression scope, deletion, change
 * detection and error reporting.
 */
#include "core/storage/simple_database_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include "core/globals.h"
#include "core/support/block_on.h"
#include "core/support/clock.h"
#include "core/support/files.h"
#include "tests/support/temp_data_dir.h"

namespace voltaro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class SimpleDataBaseServiceTest : public ::testing::Test {
 protected:
  // The service is owned by dir. This accessor only forwards to it.
  SimpleDataBaseService& service() { return dir.database(); }

  // The secrets are distinctive strings, so any plaintext copy of them can be searched for in the
  // raw files.
  std::shared_ptr<AutoProfile> profile(const std::string& id) {
    auto p = AutoProfile::createShared();
    p->id = id;
    p->daciaAnmeldedaten.daciaPasswort = "Passwort-Klartext-42";
    p->daciaAnmeldedaten.id_token = "eyJ-Token-Klartext-99";
    return p;
  }
  fs::path carFolder(const std::string& id) const { return dir.root() / "db_car_data" / id; }

  testing::TempDataDir dir;
};

// Collects the store's console lines while a test runs.
class ConsoleCapture {
 public:
  // The lambda captures nothing, so it converts to the function pointer QtMessageHandler. That is
  // why the lines live in a static list. Only one capture should be alive at a time, since every
  // instance shares that list.
  ConsoleCapture() {
    lines().clear();
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { lines().push_back(m); });
  }
  // Restores the handler that was active before, so console output after the test is no longer
  // collected.
  ~ConsoleCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }

 private:
  QtMessageHandler previous_;
};

TEST_F(SimpleDataBaseServiceTest, SecretsAreEncryptedOnDiskAndClearInMemory) {
  auto p = profile("VF1TEST");
  blockOn(service().saveAutoProfile(p));
  auto config = ProxyServerGlobalConfig::create();
  config.dbPasswort = "Proxy-Klartext-7";
  blockOn(service().saveProxyServerGlobalConfig(config));

  // Saving encrypts copies. The live profile and config keep their plaintext values.
  EXPECT_EQ(p->daciaAnmeldedaten.daciaPasswort, "Passwort-Klartext-42") << "live copy untouched";
  EXPECT_EQ(config.dbPasswort, "Proxy-Klartext-7");
  // Every file under the data folder is scanned, the key file and config documents included.
  for (const auto& file : dir.files()) {
    const std::string bytes = testing::readBytes(file);
    for (const char* secret :
         {"Passwort-Klartext-42", "eyJ-Token-Klartext-99", "Proxy-Klartext-7"}) {
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << file;
    }
  }
  const Json stored = Json::parse(testing::readBytes(carFolder("VF1TEST") / "autoprofile.json"));
  const std::string storedPw = stored["daciaAnmeldedaten"]["daciaPasswort"];
  // The stored password has exactly four colons, that is five colon-separated fields, and none of
  // them is the plaintext.
  EXPECT_EQ(std::count(storedPw.begin(), storedPw.end(), ':'), 4);

  const auto loaded = blockOn(service().loadAutoProfile("VF1TEST"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->daciaAnmeldedaten.daciaPasswort, "Passwort-Klartext-42");
  EXPECT_EQ(loaded->daciaAnmeldedaten.id_token, "eyJ-Token-Klartext-99");
  EXPECT_EQ(blockOn(service().loadProxyServerGlobalConfig())->dbPasswort, "Proxy-Klartext-7");
}

TEST_F(SimpleDataBaseServiceTest, LostKeyGivesErrorPasswordAndEmptyToken) {
  blockOn(service().saveAutoProfile(profile("VF1TEST")));
  blockOn(service().saveProxyServerGlobalConfig(ProxyServerGlobalConfig::create()));
  // Deleting the key file leaves the encrypted values undecodable. On load the passwords become
  // "error" and the token becomes empty, and loading does not fail.
  fs::remove(dir.root() / ".voltaro" / "encryption_key.dat");

  const auto loaded = blockOn(service().loadAutoProfile("VF1TEST"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->daciaAnmeldedaten.daciaPasswort, "error");
  EXPECT_EQ(loaded->daciaAnmeldedaten.id_token, "");
  EXPECT_EQ(blockOn(service().loadProxyServerGlobalConfig())->dbPasswort, "error");
}

TEST_F(SimpleDataBaseServiceTest, IdWithWhiteSpaceIsRepairedAndLogged) {
  // Leading and trailing spaces are trimmed on the caller's profile itself. A log line is added to
  // the front of its verbindungen, and the profile is stored under the trimmed folder name.
  auto p = profile(" VF1X ");
  blockOn(service().saveAutoProfile(p));
  EXPECT_EQ(p->id, "VF1X");
  ASSERT_FALSE(p->logging.verbindungen.empty());
  EXPECT_THAT(p->logging.verbindungen.front(),
              HasSubstr(" Leerzeichen Am Anfang oder Ende der ID"));
  const Json stored = Json::parse(testing::readBytes(carFolder("VF1X") / "autoprofile.json"));
  EXPECT_EQ(stored["id"], "VF1X");
}

TEST_F(SimpleDataBaseServiceTest, LoadAllSkipsFoldersWithoutAReadableProfile) {
  blockOn(service().saveAutoProfile(profile("GOOD")));
  blockOn(service().saveAutoProfile(profile("BROKEN")));
  // Overwriting with only an id leaves a document that does not load as a profile. LOCALONLY has a
  // folder but no autoprofile document. Both are skipped, and the broken file is not deleted.
  testing::writeBytes(carFolder("BROKEN") / "autoprofile.json", R"({"id":"BROKEN"})");
  blockOn(service().saveLokaleProfileDaten("LOCALONLY", LokaleProfileDaten::create()));

  const auto all = blockOn(service().loadAllAutoProfiles());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].id, "GOOD");
  EXPECT_TRUE(fs::exists(carFolder("BROKEN") / "autoprofile.json")) << "corrupt file stays";
}

TEST_F(SimpleDataBaseServiceTest, UnreadableProfilesAreSkippedAndReported) {
  for (const char* id : {"GOOD", "LOOPDOC", "WRONGTYPE"})
    blockOn(service().saveAutoProfile(profile(id)));
  // A folder and a document that are symbolic link loops, and a value of the wrong type.
  fs::create_symlink("LOOPDIR", carFolder("LOOPDIR"));
  fs::remove(carFolder("LOOPDOC") / "autoprofile.json");
  fs::create_symlink("autoprofile.json", carFolder("LOOPDOC") / "autoprofile.json");
  Json wrong = Json::parse(testing::readBytes(carFolder("WRONGTYPE") / "autoprofile.json"));
  // A string where the stored field holds another type makes the whole profile unreadable.
  wrong["config"]["ladebegrenzung"] = "80";
  testing::writeBytes(carFolder("WRONGTYPE") / "autoprofile.json", jsonText(wrong));

  ConsoleCapture console;
  std::vector<AutoProfile> all;
  // The loop, link and type failures must not end the load. Each of the three must be reported on
  // the console with its document path and "not readable".
  ASSERT_NO_THROW(all = blockOn(service().loadAllAutoProfiles()));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].id, "GOOD");
  for (const char* id : {"LOOPDIR", "LOOPDOC", "WRONGTYPE"}) {
    const bool reported =
        std::any_of(console.lines().begin(), console.lines().end(), [&](const QString& line) {
          return line.contains(QString("/%1/autoprofile.json").arg(id)) &&
                 line.contains("not readable");
        });
    EXPECT_TRUE(reported) << id << " is not named on the console";
  }
}

TEST_F(SimpleDataBaseServiceTest, UnreadableDocumentIsKeptBeforeDefaultsReplaceIt) {
  auto config = ProxyServerGlobalConfig::create();
  config.dbUserName = "owner@example.com";
  blockOn(service().saveProxyServerGlobalConfig(config));
  const fs::path folder = dir.root() / "db_config" / "global_proxy_config_id";
  // The document is truncated to its first 40 bytes, so it no longer parses.
  const std::string damaged = testing::readBytes(folder / "proxy_config.json").substr(0, 40);
  testing::writeBytes(folder / "proxy_config.json", damaged);

  ConsoleCapture console;
  // Loading through the repository falls back to defaults in the core state. It first keeps the
  // damaged bytes in a file named "proxy_config.json.unreadable-" plus a suffix, logs "kept as"
  // with that path, and saves the defaults.
  blockOn(dir.core().repository().loadProxyServerGlobalConfig());
  EXPECT_NE(dir.core().state().proxyServerGlobalConfig->dbUserName, "owner@example.com");
  std::vector<fs::path> kept;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().filename().string().starts_with("proxy_config.json.unreadable-")) {
      kept.push_back(e.path());
    }
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(testing::readBytes(kept[0]), damaged);
  EXPECT_TRUE(blockOn(service().loadProxyServerGlobalConfig()).has_value()) << "defaults saved";
  EXPECT_TRUE(std::any_of(console.lines().begin(), console.lines().end(), [&](const QString& l) {
    return l.contains("kept as") && l.contains(QString::fromStdString(kept[0].string()));
  }));
}

TEST_F(SimpleDataBaseServiceTest, NewDataFolderIsTheOwnersAlone) {
  // A service on a new root creates its folders, and both the root and db_car_data must have mode
  // 0700.
  SimpleDataBaseService fresh(dir.root() / "neu", dir.core().encryption(), dir.core());
  blockOn(fresh.saveAutoProfile(profile("VF1NEU")));
  for (const fs::path& folder : {dir.root() / "neu", dir.root() / "neu" / "db_car_data"}) {
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  }
}

TEST_F(SimpleDataBaseServiceTest, CompressionAppliesToCarDataOnly) {
  // The compression switch affects only db_car_data. lokale_daten under db_config stays a plain
  // .json file.
  blockOn(service().setLocalCompressiondbCarData(true));
  blockOn(service().saveAutoProfile(profile("VF1Z")));
  blockOn(service().saveLokaleDaten(LokaleDaten::create()));
  EXPECT_TRUE(fs::exists(carFolder("VF1Z") / "autoprofile.json.gzip"));
  EXPECT_FALSE(fs::exists(carFolder("VF1Z") / "autoprofile.json"));
  EXPECT_TRUE(fs::exists(dir.root() / "db_config" / "lokale_daten_id" / "lokale_daten.json"));
  EXPECT_EQ(blockOn(service().loadAutoProfile("VF1Z"))->id, "VF1Z");
}

TEST_F(SimpleDataBaseServiceTest, DeletingAProfileRemovesItsTwoDocumentsOnly) {
  blockOn(service().saveAutoProfile(profile("A")));
  blockOn(service().saveLokaleProfileDaten("A", LokaleProfileDaten::create()));
  blockOn(service().saveAutoProfile(profile("B")));
  // Deleting profile A removes its whole folder, so its lokale profile daten load as nothing too,
  // while profile B is untouched.
  blockOn(service().deleteAutoProfile("A"));
  EXPECT_FALSE(fs::exists(carFolder("A")));
  EXPECT_FALSE(blockOn(service().loadLokaleProfileDaten("A")).has_value());
  EXPECT_TRUE(blockOn(service().loadAutoProfile("B")).has_value());
}

// The stored profile holds a profile that differs from it in its save time alone. Any other
// change, a replacement by another writer on the same folder, a removed document or another
// storage format means a save has something to write.
TEST_F(SimpleDataBaseServiceTest, StoredProfileHoldsWhatDiffersOnlyInItsSaveTime) {
  auto p = profile("VF1HOLD");
  // Three log lines give the first change case a line to alter.
  p->logging.verbindungen.assign(3, "Batterie: 55 %");
  EXPECT_FALSE(blockOn(service().holdsAutoProfile(p))) << "nothing stored yet";
  blockOn(service().saveAutoProfile(p));
  EXPECT_TRUE(blockOn(service().holdsAutoProfile(p)));
  // A newer save time alone still counts as held.
  p->arbeitsdaten.letztesSpeichern = p->arbeitsdaten.letztesSpeichern.addMinutes(1);
  EXPECT_TRUE(blockOn(service().holdsAutoProfile(p)));

  struct Change {
    const char* what;
    void (*apply)(AutoProfile&);
  };
  const Change changes[] = {
      {"a log line", [](AutoProfile& c) { c.logging.verbindungen[2] = "Batterie: 56 %"; }},
      {"the password", [](AutoProfile& c) { c.daciaAnmeldedaten.daciaPasswort = "neu"; }},
      {"a statistics row",
       [](AutoProfile& c) { c.statistik.fahrtListe.push_back(Fahrt::create()); }},
      {"a counter beside the save time",
       [](AutoProfile& c) { c.arbeitsdaten.befehlLadenSart = 1; }},
      {"the charging flag", [](AutoProfile& c) { c.ladeKlimaKonfig.charging = true; }},
  };
  for (const Change& c : changes) {
    // Each change is applied to a copy, so p stays equal to what is stored.
    auto changed = std::make_shared<AutoProfile>(*p);
    c.apply(*changed);
    EXPECT_FALSE(blockOn(service().holdsAutoProfile(changed))) << c.what;
  }

  const fs::path stored = carFolder("VF1HOLD") / "autoprofile.json";
  const fs::path replacement = carFolder("VF1HOLD") / "replacement";
  // Copying then renaming replaces the document with identical bytes but a new file. holds still
  // reports false, so it looks at the file itself and not only at its content.
  fs::copy_file(stored, replacement);
  fs::rename(replacement, stored);
  EXPECT_FALSE(blockOn(service().holdsAutoProfile(p))) << "replaced by another writer";

  blockOn(service().saveAutoProfile(p));
  // The profile is stored plain, but the store now expects gzip, so it is not held.
  blockOn(service().setLocalCompressiondbCarData(true));
  EXPECT_FALSE(blockOn(service().holdsAutoProfile(p))) << "stored in the other format";

  // This save writes the gzip form. Removing that file leaves nothing stored.
  blockOn(service().saveAutoProfile(p));
  fs::remove(carFolder("VF1HOLD") / "autoprofile.json.gzip");
  EXPECT_FALSE(blockOn(service().holdsAutoProfile(p))) << "removed";
}

// The evaluations' saves: one of a profile the store already holds writes nothing and leaves
// the save time as it was; one after a change writes and stamps like any save.
TEST_F(SimpleDataBaseServiceTest, EvaluationSaveWritesOnlyWhatChanged) {
  AutoProfileRepository& repository = dir.core().repository();
  auto p = profile("VF1SAME");
  blockOn(repository.saveAutoProfile(p));
  const fs::path stored = carFolder("VF1SAME") / "autoprofile.json";
  // The file's identity before the save-if-changed call, to detect whether that call wrote at all.
  const auto written = files::identity(stored);
  const DateTime stamp = p->arbeitsdaten.letztesSpeichern;

  blockOn(repository.saveAutoProfileIfChanged(p));
  EXPECT_EQ(files::identity(stored), written);
  EXPECT_EQ(p->arbeitsdaten.letztesSpeichern, stamp);

  // After a real change the save writes a new file, and loading shows the change.
  p->ladeKlimaKonfig.charging = true;
  blockOn(repository.saveAutoProfileIfChanged(p));
  EXPECT_NE(files::identity(stored), written);
  EXPECT_TRUE(blockOn(service().loadAutoProfile("VF1SAME"))->ladeKlimaKonfig.charging);
}

TEST_F(SimpleDataBaseServiceTest, StoreFailuresAreReportedAndTheCallerGoesOn) {
  auto first = profile("VF1LOCK");
  // Registered globally so that the failed lokale_daten save below can be logged into this
  // profile's connection log.
  globals().autoProfiles.push_back(first);
  blockOn(service().saveAutoProfile(first));
  const std::string before = testing::readBytes(carFolder("VF1LOCK") / "autoprofile.json");
  const std::string now = std::to_string(clock::current().nowMicros() / 1000);
  // Fresh locks on both documents make their saves fail after the retries.
  testing::writeBytes(carFolder("VF1LOCK") / "autoprofile.lock", now);
  testing::writeBytes(dir.root() / "db_config" / "lokale_daten_id" / "lokale_daten.lock", now);

  ConsoleCapture console;
  first->daciaAnmeldedaten.autoName = "Geändert";
  // The profile save does not throw. The stored bytes stay as before, and the console shows a line
  // of 55 asterisks and the store's message.
  EXPECT_NO_THROW(blockOn(service().saveAutoProfile(first)));
  EXPECT_EQ(testing::readBytes(carFolder("VF1LOCK") / "autoprofile.json"), before);
  EXPECT_TRUE(console.lines().contains(QString(55, '*')));
  EXPECT_TRUE(console.lines().contains(
      "Fehler beim Speichern von einer Collection: Could not acquire write lock for collection "
      "\"autoprofile\" (ID: \"VF1LOCK\") after 3 retries. "));

  // This failure also does not throw. It is written to the front of the registered profile's log.
  EXPECT_NO_THROW(blockOn(service().saveLokaleDaten(LokaleDaten::create())));
  EXPECT_THAT(first->logging.verbindungen.front(),
              HasSubstr("Could not acquire write lock for collection \"lokale_daten\""));

  // The throttle record's save failure reaches its caller.
  testing::writeBytes(carFolder("VF1LOCK") / "lokale_profile_daten.lock", now);
  // Unlike the saves above, a failed save of the lokale profile daten throws StoreError to the
  // caller.
  EXPECT_THROW(blockOn(service().saveLokaleProfileDaten("VF1LOCK", LokaleProfileDaten::create())),
               StoreError);
}

}  // namespace
}  // namespace voltaro
