/*
 * Keeps the car selector and `globals().anzeigeAutoProfile` in step: every selection goes through
 * select(), which writes the global and emits changed(). The item list, the index and the text are
 * worked out from `globals().autoProfiles` each time they are read. choose() maps a tapped index
 * back to its kind. Adding and deleting run as UI tasks: they go through the repository, reload
 * all profiles, select a car again and then call `onSelected_` so the home screen rebuilds.
 */
#include "app/auto_profile_dropdown.h"

#include <QVariantMap>

#include "app/app_shell.h"
#include "app/ui_task.h"
#include "core/core.h"
#include "core/globals.h"

namespace voltaro {
namespace {

// Produces the {text, kind, enabled} map that QML reads for each entry.
QVariantMap item(const QString& text, const QString& kind, bool enabled = true) {
  return {{"text", text}, {"kind", kind}, {"enabled", enabled}};
}

}  // namespace

AutoProfileDropdown::AutoProfileDropdown(AppShell& shell, std::function<void()> onSelected,
                                         QObject* parent)
    : QObject(parent), shell_(shell), onSelected_(std::move(onSelected)) {}

std::shared_ptr<AutoProfile> AutoProfileDropdown::getLiveProfileInstance(
    const AutoProfile& profile) {
  // A linear scan in list order; when several cars have the same VIN, the first one wins.
  for (const auto& p : globals().autoProfiles) {
    if (p->daciaAnmeldedaten.vin == profile.daciaAnmeldedaten.vin) return p;
  }
  return nullptr;
}

void AutoProfileDropdown::show(const std::shared_ptr<AutoProfile>& profile) {
  // A null profile, or one with no match, falls back to the first car, or to none when the list is
  // empty.
  auto live = profile ? getLiveProfileInstance(*profile) : nullptr;
  if (live) {
    select(live);
  } else {
    selectFirst();
  }
}

void AutoProfileDropdown::resolveAgain() {
  show(selected_);
}

void AutoProfileDropdown::select(std::shared_ptr<AutoProfile> profile) {
  selected_ = std::move(profile);
  globals().anzeigeAutoProfile = selected_;
  emit changed();
}

void AutoProfileDropdown::selectFirst() {
  const auto& all = globals().autoProfiles;
  select(all.empty() ? nullptr : all.front());
}

QVariantList AutoProfileDropdown::buildDropdownItems() const {
  QVariantList items;
  const auto& all = globals().autoProfiles;
  for (const auto& p : all)
    items << item(QString::fromStdString(p->daciaAnmeldedaten.autoName), "car");
  // The disabled divider appears only when there is at least one car above it.
  if (!all.empty()) items << item(QString(), "divider", false);
  items << item(shell_.texts().autoHinzufuegen(), "addAuto");
  // The delete entry appears whenever a car is selected, but deleteAuto() deletes nothing while
  // only one car exists.
  if (selected_) items << item(shell_.texts().autoLoeschen(), "deleteAuto");
  return items;
}

int AutoProfileDropdown::currentIndex() const {
  const auto& all = globals().autoProfiles;
  for (size_t i = 0; i < all.size(); ++i) {
    // Compares pointers, so after a reload replaces the objects this gives -1 until resolveAgain()
    // selects the matching car.
    if (all[i] == selected_) return static_cast<int>(i);
  }
  return -1;
}

QString AutoProfileDropdown::currentText() const {
  return selected_ ? QString::fromStdString(selected_->daciaAnmeldedaten.autoName) : QString();
}

void AutoProfileDropdown::choose(int index) {
  // Rebuilds the items only to learn the kind of the entry at `index`.
  const QVariantList all = items();
  if (index < 0 || index >= all.size()) return;
  const QString kind = all[index].toMap().value("kind").toString();
  if (kind == "car") {
    // The car entries come first, in the order of `autoProfiles`. Example: with items [A, B,
    // divider, add, delete], index 1 is autoProfiles[1], which is B.
    const auto chosen = globals().autoProfiles[static_cast<size_t>(index)];
    // Choosing the car already shown does nothing, so there is no rebuild.
    if (chosen == selected_) return;
    select(chosen);
    onSelected_();
  } else if (kind == "addAuto") {
    startFromUi(addAuto(), shell_.texts().autoHinzufuegen());
  } else if (kind == "deleteAuto") {
    startFromUi(deleteAuto(), shell_.texts().autoLoeschen());
  }
}

QCoro::Task<> AutoProfileDropdown::addAuto() {
  auto added = AutoProfile::createShared();
  // The new car is added to the list, saved and selected before the login form opens, so that form
  // works on it as the shown car.
  globals().autoProfiles.push_back(added);
  co_await saveForUser(shell_.core().repository(), added);
  select(added);
  onSelected_();

  co_await shell_.openRoute(QStringLiteral("/FormDaciaAnmeldedaten"));

  co_await shell_.core().repository().loadAllClientAutoProfile();
  // The reload replaced the objects, so show() finds the shown car again by its VIN.
  show(globals().anzeigeAutoProfile);
  onSelected_();
}

QCoro::Task<> AutoProfileDropdown::deleteAuto() {
  // Kept before any await, because the selection can change while the dialog is open.
  const auto doomed = selected_;
  // The last remaining car is never deleted. The reload and the selection of the first car still
  // take place.
  if (doomed && globals().autoProfiles.size() > 1) {
    const QString name = QString::fromStdString(doomed->daciaAnmeldedaten.autoName);
    const AppLocalizations& texts = shell_.texts();
    const bool yes =
        co_await shell_.confirm(texts.autoLoeschenBestaetigen(), texts.autoLoeschenFrage(name),
                                texts.abbrechen(), texts.deleteText());
    if (yes) {
      const auto& account = globals().proxyServerGlobalConfig;
      // The server copy is deleted only when a proxy account exists and has `userErzeugt` set.
      if (account && account->userErzeugt) {
        co_await shell_.core().repository().deleteProxyAutoProfile(doomed->id);
      }
      co_await shell_.core().repository().killAutoProfile(doomed->id);
    }
  }
  co_await shell_.core().repository().loadAllClientAutoProfile();
  // After a delete, or after a cancel, the first car is shown.
  selectFirst();
  onSelected_();
}

}  // namespace voltaro
