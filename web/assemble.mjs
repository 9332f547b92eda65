// Puts the WebAssembly module (emscripten's script with the module embedded) into the page,
// so that one HTML file holds everything: node assemble.mjs PAGE MODULE_JS OUT_HTML
import { readFileSync, writeFileSync } from "node:fs";

const [page, moduleJs, out] = process.argv.slice(2);
const html = readFileSync(page, "utf8");
const placeholder = "/*KESTRAVO_MODULE_BASE64*/";
if (!html.includes(placeholder)) throw new Error("the page has no place for the module");
// Base64, so that nothing in the script can end the element that carries it.
const encoded = readFileSync(moduleJs).toString("base64");
writeFileSync(out, html.replace(placeholder, encoded));
