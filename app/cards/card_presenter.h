#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QString>
#include <QStringList>

#include "app/cards/card_row.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// What a status card shows of the shown car: a title and rows of texts (see CardRow), all
// recomputed at each rebuild of the home screen. Cards derive from it by its full name
// (`public voltaro::CardPresenter`): the QML tooling of Qt 6.4 finds a base class only so.
class CardPresenter : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QList<voltaro::CardRow> rows READ rows NOTIFY changed)

 public:
  using QObject::QObject;

  const QString& title() const { return title_; }
  const QList<CardRow>& rows() const { return rows_; }

 public slots:
  // Recomputes everything from the shown car; with no car shown the card is empty.
  void refresh();

 signals:
  void changed();

 protected:
  // Empties the card (the title and rows; a card with more texts empties those too).
  virtual void clear();
  // Fills the card for `shown`; it starts empty.
  virtual void show(const AutoProfile& shown) = 0;

  QString title_;
  QList<CardRow> rows_;
};

}  // namespace voltaro
