#pragma once

#include "core/proxy/api_parsers.h"

namespace voltaro {

// Whether a request to the proxy server carries the account's token.
enum class Auth {
  NoToken,        // sent without a token
  TokenIfAny,     // sent with the token when there is one; the server judges
  TokenRequired,  // refused at once, without a request, when there is no token
};

// One endpoint of the proxy server's REST API: the request and how its answers read.
struct ProxyEndpoint {
  const char* method;
  const char* path;  // "{id}" stands for the percent-encoded id of a car
  Auth auth = Auth::TokenRequired;
  AnswerReading answer;
  // The server ends the session with this success, so the client logs out too.
  bool logoutOnSuccess = false;
  // A failure to send or read shows only its cause, without the text of a communication error.
  bool causeOnly = false;
};

namespace endpoints {

inline constexpr const char* kUpdateFailed = "Fehler beim Aktualisieren der Konfiguration";

inline constexpr ProxyEndpoint kLogin{
    .method = "POST",
    .path = "/api/login",
    .auth = Auth::NoToken,
    .answer = {.shape = AnswerShape::Token, .errorText = "Anmeldung fehlgeschlagen"}};
inline constexpr ProxyEndpoint kGetAutoProfile{
    .method = "GET",
    .path = "/api/autoprofile/{id}",
    .answer = {.shape = AnswerShape::Profile, .errorText = "Fehler beim Abrufen des AutoProfiles"}};
inline constexpr ProxyEndpoint kPutAutoProfile{
    .method = "PUT",
    .path = "/api/autoprofile/{id}/full",
    .answer = {.errorText = "Fehler beim Speichern des AutoProfiles",
               .successText = "AutoProfile erfolgreich gespeichert"}};
inline constexpr ProxyEndpoint kPatchAutoInfos{.method = "PATCH",
                                               .path = "/api/autoprofile/{id}/autoinfos",
                                               .answer = {.errorText = kUpdateFailed}};
inline constexpr ProxyEndpoint kPatchConfig{.method = "PATCH",
                                            .path = "/api/autoprofile/{id}/config",
                                            .answer = {.errorText = kUpdateFailed}};
inline constexpr ProxyEndpoint kSyncNotificationToken{
    .method = "PATCH", .path = "/api/user/sync-token", .answer = {.errorText = kUpdateFailed}};
inline constexpr ProxyEndpoint kResetNotificationToken{
    .method = "PATCH", .path = "/api/user/reset-token", .answer = {.errorText = kUpdateFailed}};
inline constexpr ProxyEndpoint kGetUserIds{
    .method = "GET",
    .path = "/api/getuserdata",
    .answer = {.shape = AnswerShape::OwnedIds,
               .errorText = "Fehler beim Abrufen der Benutzer-VINs"}};
inline constexpr ProxyEndpoint kDeleteAuto{.method = "DELETE",
                                           .path = "/api/getuserdata/{id}",
                                           .answer = {.versionCheck = false,
                                                      .noContentIsSuccess = true,
                                                      .emptyBodyAllowed = true,
                                                      .errorText = "Fehler beim Löschen des Autos",
                                                      .successText = "Auto erfolgreich gelöscht."},
                                           .logoutOnSuccess = true};
// Its transport failures reach the caller: the account must not look deleted.
inline constexpr ProxyEndpoint kDeleteUser{
    .method = "DELETE",
    .path = "/api/deleteuser",
    .answer = {.shape = AnswerShape::StatusOnly,
               .versionCheck = false,
               .noContentIsSuccess = true,
               .errorText = "Fehler beim Löschen des Benutzerkontos",
               .successText = "Benutzerkonto erfolgreich gelöscht."},
    .logoutOnSuccess = true};
inline constexpr ProxyEndpoint kUpdateApiKey{
    .method = "PATCH",
    .path = "/api/user/apikey",
    .auth = Auth::TokenIfAny,
    .answer = {.emptyBodyAllowed = true,
               .emptyBodySuccess = "API-Key erfolgreich übertragen.",
               .errorText = "API-Key-Update fehlgeschlagen"}};
inline constexpr ProxyEndpoint kChangePassword{.method = "PUT",
                                               .path = "/api/auth/password",
                                               .auth = Auth::TokenIfAny,
                                               .answer = {},
                                               .causeOnly = true};
inline constexpr ProxyEndpoint kRegisterDaciaUser{
    .method = "POST",
    .path = "/api/autoregister",
    .auth = Auth::NoToken,
    .answer = {.errorText = "Registrierung fehlgeschlagen"}};

}  // namespace endpoints
}  // namespace voltaro
