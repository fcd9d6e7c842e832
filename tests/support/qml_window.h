#pragma once

// Finding, reading and clicking items of a loaded QML window in UI tests.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <functional>

#include "tests/support/wait_until.h"

namespace voltaro::testing {

// The object named `name` among the window's objects, its items and its popups' items.
inline QObject* findNamed(QObject* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QObject* child : root->children()) {
    if (QObject* found = findNamed(child, name)) return found;
  }
  if (auto* item = qobject_cast<QQuickItem*>(root)) {
    for (QQuickItem* child : item->childItems()) {
      if (child->parent() == root) continue;  // searched above already
      if (QObject* found = findNamed(child, name)) return found;
    }
  }
  return nullptr;
}

inline QObject* findNamed(QQuickWindow* window, const QString& name) {
  if (QObject* found = findNamed(static_cast<QObject*>(window), name)) return found;
  return findNamed(window->contentItem(), name);
}

// A left click in the middle of `item`, as the user would make it.
inline void click(QQuickItem* item) {
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Scrolls the flickable that holds `item` so that the item is in view, then clicks it.
inline void scrollToAndClick(QQuickItem* item) {
  QQuickItem* body = item->parentItem();
  while (body && !body->inherits("QQuickFlickable")) body = body->parentItem();
  if (body) {
    const qreal top = item->mapToItem(body, QPointF(0, 0)).y();
    const qreal contentY = body->property("contentY").toReal();
    body->setProperty("contentY", std::max<qreal>(0, contentY + top - body->height() / 2));
    QTest::qWait(50);
  }
  click(item);
}

}  // namespace voltaro::testing
