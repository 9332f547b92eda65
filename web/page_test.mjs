// The web page in a real browser: Debian's Chromium, driven by playwright-core, opens the
// built page from file:// and must give the command line's output byte for byte.
//   node page_test.mjs PAGE NATIVE_KESTRAVO CHROMIUM SOURCE_DIR BUILD_DIR
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

const [pagePath, native, chromiumPath, sourceDir, buildDir] = process.argv.slice(2);
const require = createRequire(join(sourceDir, "web", "package.json"));
const { chromium } = require("playwright-core");

const work = mkdtempSync(join(tmpdir(), "kestravo-web-"));
let passed = 0;
let failed = 0;
function check(condition, what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    console.log("FAIL " + what);
  }
}

/// What the command line makes of these bytes: the output file and the summary counts.
function commandLine(bytes, noSizes) {
  const input = join(work, "in.asm");
  const output = join(work, "out.calm");
  writeFileSync(input, bytes);
  const args = [input, output, "-j", "1"];
  if (noSizes) args.push("/N");
  const console = execFileSync(native, args, { stdio: ["ignore", "pipe", "pipe"], maxBuffer: 1 << 30 }).toString("latin1");
  const counts = console.match(/Source lines \/ errors: (\d+) \/ (\d+)/);
  return { output: readFileSync(output), summary: `Source lines / errors: ${counts[1]} / ${counts[2]}` };
}

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--allow-file-access-from-files"],
});
const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1400, height: 1000 } });
await context.grantPermissions(["clipboard-read", "clipboard-write"]);
const page = await context.newPage();
page.on("pageerror", (error) => { ++failed; console.log("FAIL page error: " + error.message); });
await page.goto("file://" + pagePath);

/// Waits until the page shows the result of the translation that `action` starts.
async function translated(action, timeout = 120000) {
  const before = await page.evaluate(() => window.__kestravoRuns || 0);
  await page.evaluate(() => {
    if (!window.__kestravoWatch) {
      window.__kestravoWatch = true;
      new MutationObserver(() => { window.__kestravoRuns = (window.__kestravoRuns || 0) + 1; })
        .observe(document.getElementById("summary"), { childList: true, characterData: true, subtree: true });
    }
  });
  await action();
  await page.waitForFunction((n) => (window.__kestravoRuns || 0) > n && document.getElementById("progress").hidden,
                             before, { timeout });
}

async function downloaded() {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  const path = join(work, "download");
  await download.saveAs(path);
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

/// The output as the pane shows it: UTF-8 where it is, else byte for byte.
function asText(output) {
  try { return new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(output); }
  catch { return output.toString("latin1"); }
}

/// Text with every line end as LF: what a copy is compared by ("line ends apart").
const lineEndsApart = (text) => text.replace(/\r\n|\r/g, "\n");

async function clipboard() { return page.evaluate(() => navigator.clipboard.readText()); }

/// What a person copies from the result pane: the pane selected whole and copied with the
/// keyboard, and the Copy button. Both must give the output's text.
async function checkCopies(expectedText, what) {
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.evaluate(() => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById("result"));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  await page.keyboard.press("Control+C");
  // A selection's text leaves out the last line end, and what the browser copies of a
  // selection has no NUL and a space for each no-break space (the Copy button keeps both).
  const selectable = lineEndsApart(expectedText).replace(/\n$/, "").replaceAll("\0", "").replaceAll("\u00a0", " ");
  check(lineEndsApart(await clipboard()) === selectable,
        `${what}: the result pane selected and copied is not the output`);
  await page.evaluate(() => getSelection().removeAllRanges());
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await page.click("#copy");
  await page.waitForFunction(() => document.getElementById("notice").textContent.includes("clipboard"));
  check((await clipboard()) === expectedText, `${what}: the Copy button did not copy the output exactly`);
}

/// Loads bytes as a file, translates, and compares result pane, summary and download.
async function compareFile(name, bytes, what, { noSizes = false, pane = true, copies = false } = {}) {
  const started = Date.now();
  if ((await page.isChecked("#nosizes")) !== noSizes) await translated(() => page.click("#nosizes"));
  await translated(() => page.setInputFiles("#file", { name, mimeType: "application/octet-stream", buffer: bytes }));
  const expected = commandLine(bytes, noSizes);
  check((await page.textContent("#summary")) === expected.summary, `${what}: summary ${await page.textContent("#summary")}`);
  const file = await downloaded();
  check(file.bytes.equals(expected.output), `${what}: the downloaded bytes differ from the command line's`);
  check(file.name === name.replace(/\.[^.]*$/, "") + ".OUT", `${what}: downloaded as ${file.name}`);
  if (pane) {
    const shown = await page.evaluate(() => document.getElementById("result").textContent);
    check(shown === asText(expected.output), `${what}: the result pane differs from the command line's output`);
    // The text as rendered, which is what a selection copies: the fault marks add nothing.
    const rendered = await page.evaluate(() => document.getElementById("result").innerText);
    check(lineEndsApart(rendered) === lineEndsApart(asText(expected.output)),
          `${what}: the result pane's rendered text differs from the command line's output`);
  }
  if (copies) await checkCopies(asText(expected.output), what);
  console.log(`${what}: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  return expected;
}

// The example, with and without data sizes.
const demo = readFileSync(join(sourceDir, "examples", "demo.inp"));
await compareFile("demo.inp", demo, "example", { copies: true });
// The example has no fault; its PUBLIC, made a comment, and its three bit definitions
// (KEYDOWN EQU FLAGS.0 and the like) are doubtful translations, listed as such.
const demoListed = await page.$$eval("#faults a", (links) => links.map((a) => a.textContent));
check(demoListed.length === 4 && /^Line 7, column 2: doubtful: PUBLIC is made a comment/.test(demoListed[0]) &&
      demoListed.slice(1).every((t) => /^Line \d+, column \d+: doubtful: NEC bit notation/.test(t)),
      `the example: ${JSON.stringify(demoListed)}`);
check(await page.$eval("#no-faults", (p) => p.hidden), "the example: no word of there being none");
await compareFile("demo.inp", demo, "example under /N", { noSizes: true });
check((await page.textContent("#result")).includes(".PROCSET NODATASIZE"), "/N: the header says NODATASIZE");
// Switching /N back after translating: the result follows.
await translated(() => page.click("#nosizes"));
check((await page.textContent("#result")).includes(".PROCSET DATASIZE"), "switching /N back: the result follows");

// A generated source of 12,000 lines, every statement kind, some faulty, CR LF.
const kinds = ["\tMOV\tA,@HL", "\tMOV\tA", "LOOP: 123", "\tDB\t'AB',1", "X EQU 0FH", "\tBR\t!LOOP", "; note",
               "\tSKT\t0FB0H.2", "CODE CSEG 100H", "\tmov\txa,#'a'", "", "\tXCH\tA,@HL+ ; step", "\tEND\t'"];
let generated = "";
for (let k = 0; k < 12000; ++k) generated += kinds[(k * 7 + (k >> 3)) % kinds.length] + "\r\n";
await compareFile("generated.asm", Buffer.from(generated, "latin1"), "12,000 generated lines");

// A clean source: the list says there is nothing.
await page.fill("#source", "");
await translated(() => page.fill("#source", "START:\tMOV\tA,@HL\n\tRET\n"));
check(await page.$eval("#no-faults", (p) => !p.hidden && p.textContent.startsWith("None")),
      "a source without faults: the list says there are none");

// Faults: listed with line, error number and message, each marked in the result pane and
// linked to its lines in both panes.
await page.fill("#source", "");
await translated(() => page.fill("#source", "START:\tMOV\tA\n\tNOP\n\tHALT X\nGOOD:\tRET\n"));
const faults = await page.$$eval("#faults a", (links) => links.map((a) => [a.textContent, a.getAttribute("href")]));
check(faults.length === 2, `faulty source: ${faults.length} faults listed`);
check(faults[0] && faults[0][0] === "Line 1, column 13: error 42: comma expected; the second operand is missing" &&
      faults[0][1] === "#out-1",
      `faulty source: first fault ${faults[0]}`);
check(faults[1] && faults[1][0].startsWith("Line 3,") && faults[1][0].includes("error 46"), `faulty source: second fault ${faults[1]}`);
const marks = await page.$$eval("#result mark.fault", (m) => m.map((x) => [x.id, x.textContent]));
check(marks.length === 2 && marks[0][0] === "out-1" && marks[0][1].includes("^ 42") &&
      marks[0][1].startsWith("START:\tMOVE.4\t[MBS]+,A\r\n"), `faulty source: marks ${JSON.stringify(marks)}`);
check((await page.textContent("#summary")) === "Source lines / errors: 4 / 2", "faulty source: summary");
check(await page.$eval("#no-faults", (p) => p.hidden), "faulty source: no word of there being none");
check((await page.textContent("#source-name")) === "(generated.asm, edited)",
      `a loaded file edited: named ${await page.textContent("#source-name")}`);
const typed = commandLine(Buffer.from("START:\tMOV\tA\n\tNOP\n\tHALT X\nGOOD:\tRET\n"), false);
check((await downloaded()).bytes.equals(typed.output), "typed source: the download differs from the command line's");
check(lineEndsApart(await page.evaluate(() => document.getElementById("result").innerText)) ===
      lineEndsApart(asText(typed.output)), "faulty source: the marks add to the pane's rendered text");
await checkCopies(asText(typed.output), "faulty source");
await page.click("#faults li:nth-child(2) a");
const selected = await page.evaluate(() => {
  const s = document.getElementById("source");
  return s.value.slice(s.selectionStart, s.selectionEnd);
});
check(selected === "\tHALT X", `a fault link selects its source line: ${JSON.stringify(selected)}`);
check(await page.$eval("#out-3", (m) => m.classList.contains("current")), "a fault link marks its result lines");
await page.screenshot({ path: join(buildDir, "kestravo-page.png") });

// Statements left as written are listed among the faults, in line order, and marked.
await translated(() => page.fill("#source", "\tcpu\t75104\n\tNOP\n\tENDM\n"));
const listedLeft = await page.$$eval("#faults a", (links) => links.map((a) => [a.textContent, a.getAttribute("href")]));
check(JSON.stringify(listedLeft) === JSON.stringify([
  ["Line 1, column 6: error 46: end of statement expected; CPU is not translated: the statement is left as written, " +
   "and its operands are not read", "#out-1"],
  ["Line 1: CPU is not translated; the statement is left as written", "#out-1"],
  ["Line 3: ENDM is not translated; the statement is left as written", "#out-3"]]), `left as written: ${JSON.stringify(listedLeft)}`);
const leftMarks = await page.$$eval("#result mark.fault", (m) => m.map((x) => [x.id, x.className, x.dataset.label]));
check(leftMarks.length === 2 && leftMarks[0][1] === "fault" && leftMarks[0][2].includes("left as written: CPU") &&
      leftMarks[1][0] === "out-3" && leftMarks[1][1] === "fault left", `left as written marks: ${JSON.stringify(leftMarks)}`);
await page.click("#faults li:nth-child(3) a");
check(await page.$eval("#out-3", (m) => m.classList.contains("current")), "a left statement's link marks its result lines");

// Doubtful translations are listed with their causes and columns, in line order among the
// rest, and marked in a colour of their own; the list's numbers show whole from 10 on.
await translated(() => page.fill("#source", "\tBR\t$+2\n\tNOP\n\tSEL\tMB\n\tMOV\tA\n" + "\tSEL\tMB\n".repeat(10)));
const listedDoubts = await page.$$eval("#faults a", (links) => links.map((a) => [a.textContent, a.getAttribute("href")]));
check(listedDoubts.length === 13 && JSON.stringify(listedDoubts.slice(0, 3)) === JSON.stringify([
  ["Line 1, column 5: doubtful: \"$\" is read as the short-branch prefix; if the location counter is meant, write APC " +
   "in its place: $+2", "#out-1"],
  ["Line 3, column 6: doubtful: no bank number: SEL takes MB or RB and the bank's number (MB3, RB1): MB", "#out-3"],
  ["Line 4, column 7: error 42: comma expected; the second operand is missing", "#out-4"]]),
  `doubtful translations: ${JSON.stringify(listedDoubts.slice(0, 3))}`);
const doubtMarks = await page.$$eval("#result mark.fault", (m) => m.map((x) => [x.id, x.className]));
check(doubtMarks.length === 13 && doubtMarks[0][0] === "out-1" && doubtMarks[0][1] === "fault doubt" &&
      doubtMarks[2][1] === "fault", `doubtful marks: ${JSON.stringify(doubtMarks.slice(0, 3))}`);
check(await page.evaluate(() => {
  const list = document.getElementById("faults");
  const style = getComputedStyle(list);
  const canvas = document.createElement("canvas").getContext("2d");
  canvas.font = style.font;
  return canvas.measureText("1001. ").width <= parseFloat(style.paddingLeft);
}), "the list has room for its numbers from 10 on");
await page.click("#faults li:nth-child(2) a");
check(await page.$eval("#out-3", (m) => m.classList.contains("current")), "a doubtful statement's link marks its result lines");
// What reads back as no well-formed CALM is doubtful too, at the source column of its field.
await translated(() => page.fill("#source", "\tSKF\tCY\n\tIN\tA,PT3\n\tMOV\tA,@HL\n"));
const readBack = await page.$$eval("#faults a", (links) => links.map((a) => a.textContent));
check(readBack.length === 2 && readBack[0].startsWith("Line 1, column 2: doubtful: a mnemonic that CALM does not have") &&
      readBack[0].endsWith(": TESTSKIPC") && readBack[1].startsWith("Line 2, column 7: doubtful: neither a register"),
      `read back: ${JSON.stringify(readBack)}`);
// A word list pasted beside the source decides its words: a statement it decides is no
// fault; the starting list names the words left as written; a list that is no list says why.
await page.click("#words-pane summary");
await translated(() => page.fill("#words", "cpu comment # a comment\n"));
await translated(() => page.fill("#source", "\tcpu\t75104\n\tinclude\tports\n$EJECT\n"));
check((await page.textContent("#result")).includes(";\tcpu\t75104\r\n"), "the word list makes cpu a comment line");
const decided = await page.$$eval("#faults a", (links) => links.map((a) => a.textContent));
check(decided.length === 3 && decided.every((t) => !t.includes("CPU")), `decided words are no faults: ${JSON.stringify(decided)}`);
const starting = await page.evaluate(() => startingList);
// It begins with the list given, as it was.
check(starting.startsWith("cpu comment # a comment\n") && starting.includes("\nINCLUDE keep ") &&
      starting.includes("\n$EJECT = .PAGE "), `the starting word list: ${JSON.stringify(starting.slice(-200))}`);
check(!(await page.$eval("#copy-words", (b) => b.disabled)), "the starting word list can be copied");
await page.fill("#words", "cpu drop\n");
await page.waitForFunction(() => document.getElementById("notice").textContent.startsWith("The word list is no list"));
check((await page.textContent("#notice")).includes("line 1: expected \"keep\", \"comment\" or \"= WORD\" behind cpu"),
      `a word list that is no list: ${await page.textContent("#notice")}`);
await translated(() => page.fill("#words", ""));

// Dark, and at 200 % zoom (half the width in CSS pixels, twice the pixels for each).
await page.emulateMedia({ colorScheme: "dark" });
await page.screenshot({ path: join(buildDir, "kestravo-page-dark.png") });
const zoomed = await context.browser().newContext({ viewport: { width: 700, height: 500 }, deviceScaleFactor: 2 });
const zoomedPage = await zoomed.newPage();
await zoomedPage.goto("file://" + pagePath);
await zoomedPage.fill("#source", "START:\tMOV\tA\n");
await zoomedPage.waitForSelector("#faults li");
check((await zoomedPage.textContent("#source-name")) === "(typed text)",
      `typed text named ${await zoomedPage.textContent("#source-name")}`);
check(await zoomedPage.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth + 1),
      "at 200 % zoom nothing sticks out sideways");
await zoomedPage.screenshot({ path: join(buildDir, "kestravo-page-zoom.png"), fullPage: true });
await zoomed.close();
await page.emulateMedia({ colorScheme: "light" });

// A fault on a long line: its label stays in view however far the pane is scrolled.
const longLine = "\tMOV\tA\t; " + "a long comment ".repeat(40);
await translated(() => page.fill("#source", longLine + "\n\tNOP\n"));
for (const scroll of [0, 100000]) {
  await page.$eval("#result", (r, x) => { r.scrollLeft = x; }, scroll);
  // The label is drawn in the mark's colour on a line of its own under the marked lines: the
  // first pixel row of that line, at the pane's visible left edge, is the label's.
  const box = await page.$eval("#result", (r) => { const b = r.getBoundingClientRect(); return [b.left, b.top, r.clientWidth]; });
  const markBox = await page.$eval("#out-1", (m) => { const rects = m.getClientRects(); const b = rects[rects.length - 1]; return [b.left, b.bottom]; });
  const shot = await page.screenshot({ clip: { x: box[0] + 4, y: markBox[1] - 30, width: Math.min(box[2], 600) - 8, height: 60 } });
  writeFileSync(join(buildDir, `kestravo-page-long-line-${scroll}.png`), shot);
}
const labelShown = await page.evaluate(() => {
  const mark = document.getElementById("out-1");
  const after = getComputedStyle(mark, "::after");
  return after.content.includes("error 42") && after.display === "block";
});
check(labelShown, "a fault on a long line: its label is on a line of its own");
check((await page.evaluate(() => document.getElementById("result").innerText)).includes("error 42") === false,
      "a fault's label is not part of the result's text");

// A pasted source too large to translate as you type says that Translate must be pressed.
// Pasted over the whole text: what a paste does, without a clipboard of 360 KB.
await page.$eval("#source", (s, text) => {
  s.select();
  s.dispatchEvent(new ClipboardEvent("paste", { bubbles: true }));
  s.value = text;
  s.dispatchEvent(new Event("input", { bubbles: true }));
}, "\tNOP\r\n".repeat(60000));
check((await page.textContent("#progress-text")).includes("press Translate"),
      `a large pasted source: ${await page.textContent("#progress-text")}`);
check((await page.textContent("#source-name")) === "(pasted text)", `pasted text named ${await page.textContent("#source-name")}`);
await translated(() => page.click("#translate"));
check((await page.textContent("#summary")) === "Source lines / errors: 60000 / 0", "a large pasted source: Translate translates it");

// Bad input: empty, binary with NUL bytes, CR only, bytes 0x80-0xFF, and 20 MB.
await compareFile("empty.asm", Buffer.alloc(0), "an empty source");
const binary = Buffer.alloc(70000);
for (let k = 0; k < binary.length; ++k) binary[k] = (k * 2654435761 >>> 13) & 0xff;
await compareFile("binary.bin", binary, "a binary file", { copies: true });
await compareFile("nul.asm", Buffer.from("\tNOP\0X\r\nA\0: RET\r\n\0\r\n", "latin1"), "NUL bytes");
await compareFile("cr.asm", Buffer.from("\tMOV\tA,@HL\r\tNOP\rLOOP: 123\r", "latin1"), "CR line ends only");
await compareFile("sjis.asm", Buffer.from("\tNOP\t; \x93\xfa\x96\x7b\x8c\xea\r\n\tDB\t'\xb1\xb2'\r\n", "latin1"), "bytes 0x80-0xFF", { copies: true });
const big = Buffer.from(generated.repeat(Math.ceil(20e6 / generated.length)).slice(0, 20e6), "latin1");
await compareFile("big.asm", big, "a 20 MB source", { pane: false });
check((await page.textContent("#notice")).includes("The source is 19.1 MB: its first 1.0 MB are shown") &&
      (await page.textContent("#notice")).includes("Download saves it whole"), "a 20 MB source: the notice says what is shown");
check(await page.$eval("#source", (s) => s.readOnly), "a 20 MB source: shown in part, not for editing");
// Every fault in the part of the result shown is marked, beyond the 1,000 listed: one mark for
// each marker line shown.
const shownOutput = await page.evaluate(() => document.getElementById("result").textContent);
const markerLines = (shownOutput.match(/\^ \d+\r\n/g) || []).length;
const markCount = await page.$$eval("#result mark.fault", (m) => m.length);
check(markCount > 1000 && markCount === markerLines,
      `a 20 MB source: ${markCount} faults marked, ${markerLines} marker lines shown`);
const markedMarkerLines = await page.$$eval("#result mark.fault",
  (m) => m.reduce((n, x) => n + (x.textContent.match(/\^ \d+\r\n/g) || []).length, 0));
check(markedMarkerLines === markerLines, `a 20 MB source: ${markerLines - markedMarkerLines} marker lines shown outside a mark`);
const listed = await page.$$eval("#faults li", (items) => items.length);
check(listed === 1001 && (await page.textContent("#faults li:last-child")).includes("more, each marked"),
      `a 20 MB source with many faults: the first 1,000 listed and the rest counted (${listed} items)`);

await browser.close();
rmSync(work, { recursive: true, force: true });
console.log(`web page: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
