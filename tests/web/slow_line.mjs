// The page as a phone on a slow line gets it: served compressed by scripts/serve_web, through Chromium's
// network emulation at 1.6 Mbit/s down with a 300 ms round trip, with no cache and no service worker.
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";
import { open, waitForLine, evaluate } from "./browser.mjs";

const server = fileURLToPath(new URL("../../scripts/serve_web", import.meta.url));

// scripts/serve_web on a free local port; its first line names the address.
export async function serveCompressed(site) {
  const child = spawn("python3", [server, site, "--port", "0", "--bind", "127.0.0.1"],
                      { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /at (http:\/\/\S+)/.exec(text);
      if (found) {
        resolve(found[1]);
      }
    });
    child.on("exit", (code) => reject(new Error(`scripts/serve_web ended (${code}): ${text}`)));
  });
  return { url, close: () => child.kill() };
}

export const slowLine = { offline: false, latency: 300, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

// Loads the page over the slow line and gives the milliseconds from asking for it to its first frame;
// `during` runs while the page loads.
export async function firstFrameOnSlowLine(client, url, during = async () => {}) {
  await client.Network.enable();
  await client.Network.setCacheDisabled({ cacheDisabled: true });
  await client.Network.setBypassServiceWorker({ bypass: true });
  await client.Network.emulateNetworkConditions(slowLine);
  try {
    await open(client, url);
    await during();
    await waitForLine(client, /first frame drawn/, 60);
    return Math.round(await evaluate(client, "window.pimoFirstFrameSinceAsked"));
  } finally {
    await client.Network.emulateNetworkConditions({ offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await client.Network.setBypassServiceWorker({ bypass: false });
    await client.Network.setCacheDisabled({ cacheDisabled: false });
    await client.Network.disable();
  }
}
