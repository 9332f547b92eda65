#include "driver/included_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kestravo {

namespace {

namespace fs = std::filesystem;

/// A path made absolute and plain (no "." or ".." parts), "/" between its parts.
std::string absolutePath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path.empty() || path == "-" ? "." : path), ec);
  if (ec) p = fs::path(path);
  std::string text = p.lexically_normal().generic_string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

/// The folder of an absolute path ("/" for one at the top).
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

/// Appends the parts of path to the key being made in key[0, n) (an absolute path in
/// capitals without a "/" at its end, "" for the top), "." and ".." and empty parts followed
/// as a path is; "\\" parts as "/" does. False when the key does not fit.
bool appendParts(char* key, size_t& n, size_t capacity, std::string_view path) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = at;
    while (end < path.size() && path[end] != '/' && path[end] != '\\') ++end;
    const std::string_view part = path.substr(at, end - at);
    if (part == "..") {
      while (n > 0 && key[n - 1] != '/') --n;
      if (n > 0) --n;
    } else if (!part.empty() && part != ".") {
      if (n + 1 + part.size() > capacity) return false;
      key[n++] = '/';
      for (char c : part) key[n++] = vocabulary::upperCased(c);
    }
    at = end + 1;
  }
  return true;
}

}  // namespace

void RunFiles::insert(const std::string& file, const std::string& translation) const {
  Entry e{absolutePath(file), absolutePath(translation)};
  for (char& c : e.key) c = vocabulary::upperCased(c);
  entries_.push_back(std::move(e));
}

void RunFiles::addFolderWhenNeeded(const std::string& folder, const std::string& translationFolder,
                                   std::string_view outputExtension, bool keepExtension) {
  folder_.wanted = true;
  folder_.folder = folder;
  folder_.translationFolder = translationFolder;
  folder_.outputExtension = outputExtension;
  folder_.keepExtension = keepExtension;
}

void RunFiles::listFolder() const {
  const std::string& folder = folder_.folder;
  const std::string& translationFolder = folder_.translationFolder;
  const std::string_view outputExtension = folder_.outputExtension;
  const bool keepExtension = folder_.keepExtension;
  std::error_code ec;
  const fs::path base = fs::path(folder.empty() ? "." : folder);
  size_t listed = 0;
  for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end && listed < kMostListed; it.increment(ec), ++listed) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    fs::path below = it->path().lexically_relative(base);
    if (!keepExtension) below.replace_extension();
    const std::string translation =
        (fs::path(translationFolder.empty() ? "." : translationFolder) / below).generic_string() +
        std::string(outputExtension);
    insert(it->path().generic_string(), translation);
  }
  order();
}

void RunFiles::order() const {
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

const std::string* RunFiles::translationOf(std::string_view key) const {
  if (folder_.wanted) std::call_once(listed_, [this] { listFolder(); });
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), key,
                       [](const Entry& e, std::string_view k) { return std::string_view(e.key) < k; });
  return it != entries_.end() && it->key == key ? &it->translation : nullptr;
}

void IncludeLookup::setIncluder(const std::string& file, const std::string& translation) {
  const std::string path = absolutePath(file);
  folderKey_ = file == "-" ? path : folderOf(path);
  for (char& c : folderKey_) c = vocabulary::upperCased(c);
  if (folderKey_ == "/") folderKey_.clear();
  translationFolder_ = translation == "-" ? absolutePath(".") : folderOf(absolutePath(translation));
  name_ = file == "-" ? "standard input" : fs::path(file).filename().string();
}

bool IncludeLookup::translationOf(std::string_view written, general::ShortString<4096>& into) const {
  // The key of the file named: the including file's folder, then the path as written (or
  // the path alone, when it begins at the top).
  constexpr size_t kCapacity = 4096;
  char key[kCapacity];
  size_t n = 0;
  const bool fromTop = !written.empty() && (written[0] == '/' || written[0] == '\\');
  if (!fromTop) {
    if (folderKey_.size() > kCapacity) return false;
    std::copy(folderKey_.begin(), folderKey_.end(), key);
    n = folderKey_.size();
  }
  if (!appendParts(key, n, kCapacity, written) || n == 0) return false;
  const std::string* translation = files_.translationOf({key, n});
  if (translation == nullptr) return false;
  // Its path relative to the including file's translation's folder: ".." for each part of
  // that folder behind the parts both share, then the rest of the translation's path.
  const std::string_view to = *translation;
  const std::string_view from = translationFolder_;
  size_t shared = 0;  // behind the last "/" that both have in the same place
  for (size_t k = 0; k < to.size() && k < from.size() && to[k] == from[k]; ++k)
    if (to[k] == '/') shared = k + 1;
  if (from.size() < to.size() && to.substr(0, from.size()) == from && to[from.size()] == '/')
    shared = from.size() + 1;
  into.clear();
  for (size_t k = shared; k < from.size(); ++k)
    if (k == shared || from[k - 1] == '/') into.append("../");
  into.append(to.substr(shared));
  return true;
}

}  // namespace kestravo
