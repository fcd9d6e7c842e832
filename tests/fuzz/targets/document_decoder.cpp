// The document store's reader over any bytes on disk, as a plain or a compressed document:
// it reads a profile or skips the document, and never fails otherwise.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/records/autoprofile.h"
#include "core/storage/simple_data_base.h"
#include "core/support/block_on.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kId = "VF1FUZZ";
constexpr const char* kCollection = "autoprofile";

// One store for the whole run in a folder of this process.
voltaro::SimpleDataBase& store() {
  static const fs::path root =
      fs::temp_directory_path() / ("voltaro-fuzz-documents-" + std::to_string(::getpid()));
  static std::unique_ptr<voltaro::SimpleDataBase> db = [] {
    fs::remove_all(root);
    return voltaro::blockOn(voltaro::SimpleDataBase::open(root, "db"));
  }();
  return *db;
}

}  // namespace

VOLTARO_FUZZ_TARGET(document_decoder) {
  voltaro::fuzz::ensureApplication();
  auto& db = store();
  const auto input = voltaro::fuzz::split(data, size);
  const bool compressed = input.choice & 1;
  fs::remove_all(db.fullPath() / kId);
  fs::create_directories(db.fullPath() / kId);
  std::ofstream(db._getCollectionFileNameWithCompression(kId, kCollection, compressed),
                std::ios::binary)
      << input.text;
  const auto read = voltaro::blockOn(
      db.loadCollection<voltaro::AutoProfile>(kId, kCollection, &voltaro::AutoProfile::fromJson));
  if (read)
    voltaro::fuzz::require(read->id.size() <= input.text.size(), "the id came from the bytes");
  return 0;
}
