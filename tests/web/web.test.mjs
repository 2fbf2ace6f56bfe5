// The browser build in Debian's headless Chromium: the page draws the start menu, a finger on a level
// button loads that level, and stored progress outlives a reload. PIMO_WEB_SITE names the built folder
// (scripts/web makes build/web/site).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { serve, launch, open, waitForLine, waitFor, evaluate, tap, tapUntil, canvasSummary } from "./browser.mjs";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");
// The start menu in a 360 x 640 page: the 1080 x 1920 design at a third of its size, so a button's
// design position (origin bottom left) is at (x / 3, (1920 - y) / 3) on the page.
const level1 = { x: 80, y: 203 };
const level2 = { x: 180, y: 203 };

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

test("the page draws the start menu, the same pixels each run at the fixed frame time", async () => {
  // At `pimo run`'s frame time and seed, stopped at half a second, while the menu is still fading in:
  // a frame later or earlier would differ.
  const shots = [];
  for (let run = 0; run < 2; ++run) {
    await open(browser.client, server.url + "?fixed=1&frames=30");
    await waitForLine(browser.client, /scene "PimoStartMenu" loaded/);
    await waitForLine(browser.client, /stopped after frame 30/);
    const drawn = await evaluate(browser.client, canvasSummary);
    assert.equal(drawn.width, 360);
    assert.equal(drawn.height, 640);
    // Buttons, their letters and the logo's stripes: far more than one flat colour.
    assert.ok(drawn.colours > 100, `only ${drawn.colours} colours on the canvas`);
    const { data } = await browser.client.Page.captureScreenshot({ format: "png" });
    shots.push(Buffer.from(data, "base64"));
  }
  writeFileSync(resolve(site, "../start-menu.png"), shots[0]);
  writeFileSync(resolve(site, "../start-menu-again.png"), shots[1]);
  assert.ok(shots[0].equals(shots[1]), "two runs drew different start menus: see start-menu*.png beside the site");
});

test("a finger on the first level's button loads that level, and the locked second level does not", async () => {
  await open(browser.client, server.url);
  await waitForLine(browser.client, /first frame drawn/);
  await new Promise((done) => setTimeout(done, 1000));  // the menu fades in before it takes taps
  for (let again = 0; again < 3; ++again) {
    await tap(browser.client, level2.x, level2.y);
  }
  const log = await tapUntil(browser.client, level1, /scene "MiningMinigame" loaded \(index 1\)/);
  assert.ok(!log.some((line) => /FishingMinigame/.test(line)), log.join("\n"));
});

test("stored progress survives a reload", async () => {
  await open(browser.client, server.url);
  await waitForLine(browser.client, /first frame drawn/);
  // Progress as the game stores it when the first level is won, handed to IndexedDB at once.
  await evaluate(browser.client, `Module.pimoSetInt("levelAt", 2)`);
  await waitFor(browser.client, "Module.pimoSettingsIdle()");
  await open(browser.client, server.url);
  await waitForLine(browser.client, /first frame drawn/);
  await tapUntil(browser.client, level2, /scene "FishingMinigame" loaded \(index 2\)/);
});

test("in the hidden-items scene a second finger finds nothing and the first finger finds the top item", async () => {
  await open(browser.client, server.url + "?scene=HiddenItems");
  await waitForLine(browser.client, /scene "HiddenItems" loaded/);
  await new Promise((done) => setTimeout(done, 1000));
  const shell = { x: 386 / 3, y: (1920 - 1152) / 3 };  // the shell lies over the starfish
  const empty = { x: 540 / 3, y: (1920 - 1700) / 3 };
  const { Input } = browser.client;
  await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ ...empty, id: 0 }] });
  await new Promise((done) => setTimeout(done, 120));
  await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ ...empty, id: 0 }, { ...shell, id: 1 }] });
  await new Promise((done) => setTimeout(done, 120));
  await Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
  await new Promise((done) => setTimeout(done, 500));
  let log = await evaluate(browser.client, "window.pimoLog");
  assert.ok(!log.some((line) => /clicked!/.test(line)), log.join("\n"));
  log = await tapUntil(browser.client, shell, /'Shell' clicked!/);
  assert.ok(!log.some((line) => /'Starfish' clicked!/.test(line)), log.join("\n"));
});

test("a mouse click finds a hidden item, as the game reads the mouse as a finger too, and the page's title names the scene", async () => {
  await open(browser.client, server.url + "?scene=HiddenItems");
  await waitForLine(browser.client, /scene "HiddenItems" loaded/);
  assert.equal(await evaluate(browser.client, "document.title"), "Pimo - Hide and seek");
  await new Promise((done) => setTimeout(done, 1000));
  const crab = { x: 828 / 3, y: (1920 - 845) / 3 };
  const { Input } = browser.client;
  const deadline = Date.now() + 20000;
  let log = [];
  while (!log.some((line) => /'Crab' clicked!/.test(line))) {
    assert.ok(Date.now() < deadline, "mouse clicks found nothing:\n" + log.join("\n"));
    await Input.dispatchMouseEvent({ type: "mousePressed", ...crab, button: "left", clickCount: 1 });
    await new Promise((done) => setTimeout(done, 120));
    await Input.dispatchMouseEvent({ type: "mouseReleased", ...crab, button: "left", clickCount: 1 });
    await new Promise((done) => setTimeout(done, 400));
    log = await evaluate(browser.client, "window.pimoLog");
  }
});

// The loudest sample the page's sound reaches over `seconds`, read from an analyser on its output.
async function loudest(client, seconds) {
  return evaluate(client, `new Promise((done) => {
    const audio = Module.pimoAudio;
    const analyser = audio.context.createAnalyser();
    analyser.fftSize = 2048;
    audio.master.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let peak = 0;
    const timer = setInterval(() => {
      analyser.getFloatTimeDomainData(samples);
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
    }, 20);
    setTimeout(() => { clearInterval(timer); audio.master.disconnect(analyser); done(peak); }, ${seconds * 1000});
  })`);
}

test("sound is silent until a finger unlocks it, then a found item's pop is heard", async () => {
  await open(browser.client, server.url + "?scene=HiddenItems");
  await waitForLine(browser.client, /scene "HiddenItems" loaded/);
  await new Promise((done) => setTimeout(done, 1000));
  assert.equal(await loudest(browser.client, 0.3), 0);
  const empty = { x: 540 / 3, y: (1920 - 1700) / 3 };
  await tap(browser.client, empty.x, empty.y);  // the first touch's end unlocks the browser's audio
  assert.equal(await evaluate(browser.client, "Module.pimoAudio.unlocked"), true);
  const shell = { x: 386 / 3, y: (1920 - 1152) / 3 };
  const [peak] = await Promise.all([loudest(browser.client, 1.5), tapUntil(browser.client, shell, /'Shell' clicked!/)]);
  assert.ok(peak > 0.01, `the pop peaked at ${peak}`);
});

test("with the stored sound volume at 0 the page stays silent after the unlock, a found item's pop too", async () => {
  await open(browser.client, server.url);
  await waitForLine(browser.client, /first frame drawn/);
  // As the sound toggle leaves it, under the game file's master volume setting.
  await evaluate(browser.client, `Module.pimoSetFloat("SoundVolume", 0)`);
  await waitFor(browser.client, "Module.pimoSettingsIdle()");
  await open(browser.client, server.url + "?scene=HiddenItems");
  await waitForLine(browser.client, /scene "HiddenItems" loaded/);
  await new Promise((done) => setTimeout(done, 1000));
  const empty = { x: 540 / 3, y: (1920 - 1700) / 3 };
  await tap(browser.client, empty.x, empty.y);
  assert.equal(await evaluate(browser.client, "Module.pimoAudio.unlocked"), true);
  assert.equal(await evaluate(browser.client, "Module.pimoAudio.master.gain.value"), 0);
  const shell = { x: 386 / 3, y: (1920 - 1152) / 3 };
  const [peak] = await Promise.all([loudest(browser.client, 1.5), tapUntil(browser.client, shell, /'Shell' clicked!/)]);
  assert.equal(peak, 0);
  await evaluate(browser.client, `Module.pimoDeleteSetting("SoundVolume"); Module.pimoDeleteSetting("levelAt")`);
  await waitFor(browser.client, "Module.pimoSettingsIdle()");
});

test("a browser that gives no storage, refuses it or never answers gets a word on the page, and the game goes on", async () => {
  const storages = {
    "no IndexedDB": [`Object.defineProperty(window, "indexedDB", { get: () => undefined });`, /no IndexedDB/],
    "refused": [`IDBFactory.prototype.open = () => { throw new DOMException("denied", "SecurityError"); };`,
                /SecurityError: denied/],
    "never answers": [`IDBFactory.prototype.open = () => ({});`, /did not answer in 5 s/],
  };
  for (const [name, [source, cause]] of Object.entries(storages)) {
    const { identifier } = await browser.client.Page.addScriptToEvaluateOnNewDocument({ source });
    try {
      await open(browser.client, server.url);
      const log = await waitForLine(browser.client, /first frame drawn/, 30);
      const told = log.filter((line) => /\[Settings\] the browser's storage cannot be read/.test(line));
      assert.equal(told.length, 1, `${name}:\n${log.join("\n")}`);
      assert.match(told[0], cause);
      const notice = await evaluate(browser.client,
        `(() => { const n = document.getElementById("notice"); return n.hidden ? "" : n.textContent; })()`);
      assert.match(notice, /does not keep the game's progress/, name);
      await tapUntil(browser.client, level1, /scene "MiningMinigame" loaded \(index 1\)/);
    } finally {
      await browser.client.Page.removeScriptToEvaluateOnNewDocument({ identifier });
    }
  }
});
