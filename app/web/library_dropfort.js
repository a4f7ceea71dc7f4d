// What the game asks of the browser: fetch() for its web requests and IndexedDB for its data
// folder. Linked into dropfort.js with --js-library.
mergeInto(LibraryManager.library, {
  $DropfortFetches: {next: 1, running: {}},

  // Starts a fetch; its id. `headers` is "Name: value" lines; `bodyLength` -1: no body.
  // Posts are sent with keepalive when small enough, so that one made as the page goes away
  // (the analytics session) still leaves.
  dropfort_fetch_start__deps: ['$DropfortFetches'],
  dropfort_fetch_start: function(method, url, headers, body, bodyLength, timeoutMs) {
    var id = DropfortFetches.next++;
    var entry = {done: false, status: 0, body: null, error: null, timer: 0};
    DropfortFetches.running[id] = entry;
    var init = {method: UTF8ToString(method), headers: {}, redirect: 'follow'};
    UTF8ToString(headers).split('\n').forEach(function(line) {
      var colon = line.indexOf(':');
      if (colon > 0) init.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    });
    if (bodyLength >= 0) {
      init.body = HEAPU8.slice(body, body + bodyLength);
      init.keepalive = bodyLength < 60000;
    }
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    if (controller) {
      init.signal = controller.signal;
      entry.controller = controller;
      if (timeoutMs > 0) entry.timer = setTimeout(function() { entry.timedOut = true; controller.abort(); }, timeoutMs);
    }
    var finish = function(error) {
      if (entry.timer) clearTimeout(entry.timer);
      entry.error = error;
      entry.done = true;
    };
    try {
      fetch(UTF8ToString(url), init).then(function(response) {
        entry.status = response.status;
        return response.arrayBuffer();
      }).then(function(bytes) {
        entry.body = new Uint8Array(bytes);
        finish(null);
      }).catch(function(e) {
        finish(entry.timedOut ? 'timed out' : String((e && e.message) || e || 'network error'));
      });
    } catch (e) {
      finish(String((e && e.message) || e));
    }
    return id;
  },

  dropfort_fetch_done__deps: ['$DropfortFetches'],
  dropfort_fetch_done: function(id) {
    var entry = DropfortFetches.running[id];
    return entry && entry.done ? 1 : 0;
  },

  dropfort_fetch_status__deps: ['$DropfortFetches'],
  dropfort_fetch_status: function(id) {
    var entry = DropfortFetches.running[id];
    return entry ? entry.status : 0;
  },

  // The error text, allocated for the caller to free; 0 when there is none.
  dropfort_fetch_error__deps: ['$DropfortFetches'],
  dropfort_fetch_error: function(id) {
    var entry = DropfortFetches.running[id];
    if (!entry || !entry.error) return 0;
    var size = lengthBytesUTF8(entry.error) + 1;
    var text = _malloc(size);
    stringToUTF8(entry.error, text, size);
    return text;
  },

  // The body of the answer, allocated for the caller to free; its length in *length.
  dropfort_fetch_body__deps: ['$DropfortFetches'],
  dropfort_fetch_body: function(id, length) {
    var entry = DropfortFetches.running[id];
    var bytes = entry && entry.body ? entry.body : new Uint8Array(0);
    var out = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, out);
    HEAP32[length >> 2] = bytes.length;
    return out;
  },

  // Forgets a fetch, stopping it when it still runs.
  dropfort_fetch_release__deps: ['$DropfortFetches'],
  dropfort_fetch_release: function(id) {
    var entry = DropfortFetches.running[id];
    if (!entry) return;
    if (!entry.done && entry.controller) entry.controller.abort();
    if (entry.timer) clearTimeout(entry.timer);
    delete DropfortFetches.running[id];
  },

  // A random id of this browser for this origin, kept in localStorage; allocated for the caller
  // to free. Empty when storage is refused (a private window may refuse it).
  dropfort_machine_id: function() {
    var id = '';
    try {
      id = localStorage.getItem('dropfort-machine-id') || '';
      if (!/^[0-9a-f]{32}$/.test(id)) {
        var bytes = new Uint8Array(16);
        crypto.getRandomValues(bytes);
        id = Array.prototype.map.call(bytes, function(b) { return (b + 256).toString(16).slice(1); }).join('');
        localStorage.setItem('dropfort-machine-id', id);
      }
    } catch (e) {
      id = '';
    }
    var size = lengthBytesUTF8(id) + 1;
    var out = _malloc(size);
    stringToUTF8(id, out, size);
    return out;
  },

  // Copies the data folder to IndexedDB. One copy at a time; writes made during one are
  // copied by another right after it.
  $DropfortStorage: {syncing: false, again: false},
  dropfort_storage_sync__deps: ['$DropfortStorage'],
  dropfort_storage_sync: function() {
    if (DropfortStorage.syncing) {
      DropfortStorage.again = true;
      return;
    }
    DropfortStorage.syncing = true;
    Module['storageIdle'] = false;
    FS.syncfs(false, function(error) {
      DropfortStorage.syncing = false;
      Module['storageIdle'] = !DropfortStorage.again;
      if (error) err('dropfort: the data folder could not be saved to IndexedDB: ' + error);
      if (Module['onStorageSynced']) Module['onStorageSynced'](!error);
      if (DropfortStorage.again) {
        DropfortStorage.again = false;
        _dropfort_storage_sync();
      }
    });
  },
});
