#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <memory>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// The climate form's program choice. "Kein Programm" leaves the repetition as it was; the two
// programs set it (Wiederholung repeats, Einmalig does not).
void klimaProgrammWaehlen(LadeKlimaKonfig& lk, KlimaProgramm program);

// The climate form: the climate program's time, the number of climate starts and the program.
// It edits the shown car's record in place, so a minute pass sees each choice at once;
// "Speichern" saves the car, "Abbruch" leaves the choices in memory unsaved.
class FormKlimaanlage : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormKlimaanlagePresenter)
  Q_PROPERTY(
      int anzahlKlimaAufrufe READ anzahlKlimaAufrufe WRITE setAnzahlKlimaAufrufe NOTIFY changed)
  // 0 Kein Programm, 1 Wiederholung, 2 Einmalig (the order of the form's choices).
  Q_PROPERTY(int programm READ programm WRITE setProgramm NOTIFY changed)
  // Where the picker starts: now (the program's time changes only when the picker is moved).
  Q_PROPERTY(QDateTime pickerStart READ pickerStart CONSTANT)

 public:
  // The form of the running window's shown car.
  explicit FormKlimaanlage(QObject* parent = nullptr);
  // The form of `shown`, saved through `repository` in the texts `sp`.
  FormKlimaanlage(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
                  const AppLocalizations& sp, QObject* parent = nullptr);

  int anzahlKlimaAufrufe() const;
  int programm() const;
  QDateTime pickerStart() const { return pickerStart_; }

  void setAnzahlKlimaAufrufe(int starts);
  void setProgramm(int choice);
  // A move of the picker: the program's time.
  Q_INVOKABLE void setKlimaDatumZeit(const QDateTime& at);

  // "Speichern": saves the car; `saved` follows once it is stored (a failure is shown to the
  // user and the form stays).
  Q_INVOKABLE void speichern();
  QCoro::Task<> speichernTask();

 signals:
  void changed();
  void saved();

 private:
  QDateTime pickerStart_;
};

}  // namespace voltaro
