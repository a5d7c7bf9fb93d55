// The page around the game: waits for the first click (browsers allow sound
// and pointer lock only after one), then starts the game with its command
// line. ?lang=en plays in English; ?replay=URL (same host) or a .kxr file
// dropped on the page plays a recording.
'use strict';

var kxParams = new URLSearchParams(location.search);
var kxEnglish = kxParams.get('lang') === 'en';
var kxLines = {
  start: kxEnglish ? 'Click to play' : 'Klicken zum Spielen',
  replay: kxEnglish ? 'Click to watch the recording' : 'Klicken zum Abspielen',
  loading: kxEnglish ? 'Loading' : 'Wird geladen',
  over: kxEnglish ? 'Game closed. Reload the page to play again.'
                  : 'Spiel beendet. Seite neu laden zum Spielen.',
  noReplay: kxEnglish ? 'The recording cannot be loaded: ' : 'Die Aufnahme kann nicht geladen werden: ',
};
// A dropped recording waits here across the reload that starts it.
var kxDroppedKey = 'keldorax-dropped-replay';

// What the page and its test may read; nothing here changes the game.
var kx = {
  ready: false,      // the game's code and data are loaded
  started: false,    // main runs
  exitCode: null,    // set once the game has ended
  log: [],           // what the game printed
  flips: function () { return kx.ready ? Module._kx_flips() : 0; },
  sessionFrames: function () { return kx.ready ? Module._kx_session_frames() : 0; },
  storing: function () { return Module.kxStoring || 0; },
  stored: function () { return Module.kxStored || 0; },
  readFile: function (path) { return Array.from(FS.readFile(path)); },
  replay: null,      // {name, bytes} of the recording to play
  replayFailed: false,
};

var kxLine = document.getElementById('line');
var kxStart = document.getElementById('start');
var kxCanvas = document.getElementById('canvas');

function kxSay(text) {
  kxLine.textContent = text;
  kxStart.classList.remove('gone');
}

var Module = {
  canvas: kxCanvas,
  print: function (text) {
    kx.log.push(text);
    console.log(text);
  },
  printErr: function (text) {
    kx.log.push(text);
    console.error(text);
  },
  onRuntimeInitialized: function () {
    kx.ready = true;
    // A recording that could not be fetched keeps its line: the click then
    // starts a plain game.
    if (!kx.replayFailed) kxSay(kx.replay ? kxLines.replay : kxLines.start);
  },

  // The screenshot key: offers the file the game wrote as a download.
  kxOffer: function (path, name) {
    var blob = new Blob([FS.readFile(path)], {type: 'image/bmp'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  },
};

function kxArguments() {
  var args = ['--windowed'];
  if (kxEnglish) args.push('--lang', 'en');
  if (kx.replay) {
    FS.mkdirTree('/replays');
    var path = '/replays/' + kx.replay.name.replace(/[^A-Za-z0-9._-]/g, '_');
    FS.writeFile(path, kx.replay.bytes);
    args.push('--replay', path);
  }
  return args;
}

kxStart.addEventListener('click', function () {
  if (!kx.ready || kx.started) return;
  kx.started = true;
  kxStart.classList.add('gone');
  kxCanvas.focus();
  Module.kxSealProgram();
  var code = Module.callMain(kxArguments());
  // The game hands the thread back at every frame, so main returns to us
  // only in the end, through Asyncify; unless it never got to its first
  // frame (a service missing, say).
  if (Asyncify.currData) Asyncify.whenDone().then(kxEnded);
  else kxEnded(code);
});

function kxEnded(code) {
  kx.exitCode = code;
  if (document.pointerLockElement) document.exitPointerLock();
  kxSay(kxLines.over);
}

// The browser keeps Esc for itself while the pointer is locked: it ends the
// lock and the game never sees the key. A lock that ends while the page is
// in front was that Esc, and the game gets it, held for a few frames so its
// snapshot sees it: a game in play is saved and left as on the desktop.
// Away from the page (another tab or window), the game pauses instead.
var kxHadLock = false;
document.addEventListener('pointerlockchange', function () {
  var locked = document.pointerLockElement === kxCanvas;
  if (!locked && kxHadLock && kx.started && kx.exitCode === null && document.hasFocus() &&
      !document.hidden) {
    var key = {key: 'Escape', code: 'Escape', bubbles: true};
    window.dispatchEvent(new KeyboardEvent('keydown', key));
    setTimeout(function () { window.dispatchEvent(new KeyboardEvent('keyup', key)); }, 100);
  }
  kxHadLock = locked;
});

// Only from this host: the page must not become a player for anyone's files.
function kxFetchReplay(url) {
  var where = new URL(url, location.href);
  if (where.origin !== location.origin) return Promise.reject(new Error('not on this host'));
  return fetch(where).then(function (r) {
    if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
    return r.arrayBuffer();
  }).then(function (buffer) {
    kx.replay = {name: where.pathname.split('/').pop() || 'replay.kxr', bytes: new Uint8Array(buffer)};
  });
}

function kxTakeDropped() {
  var stored = sessionStorage.getItem(kxDroppedKey);
  if (stored === null) return false;
  sessionStorage.removeItem(kxDroppedKey);
  var dropped = JSON.parse(stored);
  var bytes = Uint8Array.from(atob(dropped.data), function (c) { return c.charCodeAt(0); });
  kx.replay = {name: dropped.name, bytes: bytes};
  return true;
}

// A recording dropped before the game runs plays at the click; once a game
// runs, the page starts afresh with it.
document.addEventListener('dragover', function (e) { e.preventDefault(); });
document.addEventListener('drop', function (e) {
  e.preventDefault();
  var file = e.dataTransfer.files[0];
  if (!file || !/\.kxr$/i.test(file.name)) return;
  file.arrayBuffer().then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    if (!kx.started) {
      kx.replay = {name: file.name, bytes: bytes};
      if (kx.ready) kxSay(kxLines.replay);
      return;
    }
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    sessionStorage.setItem(kxDroppedKey, JSON.stringify({name: file.name, data: btoa(text)}));
    location.reload();
  });
});

kxSay(kxLines.loading);
if (!kxTakeDropped() && kxParams.get('replay')) {
  // The game waits for the recording before it offers the click.
  Module.preRun = [function () {
    addRunDependency('kx-replay');
    kxFetchReplay(kxParams.get('replay')).catch(function (err) {
      kx.replayFailed = true;
      kx.log.push(kxLines.noReplay + err.message);
      kxSay(kxLines.noReplay + err.message);
    }).finally(function () { removeRunDependency('kx-replay'); });
  }];
}
