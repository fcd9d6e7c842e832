#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "core/records/autoprofile.h"

namespace voltaro {

// What a status card shows of the shown car: a title and rows of texts, all recomputed at each
// rebuild of the home screen. A row is {"name": stable id, "texts": 2 texts (label left, value
// right) or 3 (spread evenly)}, with an optional "color" for its values (invalid: the theme's).
class CardPresenter : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

 public:
  using QObject::QObject;

  const QString& title() const { return title_; }
  const QVariantList& rows() const { return rows_; }

 public slots:
  // Recomputes everything from the shown car; with no car shown the card is empty.
  void refresh();

 signals:
  void changed();

 protected:
  static QVariantMap row(const QString& name, const QStringList& texts);

  // Empties the card (the title and rows; a card with more texts empties those too).
  virtual void clear();
  // Fills the card for `shown`; it starts empty.
  virtual void show(const AutoProfile& shown) = 0;

  QString title_;
  QVariantList rows_;
};

}  // namespace voltaro
