#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace voltaro {

// One row of a status card. Its `name` is stable (the screen names the row's texts after it:
// "stecker.0", "stecker.1", ...); `texts` holds 2 texts (label left, value right) or 3 (spread
// evenly); `color` is that of the values, invalid for the theme's text colour. QML knows it as
// the value type `cardRow`.
struct CardRow {
  Q_GADGET
  QML_VALUE_TYPE(cardRow)
  Q_PROPERTY(QString name MEMBER name CONSTANT)
  Q_PROPERTY(QStringList texts MEMBER texts CONSTANT)
  Q_PROPERTY(QColor color MEMBER color CONSTANT)

 public:
  CardRow() = default;
  CardRow(QString rowName, QStringList rowTexts, QColor valueColor = QColor())
      : name(std::move(rowName)), texts(std::move(rowTexts)), color(std::move(valueColor)) {}

  QString name;
  QStringList texts;
  QColor color;
};

}  // namespace voltaro
