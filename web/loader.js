// The page's loader, written into index.html by scripts/web: it shows the download's progress on
// the prompt from the first byte, fetches the game's script, wasm and data (each compressed with
// gzip at build time, so that any static server sends the small size) and unpacks them in the
// browser, then starts the game's script with the unpacked wasm and data. A key or a tap while
// it loads is remembered: the page (web/page.js) starts the sound as soon as the game is ready.
//
// It also holds the page's own words in both languages (kelpoWords), which page.js uses too.
'use strict';

// What scripts/web built: the build's name and the compressed files with their sizes.
window.kelpoBuild = @BUILD@;

window.kelpoWords = {
  en: {
    loading: (done, total) => `Loading the game: ${done} of ${total} MB`,
    queued: 'The sound starts as soon as the game is ready.',
    prompt: 'Click, tap or press any key to start the sound.',
    resume: (day) => `Continue the saved game (day ${day})`,
    resumeShort: (day) => `Continue (day ${day})`,
    legal: 'Kelpo is free software under the MIT licence.',
    licences: 'Licences',
    failed: (why) => `The game could not be loaded (${why}). Reload the page to try again.`,
    ended: 'The game has ended. Reload the page to play again.',
    unkept: 'The browser did not keep the saved game: it lasts until the page is closed',
    helpAt: (address) => `The help page is at ${address} beside this page`,
    music: (n) => `Music ${n} %`,
    effects: (n) => `Effects ${n} %`,
    soundOff: 'Sound off',
    soundOn: 'Sound on',
    padAction: 'Space',
    padEsc: 'Esc',
  },
  ja: {
    loading: (done, total) => `読み込み中: ${done} / ${total} MB`,
    queued: 'ゲームの準備ができしだい音が鳴ります。',
    prompt: 'クリック・タップするかキーを押すと音が鳴ります。',
    resume: (day) => `セーブしたゲームをつづける（${day}日目）`,
    resumeShort: (day) => `つづきから（${day}日目）`,
    legal: 'Kelpo は MIT ライセンスのフリーソフトウェアです。',
    licences: 'ライセンス',
    failed: (why) => `ゲームを読み込めませんでした（${why}）。ページを再読み込みしてください。`,
    ended: 'ゲームを終了しました。もう一度遊ぶときはページを再読み込みしてください。',
    unkept: 'ブラウザーがセーブデータを保存しませんでした。ページを閉じるまで有効です',
    helpAt: (address) => `ヘルプはこのページと同じ場所の ${address} にあります`,
    music: (n) => `音楽 ${n} %`,
    effects: (n) => `効果音 ${n} %`,
    soundOff: '音を消しました',
    soundOn: '音を出します',
    padAction: 'スペース',
    padEsc: 'Esc',
  },
};

var Module = {};

(function () {
  // The language as the game's main will choose it (app/kelpo_web.cpp): ?lang=, else the
  // browser's; main says which it chose once it runs (Module.kelpoPage.language).
  const asked = (new URLSearchParams(location.search).get('lang') || navigator.language || '').toLowerCase();
  const language = asked.startsWith('ja') ? 'ja' : 'en';
  window.kelpoLanguage = language;
  document.documentElement.lang = language;
  const words = () => window.kelpoWords[window.kelpoLanguage];
  for (const element of document.querySelectorAll('[data-word]')) element.textContent = words()[element.dataset.word];

  const promptText = document.getElementById('prompt-text');
  const progress = document.getElementById('progress');
  const files = window.kelpoBuild.files;
  const total = Object.values(files).reduce((a, b) => a + b, 0);
  let received = 0;
  const megabytes = (n) => (n / 1e6).toFixed(1);
  function showProgress() {
    if (window.kelpoLoaded) return;
    progress.value = total ? received / total : 0;
    promptText.textContent = words().loading(megabytes(received), megabytes(total)) +
        (window.kelpoEarlyInput ? '\n' + words().queued : '');
    promptText.style.whiteSpace = 'pre-line';
  }
  showProgress();

  // The sound can only start inside a key or a tap: the contexts are made now and resumed by
  // the first one, even while the game still loads (page.js plays the effects through the first,
  // with the smallest buffers, and the tune through the second, with 100 ms ones: see there).
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  window.kelpoAudioContext = new AudioContextClass({ latencyHint: 'interactive' });
  window.kelpoMusicContext = new AudioContextClass({ latencyHint: 0.1 });
  function early(event) {
    if (window.kelpoLoaded) return;
    if (event.type === 'keydown' && (event.key === 'F5' || event.key === 'F12' || event.ctrlKey)) return;
    window.kelpoEarlyInput = true;
    window.kelpoAudioContext.resume();
    window.kelpoMusicContext.resume();
    showProgress();
  }
  window.addEventListener('keydown', early);
  window.addEventListener('pointerdown', early);

  // One compressed file, unpacked as it arrives; its bytes count on the prompt.
  async function fetchUnpacked(name) {
    const response = await fetch(name);
    if (!response.ok || !response.body) throw new Error(`${name}: ${response.status}`);
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        received += chunk.byteLength;
        showProgress();
        controller.enqueue(chunk);
      },
    }));
    return new Response(counted.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  function fail(error) {
    console.error('kelpo: the game could not be loaded: ' + error);
    promptText.textContent = words().failed(String(error && error.message ? error.message : error));
    progress.hidden = true;
  }

  const script = fetchUnpacked('kelpo.js.gz');
  const wasm = fetchUnpacked('kelpo.wasm.gz').then((bytes) => WebAssembly.compile(bytes));
  const data = fetchUnpacked('kelpo.data.gz');
  Promise.all([script, wasm, data]).then(([scriptBytes, wasmModule, dataBytes]) => {
    // The data package and the wasm, handed to emscripten's own start-up as it asks for them.
    Module.getPreloadedPackage = () => dataBytes;
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule), fail);
      return {};
    };
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([scriptBytes], { type: 'text/javascript' }));
    element.onerror = () => fail('kelpo.js');
    document.body.appendChild(element);
  }, fail);
})();
