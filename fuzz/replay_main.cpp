// Replays inputs through the fuzz properties without libFuzzer: every file named, and every
// file in every folder named.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/properties.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // Folders are expanded into one flat list before the first replay. A file named twice, or named
  // along with its folder, is replayed and counted twice.
  std::vector<fs::path> files;
  for (int k = 1; k < argc; ++k) {
    if (fs::is_directory(argv[k])) {
      for (const auto& entry : fs::recursive_directory_iterator(argv[k]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.emplace_back(argv[k]);
    }
  }
  int passed = 0;
  int failed = 0;
  for (const fs::path& file : files) {
    // Binary mode keeps CR LF and other bytes as stored, so the properties see the exact input.
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string failure = kestravo::checkTranslationProperties(data);
    if (failure.empty()) {
      ++passed;
    } else {
      ++failed;
      std::printf("FAIL %s: %s\n", file.string().c_str(), failure.c_str());
    }
  }
  std::printf("replay: %d passed, %d failed\n", passed, failed);
  // With no input both counts stay 0 and the exit status is 1, so an empty folder does not pass.
  return failed == 0 && passed > 0 ? 0 : 1;
}
