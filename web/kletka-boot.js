// Starts the app in the page: the data directory lives in the browser's storage (IndexedDB),
// mounted and read in before main() runs; the site is the page's own origin unless the query
// names one (?site=URL); ?headless=1 plays a script instead (the end-to-end tests, with
// &size=WxH&dpi=N).
(function () {
  "use strict";
  const query = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const args = ["--data-dir", "/data", "--resources", "/resources",
                "--site", query.get("site") || location.origin];
  // ?limit=S: how long a site request may take in all, in seconds (tests of slow replies).
  if (query.get("limit")) args.push("--request-limit", query.get("limit"));
  const headless = query.get("headless") === "1";
  // ?open=PATH&page=N opens an issue file of the page's files (e.g. a demo issue) at page N.
  if (query.get("open")) {
    args.push(query.get("open"));
    if (query.get("page")) args.push("--page", query.get("page"));
  }
  if (headless) {
    // The page plays a script line by line (Module.kletkaPlay); screenshots go to /out.
    args.push("--headless", "--script", "page:", "--out", "/out",
              "--size", query.get("size") || "540x960", "--dpi", query.get("dpi") || "160");
  }
  window.Module = {
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    preRun: [function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      Module.addRunDependency("kletka-data");
      FS.syncfs(true, (err) => {
        if (err) console.error("kletka: the stored files could not be read", err);
        Module.removeRunDependency("kletka-data");
      });
    }],
    onRuntimeInitialized: function () {
      if (status) status.remove();
      Module.kletkaReady = true;
    },
  };
  const text = (s) => {
    const n = Module.lengthBytesUTF8(s) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(s, p, n);
    return p;
  };
  const pause = (ms) => new Promise((done) => setTimeout(done, ms));
  // Resolves once every change of the data directory is in the browser's storage.
  Module.kletkaStored = async function () {
    for (;;) {
      const state = Module.kletkaSyncState;
      if (!state || (!state.running && !state.again)) return;
      await pause(5);
    }
  };
  // Plays a headless script: one line at a time; a settle runs frames until the site's replies
  // are in, giving the page its turn between them. Returns { ok, error, shots: { name: PNG bytes or dump text }, messages: messages.log }.
  Module.kletkaPlay = async function (script) {
    const lines = script.split("\n");
    for (let i = 0; i < lines.length; ++i) {
      const line = lines[i].trim();
      if (line === "settle") {
        const end = Date.now() + 30000;
        while (!Module._kletka_web_headless_settle_step()) {
          if (Date.now() > end) return { ok: false, error: "line " + (i + 1) + ": not settled" };
          await pause(2);
        }
        continue;
      }
      const p = text(line);
      const ok = Module._kletka_web_headless_line(p);
      Module._free(p);
      if (!ok) {
        return { ok: false, error: "line " + (i + 1) + ": " + Module.UTF8ToString(Module._kletka_web_headless_error()) };
      }
    }
    Module._kletka_web_headless_end();
    await Module.kletkaStored();
    const shots = {};
    for (const name of FS.readdir("/out")) {
      if (name.endsWith(".png")) shots[name] = Array.from(FS.readFile("/out/" + name));
      if (name.endsWith(".json")) shots[name] = FS.readFile("/out/" + name, { encoding: "utf8" });
    }
    const log = "/out/messages.log";
    const messages = FS.analyzePath(log).exists ? FS.readFile(log, { encoding: "utf8" }) : "";
    return { ok: true, shots, messages };
  };
  if (!headless && "serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((err) => console.warn("kletka: no offline copy", err));
  }
})();
