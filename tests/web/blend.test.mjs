// The blend-mode table in the browser: the page's blend check (?check=blend) draws one sprite of each mode
// over a known background with the game's renderer and reads the canvas back; each pixel must be the
// desktop's formula within one step of 8 bits. WebGL 2 has no advanced blend equations, so hard and soft
// light must show the renderer's fallback, a multiply, and say so once.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { serve, launch, open, waitForLine } from "./browser.mjs";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");

// Colours as the vertex stream carries them: 8 bits a channel.
const quantised = (value) => Math.round(value * 255) / 255;
const multiply = (s, a, d) => s * a * d + d * (1 - a);
// The desktop's formulas (tests/window/blend_modes_test.cpp) by mode number, with the multiply fallback
// for hard light (8) and soft light (9).
const formulas = [
  (s, a, d) => s * a + d * (1 - a),
  (s, a, d) => Math.min(1, s * a + d),
  multiply,
  (s, a, d) => (1 - d) * s * a + d,
  (s, a, d) => Math.min(1, s * a + d * (1 - s * a)),
  (s, a, d) => Math.min(1 + (s - 1) * a, d),
  (s, a, d) => Math.max(s * a, d),
  (s, a, d) => Math.max(0, d - s * a),
  multiply,
  multiply,
];
const source = [0.8, 0.4, 0.1].map(quantised);
const background = [0.25, 0.5, 0.75].map(quantised);

let server;
let browser;
before(async () => {
  server = await serve(site);
  browser = await launch({ width: 360, height: 640 });
});
after(async () => {
  await browser?.close();
  server?.close();
});

test("each blend mode draws the desktop's formula within one step, hard and soft light as a multiply", async () => {
  await open(browser.client, server.url + "?check=blend");
  const log = await waitForLine(browser.client, /blend check done/);
  assert.ok(log.includes("blend check: advanced blending no"), log.join("\n"));
  const cases = log.map((line) => /^blend mode (\d+) alpha ([\d.]+): (\d+) (\d+) (\d+)$/.exec(line)).filter(Boolean);
  assert.equal(cases.length, 23, log.join("\n"));
  const modes = new Set();
  for (const [line, mode, alpha, ...shown] of cases) {
    modes.add(Number(mode));
    for (let channel = 0; channel < 3; ++channel) {
      const expected = formulas[mode](source[channel], quantised(Number(alpha)), background[channel]);
      assert.ok(Math.abs(shown[channel] / 255 - expected) <= 1 / 255 + 1e-4,
                `${line}: channel ${channel} should be ${(expected * 255).toFixed(1)}`);
    }
  }
  assert.equal(modes.size, formulas.length);
  const told = log.filter((line) => /no advanced blend equations; hard and soft light draw as a multiply/.test(line));
  assert.equal(told.length, 1, log.join("\n"));
});
