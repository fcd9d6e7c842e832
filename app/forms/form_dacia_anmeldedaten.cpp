/*
 * The login-data screen's presenter: it wraps a DaciaAnmeldedatenForm built from the shown car and
 * the core's database, reads and writes the fields of its copy, and turns the form's field checks
 * into messages once a field was edited. The sign-in test and the leaving run as coroutines
 * started from the UI; while one of them waits, busy_ keeps a second test or leave from starting,
 * and QPointer guards let them finish after the presenter is gone. Leaving stores through the
 * repository, asks whether to drop invalid changes, or closes at once.
 */
#include "app/forms/form_dacia_anmeldedaten.h"

#include <QPointer>
#include <optional>

#include "app/app_shell.h"
#include "app/ladescreen_service.h"
#include "app/ui_task.h"
#include "core/core.h"
#include "core/globals.h"

namespace voltaro {

// Keiner, and any value not listed, gives an empty message.
QString anmeldedatenMessage(AnmeldedatenFehler fehler, const AppLocalizations& sp) {
  switch (fehler) {
    case AnmeldedatenFehler::BenutzernameLeer:
      return sp.bitteEinenBenutzernamenEingeben();
    case AnmeldedatenFehler::PasswortLeer:
      return sp.bitteEinPasswortEingeben();
    case AnmeldedatenFehler::VinLeer:
      return sp.bitteVINEingeben();
    case AnmeldedatenFehler::AutonameLeer:
    case AnmeldedatenFehler::VinMitLeerzeichen:
      // Texts of their own, the same in every language.
      return QString::fromStdString(germanText(fehler));
    case AnmeldedatenFehler::Keiner:
      break;
  }
  return {};
}

FormDaciaAnmeldedaten::FormDaciaAnmeldedaten(QObject* parent)
    : FormDaciaAnmeldedaten(globals().anzeigeAutoProfile, *AppShell::instance(), parent) {}

FormDaciaAnmeldedaten::FormDaciaAnmeldedaten(std::shared_ptr<AutoProfile> shown, AppShell& shell,
                                             QObject* parent)
    : ScreenPresenter(std::move(shown), &shell.core().repository(), shell.texts(), parent),
      shell_(shell) {
  // Without a shown car form_ stays null: the getters give defaults, the setters do nothing and
  // leave() answers `left` at once.
  if (shown_) form_ = std::make_shared<DaciaAnmeldedatenForm>(shown_, shell.core().database());
}

QString FormDaciaAnmeldedaten::copyText(std::string DaciaAnmeldedaten::*field) const {
  return form_ ? QString::fromStdString(form_->copy.*field) : QString();
}

QString FormDaciaAnmeldedaten::autoName() const {
  return copyText(&DaciaAnmeldedaten::autoName);
}
QString FormDaciaAnmeldedaten::daciaName() const {
  return copyText(&DaciaAnmeldedaten::daciaName);
}
QString FormDaciaAnmeldedaten::daciaPasswort() const {
  return copyText(&DaciaAnmeldedaten::daciaPasswort);
}
QString FormDaciaAnmeldedaten::vin() const {
  return copyText(&DaciaAnmeldedaten::vin);
}
QString FormDaciaAnmeldedaten::country() const {
  return copyText(&DaciaAnmeldedaten::country);
}

QStringList FormDaciaAnmeldedaten::countries() {
  // setCountry accepts only these codes.
  return {"AT", "DE", "SE", "GB", "IT"};
}

QVariantMap FormDaciaAnmeldedaten::labels() {
  return {{"autoName", "Autoname"},
          {"vin", "VIN"},
          {"anmeldeserver", "Anmeldeserver"},
          {"loginServer", QStringList{"Auto", "Server 1", "Server 2"}},
          {"tokenerneuerung", "Tokenerneuerung"},
          {"tokenMode", QStringList{"Alle 12 Std.", "Nach Zyklus", "Nach Aktion"}}};
}

int FormDaciaAnmeldedaten::loginServerAuswahl() const {
  return form_ ? form_->copy.loginServerAuswahl : 0;
}
int FormDaciaAnmeldedaten::tokenModeAuswahl() const {
  // The fallback 1 is the lowest mode setTokenModeAuswahl accepts (1 to 3), while the server
  // choice starts at 0.
  return form_ ? form_->copy.tokenModeAuswahl : 1;
}

void FormDaciaAnmeldedaten::editText(std::string DaciaAnmeldedaten::*field, const QString& text,
                                     Checked checked) {
  if (!form_) return;
  form_->copy.*field = text.toStdString();
  // Marks the field as edited so its message can show; the choice fields are neither checked nor
  // tracked.
  edited_[checked] = true;
  emit changed();
}

void FormDaciaAnmeldedaten::setAutoName(const QString& text) {
  editText(&DaciaAnmeldedaten::autoName, text, AutoName);
}
void FormDaciaAnmeldedaten::setDaciaName(const QString& text) {
  editText(&DaciaAnmeldedaten::daciaName, text, DaciaName);
}
void FormDaciaAnmeldedaten::setDaciaPasswort(const QString& text) {
  editText(&DaciaAnmeldedaten::daciaPasswort, text, DaciaPasswort);
}
void FormDaciaAnmeldedaten::setVin(const QString& text) {
  editText(&DaciaAnmeldedaten::vin, text, Vin);
}
void FormDaciaAnmeldedaten::setCountry(const QString& code) {
  if (countries().contains(code)) editChoice(&DaciaAnmeldedaten::country, code.toStdString());
}
void FormDaciaAnmeldedaten::setLoginServerAuswahl(int server) {
  // Out-of-range values are ignored without a signal.
  if (server >= 0 && server <= 2) editChoice(&DaciaAnmeldedaten::loginServerAuswahl, server);
}
void FormDaciaAnmeldedaten::setTokenModeAuswahl(int mode) {
  if (mode >= 1 && mode <= 3) editChoice(&DaciaAnmeldedaten::tokenModeAuswahl, mode);
}

void FormDaciaAnmeldedaten::setPasswortVersteckt(bool hidden) {
  passwortVersteckt_ = hidden;
  emit changed();
}

QString FormDaciaAnmeldedaten::message(Checked checked, AnmeldedatenFehler fehler) const {
  // Before the field is edited, no message is shown even when its check fails; fieldChecks() is
  // asked again on each read.
  return edited_[checked] ? anmeldedatenMessage(fehler, sp_) : QString();
}

QString FormDaciaAnmeldedaten::autoNameMessage() const {
  return form_ ? message(AutoName, form_->fieldChecks().autoName) : QString();
}
QString FormDaciaAnmeldedaten::daciaNameMessage() const {
  return form_ ? message(DaciaName, form_->fieldChecks().daciaName) : QString();
}
QString FormDaciaAnmeldedaten::daciaPasswortMessage() const {
  return form_ ? message(DaciaPasswort, form_->fieldChecks().daciaPasswort) : QString();
}
QString FormDaciaAnmeldedaten::vinMessage() const {
  return form_ ? message(Vin, form_->fieldChecks().vin) : QString();
}

void FormDaciaAnmeldedaten::testAnmeldung() {
  // busy_ is also set while leaving, so no test starts then.
  if (!form_ || busy_) return;
  startFromUi(testAnmeldungTask(), sp_.testAnmeldung());
}

// Runs on the form's own copy, so a screen closed meanwhile leaves nothing dangling: only the
// dialog follows.
QCoro::Task<> FormDaciaAnmeldedaten::testAnmeldungTask() {
  // These values are taken into locals before the first co_await; after it, members are touched
  // only when `self` still points at a live presenter.
  const auto form = form_;
  const AppLocalizations& sp = sp_;
  AppShell& shell = shell_;
  QPointer<FormDaciaAnmeldedaten> self(this);
  busy_ = true;
  std::string result;
  {
    // The overlay lasts for this block only and is hidden when the sign-in test returns.
    const OverlayShown overlay(shell.ladescreenService());
    result = co_await form->signInTest();
  }
  if (self) {
    busy_ = false;
    emit changed();
  }
  // Only the exact string "ok" counts as success; any other result is shown as the problem's text.
  if (result == "ok") {
    shell.showAlertDialog(sp.daciaAnmeldung(), sp.allesOk());
  } else {
    shell.showAlertDialog(sp.anmeldeProbleme(), QString::fromStdString(result));
  }
}

void FormDaciaAnmeldedaten::leave() {
  if (busy_) return;
  // With no form there is nothing to store or check.
  if (!form_) {
    emit left();
    return;
  }
  startFromUi(leaveTask(), sp_.daciaAnmeldedaten());
}

QCoro::Task<> FormDaciaAnmeldedaten::leaveTask() {
  const auto form = form_;
  // When every check passes, the data is stored and the screen closes.
  if (form->fieldChecks().allPass()) {
    co_await storeAndLeave(form);
    co_return;
  }
  // Invalid but unchanged input closes the screen without asking.
  if (form->changed()) {
    QPointer<FormDaciaAnmeldedaten> self(this);
    busy_ = true;
    for (bool& edited : edited_) edited = true;  // every failed check shows its message
    emit changed();
    // true closes the screen without storing; false keeps it open for editing.
    const bool drop =
        co_await shell_.confirm(sp_.aenderungenVerwerfen(), sp_.eingabenNichtGueltig(),
                                sp_.weiterBearbeiten(), sp_.verwerfen());
    // If the presenter was destroyed while the dialog was open, nothing more is done.
    if (!self) co_return;
    busy_ = false;
    if (!drop) co_return;
  }
  emit left();
}

// The leaving sequence under the busy overlay; the screen closes afterwards also when the store
// failed, whose error then reaches the user.
QCoro::Task<> FormDaciaAnmeldedaten::storeAndLeave(std::shared_ptr<DaciaAnmeldedatenForm> form) {
  QPointer<FormDaciaAnmeldedaten> self(this);
  // repository_ comes from the shell's core in the constructor and is dereferenced without a
  // check.
  AutoProfileRepository& repository = *repository_;
  busy_ = true;
  Result stored;
  {
    const OverlayShown overlay(shell_.ladescreenService());
    stored = co_await form->leave(repository);
  }
  if (self) {
    busy_ = false;
    // `left` is emitted whether or not the store succeeded.
    emit left();
  }
  // This runs after `left`, so the screen closes before a failed store turns into an error.
  throwUnlessStored(stored);
}

}  // namespace voltaro
