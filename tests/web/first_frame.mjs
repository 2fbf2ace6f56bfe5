// Loads the built page in headless Chromium and reports the time from the page's start to its first drawn
// frame, as scripts/web prints it. Usage: node first_frame.mjs SITE_FOLDER
import { resolve } from "node:path";
import { serve, launch, open, waitForLine, evaluate } from "./browser.mjs";
import { serveCompressed, firstFrameOnSlowLine } from "./slow_line.mjs";

const server = await serve(resolve(process.argv[2]));
const browser = await launch({ width: 360, height: 640 });
try {
  const times = [];
  for (let run = 0; run < 3; ++run) {
    await open(browser.client, server.url + "?run=" + run);
    await waitForLine(browser.client, /first frame drawn/);
    times.push(Math.round(await evaluate(browser.client, "window.pimoFirstFrameMs")));
  }
  console.log(`web: first frame in headless Chromium (SwiftShader, a local server): ${times.join(", ")} ms ` +
              "(the first load, then two reloads)");
  const compressed = await serveCompressed(resolve(process.argv[2]));
  try {
    const slow = await firstFrameOnSlowLine(browser.client, compressed.url);
    console.log(`web: first frame on a slow line (1.6 Mbit/s, 300 ms round trip, served by scripts/serve_web): ${slow} ms ` +
                "(the goal is within 4000 ms)");
  } finally {
    compressed.close();
  }
} finally {
  await browser.close();
  server.close();
}
