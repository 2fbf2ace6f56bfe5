// The page around the game in headless Chromium: plain words when its files fail, the game kept for
// playing offline and a new build taken at the next start, the picture shown while a phone lies
// sideways, and the back gesture inside the game. PIMO_WEB_SITE names the built folder (scripts/web
// makes build/web/site).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, unlinkSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { serve, launch, open, waitForLine, waitFor, evaluate } from "./browser.mjs";
import { serveCompressed, firstFrameOnSlowLine } from "./slow_line.mjs";

const site = resolve(process.env.PIMO_WEB_SITE || "../../build/web/site");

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
