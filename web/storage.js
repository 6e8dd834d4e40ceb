// Runs inside the game's module, before main(): the data folder lives in the browser's storage
// (IndexedDB). It is read in before the game starts, and copied back whenever the game asks
// (after every change to its files, and when the page is hidden or closed).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/rangemerge');
  var broken = function (why) {
    // Private windows of some browsers keep no storage: the game plays, unsaved.
    console.warn('rangemerge: the browser storage cannot be read (' + why + '); progress will not be kept');
    Module['rangemergeStorageBroken'] = true;
    if (Module['onStorageBroken']) Module['onStorageBroken']();
  };
  var available = false;
  try {
    available = typeof indexedDB === 'object' && indexedDB !== null;
  } catch (error) {
    available = false; // some browsers throw on the very look at it
  }
  if (!available) {
    broken('no IndexedDB');
    return;
  }
  FS.mount(IDBFS, {}, '/rangemerge');
  addRunDependency('rangemerge-storage');
  FS.syncfs(true, function (error) {
    if (error) broken(error);
    removeRunDependency('rangemerge-storage');
  });
});

(function () {
  var running = false;
  var queued = false;
  Module['rangemergeSyncs'] = 0; // copies finished, for the page and the browser test
  Module['rangemergeSync'] = function sync() {
    if (Module['rangemergeStorageBroken']) return;
    if (running) {
      queued = true; // one more copy once this one is over: the last change is always copied
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.error('rangemerge: the browser storage cannot be written (' + error + ')');
      Module['rangemergeSyncs']++;
      if (queued) {
        queued = false;
        sync();
      }
    });
  };
  Module['rangemergeSyncing'] = function () { return running || queued; };

  // For a page about to go (hidden, closed, reloaded): every file of the folder put into the
  // storage in one transaction, all of it asked for before this returns. The ordinary copy reads
  // the storage's list first and writes in a later callback, which a closing page never reaches.
  // Removed files are left to the ordinary copy, which follows.
  Module['rangemergeSyncNow'] = function () {
    if (Module['rangemergeStorageBroken']) return;
    var db = IDBFS.dbs['/rangemerge'];
    if (!db) return;
    try {
      var mount = FS.lookupPath('/rangemerge').node.mount;
      IDBFS.getLocalSet(mount, function (error, local) {
        if (error) throw error;
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(local.entries).forEach(function (path) {
          IDBFS.loadLocalEntry(path, function (e, entry) {
            if (!e) store.put(entry, path);
          });
        });
        if (transaction.commit) transaction.commit();
      });
    } catch (error) {
      console.error('rangemerge: the browser storage cannot be written (' + error + ')');
    }
  };
})();
