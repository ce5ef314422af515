// The web app end to end in headless Chromium (playwright-core, Debian's chromium):
//   node e2e.js URL NATIVE-TOUR-DIR OUT-DIR ENTRIES-DIR
// URL serves the web app and the demo site on one origin. 1) Every stage script of the native
// tour (NATIVE-TOUR-DIR/540x960) is played in the page, in order, one page load a stage on the
// same browser storage, and its screenshots must equal the native ones (png_compare.py); the
// demo site must have got the contest entry; a download that trickles in ends at the request
// limit with the reason shown. 2) The live page at a phone's size (412 x 915 at
// device pixel ratio 2.625) by touch: a stroke fills cells, a pinch zooms, a reload keeps the
// work, the back gesture goes to the main screen and then leaves the page, an offline reload
// opens the app. 3) The same stroke by mouse at a desktop size; Cyrillic typed into an edit box. Screenshots in OUT-DIR. The
// live pages tap the colour button and the message's button where the layout of their size
// puts them.
"use strict";
const { chromium } = require("playwright-core");
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");

const [url, tourDir, outDir, entriesDir] = process.argv.slice(2);
const chromiumPath = process.env.KLETKA_CHROMIUM || "/usr/bin/chromium";
const pngCompare = path.join(__dirname, "..", "e2e", "png_compare.py");
const issue = "/resources/demo-issues/33-306-2777.znum";
let failures = 0;

function fail(what) {
  console.log("FAIL: " + what);
  failures++;
}

async function ready(page) {
  await page.waitForFunction(() => window.Module && Module.kletkaReady, null, { timeout: 30000 });
  // Two animation frames: the first frame is drawn.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// The canvas's pixels in a rectangle of canvas pixels.
async function canvasPixels(page, x0, y0, x1, y1) {
  return page.evaluate(([a, b, c, d]) => {
    const canvas = document.getElementById("canvas");
    const data = canvas.getContext("2d").getImageData(a, b, c - a, d - b).data;
    // The dark pixels (filled cells), and a digest of all of them.
    let dark = 0, sum = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] < 60 && data[i + 1] < 60 && data[i + 2] < 60) dark++;
      sum = (sum * 31 + data[i] + 3 * data[i + 1] + 7 * data[i + 2]) % 1000000007;
    }
    return { dark, sum };
  }, [x0, y0, x1, y1]);
}

// 1) The tour's scripts in the page.
async function tour(browser) {
  const dir = path.join(tourDir, "540x960");
  const scripts = fs.readdirSync(dir).filter((f) => f.endsWith(".script"))
      .map((f) => ({ f, t: fs.statSync(path.join(dir, f)).mtimeMs }))
      .sort((a, b) => a.t - b.t).map((s) => s.f);
  if (scripts.length === 0) return fail("no tour scripts in " + dir);
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  page.on("pageerror", (e) => fail("page error: " + e.message));
  let compared = 0;
  for (const script of scripts) {
    const stage = script.replace(/\.script$/, "");
    await page.goto(url + "?headless=1&size=540x960&dpi=160");
    await page.waitForFunction(() => window.Module && Module.kletkaReady, null, { timeout: 30000 });
    const result = await page.evaluate((text) => Module.kletkaPlay(text),
                                       fs.readFileSync(path.join(dir, script), "utf8"));
    if (!result.ok) {
      fail("tour stage " + stage + ": " + result.error);
      continue;
    }
    const into = path.join(outDir, "tour", stage);
    fs.mkdirSync(into, { recursive: true });
    for (const [name, bytes] of Object.entries(result.shots)) {
      if (!name.endsWith(".png")) continue;
      const shot = path.join(into, name);
      fs.writeFileSync(shot, Buffer.from(bytes));
      const native = path.join(dir, stage, name);
      if (!fs.existsSync(native)) {
        fail("tour stage " + stage + ": the page wrote " + name + ", the native run did not");
        continue;
      }
      try {
        execFileSync("python3", [pngCompare, shot, native], { stdio: "pipe" });
        compared++;
      } catch (e) {
        fail("tour stage " + stage + ": " + name + " differs from the native run: " +
             String(e.stdout) + String(e.stderr));
      }
    }
  }
  await context.close();
  console.log("tour: " + scripts.length + " stages, " + compared + " screenshots equal");
  const entries = fs.existsSync(entriesDir) ? fs.readdirSync(entriesDir) : [];
  if (entries.length === 0) fail("the demo site got no contest entry from the page");
}

// The browser's fetch keeps the client's rules: a download that trickles in is ended at the
// request limit and the user is told why, in the words of the desktop.
async function slowDownload(browser) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const play = async (script) => {
    await page.goto(url + "?headless=1&size=540x960&dpi=160&limit=2");
    await page.waitForFunction(() => window.Module && Module.kletkaReady, null, { timeout: 30000 });
    return page.evaluate((text) => Module.kletkaPlay(text), script);
  };
  // The account first, as the tour types it.
  const login = await play(fs.readFileSync(path.join(tourDir, "540x960", "login.script"), "utf8"));
  if (!login.ok) fail("slow download: the login: " + login.error);
  const result = await play('tap TabHeader"На сайте"\nsettle\ntap "Цветные японские кроссворды №1"\n' +
                            'tap "№ 2 от 15.11.26"\nsettle\ndismiss\ndump after');
  const want = "Ошибка соединения\tОшибка запроса: сайт не прислал ответ целиком за 2 с";
  if (!result.ok) {
    fail("slow download: " + result.error);
  } else if (!result.messages.split("\n").includes(want)) {
    fail("slow download: not told why it ended: " + JSON.stringify(result.messages));
  }
  await context.close();
}

// An edit box takes typed Cyrillic through the page's hidden text field: the options tab's
// name box (where the runner's dump puts it), a click, text as a keyboard's input method commits
// it, Enter; the settings in the browser's storage hold it.
async function typing(browser) {
  const options = { viewport: { width: 540, height: 960 } };
  let context = await browser.newContext(options);
  let page = await context.newPage();
  await page.goto(url + "?headless=1&size=540x960&dpi=160");
  await page.waitForFunction(() => window.Module && Module.kletkaReady, null, { timeout: 30000 });
  const dump = await page.evaluate(() => Module.kletkaPlay('tap TabHeader"Настройки"\ndump o'));
  await context.close();
  const nodes = dump.ok ? JSON.parse(dump.shots["o.json"]).nodes : [];
  const tab = nodes.find((n) => n.type === "TabHeader" && n.text === "Настройки");
  const box = nodes.find((n) => n.type === "EditBox" && n.tag === 6015);
  if (!tab || !box) return fail("typing: no options tab or name box in the dump");
  context = await browser.newContext(options);
  page = await context.newPage();
  await page.goto(url);
  await ready(page);
  await page.mouse.click(tab.x + tab.w / 2, tab.y + tab.h / 2);
  await nextFrame(page);
  await page.mouse.click(box.x + box.w / 2, box.y + box.h / 2);
  await nextFrame(page);
  if (await page.evaluate(() => document.activeElement && document.activeElement.id) !== "text-input") {
    fail("typing: the edit box did not take the page's text field");
  }
  const name = "Иван Петров";
  await page.keyboard.insertText(name);
  await page.keyboard.press("Enter");
  await nextFrame(page);
  await page.screenshot({ path: path.join(outDir, "typing.png") });
  await page.evaluate(() => Module.kletkaStored());
  const settings = await page.evaluate(() => Module.FS.readFile("/data/settings.kv", { encoding: "utf8" }));
  if (!settings.includes(name)) fail("typing: the typed name is not in the settings: " + JSON.stringify(settings));
  await context.close();
}

// A drag of one finger, or of the mouse, across the grid's middle band.
async function stroke(page, touch, from, to) {
  if (!touch) {
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    for (let i = 1; i <= 8; ++i) {
      await page.mouse.move(from[0] + (to[0] - from[0]) * i / 8, from[1] + (to[1] - from[1]) * i / 8);
    }
    await page.mouse.up();
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y, id) => ({ x, y, id, radiusX: 1, radiusY: 1, force: 1 });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(from[0], from[1], 1)] });
  for (let i = 1; i <= 8; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [
      point(from[0] + (to[0] - from[0]) * i / 8, from[1] + (to[1] - from[1]) * i / 8, 1)] });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function pinch(page, cx, cy) {
  const cdp = await page.context().newCDPSession(page);
  const two = (d) => [{ x: cx - d, y: cy, id: 1 }, { x: cx + d, y: cy, id: 2 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: two(30) });
  for (let d = 40; d <= 150; d += 10) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: two(d) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function nextFrame(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// 2) and 3): the live page.
async function live(browser, name, options, touch, colourButton, okButton) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.on("pageerror", (e) => fail(name + ": page error: " + e.message));
  // The first frame's time: its first copy into the canvas, from the start of the navigation.
  await page.addInitScript(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (!window.kletkaFirstFrame) window.kletkaFirstFrame = performance.now();
      return put.apply(this, args);
    };
  });
  const w = options.viewport.width, h = options.viewport.height;
  const k = options.deviceScaleFactor || 1;
  await page.goto("about:blank");
  await page.goto(url + "?open=" + encodeURIComponent(issue) + "&page=1");
  await ready(page);
  const first = await page.evaluate(() => Math.round(window.kletkaFirstFrame || -1));
  console.log(name + ": first frame " + first + " ms after the navigation started (fresh profile)");
  await page.waitForTimeout(1200);  // the page opens with a move of a second
  await page.screenshot({ path: path.join(outDir, name + "-page.png") });
  // A stroke along a row inside the grid, and a thin band along it (canvas pixels) that holds
  // its cells only.
  const band = [Math.round(w * 0.5 * k), Math.round((h * 0.47 - 2) * k), Math.round(w * 0.72 * k), Math.round((h * 0.47 + 2) * k)];
  const bandPixels = (band[2] - band[0]) * (band[3] - band[1]);
  const before = await canvasPixels(page, ...band);
  // The black colour button (7001) first: no tool is chosen when a page opens. Its first tap
  // only tells how the page's clues read; "Понятно" closes that, the second tap chooses it.
  await stroke(page, touch, colourButton, colourButton);
  await page.waitForTimeout(400);
  await stroke(page, touch, okButton, okButton);
  await page.waitForTimeout(400);
  await stroke(page, touch, colourButton, colourButton);
  await page.waitForTimeout(400);
  await stroke(page, touch, [w * 0.45, h * 0.47], [w * 0.78, h * 0.47]);
  await nextFrame(page);
  const stroked = await canvasPixels(page, ...band);
  // The band was light and is now mostly dark.
  if (before.dark > bandPixels / 10 || stroked.dark < bandPixels / 2) {
    fail(name + ": the stroke filled no cells (" + before.dark + " dark pixels, then " + stroked.dark + ")");
  }
  await page.screenshot({ path: path.join(outDir, name + "-stroke.png") });
  // The work lasts: a reload shows the same grid.
  await page.evaluate(() => Module.kletkaStored());
  await page.waitForTimeout(1200);  // past the autosave
  await page.evaluate(() => Module.kletkaStored());
  await page.reload();
  await ready(page);
  await page.waitForTimeout(1200);
  const reloaded = await canvasPixels(page, ...band);
  if (Math.abs(reloaded.dark - stroked.dark) > bandPixels / 10) {
    fail(name + ": the reload lost the stroke (" + stroked.dark + " dark pixels, then " + reloaded.dark + ")");
  }
  await page.screenshot({ path: path.join(outDir, name + "-reloaded.png") });
  if (touch) {
    await pinch(page, w / 2, h * 0.47);
    await nextFrame(page);
    // A zoom moves the grid under the band.
    if ((await canvasPixels(page, ...band)).sum === reloaded.sum) fail(name + ": the pinch did not zoom");
    await page.screenshot({ path: path.join(outDir, name + "-pinch.png") });
    // Offline: the service worker's copy opens the app.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    try {
      await ready(page);
    } catch (e) {
      fail(name + ": the app did not open offline");
    }
    await context.setOffline(false);
    // Back: the puzzle screen closes, then at the main screen the page is left.
    await page.goBack();
    await page.waitForTimeout(300);
    if (!page.url().startsWith(url)) fail(name + ": the first back left the page");
    await page.screenshot({ path: path.join(outDir, name + "-back.png") });
    await page.goBack().catch(() => {});
    await page.waitForTimeout(1000);
    if (page.url().startsWith(url)) fail(name + ": the back at the main screen did not leave the page");
  }
  await context.close();
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox"] });
  try {
    await tour(browser);
    await slowDownload(browser);
    await typing(browser);
    await live(browser, "phone", { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625,
                                   isMobile: true, hasTouch: true }, true, [18, 713], [206, 421]);
    await live(browser, "desktop", { viewport: { width: 1280, height: 800 } }, false, [24, 536], [640, 351]);
  } catch (e) {
    fail(String(e && e.stack || e));
  }
  await browser.close();
  if (failures > 0) {
    console.log(failures + " failures");
    process.exit(1);
  }
  console.log("web e2e: ok");
})();
