#include "io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#define KESTRAVO_GETPID _getpid
#else
#include <unistd.h>
#define KESTRAVO_GETPID getpid
#endif

namespace kestravo {

namespace {

std::atomic<unsigned> temporaryCount{0};

/// The temporaries that exist, and the lock under which one is created, put in place or
/// removed, so that an interruption finds each either still a temporary or already gone.
/// Taken once a file, never a line. Never destroyed: a late thread may still take it.
std::mutex& temporariesLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::vector<const std::string*>& temporaries() {
  static auto* names = new std::vector<const std::string*>;
  return *names;
}

void forget(const std::string* name) {
  auto& names = temporaries();
  for (size_t k = 0; k < names.size(); ++k) {
    if (names[k] == name) {
      names[k] = names.back();
      names.pop_back();
      return;
    }
  }
}

/// The file that writing through name reaches: name itself, or where its links lead.
std::string resolveLinks(const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(name, ec)) return name;
  const std::filesystem::path target = std::filesystem::canonical(name, ec);
  return ec ? name : target.string();
}

/// Creates a new, empty file beside target under a name nobody else uses; -1 on failure.
int createTemporary(const std::string& target, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + ".kestravo-" + std::to_string(KESTRAVO_GETPID()) + "-" +
                std::to_string(temporaryCount.fetch_add(1)) + ".tmp";
#ifdef _WIN32
    const int fd = _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool replaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
  errno = EACCES;
  return false;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

bool OutputFile::open(const std::string& name) {
  discard();
  errorNumber_ = 0;
  target_ = resolveLinks(name);
  struct stat info {};
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    // A device, a FIFO or a terminal: there is nothing to replace, so it is written directly.
    file_ = std::fopen(target_.c_str(), "wb");
    if (file_ == nullptr) {
      errorNumber_ = errno;
      return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
  }
#ifdef _WIN32
  const bool writable = !exists || _access(target_.c_str(), 2) == 0;
#else
  const bool writable = !exists || ::access(target_.c_str(), W_OK) == 0;
#endif
  if (!writable) {
    // A file its owner made read-only is not replaced behind their back.
    errorNumber_ = errno;
    return false;
  }
  int fd;
  {
    std::lock_guard<std::mutex> lock(temporariesLock());
    // Room in the list first: once the temporary exists, nothing may fail for want of memory.
    temporaries().reserve(temporaries().size() + 1);
    fd = createTemporary(target_, temporary_);
    if (fd < 0) {
      errorNumber_ = errno;
      temporary_.clear();
      return false;
    }
    temporaries().push_back(&temporary_);
  }
#ifndef _WIN32
  // The translation takes the place of the earlier file, with its permissions.
  if (exists) (void)::fchmod(fd, info.st_mode & 07777);
#endif
#ifdef _WIN32
  file_ = _fdopen(fd, "wb");
#else
  file_ = ::fdopen(fd, "wb");
#endif
  if (file_ == nullptr) {
    errorNumber_ = errno;
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
    discard();
    return false;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

bool OutputFile::commit() {
  if (file_ == nullptr) return false;
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    errorNumber_ = errno;
    discard();
    return false;
  }
  if (temporary_.empty()) return true;
  {
    std::lock_guard<std::mutex> lock(temporariesLock());
    if (replaceFile(temporary_, target_)) {
      forget(&temporary_);
      temporary_.clear();
      return true;
    }
    errorNumber_ = errno;
  }
  discard();
  return false;
}

void OutputFile::discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (temporary_.empty()) return;
  std::lock_guard<std::mutex> lock(temporariesLock());
  std::remove(temporary_.c_str());
  forget(&temporary_);
  temporary_.clear();
}

void removeTemporariesAndHold() {
  temporariesLock().lock();  // kept: nothing is created or put in place any more
  for (const std::string* name : temporaries()) std::remove(name->c_str());
}

}  // namespace kestravo
