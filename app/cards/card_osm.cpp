#include "app/cards/card_osm.h"

#include <QCoro/QCoroTask>

#include "app/ui_task.h"
#include "core/globals.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

// Runs on after the switch handler returned; nothing of the card is needed, so the card may be
// gone by the time it ends (the repository lives as long as the program). A failed save reaches
// the user; a failed upload is only logged, the local value stays set and saved.
QCoro::Task<> saveAndUpload(AutoProfileRepository& repository) {
  co_await repository.saveLocalData();
  try {
    co_await repository.updateBenachrichtigungConfig();
  } catch (const std::exception& e) {
    qCInfo(lcProxy) << "notification settings not uploaded:" << e.what();
  }
}

}  // namespace

CardOsm::CardOsm(AutoProfileRepository* repository, QObject* parent)
    : QObject(parent), repository_(repository) {}

QString CardOsm::buttonText() const {
  return QStringLiteral("Karte");
}

QString CardOsm::switchText() const {
  return QStringLiteral("Nachricht Bewegung");
}

bool CardOsm::benachrichtigeBeiBewegung() const {
  const auto& local = globals().lokaleDaten;
  return local && local->benachrichtigungConfig.benachrichtigeBeiBewegung;
}

void CardOsm::setBenachrichtigeBeiBewegung(bool value) {
  const auto& local = globals().lokaleDaten;
  if (!local) return;
  // Set before the first wait: a minute tick during the save already sees the new value.
  local->benachrichtigungConfig.benachrichtigeBeiBewegung = value;
  emit changed();
  if (repository_) startFromUi(saveAndUpload(*repository_), switchText());
}

void CardOsm::refresh() {
  emit changed();
}

}  // namespace voltaro
