// Replays a fuzz target's corpus through its entry function, compiled with the normal compiler:
//   fuzz_replay TARGET CORPUS_DIR
// Every file is one input. A crash, an escaping exception or a broken property ends the run;
// a missing or empty corpus fails too, so that a replay cannot pass on nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_target.h"

namespace voltaro::fuzz {

namespace {
std::map<std::string, Entry, std::less<>>& targets() {
  static std::map<std::string, Entry, std::less<>> all;
  return all;
}
}  // namespace

bool registerTarget(std::string_view name, Entry entry) {
  targets().emplace(std::string(name), entry);
  return true;
}

Entry findTarget(std::string_view name) {
  const auto it = targets().find(name);
  return it == targets().end() ? nullptr : it->second;
}

}  // namespace voltaro::fuzz

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::cerr << "usage: fuzz_replay TARGET CORPUS_DIR\n";
    return 64;
  }
  const auto entry = voltaro::fuzz::findTarget(argv[1]);
  if (!entry) {
    std::cerr << "fuzz_replay: no target " << argv[1] << "\n";
    return 64;
  }
  std::vector<fs::path> inputs;
  if (fs::is_directory(argv[2])) {
    for (const auto& e : fs::directory_iterator(argv[2])) {
      if (e.is_regular_file()) inputs.push_back(e.path());
    }
  }
  if (inputs.empty()) {
    std::cerr << "fuzz_replay: no inputs in " << argv[2] << "\n";
    return 1;
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::cout << "replaying " << path.filename().string() << std::endl;
    entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << inputs.size() << " inputs replayed through " << argv[1] << "\n";
  return 0;
}
