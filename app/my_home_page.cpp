/*
 * Drives the home screen. It owns the car dropdown, the main menu and the card presenters as Qt
 * children, and rebuilds all of them through callSetState, which the redraw timer, the dropdown,
 * menu changes and both fetches call. initState runs once the screen is up, and minuteTick_ makes
 * repeat calls do nothing. The refresh and the start-up fetch are coroutines started through
 * startFromUi; their loading overlay lives only for the duration of the fetch.
 */
#include "app/my_home_page.h"

#include <QCoro/QCoroTimer>
#include <algorithm>
#include <chrono>
#include <functional>

#include "app/app_shell.h"
#include "app/auto_profile_dropdown.h"
#include "app/cards/card_akkuanzeige.h"
#include "app/cards/card_datenanzeige.h"
#include "app/cards/card_laden_programmieren.h"
#include "app/cards/card_osm.h"
#include "app/cards/card_statistik.h"
#include "app/cards/klima_starten.h"
#include "app/ladescreen_service.h"
#include "app/main_app_menu.h"
#include "app/ui_task.h"
#include "core/automation/scheduler.h"
#include "core/core.h"
#include "core/globals.h"

namespace voltaro {
namespace {

// The redraw period is kept within these bounds: below a second the screen would redraw without
// pause, and beyond a day the timer's milliseconds would overflow.
constexpr int kShortestRedrawSeconds = 1;
// A day is 86,400,000 ms, which still fits in an int.
constexpr int kLongestRedrawSeconds = 24 * 60 * 60;

// How long the pull-to-refresh indicator stays after a refresh.
constexpr std::chrono::milliseconds kRefreshLinger{500};

// Runs its function when the scope is left, also by an exception.
struct ScopeExit {
  std::function<void()> run;
  // The function runs however the scope ends, including when a coroutine is destroyed or unwinds
  // through an exception.
  ~ScopeExit() { run(); }
};

}  // namespace

// Each presenter is parented to this object, so Qt deletes it with the page. The callbacks capture
// this.
MyHomePage::MyHomePage(AppShell& shell, QObject* parent)
    : QObject(parent),
      shell_(shell),
      dropdown_(new AutoProfileDropdown(
          shell, [this] { callSetState(); }, this)),
      menu_(new MainAppMenu(
          shell, [this] { onMainMenuConfigChanged(); }, this)),
      datenanzeige_(new CardDatenanzeige(shell.texts(), this)),
      akkuanzeige_(new CardAkkuanzeige(shell.texts(), this)),
      ladenProgrammieren_(new CardLadenProgrammieren(shell, this)),
      klimaStarten_(new KlimaStarten(shell, this)),
      statistik_(new CardStatistik(shell.texts(), this)),
      osm_(new CardOsm(&shell.core().repository(), shell.texts(), this)) {
  // The timer starts only in restartRedrawTimer; each timeout rebuilds every card.
  connect(&redrawTimer_, &QTimer::timeout, this, &MyHomePage::callSetState);
}

MyHomePage::~MyHomePage() = default;

int MyHomePage::refreshPeriodSeconds() const {
  const auto& shown = globals().anzeigeAutoProfile;
  // With no shown car, the period comes from a default-constructed Config.
  if (!shown) return Config().sekundenRefreshScreen;
  // A car asking for 0 seconds gets 1, and one asking for 100000 gets 86400.
  return std::clamp(shown->config.sekundenRefreshScreen, kShortestRedrawSeconds,
                    kLongestRedrawSeconds);
}

void MyHomePage::initState() {
  // minuteTick_ doubles as the done flag, so a second call cannot start a second tick.
  if (minuteTick_) return;
  Core& core = shell_.core();
  core.state().client = Programmart::PC;
  minuteTick_ = cronJobMinute(core.sequenzManager(), core.state().autoProfiles);
  initializeSelectedAutoProfile();
  // The timer starts last, so its period is the one the car selected just above asks for.
  restartRedrawTimer();
}

void MyHomePage::initializeSelectedAutoProfile() {
  dropdown_->show(globals().anzeigeAutoProfile);
  callSetState();
}

void MyHomePage::callSetState() {
  dropdown_->resolveAgain();
  datenanzeige_->refresh();
  akkuanzeige_->refresh();
  ladenProgrammieren_->refresh();
  klimaStarten_->refresh();
  statistik_->refresh();
  osm_->refresh();
}

void MyHomePage::restartRedrawTimer() {
  // start restarts a running timer, so the countdown begins anew with the new period.
  redrawTimer_.start(std::chrono::seconds(refreshPeriodSeconds()));
}

void MyHomePage::onMainMenuConfigChanged() {
  callSetState();
  restartRedrawTimer();
}

void MyHomePage::refreshData() {
  startFromUi(refreshDataTask(), shell_.texts().daten());
}

QCoro::Task<> MyHomePage::refreshDataTask() {
  auto shown = globals().anzeigeAutoProfile;
  // Without a shown car, nothing is fetched and refreshing stays false.
  if (!shown) co_return;
  setRefreshing(true);
  // This clears refreshing when the coroutine ends, after the linger, or earlier if the fetch
  // throws.
  const ScopeExit notRefreshing{[this] { setRefreshing(false); }};
  {
    // The overlay lives only inside this block, so it is gone before the cards rebuild and the
    // linger starts.
    const OverlayShown overlay(shell_.ladescreenService());
    if (shown->config.logGenau) {
      shown->logging.insertElement(shell_.texts().vordergrundButton().toStdString());
    }
    co_await shell_.core().repository().holeClientAutoDatenSpeicher(shown);
    shown->ladeKlimaKonfig.buttonHoleAutoDaten = true;
  }
  callSetState();
  QTimer linger;
  linger.setSingleShot(true);
  // This keeps refreshing true for 500 ms after the cards are rebuilt, so the pull indicator stays
  // visible briefly.
  linger.start(kRefreshLinger);
  co_await linger;
}

void MyHomePage::fetchAtStartUp() {
  startFromUi(fetchAtStartUpTask(), shell_.texts().daten());
}

QCoro::Task<> MyHomePage::fetchAtStartUpTask() {
  {
    const OverlayShown overlay(shell_.ladescreenService());
    co_await shell_.core().repository().initialFetch();
  }
  callSetState();
}

void MyHomePage::setRefreshing(bool on) {
  // refreshingChanged is emitted only on a real change.
  if (refreshing_ == on) return;
  refreshing_ = on;
  emit refreshingChanged();
}

}  // namespace voltaro
