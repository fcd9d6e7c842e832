#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QString>
#include <QUrl>

#include "app/platform_services.h"

class QQmlEngine;
class QJSEngine;

namespace voltaro {

// The URL launcher and the clipboard for the screens, as QML's singleton `Platform`. Until a
// host registers its services (a window built without one, as in tests), both do nothing.
class PlatformBridge : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Platform)
  QML_SINGLETON

 public:
  // The services the screens use from now on; they must outlive every window that uses them.
  static void registerServices(PlatformServices& services);

  Q_INVOKABLE bool openUrl(const QString& url) const;
  Q_INVOKABLE void copyText(const QString& text) const;

  static PlatformBridge* create(QQmlEngine*, QJSEngine*);
};

// For the screens' presenters: the host's URL launcher; false when no host registered one or
// no browser could be started.
bool openUrlThroughPlatform(const QUrl& url);
// Puts `text` on the clipboard: through the host's service, or Qt's own clipboard when no host
// registered one (a window built in a test).
void copyToClipboard(const QString& text);

}  // namespace voltaro
