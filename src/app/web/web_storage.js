// The profile folder of the page, /data, kept in the browser's IndexedDB: read before the game
// starts, written back after each change of the profile (the game calls hexpopSaveProfile). A
// storage that refuses (full, private mode, blocked) is reported to the game, which tells the
// player and plays on.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    Module.hexpopStorageError = 'the browser has no storage for the profile (' + e + ')';
    return;
  }
  addRunDependency('hexpop-profile');
  FS.syncfs(true, function (err) {
    if (err) Module.hexpopStorageError = 'cannot read the stored profile (' + err + ')';
    removeRunDependency('hexpop-profile');
  });
});

(function () {
  var saving = false;
  var again = false;
  Module.hexpopProfileSaved = true;
  Module.hexpopSaveProfile = function () {
    Module.hexpopProfileSaved = false;
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) Module.ccall('hexpop_storage_failed', null, ['string'], ['cannot store the profile (' + err + ')']);
      if (again) {
        again = false;
        Module.hexpopSaveProfile();
      } else {
        Module.hexpopProfileSaved = true;
      }
    });
  };
})();
