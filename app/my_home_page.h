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
class CardOsm;
class CardStatistik;
class MainAppMenu;
class MinuteScheduler;

// The home screen's state: the car selector, the main menu and the card presenters of the
// shown car, the periodic redraw, the refresh on demand, and the minute tick it starts.
class MyHomePage : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* dropdown READ dropdown CONSTANT)
  Q_PROPERTY(QObject* menu READ menu CONSTANT)
  Q_PROPERTY(QObject* datenanzeige READ datenanzeige CONSTANT)
  Q_PROPERTY(QObject* akkuanzeige READ akkuanzeige CONSTANT)
  Q_PROPERTY(QObject* statistik READ statistik CONSTANT)
  Q_PROPERTY(QObject* osm READ osm CONSTANT)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

 public:
  explicit MyHomePage(AppShell& shell, QObject* parent = nullptr);
  ~MyHomePage() override;

  QObject* dropdown() const;
  QObject* menu() const;
  QObject* datenanzeige() const;
  QObject* akkuanzeige() const;
  QObject* statistik() const;
  QObject* osm() const;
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

  AppShell& shell_;
  AutoProfileDropdown* dropdown_;
  MainAppMenu* menu_;
  CardDatenanzeige* datenanzeige_;
  CardAkkuanzeige* akkuanzeige_;
  CardStatistik* statistik_;
  CardOsm* osm_;
  QTimer redrawTimer_;
  std::unique_ptr<MinuteScheduler> minuteTick_;
  bool refreshing_ = false;
};

}  // namespace voltaro
