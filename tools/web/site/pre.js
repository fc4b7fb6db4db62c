// The page's side of the game, run inside the game's module before it starts: the data folder
// kept in IndexedDB, the game's pause notification when the page is hidden, the back gesture as
// the back key, and the share sheet. index.html sets Module.arguments, the canvas and onGameEnd.
(function () {
  const dataFolder = '/data';

  // One copy to IndexedDB at a time, and at most one more asked for behind it: it takes every
  // change made until it starts. A copy is one IndexedDB transaction, so a tab closed midway keeps
  // the previous save.
  let writing = false;
  let again = false;
  let askedToPersist = false;
  function keepFiles() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, (error) => {
      writing = false;
      if (error) console.error('zandrel: the save was not copied to IndexedDB', error);
      if (again) {
        again = false;
        keepFiles();
      }
    });
    // Ask once, on the first save, that the browser not clear the storage under pressure.
    if (!askedToPersist && navigator.storage && navigator.storage.persist) {
      askedToPersist = true;
      navigator.storage.persist().catch(() => {});
    }
  }
  Module.onFilesMoved = keepFiles;

  Module.preRun = [].concat(Module.preRun || [], () => {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('zandrel-data');
    FS.syncfs(true, (error) => {
      if (error) console.error('zandrel: the saved data could not be read from IndexedDB', error);
      removeRunDependency('zandrel-data');
    });
  });

  let started = false;
  Module.postRun = [].concat(Module.postRun || [], () => {
    started = true;
  });
  function call(name, ...args) {
    if (started && Module[name]) Module[name](...args);
  }

  // Hidden (another tab or app, the screen off) or leaving: the game's pause notification, in
  // which the save store writes its file, and the files copied out.
  function hidden(isHidden) {
    call('_zandrel_page_hidden', isHidden ? 1 : 0);
    if (isHidden && started) keepFiles();
  }
  document.addEventListener('visibilitychange', () => hidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => hidden(true));
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) hidden(false);
  });

  // The back gesture or button leaves one history entry we pushed; each one left is a press of
  // the game's back key, and the entry is pushed again.
  history.pushState({ zandrel: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ zandrel: true }, '');
    call('_zandrel_back_pressed');
  });

  // Called by the game with the picture's file and the text. Outcomes: 0 shared, 1 dismissed,
  // 2 failed, 3 downloaded and copied instead (the game then shows its own sheet).
  Module.zandrelShare = (path, text) => {
    const done = (outcome) => call('_zandrel_share_done', outcome);
    let file;
    try {
      const name = path.substring(path.lastIndexOf('/') + 1);
      file = new File([FS.readFile(path)], name, { type: 'image/png' });
    } catch (error) {
      console.error('zandrel: the shared picture could not be read', error);
      Promise.resolve().then(() => done(2));
      return;
    }
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], text: text }).then(
        () => done(0),
        (error) => done(error && error.name === 'AbortError' ? 1 : 2));
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    const copied = navigator.clipboard && navigator.clipboard.writeText
      ? navigator.clipboard.writeText(text).catch(() => {})
      : Promise.resolve();
    copied.then(() => done(3));
  };
})();
