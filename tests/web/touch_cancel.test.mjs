// A touch the browser cancels lets go of its finger: the next touch is the first finger again and acts.
// PIMO_WEB_SITE names the built folder (scripts/web makes build/web/site).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { serve, launch, open, waitForLine, evaluate, tapUntil } from "./browser.mjs";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");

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

test("in the hidden-items scene a canceled finger is gone, and the next touch finds the item under it", async () => {
  await open(browser.client, server.url + "?scene=HiddenItems");
  await waitForLine(browser.client, /scene "HiddenItems" loaded/);
  await new Promise((done) => setTimeout(done, 1000));
  // Design positions (origin bottom left) at a third of their size on the 360 x 640 page.
  const shell = { x: 386 / 3, y: (1920 - 1152) / 3 };
  const empty = { x: 540 / 3, y: (1920 - 1700) / 3 };
  const { Input } = browser.client;
  await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ ...empty, id: 5 }] });
  await new Promise((done) => setTimeout(done, 120));
  await Input.dispatchTouchEvent({ type: "touchCancel", touchPoints: [] });
  await new Promise((done) => setTimeout(done, 300));
  const log = await evaluate(browser.client, "window.pimoLog");
  assert.ok(!log.some((line) => /clicked!/.test(line)), log.join("\n"));
  // Only the first finger finds items: were the canceled one still down, it would stay the first.
  await tapUntil(browser.client, shell, /'Shell' clicked!/);
});
