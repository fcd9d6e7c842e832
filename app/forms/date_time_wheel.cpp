/*
 * Drives a date and time picker whose day list is fixed when the first value arrives. `setValue`
 * takes values from the model without emitting `picked`, while `pick` takes the user's choice and
 * emits both signals.
 */
#include "app/forms/date_time_wheel.h"

#include <QTime>
#include <algorithm>

#include "app/forms/qt_date_time.h"
#include "core/support/clock.h"

namespace voltaro {
namespace {

constexpr int kDaysAhead = 366;

QStringList twoDigits(int count) {
  QStringList texts;
  for (int i = 0; i < count; ++i) texts.append(QString::number(i).rightJustified(2, u'0'));
  return texts;
}

}  // namespace

void DateTimeWheel::setValue(const QDateTime& value) {
  if (value == value_) return;
  value_ = value;
  // `dayCount_` of zero marks that no range exists yet, so the range is set only once. For a value
  // five days before today, the first day is the value's day and the count is 5 + 366 = 371.
  if (dayCount_ == 0) {
    const QDate today = toQDateTime(clock::now()).date();
    firstDay_ = std::min(today, value.date());
    dayCount_ = static_cast<int>(firstDay_.daysTo(std::max(today, value.date()))) + kDaysAhead;
    emit daysChanged();
  }
  emit valueChanged();
}

QStringList DateTimeWheel::days() const {
  QStringList texts;
  for (int i = 0; i < dayCount_; ++i) texts.append(firstDay_.addDays(i).toString(u"dd.MM.yyyy"));
  return texts;
}

QStringList DateTimeWheel::hours() {
  return twoDigits(24);
}

QStringList DateTimeWheel::minutes() {
  return twoDigits(60);
}

int DateTimeWheel::dayIndex() const {
  return static_cast<int>(firstDay_.daysTo(value_.date()));
}

void DateTimeWheel::pick(int dayIndex, int hour, int minute) {
  if (dayIndex < 0 || dayIndex >= dayCount_) return;
  const QDateTime picked(firstDay_.addDays(dayIndex), QTime(hour, minute));
  // A QTime built from an hour of 24 or a minute of 60 is invalid, which makes the QDateTime
  // invalid, so such a pick is dropped.
  if (!picked.isValid() || picked == value_) return;
  value_ = picked;
  emit valueChanged();
  // `valueChanged` fires first so bindings already hold the new value when listeners of `picked`
  // run.
  emit this->picked(value_);
}

}  // namespace voltaro
