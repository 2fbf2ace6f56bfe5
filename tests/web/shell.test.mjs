// The page around the game in headless Chromium: plain words when its files fail, the game kept for
// playing offline and a new build taken at the next start, the picture shown while a phone lies
// sideways, and the back gesture inside the game. PIMO_WEB_SITE names the built folder (scripts/web
// makes build/web/site).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, unlinkSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { get } from "node:http";
import { spawnSync } from "node:child_process";
import { join, resolve } from "node:path";
import { serve, launch, open, waitForLine, waitFor, evaluate, tap, tapUntil } from "./browser.mjs";
import { serveCompressed, firstFrameOnSlowLine, slowLine } from "./slow_line.mjs";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");
// The first level's button on the start menu in a 360 x 640 page (the design at a third of its size).
const level1 = { x: 80, y: 203 };

let browser;
const folders = [];
before(async () => {
  browser = await launch({ width: 360, height: 640 });
});
after(async () => {
  await browser?.close();
  for (const folder of folders) {
    rmSync(folder, { recursive: true, force: true });
  }
});

// A copy of the built site to spoil or rebuild, served from its own address: a browser keeps a service
// worker per address, so no case sees another's.
function copyOfSite() {
  const folder = mkdtempSync(join(tmpdir(), "pimo-site-"));
  folders.push(folder);
  cpSync(site, folder, { recursive: true, filter: (path) => !/\.(br|gz)$/.test(path) });
  return folder;
}

const messageShown = `(() => {
  const message = document.getElementById("message");
  return !message.hidden && message.querySelector("button") ? message.textContent : "";
})()`;

test("a file that does not come or comes broken gives plain words and a button, the details go to the console", async () => {
  const spoil = {
    "pimo.data missing": (folder) => unlinkSync(join(folder, "pimo.data")),
    "pimo.data cut short": (folder) => {
      const data = readFileSync(join(folder, "pimo.data"));
      writeFileSync(join(folder, "pimo.data"), data.subarray(0, data.length >> 1));
    },
    "the game file inside pimo.data broken": (folder) => {
      // The package holds game.json first: its opening bytes, at the same size, are no JSON.
      const data = readFileSync(join(folder, "pimo.data"));
      data.fill("}", 0, 64);
      writeFileSync(join(folder, "pimo.data"), data);
    },
    "pimo.js missing": (folder) => unlinkSync(join(folder, "pimo.js")),
    "pimo.js broken": (folder) => writeFileSync(join(folder, "pimo.js"), "var Module = {; this is not a script"),
    "pimo.wasm broken": (folder) => writeFileSync(join(folder, "pimo.wasm"), Buffer.alloc(4096, 7)),
    "font broken": (folder) => writeFileSync(join(folder, "game.woff2"), "not a font"),
  };
  for (const [name, change] of Object.entries(spoil)) {
    const folder = copyOfSite();
    change(folder);
    const server = await serve(folder);
    try {
      await open(browser.client, server.url);
      await waitFor(browser.client, messageShown);
      assert.equal(await evaluate(browser.client, messageShown), "The game's files could not be loaded.Try again", name);
      const log = await evaluate(browser.client, "window.pimoLog");
      assert.ok(log.some((line) => /^error: \[Page\] /.test(line)), `${name}: the console was told nothing:\n${log.join("\n")}`);
      assert.ok(!log.some((line) => /first frame drawn/.test(line)), name);
    } finally {
      server.close();
    }
  }
});

test("the try-again button loads the game once its files are there", async () => {
  const folder = copyOfSite();
  const data = readFileSync(join(folder, "pimo.data"));
  unlinkSync(join(folder, "pimo.data"));
  const server = await serve(folder);
  try {
    await open(browser.client, server.url);
    await waitFor(browser.client, messageShown);
    writeFileSync(join(folder, "pimo.data"), data);
    await evaluate(browser.client, `document.querySelector("#message button").click()`);
    await new Promise((done) => setTimeout(done, 500));
    await waitForLine(browser.client, /first frame drawn/);
  } finally {
    server.close();
  }
});

// One request to the server with the given headers: its status, headers and body.
function request(url, headers) {
  const { hostname, port } = new URL(url);
  const path = url.replace(/^http:\/\/[^/]+/, "");  // as written: no ".." taken out on the way
  return new Promise((resolve, reject) => {
    get({ hostname, port, path, headers }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on("error", reject);
  });
}

test("scripts/serve_web sends the compressed copy a browser accepts, with the file's own type, and tells a file it has sent", async () => {
  const server = await serveCompressed(site);
  try {
    const cases = [
      ["pimo.wasm", "gzip, deflate, br", "br", "application/wasm", "pimo.wasm.br"],
      ["pimo.wasm", "gzip", "gzip", "application/wasm", "pimo.wasm.gz"],
      ["pimo.wasm", "", undefined, "application/wasm", "pimo.wasm"],
      ["?scene=HiddenItems", "br;q=1.0", "br", "text/html; charset=utf-8", "index.html.br"],
      ["game.woff2", "br", "br", "font/woff2", "game.woff2.br"],
      ["manifest.webmanifest", "identity", undefined, "application/manifest+json", "manifest.webmanifest"],
    ];
    for (const [name, accepts, encoding, type, sent] of cases) {
      const answer = await request(server.url + name, { "accept-encoding": accepts });
      const what = `${name} accepting "${accepts}"`;
      assert.equal(answer.status, 200, what);
      assert.equal(answer.headers["content-encoding"], encoding, what);
      assert.equal(answer.headers["content-type"], type, what);
      assert.ok(answer.body.equals(readFileSync(join(site, sent))), `${what}: not the bytes of ${sent}`);
      const again = await request(server.url + name, { "accept-encoding": accepts, "if-none-match": answer.headers.etag });
      assert.equal(again.status, 304, what);
    }
    assert.equal((await request(server.url + "pimo.js", { "accept-encoding": "br;q=0, gzip" })).headers["content-encoding"], "gzip");
    for (const name of ["missing.js", "pimo.wasm.br", "../README.md", "../../../README.md", "%2e%2e/README.md"]) {
      assert.equal((await request(server.url + name, { "accept-encoding": "br" })).status, 404, name);
    }
  } finally {
    server.close();
  }
});

// The letters a font file holds, read by fontTools (which scripts/setup installs for the build).
function lettersOf(font) {
  const listed = spawnSync("/usr/bin/python3", ["-c",
    "import sys; from fontTools.ttLib import TTFont; print(' '.join(map(str, TTFont(sys.argv[1]).getBestCmap())))",
    font], { encoding: "utf8" });
  assert.equal(listed.status, 0, listed.stderr);
  return new Set(listed.stdout.trim().split(" ").map(Number));
}

test("the cut font holds every letter of the game's texts and the basic set, and no other", () => {
  // Every string in the game's JSON files, as the game may show any of them.
  const letters = new Set();
  const walk = (value) => {
    if (typeof value === "string") {
      for (const letter of value) letters.add(letter.codePointAt(0));
    } else if (value && typeof value === "object") {
      for (const [key, item] of Object.entries(value)) {
        walk(key);
        walk(item);
      }
    }
  };
  const game = resolve(site, "../../../games/pimo");
  for (const file of readdirSync(game, { recursive: true }).filter((name) => name.endsWith(".json"))) {
    walk(JSON.parse(readFileSync(join(game, file), "utf8")));
  }
  const built = lettersOf(join(site, "game.woff2"));
  const missing = [...letters].filter((letter) => letter >= 0x20 && !built.has(letter));
  assert.deepEqual(missing.map((letter) => String.fromCodePoint(letter)), []);
  // A new scene's text brings its letters along, written plainly or as a JSON escape.
  const fixture = mkdtempSync(join(tmpdir(), "pimo-font-"));
  folders.push(fixture);
  cpSync(join(game, "game.json"), join(fixture, "game.json"));
  writeFileSync(join(fixture, "New.json"), '{"objects": [{"text": "Ω → \\u2605"}]}');
  const cut = spawnSync("/usr/bin/python3", ["-c",
    "import sys, pathlib; sys.path.insert(0, sys.argv[1]); import make_site; " +
    "make_site.cut_font(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[2]))",
    resolve(site, "../../../app/web"), fixture], { encoding: "utf8" });
  assert.equal(cut.status, 0, cut.stderr);
  const held = lettersOf(join(fixture, "game.woff2"));
  for (const letter of ["Ω", "→", "★", "é", "ß", "…", "“", "□", "A", "~"]) {
    assert.ok(held.has(letter.codePointAt(0)), `${letter} is not in the cut font`);
  }
  for (const letter of ["Ж", "→"]) {
    assert.equal(built.has(letter.codePointAt(0)), false, `${letter}, in no text of the game, is in the built font`);
  }
});

test("on a slow line the loading bar counts the bytes as they come; the download's size and the first frame are reported", async (t) => {
  const files = readdirSync(site).filter((name) => !/\.(br|gz)$/.test(name));
  const brotli = files.reduce((sum, name) => sum + readFileSync(join(site, name + ".br")).length, 0);
  t.diagnostic(`download ${Math.round(brotli / 1024)} KiB brotli in all (the goal is at most 800 KiB)`);
  assert.ok(brotli <= 800 * 1024, `the download is ${Math.round(brotli / 1024)} KiB brotli`);
  const server = await serveCompressed(site);
  try {
    const seen = [];
    const shots = [];
    const ms = await firstFrameOnSlowLine(browser.client, server.url, async () => {
      for (let look = 0; look < 6; ++look) {
        await new Promise((done) => setTimeout(done, 400));
        seen.push(await evaluate(browser.client, `(() => {
          const bytes = document.getElementById("bytes");
          return bytes && !document.getElementById("message").hidden ? bytes.textContent : "";
        })()`));
        if (look === 4) {
          shots.push((await browser.client.Page.captureScreenshot({ format: "png" })).data);
        }
      }
    });
    t.diagnostic(`first frame on the slow line (1.6 Mbit/s, 300 ms round trip) after ${ms} ms (the goal is within 4000 ms)`);
    writeFileSync(resolve(site, "../loading.png"), Buffer.from(shots[0], "base64"));
    // "123 of 635 KB" rising towards the whole, never past it.
    const counts = seen.filter((text) => text).map((text) => /^([\d,]+) of ([\d,]+) KB$/.exec(text));
    assert.ok(counts.length >= 3 && counts.every(Boolean), seen.join(" | "));
    const numbers = counts.map((found) => [Number(found[1].replace(/,/g, "")), Number(found[2].replace(/,/g, ""))]);
    assert.ok(numbers.every(([come, total], i) => come <= total && (i === 0 || come >= numbers[i - 1][0])), seen.join(" | "));
    assert.ok(numbers.at(-1)[0] > numbers[0][0], seen.join(" | "));
  } finally {
    server.close();
  }
});

test("on a slow line a level tapped right after the first frame waits behind the loading bar, then plays with all its pictures and sounds", async () => {
  const server = await serveCompressed(site);
  const { Network } = browser.client;
  const game = JSON.parse(readFileSync(resolve(site, "../game/game.json"), "utf8"));
  const later = JSON.parse(/<script id="build" type="application\/json">(.*?)<\/script>/
    .exec(readFileSync(join(site, "index.html"), "utf8"))[1]).later;
  // The later files are held on their way until the level has been tapped, so that the tap surely
  // comes before them, however fast the machine.
  const { Fetch } = browser.client;
  const held = [];
  const hold = ({ requestId }) => held.push(requestId);
  browser.client.on("Fetch.requestPaused", hold);
  try {
    await Network.enable();
    await Network.setCacheDisabled({ cacheDisabled: true });
    await Network.emulateNetworkConditions(slowLine);
    await Fetch.enable({ patterns: [{ urlPattern: "*" + later.file }] });
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/, 60);
    await tapUntil(browser.client, level1, /a level waits for the game's later files/);
    await new Promise((done) => setTimeout(done, 500));
    const waiting = await evaluate(browser.client, `[document.getElementById("message").hidden,
      document.getElementById("bytes").textContent, window.pimoLog.some((line) => /scene "MiningMinigame"/.test(line))]`);
    const { data } = await browser.client.Page.captureScreenshot({ format: "png" });
    writeFileSync(resolve(site, "../level_waits.png"), Buffer.from(data, "base64"));
    assert.equal(waiting[0], false, "no loading bar while the level waits");
    assert.match(waiting[1], new RegExp(`^[\\d,]+ of ${Math.round(later.size / 1024).toLocaleString("en")} KB$`));
    assert.equal(waiting[2], false, "the level loaded before its files came");
    // The start menu, which played before the later files, had every sound its scene names.
    const menu = readFileSync(resolve(site, "../game", game.scenes[0].file), "utf8");
    const menuClips = game.assets.soundClips.map((clip) => clip.id).filter((id) => menu.includes(JSON.stringify(id)));
    const early = await evaluate(browser.client, "Object.keys(Module.pimoAudio.buffers)");
    assert.ok(menuClips.includes("MenuMusic"), menuClips.join());
    assert.deepEqual(menuClips.filter((id) => !early.includes(id)), []);
    assert.equal(held.length, 1);
    await Fetch.continueRequest({ requestId: held[0] });
    await waitForLine(browser.client, /scene "MiningMinigame" loaded/, 30);
    assert.equal(await evaluate(browser.client, `document.getElementById("message").hidden`), true);
    const log = await evaluate(browser.client, "window.pimoLog");
    assert.deepEqual(log.filter((line) => /placeholder|plays silent|could not/.test(line)), []);
    // Every clip of the game decoded by the time the level began, the first scene's and the later ones.
    const decoded = await evaluate(browser.client, "Object.keys(Module.pimoAudio.buffers).sort()");
    assert.deepEqual(decoded, game.assets.soundClips.map((clip) => clip.id).sort());
    assert.ok(later.entries.some(([path]) => /\.png$/.test(path)) && later.entries.some(([path]) => /\.ogg$/.test(path)));
  } finally {
    browser.client.removeListener("Fetch.requestPaused", hold);
    await Fetch.disable();
    await Network.emulateNetworkConditions({ offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await Network.setCacheDisabled({ cacheDisabled: false });
    await Network.disable();
    server.close();
  }
});

test("later files that never come give plain words and a button, after asking again", async () => {
  const folder = copyOfSite();
  unlinkSync(join(folder, "pimo-later.data"));
  const server = await serve(folder);
  try {
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    await waitFor(browser.client, messageShown, 20);
    assert.equal(await evaluate(browser.client, messageShown), "The game's files could not be loaded.Try again");
    const log = await evaluate(browser.client, "window.pimoLog");
    assert.equal(log.filter((line) => /later files did not come/.test(line)).length, 3, log.join("\n"));
  } finally {
    server.close();
  }
});

const workerReady = `navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active && r.active.state === "activated"))`;

test("after one visit the game starts with no network", async () => {
  const server = await serve(copyOfSite());
  const { Network } = browser.client;
  await Network.enable();
  try {
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    await waitFor(browser.client, workerReady);
    await Network.emulateNetworkConditions({ offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await open(browser.client, server.url + "?scene=HiddenItems");
    await waitForLine(browser.client, /scene "HiddenItems" loaded/);
    await waitForLine(browser.client, /first frame drawn/);
    assert.equal(await evaluate(browser.client, "navigator.onLine"), false);
  } finally {
    await Network.emulateNetworkConditions({ offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await Network.disable();  // the next test starts with the network as a browser has it
    server.close();
  }
});

// What a newly built site differs in for the browser: its version, in the page and in its worker.
function rebuild(folder, version) {
  const old = /const version = "([^"]+)"/.exec(readFileSync(join(folder, "service_worker.js"), "utf8"))[1];
  for (const name of ["index.html", "service_worker.js"]) {
    writeFileSync(join(folder, name), readFileSync(join(folder, name), "utf8").replaceAll(old, version));
  }
  return old;
}

test("a new build served is taken at the next start, never in the middle of a game", async () => {
  const folder = copyOfSite();
  const server = await serve(folder);
  try {
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    await waitFor(browser.client, workerReady);
    const first = rebuild(folder, "0123456789abcdef");
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    await evaluate(browser.client, "window.stillThisGame = true");
    // The new build's worker fills its cache in the background and takes over, while the old build plays on.
    await waitFor(browser.client, `caches.keys().then((names) => names.join() === "pimo-0123456789abcdef")`);
    const frame = await evaluate(browser.client, "Browser.mainLoop.currentFrameNumber");
    await waitFor(browser.client, `Browser.mainLoop.currentFrameNumber > ${frame} + 10`);
    assert.equal(await evaluate(browser.client, "window.stillThisGame && window.pimoVersion"), first);
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    assert.equal(await evaluate(browser.client, "window.pimoVersion"), "0123456789abcdef");
  } finally {
    server.close();
  }
});

test("the first touch asks for the whole screen; held sideways the game pauses behind the picture of a phone turning, and goes on where it was when turned back", async () => {
  const server = await serve(site);
  const { Emulation } = browser.client;
  const upright = { width: 360, height: 640, deviceScaleFactor: 1, mobile: true, screenOrientation: { type: "portraitPrimary", angle: 0 } };
  try {
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    await new Promise((done) => setTimeout(done, 1000));  // the menu fades in before it takes taps
    await tapUntil(browser.client, level1, /scene "MiningMinigame" loaded \(index 1\)/);
    // The first touch asked for the whole screen, which headless Chromium gives, and for an upright
    // lock, which it refuses: so turning still turns the page.
    assert.equal(await evaluate(browser.client, "!!document.fullscreenElement"), true);
    await waitForLine(browser.client, /the browser keeps the page as it is \(NotSupportedError/);
    const frames = "Browser.mainLoop.currentFrameNumber";
    await Emulation.setDeviceMetricsOverride({ ...upright, width: 640, height: 360, screenOrientation: { type: "landscapePrimary", angle: 90 } });
    await waitForLine(browser.client, /the game pauses while the phone is sideways/);
    assert.equal(await evaluate(browser.client, `document.getElementById("turn").hidden`), false);
    const pausedAt = await evaluate(browser.client, frames);
    assert.equal(await evaluate(browser.client, "Module.pimoAudio.context.state"), "suspended");
    await new Promise((done) => setTimeout(done, 1000));
    assert.equal(await evaluate(browser.client, frames), pausedAt, "frames ran behind the picture");
    const { data } = await browser.client.Page.captureScreenshot({ format: "png" });
    writeFileSync(resolve(site, "../sideways.png"), Buffer.from(data, "base64"));
    await Emulation.setDeviceMetricsOverride(upright);
    await waitForLine(browser.client, /the game goes on, the phone upright again/);
    assert.equal(await evaluate(browser.client, `document.getElementById("turn").hidden`), true);
    await waitFor(browser.client, `${frames} > ${pausedAt} + 10`);
    assert.equal(await evaluate(browser.client, "Module.pimoAudio.context.state"), "running");
    const log = await evaluate(browser.client, "window.pimoLog");
    assert.equal(log.filter((line) => /scene .* loaded/.test(line)).length, 2, log.join("\n"));
    assert.equal(await evaluate(browser.client, "document.title"), "Pimo - Mining");
  } finally {
    await Emulation.setDeviceMetricsOverride(upright);
    server.close();
  }
});

// How many times the page's log says the scene loaded.
const loads = (scene) => `window.pimoLog.filter((line) => /scene "${scene}" loaded/.test(line)).length`;

// Taps until the expression is true in the page: the menu takes taps only once it has faded in.
async function tapUntilTrue(point, expression) {
  const deadline = Date.now() + 20000;
  while (!(await evaluate(browser.client, expression))) {
    assert.ok(Date.now() < deadline, `taps at (${point.x}, ${point.y}) never made ${expression} true`);
    await tap(browser.client, point.x, point.y);
    await new Promise((done) => setTimeout(done, 400));
  }
}

test("the back gesture in a level goes to the start menu, and from the start menu it leaves the page", async () => {
  const server = await serve(site);
  try {
    await open(browser.client, "about:blank");
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    await tapUntilTrue(level1, `${loads("MiningMinigame")} === 1`);
    await evaluate(browser.client, "setTimeout(() => history.back(), 0), true");
    await waitFor(browser.client, `${loads("PimoStartMenu")} === 2`);
    await new Promise((done) => setTimeout(done, 500));
    assert.match(await evaluate(browser.client, "location.href"), /^http:/, "the back gesture left the page from a level");
    assert.equal(await evaluate(browser.client, "document.title"), "Pimo");
    // When the game goes back to the menu itself (as its home button does), the level's entry goes too:
    // the next back leaves.
    await tapUntilTrue(level1, `${loads("MiningMinigame")} === 2`);
    await evaluate(browser.client, "Module.ccall('PimoBackToStart', null, [], [])");
    await waitFor(browser.client, `${loads("PimoStartMenu")} === 3`);
    await new Promise((done) => setTimeout(done, 500));
    await evaluate(browser.client, "setTimeout(() => history.back(), 0), true");
    await waitFor(browser.client, `location.href === "about:blank"`);
  } finally {
    server.close();
  }
});

test("with a notch and a rounded bottom the game, its buttons included, lies inside the safe area", async () => {
  const server = await serve(site);
  const { Emulation } = browser.client;
  try {
    await Emulation.setSafeAreaInsetsOverride({ insets: { top: 60, bottom: 40, left: 0, right: 0 } });
    await open(browser.client, server.url);
    await waitForLine(browser.client, /first frame drawn/);
    const box = await evaluate(browser.client, `(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    })()`);
    assert.deepEqual(box, [0, 60, 360, 540]);
    // The 1080 x 1920 design fits 540 pixels high: a scale of 0.28125, centred across the width.
    const scale = 540 / 1920;
    const button = { x: (360 - 1080 * scale) / 2 + 240 * scale, y: 60 + (1920 - 1311) * scale };
    await new Promise((done) => setTimeout(done, 1000));
    await tapUntil(browser.client, button, /scene "MiningMinigame" loaded \(index 1\)/);
  } finally {
    await Emulation.setSafeAreaInsetsOverride({ insets: {} });
    server.close();
  }
});
