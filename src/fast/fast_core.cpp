#include "fast/fast_core.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "calm/reader.h"
#include "fast/block_maps.h"
#include "fast/statements.h"

// The pass: the reader's block classified a stretch at a time (stage one), its lines found by
// bit scans and translated where they lie (stage two), and the room in the outputs, the
// counts and the failures looked after in the few lines that need it (a careful line): when
// the output's room runs low, a progress star is due, the general core has written, or with
// /D. Everything else is one compare a line.

namespace kestravo::fast {

namespace {

using general::PassResult;

Calm sizeText(const general::Ident& size) {
  Calm text;
  text.length = std::min(size.length(), 15);
  std::memcpy(text.bytes, size.view().data(), static_cast<size_t>(text.length));
  return text;
}

thread_local std::int64_t handedOn = 0;

/// What a pass keeps between lines.
struct Pass {
  general::TranslatorState& st;
  LineReader& in;
  Work w;
  general::ExpressionNote note;
  BlockMaps maps;
  BlockMaps lineMaps;  ///< the classes of a line in the statement buffer
  char* o = nullptr;   ///< where the next output byte goes (st.outFile's tail is set from it)
};

/// Sets w.roomEnd by what the outputs have room for now.
void measureRoom(Pass& p) {
  const general::TranslatorState& st = p.st;
  const bool room = st.outFile->room() >= general::kLineOutputRoom && st.console->room() >= p.w.consoleRoom &&
                    (st.findings == nullptr || st.findings->room() >= kFindingRoom) && !st.echoSource;
  p.w.roomEnd = room ? p.o + (st.outFile->room() - general::kLineOutputRoom) : p.o;
}

/// Hands the line (counted, with room reserved) to the general core.
void handOn(Pass& p, const Line& line) {
  general::TranslatorState& st = p.st;
  ++handedOn;
  st.outFile->setTail(p.o);
  if (line.b != st.line.data()) std::memcpy(st.line.buffer(), line.b, static_cast<size_t>(line.n));
  general::translateReadLine(st, line.n, p.w.reporting ? &p.note : nullptr);
  p.o = st.outFile->tail();
  p.w.roomEnd = p.o;
}

/// Translates a line that is counted and has room reserved, or hands it on; true when it did.
/// (A fault it shows on the console sets w.roomEnd, so that the room is reserved again.)
template <bool Reporting>
[[gnu::always_inline]] inline bool translate(Pass& p, const Line& line) {
  char* end = translateLine<Reporting>(line, skipBlanks(line, 0), p.o, p.w);
  // Where doubts are wanted, a statement is read back as CALM; the general core notes what
  // the reading finds.
  if (Reporting && end != nullptr && p.w.statement &&
      !calm::readLines(std::string_view(p.o, static_cast<size_t>(end - p.o))).ok())
    end = nullptr;
  if (end == nullptr) {
    handOn(p, line);
    return false;
  }
  p.o = end;
  if (Reporting && p.w.statement) ++p.st.statementCount;
  return true;
}

/// Reserves the room of a line in every output; Paused when an output without a sink has none.
PassResult reserveRoom(Pass& p) {
  p.st.outFile->setTail(p.o);
  if (!general::reserveLineRoom(p.st, p.w.consoleRoom)) return PassResult::Paused;
  p.o = p.st.outFile->tail();
  return PassResult::Done;
}

/// A line the careful way, its room reserved: shown with /D (its first `shown` bytes at
/// `source`; none when source is null: shown already), counted with its progress star,
/// translated, failures looked for.
template <bool Reporting>
PassResult carefulLine(Pass& p, const Line& line, const char* source, int shown) {
  general::TranslatorState& st = p.st;
  if (st.echoSource && source != nullptr)
    st.console->writeLine(std::string_view(source, static_cast<size_t>(shown)));
  general::startLine(st);
  translate<Reporting>(p, line);
  st.outFile->setTail(p.o);
  measureRoom(p);
  return general::outputFailure(st);
}

/// The line whose first `kept` bytes are in the statement buffer, with an end put behind them
/// and maps of its own.
Line bufferedLine(Pass& p, int kept) {
  p.st.line.buffer()[kept] = '\r';
  p.lineMaps.classify(p.st.line.data(), kept + 1);
  return p.lineMaps.line(p.st.line.data(), 0, kept);
}

/// The next line read into the statement buffer and translated the careful way: a line that
/// runs on behind the stretch, ends the input or is ended by Ctrl-Z.
template <bool Reporting>
PassResult readLine(Pass& p) {
  general::TranslatorState& st = p.st;
  if (reserveRoom(p) == PassResult::Paused) return PassResult::Paused;
  const int length = p.in.readLine(st.line.buffer(), general::kReadLimit);
  if (p.in.failed()) return PassResult::ReadFailed;
  if (st.echoSource) st.console->writeLine(std::string_view(st.line.data(), static_cast<size_t>(length)));
  // The end goes behind the bytes kept once they are shown.
  return carefulLine<Reporting>(p, bufferedLine(p, std::min(length, general::kStatementLimit)), nullptr, 0);
}

/// The two bytes at p as one number, the first the lower byte: a line end's byte and the one
/// behind it in one load.
inline unsigned twoBytes(const char* p) {
  std::uint16_t pair;
  std::memcpy(&pair, p, sizeof pair);
  if constexpr (std::endian::native == std::endian::big)
    pair = static_cast<std::uint16_t>(pair >> 8 | pair << 8);
  return pair;
}

/// Translates the lines of a stretch of the reader's block that lie in it whole, with the
/// byte behind each, ended by CR or LF; the reader is told what was taken when the stretch
/// is left.
template <bool Reporting>
PassResult translateStretch(Pass& p) {
  general::TranslatorState& st = p.st;
  const std::string_view block = p.in.untaken();
  const int size = static_cast<int>(std::min<size_t>(block.size(), BlockMaps::kBytes));
  const char* const base = block.data();
  p.maps.classify(base, size);
  int at = 0;
  const auto leave = [&p, &at](PassResult result) {
    p.in.skip(static_cast<size_t>(at));
    return result;
  };
  for (;;) {
    const int end = p.maps.nextEnd(at);
    if (end + 1 >= size) break;
    const unsigned ends = twoBytes(base + end);
    if ((ends & 0xFF) == static_cast<unsigned char>(kCtrlZ)) break;
    const int next = end + 1 + (ends == ('\r' | '\n' << 8));
    const bool cut = end - at > general::kStatementLimit;
    if (cut || p.o >= p.w.roomEnd || st.progressCount == general::kStarEvery - 1) {
      if (reserveRoom(p) == PassResult::Paused) return leave(PassResult::Paused);
      // A statement over the limit keeps its first bytes, in the statement buffer.
      if (cut) std::memcpy(st.line.buffer(), base + at, general::kStatementLimit);
      const Line line = cut ? bufferedLine(p, general::kStatementLimit) : p.maps.line(base, at, end);
      const int start = at;
      at = next;
      const PassResult result =
          carefulLine<Reporting>(p, line, base + start, std::min(end - start, general::kReadLimit));
      if (result != PassResult::Done) return leave(result);
    } else {
      ++st.lineCount;
      ++st.progressCount;
      const bool taken = translate<Reporting>(p, p.maps.line(base, at, end));
      at = next;
      if (!taken) {
        st.outFile->setTail(p.o);
        if (const PassResult failure = general::outputFailure(st); failure != PassResult::Done)
          return leave(failure);
      }
    }
  }
  st.outFile->setTail(p.o);
  p.in.skip(static_cast<size_t>(at));
  return at > 0 ? PassResult::Done : readLine<Reporting>(p);
}

}  // namespace

std::int64_t linesHandedOn() { return handedOn; }

general::PassResult translateFile(general::TranslatorState& st, LineReader& in) {
  general::writeHeader(st);
  return fast::translateLines(st, in);
}

general::PassResult translateLines(general::TranslatorState& st, LineReader& in) {
  st.blankEndsOperand = true;
  Pass p{st, in, {}, {}, {}, {}};
  p.w.consoleRoom = general::kLineOutputRoom + st.inputName.size();
  p.w.size1 = sizeText(st.size1);
  p.w.size2 = sizeText(st.size2);
  p.w.size4 = sizeText(st.size4);
  p.w.size8 = sizeText(st.size8);
  p.w.reporting = st.findings != nullptr || st.warnings;
  p.w.publicRule = st.words != nullptr && st.words->find("PUBLIC") != nullptr;
  p.w.st = &st;
  p.note.state = &st;
  general::watchExpressions(p.w.reporting ? &p.note : nullptr);
  struct Unwatch {
    ~Unwatch() { general::watchExpressions(nullptr); }
  } unwatch;
  p.o = p.w.roomEnd = st.outFile->tail();
  while (!in.atEnd()) {
    const PassResult result = p.w.reporting ? translateStretch<true>(p) : translateStretch<false>(p);
    if (result != PassResult::Done) return result;
  }
  if (in.failed()) return PassResult::ReadFailed;
  return PassResult::Done;
}

}  // namespace kestravo::fast
