/*
 * Keeps finding records in a temporary file and reads them back a block at a time. Writers fill
 * the buffer; mark() pushes it to the file and returns an offset that can bound one file's range.
 * SpoolReader walks such a range, so mark() must come before the reading.
 */
#include "report/spool.h"

#include <algorithm>
#include <cerrno>

namespace kestravo {

namespace {

#ifdef _WIN32
long long tellAt(std::FILE* f) { return _ftelli64(f); }
int seekTo(std::FILE* f, std::uint64_t at) { return _fseeki64(f, static_cast<long long>(at), SEEK_SET); }
#else
long long tellAt(std::FILE* f) { return ftello(f); }
int seekTo(std::FILE* f, std::uint64_t at) { return fseeko(f, static_cast<off_t>(at), SEEK_SET); }
#endif

}  // namespace

FindingSpool::FindingSpool() {
  file_ = std::tmpfile();
  // A failure that leaves errno at 0 is stored as EIO, so a missing file never reports error
  // number 0.
  if (file_ == nullptr) errorNumber_ = errno != 0 ? errno : EIO;
  sink_ = std::make_unique<FileSink>(file_);
  buffer_ = std::make_unique<OutputBuffer>(file_ != nullptr ? sink_.get() : nullptr);
}

FindingSpool::~FindingSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

std::uint64_t FindingSpool::mark() {
  if (file_ == nullptr) return 0;
  buffer_->flush();
  const long long at = tellAt(file_);
  return at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

bool FindingSpool::failed() const { return file_ == nullptr || buffer_->failed(); }

int FindingSpool::errorNumber() const { return file_ == nullptr ? errorNumber_ : buffer_->errorNumber(); }

SpoolReader::SpoolReader(const ReportedFile& f)
    : file_(f.spool != nullptr ? f.spool->file() : nullptr), pos_(f.begin), end_(f.end) {}

bool SpoolReader::next(Finding& f) {
  for (;;) {
    std::string_view rest(buf_.data() + at_, buf_.size() - at_);
    if (readFinding(rest, f)) {
      at_ = buf_.size() - rest.size();
      return true;
    }
    if (file_ == nullptr || pos_ >= end_) return false;
    // Drops the records already handed out, which ends their views, and keeps a record cut by the
    // block's end for the next block to complete.
    buf_.erase(0, at_);
    at_ = 0;
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(end_ - pos_, 1 << 18));
    const size_t had = buf_.size();
    buf_.resize(had + want);
    // Seeks before each read, because writes and other readers move the stream's shared position.
    if (seekTo(file_, pos_) != 0) return false;
    const size_t got = std::fread(buf_.data() + had, 1, want, file_);
    buf_.resize(had + got);
    if (got == 0) return false;
    pos_ += got;
  }
}

}  // namespace kestravo
