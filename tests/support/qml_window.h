#pragma once

// Finding, reading and clicking items of a loaded QML window in UI tests.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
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

}  // namespace voltaro::testing
