// Programs of the browser build that run under node see the environment of
// the shell that started them (TB_ASSETS, TMPDIR), as the native ones do.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  for (var key in process.env) ENV[key] = process.env[key];
}]);
