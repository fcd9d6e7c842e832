#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>

namespace voltaro {

// The date-time picker's wheels: a day, an hour and a minute. The days run from the earlier of
// today and the first value to a year after the later of them, fixed once the first value is
// set, so the wheel does not jump while it is turned.
class DateTimeWheel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QDateTime value READ value WRITE setValue NOTIFY valueChanged)
  Q_PROPERTY(QStringList days READ days NOTIFY daysChanged)
  Q_PROPERTY(QStringList hours READ hours CONSTANT)
  Q_PROPERTY(QStringList minutes READ minutes CONSTANT)
  Q_PROPERTY(int dayIndex READ dayIndex NOTIFY valueChanged)
  Q_PROPERTY(int hour READ hour NOTIFY valueChanged)
  Q_PROPERTY(int minute READ minute NOTIFY valueChanged)

 public:
  using QObject::QObject;

  QDateTime value() const { return value_; }
  void setValue(const QDateTime& value);
  QStringList days() const;
  static QStringList hours();
  static QStringList minutes();
  int dayIndex() const;
  int hour() const { return value_.time().hour(); }
  int minute() const { return value_.time().minute(); }

  // The user turned a wheel: the value becomes that day, hour and minute.
  Q_INVOKABLE void pick(int dayIndex, int hour, int minute);

 signals:
  void valueChanged();
  void daysChanged();
  void picked(const QDateTime& value);

 private:
  QDateTime value_;
  QDate firstDay_;
  int dayCount_ = 0;
};

}  // namespace voltaro
