#include "app/platform_bridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>

namespace voltaro {
namespace {

PlatformServices* registered = nullptr;

}  // namespace

void PlatformBridge::registerServices(PlatformServices& services) {
  registered = &services;
}

bool PlatformBridge::openUrl(const QString& url) const {
  return openUrlThroughPlatform(QUrl(url));
}

void PlatformBridge::copyText(const QString& text) const {
  copyToClipboard(text);
}

bool openUrlThroughPlatform(const QUrl& url) {
  return registered && registered->openUrl && registered->openUrl(url);
}

void copyToClipboard(const QString& text) {
  if (registered && registered->copyText) {
    registered->copyText(text);
  } else {
    QGuiApplication::clipboard()->setText(text);
  }
}

PlatformBridge* PlatformBridge::create(QQmlEngine*, QJSEngine*) {
  // One bridge per engine: it holds no state of its own, the engine owns and deletes it.
  return new PlatformBridge;
}

}  // namespace voltaro
