// Runs in dropfort.js before the game starts: the command line from the page's address, the
// data folder on IndexedDB, and the trace handed to the page.
(function() {
  // "?autoplay&levels=3&seed=7&set=InterstitialInterval=0" -> --autoplay --levels 3 --seed 7
  // --set InterstitialInterval=0. Only option-like names are passed on.
  function argumentsOf(query) {
    var args = [];
    query.replace(/^\?/, '').split('&').forEach(function(pair) {
      if (!pair) return;
      var eq = pair.indexOf('=');
      var name = decodeURIComponent(eq < 0 ? pair : pair.slice(0, eq));
      if (!/^[a-z][a-z0-9-]*$/.test(name)) return;
      args.push('--' + name);
      if (eq >= 0) args.push(decodeURIComponent(pair.slice(eq + 1).replace(/\+/g, ' ')));
    });
    // The trace goes to the console, one JSON object per line, unless the address names a file.
    if (args.indexOf('--trace') < 0) args.push('--trace', '/dev/stdout');
    return args;
  }
  var query = typeof location !== 'undefined' ? location.search : '';
  Module['arguments'] = argumentsOf(query);

  // The data folder (preferences, log, journal) lives on IndexedDB: read back before main.
  var DATA = '/home/web_user/.local/share/dropfort';
  Module['preRun'] = (Module['preRun'] || []).concat([function() {
    FS.mkdirTree(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('dropfort-data');
    FS.syncfs(true, function(error) {
      if (error) err('dropfort: the data folder could not be read from IndexedDB: ' + error);
      removeRunDependency('dropfort-data');
    });
  }]);

  // Trace lines are kept for the page (window.dropfortTrace) as well as printed; the first
  // Home frame's time is noted once it is on screen.
  var print = Module['print'] || function(text) { console.log(text); };
  Module['trace'] = [];
  Module['print'] = function(text) {
    if (text.charAt(0) === '{') {
      try {
        var line = JSON.parse(text);
        line.wallMs = performance.now();  // when the page saw it
        Module['trace'].push(line);
        if (line.event === 'state' && line.state === 'Home' && Module['firstHomeFrameMs'] === undefined) {
          Module['firstHomeFrameMs'] = null;
          requestAnimationFrame(function() {
            requestAnimationFrame(function() { Module['firstHomeFrameMs'] = performance.now(); });
          });
        }
      } catch (e) {
      }
    }
    print(text);
  };

  // The end of the run (after --levels, or a quit), for the page and a test driving it.
  var initialized = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function() {
    Module['mainStartMs'] = performance.now();
    if (initialized) initialized();
  };
  Module['onGameExit'] = function(status) {
    Module['runMs'] = performance.now() - Module['mainStartMs'];
    Module['exitStatus'] = status;
    console.log('dropfort: the run ended with status ' + status);
  };

  // Hidden or left, the game pauses as an app sent to the background does (the analytics
  // session is posted then) and its data folder is saved.
  function hidden(isHidden) {
    if (Module['calledRun'] && Module['_dropfort_page_hidden']) Module['_dropfort_page_hidden'](isHidden ? 1 : 0);
  }
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function() { hidden(document.visibilityState === 'hidden'); });
    window.addEventListener('pagehide', function() { hidden(true); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) hidden(false); });
  }
})();
