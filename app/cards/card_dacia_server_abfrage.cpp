/*
 * Presents the card that switches contact with the car's cloud on, off, or off for a number of
 * hours. Mode and hours are copied from the car once, when the card is built. chooseMode() and
 * enterHours() then write both the members and the car's config, and save() emits changed() and
 * starts the save as a UI task.
 */
#include "app/cards/card_dacia_server_abfrage.h"

#include "app/app_shell.h"
#include "app/ui_task.h"
#include "core/core.h"
#include "core/globals.h"
#include "core/support/clock.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

// The shown mode for a button's number; a number of no mode is none.
std::optional<DaciaKontaktMode> modeOf(int mode) {
  // Matches the order of the mode buttons. Any other number, such as 3 or -1, gives none, and
  // chooseMode() ignores it.
  switch (mode) {
    case 0:
      return DaciaKontaktMode::An;
    case 1:
      return DaciaKontaktMode::Aus;
    case 2:
      return DaciaKontaktMode::Stunden;
    default:
      return std::nullopt;
  }
}

}  // namespace

int stundenEingabe(const QString& text) {
  bool isNumber = false;
  const int hours = text.toInt(&isNumber);
  // "5" gives 5 and "abc" gives 1. "0" and negative numbers are passed through unchanged.
  return isNumber ? hours : 1;
}

// Uses the running window's shown car and repository. With no window the repository is null, so
// save() only emits changed().
CardDaciaServerAbfrage::CardDaciaServerAbfrage(QObject* parent)
    : CardDaciaServerAbfrage(globals().anzeigeAutoProfile, runningRepository(), runningTexts(),
                             parent) {}

CardDaciaServerAbfrage::CardDaciaServerAbfrage(std::shared_ptr<AutoProfile> shown,
                                               AutoProfileRepository* repository,
                                               const AppLocalizations& sp, QObject* parent)
    : ScreenPresenter(std::move(shown), repository, sp, parent) {
  // Without a shown car, the mode stays On and the hours stay 0.
  if (shown_) {
    mode_ = shown_->config.daciaKontaktMode;
    hours_ = shown_->config.daciaAbfrageAusStd;
  }
}

QString CardDaciaServerAbfrage::title() const {
  return sp_.daciaServerKontakt();
}

bool CardDaciaServerAbfrage::inHoursMode() const {
  // Reads the car's stored mode, not `mode_`.
  return shown_ && shown_->config.daciaKontaktMode == DaciaKontaktMode::Stunden;
}

QString CardDaciaServerAbfrage::ausgeschaltetBisLabel() const {
  return inHoursMode() ? sp_.ausgeschaltetBis() : QString();
}

QString CardDaciaServerAbfrage::ausgeschaltetBisText() const {
  if (!inHoursMode()) return {};
  return QString::fromStdString(shown_->config.daciaAbfrageAusBis.toLocal().ddMMyyyyHHmm());
}

void CardDaciaServerAbfrage::chooseMode(int mode) {
  const auto chosen = modeOf(mode);
  // A card without a car, or an unknown mode number, changes nothing.
  if (!shown_ || !chosen) return;
  mode_ = *chosen;
  Config& config = shown_->config;
  config.daciaKontaktMode = mode_;
  if (mode_ == DaciaKontaktMode::Stunden) {
    // Uses the stored hours: with 3 hours at 14:00, the pause ends at 17:00. Only this choice
    // moves the end of the pause.
    config.daciaAbfrageAusBis = clock::now().addHours(config.daciaAbfrageAusStd);
  }
  save();
}

void CardDaciaServerAbfrage::enterHours(const QString& text) {
  if (!shown_) return;
  // The end of the pause stays where it is; only the next choice of hours mode uses the new
  // number.
  hours_ = stundenEingabe(text);
  shown_->config.daciaAbfrageAusStd = hours_;
  save();
}

// The card shows the change at once; the save runs on and reports its failure to the user.
void CardDaciaServerAbfrage::save() {
  emit changed();
  // Without a repository the change stays in memory only.
  if (repository_) startFromUi(saveForUser(*repository_, shown_), title());
}

}  // namespace voltaro
