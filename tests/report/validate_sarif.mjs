// Validates SARIF logs against the official SARIF 2.1.0 JSON schema, with the schema and the
// validator from pinned packages (web/package.json: @microsoft/jest-sarif ships the schema,
// ajv validates).
//   node validate_sarif.mjs SOURCE_DIR FILE.sarif...
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const [sourceDir, ...logs] = process.argv.slice(2);
const require = createRequire(resolve(sourceDir, "web", "package.json"));
const Ajv = require("ajv");
const schemaPath = require.resolve("@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json");
const schema = JSON.parse(readFileSync(schemaPath, "utf8"));
const ajv = new Ajv({ schemaId: "id", allErrors: true, jsonPointers: true, logger: false });
ajv.addMetaSchema(require("ajv/lib/refs/json-schema-draft-04.json"));
const validate = ajv.compile(schema);

let passed = 0;
let failed = 0;
for (const path of logs) {
  let log;
  try {
    log = JSON.parse(readFileSync(path, "utf8"));
  } catch (error) {
    ++failed;
    console.log(`FAIL ${path}: no valid JSON: ${error.message}`);
    continue;
  }
  if (validate(log) && log.version === "2.1.0") {
    ++passed;
  } else {
    ++failed;
    console.log(`FAIL ${path}: ${ajv.errorsText(validate.errors, { separator: "\n  " })}`);
  }
}
console.log(`sarif: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
