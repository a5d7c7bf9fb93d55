// Runs inside the game's module before it starts: the player's files live in
// the browser's lasting storage (IndexedDB), mounted where the desktop keeps
// the per-user folder, and the packed program folder is read-only, so the
// game writes there as an installed game would.
var kxUserFolder = '/home/web_user/.local/share/keldorax';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(kxUserFolder);
  FS.mount(IDBFS, {}, kxUserFolder);
  // The game trusts only a folder of the player's alone.
  FS.chmod(kxUserFolder, 0o700);
  addRunDependency('kx-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('keldorax: the stored files cannot be read: ' + err);
    removeRunDependency('kx-storage');
  });
});

// Once the packed data is in place, before the game starts: the program
// folder as the package leaves it, read-only.
Module.kxSealProgram = function () {
  FS.chmod('/keldorax/TXT', 0o555);
  FS.chmod('/keldorax', 0o555);
};

// One copy to the storage at a time; a file that lands meanwhile is taken
// along by one more copy after it.
Module.kxStoring = 0;
var kxAgain = false;
function kxStore() {
  if (Module.kxStoring) {
    kxAgain = true;
    return;
  }
  Module.kxStoring = 1;
  FS.syncfs(false, function (err) {
    if (err) console.warn('keldorax: the files cannot be stored: ' + err);
    Module.kxStoring = 0;
    Module.kxStored = (Module.kxStored || 0) + 1;
    if (kxAgain) {
      kxAgain = false;
      kxStore();
    }
  });
}

// Called by the file writer each time a whole file has landed.
Module.kxLanded = function (path) {
  if (path.indexOf(kxUserFolder + '/') === 0) kxStore();
  // The screenshot key: the picture is offered as a download as well. It is
  // a BMP whatever the game calls it.
  if (/\/BILD\.jpg$/.test(path) && Module.kxOffer) Module.kxOffer(path, 'KELDORAX.bmp');
};
