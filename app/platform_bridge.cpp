#include "app/platform_bridge.h"

#include <QJSEngine>

namespace voltaro {
namespace {

PlatformServices* registered = nullptr;

}  // namespace

void PlatformBridge::registerServices(PlatformServices& services) {
  registered = &services;
}

bool PlatformBridge::openUrl(const QString& url) const {
  return registered && registered->openUrl && registered->openUrl(QUrl(url));
}

void PlatformBridge::copyText(const QString& text) const {
  if (registered && registered->copyText) registered->copyText(text);
}

PlatformBridge* PlatformBridge::create(QQmlEngine*, QJSEngine*) {
  // One bridge per engine: it holds no state of its own, the engine owns and deletes it.
  return new PlatformBridge;
}

}  // namespace voltaro
