/*
 * Encrypts and decrypts text values with AES-256-GCM from OpenSSL, using a 32-byte key kept in a
 * file under the data folder and created on first use. Each encryption draws a fresh 12-byte nonce
 * and stores cipher text, nonce and 16-byte tag as three Base64 parts joined by "::". Decryption
 * parses that form, checks the part sizes and key length, verifies the tag and then requires
 * UTF-8. Every failure is raised as EncryptionError, never returned as a value.
 */
#include "core/storage/encryption_service.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <memory>
#include <vector>

#include "core/support/files.h"
#include "core/support/process.h"
#include "core/support/text.h"

namespace voltaro {
namespace fs = std::filesystem;

namespace {

constexpr size_t kKeyBytes = 32;
// GCM's nonce length is set explicitly through EVP_CTRL_GCM_SET_IVLEN, so this value must match
// the nonces that randomBytes draws and that decrypt checks.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr std::string_view kSeparator = "::";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The unique_ptr's deleter is EVP_CIPHER_CTX_free, so the context is freed on every exit,
// including a throw.
CipherContext newContext() {
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw EncryptionError("cipher unavailable");
  return ctx;
}

// RAND_bytes returns 1 on success. Any other result throws, so no caller receives unfilled bytes.
std::string randomBytes(size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    throw EncryptionError("secure random source unavailable");
  }
  return out;
}

std::string toBase64(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

// AbortOnBase64DecodingErrors makes any character outside the Base64 alphabet fail, and the failed
// result converts to false.
std::string fromBase64(std::string_view part) {
  const auto decoded =
      QByteArray::fromBase64Encoding(QByteArray(part.data(), static_cast<qsizetype>(part.size())),
                                     QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) throw EncryptionError("Ungültiges Base64 im verschlüsselten Wert");
  return decoded.decoded.toStdString();
}

struct SecretBox {
  std::string cipherText, nonce, mac;
};

// The order cipher text, nonce, tag matches the order _stringToSecretBox reads back. For example,
// "abc" gives parts of 3, 12 and 16 bytes, which are 4, 16 and 24 Base64 characters.
std::string _secretBoxToString(const SecretBox& box) {
  return toBase64(box.cipherText) + std::string(kSeparator) + toBase64(box.nonce) +
         std::string(kSeparator) + toBase64(box.mac);
}

// Splits on every "::", so text with one separator yields two parts and text with three yields
// four, and both are rejected. Base64 contains no colon, so a well-formed box yields exactly
// three.
SecretBox _stringToSecretBox(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t at = text.find(kSeparator, start);
    // Without a further separator the length npos takes the rest of the text.
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) break;
    start = at + kSeparator.size();
  }
  if (parts.size() != 3) throw EncryptionError("Ungültiges SecretBox-Format");
  return {fromBase64(parts[0]), fromBase64(parts[1]), fromBase64(parts[2])};
}

const unsigned char* bytesOf(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// A file that is removed when it goes out of scope, also when an exception passes.
struct RemovedOnExit {
  fs::path path;
  ~RemovedOnExit() { files::removeQuietly(path); }
};

// The key comes from a file, so its size is checked after loading; a file holding any other byte
// count is refused before the cipher uses it.
void requireKeyLength(const std::string& key, const fs::path& path) {
  if (key.size() != kKeyBytes) {
    throw EncryptionError("key file " + path.string() + " holds " + std::to_string(key.size()) +
                          " bytes instead of 32");
  }
}

}  // namespace

fs::path EncryptionService::_keyPath() const {
  return dataDir_ / ".voltaro" / "encryption_key.dat";
}

// An existing key is read first. Otherwise the candidate file name carries the process id, so
// processes creating a key at the same time write separate files. The candidate is removed on
// every exit, even after a successful link, leaving only the final key file.
std::string EncryptionService::_getOrCreateKey() const {
  const fs::path path = _keyPath();
  if (auto existing = files::readAll(path)) return *existing;

  files::createFolders(path.parent_path());
  const std::string key = randomBytes(kKeyBytes);
  const fs::path candidate = path.string() + ".new." + std::to_string(process::currentProcessId());
  const RemovedOnExit removeCandidate{candidate};
  files::writeDurably(candidate, key);
  if (files::linkDurably(candidate, path)) return key;
  // Someone else created the key first: use theirs.
  if (auto existing = files::readAll(path)) return *existing;
  throw EncryptionError("key file " + path.string() + " cannot be created");
}

QCoro::Task<std::string> EncryptionService::encrypt(std::string text) const {
  const std::string key = _getOrCreateKey();
  requireKeyLength(key, _keyPath());
  // The cipher text buffer is sized to the clear text because GCM adds no padding; 5 bytes of text
  // give 5 bytes of cipher text.
  SecretBox box{std::string(text.size(), '\0'), randomBytes(kNonceBytes),
                std::string(kTagBytes, '\0')};
  auto ctx = newContext();
  int len = 0;
  // The IV length is set between the two init calls. The first call picks the cipher, and the
  // second supplies key and nonce once the 12-byte length is in place.
  bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key), bytesOf(box.nonce)) == 1;
  ok = ok && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(box.cipherText.data()),
                               &len, bytesOf(text), static_cast<int>(text.size())) == 1;
  unsigned char tail[16];
  // In GCM the final call completes the operation, and only afterwards can the 16-byte tag be read
  // into box.mac.
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), tail, &len) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, box.mac.data()) == 1;
  if (!ok) throw EncryptionError("encryption failed");
  co_return _secretBoxToString(box);
}

QCoro::Task<std::string> EncryptionService::decrypt(std::string text) const {
  const std::string key = _getOrCreateKey();
  const SecretBox box = _stringToSecretBox(text);
  requireKeyLength(key, _keyPath());
  // Base64 decoding accepts any length, so nonce and tag sizes are checked here before they reach
  // OpenSSL.
  if (box.nonce.size() != kNonceBytes || box.mac.size() != kTagBytes) {
    throw EncryptionError("Ungültiges SecretBox-Format");
  }
  std::string clear(box.cipherText.size(), '\0');
  auto ctx = newContext();
  int len = 0;
  bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key), bytesOf(box.nonce)) == 1;
  ok = ok &&
       EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &len,
                         bytesOf(box.cipherText), static_cast<int>(box.cipherText.size())) == 1;
  std::string tag = box.mac;
  unsigned char tail[16];
  // The expected tag must be set before DecryptFinal, which compares it. A wrong tag, key or
  // altered cipher text fails there as an authentication error, and the decrypted bytes in clear
  // are then never returned.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1;
  if (!ok || EVP_DecryptFinal_ex(ctx.get(), tail, &len) != 1) {
    throw EncryptionError("Authentifizierung des verschlüsselten Werts fehlgeschlagen");
  }
  // Only text that passed the tag check and is valid UTF-8 leaves this method.
  if (!text::isValidUtf8(clear)) throw EncryptionError("entschlüsselter Wert ist kein UTF-8");
  co_return clear;
}

}  // namespace voltaro
