#include "app/map/map_network.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>

#include "core/version.h"

namespace voltaro {
namespace {

// A tile that has not arrived by then is given up; the view asks again when it shows it anew.
constexpr int kTileTimeoutMs = 30'000;

class UserAgentNetworkAccessManager : public QNetworkAccessManager {
 public:
  explicit UserAgentNetworkAccessManager(QObject* parent) : QNetworkAccessManager(parent) {
    setTransferTimeout(kTileTimeoutMs);
  }

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& original,
                               QIODevice* outgoingData) override {
    QNetworkRequest request(original);
    request.setHeader(QNetworkRequest::UserAgentHeader, mapUserAgent());
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
  }
};

}  // namespace

QByteArray mapUserAgent() {
  return QByteArrayLiteral("Voltaro/" VOLTARO_VERSION " (desktop app for small electric cars)");
}

QNetworkAccessManager* MapNetworkAccessManagerFactory::create(QObject* parent) {
  return new UserAgentNetworkAccessManager(parent);
}

void installMapNetwork(QQmlEngine& engine) {
  // The engine does not own its factory; this one keeps no state, so one serves every engine.
  static MapNetworkAccessManagerFactory factory;
  engine.setNetworkAccessManagerFactory(&factory);
}

}  // namespace voltaro
