// The page's side of the game (linked in front of the generated start-up code): the command line from
// the page's address, the canvas, the loading bar, the saved data on IndexedDB, and what a run leaves for
// the page (the report, a screenshot, the saved files) when it ends.
//
// Address parameters are the game's flags: ?level=3&autoplay&skill=high&seed=7 runs
// `deadstop --level 3 --autoplay --skill high --seed 7`. A few take no file name here: `report` writes the
// run report into #report as it grows, `screenshot` the last frame as base64 PNG into #screenshot, and
// `saves` (page only) the saved files into #saves when the run ends. `fixed-frames` (page only, and always
// in a headless browser) steps exact 1/60 s frames on a timer, so a run is the same on every machine;
// `size=1280x720` (page only) gives the canvas that size in CSS pixels instead of the whole window.

(function () {
  'use strict';
  const dataDir = '/data';  // mounted on IndexedDB, passed as --data-dir
  const reportFile = '/run-report.jsonl';
  const screenshotFile = '/last-frame.png';
  const params = new URLSearchParams(location.search);
  const byId = (id) => document.getElementById(id);

  function showMessage(title, text) {
    const box = byId('message');
    box.replaceChildren();
    const h = document.createElement('h1');
    h.textContent = title;
    const p = document.createElement('p');
    p.textContent = text;
    box.append(h, p);
    box.style.display = 'block';
    byId('loading').style.display = 'none';
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    showMessage('Dead Stop needs WebGL 2',
                'This browser does not offer WebGL 2 (or it is turned off). Try a current Chrome, Edge, ' +
                'Firefox or Safari, and check that hardware acceleration is on.');
    throw new Error('WebGL 2 is not available');
  }

  // The command line.
  const args = [];
  const pageOnly = new Set(['saves', 'fixed-frames', 'size']);
  params.forEach((value, name) => {
    if (pageOnly.has(name)) return;
    args.push('--' + name);
    if (name === 'report') args.push(value || reportFile);
    else if (name === 'screenshot') args.push(value || screenshotFile);
    else if (value !== '') args.push(value);
  });
  if (!params.has('data-dir')) args.push('--data-dir', dataDir);
  Module.arguments = args;
  Module.canvas = byId('canvas');
  const size = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
  if (size) Object.assign(Module.canvas.style, {width: size[1] + 'px', height: size[2] + 'px'});
  // SDL sizes its drawing to the canvas on the window's resize events; a canvas can change size without
  // one (the page settling, a phone's bars), so every change of its size is announced as one.
  new ResizeObserver(() => dispatchEvent(new Event('resize'))).observe(Module.canvas);
  Module.fixedFrames = params.has('fixed-frames') || /HeadlessChrome/.test(navigator.userAgent);

  // Under test the drawing stays after it is shown, so a browser's own screenshot of the page has it.
  if (Module.fixedFrames) {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
      return getContext.call(this, kind, Object.assign({}, attributes, {preserveDrawingBuffer: true}));
    };
  }

  // Output goes to the console; the last error line is also shown if the run fails.
  let lastError = '';
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    console.warn(text);
    lastError = text;
  };

  // A headless browser under a virtual time budget runs its clock ahead whenever no task is due, and the
  // answers of IndexedDB are no task: while one is awaited there, a short busy task keeps coming, so they
  // arrive within the budget. Only under fixed frames (a test); a person's browser just waits.
  let awaited = 0, spun = 0;
  function awaitBrowser() {
    if (!Module.fixedFrames) return () => {};
    if (++awaited === 1) setTimeout(function spin() {
      for (let i = 0; i < 1e6; ++i) spun = (spun + i) | 0;
      if (awaited > 0) setTimeout(spin, 0);
    }, 0);
    return () => --awaited;
  }

  // The loading bar: the .data package reports its bytes through setStatus, the .wasm is fetched here.
  const progress = {data: [0, 0], wasm: [0, 0]};
  function drawProgress() {
    const done = progress.data[0] + progress.wasm[0], total = progress.data[1] + progress.wasm[1];
    byId('bar').firstElementChild.style.width = total > 0 ? (100 * done / total).toFixed(1) + '%' : '0';
  }
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) {
      progress.data = [Number(m[1]), Number(m[2])];
      drawProgress();
    }
  };
  Module.instantiateWasm = (imports, receive) => {
    const done = awaitBrowser();  // compiling is no network fetch: a virtual clock would run ahead
    fetch('deadstop.wasm')
        .then((response) => {
          if (!response.ok) throw new Error('deadstop.wasm: ' + response.status + ' ' + response.statusText);
          progress.wasm[1] = Number(response.headers.get('Content-Length')) || 0;
          const reader = response.body.getReader(), parts = [];
          const readAll = () => reader.read().then((chunk) => {
            if (chunk.done) return new Blob(parts).arrayBuffer();
            parts.push(chunk.value);
            progress.wasm[0] += chunk.value.length;
            drawProgress();
            return readAll();
          });
          return readAll();
        })
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => showMessage('Dead Stop could not start', String(error)))
        .finally(done);
    return {};
  };
  Module.preMainLoop = () => {
    byId('loading').style.display = 'none';
    Module.preMainLoop = null;
  };

  // Saved data: the data folder is read from IndexedDB before the game starts and written back after
  // every crash-safe write (the game says so through fileWritten) and when the page is hidden.
  let loaded = false, syncing = false, syncAgain = false;
  function persist() {
    if (!loaded) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    const done = awaitBrowser();
    FS.syncfs(false, (error) => {
      syncing = false;
      done();
      if (error) console.warn('Could not keep the saved data in the browser: ' + error);
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }
  (Module.preRun = Module.preRun || []).push(() => {
    ENV.DEADSTOP_CONTENT_DIR = '/content';  // where the .data package puts the content folder
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('saved data');
    const done = awaitBrowser();
    FS.syncfs(true, (error) => {
      done();
      if (error) console.warn('Could not read the saved data from the browser: ' + error);
      loaded = true;
      removeRunDependency('saved data');
    });
  });
  const reportPath = args[args.indexOf('--report') + 1];
  Module.fileWritten = (path) => {
    if (path.startsWith(dataDir + '/')) persist();
    if (params.has('report') && path === reportPath) byId('report').textContent = FS.readFile(path, {encoding: 'utf8'});
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  addEventListener('pagehide', persist);

  // A crash of the program (a trap in the WebAssembly, an exception nobody caught) stops the page.
  addEventListener('error', (event) => {
    if (event.error && event.error.stack) console.error(event.error.stack);
    showMessage('Dead Stop stopped', String(event.message));
  });

  // The end of a run.
  Module.gameEnded = (code) => {
    document.body.dataset.exitCode = code;
    if (params.has('screenshot') && code === 0) {
      const png = FS.readFile(args[args.indexOf('--screenshot') + 1]);
      let text = '';
      for (let i = 0; i < png.length; i += 0x8000) text += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
      byId('screenshot').textContent = btoa(text);
    }
    if (params.has('saves')) {
      const saves = document.createElement('pre');
      saves.id = 'saves';
      saves.style.display = 'none';
      for (const name of FS.readdir(dataDir).filter((n) => n !== '.' && n !== '..').sort()) {
        const path = dataDir + '/' + name;
        if (FS.isFile(FS.stat(path).mode)) saves.textContent += name + ' ' + FS.readFile(path, {encoding: 'utf8'}) + '\n';
      }
      document.body.append(saves);
    }
    persist();
    if (code !== 0) showMessage('Dead Stop stopped', lastError || 'The game ended with exit code ' + code + '.');
  };
})();
