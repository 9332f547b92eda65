/*
 * Reads and writes bytes through stdio files, C++ streams and memory behind one interface. The
 * file and stream calls clear errno first, because the library need not set it on a failure and an
 * older value would then be reported as the cause.
 */
#include "io/byte_stream.h"

#include <cerrno>
#include <cstring>

namespace kestravo {

long FileSource::read(char* dest, size_t size) {
  errno = 0;
  const size_t n = std::fread(dest, 1, size, file_);
  // A read that failed after some data is a failure all the same: the input is not complete.
  if (std::ferror(file_)) {
    errorNumber_ = errno;
    return -1;
  }
  return static_cast<long>(n);
}

bool FileSink::write(const char* data, size_t size) {
  errno = 0;
  if (std::fwrite(data, 1, size, file_) == size) return true;
  errorNumber_ = errno;
  return false;
}

bool FileSink::flush() {
  errno = 0;
  if (std::fflush(file_) == 0) return true;
  errorNumber_ = errno;
  return false;
}

long StreamSource::read(char* dest, size_t size) {
  errno = 0;
  in_.read(dest, static_cast<std::streamsize>(size));
  const auto n = static_cast<long>(in_.gcount());
  // Only bad() counts as a failure: a read that meets the end early sets the fail bit too, and its
  // bytes are still good.
  if (in_.bad()) {
    errorNumber_ = errno;
    return -1;
  }
  return n;
}

bool StreamSink::write(const char* data, size_t size) {
  errno = 0;
  out_.write(data, static_cast<std::streamsize>(size));
  if (out_) return true;
  errorNumber_ = errno;
  return false;
}

bool StreamSink::flush() {
  errno = 0;
  out_.flush();
  if (out_) return true;
  errorNumber_ = errno;
  return false;
}

long MemorySource::read(char* dest, size_t size) {
  // The view shrinks by what was handed out, so once it is empty each read gives 0, the end.
  const size_t n = size < data_.size() ? size : data_.size();
  std::memcpy(dest, data_.data(), n);
  data_.remove_prefix(n);
  return static_cast<long>(n);
}

}  // namespace kestravo
