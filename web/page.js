// The page's side of the web backend (src/platform/web/): the canvas and its place and scale, keys,
// the touch controls and the mouse, the audio graph, the message box, the help tab, fullscreen,
// the persistent storage, continuing a saved game and the offline copy (sw.js). Put before the
// compiled game by scripts/web (emcc --pre-js), which the page's loader (web/loader.js) starts
// once its files are in; the game calls in through Module.kelpoPage and Module.kelpoAudio, and
// the page calls the game's kelpo_web_* functions.
'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  const canvas = document.getElementById('canvas');
  const context2d = canvas.getContext('2d', { alpha: false });
  const image = context2d.createImageData(512, 288);
  const imageWords = new Uint32Array(image.data.buffer);
  // What the page's end-to-end test reads: the ticks run, the frames shown and the rectangles put
  // on the canvas for them, when the first frame after the first tick (the title's first
  // picture) was on the canvas, and the tick after which the idle warm-up had nothing left.
  const stats = { firstFrameMs: -1, presents: 0, uploads: 0, ticks: 0, soundStartedMs: -1, firstMusicMs: -1, warmedUpAtTick: -1 };
  window.kelpoStats = stats;

  const words = () => window.kelpoWords[window.kelpoLanguage];

  // ---- The picture and the touch controls: where they go ---------------------------------
  // The touch controls show on a touch screen (or with ?touch=on), hide when a key is pressed
  // and come back with the next touch. They lie beside the picture in landscape and under it in
  // portrait, never over it.
  const picture = document.getElementById('picture');
  const padLeft = document.getElementById('pad-left');
  const padRight = document.getElementById('pad-right');
  const resumeButton = document.getElementById('resume');
  const touchAsked = new URLSearchParams(location.search).get('touch');
  const touchScreen = matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  let padsShown = touchAsked === 'on' || (touchAsked !== 'off' && touchScreen);
  const sideWidth = 80;     // the least width of each side's controls in landscape
  const underHeight = 180;  // the least height of the controls under the picture in portrait

  // The picture's scale in CSS pixels for each game pixel: the largest that fits the room, a
  // whole number of device pixels (so 125 % and 150 % desktop scaling stay sharp) unless that
  // would make it smaller than the game's own size, as on a phone held upright.
  function pictureScale(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const whole = Math.floor(Math.min(width * ratio / 512, height * ratio / 288) + 1e-6) / ratio;
    if (whole >= 1) return whole;
    return Math.max(0.1, Math.min(width / 512, height / 288));
  }
  // A length in CSS pixels moved onto the device's pixel grid.
  function snap(length) {
    const ratio = window.devicePixelRatio || 1;
    return Math.round(length * ratio) / ratio;
  }
  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    if (width !== undefined) { element.style.width = width + 'px'; element.style.height = height + 'px'; }
  }
  function fit() {
    const width = window.innerWidth, height = window.innerHeight;
    const portrait = height > width;
    let scale, left, top;
    let room = { width, height };
    if (padsShown) room = portrait ? { width, height: height - underHeight } : { width: width - 2 * sideWidth, height };
    scale = pictureScale(room.width, room.height);
    const w = 512 * scale, h = 288 * scale;
    if (padsShown && portrait) {
      left = snap((width - w) / 2);
      top = 0;
    } else {
      left = snap((width - w) / 2);
      top = snap((height - h) / 2);
    }
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    place(picture, left, top);
    padLeft.hidden = padRight.hidden = !padsShown;
    if (padsShown) {
      if (portrait) {
        const below = height - h, size = Math.min(width / 2, below, 300);
        const padTop = h + (below - size) / 2;
        padLeft.classList.remove('narrow');
        padRight.classList.remove('narrow');
        place(padLeft, Math.max(0, width / 4 - size / 2), padTop, size, size);
        place(padRight, Math.min(width - size, 3 * width / 4 - size / 2), padTop, size, size);
      } else {
        const side = left, size = Math.min(side, 300);
        const padHeight = Math.min(height, Math.max(size * 1.5, 160));
        const narrow = side < 150;
        padLeft.classList.toggle('narrow', narrow);
        padRight.classList.toggle('narrow', narrow);
        place(padLeft, (side - size) / 2, (height - padHeight) / 2, size, padHeight);
        place(padRight, left + w + (side - size) / 2, (height - padHeight) / 2, size, padHeight);
      }
    }
    // The Continue button under the picture; beside it, above the arrows, where the controls
    // take the sides; over its lowest rows where there is no room at all.
    const below = height - (top + h);
    if (below >= 28 || !(padsShown && !portrait)) {
      resumeButton.style.left = left + w / 2 + 'px';
      resumeButton.style.top = (below >= 28 ? top + h + Math.min(8, (below - 28) / 2) : height - 32) + 'px';
      resumeButton.style.transform = 'translateX(-50%)';
      resumeButton.style.maxWidth = '';
      resumeButton.style.fontSize = '';
    } else {
      resumeButton.style.fontSize = '12px';
      resumeButton.style.left = '4px';
      resumeButton.style.top = '4px';
      resumeButton.style.transform = '';
      resumeButton.style.maxWidth = Math.max(60, left - 8) + 'px';
    }
    window.kelpoLayout = { scale, left, top, width: w, height: h, padsShown, portrait };
  }
  function showPads(shown) {
    if (padsShown === shown) return;
    padsShown = shown;
    if (!shown) releaseAllPads();
    fit();
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  // A change of the device pixel ratio (the browser's zoom, another screen) changes the sharp scale.
  (function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
  })();
  fit();

  // ---- Sound: the effects and the tune each through a gain, in a context of its own ---------
  // The effects' context has the browser's smallest buffers ('interactive'), so that an effect
  // sounds within a game tick (50 ms) of the game's play. The tune's asks for 100 ms: it starts
  // and stops that much later than the game asks, which nothing in the game is timed against,
  // and its audio output then wakes a quarter as often through the whole idle title (in headless
  // chromium the page's idle title fell from about 5 % of a core to 3.6 %; see docs/web.md). The
  // loader made both, so that a key or a tap while the game loaded could start them.
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const audio = window.kelpoAudioContext || new AudioContextClass({ latencyHint: 'interactive' });
  const musicAudio = window.kelpoMusicContext || new AudioContextClass({ latencyHint: 0.1 });
  const effectsGain = audio.createGain();
  const musicGain = musicAudio.createGain();
  effectsGain.connect(audio.destination);
  musicGain.connect(musicAudio.destination);
  const waves = [];    // decoded effects, by the game's wave number
  const voices = [];   // the source playing on each voice, by voice number
  let tune = null;     // { element, source, wanted }: the open tune and whether it should play
  let unlocked = false;
  let ended = false;   // the game has ended: the page takes no more input
  // The loudest sample each part of the graph has carried so far, and when the tune was first
  // heard: the end-to-end test reads them through kelpoAudioPeaks() while it waits for a sound.
  // Its first call hangs an analyser beside each gain (a branch to no output, which the browser
  // still runs); until then the page has none, so that a player's graph does no work for the
  // test on every render quantum. The page itself never reads them. Each analyser holds the
  // last 4096 samples (85 ms at 48 kHz), more than the test waits between two reads.
  const peaks = { music: 0, effects: 0 };
  let meters = null;
  const scratch = new Float32Array(4096);
  function meter(gain) {
    const analyser = gain.context.createAnalyser();
    analyser.fftSize = scratch.length;
    gain.connect(analyser);
    return analyser;
  }
  window.kelpoAudioPeaks = () => {
    if (!meters) meters = { music: meter(musicGain), effects: meter(effectsGain) };
    // The page's time at which the i-th sample of the tune's window reaches the output: the
    // window ends at the context's render time, which runs ahead of the output by its latency.
    const stamp = musicAudio.getOutputTimestamp ? musicAudio.getOutputTimestamp() : {};
    const end = musicAudio.currentTime, rate = musicAudio.sampleRate, now = performance.now();
    const heardAt = (i) => {
      const back = (scratch.length - i) / rate;
      return stamp.performanceTime > 0 ? stamp.performanceTime + (end - back - stamp.contextTime) * 1000 : now - back * 1000;
    };
    for (const name in meters) {
      meters[name].getFloatTimeDomainData(scratch);
      let peak = 0;
      for (let i = 0; i < scratch.length; ++i) {
        const level = Math.abs(scratch[i]);
        // The first audible sample of the tune, timed by its place in the analyser's window.
        if (name === 'music' && level > 0.001 && stats.firstMusicMs < 0) stats.firstMusicMs = heardAt(i);
        peak = Math.max(peak, level);
      }
      peaks[name] = Math.max(peaks[name], peak);
    }
    return peaks;
  };
  // Whether the test has hung its analysers on the graph (kelpoAudioPeaks), for the test itself.
  window.kelpoAudioTapped = () => meters !== null;
  // Each audio context runs only while its sound plays and for a second after: then the page
  // suspends it, since its graph would otherwise run on, rendering silence, for as long as the
  // page is open. An effect or the tune starting resumes its context (wake); each one ending or
  // stopping looks again (quieted). At the idle title the effects' context sleeps.
  const quietMs = 1000;
  function side(context, sounding) { return { context, sounding, quietTimer: 0, suspended: false }; }
  const effectsSide = side(audio, () => voices.some((v) => v));
  const musicSide = side(musicAudio, () => tune !== null && !tune.element.paused && !tune.element.ended);
  function wake(side) {
    clearTimeout(side.quietTimer);
    side.quietTimer = 0;
    if (side.suspended && unlocked) { side.suspended = false; side.context.resume(); }
  }
  function quieted(side) {
    clearTimeout(side.quietTimer);
    side.quietTimer = setTimeout(() => {
      side.quietTimer = 0;
      if (unlocked && !side.sounding() && side.context.state === 'running') { side.suspended = true; side.context.suspend(); }
    }, quietMs);
  }
  // The first key or tap starts both contexts (and a pad's press, where the browser lets it).
  function resumeBoth() {
    effectsSide.suspended = musicSide.suspended = false;
    audio.resume();
    musicAudio.resume();
  }

  function startTune() {
    if (!tune || !tune.wanted || !unlocked) return;
    tune.element.currentTime = 0;
    wake(musicSide);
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
      source.onended = () => { if (voices[voice] === source) voices[voice] = null; quieted(effectsSide); };
      wake(effectsSide);
      source.start();
      voices[voice] = source;
    },
    stop(voice) {
      const source = voices[voice];
      voices[voice] = null;
      if (source) { try { source.stop(); } catch (e) { /* already ended */ } source.disconnect(); quieted(effectsSide); }
    },
    openTune(url) {
      this.closeTune();
      const element = new Audio();
      element.preload = 'auto';
      element.src = url;
      const source = musicAudio.createMediaElementSource(element);
      source.connect(musicGain);
      element.addEventListener('playing', () => wake(musicSide));
      element.addEventListener('pause', () => quieted(musicSide));
      element.addEventListener('ended', () => quieted(musicSide));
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
      quieted(musicSide);
    },
    // The gains the game's volume steps stand for (src/platform/front/volume.h).
    volumes(music, effects) {
      musicGain.gain.value = music;
      effectsGain.gain.value = effects;
    },
  };

  // Browsers let a page sound only after the player's first key or click: until then a prompt
  // covers the picture, and that first key or click only starts the sound. One made while the
  // game loaded (the loader remembers it) starts the sound as soon as the game is ready.
  const prompt = document.getElementById('prompt');
  function unlock(event) {
    if (unlocked || !window.kelpoLoaded) return false;
    unlocked = true;
    stats.soundStartedMs = performance.now();
    resumeBoth();
    prompt.hidden = true;
    canvas.focus();
    startTune();
    quieted(effectsSide);
    quieted(musicSide);
    updateResume();
    if (event) event.preventDefault();
    return true;
  }
  prompt.addEventListener('mousedown', (e) => { if (e.target.id !== 'prompt-resume') unlock(e); });

  // The page's entry for every key: the keyboard's, the touch controls' and Continue's all reach
  // the game through here, as the same calls. The end-to-end test reads the log.
  const keyLog = [];
  window.kelpoKeyLog = keyLog;
  function sendKey(down, vk, ctrl, alt, repeat) {
    if (keyLog.length < 100000) keyLog.push([down, vk, ctrl, alt, repeat]);
    Module._kelpo_web_key(down, vk, ctrl, alt, repeat);
  }

  // ---- Keys: the game's code of each key (src/platform/web/browser_keys.h) -----------------
  function virtualKey(event) {
    return Module.ccall('kelpo_web_key_code', 'number', ['string', 'string'], [event.code || '', event.key || '']);
  }
  const messageBox = document.getElementById('message');
  let unlockingKey = null;
  function onKey(event, down) {
    if (!Module.calledRun) return;
    if (down) showPads(false);
    if (ended && messageBox.hidden) return;
    if (!messageBox.hidden) {
      if (down && (event.key === 'Enter' || event.key === 'Escape' || event.key === ' ')) closeMessage();
      event.preventDefault();
      return;
    }
    if (down && unlock(event)) { unlockingKey = event.code; return; }
    // The first key only started the sound: its release is not the game's either.
    if (!down && unlockingKey !== null && event.code === unlockingKey) { unlockingKey = null; return; }
    const vk = virtualKey(event);
    if (vk === 0) return;
    // The page keeps the game's keys (and F5, which would reload it) to itself.
    event.preventDefault();
    sendKey(down ? 1 : 0, vk, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0, event.repeat ? 1 : 0);
  }
  window.addEventListener('keydown', (e) => onKey(e, true));
  window.addEventListener('keyup', (e) => onKey(e, false));

  // ---- Game controllers: the Gamepad API, read every frame while one is connected ------------
  // The browser tells of a pad's buttons and sticks only when asked (navigator.getGamepads()), so
  // the page asks once an animation frame while any pad is connected, and stops when the last
  // one goes. Each change of a button or an axis goes to the game by its index on the standard
  // layout (kelpo_web_pad_button, kelpo_web_pad_axis); the game's side names it in the front's
  // pad terms and sends back each game key it holds or lets go (padKey below), as the desktop
  // makes keys of SDL's controllers. A pad the browser has no standard mapping for is not read:
  // its buttons' order is the device's own.
  const padsRead = new Map();  // Gamepad.index -> { buttons, axes }: what the game was last told
  const padsUnmapped = new Set();  // the ids of pads already named on the console as not read
  let padFrame = 0;
  function connectedPads() {
    let list = [];
    try { list = navigator.getGamepads ? Array.from(navigator.getGamepads()) : []; } catch (e) { /* none allowed */ }
    return list.filter((pad) => pad && pad.connected !== false);
  }
  function padUnplugged(index) {
    if (!padsRead.delete(index)) return;
    if (Module.calledRun) Module._kelpo_web_pad_removed(index);
  }
  function readPads() {
    padFrame = 0;
    const pads = connectedPads();
    const seen = new Set();
    for (const pad of pads) {
      if (pad.mapping !== 'standard') {
        if (!padsUnmapped.has(pad.id)) {
          padsUnmapped.add(pad.id);
          console.log('kelpo: the controller ' + JSON.stringify(pad.id) + ' has no standard mapping in this browser: the page does not read it');
        }
        continue;
      }
      seen.add(pad.index);
      if (!Module.calledRun || ended) continue;
      let read = padsRead.get(pad.index);
      if (!read) { read = { buttons: [], axes: [] }; padsRead.set(pad.index, read); }
      for (let i = 0; i < pad.buttons.length; ++i) {
        const down = !!(pad.buttons[i] && pad.buttons[i].pressed);
        if (down === !!read.buttons[i]) continue;
        read.buttons[i] = down;
        Module._kelpo_web_pad_button(pad.index, i, down ? 1 : 0);
      }
      for (let i = 0; i < pad.axes.length; ++i) {
        const value = +pad.axes[i] || 0;
        if (value === (read.axes[i] || 0)) continue;
        read.axes[i] = value;
        Module._kelpo_web_pad_axis(pad.index, i, value);
      }
    }
    // A pad gone without its event (or before the game ran) lets go of all it held.
    for (const index of Array.from(padsRead.keys())) if (!seen.has(index)) padUnplugged(index);
    if (pads.length > 0) padFrame = requestAnimationFrame(readPads);
  }
  function watchPads() {
    if (padFrame === 0) padFrame = requestAnimationFrame(readPads);
  }
  window.addEventListener('gamepadconnected', watchPads);
  window.addEventListener('gamepaddisconnected', (e) => {
    if (e.gamepad) padUnplugged(e.gamepad.index);
  });

  // A game key a pad holds or lets go, from the game's side (WebBackend::PadButtonChanged): the
  // keyboard's rules, so that a pad is a keyboard to the page. A press hides the touch controls,
  // the first press only takes the prompt away (its release is not the game's either), and
  // Space or Esc closes a message as OK. A browser may count no pad button as the player's
  // gesture that lets the page sound: the next key or click then starts the sound.
  let unlockingPadKey = null, soundAfterPad = false;
  function padKey(vk, down) {
    if (down) showPads(false);
    if (ended && messageBox.hidden) return;
    if (!messageBox.hidden) {
      if (down && (vk === 13 || vk === 27 || vk === 32)) closeMessage();
      return;
    }
    if (down && unlock(null)) { unlockingPadKey = vk; soundAfterPad = audio.state !== 'running'; return; }
    if (!down && unlockingPadKey === vk) { unlockingPadKey = null; return; }
    sendKey(down ? 1 : 0, vk, 0, 0, 0);
  }
  function startSoundAfterPad() {
    if (!soundAfterPad) return;
    soundAfterPad = false;
    resumeBoth();
  }
  // The sound started after all (the browser let the pad's press count): nothing is left to do.
  audio.addEventListener('statechange', () => { if (audio.state === 'running') soundAfterPad = false; });
  window.addEventListener('keydown', startSoundAfterPad);
  window.addEventListener('mousedown', startSoundAfterPad);
  window.addEventListener('touchstart', startSoundAfterPad);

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
  // No long-press or right-click menu anywhere on the page but on its links.
  document.addEventListener('contextmenu', (e) => { if (!e.target.closest('a')) e.preventDefault(); });

  // ---- The touch controls: each finger presses the button under it ------------------------
  // A button is down while any finger is on it; a finger that slides onto another button
  // releases the first and presses the second. Each press and release is one key-down and one
  // key-up through sendKey, as the keyboard's keys are.
  const fingers = new Map();  // pointer id -> the button it holds
  const holds = new Map();    // virtual-key code -> the number of fingers on its button
  function press(button) {
    const vk = +button.dataset.vk;
    const n = holds.get(vk) || 0;
    holds.set(vk, n + 1);
    button.classList.add('held');
    if (n === 0 && Module.calledRun && unlocked && !ended && messageBox.hidden) sendKey(1, vk, 0, 0, 0);
    else if (n === 0) holds.set(vk, -1);  // pressed before the game could hear it: never released to it
  }
  function release(button) {
    const vk = +button.dataset.vk;
    const n = holds.get(vk) || 0;
    if (n === -1) { holds.delete(vk); button.classList.remove('held'); return; }
    if (n <= 1) {
      holds.delete(vk);
      button.classList.remove('held');
      if (n === 1 && Module.calledRun && !ended) sendKey(0, vk, 0, 0, 0);
    } else {
      holds.set(vk, n - 1);
    }
  }
  function releaseAllPads() {
    // (No destructuring in for-of here: emscripten's minifier prints it wrongly.)
    for (const button of fingers.values()) release(button);
    fingers.clear();
  }
  function buttonAt(x, y) {
    const element = document.elementFromPoint(x, y);
    const button = element && element.closest('.pad button');
    return button || null;
  }
  for (const pad of [padLeft, padRight]) {
    pad.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      const button = e.target.closest('button');
      if (!button || fingers.has(e.pointerId)) return;
      if (pad.hasPointerCapture && pad.hasPointerCapture(e.pointerId)) pad.releasePointerCapture(e.pointerId);
      fingers.set(e.pointerId, button);
      press(button);
    });
  }
  window.addEventListener('pointermove', (e) => {
    const held = fingers.get(e.pointerId);
    if (!held) return;
    const now = buttonAt(e.clientX, e.clientY);
    // Sliding within a side keeps to that side's buttons; off every button keeps the last one.
    if (now && now !== held && now.parentElement === held.parentElement) {
      release(held);
      fingers.set(e.pointerId, now);
      press(now);
    }
  });
  function fingerUp(e) {
    const held = fingers.get(e.pointerId);
    if (!held) return;
    fingers.delete(e.pointerId);
    release(held);
  }
  window.addEventListener('pointerup', fingerUp);
  window.addEventListener('pointercancel', fingerUp);
  // A touch anywhere brings the controls back; on the controls it makes no mouse events.
  document.addEventListener('touchstart', (e) => {
    showPads(true);
    if (e.target.closest && e.target.closest('.pad')) e.preventDefault();
  }, { passive: false });
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  function focusLost() {
    releaseAllPads();
    if (Module.calledRun && !ended) Module._kelpo_web_focus_lost();
  }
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

  // At the first save the page asks the browser to keep its storage (a browser may otherwise clear
  // it when space runs short); the answer goes to the console.
  let keepAsked = false;
  function askToKeep() {
    if (keepAsked || !navigator.storage || !navigator.storage.persist) return;
    keepAsked = true;
    navigator.storage.persisted().then((already) => already || navigator.storage.persist()).then(
      (kept) => console.log(kept ? 'kelpo: the browser keeps the saved game until its site data is cleared'
                                 : 'kelpo: the browser may clear the saved game when it runs short of space'),
      (e) => console.log('kelpo: the browser did not answer whether it keeps the saved game: ' + e));
  }

  function persist() {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    writeSaves((error) => {
      persisting = false;
      if (error) {
        // The game has saved (its file is whole in the page); only the browser did not keep it.
        console.warn('kelpo: the saved game could not be kept in the browser: ' + error);
        Module.kelpoPage.indicator(words().unkept, 8000);
      } else {
        askToKeep();
        updateResume();
      }
      window.kelpoPersisted = (window.kelpoPersisted || 0) + 1;
      if (persistAgain) { persistAgain = false; persist(); }
    });
  }

  Module.kelpoPage = {
    // The rectangles of the picture that changed (x, y, w, h each; none when the game drew only
    // what was already there): only those are converted and put on the canvas.
    present(pixels, width, height, rects, ticks) {
      for (let k = 0; k + 3 < rects.length; k += 4) {
        const x = rects[k], y = rects[k + 1], w = rects[k + 2], h = rects[k + 3];
        // 0x00RRGGBB to the canvas's bytes R, G, B, A (little-endian words 0xAABBGGRR).
        for (let row = y; row < y + h; ++row) {
          for (let i = row * width + x, end = i + w; i < end; ++i) {
            const p = pixels[i];
            imageWords[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
          }
        }
        context2d.putImageData(image, 0, 0, x, y, w, h);
        stats.uploads++;
      }
      if (rects.length > 0) stats.presents++;
      if (stats.firstFrameMs < 0 && ticks >= 1) stats.firstFrameMs = performance.now();
    },
    // The scene the game reports (window.kelpoScene, for Continue and the end-to-end test).
    scene(scene) {
      if (window.kelpoScene === scene) return;
      window.kelpoScene = scene;
      updateResume();
    },
    message(text) {
      document.getElementById('message-text').textContent = text;
      messageBox.hidden = false;
      document.getElementById('message-ok').focus();
    },
    cursor(wait) { document.body.classList.toggle('wait', !!wait); },
    // F1 and the menus' help items: the page's own help, in the player's language.
    help() {
      const address = `help/page-${window.kelpoLanguage}.html`;
      const tab = window.open(address, '_blank');
      if (tab) tab.opener = null;
      else this.indicator(words().helpAt(address), 8000);
    },
    volume(what, value) {
      const w = words();
      this.indicator(what === 0 ? w.music(value) : what === 1 ? w.effects(value) : value ? w.soundOn : w.soundOff);
    },
    language(language) {
      window.kelpoLanguage = language;
      document.documentElement.lang = language;
      for (const element of document.querySelectorAll('[data-word]')) element.textContent = words()[element.dataset.word];
      updateResume();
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
      resumeButton.hidden = true;
      releaseAllPads();
      document.getElementById('ended-text').textContent = words().ended;
      const show = () => { document.getElementById('ended').hidden = false; };
      if (messageBox.hidden) show();
      else showEnd = show;
      persist();
    },
    persist,
    padKey,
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

  // ---- Continue: the saved game in one step ------------------------------------------------
  // The player's own save, once one is kept in the browser's storage: the page sends the keys a
  // player would to load it from the pause menu, waiting for each scene before the next key:
  // the title's first item and Enter (a new game's story), a key (day 1's card), a key (the
  // shop, after its shutter), Esc (the pause menu), Down and Enter (LOAD DATA: the saved day's
  // card). The game itself is not changed; a step that does not come within its time ends it.
  const promptResume = document.getElementById('prompt-resume');
  function savedDay() {
    try {
      const name = FS.readdir(saveFolder).find((n) => n.toLowerCase() === 'savedata.txt');
      if (!name) return null;
      const day = parseInt(FS.readFile(saveFolder + '/' + name, { encoding: 'utf8' }), 10);
      return Number.isFinite(day) ? day : null;
    } catch (e) {
      return null;
    }
  }
  let resuming = false;
  function updateResume() {
    const day = window.kelpoLoaded && !ended && !resuming ? savedDay() : null;
    const text = day === null ? '' : words().resume(day);
    promptResume.textContent = text;
    resumeButton.textContent = day === null ? '' : words().resumeShort(day);
    promptResume.hidden = day === null || unlocked;
    resumeButton.hidden = day === null || !unlocked || window.kelpoScene !== 1;
  }
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // Waits until the scene comes, for at most `ticks` of the game's ticks (so a slow device
  // waits as long in game time), and never longer than a minute.
  async function waitForScene(scene, ticks) {
    const from = stats.ticks, started = performance.now();
    while (window.kelpoScene !== scene) {
      if (ended || stats.ticks - from > ticks || performance.now() - started > 60000) return false;
      await sleep(20);
    }
    return true;
  }
  function tap(vk) { sendKey(1, vk, 0, 0, 0); sendKey(0, vk, 0, 0, 0); }
  async function resume() {
    if (resuming || ended || savedDay() === null) return;
    resuming = true;
    updateResume();
    try {
      // The menu takes keys only once it shows (the opening pictures give way on a key).
      let started = false;
      for (let attempt = 0; attempt < 4 && !started; ++attempt) {
        if (window.kelpoScene !== 1) break;
        Module._kelpo_web_mouse(0, 256, 237);  // the pointer on the first item, NEW GAME
        tap(13);
        started = await waitForScene(2, 10);
      }
      // Each step: the key, then the scene it leads to.
      const steps = [{ vk: 13, to: 3 }, { vk: 13, to: 0 }, { vk: 27, to: 11 }];
      let ok = started;
      for (const step of steps) {
        if (!ok) break;
        tap(step.vk);
        ok = await waitForScene(step.to, step.to === 0 ? 100 : 20);
      }
      if (ok) {
        tap(40);
        tap(13);
        ok = await waitForScene(3, 20);
      }
      if (!ok) console.warn('kelpo: continuing the saved game stopped at scene ' + window.kelpoScene);
      window.kelpoResumed = ok ? 'done' : 'stopped';  // for the end-to-end test
    } finally {
      resuming = false;
      updateResume();
    }
  }
  promptResume.addEventListener('click', (e) => { unlock(e); resume(); });
  resumeButton.addEventListener('click', () => { canvas.focus(); resume(); });

  // ---- Ready: the game runs -------------------------------------------------------------
  // The prompt asks for the first key; a key or tap made while loading starts the sound now.
  function ready() {
    window.kelpoLoaded = true;
    document.getElementById('progress').hidden = true;
    document.getElementById('prompt-text').textContent = words().prompt;
    updateResume();
    if (window.kelpoEarlyInput) unlock(null);
    if (connectedPads().length > 0) watchPads();
    // The offline copy, once the game is on the screen (it fetches the page's files once more,
    // mostly from the browser's cache, so it waits until they are no longer needed at once).
    if ('serviceWorker' in navigator && new URLSearchParams(location.search).get('offline') !== 'off') {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('kelpo: no offline copy: ' + e));
    }
  }
  // The test clock's ticks (?clock=test: the end-to-end test runs the game tick by tick).
  window.kelpoStep = (count) => Module._kelpo_web_step(count);
  Module.postRun = Module.postRun || [];
  Module.postRun.push(ready);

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
