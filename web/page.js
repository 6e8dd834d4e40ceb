// The page around the game: lays the canvas out (the whole screen of a phone held upright, a
// phone-shaped column between bars on a wider screen), shows a loading bar while the files
// arrive, keeps the browser from scrolling or zooming under a finger, starts the sound on the
// first touch, and quiets it while the page is hidden.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var note = document.getElementById('note');
  var started = performance.now();

  // Up to 3:4 the canvas takes the whole screen; wider, a 9:16 column of the full height.
  var WIDEST = 3 / 4;
  var COLUMN = 9 / 16;
  function layout() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    var cw = w <= h * WIDEST ? w : Math.min(w, Math.round(h * COLUMN));
    canvas.style.width = cw + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((w - cw) / 2) + 'px';
    canvas.style.top = '0px';
  }
  layout();
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);

  // No scrolling, pinching, double-tap zoom or long-press menu over the game.
  var stop = function (e) { e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop);

  // Browsers start sound only from a touch, a click or a key: the first one resumes it.
  var touched = false;
  function audioContext() {
    var sdl = window.Module && Module['SDL2'];
    return sdl && sdl.audioContext ? sdl.audioContext : null;
  }
  function wake() {
    touched = true;
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, wake, true);
  });
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (!ctx) return;
    if (document.hidden) ctx.suspend();
    else if (touched) ctx.resume();
  });

  function progress(done, total, text) {
    fill.style.width = total > 0 ? Math.min(100, (100 * done) / total).toFixed(1) + '%' : '0';
    if (text !== undefined) statusLine.textContent = text;
  }
  function failed(text) {
    loading.style.display = 'flex';
    loading.className = 'failed';
    statusLine.textContent = text;
  }
  function showNote(text) {
    note.textContent = text;
    note.style.display = 'block';
  }

  // The program (the biggest file) is fetched here, so the bar can follow it; then the module
  // fetches its data file, reporting through setStatus.
  var WASM_SHARE = 0.9; // of the bar
  function fetchWasm() {
    return fetch('rangemerge.wasm').then(function (response) {
      if (!response.ok) throw new Error('rangemerge.wasm: HTTP ' + response.status);
      var total = Number(response.headers.get('Content-Length')) || 0;
      var encoded = response.headers.get('Content-Encoding');
      if (!response.body || !total || encoded) {
        progress(WASM_SHARE / 2, 1, 'Loading the game…');
        return response.arrayBuffer();
      }
      var reader = response.body.getReader();
      var parts = [];
      var received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(received);
            var at = 0;
            parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
            return bytes.buffer;
          }
          parts.push(step.value);
          received += step.value.length;
          progress(WASM_SHARE * received, total, 'Loading the game… ' + Math.round((100 * received) / total) + '%');
          return pump();
        });
      }
      return pump();
    });
  }

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(WASM_SHARE * Number(m[2]) + (1 - WASM_SHARE) * Number(m[1]), Number(m[2]), 'Loading the game…');
    },
    onAbort: function (what) { failed('The game stopped: ' + what + '. Reload the page to play again.'); },
    onStorageBroken: function () { showNote('This browser keeps no storage for the page: progress will not be kept.'); },
    rangemergeFirstFrame: function () {
      window.rangemergeFirstFrameAt = performance.now(); // since the navigation started
      window.rangemergeFirstFrameMs = window.rangemergeFirstFrameAt - started;
      loading.style.display = 'none';
    },
  };
  window.addEventListener('error', function (e) { if (e && e.message) failed(e.message); });

  if (typeof WebAssembly !== 'object') {
    failed('This browser cannot run the game (no WebAssembly).');
    return;
  }
  fetchWasm().then(function (binary) {
    Module['wasmBinary'] = binary;
    progress(WASM_SHARE, 1, 'Loading the game…');
    var script = document.createElement('script');
    script.src = 'rangemerge.js';
    script.onerror = function () { failed('rangemerge.js could not be loaded.'); };
    document.body.appendChild(script);
  }, function (error) {
    failed('The game could not be loaded (' + error.message + ').');
  });
})();
