/*
 * Backs the climate form. Each setter checks its input, writes straight into the shown car's
 * climate settings and emits `changed`. speichern saves the car as a UI task that emits `saved`
 * once it is stored. kChoices maps the form's choice index to the program and back.
 */
#include "app/forms/form_klimaanlage.h"

#include <QPointer>
#include <array>

#include "app/app_shell.h"
#include "app/forms/qt_date_time.h"
#include "app/ui_task.h"
#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/clock.h"

namespace voltaro {
namespace {

// The form's program choices, in their order on the screen.
constexpr std::array<KlimaProgramm, 3> kChoices{
    KlimaProgramm::Kein_Programm, KlimaProgramm::Wiederholung, KlimaProgramm::Einmalig};

}  // namespace

void klimaProgrammWaehlen(LadeKlimaKonfig& lk, KlimaProgramm program) {
  if (program == KlimaProgramm::Wiederholung) lk.wiederholungKlimaprogramm = true;
  if (program == KlimaProgramm::Einmalig) lk.wiederholungKlimaprogramm = false;
  lk.klimaProgramm = program;
}

FormKlimaanlage::FormKlimaanlage(QObject* parent)
    : FormKlimaanlage(globals().anzeigeAutoProfile, runningRepository(), runningTexts(), parent) {}

FormKlimaanlage::FormKlimaanlage(std::shared_ptr<AutoProfile> shown,
                                 AutoProfileRepository* repository, const AppLocalizations& sp,
                                 QObject* parent)
    : ScreenPresenter(std::move(shown), repository, sp, parent),
      pickerStart_(toQDateTime(clock::now())) {}

int FormKlimaanlage::anzahlKlimaAufrufe() const {
  // Without a car the starts field shows 1, the lowest value the setter accepts.
  return shown_ ? shown_->ladeKlimaKonfig.anzahlKlimaAufrufe : 1;
}

int FormKlimaanlage::programm() const {
  if (!shown_) return -1;
  for (int i = 0; i < static_cast<int>(kChoices.size()); ++i) {
    if (kChoices[i] == shown_->ladeKlimaKonfig.klimaProgramm) return i;
  }
  // -1 when there is no car or the stored program is none of the three choices, so no choice is
  // marked.
  return -1;
}

void FormKlimaanlage::setAnzahlKlimaAufrufe(int starts) {
  // Only 1 to 3 starts are taken; any other value is dropped without a signal.
  if (!shown_ || starts < 1 || starts > 3) return;
  shown_->ladeKlimaKonfig.anzahlKlimaAufrufe = starts;
  emit changed();
}

void FormKlimaanlage::setProgramm(int choice) {
  if (!shown_ || choice < 0 || choice >= static_cast<int>(kChoices.size())) return;
  // For example, choice 1 is Wiederholung, which also sets wiederholungKlimaprogramm to true.
  klimaProgrammWaehlen(shown_->ladeKlimaKonfig, kChoices[choice]);
  emit changed();
}

void FormKlimaanlage::setKlimaDatumZeit(const QDateTime& at) {
  if (!shown_) return;
  shown_->ladeKlimaKonfig.klimaDatumZeit = fromQDateTime(at);
  emit changed();
}

void FormKlimaanlage::speichern() {
  startFromUi(speichernTask(), sp_.speichern());
}

QCoro::Task<> FormKlimaanlage::speichernTask() {
  // Without a car or a repository nothing is saved and `saved` never follows.
  if (!shown_ || !repository_) co_return;
  // The form may be closed while the car is stored; then there is nothing left to tell.
  const QPointer<FormKlimaanlage> self(this);
  co_await saveForUser(*repository_, shown_);
  if (self) emit saved();
}

}  // namespace voltaro
