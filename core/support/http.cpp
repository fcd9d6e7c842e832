#include "core/support/http.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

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

// Whether the exchange itself broke: no connection, the connection lost (also in the middle of
// the body, after the status came), the deadline passed, or a broken HTTP stream. The errors
// Qt derives from a status code (404, 500, ...) are answers and are not among them.
bool exchangeBroke(QNetworkReply::NetworkError error) {
  return (error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError) ||
         error == QNetworkReply::ProtocolFailure;
}

// A redirect is refused, not followed: it would carry the request's credentials (vehicle API
// keys and tokens, the proxy's Authorization header) to whatever origin it names, and none of
// the services this program talks to redirects.
bool isRedirect(const QNetworkReply& reply, int status) {
  return status >= 300 && status < 400 &&
         reply.attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
}

// The length the headers promised, when they name one for the bytes as read (no content
// coding that the network layer undid).
std::optional<qint64> promisedLength(const QNetworkReply& reply) {
  if (reply.hasRawHeader("Content-Encoding")) return std::nullopt;
  const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
  if (!length.isValid()) return std::nullopt;
  return length.toLongLong();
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
  q.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  const int timeoutSeconds = serviceSettings().httpTimeoutSeconds;

  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
      start(request, q), [](QNetworkReply* r) { r->deleteLater(); });
  // The deadline counts from the start of the whole exchange, not from the last byte: a server
  // that trickles its answer is cut off as surely as one that stalls.
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
  deadline.start(std::chrono::seconds(timeoutSeconds));
  co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
  deadline.stop();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || exchangeBroke(reply->error())) {
    std::string why = reply->errorString().toStdString();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
      why += " (keine Antwort nach " + std::to_string(timeoutSeconds) + " s)";
    }
    throw TransportError(why);
  }
  if (isRedirect(*reply, status.toInt())) {
    throw TransportError(
        "redirect to " +
        reply->header(QNetworkRequest::LocationHeader).toUrl().toString().toStdString() +
        " refused (HTTP " + std::to_string(status.toInt()) + ")");
  }
  Response response;
  response.status = status.toInt();
  response.reasonPhrase =
      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
  for (const auto& [name, value] : reply->rawHeaderPairs()) {
    response.headers.emplace_back(name.toStdString(), value.toStdString());
  }
  response.body = reply->readAll().toStdString();
  // A connection that ends early is not always reported as an error.
  const auto promised = promisedLength(*reply);
  if (promised && static_cast<qint64>(response.body.size()) < *promised) {
    throw TransportError("answer cut off after " + std::to_string(response.body.size()) + " of " +
                         std::to_string(*promised) + " bytes");
  }
  co_return response;
}

void closeIdleConnections() {
  manager().clearConnectionCache();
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
