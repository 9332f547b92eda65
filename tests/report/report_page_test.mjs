// The porting report's page in a real browser: Debian's Chromium, driven by playwright-core,
// opens the page a run wrote for a small tree, from the disk.
//   node report_page_test.mjs KESTRAVO CHROMIUM SOURCE_DIR SCREENSHOT
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createRequire } from "node:module";

const [programArg, chromiumPath, sourceDir, screenshot] = process.argv.slice(2);
const program = resolve(programArg);
const require = createRequire(resolve(sourceDir, "web", "package.json"));
const { chromium } = require("playwright-core");

let passed = 0;
let failed = 0;
function check(condition, what) {
  if (condition) ++passed;
  else {
    ++failed;
    console.log("FAIL " + what);
  }
}

// The tree of the report fixture, translated with the console on, so that the page's totals
// can be held against the console's.
const work = mkdtempSync(join(tmpdir(), "kestravo-report-"));
cpSync(join(sourceDir, "tests/fixtures/report_tree/src"), join(work, "src"), { recursive: true, dereference: true });
let console_ = "";
try {
  console_ = execFileSync(program, ["-o", "out", "--report", "port", "src"], { cwd: work, stdio: ["ignore", "pipe", "pipe"] }).toString("latin1");
} catch (error) {
  console_ = error.stdout.toString("latin1");  // status 0 expected; faults do not fail without /E
  check(false, "the run failed: " + error.stderr);
}
const totals = console_.match(/Files \/ source lines \/ errors: (\d+) \/ (\d+) \/ (\d+)/);

const browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox", "--disable-gpu", "--no-first-run"] });
const page = await browser.newPage({ viewport: { width: 1300, height: 900 } });
page.on("pageerror", (error) => check(false, "script error: " + error.message));
page.on("console", (message) => { if (message.type() === "error") check(false, "console error: " + message.text()); });
page.on("request", (request) => { if (!request.url().startsWith("file:")) check(false, "the page fetched " + request.url()); });
await page.goto("file://" + join(work, "port.html"));

const total = async (label) => page.$$eval(".total", (boxes, l) => {
  const box = boxes.find((b) => b.textContent.replace(/^\d+/, "").trim() === l);
  return box ? +box.querySelector("b").textContent : NaN;
}, label);
check(totals !== null, "the console has its totals line");
if (totals) {
  check((await total("files")) === +totals[1], "files: the page and the console agree");
  check((await total("source lines")) === +totals[2], "source lines: the page and the console agree");
  // The console counts lines with a fault; each has one.
  check((await total("faults")) === +totals[3], "faults: the page and the console agree");
}
// A statement counts once: of the six left as written, the four with an operand behind their
// word count as faults.
check((await total("left as written")) === 2, "left as written (without a fault): 2");
check((await total("doubtful translations")) === 4, "doubtful translations: 4");
check(await page.$eval("td code", (c) => c.textContent) === "INCLUDE", "the most frequent word left as written comes first");

// Text is text: the comment holding markup shows as written, and bytes that are no UTF-8
// show as boxed numbers.
check(await page.$$eval("script", (s) => s.length) === 1, "a <script> in a comment stays text");
check((await page.textContent("body")).includes("<script>alert(1)</script> </td>"), "markup in a comment shows as text");
check(await page.$$eval(".byte", (b) => b.length) > 0, "bytes that are no UTF-8 are shown as numbers");

// The caret of every fault and doubt stands under the byte its column names: the marked byte
// of the source line begins where the caret begins, and that byte is the one at the column of
// the statement's place (file:line:column) in the source.
const carets = await page.$$eval(".st", (statements) => statements.filter((s) => s.querySelector(".caret")).map((s) => {
  const at = s.querySelector("pre .at");
  const caret = s.querySelector("pre .caret");
  const source = s.querySelector("pre");
  // The source line as text: what stands in front of the marked byte counts its bytes.
  const front = new TextEncoder().encode(source.firstChild && at ? Array.from(source.childNodes).slice(0, Array.from(source.childNodes).indexOf(at)).map((n) => n.textContent).join("") : "");
  const where = s.querySelector(".where").textContent.split(":");
  return {
    where: s.id,
    column: +where[where.length - 1],
    marked: at ? at.getBoundingClientRect().left : null,
    caret: caret.getBoundingClientRect().left,
    bytesInFront: front.length,
    boxes: source.querySelectorAll(".byte").length,
  };
}));
check(carets.length >= 8, `${carets.length} carets`);
for (const c of carets) {
  if (c.marked === null) continue;  // behind the end of the line: nothing to mark
  check(Math.abs(c.marked - c.caret) < 1, `${c.where}: the caret (${c.caret}) stands under the marked byte (${c.marked})`);
  if (c.boxes === 0) check(c.bytesInFront + 1 === c.column, `${c.where}: the marked byte is at column ${c.column} (${c.bytesInFront} bytes in front)`);
}

// Every link of the file table lands on its file's statements.
const links = await page.$$eval("#files a", (a) => a.map((x) => x.getAttribute("href")));
check(links.length === 4, `${links.length} files linked`);
for (const href of links) {
  await page.click(`#files a[href="${href}"]`);
  const landed = await page.evaluate((id) => {
    const target = document.getElementById(id);
    if (!target) return false;
    const box = target.getBoundingClientRect();
    return box.top >= -1 && box.top < window.innerHeight && target.querySelector(".st") !== null;
  }, href.slice(1));
  check(landed, `the link ${href} lands on its statements`);
}

// The filter shows one kind only.
await page.selectOption("#kind", "e42");
const shown = await page.$$eval(".st", (s) => s.filter((x) => !x.hidden).map((x) => x.dataset.k));
check(shown.length === 2 && shown.every((k) => k.split(" ").includes("e42")), `filter error 42: ${JSON.stringify(shown)}`);
await page.selectOption("#kind", "wINCLUDE");
const included = await page.$$eval(".st", (s) => s.filter((x) => !x.hidden).length);
check(included === 3, `filter INCLUDE: ${included} shown`);
await page.selectOption("#kind", "");
check(await page.$$eval(".st", (s) => s.every((x) => !x.hidden)), "every kind again: all shown");

// Sorting by faults puts the file with the most first; again, the fewest.
await page.click("#files th:nth-child(3) button");
const faults = await page.$$eval("#files tbody tr", (rows) => rows.map((r) => +r.cells[2].dataset.v));
check(faults.join() === [...faults].sort((a, b) => b - a).join() && faults[0] === 3, `sorted by faults: ${faults}`);
await page.click("#files th:nth-child(3) button");
const again = await page.$$eval("#files tbody tr", (rows) => rows.map((r) => +r.cells[2].dataset.v));
check(again.join() === [...again].sort((a, b) => a - b).join(), `sorted by faults, rising: ${again}`);
await page.click("#files th:nth-child(1) button");
const names = await page.$$eval("#files tbody tr", (rows) => rows.map((r) => r.cells[0].textContent));
check(names.join() === [...names].sort().reverse().join(), `sorted by name: ${names}`);

await page.evaluate(() => window.scrollTo(0, 0));
await page.screenshot({ path: screenshot });
await browser.close();
rmSync(work, { recursive: true, force: true });
console.log(`report page: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
