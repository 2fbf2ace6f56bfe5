import { writeFileSync } from "node:fs";
import { serve, launch, open, waitForLine, evaluate, canvasSummary } from "./browser.mjs";
const server = await serve(process.argv[2]);
const browser = await launch();
try {
  await open(browser.client, server.url + (process.argv[4] || ""));
  console.log((await waitForLine(browser.client, /first frame drawn/)).join("\n"));
  await new Promise((r) => setTimeout(r, 1500));
  console.log(await evaluate(browser.client, canvasSummary));
  const { data } = await browser.client.Page.captureScreenshot({ format: "png" });
  writeFileSync(process.argv[3], Buffer.from(data, "base64"));
} finally {
  await browser.close();
  server.close();
}
