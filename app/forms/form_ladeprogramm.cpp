/*
 * Backs the charge-program form. The constructor copies the shown car's Config and
 * LadeKlimaKonfig, and every setter edits only those copies and emits `changed`. leave copies the
 * form's fields back into the live car and starts the saves. The push-message switch belongs to
 * the device record, not to the car, and is compared with that record on leaving. The car stays
 * untouched until leave is called, so closing the form without it drops every edit.
 */
#include "app/forms/form_ladeprogramm.h"

#include "app/app_shell.h"
#include "app/cards/card_ladebegrenzung.h"
#include "app/cards/custom_radio_button_with_edit.h"
#include "app/forms/qt_date_time.h"
#include "app/ui_task.h"
#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"
#include "core/repository/benachrichtigung_settings.h"

namespace voltaro {
namespace {

bool deviceNotifiesWhenFull() {
  const auto& device = globals().lokaleDaten;
  // False when there is no device record.
  return device && device->benachrichtigungConfig.benachrichtigeBeiAkkuVoll;
}

// Runs on after the form is gone: it needs nothing of it.
QCoro::Task<> saveOnLeaving(AutoProfileRepository& repository, std::shared_ptr<AutoProfile> shown,
                            bool notificationChanged) {
  // The device record is saved and uploaded before the car, and only when the switch changed.
  if (notificationChanged) co_await saveAndUploadNotificationSettings(repository);
  co_await saveForUser(repository, shown);
}

}  // namespace

void formFieldsUebernehmen(AutoProfile& live, const Config& form, const LadeKlimaKonfig& formLk) {
  Config& config = live.config;
  config.ladebegrenzung = form.ladebegrenzung;
  // Each charge-limit preset is copied through its member pointer, so the loop covers whatever
  // ladebegrenzungPresets lists.
  for (int Config::*preset : ladebegrenzungPresets()) config.*preset = form.*preset;
  config.ladestartImmerAktiv = form.ladestartImmerAktiv;
  config.ladegrenzeImmerAktiv = form.ladegrenzeImmerAktiv;
  config.app100PAbschaltung = form.app100PAbschaltung;
  config.beendenXAm = form.beendenXAm;
  config.datumAnzeigeLaden = form.datumAnzeigeLaden;

  LadeKlimaKonfig& lk = live.ladeKlimaKonfig;
  lk.externErlaubt = formLk.externErlaubt;
  lk.ladeProgrammArt = formLk.ladeProgrammArt;
  lk.wiederholungLadeprogramm = formLk.wiederholungLadeprogramm;
  lk.ladenDatumZeit = formLk.ladenDatumZeit;
}

FormLadeprogramm::FormLadeprogramm(QObject* parent)
    : FormLadeprogramm(globals().anzeigeAutoProfile, runningRepository(), runningTexts(), parent) {}

FormLadeprogramm::FormLadeprogramm(std::shared_ptr<AutoProfile> shown,
                                   AutoProfileRepository* repository, const AppLocalizations& sp,
                                   QObject* parent)
    : ScreenPresenter(std::move(shown), repository, sp, parent),
      benachrichtigeBeiAkkuVoll_(deviceNotifiesWhenFull()) {
  if (shown_) {
    localConfig_ = shown_->config.copy();
    localLk_ = shown_->ladeKlimaKonfig.copy();
  }
}

QList<int> FormLadeprogramm::presets() const {
  const auto all = localConfig_.presets();
  return QList<int>(all.begin(), all.end());
}

int FormLadeprogramm::selectedPreset() const {
  return selectedLadebegrenzung(localConfig_);
}

QStringList FormLadeprogramm::programOptions() const {
  return ladeprogrammOptionen(localConfig_, sp_);
}

QDateTime FormLadeprogramm::ladenDatumZeit() const {
  return toQDateTime(localLk_.ladenDatumZeit);
}

void FormLadeprogramm::setLadeProgrammArt(int art) {
  // Only values from 0 up to the last enumerator, Beenden80_am, are taken.
  if (art < 0 || art > static_cast<int>(LadeProgrammArt::Beenden80_am)) return;
  edit(localLk_.ladeProgrammArt, static_cast<LadeProgrammArt>(art));
}

void FormLadeprogramm::setLadenDatumZeit(const QDateTime& at) {
  edit(localLk_.ladenDatumZeit, fromQDateTime(at));
}

void FormLadeprogramm::choosePreset(int index) {
  edit(localConfig_, ladebegrenzungGewaehlt(localConfig_, index));
}

void FormLadeprogramm::relabelPreset(int index, const QString& text) {
  // When begrenzungSchreiben yields nothing, the form stays as it was and emits nothing.
  if (auto relabelled = begrenzungSchreiben(localConfig_, index, text)) {
    edit(localConfig_, std::move(*relabelled));
  }
}

bool FormLadeprogramm::acceptPercentage(const QString& text) {
  const auto percent = prozentwert(text);
  // Text that is not a percentage changes nothing and emits nothing.
  if (!percent) return false;
  edit(localConfig_.beendenXAm, *percent);
  return true;
}

void FormLadeprogramm::leave() {
  if (!shown_) return;
  formFieldsUebernehmen(*shown_, localConfig_, localLk_);
  const auto& device = globals().lokaleDaten;
  // Compared with the device record as it is now; whenever the two differ, the form's value is
  // written over the record's.
  const bool notificationChanged =
      device &&
      device->benachrichtigungConfig.benachrichtigeBeiAkkuVoll != benachrichtigeBeiAkkuVoll_;
  if (notificationChanged) {
    device->benachrichtigungConfig.benachrichtigeBeiAkkuVoll = benachrichtigeBeiAkkuVoll_;
  }
  if (repository_) {
    startFromUi(saveOnLeaving(*repository_, shown_, notificationChanged), sp_.ladekonfiguration());
  }
}

}  // namespace voltaro
