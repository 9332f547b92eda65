#pragma once

// For tests: a folder of its own under the system's temporary folder, removed at the end.
//
// Tested by: the tests that use it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestravo {

/// The bytes of a file; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Writes data as the whole file, creating the folders it lies in.
inline void writeFile(const std::filesystem::path& path, const std::string& data) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

/// An empty folder of its own under the system's temporary folder, removed with everything in
/// it when the object goes. `name` tells the runs of different tests apart; the process
/// number those of two test programs at once.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("kestravo-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// A path below the folder.
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }
  std::string read(const std::filesystem::path& relative) const { return readFile(path_ / relative); }
  void write(const std::filesystem::path& relative, const std::string& data) const {
    writeFile(path_ / relative, data);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kestravo
