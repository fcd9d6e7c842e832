#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>
#include <memory>

namespace voltaro {

class AppShell;
class AutoProfileDropdown;
class CardAkkuanzeige;
class CardDatenanzeige;
class CardLadenProgrammieren;
class CardOsm;
class CardStatistik;
class KlimaStarten;
class MainAppMenu;
class MinuteScheduler;

// The home screen's state: the car selector, the main menu and the card presenters of the
// shown car, the periodic redraw, the refresh on demand, and the minute tick it starts.
class MyHomePage : public QObject {
  Q_OBJECT
  Q_PROPERTY(voltaro::AutoProfileDropdown* dropdown READ dropdown CONSTANT)
  Q_PROPERTY(voltaro::MainAppMenu* menu READ menu CONSTANT)
  Q_PROPERTY(voltaro::CardDatenanzeige* datenanzeige READ datenanzeige CONSTANT)
  Q_PROPERTY(voltaro::CardAkkuanzeige* akkuanzeige READ akkuanzeige CONSTANT)
  Q_PROPERTY(voltaro::CardLadenProgrammieren* ladenProgrammieren READ ladenProgrammieren CONSTANT)
  Q_PROPERTY(voltaro::KlimaStarten* klimaStarten READ klimaStarten CONSTANT)
  Q_PROPERTY(voltaro::CardStatistik* statistik READ statistik CONSTANT)
  Q_PROPERTY(voltaro::CardOsm* osm READ osm CONSTANT)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
  Q_MOC_INCLUDE("app/auto_profile_dropdown.h")
  Q_MOC_INCLUDE("app/main_app_menu.h")
  Q_MOC_INCLUDE("app/cards/card_datenanzeige.h")
  Q_MOC_INCLUDE("app/cards/card_akkuanzeige.h")
  Q_MOC_INCLUDE("app/cards/card_laden_programmieren.h")
  Q_MOC_INCLUDE("app/cards/klima_starten.h")
  Q_MOC_INCLUDE("app/cards/card_statistik.h")
  Q_MOC_INCLUDE("app/cards/card_osm.h")

 public:
  explicit MyHomePage(AppShell& shell, QObject* parent = nullptr);
  ~MyHomePage() override;

  AutoProfileDropdown* dropdown() const { return dropdown_; }
  MainAppMenu* menu() const { return menu_; }
  CardDatenanzeige* datenanzeige() const { return datenanzeige_; }
  CardAkkuanzeige* akkuanzeige() const { return akkuanzeige_; }
  CardLadenProgrammieren* ladenProgrammieren() const { return ladenProgrammieren_; }
  KlimaStarten* klimaStarten() const { return klimaStarten_; }
  CardStatistik* statistik() const { return statistik_; }
  CardOsm* osm() const { return osm_; }
  bool refreshing() const { return refreshing_; }
  // The period the redraw runs with now, in seconds.
  int redrawPeriodSeconds() const { return redrawTimer_.interval() / 1000; }
  // The minute tick once the screen is up, else null.
  MinuteScheduler* minuteTick() const { return minuteTick_.get(); }

  // The screen is up: the program's role becomes PC, the minute tick starts (once per run),
  // the shown car is selected and the redraw timer runs.
  Q_INVOKABLE void initState();
  // Rebuilds every card from the data in memory.
  Q_INVOKABLE void callSetState();
  // Fetches the shown car now, under the busy overlay; `refreshing` is true until 500 ms after.
  Q_INVOKABLE void refreshData();
  QCoro::Task<> refreshDataTask();
  // The start-up fetch, once the window shows the stored cars: every car fetched under the busy
  // overlay, then the cards rebuilt with what came.
  void fetchAtStartUp();
  // After the settings screen: rebuild and restart the redraw with the current period.
  void onMainMenuConfigChanged();

 signals:
  void refreshingChanged();

 private:
  void initializeSelectedAutoProfile();
  // The redraw period the shown car asks for.
  int refreshPeriodSeconds() const;
  void restartRedrawTimer();
  void setRefreshing(bool on);
  QCoro::Task<> fetchAtStartUpTask();

  AppShell& shell_;
  AutoProfileDropdown* dropdown_;
  MainAppMenu* menu_;
  CardDatenanzeige* datenanzeige_;
  CardAkkuanzeige* akkuanzeige_;
  CardLadenProgrammieren* ladenProgrammieren_;
  KlimaStarten* klimaStarten_;
  CardStatistik* statistik_;
  CardOsm* osm_;
  QTimer redrawTimer_;
  std::unique_ptr<MinuteScheduler> minuteTick_;
  bool refreshing_ = false;
};

}  // namespace voltaro
