// The host window with the real application library inside, offscreen, against the simulated
// cloud, with recording platform services in place of the system's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "runner/host_window.h"
#include "sim/car_cloud.h"
#include "sim/in_memory_secure_storage.h"
#include "tests/support/qml_window.h"

namespace voltaro::runner {
namespace {

// What the screens asked of the platform.
struct Recorded {
  QList<QUrl> openedUrls;
  QStringList copiedTexts;
};

class HostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    cloud.writeSettingsFile(settingsFile().toStdString());
  }

  QString settingsFile() const { return dir.filePath("settings.json"); }
  QStringList arguments() const {
    return {"--data-dir", dir.filePath("voltaro_db"), "--settings", settingsFile(), "--ignored"};
  }

  PlatformServices recordingServices() {
    PlatformServices services;
    services.secureStore = std::make_unique<InMemorySecureStorage>();
    services.openUrl = [this](const QUrl& url) {
      recorded.openedUrls << url;
      return true;
    };
    services.copyText = [this](const QString& text) { recorded.copiedTexts << text; };
    return services;
  }

  QTemporaryDir dir;
  sim::CarCloud cloud;
  Recorded recorded;
};

TEST_F(HostWindowTest, ShowsTheApplicationTitledAndPlacedWithTheServicesRegistered) {
  HostWindow host;
  ASSERT_TRUE(host.create(arguments(), recordingServices()));
  EXPECT_TRUE(host.window().isVisible());
  EXPECT_EQ(host.window().title(), "voltaro");
  EXPECT_EQ(host.window().geometry(), QRect(10, 10, 1280, 720));

  // A screen reaches the URL launcher and the clipboard through the singleton `Platform`.
  QQmlComponent screen(qmlEngine(&host.window()));
  screen.setData(
      "import QtQml\nimport Voltaro\n"
      "QtObject {\n"
      "  property bool opened: Platform.openUrl('https://voltaro.example/hilfe')\n"
      "  Component.onCompleted: Platform.copyText('API-Key 1234')\n"
      "}",
      QUrl());
  const std::unique_ptr<QObject> object(screen.create());
  ASSERT_NE(object, nullptr) << screen.errorString().toStdString();
  EXPECT_TRUE(object->property("opened").toBool());
  EXPECT_THAT(recorded.openedUrls, ::testing::ElementsAre(QUrl("https://voltaro.example/hilfe")));
  EXPECT_THAT(recorded.copiedTexts, ::testing::ElementsAre("API-Key 1234"));
}

TEST_F(HostWindowTest, ClosingTheWindowEndsTheEventLoopWithExitCodeZero) {
  HostWindow host;
  ASSERT_TRUE(host.create(arguments(), recordingServices()));
  QTimer::singleShot(200, &host.window(), [&host] { host.window().close(); });
  EXPECT_EQ(QGuiApplication::exec(), 0);
  EXPECT_FALSE(host.window().isVisible());
}

TEST_F(HostWindowTest, ChoosingALanguageEndsTheLoopAndAsksTheHostToStartAgain) {
  // A car signed up in the data folder, as the command-line client does it.
  cloud.addAccount("demo@voltaro.test", "demo");
  cloud.addCar("demo@voltaro.test", "VF1DEMO0000000001");
  QProcess login;
  login.setProcessChannelMode(QProcess::MergedChannels);
  login.start(VOLTARO_CLI, {"--data-dir", dir.filePath("voltaro_db"), "--settings", settingsFile(),
                            "login", "--car", "1234", "--name", "demo@voltaro.test", "--vin",
                            "VF1DEMO0000000001", "--country", "DE"});
  login.write("demo\n");
  login.closeWriteChannel();
  // The simulated cloud answers on this thread's event loop.
  ASSERT_TRUE(testing::waitUntil([&] { return login.state() == QProcess::NotRunning; },
                                 std::chrono::seconds(30)));
  ASSERT_EQ(login.exitCode(), 0) << login.readAll().toStdString();

  HostWindow host;
  ASSERT_TRUE(host.create(arguments(), recordingServices()));
  EXPECT_FALSE(host.restartRequested());
  QObject* english = testing::findNamed(&host.window(), "language.en");
  ASSERT_NE(english, nullptr);
  QTimer::singleShot(0, english, [english] { QMetaObject::invokeMethod(english, "triggered"); });
  EXPECT_EQ(QGuiApplication::exec(), 0);
  EXPECT_TRUE(host.restartRequested());
}

TEST_F(HostWindowTest, AnApplicationThatCannotStartGivesNoView) {
  HostWindow host;
  // A data folder that cannot be made: the application's start fails.
  EXPECT_FALSE(host.create({"--data-dir", "/dev/null/voltaro_db", "--settings", settingsFile()},
                           recordingServices()));
  // An unknown screen is refused before anything starts.
  EXPECT_FALSE(host.create({"--route", "/Nirgendwo"}, recordingServices()));
}

}  // namespace
}  // namespace voltaro::runner
