// What the browser build costs a phone: headless Chromium emulating a 390 x 844 phone at device pixel
// ratio 3 with touch. The drawing buffer keeps to its budget and taps still land on what is drawn; a
// still menu gives the GPU nothing to do and a touch makes it draw again; a hidden page runs no frames,
// its game clock stands still and its settings go to the storage. Frames per second and the GL work per
// frame are printed against a page that only clears a canvas of the phone's full size, as figures to
// read, not as a pass or fail that a busy machine could flip. PIMO_WEB_SITE names the built folder.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { serve, launch, open, waitForLine, waitFor, evaluate, tap, tapUntil } from "./browser.mjs";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");
const phone = { width: 390, height: 844, ratio: 3 };
// The 1080 x 1920 design fits the phone's width, 390 / 1080 CSS pixels per design pixel, centred top to
// bottom. A design point (origin bottom left) on the page:
const fit = Math.min(phone.width / 1080, phone.height / 1920);
const top = (phone.height - 1920 * fit) / 2;
const onPage = (x, y) => ({ x: x * fit, y: top + (1920 - y) * fit });
const level1 = onPage(240, 1311);
const level2 = onPage(540, 1311);
const quit = onPage(90, 110);

// Counts, in every page, the WebGL calls that make the GPU work: draws, clears and copies of the
// drawable into a texture; and the animation frames the browser gives the page.
const counting = `
  window.pimoGl = { draws: 0, clears: 0, copies: 0, frames: 0 };
  for (const [name, key] of [["drawElements", "draws"], ["drawArrays", "draws"],
                             ["drawElementsInstanced", "draws"], ["drawArraysInstanced", "draws"],
                             ["clear", "clears"], ["copyTexSubImage2D", "copies"]]) {
    const real = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      window.pimoGl[key]++;
      return real.apply(this, args);
    };
  }
  const tick = () => { window.pimoGl.frames++; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);`;

let server;
let browser;
before(async () => {
  server = await serve(site);
  browser = await launch({ width: phone.width, height: phone.height });
  await browser.client.Emulation.setDeviceMetricsOverride(
    { width: phone.width, height: phone.height, deviceScaleFactor: phone.ratio, mobile: true });
  await browser.client.Page.addScriptToEvaluateOnNewDocument({ source: counting });
});
after(async () => {
  await browser?.close();
  server?.close();
});

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const counts = () => evaluate(browser.client,
  "({ ...window.pimoGl, game: Module._PimoFrameCount(), seconds: Module._PimoGameSeconds(), now: performance.now() })");
// What happened between two counts, per second and per frame the page ran.
function rates(from, to) {
  const seconds = (to.now - from.now) / 1000;
  const frames = to.frames - from.frames;
  const per = (key) => (frames > 0 ? (to[key] - from[key]) / frames : 0);
  return { fps: frames / seconds, draws: per("draws"), clears: per("clears"), copies: per("copies"),
           gameFrames: (to.game ?? 0) - (from.game ?? 0) };
}
async function measure(seconds) {
  const from = await counts();
  await sleep(seconds * 1000);
  return rates(from, await counts());
}
// Waits until a whole half second passes with no GL call, and gives how long that took.
async function settle(seconds = 15) {
  const started = Date.now();
  for (;;) {
    const from = await counts();
    await sleep(500);
    const to = await counts();
    if (to.draws === from.draws && to.clears === from.clears && to.copies === from.copies) {
      return (Date.now() - started) / 1000;
    }
    assert.ok(Date.now() - started < seconds * 1000, `the page still draws after ${seconds} s`);
  }
}
const figure = (label, r, pixels) =>
  console.log(`web pixels: ${label}: ${r.fps.toFixed(1)} fps; a frame: ${r.draws.toFixed(1)} draw calls, ` +
              `${r.clears.toFixed(2)} clears, ${r.copies.toFixed(2)} copies to a texture; ` +
              `${pixels} pixels in the drawing buffer`);

async function startMenu() {
  await open(browser.client, server.url);
  await waitForLine(browser.client, /first frame drawn/);
}

test("the drawing buffer keeps to two pixels per CSS pixel, and a finger lands on the button drawn there", async () => {
  await startMenu();
  const size = await evaluate(browser.client, `(() => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
             ratio: devicePixelRatio };
  })()`);
  assert.equal(size.ratio, phone.ratio);
  assert.deepEqual([size.cssWidth, size.cssHeight], [phone.width, phone.height]);
  // Two per CSS pixel is less than the design needs to be drawn at its own size on this phone (2.77).
  assert.deepEqual([size.width, size.height], [phone.width * 2, phone.height * 2]);
  await sleep(1000);
  const { data } = await browser.client.Page.captureScreenshot({ format: "png" });
  writeFileSync(resolve(site, "../pixels-start-menu.png"), Buffer.from(data, "base64"));
  for (let again = 0; again < 3; ++again) {
    await tap(browser.client, level2.x, level2.y);  // locked: nothing loads
  }
  const log = await tapUntil(browser.client, level1, /scene "MiningMinigame" loaded \(index 1\)/);
  assert.ok(!log.some((line) => /FishingMinigame/.test(line)), log.join("\n"));
});

test("the drawing buffer's size on other screens: the design's own pixels at most, two per CSS pixel at most", async () => {
  const cases = [
    // CSS width, height, device pixel ratio: the drawing buffer expected
    { name: "a phone turned", width: 844, height: 390, ratio: 3, buffer: [1688, 780] },
    { name: "a tablet: the design at its own size, under two", width: 800, height: 1422, ratio: 3,
      buffer: [1080, 1920] },
    { name: "a desktop screen at ratio 1", width: 360, height: 640, ratio: 1, buffer: [360, 640] },
    { name: "a large window at ratio 1 stays at one", width: 1280, height: 2400, ratio: 1,
      buffer: [1280, 2400] },
    { name: "a page zoomed out below one", width: 400, height: 700, ratio: 0.5, buffer: [200, 350] },
  ];
  try {
    for (const { name, width, height, ratio, buffer } of cases) {
      await browser.client.Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: ratio,
                                                                mobile: true });
      await startMenu();
      const size = await evaluate(browser.client, "[canvas.width, canvas.height]");
      assert.deepEqual(size, buffer, name);
    }
  } finally {
    await browser.client.Emulation.setDeviceMetricsOverride(
      { width: phone.width, height: phone.height, deviceScaleFactor: phone.ratio, mobile: true });
  }
});

test("a still menu gives the GPU nothing to do while its frames run on, and a touch draws it again", async () => {
  await startMenu();
  const settled = await settle();
  const still = await measure(1);
  assert.ok(still.gameFrames > 5, `the game ran ${still.gameFrames} frames in a second`);
  assert.equal(still.draws + still.clears + still.copies, 0, JSON.stringify(still));
  console.log(`web pixels: the start menu settles ${settled.toFixed(1)} s after its first frame`);

  const before = await counts();
  await tap(browser.client, level2.x, level2.y);
  await sleep(300);
  const touched = rates(before, await counts());
  assert.ok(touched.draws > 0, `a touch on a button drew nothing: ${JSON.stringify(touched)}`);
  await settle();
});

test("a hidden page runs no frames, its clock and sound stand still, and it hands its settings to the storage", async () => {
  await startMenu();
  await tap(browser.client, 5, 5);  // a touch unlocks the sound, so there is sound to stop
  await waitFor(browser.client, `Module.pimoAudio.context.state === "running"`);
  const { targetInfos } = await browser.client.Target.getTargets();
  const game = targetInfos.find((target) => target.type === "page" && target.url.startsWith(server.url));
  const saves = await evaluate(browser.client, "Module.pimoSaves || 0");

  // A change made as the page goes away reaches the storage although no frame runs after it.
  const { targetId: other } = await browser.client.Target.createTarget({ url: "about:blank" });
  await evaluate(browser.client, `Module.pimoSetInt("HiddenPageTest", ${saves + 1})`);
  await browser.client.Target.activateTarget({ targetId: other });
  await waitFor(browser.client, "document.hidden");
  const hidden = await counts();
  await sleep(2000);
  const stillHidden = await counts();
  assert.equal(stillHidden.game, hidden.game, "frames ran while the page was hidden");
  assert.equal(stillHidden.seconds, hidden.seconds);
  assert.equal(await evaluate(browser.client, "Module.pimoAudio.context.state"), "suspended");
  await waitFor(browser.client, `(Module.pimoSaves || 0) > ${saves} && Module.pimoSettingsIdle()`);

  await browser.client.Target.activateTarget({ targetId: game.targetId });
  await browser.client.Target.closeTarget({ targetId: other });
  await waitFor(browser.client, `!document.hidden && Module._PimoFrameCount() > ${hidden.game + 5}`);
  const back = await counts();
  // The clock went on by the frames since the return, not by the two seconds away.
  const frames = back.game - hidden.game;
  assert.ok(back.seconds - hidden.seconds < frames * 0.1 + 0.05,
            `${(back.seconds - hidden.seconds).toFixed(3)} s of game time in ${frames} frames`);
  assert.ok(back.seconds - hidden.seconds < 1.0, "the game's clock jumped over the time away");
  await waitFor(browser.client, `Module.pimoAudio.context.state === "running"`);
});

// A page that clears a canvas of the phone's whole screen at `ratio` drawn pixels per CSS pixel every
// frame and does nothing else: what the screen's size alone costs.
async function clearOnly(ratio) {
  await open(browser.client, "data:text/html,<meta name=viewport content='width=device-width, initial-scale=1'>" +
                             "<body style='margin: 0'>");
  const pixels = await evaluate(browser.client, `(() => {
    const canvas = document.createElement("canvas");
    canvas.style.cssText = "display: block; width: 100vw; height: 100vh";
    canvas.width = Math.round(innerWidth * ${ratio});
    canvas.height = Math.round(innerHeight * ${ratio});
    document.body.appendChild(canvas);
    const gl = canvas.getContext("webgl2", { antialias: false, preserveDrawingBuffer: true });
    const frame = (time) => {
      gl.clearColor((time / 1000) % 1, 0.5, 0.5, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    return canvas.width * canvas.height;
  })()`);
  await sleep(500);
  const { from, to } = await evaluate(browser.client, `(async () => {
    const from = { ...window.pimoGl, now: performance.now() };
    await new Promise((done) => setTimeout(done, 2000));
    return { from, to: { ...window.pimoGl, now: performance.now() } };
  })()`);
  figure(`clear-only control at ratio ${ratio}`, rates(from, to), pixels);
}

test("figures: frames per second and GL work per frame at ratio 3, against a page that only clears", async () => {
  await clearOnly(phone.ratio);
  await clearOnly(2);
  await startMenu();
  const pixels = await evaluate(browser.client, "canvas.width * canvas.height");
  figure("start menu, its first 0.4 s (fading in, pictures still loading)", await measure(0.4), pixels);
  await settle();
  figure("start menu, still", await measure(2), pixels);
  // A finger held on the quit button (two seconds to quit) fills its ring: the menu changes every frame.
  await browser.client.Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ ...quit, id: 0 }] });
  await sleep(200);
  figure("start menu, drawn every frame (a hold filling its ring)", await measure(1), pixels);
  await browser.client.Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
  await settle();
  // A level that moves all the time: the timing bar's marker sweeps.
  await tapUntil(browser.client, level1, /scene "MiningMinigame" loaded/);
  await sleep(1000);
  figure("mining level, moving", await measure(2), pixels);
});
