// Starts the app in the page: the data directory lives in the browser's storage (IndexedDB),
// mounted and read in before main() runs; the site is the page's own origin unless the query
// names one (?site=URL); ?headless=1 plays a script instead (the end-to-end tests).
(function () {
  "use strict";
  const query = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const args = ["--data-dir", "/data", "--resources", "/resources",
                "--site", query.get("site") || location.origin];
  const headless = query.get("headless") === "1";
  window.Module = {
    arguments: args,
    noInitialRun: headless,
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
  if (!headless && "serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((err) => console.warn("kletka: no offline copy", err));
  }
})();
