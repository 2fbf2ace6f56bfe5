// Serves the built page from a folder and opens it in Debian's headless Chromium, driven through the
// DevTools protocol. No browser is downloaded: the installed /usr/bin/chromium is the one used.
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, extname } from "node:path";
import CDP from "chrome-remote-interface";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".ttf": "font/ttf" };

// A static server on a free local port, as any web server would serve the folder.
export async function serve(folder) {
  const server = createServer((request, response) => {
    const name = new URL(request.url, "http://x").pathname.replace(/^\/$/, "/index.html");
    const file = join(folder, name);
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Headless Chromium with WebGL 2 on the CPU (SwiftShader), a fresh profile, the given window size.
export async function launch({ width = 360, height = 640 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "pimo-chromium-"));
  const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--remote-debugging-port=0", `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
                 "--no-first-run", "--no-default-browser-check", "--autoplay-policy=no-user-gesture-required",
                 "about:blank"];
  if (process.getuid && process.getuid() === 0) {
    flags.unshift("--no-sandbox");  // Chromium refuses to run as root inside its sandbox
  }
  // Its own process group, so that closing it ends its helper processes too.
  const child = spawn(process.env.CHROMIUM || "/usr/bin/chromium", flags,
                      { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const port = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("Chromium did not start:\n" + text)), 30000);
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    child.on("exit", (code) => reject(new Error(`Chromium ended (${code}):\n` + text)));
  });
  const client = await CDP({ port });
  await Promise.all([client.Page.enable(), client.Runtime.enable()]);
  await client.Emulation.setDeviceMetricsOverride({ width, height, deviceScaleFactor: 1, mobile: true });
  await client.Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  return {
    client,
    async close() {
      await client.close().catch(() => {});
      const signal = (name) => {
        try {
          process.kill(-child.pid, name);
        } catch {
          // the group has ended already
        }
      };
      if (child.exitCode === null) {
        const ended = new Promise((resolve) => child.once("exit", resolve));
        signal("SIGTERM");
        const timer = setTimeout(() => signal("SIGKILL"), 5000);
        await ended;
        clearTimeout(timer);
      }
      signal("SIGKILL");  // a helper that outlived the browser
      // Chromium's helper processes may still be closing files in the profile for a moment.
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

// Evaluates an expression in the page and gives its value.
export async function evaluate(client, expression) {
  const { result, exceptionDetails } = await client.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) {
    throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
  }
  return result.value;
}

// Waits until a line of the page's log matches, and gives the log.
export async function waitForLine(client, pattern, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const log = (await evaluate(client, "window.pimoLog || []")) || [];
    if (log.some((line) => pattern.test(line))) {
      return log;
    }
    if (Date.now() > deadline) {
      throw new Error(`no line matched ${pattern} in ${seconds} s; the page's log:\n` + log.join("\n"));
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export async function open(client, url) {
  await client.Page.navigate({ url });
  await client.Page.loadEventFired();
}

// A touch of one finger at a CSS point: down, then up a few frames later.
export async function tap(client, x, y, id = 0) {
  await client.Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ x, y, id }] });
  await new Promise((resolve) => setTimeout(resolve, 120));
  await client.Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
}

// Taps until a line of the log matches: the menu takes taps only once it has faded in, which takes
// longer on a busy machine.
export async function tapUntil(client, point, pattern, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    await tap(client, point.x, point.y);
    await new Promise((resolve) => setTimeout(resolve, 400));
    const log = (await evaluate(client, "window.pimoLog || []")) || [];
    if (log.some((line) => pattern.test(line))) {
      return log;
    }
    if (Date.now() > deadline) {
      throw new Error(`taps at (${point.x}, ${point.y}) gave no line matching ${pattern}:\n` + log.join("\n"));
    }
  }
}

// Waits until the expression is true in the page.
export async function waitFor(client, expression, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (!(await evaluate(client, expression))) {
    if (Date.now() > deadline) {
      throw new Error(`${expression} stayed false for ${seconds} s`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The canvas as the page drew it: its size, how many distinct colours and a digest of the pixels.
export const canvasSummary = `(() => {
  const canvas = document.getElementById("canvas");
  const copy = document.createElement("canvas");
  copy.width = canvas.width; copy.height = canvas.height;
  const context = copy.getContext("2d");
  context.drawImage(canvas, 0, 0);
  const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
  const colours = new Set();
  for (let i = 0; i < pixels.length; i += 4) {
    colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
  }
  return { width: copy.width, height: copy.height, colours: colours.size };
})()`;
