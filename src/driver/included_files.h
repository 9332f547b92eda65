#pragma once

// The files that a run's statements may name ($INCLUDE (PORTS.INC) under a word list's file
// rule), found as the NEC tools' file system found them: by the path as written, relative to
// the including file, letter case aside; and the paths of their translations.
//
// Tested by: included_files_test.cpp; the fixture port_a_real_tree.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "general/included_file_names.h"

namespace kestravo {

/// The files of a run, each with the path of its translation; built once, read by every thread.
class RunFiles {
 public:
  /// Adds a file and its translation (paths as given, relative to the current folder or not).
  void add(const std::string& file, const std::string& translation) { insert(file, translation); }

  /// Adds, when a file is first looked up, the files of a folder and of the folders below it
  /// (at most kMostListed in all, so that a large folder costs nothing unbounded), each with
  /// the translation that the name of its path below the folder gives below
  /// translationFolder: its extension replaced by outputExtension, or kept in front of it
  /// (keepExtension). A run that names no file lists nothing.
  void addFolderWhenNeeded(const std::string& folder, const std::string& translationFolder,
                           std::string_view outputExtension, bool keepExtension);

  /// Orders the files for finding; after it, the table is only read.
  void finish() { order(); }

  /// The translation of the file whose key (absolute path, "/" between its parts, in
  /// capitals) is key; null for none. Any thread may ask.
  const std::string* translationOf(std::string_view key) const;

  static constexpr size_t kMostListed = 10000;

 private:
  struct Entry {
    std::string key;
    std::string translation;  ///< absolute, "/" between its parts
  };
  /// Lists the folder of addFolderWhenNeeded, once (under listed_).
  void listFolder() const;
  void insert(const std::string& file, const std::string& translation) const;
  void order() const;

  /// Filled before the run, or once, by listFolder, at the first lookup.
  mutable std::vector<Entry> entries_;
  struct {
    bool wanted = false;
    std::string folder;
    std::string translationFolder;
    std::string outputExtension;
    bool keepExtension = false;
  } folder_;
  mutable std::once_flag listed_;
};

/// The lookup of one including file at a time, over a run's files: a thread's, set for each
/// file it translates. Finding allocates nothing.
class IncludeLookup final : public general::IncludedFiles {
 public:
  explicit IncludeLookup(const RunFiles& files) : files_(files) {}

  /// The file being translated and its translation (as given; "-" for a standard stream,
  /// whose folder is the current one).
  void setIncluder(const std::string& file, const std::string& translation);

  bool translationOf(std::string_view written, general::ShortString<4096>& into) const override;
  std::string_view includerName() const override { return name_; }

 private:
  const RunFiles& files_;
  std::string folderKey_;          ///< the including file's folder as a key
  std::string translationFolder_;  ///< its translation's folder, absolute
  std::string name_;               ///< its file name
};

}  // namespace kestravo
