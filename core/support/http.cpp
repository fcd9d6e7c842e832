#include "core/support/http.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

#include "core/support/settings.h"

namespace voltaro::http {
namespace {

QNetworkAccessManager& manager() {
  static QNetworkAccessManager* nam = new QNetworkAccessManager();
  return *nam;
}

QByteArray bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QNetworkReply* start(const Request& r, const QNetworkRequest& q) {
  auto& nam = manager();
  if (r.method == "GET") return nam.get(q);
  if (r.method == "POST") return nam.post(q, bytes(r.body));
  if (r.method == "PUT") return nam.put(q, bytes(r.body));
  return nam.sendCustomRequest(q, bytes(r.method), bytes(r.body));
}

}  // namespace

std::string Response::header(std::string_view name) const {
  const QByteArray wanted = QByteArray(name.data(), static_cast<qsizetype>(name.size())).toLower();
  for (const auto& [key, value] : headers) {
    if (bytes(key).toLower() == wanted) return value;
  }
  return {};
}

QCoro::Task<Response> send(Request request) {
  const QUrl url = QUrl::fromEncoded(bytes(request.url), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
    throw TransportError("Ungültige Adresse: " + request.url);
  }
  QNetworkRequest q(url);
  for (const auto& [name, value] : request.headers) q.setRawHeader(bytes(name), bytes(value));
  const int timeoutSeconds = serviceSettings().httpTimeoutSeconds;
  q.setTransferTimeout(timeoutSeconds * 1000);

  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
      start(request, q), [](QNetworkReply* r) { r->deleteLater(); });
  co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) {
    std::string why = reply->errorString().toStdString();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
      why += " (keine Antwort nach " + std::to_string(timeoutSeconds) + " s)";
    }
    throw TransportError(why);
  }
  Response response;
  response.status = status.toInt();
  response.reasonPhrase =
      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
  for (const auto& [name, value] : reply->rawHeaderPairs()) {
    response.headers.emplace_back(name.toStdString(), value.toStdString());
  }
  response.body = reply->readAll().toStdString();
  co_return response;
}

QCoro::Task<Response> get(std::string url, Headers headers) {
  return send(Request{"GET", std::move(url), std::move(headers), {}});
}

QCoro::Task<Response> post(std::string url, Headers headers, std::string body) {
  return send(Request{"POST", std::move(url), std::move(headers), std::move(body)});
}

std::string encodeComponent(std::string_view text) {
  return QUrl::toPercentEncoding(
             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
      .toStdString();
}

std::string formEncode(const Headers& fields) {
  // Query components: unreserved characters stay, a blank becomes "+", the rest is %XX.
  const auto encode = [](const std::string& s) {
    return QUrl::toPercentEncoding(QString::fromStdString(s), " ").replace(' ', '+').toStdString();
  };
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += encode(name) + '=' + encode(value);
  }
  return out;
}

}  // namespace voltaro::http
