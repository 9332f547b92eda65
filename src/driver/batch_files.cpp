/*
 * Turns the inputs of -o into pairs of source and output names, then checks and prepares those
 * outputs. translateBatch calls collectBatch first, passes its result to refuseCollisions, and
 * lets makeOutputFolders touch the disk only when nothing was refused. The vector of pairs ties
 * the steps together: it keeps the order of the command line, and a folder's failure is found by
 * the index of its file.
 */
#include "driver/batch_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "driver/exit_status.h"

namespace kestravo {

namespace {

namespace fs = std::filesystem;

/// An extension in small letters, so that .ASM and .asm compare equal.
std::string lowerCased(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The extensions must be in small letters with their point, since only the path's side is lowered
// here. A file named just .asm has no extension for std::filesystem and is no source.
bool isSource(const fs::path& path, const std::vector<std::string>& extensions) {
  const std::string ext = lowerCased(path.extension().string());
  return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& e) { return e == ext; });
}

std::string normalPath(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().string();
}

/// What tells two names of one file apart from two files: device and file number.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

// Empty when the file cannot be looked up, as for an output not yet written. stat follows symbolic
// links, so a link has the identity of its target.
std::optional<FileIdentity> identityOf(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return std::nullopt;
#ifdef _WIN32
  // No file numbers here: the full path stands for the file.
  std::error_code ec;
  const fs::path canonical = fs::canonical(name, ec);
  return FileIdentity{0, std::hash<std::string>{}(ec ? name : canonical.string())};
#else
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
#endif
}

fs::path outputFor(const CommandLine& cl, const fs::path& below, const fs::path& input) {
  fs::path name = cl.keepSourceExtension ? input.filename() : input.filename().stem();
  name += cl.outputExtension;
  return fs::path(cl.outputDir) / below / name;
}

/// The extensions of sources: ".asm or .inp", with those of --source-ext.
std::string sourceExtensionsText(const CommandLine& cl) {
  std::vector<std::string> all = {".asm", ".inp"};
  all.insert(all.end(), cl.sourceExtensions.begin(), cl.sourceExtensions.end());
  std::string text;
  for (size_t k = 0; k < all.size(); ++k) {
    // The last joint is "or", the earlier ones commas: with .s added the text is ".asm, .inp or
    // .s".
    if (k > 0) text += k + 1 == all.size() ? " or " : ", ";
    text += all[k];
  }
  return text;
}

}  // namespace

std::vector<BatchFile> collectBatch(const CommandLine& cl, std::vector<std::string>& problems,
                                    size_t* passedOver) {
  std::vector<std::string> extensions = {".asm", ".inp"};
  for (const std::string& e : cl.sourceExtensions) extensions.push_back(lowerCased(e));
  std::vector<BatchFile> files;
  std::error_code ec;
  for (const std::string& input : cl.inputs) {
    if (input == "-") {
      problems.push_back("standard input (-) cannot be an input of -o: name the files");
      continue;
    }
    // A name that does not exist is no directory either, so it is kept as a file and its failure
    // shows when it is opened for translation.
    if (!fs::is_directory(input, ec)) {
      files.push_back({input, outputFor(cl, {}, input).string()});
      continue;
    }
    // A folder: every source below it, in name order, keeping its path below the folder. The
    // output folder is not searched when it lies inside.
    std::vector<std::pair<std::string, fs::path>> found;
    fs::recursive_directory_iterator walk(input, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
      const fs::directory_entry& entry = *walk;
      std::error_code ignored;
      // A link to a folder ends here too, but the walk does not enter it, since following
      // directory links is not asked for.
      if (entry.is_directory(ignored)) {
        // Compares the folders themselves, not their spelling. Without this, outputs of an earlier
        // run could be taken as sources or counted as passed over.
        if (fs::equivalent(entry.path(), cl.outputDir, ignored)) walk.disable_recursion_pending();
        continue;
      }
      if (!entry.is_regular_file(ignored)) continue;
      if (isSource(entry.path(), extensions))
        found.emplace_back(entry.path().lexically_relative(input).generic_string(), entry.path());
      else if (passedOver != nullptr)
        ++*passedOver;
    }
    // A walk that broke off adds none of the sources it had found, only the message.
    if (ec) {
      problems.push_back("cannot search " + input + ": " + reasonText(ec.value()));
      ec.clear();
      continue;
    }
    if (found.empty()) {
      problems.push_back(input + ": no sources in this folder");
      continue;
    }
    // The walk's own order is unspecified; sorting by relative path makes the batch repeatable.
    // The order is by bytes, so a-b.asm comes before a/x.asm.
    std::sort(found.begin(), found.end());
    for (const auto& [relative, path] : found)
      files.push_back({path.string(), outputFor(cl, fs::path(relative).parent_path(), path).string()});
  }
  return files;
}

// All inputs are gathered before any output is checked, so an output that would replace a later
// input is caught too.
std::vector<std::string> refuseCollisions(const CommandLine& cl, const std::vector<BatchFile>& files) {
  std::vector<std::string> refusals;
  std::map<std::string, const BatchFile*> byOutput;
  std::set<std::string> inputNames;
  std::set<FileIdentity> inputFiles;
  for (const BatchFile& f : files) {
    inputNames.insert(normalPath(f.input));
    if (const auto id = identityOf(f.input)) inputFiles.insert(*id);
  }
  for (const BatchFile& f : files) {
    const std::string output = normalPath(f.output);
    // The first file keeps the entry, so with three files for one output the second and the third
    // are each reported against the first.
    const auto [at, isNew] = byOutput.emplace(output, &f);
    if (!isNew) {
      std::string refusal = at->second->input + " and " + f.input + " would both be written to " + f.output;
      // Equal file names, such as one source given twice, get no hint, because keeping the
      // extension would leave them colliding.
      const fs::path first = fs::path(at->second->input).filename();
      const fs::path second = fs::path(f.input).filename();
      // Sources that differ in their extension alone can keep it in their output names.
      if (!cl.keepSourceExtension && first != second)
        refusal += " (--keep-ext writes " + first.string() + cl.outputExtension + " and " + second.string() +
                   cl.outputExtension + ")";
      refusals.push_back(refusal);
    }
    const auto id = identityOf(f.output);
    if (inputNames.count(output) != 0 || (id && inputFiles.count(*id) != 0))
      refusals.push_back(f.output + " would replace an input");
  }
  return refusals;
}

std::vector<std::string> makeOutputFolders(const CommandLine& cl, const std::vector<BatchFile>& files) {
  std::error_code ec;
  // The error is not read here: if the folder is still missing, the loop below meets the failure
  // again and records it for each file concerned.
  if (!files.empty()) fs::create_directories(cl.outputDir, ec);
  std::vector<std::string> folderFailures(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path folder = fs::path(files[i].output).parent_path();
    std::error_code failed;
    // A missing folder may set the error in the check, but create_directories then overwrites it,
    // so what remains tells whether the folder could be made.
    if (!folder.empty() && !fs::is_directory(folder, failed)) fs::create_directories(folder, failed);
    if (failed)
      folderFailures[i] = "cannot create folder " + folder.string() + ": " + reasonText(failed.value());
  }
  return folderFailures;
}

std::string passedOverText(const CommandLine& cl, size_t passedOver) {
  return std::to_string(passedOver) +
         (passedOver == 1 ? " file of the folders searched was passed over: its extension is not "
                          : " files of the folders searched were passed over: their extension is not ") +
         sourceExtensionsText(cl) + " (--source-ext EXT takes files ending in EXT as sources too)";
}

}  // namespace kestravo
