#pragma once

#include <QByteArray>
#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

namespace voltaro {

// The User-Agent of the map's tile requests: tile servers ask every client to name itself.
QByteArray mapUserAgent();

// Makes the network managers of a QML engine (one per loading thread); each puts the
// application's User-Agent on every request, so the map's tile images carry it too.
class MapNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory {
 public:
  QNetworkAccessManager* create(QObject* parent) override;
};

// Installs the factory on `engine`. Call before loading any QML.
void installMapNetwork(QQmlEngine& engine);

}  // namespace voltaro
