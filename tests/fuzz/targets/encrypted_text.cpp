// The stored secret's parser: any text either decrypts or is refused with EncryptionError; and
// any UTF-8 text, encrypted, decrypts to itself.
#include <unistd.h>

#include <filesystem>

#include "core/storage/encryption_service.h"
#include "core/support/block_on.h"
#include "core/support/text.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

const voltaro::EncryptionService& service() {
  static const voltaro::EncryptionService encryption(
      std::filesystem::temp_directory_path() / ("voltaro-fuzz-key-" + std::to_string(::getpid())));
  return encryption;
}

}  // namespace

VOLTARO_FUZZ_TARGET(encrypted_text) {
  voltaro::fuzz::ensureApplication();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    voltaro::blockOn(service().decrypt(text));
  } catch (const voltaro::EncryptionError&) {
  }
  if (voltaro::text::isValidUtf8(text)) {
    const std::string sealed = voltaro::blockOn(service().encrypt(text));
    voltaro::fuzz::require(voltaro::blockOn(service().decrypt(sealed)) == text,
                           "an encrypted text decrypts to itself");
  }
  return 0;
}
