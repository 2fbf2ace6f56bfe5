// The browser's physics world is the desktop's, on Box2D compiled with emscripten: the desktop suite's
// physics cases (tests/platform/physics and the colliders on turned and stretched objects) run here on
// the browser build's engine core, as a WebAssembly test program under node. scripts/web test builds it
// beside the site that PIMO_WEB_SITE names.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { resolve } from "node:path";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");
const program = resolve(site, "../tests/web_physics_tests.js");

test("the desktop's physics cases pass on the browser build, taps on turned and stretched colliders among them", () => {
  assert.ok(existsSync(program), `${program} is missing: scripts/web test builds it`);
  const run = spawnSync(process.execPath, [program], { encoding: "utf8", timeout: 120000 });
  const output = `${run.stdout}${run.stderr}`;
  assert.equal(run.status, 0, output);
  assert.doesNotMatch(output, /\[  FAILED  \]/, output);
  const passed = output.match(/\[  PASSED  \] (\d+) tests?\./);
  assert.ok(passed && Number(passed[1]) > 0, output);
  for (const name of ["Physics2DTest.QueriesAtOnePointInOneFrameShareOneSearchUntilACollidersMoves",
    "TopmostHitTest.GreaterLayerIdThenGreaterOrderWinsAndTiesKeepTheEarlierHit",
    "TransformTest.UiRectanglesAndCollidersAreHitWhereTheyAreDrawn"]) {
    assert.match(output, new RegExp(`\\[       OK \\] ${name.replace(".", "\\.")} `), name);
  }
});
