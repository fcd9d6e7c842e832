/*
 * Backs the map card's switch, reading and writing it directly on the device record held in
 * globals. `refresh` only emits `changed` because the getter always reads the live record.
 */
#include "app/cards/card_osm.h"

#include <QCoro/QCoroTask>

#include "app/ui_task.h"
#include "core/globals.h"
#include "core/repository/benachrichtigung_settings.h"

namespace voltaro {

CardOsm::CardOsm(AutoProfileRepository* repository, const AppLocalizations& sp, QObject* parent)
    : QObject(parent), repository_(repository), sp_(sp) {}

QString CardOsm::buttonText() const {
  return sp_.karte();
}

QString CardOsm::switchText() const {
  return sp_.nachrichtBewegung();
}

bool CardOsm::benachrichtigeBeiBewegung() const {
  const auto& local = globals().lokaleDaten;
  // With no device record yet, the switch reads off.
  return local && local->benachrichtigungConfig.benachrichtigeBeiBewegung;
}

void CardOsm::setBenachrichtigeBeiBewegung(bool value) {
  const auto& local = globals().lokaleDaten;
  // Without a device record, the call does nothing and emits no change signal.
  if (!local) return;
  // Set before the first wait: a minute tick during the save already sees the new value.
  local->benachrichtigungConfig.benachrichtigeBeiBewegung = value;
  emit changed();
  // A missing repository skips the save and upload, but the value set above stays in memory.
  if (repository_) startFromUi(saveAndUploadNotificationSettings(*repository_), switchText());
}

void CardOsm::refresh() {
  emit changed();
}

}  // namespace voltaro
