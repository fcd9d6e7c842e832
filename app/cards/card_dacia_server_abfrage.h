#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// The hours typed into the hours dialog: the whole number, or 1 when the text is empty or not a
// number.
int stundenEingabe(const QString& text);

// The server-contact card: contact with the car's cloud on, off, or off for a number of hours.
// It reads mode and hours of the shown car once, when it is made; afterwards its buttons change
// them in the car's settings and save the car at once.
class CardDaciaServerAbfrage : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(CardDaciaServerAbfragePresenter)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString anText READ anText CONSTANT)
  Q_PROPERTY(QString ausText READ ausText CONSTANT)
  Q_PROPERTY(QString stundenText READ stundenText NOTIFY changed)
  // The shown mode: 0 on, 1 off, 2 off for hours (the order of `DaciaKontaktMode`).
  Q_PROPERTY(int mode READ mode NOTIFY changed)
  Q_PROPERTY(int hours READ hours NOTIFY changed)
  // "Ausgeschaltet bis:" and the end of the pause; both empty unless the car's mode is hours.
  Q_PROPERTY(QString ausgeschaltetBisLabel READ ausgeschaltetBisLabel NOTIFY changed)
  Q_PROPERTY(QString ausgeschaltetBisText READ ausgeschaltetBisText NOTIFY changed)

 public:
  // The card of the running window's shown car.
  explicit CardDaciaServerAbfrage(QObject* parent = nullptr);
  // The card of `shown`, saved through `repository` in the texts `sp`.
  CardDaciaServerAbfrage(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
                         const AppLocalizations& sp, QObject* parent = nullptr);

  QString title() const;
  QString anText() const { return sp_.kontaktAn(); }
  QString ausText() const { return sp_.kontaktAus(); }
  QString stundenText() const { return sp_.stundenAus(hours_); }
  int mode() const { return static_cast<int>(mode_); }
  int hours() const { return hours_; }
  QString ausgeschaltetBisLabel() const;
  QString ausgeschaltetBisText() const;

  // A tap on a mode's button. Off for hours ends the pause now + the shown hours.
  Q_INVOKABLE void chooseMode(int mode);
  // The hours dialog's OK: the hours become the entry (1 when it is empty or invalid); mode and
  // the pause's end stay.
  Q_INVOKABLE void enterHours(const QString& text);

 signals:
  void changed();

 private:
  bool inHoursMode() const;
  void save();

  DaciaKontaktMode mode_ = DaciaKontaktMode::An;
  int hours_ = 0;
};

}  // namespace voltaro
