// Runs inside game.js before the game starts: the saved-progress folder in IndexedDB, the
// game's options from the page address, and the page's loading bar.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  // The options a link may carry, as the native command line names them. Anything else in
  // the address is an error the page shows, as the native game refuses unknown options.
  var allowed = ['level', 'vehicle', 'mode', 'autopilot', 'scene', 'returning-player', 'ads',
                 'signed-out', 'strict', 'seconds'];
  var args = ['--data-dir', '/data', '--content-dir', '/content'];
  var bad = [];
  var query = (typeof location !== 'undefined' && location.search) || '';
  new URLSearchParams(query).forEach(function (value, key) {
    if (allowed.indexOf(key) < 0) { bad.push(key); return; }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  // The browser test drives the page as the native tests drive the binary: files it writes
  // into the file system first (scenario scripts) and options that name them.
  var test = (typeof window !== 'undefined' && window.gameTest) || {};
  Module.arguments = args.concat(test.arguments || []);
  Module.addressProblems = bad;
  if (bad.length) Module.noInitialRun = true;

  var again = false;
  // Copies the in-memory data folder to IndexedDB. A flush asked for while one runs starts
  // again when it ends, so the last write always reaches the database.
  Module.flushSaves = function () {
    if (Module.flushing) { again = true; return; }
    Module.flushing = true;
    FS.syncfs(false, function (err) {
      Module.flushing = false;
      if (err) console.warn('saved progress: could not write to IndexedDB: ' + err);
      Module.savesFlushed = (Module.savesFlushed || 0) + 1;
      if (again) { again = false; Module.flushSaves(); }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Object.keys(test.files || {}).forEach(function (path) {
      FS.writeFile(path, test.files[path]);
    });
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saved-progress');
    FS.syncfs(true, function (err) {
      if (err) console.warn('saved progress: could not read IndexedDB: ' + err);
      removeRunDependency('saved-progress');
    });
  });
  if (typeof document !== 'undefined') {
    // A tab closed or sent to the background keeps what was written.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') Module.flushSaves();
    });
    window.addEventListener('pagehide', function () { Module.flushSaves(); });
  }
})();
