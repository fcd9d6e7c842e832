#include "app/cards/card_osm.h"

#include <QCoro/QCoroTask>
#include <memory>

#include "core/globals.h"
#include "core/storage/auto_profile_repository.h"
#include "core/support/log_categories.h"

namespace voltaro {
namespace {

// Runs on after the switch handler returned; nothing of the card is needed, so the card may be
// gone by the time it ends.
QCoro::Task<> saveAndUpload(std::shared_ptr<AutoProfileRepository> repository) {
  try {
    co_await repository->saveLocalData();
  } catch (const std::exception& e) {
    qCWarning(lcStore) << "notification settings not saved:" << e.what();
    co_return;
  }
  try {
    co_await repository->updateBenachrichtigungConfig();
  } catch (const std::exception& e) {
    qCInfo(lcProxy) << "notification settings not uploaded:" << e.what();
  }
}

}  // namespace

CardOsm::CardOsm(QObject* parent) : QObject(parent) {}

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
  if (const auto repository = globals().autoProfileRepository) saveAndUpload(repository);
}

void CardOsm::refresh() {
  emit changed();
}

}  // namespace voltaro
