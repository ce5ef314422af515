// Programs run under node (tests, benchmarks, tools) read the environment of the process that
// started them, as native ones do.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) {
    ENV[name] = process.env[name];
  }
});
