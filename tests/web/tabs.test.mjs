// Two tabs of the game in one browser never lose each other's progress: each save merges with what the
// browser's storage holds now, the furthest level wins and any other setting the latest write, and an open
// tab hears of another's save and shows the new progress. Each case has a browser context of its own,
// so that its storage starts empty. PIMO_WEB_SITE names the built folder (scripts/web makes it).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { resolve } from "node:path";
import CDP from "chrome-remote-interface";
import { serve, launch, open, waitForLine, waitFor, evaluate, tapUntil } from "./browser.mjs";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");
const level2 = { x: 180, y: 203 };  // the start menu's second level button in a 360 x 640 page

let server;
let browser;
let control;  // the browser's own session: tabs and contexts are made through it
before(async () => {
  server = await serve(site);
  browser = await launch({ width: 360, height: 640 });
  const { webSocketDebuggerUrl } = await CDP.Version({ port: browser.client.port });
  control = await CDP({ target: webSocketDebuggerUrl });
});
after(async () => {
  await control?.close();
  await browser?.close();
  server?.close();
});

// A tab of the game in `context`, once its store has met the storage. The newest tab is the one shown;
// the others are hidden and draw nothing, but still save and hear.
async function openTab(context) {
  const { targetId } = await control.Target.createTarget({ url: "about:blank", browserContextId: context });
  const client = await CDP({ port: browser.client.port, target: targetId });
  await Promise.all([client.Page.enable(), client.Runtime.enable()]);
  await client.Emulation.setDeviceMetricsOverride({ width: 360, height: 640, deviceScaleFactor: 1, mobile: true });
  await client.Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  await open(client, server.url);
  await waitFor(client, "typeof Module.pimoSettingsIdle == 'function' && Module.pimoSettingsIdle()");
  return client;
}

async function withContext(body) {
  const { browserContextId } = await control.Target.createBrowserContext();
  const tabs = [];
  try {
    await body(async () => {
      const tab = await openTab(browserContextId);
      tabs.push(tab);
      return tab;
    });
  } finally {
    for (const tab of tabs) {
      await tab.close().catch(() => {});
    }
    await control.Target.disposeBrowserContext({ browserContextId });
  }
}

// A save as the game makes one; done once the tab has handed it to the storage.
async function save(tab, key, value) {
  const setter = Number.isInteger(value) ? "pimoSetInt" : "pimoSetFloat";
  await evaluate(tab, `Module.${setter}(${JSON.stringify(key)}, ${value})`);
  await waitFor(tab, "Module.pimoSettingsIdle()");
}

// What a tab opened now reads from the storage.
async function storedInANewTab(newTab) {
  const tab = await newTab();
  return JSON.parse(await evaluate(tab, `FS.readFile("/persist/settings.json", { encoding: "utf8" })`));
}

// Tab A reaches level 7 (levelAt is the scene index of the highest level open) and turns the sound down;
// tab B, opened before that and never told, finishes level 1 and turns the sound up.
const interleavings = {
  "A saves, then B": { steps: async (a, b) => {
    await save(a, "levelAt", 7); await save(a, "SoundVolume", 0.25);
    await save(b, "levelAt", 2); await save(b, "SoundVolume", 0.75);
  }, volumes: [0.75] },
  "B saves, then A": { steps: async (a, b) => {
    await save(b, "levelAt", 2); await save(b, "SoundVolume", 0.75);
    await save(a, "levelAt", 7); await save(a, "SoundVolume", 0.25);
  }, volumes: [0.25] },
  // Both at once: the lock takes them one after the other, in either order.
  "both within one second": { steps: async (a, b) => {
    await Promise.all([
      evaluate(a, `Module.pimoSetInt("levelAt", 7); Module.pimoSetFloat("SoundVolume", 0.25)`),
      evaluate(b, `Module.pimoSetInt("levelAt", 2); Module.pimoSetFloat("SoundVolume", 0.75)`),
    ]);
    await waitFor(a, "Module.pimoSettingsIdle()");
    await waitFor(b, "Module.pimoSettingsIdle()");
  }, volumes: [0.25, 0.75] },
};

test("two tabs saving in any order keep the furthest level and the latest sound volume", async () => {
  for (const [name, { steps, volumes }] of Object.entries(interleavings)) {
    await withContext(async (newTab) => {
      const a = await newTab();
      const b = await newTab();
      await steps(a, b);
      const stored = await storedInANewTab(newTab);
      assert.equal(stored.ints.levelAt, 7, `${name}: ${JSON.stringify(stored)}`);
      assert.ok(volumes.includes(stored.floats.SoundVolume), `${name}: ${JSON.stringify(stored)}`);
      // Both tabs come to hold what the storage holds, not only what each wrote itself.
      for (const tab of [a, b]) {
        await waitFor(tab, `JSON.parse(FS.readFile("/persist/settings.json", { encoding: "utf8" })).ints.levelAt === 7`);
      }
    });
  }
});

test("an open tab on the start menu shows the level another tab opened, without a reload", async () => {
  await withContext(async (newTab) => {
    const other = await newTab();
    const shown = await newTab();
    await waitForLine(shown, /first frame drawn/);
    const loads = async () =>
      (await evaluate(shown, "window.pimoLog")).filter((line) => /scene "PimoStartMenu" loaded/.test(line)).length;
    assert.equal(await loads(), 1);
    await save(other, "levelAt", 2);
    await waitFor(shown, `window.pimoLog.filter((line) => /scene "PimoStartMenu" loaded/.test(line)).length >= 2`);
    await new Promise((done) => setTimeout(done, 1000));  // the menu fades in before it takes taps
    await tapUntil(shown, level2, /scene "FishingMinigame" loaded \(index 2\)/);
  });
});
