// Writes a copy of the norva-runtime package whose modules are each passed
// through the bundler's minifier (the minify_text helper), and checks every
// minified module with `node --check`. The run-time suites then run against
// the copy (CTest's runtime.minified.* tests), so a minifier that changes
// what a module means fails the same tests the package itself passes.
//
// usage: node minify_package.mjs MINIFY_TEXT PACKAGE_DIR OUTPUT_DIR
import { spawnSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync, copyFileSync } from "node:fs";
import path from "node:path";

const [minifier, pkgDir, outDir] = process.argv.slice(2);
if (!minifier || !pkgDir || !outDir) {
  console.error("usage: node minify_package.mjs MINIFY_TEXT PACKAGE_DIR OUTPUT_DIR");
  process.exit(2);
}

rmSync(outDir, { recursive: true, force: true });
const failures = [];
let modules = 0;
let before = 0;
let after = 0;

function copyTree(from, to) {
  mkdirSync(to, { recursive: true });
  for (const entry of readdirSync(from, { withFileTypes: true })) {
    const src = path.join(from, entry.name);
    const dst = path.join(to, entry.name);
    if (entry.isDirectory()) {
      copyTree(src, dst);
    } else if (entry.name.endsWith(".js")) {
      const text = readFileSync(src);
      const r = spawnSync(minifier, [], { input: text, maxBuffer: 64 << 20 });
      if (r.status !== 0) {
        failures.push(`${src}: minifier failed: ${r.stderr}`);
        continue;
      }
      writeFileSync(dst, r.stdout);
      modules += 1;
      before += text.length;
      after += r.stdout.length;
    } else {
      copyFileSync(src, dst);
    }
  }
}
copyTree(pkgDir, outDir);

// Checked after the whole copy exists: package.json makes every .js an ES module.
function checkTree(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) checkTree(file);
    else if (entry.name.endsWith(".js")) {
      const r = spawnSync(process.execPath, ["--check", file], { encoding: "utf8" });
      if (r.status !== 0) failures.push(`${path.relative(outDir, file)}: node --check failed:\n${r.stderr}`);
    }
  }
}
checkTree(outDir);

if (modules === 0) failures.push(`${pkgDir}: no module found`);
if (failures.length) {
  console.error(failures.join("\n"));
  process.exit(1);
}
console.log(`minified ${modules} modules: ${before} -> ${after} bytes`);
