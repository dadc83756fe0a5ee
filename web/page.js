// The page side of the game, run before the program starts: the save folder kept in the
// browser's persistent storage (IndexedDB through IDBFS, written back after every change and
// before the page is hidden), sound unlocked by the first tap and quiet while the tab is
// hidden, the share sheet, the loading line, one page at a time playing with the save, and
// what the page says when the game cannot start or go on.
(function () {
  const DATA = '/data';
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const noticeDetail = document.getElementById('notice-detail');
  const again = document.getElementById('notice-again');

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

  // ---- What the page says when the game cannot start or go on ----
  // `text` over the page, `detail` under it; with `restart`, a button that loads the page
  // (and the game) again.
  function say(text, detail, restart) {
    if (!notice) return;
    noticeText.textContent = text;
    noticeDetail.textContent = detail;
    again.hidden = !restart;
    notice.hidden = false;
    if (status) status.style.visibility = 'hidden';
  }
  function unsay() {
    if (notice) notice.hidden = true;
    if (status) status.style.visibility = '';
  }
  if (again) again.addEventListener('click', () => location.reload());
  // The program says why it stops on stderr, as "contrail: WHY" (a bad asset, a device that
  // did not open); the page keeps the last such line to show it.
  let why = '';
  Module['printErr'] = (text) => {
    console.warn(text);
    const m = /^contrail: (.*)/.exec(text);
    if (m) why = m[1];
  };
  // Called by the program when it has ended: a page cannot close itself, so it says so
  // instead of leaving the last picture standing.
  Module['ended'] = (code) => {
    say(code ? 'The game stopped.' : 'The game has ended.', code ? why : '', true);
  };
  Module['onAbort'] = (what) => {
    say('The game stopped.', String(what || ''), true);
  };

  // ---- Progress that stays ----
  let syncing = false;
  let syncAgain = false;
  let queued = false;
  // Whether this page holds the save (below): only then is the folder written back.
  let holder = false;
  Module['syncs'] = 0;
  function writeBack() {
    if (!holder) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('storage: cannot keep the save in the browser: ' + err);
      else Module['syncs']++;
      if (syncAgain) {
        syncAgain = false;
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
  // One page at a time plays with the save. Each page keeps a copy of the folder in memory
  // and writes the whole of it back, so a second tab would undo the stars the first one
  // earned (or bought with). A second page says why it waits, and starts by itself once the
  // first one has closed. `then` runs once this page holds the save.
  const OTHER_PAGE = ['The game is already open in another tab or window.',
    'Play on there, or close it: the game then starts here.'];
  function holdSave(then) {
    let held = false;
    const hold = () => {
      if (held) return;
      held = true;
      holder = true;
      unsay();
      then();
    };
    if (navigator.locks) {
      // A page that has just closed (a reload) lets go a moment later: say nothing before.
      const waiting = setTimeout(() => say(...OTHER_PAGE, false), 400);
      navigator.locks.request('contrail-save', () => {
        clearTimeout(waiting);
        hold();
        // Held for as long as the page lives.
        return new Promise(() => {});
      }).catch((e) => {
        clearTimeout(waiting);
        console.warn('storage: cannot keep a second tab from the save: ' + e);
        hold();
      });
    } else if (window.BroadcastChannel) {
      askOtherPages(hold);
    } else {
      console.warn('storage: this browser cannot keep a second tab from the save');
      hold();
    }
  }
  // Without locks (a page served by plain http from another machine) the game's pages ask
  // each other on a channel: the page that holds the save answers, and of two pages asking
  // at once the one that started first goes ahead. A waiting page asks again each second, so
  // it also starts after the other page was closed without a word (a crash, a killed tab).
  function askOtherPages(hold) {
    const channel = new BroadcastChannel('contrail-save');
    const me = { at: performance.timeOrigin + performance.now(), id: Math.random() };
    const first = (o) => o.at < me.at || (o.at === me.at && o.id < me.id);
    let holding = false;
    let asking = 0;
    const ask = () => {
      channel.postMessage({ type: 'ask', at: me.at, id: me.id });
      asking = setTimeout(() => {
        asking = 0;
        holding = true;
        hold();
      }, 300);
    };
    const wait = () => {
      clearTimeout(asking);
      asking = 0;
      say(...OTHER_PAGE, false);
      setTimeout(ask, 1000);
    };
    channel.onmessage = ({ data }) => {
      if (data.type === 'ask' && holding) channel.postMessage({ type: 'here' });
      else if (data.type === 'ask' && asking && first(data)) wait();
      else if (data.type === 'here' && asking) wait();
    };
    ask();
  }
  // The packed assets' loader is in the list already: add to it.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(() => {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('contrail-data');
    holdSave(() => {
      FS.syncfs(true, (err) => {
        if (err) console.error('storage: cannot read the save from the browser: ' + err);
        removeRunDependency('contrail-data');
      });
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
