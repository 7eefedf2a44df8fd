// The page's side of the web backend (src/platform/web/): the canvas and its scale, keys and the
// mouse, the audio graph, the message box, the help tab, fullscreen and the persistent storage.
// Put before the compiled game by scripts/web (emcc --pre-js); the game calls in through
// Module.kelpoPage and Module.kelpoAudio, and the page calls the game's kelpo_web_* functions.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  const canvas = document.getElementById('canvas');
  const context2d = canvas.getContext('2d', { alpha: false });
  const image = context2d.createImageData(512, 288);
  const imageWords = new Uint32Array(image.data.buffer);
  // What the page's end-to-end test reads: the ticks run, the frames shown, and when the first
  // frame after the first tick (the title's first picture) was on the canvas.
  const stats = { firstFrameMs: -1, presents: 0, ticks: 0, soundStartedMs: -1, firstMusicMs: -1 };
  window.kelpoStats = stats;

  // ---- The canvas: the largest whole-number scale that fits the page -----------------------
  function fit() {
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / 512, window.innerHeight / 288)));
    canvas.style.width = 512 * scale + 'px';
    canvas.style.height = 288 * scale + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- Sound: one context; the effects and the music each through a gain and an analyser --
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const audio = new AudioContextClass({ latencyHint: 'interactive' });
  const effectsGain = audio.createGain();
  const musicGain = audio.createGain();
  const effectsMeter = audio.createAnalyser();
  const musicMeter = audio.createAnalyser();
  effectsGain.connect(effectsMeter).connect(audio.destination);
  musicGain.connect(musicMeter).connect(audio.destination);
  const waves = [];    // decoded effects, by the game's wave number
  const voices = [];   // the source playing on each voice, by voice number
  let tune = null;     // { element, source, wanted }: the open tune and whether it should play
  let unlocked = false;
  let ended = false;   // the game has ended: the page takes no more input
  // The loudest sample each part of the graph has carried so far (the end-to-end test reads it).
  const peaks = { music: 0, effects: 0 };
  window.kelpoAudioPeaks = peaks;
  const scratch = new Float32Array(2048);
  function meter() {
    const meters = { music: musicMeter, effects: effectsMeter };
    for (const name in meters) {
      meters[name].getFloatTimeDomainData(scratch);
      let peak = 0;
      for (let i = 0; i < scratch.length; ++i) peak = Math.max(peak, Math.abs(scratch[i]));
      peaks[name] = Math.max(peaks[name], peak);
      if (name === 'music' && peak > 0.001 && stats.firstMusicMs < 0) stats.firstMusicMs = performance.now();
    }
    requestAnimationFrame(meter);
  }
  requestAnimationFrame(meter);

  function startTune() {
    if (!tune || !tune.wanted || !unlocked) return;
    tune.element.currentTime = 0;
    const playing = tune.element.play();
    if (playing) playing.catch(() => {});
  }

  Module.kelpoAudio = {
    rate: () => audio.sampleRate,
    wave(id, samples) {
      const buffer = audio.createBuffer(1, Math.max(1, samples.length), audio.sampleRate);
      buffer.copyToChannel(samples, 0);
      waves[id] = buffer;
    },
    play(voice, id) {
      this.stop(voice);
      // Before the sound is started, an effect is not kept to burst out with the first key.
      if (!waves[id] || !unlocked) return;
      const source = audio.createBufferSource();
      source.buffer = waves[id];
      source.connect(effectsGain);
      source.onended = () => { if (voices[voice] === source) voices[voice] = null; };
      source.start();
      voices[voice] = source;
    },
    stop(voice) {
      const source = voices[voice];
      voices[voice] = null;
      if (source) { try { source.stop(); } catch (e) { /* already ended */ } source.disconnect(); }
    },
    openTune(url) {
      this.closeTune();
      const element = new Audio();
      element.preload = 'auto';
      element.src = url;
      const source = audio.createMediaElementSource(element);
      source.connect(musicGain);
      tune = { element: element, source: source, wanted: false };
    },
    // Played once, from its start: nothing starts a tune again when it ends.
    playTune() { if (tune) { tune.wanted = true; startTune(); } },
    stopTune() { if (tune) { tune.wanted = false; tune.element.pause(); tune.element.currentTime = 0; } },
    closeTune() {
      if (!tune) return;
      tune.element.pause();
      tune.element.removeAttribute('src');
      tune.element.load();
      tune.source.disconnect();
      tune = null;
    },
    // The gains the game's volume steps stand for (src/platform/front/volume.h).
    volumes(music, effects) {
      musicGain.gain.value = music;
      effectsGain.gain.value = effects;
    },
  };

  // Browsers let a page sound only after the player's first key or click: until then a prompt
  // covers the picture, and that first key or click only starts the sound.
  const prompt = document.getElementById('prompt');
  function unlock(event) {
    if (unlocked) return false;
    unlocked = true;
    stats.soundStartedMs = performance.now();
    audio.resume();
    prompt.hidden = true;
    canvas.focus();
    startTune();
    if (event) event.preventDefault();
    return true;
  }
  prompt.addEventListener('mousedown', unlock);

  // ---- Keys: the game's code of each key (src/platform/web/browser_keys.h) -----------------
  function virtualKey(event) {
    return Module.ccall('kelpo_web_key_code', 'number', ['string', 'string'], [event.code || '', event.key || '']);
  }
  const messageBox = document.getElementById('message');
  function onKey(event, down) {
    if (!Module.calledRun) return;
    if (ended && messageBox.hidden) return;
    if (!messageBox.hidden) {
      if (down && (event.key === 'Enter' || event.key === 'Escape' || event.key === ' ')) closeMessage();
      event.preventDefault();
      return;
    }
    if (down && unlock(event)) return;
    const vk = virtualKey(event);
    if (vk === 0) return;
    // The page keeps the game's keys (and F5, which would reload it) to itself.
    event.preventDefault();
    Module._kelpo_web_key(down ? 1 : 0, vk, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0, event.repeat ? 1 : 0);
  }
  window.addEventListener('keydown', (e) => onKey(e, true));
  window.addEventListener('keyup', (e) => onKey(e, false));

  // ---- The mouse, in the game's pixels ----------------------------------------------------
  function clientPixel(event) {
    const r = canvas.getBoundingClientRect();
    return { x: Math.floor((event.clientX - r.left) * 512 / r.width), y: Math.floor((event.clientY - r.top) * 288 / r.height) };
  }
  canvas.addEventListener('mousemove', (e) => {
    if (!Module.calledRun || !unlocked || ended) return;
    const p = clientPixel(e);
    Module._kelpo_web_mouse(0, p.x, p.y);
  });
  canvas.addEventListener('mousedown', (e) => {
    if (!Module.calledRun || ended) return;
    e.preventDefault();
    canvas.focus();
    if (unlock(e)) return;
    const p = clientPixel(e);
    if (e.button === 0) Module._kelpo_web_mouse(1, p.x, p.y);
    else if (e.button === 2) Module._kelpo_web_mouse(2, p.x, p.y);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  function focusLost() { if (Module.calledRun && !ended) Module._kelpo_web_focus_lost(); }
  window.addEventListener('blur', focusLost);
  document.addEventListener('visibilitychange', () => { if (document.hidden) focusLost(); });

  // ---- Messages, help, fullscreen, the end ----------------------------------------------------
  let showEnd = null;  // the end's notice, held back while a message is still to be read
  function closeMessage() {
    messageBox.hidden = true;
    canvas.focus();
    if (showEnd) { showEnd(); showEnd = null; }
    if (!ended) Module._kelpo_web_message_closed();
  }
  document.getElementById('message-ok').addEventListener('click', closeMessage);
  let indicatorTimer = 0;
  const indicator = document.getElementById('indicator');

  // The saved game: written through to the browser's storage after every save. One write at a
  // time; a save made while one is under way is written when it ends.
  let persisting = false, persistAgain = false;

  // IDBFS's write-back of /persist, as FS.syncfs(false) does it, but for one thing: IDBFS takes
  // each stored entry's time for a date, and a stored time that is none (a number, say) would
  // throw inside it and leave every later save unkept. Such a time counts as changed instead,
  // and the entry is written anew.
  function writeSaves(callback) {
    try {
      const mount = FS.lookupPath('/persist').node.mount;
      IDBFS.getLocalSet(mount, (error, local) => {
        if (error) return callback(error);
        IDBFS.getRemoteSet(mount, (error, remote) => {
          if (error) return callback(error);
          try {
            for (const key in remote.entries) {
              if (!(remote.entries[key].timestamp instanceof Date)) remote.entries[key].timestamp = new Date(NaN);
            }
            IDBFS.reconcile(local, remote, callback);
          } catch (e) {
            callback(e);
          }
        });
      });
    } catch (e) {
      callback(e);
    }
  }

  function persist() {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    writeSaves((error) => {
      persisting = false;
      if (error) {
        // The game has saved (its file is whole in the page); only the browser did not keep it.
        console.warn('kelpo: the saved game could not be kept in the browser: ' + error);
        Module.kelpoPage.indicator('The browser did not keep the saved game: it lasts until the page is closed', 8000);
      }
      window.kelpoPersisted = (window.kelpoPersisted || 0) + 1;
      if (persistAgain) { persistAgain = false; persist(); }
    });
  }

  Module.kelpoPage = {
    present(pixels, width, height, ticks) {
      // 0x00RRGGBB to the canvas's bytes R, G, B, A (little-endian words 0xAABBGGRR).
      for (let i = 0; i < pixels.length; ++i) {
        const p = pixels[i];
        imageWords[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
      }
      context2d.putImageData(image, 0, 0);
      stats.presents++;
      if (stats.firstFrameMs < 0 && ticks >= 1) stats.firstFrameMs = performance.now();
    },
    message(text) {
      document.getElementById('message-text').textContent = text;
      messageBox.hidden = false;
      document.getElementById('message-ok').focus();
    },
    cursor(wait) { document.body.classList.toggle('wait', !!wait); },
    help(page) {
      const address = 'help/' + page;
      const tab = window.open(address, '_blank');
      if (tab) tab.opener = null;
      else this.indicator('The help page is at ' + address + ' beside this page', 8000);
    },
    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen().catch(() => {});
    },
    indicator(text, ms) {
      indicator.textContent = text;
      indicator.hidden = false;
      clearTimeout(indicatorTimer);
      indicatorTimer = setTimeout(() => { indicator.hidden = true; }, ms || 1000);
    },
    ended() {
      ended = true;
      prompt.hidden = true;
      const show = () => { document.getElementById('ended').hidden = false; };
      if (messageBox.hidden) show();
      else showEnd = show;
      persist();
    },
    persist,
  };

  // ---- Start: the saved games first, then the game -------------------------------------------
  // The browser keeps the persistent folder in the store emscripten's IDBFS writes (persist above
  // writes it through IDBFS): one entry for each file and folder under /persist, keyed by its
  // path. The page reads it back itself rather than through IDBFS, whose read-back writes every
  // stored path wherever it points (a key with "..", or one outside /persist, would overwrite the
  // page's own data or stop the start). Only the save folder app/kelpo_web.cpp uses and the plain
  // files directly in it come back; each other entry is skipped with one line on the console, and
  // no entry stops the game from starting. IDBFS's write-back after the next save deletes from the
  // store the skipped entries that carry a stored time, as it deletes any path the folder lacks.
  const saveFolder = '/persist/kelpo';

  function describeKey(key) {
    try { return JSON.stringify(key) || String(key); } catch (e) { return '(a key that cannot be shown)'; }
  }
  function skipEntry(key, why) {
    console.warn('kelpo: skipped ' + describeKey(key) + " in the browser's storage: " + why);
  }

  // The name of the plain file `key` names directly in the save folder, or null.
  function saveFileName(key) {
    if (typeof key !== 'string' || !key.startsWith(saveFolder + '/')) return null;
    const name = key.slice(saveFolder.length + 1);
    if (name === '' || name === '.' || name === '..' || name.includes('/') || name.includes('\0')) return null;
    return name;
  }

  // Puts one stored entry back into the page's file system, or says why not. The stored mode
  // only tells a file from a folder: the page's own modes are used, so that no stored mode can
  // make the save unreadable to the game.
  function restoreEntry(key, entry) {
    const isEntry = entry !== null && typeof entry === 'object' && typeof entry.mode === 'number';
    if (key === saveFolder) {
      if (!isEntry || !FS.isDir(entry.mode)) return skipEntry(key, 'the save folder is stored as something else');
      return;  // made before any entry is restored
    }
    const name = saveFileName(key);
    if (name === null) return skipEntry(key, 'not a file directly in the save folder');
    if (!isEntry || !FS.isFile(entry.mode)) return skipEntry(key, 'not stored as a file');
    let contents = entry.contents;
    if (contents instanceof ArrayBuffer) contents = new Uint8Array(contents);
    else if (ArrayBuffer.isView(contents)) contents = new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    else return skipEntry(key, 'the file has no contents');
    try {
      const path = saveFolder + '/' + name;
      FS.writeFile(path, contents);
      // The stored time back on the file, so that the write-back sees it unchanged.
      const time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : NaN;
      if (Number.isFinite(time)) FS.utime(path, time, time);
    } catch (e) {
      skipEntry(key, 'it could not be written: ' + e);
    }
  }

  // Reads every stored key, then each entry in the save folder one at a time (an entry the
  // browser cannot read back is skipped alone), and calls `done` once when all are through.
  function restoreSaves(done) {
    let finished = false;
    const finish = (problem) => {
      if (finished) return;
      finished = true;
      if (problem) console.warn('kelpo: the browser keeps no saved games here: ' + problem);
      done();
    };
    try { FS.mkdirTree(saveFolder); } catch (e) { return finish(e); }
    IDBFS.getDB('/persist', (error, db) => {
      if (error || !db) return finish(error || 'it could not be opened');
      try {
        const store = db.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME);
        const keys = store.getAllKeys();
        keys.onerror = (e) => { e.preventDefault(); finish(keys.error); };
        keys.onsuccess = () => {
          const wanted = [];
          for (const key of keys.result) {
            if (key === saveFolder || saveFileName(key) !== null) wanted.push(key);
            else skipEntry(key, 'not a file directly in the save folder');
          }
          let left = wanted.length;
          if (left === 0) return finish();
          for (const key of wanted) {
            const request = store.get(key);
            request.onsuccess = () => {
              try { restoreEntry(key, request.result); } catch (e) { skipEntry(key, String(e)); }
              if (--left === 0) finish();
            };
            request.onerror = (e) => {
              e.preventDefault();
              skipEntry(key, 'the browser could not read it back: ' + request.error);
              if (--left === 0) finish();
            };
          }
        };
      } catch (e) {
        finish(e);
      }
    });
  }

  Module.canvas = canvas;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir('/persist');
    FS.mount(IDBFS, {}, '/persist');
    addRunDependency('kelpo-persist');
    restoreSaves(() => removeRunDependency('kelpo-persist'));
  });
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.error(text);
  // The game's own end unwinds the page's script: that is no error.
  window.addEventListener('error', (e) => {
    if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
  });
})();
