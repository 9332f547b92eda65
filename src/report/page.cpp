/*
 * Writes the porting report as one HTML page with its style and script inside. writeHtml calls the
 * section writers in page order: totals, bars, groups, file table, flagged statements. Counts come
 * ready in Totals, whose files run parallel to the list of reported files; the statements
 * themselves are read through a SpoolReader, file by file. Element ids, data attributes and class
 * names tie the sections to each other, to kStyle and to kScript, so a change to one of them has
 * to be made on both sides. Paths, words and source text pass through writeHtmlText.
 */
#include "report/page.h"

#include <algorithm>
#include <map>
#include <string>

#include "findings/finding_texts.h"
#include "general/console_report.h"
#include "report/escape.h"
#include "version.h"
#include "vocabulary/nec_words.h"

namespace kestravo {

namespace {

// The class names here are those that the writers below put out: fault, left and doubt give a kind
// the same colour in the totals, the bars and the statements. The dark scheme only replaces the
// variables, so a new colour needs a value in both sets. The !important on [hidden] lets the
// filter hide an element even where a class sets its display.
constexpr std::string_view kStyle = R"css(<style>
:root { color-scheme: light dark; --bg: #fdfdfb; --fg: #1d1d1b; --muted: #55554f; --line: #c9c9c2;
  --fault: #b3261e; --left: #0b57a4; --doubt: #8a5a00; --pane: #ffffff; --mark: #ffe08a; }
@media (prefers-color-scheme: dark) { :root { --bg: #161614; --fg: #e8e8e2; --muted: #b5b5ad; --line: #4a4a44;
  --fault: #ff8a80; --left: #8cc4ff; --doubt: #ffc46b; --pane: #20201d; --mark: #6b4f00; } }
body { margin: 0; padding: 1rem 1.5rem; background: var(--bg); color: var(--fg); font: 15px/1.45 system-ui, sans-serif; }
h1 { font-size: 1.4rem; margin: 0 0 .2rem; } h2 { font-size: 1.1rem; margin: 1.5rem 0 .5rem; }
h3 { font-size: 1rem; margin: 1.2rem 0 .4rem; } .muted { color: var(--muted); }
.totals { display: flex; flex-wrap: wrap; gap: .75rem; margin: .75rem 0; }
.total { border: 1px solid var(--line); border-radius: 6px; padding: .4rem .8rem; min-width: 8rem; background: var(--pane); }
.total b { display: block; font-size: 1.4rem; } .total.fault b { color: var(--fault); }
.total.left b { color: var(--left); } .total.doubt b { color: var(--doubt); }
table { border-collapse: collapse; } td, th { padding: .15rem .6rem; text-align: left; border-bottom: 1px solid var(--line); }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
th button { font: inherit; font-weight: 600; background: none; border: 0; color: inherit; cursor: pointer; padding: 0; }
th button::after { content: " \2195"; color: var(--muted); }
.bars { display: grid; grid-template-columns: minmax(8rem, 24rem) 1fr 4rem; gap: .15rem .6rem; align-items: center; max-width: 60rem; }
.bar { height: .8rem; display: flex; } .bar span { display: block; height: 100%; }
.bar .fault { background: var(--fault); } .bar .left { background: var(--left); } .bar .doubt { background: var(--doubt); }
.path { overflow-wrap: anywhere; }
.st { border: 1px solid var(--line); border-radius: 6px; margin: .5rem 0; padding: .3rem .6rem; background: var(--pane); }
.st .where { font-weight: 600; } .st .kind { margin-left: .6rem; }
.kind.fault, .caret.fault { color: var(--fault); } .kind.left { color: var(--left); }
.kind.doubt, .caret.doubt { color: var(--doubt); }
/* The caret's line repeats the source in front of the column unseen, so that the caret stands
   under the byte whatever the widths of what comes before it. */
.pad { visibility: hidden; } .at { background: var(--mark); }
.pair { display: grid; grid-template-columns: 1fr 1fr; gap: .6rem; }
.pair > div { min-width: 0; } .pair .label { font-size: .8rem; color: var(--muted); }
pre { margin: 0; padding: .3rem; overflow-x: auto; font: 13px/1.35 ui-monospace, "DejaVu Sans Mono", monospace; tab-size: 8; background: var(--bg); }
.byte { border: 1px solid var(--muted); border-radius: 2px; font-size: .75em; padding: 0 1px; }
.groups { display: flex; flex-wrap: wrap; gap: 0 2.5rem; align-items: flex-start; }
.groups section { max-width: 30rem; } .groups p { margin: 0 0 .4rem; font-size: .9rem; }
.filter { margin: .5rem 0; } [hidden] { display: none !important; }
/* A large report: what lies off screen is laid out only when it comes into view. */
.file { content-visibility: auto; contain-intrinsic-size: auto 40rem; }
#files tbody tr { content-visibility: auto; contain-intrinsic-size: auto 1.6rem; }
a { color: var(--left); }
</style>
)css";

// A first click on a column sorts it descending, since its button has no data-order yet; the next
// click turns it round. Numeric columns compare the data-v of their cells, the others their text.
// The filter splits data-k at blanks and looks for the chosen option's value among the parts, then
// hides each file section left without a visible statement. The select may be missing from the
// page, hence the test for it.
constexpr std::string_view kScript = R"js(<script>
"use strict";
// Sorting the table of files by a column, and filtering the flagged statements by kind.
for (const button of document.querySelectorAll("#files th button")) {
  button.addEventListener("click", () => {
    const column = +button.dataset.column, numeric = button.dataset.numeric === "1";
    const body = document.querySelector("#files tbody");
    const rows = Array.from(body.rows);
    const descending = button.dataset.order !== "desc";
    button.dataset.order = descending ? "desc" : "asc";
    const keyed = rows.map((row) => [numeric ? +row.cells[column].dataset.v : row.cells[column].textContent, row]);
    keyed.sort((a, b) => {
      const order = a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0;
      return descending ? -order : order;
    });
    const sorted = document.createDocumentFragment();
    for (const [, row] of keyed) sorted.append(row);
    body.replaceChildren(sorted);
  });
}
const filter = document.getElementById("kind");
if (filter) filter.addEventListener("change", () => {
  const kind = filter.value;
  for (const s of document.querySelectorAll(".st")) s.hidden = kind !== "" && !s.dataset.k.split(" ").includes(kind);
  for (const f of document.querySelectorAll(".file")) f.hidden = !f.querySelector(".st:not([hidden])");
});
</script>
)js";

// The number stands twice: as the cell's text and as data-v, which the script turns into a number
// for sorting. Compared as text, 10 would come before 9.
void writeNumberCell(OutputBuffer& out, std::int64_t n) {
  out.write("<td class=\"n\" data-v=\"");
  out.writeNumber(n);
  out.write("\">");
  out.writeNumber(n);
  out.write("</td>");
}

// kind becomes a second class that may colour the number; an empty kind leaves it in the colour of
// the text.
void writeTotal(OutputBuffer& out, std::string_view kind, std::int64_t n, std::string_view label) {
  out.write("<div class=\"total ");
  out.write(kind);
  out.write("\"><b>");
  out.writeNumber(n);
  out.write("</b>");
  out.write(label);
  out.write("</div>");
}

/// The kinds of a flagged statement, for the filter: e42, wINCLUDE, d.
std::string kindsOf(const Finding& f) {
  std::string kinds;
  // The four tests are independent, so one statement can have several keys: error 46 on a word
  // INCLUDE left as written gives "e46 wINCLUDE". writeFilter must build its option values in the
  // same way.
  if (f.errNo != 0) kinds.append("e").append(std::to_string(f.errNo));
  if (f.leftAsWritten()) kinds.append(kinds.empty() ? "w" : " w").append(f.word);
  if (f.doubt != Doubt::kNone) kinds.append(kinds.empty() ? "d" : " d");
  if (f.handledByRule()) kinds.append(kinds.empty() ? "h" : " h");
  return kinds;
}

/// The source line with the byte at column marked, and under it the caret and the message:
/// the line in front of the column repeated unseen, so that the caret stands under the byte.
void writeSourceWithCaret(OutputBuffer& out, std::string_view source, int column, std::string_view kind,
                          std::string_view message) {
  // column counts from 1. The max comes before the cast, so that a column of 0 or less does not
  // wrap to a huge size; the min puts a column behind the end at the end. Column 9 of a 3-byte
  // line gives 3.
  const size_t at = std::min(source.size(), static_cast<size_t>(std::max(column - 1, 0)));
  // The mark covers a whole UTF-8 character, or one byte where utf8Length finds none. At the end
  // of the line there is no byte to ask about, so the length is 0 and no mark is written.
  const size_t length = at < source.size() ? std::max<size_t>(utf8Length(source.substr(at)), 1) : 0;
  writeHtmlText(out, source.substr(0, at));
  if (length > 0) {
    out.write("<span class=\"at\">");
    writeHtmlText(out, source.substr(at, length));
    out.write("</span>");
    writeHtmlText(out, source.substr(at + length));
  }
  // The same bytes go through the same escaping as above, so TABs, wide characters and byte boxes
  // take the same room in both lines. aria-hidden keeps a screen reader from reading them twice.
  out.write("\n<span class=\"pad\" aria-hidden=\"true\">");
  writeHtmlText(out, source.substr(0, at));
  out.write("</span><span class=\"caret ");
  out.write(kind);
  out.write("\">^ ");
  writeHtmlText(out, message);
  out.write("</span>");
}

/// What was found in a statement, each kind in its colour.
void writeKinds(OutputBuffer& out, const Finding& f) {
  // The tests do not exclude one another: a statement that is both at fault and left as written
  // shows both labels.
  if (f.errNo != 0) {
    out.write("<span class=\"kind fault\">error ");
    out.writeNumber(f.errNo);
    out.write(": ");
    writeHtmlText(out, faultMessage(f));
    out.write("</span>");
  }
  if (f.leftAsWritten()) {
    out.write("<span class=\"kind left\">left as written: <code>");
    writeHtmlText(out, f.word);
    out.write("</code> is not translated</span>");
  }
  if (f.doubt != Doubt::kNone) {
    out.write("<span class=\"kind doubt\">doubtful: ");
    writeHtmlText(out, doubtMessage(f));
    out.write("</span>");
  }
  if (f.handledByRule()) {
    out.write("<span class=\"kind muted\">handled by the word list: ");
    writeHtmlText(out, handledMessage(f));
    out.write("</span>");
  }
}

// Writes one box: place and kinds on top, then the source and the written text side by side. Its
// id joins file index and line, as in f3-120; the hyphen keeps it apart from f3, the id of the
// file's section.
void writeStatement(OutputBuffer& out, size_t fileIndex, const ReportedFile& file, const Finding& f) {
  out.write("<div class=\"st\" id=\"f");
  out.writeNumber(static_cast<long long>(fileIndex));
  out.write("-");
  out.writeNumber(f.line);
  out.write("\" data-k=\"");
  writeHtmlText(out, kindsOf(f));
  out.write("\"><span class=\"where path\">");
  writeHtmlText(out, file.path);
  out.write(":");
  out.writeNumber(f.line);
  out.write(":");
  out.writeNumber(findingColumn(f));
  out.write("</span>");
  writeKinds(out, f);
  out.write("<div class=\"pair\"><div><div class=\"label\">source</div><pre>");
  // Only one caret is drawn, and a fault goes before a doubt; writeKinds has already named both. A
  // statement with neither shows its source without a mark.
  if (f.errNo != 0) {
    writeSourceWithCaret(out, f.source, f.sourceCol, "fault",
                         std::to_string(f.errNo) + " " + std::string(general::errorText(f.errNo)));
  } else if (f.doubt != Doubt::kNone) {
    writeSourceWithCaret(out, f.source, f.doubtCol, "doubt", "doubtful");
  } else {
    writeHtmlText(out, f.source);
  }
  out.write("</pre></div><div><div class=\"label\">written</div><pre>");
  std::string_view output = f.output;
  // Without its last line end the pre block does not close on an empty line. Line ends further in
  // stay and part the lines when the output has several.
  if (output.size() >= 2 && output.substr(output.size() - 2) == "\r\n") output.remove_suffix(2);
  writeHtmlText(out, output);
  out.write("</pre></div></div></div>\n");
}

/// The folder of a path, "." for none.
std::string folderOf(const std::string& path) {
  // Both kinds of slash count: src\io/a.asm gives src\io, and a.asm alone gives the dot.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

/// A bar of the page's chart: a file, or a folder on a large tree, with its counts.
struct Bar {
  std::string name;
  FileCounts c;
};

/// The bars of the files with findings (of their folders, when byFolder), the most first.
std::vector<Bar> barsOf(const std::vector<ReportedFile>& files, const Totals& t, bool byFolder) {
  std::vector<Bar> bars;
  // Holds each folder's index in bars, not a pointer, because bars moves its elements as it grows.
  std::map<std::string, size_t> folderIndex;
  for (size_t k = 0; k < files.size(); ++k) {
    // files and t.files must have the same order and length; only the index k joins them.
    const FileCounts& c = t.files[k];
    if (c.findings() == 0) continue;
    if (!byFolder) {
      bars.push_back({files[k].path, c});
      continue;
    }
    const std::string folder = folderOf(files[k].path);
    // emplace stores bars.size() only for a new folder, which is the index that the push_back
    // below then fills. For a known folder it changes nothing and at points to the earlier entry.
    const auto [at, isNew] = folderIndex.emplace(folder, bars.size());
    if (isNew) bars.push_back({folder, {}});
    // Taken after the push_back, which could leave an earlier reference dangling.
    FileCounts& sum = bars[at->second].c;
    sum.faults += c.faults;
    sum.left += c.left;
    sum.doubtful += c.doubtful;
    sum.flagged += c.flagged;
  }
  // Stable, so bars with equal counts keep the order in which their files or folders first came.
  std::stable_sort(bars.begin(), bars.end(),
                   [](const Bar& a, const Bar& b) { return a.c.findings() > b.c.findings(); });
  return bars;
}

/// One bar: its name, a part for each kind of finding as its share of the longest, its total.
void writeBar(OutputBuffer& out, const Bar& b, std::int64_t most) {
  out.write("<span class=\"path\">");
  writeHtmlText(out, b.name);
  out.write("</span><span class=\"bar\">");
  const std::pair<const char*, std::int64_t> parts[] = {
      {"fault", b.c.faults}, {"left", b.c.left}, {"doubt", b.c.doubtful}};
  for (const auto& [kind, n] : parts) {
    // Without this, the least width below would draw a part for a kind that does not occur.
    if (n == 0) continue;
    out.write("<span class=\"");
    out.write(kind);
    // Its share of the longest bar, in tenths of a per cent; one at least, to be seen.
    const std::int64_t tenths = std::max<std::int64_t>(1, n * 1000 / most);
    out.write("\" style=\"width:");
    // Whole per cents and one decimal, from integers alone: 3 of 8 is 375 tenths, written 37.5%. 1
    // of 3000 would be 0 and is raised to 1, written 0.1%.
    out.writeNumber(tenths / 10);
    out.write(".");
    out.writeNumber(tenths % 10);
    out.write("%\"></span>");
  }
  out.write("</span><span class=\"n\">");
  out.writeNumber(b.c.findings());
  out.write("</span>\n");
}

void writeBars(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t) {
  // Per file, or per folder on a large tree: the twenty with the most flagged statements.
  const bool byFolder = files.size() > 40;
  const std::vector<Bar> bars = barsOf(files, t, byFolder);
  if (bars.empty()) return;
  const size_t shown = std::min<size_t>(bars.size(), 20);
  out.write("<h2>Where the work is</h2>\n<p class=\"muted\">Findings ");
  out.write(byFolder ? "per folder" : "per file");
  out.write(
      ": <span class=\"kind fault\">faults</span>, <span class=\"kind left\">left as written</span>, "
      "<span class=\"kind doubt\">doubtful</span>");
  // The sentence goes on only when bars were cut, as in "; the 20 with the most of 35".
  if (shown < bars.size()) {
    out.write("; the ");
    out.writeNumber(static_cast<long long>(shown));
    out.write(" with the most of ");
    out.writeNumber(static_cast<long long>(bars.size()));
  }
  out.write(".</p>\n<div class=\"bars\">\n");
  // barsOf sorts the most first, so bars[0] sets the full width for all. writeBar divides by this
  // number, which therefore must not be 0.
  const std::int64_t most = std::max<std::int64_t>(1, bars[0].c.findings());
  for (size_t k = 0; k < shown; ++k) writeBar(out, bars[k], most);
  out.write("</div>\n");
}

// Opens html, body and main, which writeHtml closes at its end. The style stands in the head, so
// it applies before the first section is drawn.
void writeHead(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t) {
  out.write(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>KESTRAVO porting report</title>\n");
  out.write(kStyle);
  out.write("</head>\n<body>\n<main>\n<h1>Porting report</h1>\n<p class=\"muted\">KESTRAVO " KESTRAVO_VERSION
            ": what the translation from NEC to CALM left for a person to do.</p>\n<div class=\"totals\">");
  writeTotal(out, "", static_cast<std::int64_t>(files.size()), files.size() == 1 ? "file" : "files");
  writeTotal(out, "", t.lines, "source lines");
  writeTotal(out, "", t.translated(), "statements translated");
  writeTotal(out, "fault", t.faults, "faults");
  writeTotal(out, "left", t.left, "left as written");
  writeTotal(out, "doubt", t.doubtful, "doubtful translations");
  // Asks whether there are rules, not whether they decided anything: a word list whose rules met
  // no statement still shows its total, as 0.
  if (!t.handledByRule.empty()) writeTotal(out, "handled", t.handled, "handled by the word list");
  out.write("</div>\n");
  if (t.findings() == 0) out.write("<p>Nothing needs a hand: every statement was translated.</p>\n");
}

// An empty group writes nothing at all, not even its heading; the three groups below do the same.
void writeFaultGroup(OutputBuffer& out, const Totals& t) {
  if (t.faultsByCause.empty()) return;
  out.write(
      "<section><h2>Faults</h2>\n<table><thead><tr><th>error</th><th>message</th><th>cause</th>"
      "<th class=\"n\">statements</th></tr></thead><tbody>\n");
  // The key is a pair of error number and cause, so an error with two causes has two rows with the
  // same number and message.
  for (const auto& [fault, n] : t.faultsByCause) {
    out.write("<tr><td>");
    out.writeNumber(fault.first);
    out.write("</td><td>");
    out.write(general::errorText(fault.first));
    out.write("</td><td>");
    writeHtmlText(out, causeTitle(fault.second));
    out.write("</td>");
    writeNumberCell(out, n);
    out.write("</tr>\n");
  }
  out.write("</tbody></table></section>\n");
}

void writeLeftGroup(OutputBuffer& out, const Totals& t) {
  if (t.leftByWord.empty()) return;
  out.write(
      "<section><h2>Left as written</h2>\n<p class=\"muted\">First words KESTRAVO does not translate "
      "(assembler directives, "
      "macros): the statements stand in the output as in the source. A statement with an operand behind its "
      "word is a fault as well (error 46), and counts among the faults.</p>\n"
      "<table><thead><tr><th>word</th><th class=\"n\">statements</th><th "
      "class=\"n\">files</th></tr></thead><tbody>\n");
  // Copied into a vector in order to sort by count; words with equal counts keep the order that
  // t.leftByWord gives them.
  std::vector<std::pair<std::string, WordCount>> words(t.leftByWord.begin(), t.leftByWord.end());
  std::stable_sort(words.begin(), words.end(),
                   [](const auto& a, const auto& b) { return a.second.statements > b.second.statements; });
  for (const auto& [word, n] : words) {
    out.write("<tr><td><code>");
    writeHtmlText(out, word);
    out.write("</code>");
    // The hint also depends on whether names were collected for the word. An empty answer means no
    // suggestion, and the cell goes on without one.
    if (const std::string_view meant = vocabulary::likelyMeant(word, !n.names.first.empty());
        !meant.empty()) {
      out.write(" <span class=\"muted\">did you mean <code>");
      writeHtmlText(out, meant);
      out.write("</code>?</span>");
    }
    for (size_t k = 0; k < n.names.first.size(); ++k) {
      // The first name opens the span and each later one brings its comma. The line behind the
      // loop closes it, under the same condition that there is a name: A and B with more to come
      // read "A, B, ...".
      out.write(k == 0 ? " <span class=\"muted\">" : ", ");
      writeHtmlText(out, n.names.first[k]);
    }
    if (!n.names.first.empty()) out.write(n.names.more ? ", ...</span>" : "</span>");
    out.write("</td>");
    writeNumberCell(out, n.statements);
    writeNumberCell(out, n.files);
    out.write("</tr>\n");
  }
  out.write("</tbody></table></section>\n");
}

// One row for each kind of doubt, in the order of t.doubtsByKind; unlike the words above, they are
// not sorted by count.
void writeDoubtGroup(OutputBuffer& out, const Totals& t) {
  if (t.doubtsByKind.empty()) return;
  out.write(
      "<section><h2>Doubtful translations</h2>\n<p class=\"muted\">Translated without a fault, but not what "
      "the "
      "NEC source means: the mechanical rules read it otherwise than NEC does, an operand that takes a "
      "value or an address holds no valid expression, or the CALM written, read back, is not well "
      "formed.</p>\n"
      "<table><thead><tr><th>why</th><th class=\"n\">statements</th></tr></thead><tbody>\n");
  for (const auto& [kind, n] : t.doubtsByKind) {
    out.write("<tr><td>");
    writeHtmlText(out, doubtText(kind));
    out.write("</td>");
    writeNumberCell(out, n);
    out.write("</tr>\n");
  }
  out.write("</tbody></table></section>\n");
}

void writeHandledGroup(OutputBuffer& out, const Totals& t) {
  if (t.handledByRule.empty()) return;
  out.write(
      "<section><h2>Handled by the word list</h2>\n<p class=\"muted\">First words decided by the word "
      "list's rules: no faults. A rule that decided nothing may name a word that is spelt otherwise.</p>\n"
      "<table><thead><tr><th>rule's word</th><th class=\"n\">statements</th></tr></thead><tbody>\n");
  // Rules with a count of 0 are listed too, with a remark, so that a misspelt word in the list can
  // be noticed.
  for (const auto& [word, n] : t.handledByRule) {
    out.write("<tr><td><code>");
    writeHtmlText(out, word);
    out.write("</code>");
    if (n == 0) out.write(" <span class=\"muted\">(decided nothing)</span>");
    out.write("</td>");
    writeNumberCell(out, n);
    out.write("</tr>\n");
  }
  out.write("</tbody></table></section>\n");
}

// Each data-column must be the position of its cell in the rows below, because the script reads
// row.cells by that number. A column put in between shifts those behind it, and a number column
// also needs data-numeric and a cell from writeNumberCell.
void writeFileTable(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t) {
  out.write(
      "<h2>Files</h2>\n<table id=\"files\"><thead><tr>"
      "<th><button type=\"button\" data-column=\"0\">file</button></th>"
      "<th class=\"n\"><button type=\"button\" data-column=\"1\" data-numeric=\"1\">lines</button></th>"
      "<th class=\"n\"><button type=\"button\" data-column=\"2\" data-numeric=\"1\">faults</button></th>"
      "<th class=\"n\"><button type=\"button\" data-column=\"3\" data-numeric=\"1\">left as "
      "written</button></th>"
      "<th class=\"n\"><button type=\"button\" data-column=\"4\" data-numeric=\"1\">doubtful</button></th>"
      "</tr></thead><tbody>\n");
  for (size_t k = 0; k < files.size(); ++k) {
    const FileCounts& c = t.files[k];
    out.write("<tr><td class=\"path\">");
    // The same test by which writeFlagged gives a file its section, so the link has the target f
    // and k to jump to. Other files show their path as plain text.
    if (c.flagged > 0) {
      out.write("<a href=\"#f");
      out.writeNumber(static_cast<long long>(k));
      out.write("\">");
      writeHtmlText(out, files[k].path);
      out.write("</a>");
    } else {
      writeHtmlText(out, files[k].path);
    }
    out.write("</td>");
    writeNumberCell(out, files[k].lines);
    writeNumberCell(out, c.faults);
    writeNumberCell(out, c.left);
    writeNumberCell(out, c.doubtful);
    out.write("</tr>\n");
  }
  out.write("</tbody></table>\n");
}

// Each option's value is a key as kindsOf writes it: e and the number, w and the word, d or h. The
// empty value stands for no filter. Only kinds that occur in the totals are offered.
void writeFilter(OutputBuffer& out, const Totals& t) {
  out.write(
      "<h2>Flagged statements</h2>\n<p class=\"filter\"><label>Show <select id=\"kind\">"
      "<option value=\"\">every kind</option>");
  // Goes by number alone, not by cause as the table of faults does, since the key of a statement
  // holds no cause.
  for (const auto& [number, n] : t.faultsByNumber) {
    out.write("<option value=\"e");
    out.writeNumber(number);
    out.write("\">error ");
    out.writeNumber(number);
    out.write(": ");
    out.write(general::errorText(number));
    out.write("</option>");
  }
  for (const auto& [word, n] : t.leftByWord) {
    out.write("<option value=\"w");
    writeHtmlText(out, word);
    out.write("\">left as written: ");
    writeHtmlText(out, word);
    out.write("</option>");
  }
  if (t.doubtful > 0) out.write("<option value=\"d\">doubtful translations</option>");
  if (t.handled > 0) out.write("<option value=\"h\">handled by the word list</option>");
  out.write("</select></label></p>\n");
}

/// One file's flagged statements, as many as the limits leave room for; shown counts the
/// statements shown so far. Returns how many were not shown.
std::int64_t writeFileSection(OutputBuffer& out, size_t k, const ReportedFile& file,
                              const ReportLimits& limits, size_t& shown) {
  // The id is f and the file's index, the target of the link in the file table.
  out.write("<section class=\"file\" id=\"f");
  out.writeNumber(static_cast<long long>(k));
  out.write("\"><h3 class=\"path\">");
  writeHtmlText(out, file.path);
  out.write("</h3>\n");
  SpoolReader reader(file);
  Finding f;
  size_t ofFile = 0;
  std::int64_t left = 0;
  // Reads on to the last finding even when the limits are reached, because the rest must be
  // counted for the note below.
  while (reader.next(f)) {
    // shown runs on over all files, ofFile starts anew for each. With 3 allowed per file, a file
    // of 5 shows 3 and leaves 2; once the page's own limit is reached, later files get just their
    // heading and the note.
    if (shown < limits.statementsShown && ofFile < limits.statementsShownPerFile) {
      writeStatement(out, k, file, f);
      ++shown;
      ++ofFile;
    } else {
      ++left;
    }
  }
  if (left > 0) {
    out.write("<p class=\"muted\">");
    out.writeNumber(left);
    out.write(" more flagged statements of this file are in the SARIF report.</p>\n");
  }
  out.write("</section>\n");
  return left;
}

// Hands one shown counter to every file section, so that files early in the list use up the page's
// room first.
void writeFlagged(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t,
                  const ReportLimits& limits) {
  // handled is tested by itself, so a page whose statements were all decided by the word list
  // still gets its filter and sections.
  if (t.findings() == 0 && t.handled == 0) return;
  writeFilter(out, t);
  size_t shown = 0;
  std::int64_t notShown = 0;
  for (size_t k = 0; k < files.size(); ++k)
    if (t.files[k].flagged > 0) notShown += writeFileSection(out, k, files[k], limits, shown);
  // Sums up what the sections left out; with nothing left out, the page needs no such note.
  if (notShown > 0) {
    out.write("<p class=\"muted\">The page shows ");
    out.writeNumber(static_cast<long long>(shown));
    out.write(" flagged statements (at most ");
    out.writeNumber(static_cast<long long>(limits.statementsShownPerFile));
    out.write(" of a file); the SARIF report lists all.</p>\n");
  }
}

}  // namespace

// The order of the calls is the order on the page. writeHead leaves main and body open for all
// that follows, and the div around the four groups lets them stand side by side where the width
// allows.
void writeHtml(OutputBuffer& out, const std::vector<ReportedFile>& files, const Totals& t,
               const ReportLimits& limits) {
  writeHead(out, files, t);
  writeBars(out, files, t);
  out.write("<div class=\"groups\">\n");
  writeFaultGroup(out, t);
  writeLeftGroup(out, t);
  writeDoubtGroup(out, t);
  writeHandledGroup(out, t);
  out.write("</div>\n");
  writeFileTable(out, files, t);
  writeFlagged(out, files, t, limits);
  out.write("</main>\n");
  // Comes behind all sections, because the script looks up the table's buttons and the filter as
  // soon as it runs.
  out.write(kScript);
  out.write("</body>\n</html>\n");
}

}  // namespace kestravo
