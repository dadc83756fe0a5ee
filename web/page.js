// The page side of the game, run before the program starts: the save folder kept in the
// browser's persistent storage (IndexedDB through IDBFS, written back after every change and
// before the page is hidden), sound unlocked by the first tap and quiet while the tab is
// hidden, the share sheet, and the loading line.
(function () {
  const DATA = '/data';
  const status = document.getElementById('status');

  Module['arguments'] = ['--assets', '/assets', '--data-dir', DATA];
  Module['canvas'] = document.getElementById('canvas');
  Module['setStatus'] = (text) => {
    if (!status || status.classList.contains('gone')) return;
    // Emscripten reports "Downloading data... (done/total)".
    const m = /\((\d+)\/(\d+)\)/.exec(text || '');
    status.textContent = m && +m[2] > 0 ? 'Loading… ' + Math.floor((100 * m[1]) / m[2]) + '%'
                                        : 'Loading…';
  };
  Module['firstFrame'] = () => {
    Module['menuShownAt'] = performance.now();
    if (status) status.classList.add('gone');
  };
  Module['onAbort'] = (what) => {
    if (!status) return;
    status.classList.remove('gone');
    status.textContent = 'The game stopped (' + what + '). Reload the page to play again.';
  };

  // ---- Progress that stays ----
  let syncing = false;
  let again = false;
  let queued = false;
  Module['syncs'] = 0;
  function writeBack() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('storage: cannot keep the save in the browser: ' + err);
      else Module['syncs']++;
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  // A save writes a temporary file and renames it; the leaderboard writes its database and
  // journal. Whatever changes in a frame is written back once, right after that frame.
  function changed(path) {
    if (typeof path !== 'string' || !path.startsWith(DATA + '/') || queued) return;
    queued = true;
    setTimeout(() => {
      queued = false;
      writeBack();
    }, 0);
  }
  // The packed assets' loader is in the list already: add to it.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(() => {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('contrail-data');
    FS.syncfs(true, (err) => {
      if (err) console.error('storage: cannot read the save from the browser: ' + err);
      removeRunDependency('contrail-data');
    });
    const write = FS.write;
    FS.write = function (stream) {
      const n = write.apply(this, arguments);
      changed(stream && stream.path);
      return n;
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.apply(this, arguments);
      changed(to);
    };
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      unlink.apply(this, arguments);
      changed(path);
    };
  });
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then((granted) => { Module['storagePersisted'] = granted; },
                                     () => { Module['storagePersisted'] = false; });
  }

  // ---- Sound: browsers start it only from a tap or a key ----
  let unlocked = false;
  function audio() {
    return Module['SDL2'] && Module['SDL2'].audioContext;
  }
  function unlock() {
    const ctx = audio();
    if (!ctx || document.hidden) return;
    unlocked = true;
    if (ctx.state === 'suspended') ctx.resume();
  }
  for (const ev of ['touchend', 'pointerup', 'mousedown', 'keydown'])
    document.addEventListener(ev, unlock, { capture: true, passive: true });

  // ---- A hidden page: keep the save, fall silent; the program pauses itself ----
  function hidden() {
    writeBack();
    const ctx = audio();
    if (ctx && ctx.state === 'running') ctx.suspend();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      hidden();
    } else if (unlocked && audio()) {
      audio().resume();
    }
  });
  window.addEventListener('pagehide', hidden);

  // A change of the canvas's size that the window does not report (the address bar, a
  // split screen) is passed on as a resize, which the program lays itself out again on.
  if (window.ResizeObserver) {
    let last = '';
    new ResizeObserver((entries) => {
      const r = entries[0].contentRect;
      const size = r.width + 'x' + r.height;
      if (last && size !== last) window.dispatchEvent(new Event('resize'));
      last = size;
    }).observe(Module['canvas']);
  }

  // ---- Share: the share sheet with the picture where the browser has one, else a download ----
  Module['sharePicture'] = (bytes, name, text, subject) => {
    const file = bytes ? new File([bytes], name, { type: 'image/png' }) : null;
    const data = { title: subject, text: text };
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      data.files = [file];
      Module['lastShare'] = 'share';
      navigator.share(data).catch((e) => console.log('share: ' + e));
      return;
    }
    if (!file) {
      Module['lastShare'] = 'none';
      if (navigator.share) navigator.share(data).catch((e) => console.log('share: ' + e));
      return;
    }
    Module['lastShare'] = 'download';
    const url = URL.createObjectURL(file);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  };
})();
