// The page around the toy: WebGL, WebAudio, fetch, touch and mouse, the
// page's loop, and the hooks a test drives. The toy itself is toybelt.wasm;
// its browser world calls the functions of Module.toy below.
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);
  const underTest = params.has('test');
  // Switches for looking into the drawing, on when named without "=0".
  const flag = (name) => params.has(name) && params.get(name) !== '0';
  const fullRedraw = flag('full-redraw');    // every frame whole, no kept picture
  // Tints what each frame drew again; the picture is then kept in a texture,
  // as a canvas that keeps its pixels would keep the tint as well.
  const showDamage = flag('show-damage');
  // Where the last picture is kept: in a texture shown with one full-screen
  // quad (what GPUs, phones' above all, do best), or by the canvas itself
  // (cheaper where a software rasteriser draws). keep-in-canvas=1 or =0
  // overrides the choice.
  const keepSwitch = params.get('keep-in-canvas');
  let keepInCanvas = false;
  // Without WebGL (or with ?renderer=2d) the app's own rasteriser paints in
  // the module and the page copies the rectangles that changed into a 2D
  // canvas: `ctx2d` is set then, and `gl` stays null.
  const force2d = params.get('renderer') === '2d';
  let ctx2d = null;
  const stats = {
    start: performance.now(), firstFrame: null, startupDecoded: null, allDecoded: null, longestDecodeStepMs: 0,
    frames: 0, drawCalls: 0, lastDrawCalls: 0, lastTriangles: 0, lastPixels: 0, lastBoxes: [], frameCpuMs: [], taps: [],
  };
  window.toybeltStats = stats;
  window.toybeltAudioState = () => (audio ? audio.state : 'none');
  const canvas = document.getElementById('stage');
  const failBox = document.getElementById('failed');

  function fail(message) {
    failBox.textContent = message;
    failBox.hidden = false;
  }

  // ---- sounds ---------------------------------------------------------
  // sounds.json: every sound's exact sample count, so the toy knows each
  // length before a byte of audio arrives; `order` puts the start-up set first.
  let manifest = { rate: 22050, lead: 0, sounds: {}, order: [] };
  let audio = null;
  let out = null;
  const buffers = new Map();   // key -> AudioBuffer, trimmed to its exact length
  const channels = new Map();  // id -> {key, at, startMs, repeats, durationMs, node}
  let lastInputAt = null;      // the touch or click the next sound answers
  let handledAt = 0;           // when the page's handler took it

  // The context that plays is made on the first touch, click or key, the
  // gesture that lets it start anyway: opening the audio device can hold
  // the main thread for a long task. Sounds are decoded meanwhile by an
  // offline context at the files' rate, which opens nothing.
  let decoder = null;
  function decoderCtx() {
    const Off = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!decoder && Off) {
      try { decoder = new Off({ numberOfChannels: 1, length: 1, sampleRate: manifest.rate }); } catch (e) {
        try { decoder = new Off(1, 1, manifest.rate); } catch (e2) { decoder = null; }
      }
    }
    return decoder;
  }
  function ensureAudio() {
    if (audio) return audio;
    audio = makeAudio();
    if (audio) {
      out = audio.createGain();
      out.connect(audio.destination);
    }
    return audio;
  }

  function makeAudio() {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return null;
    // At the files' own rate nothing is resampled and decoded sounds take
    // half the memory; browsers that refuse the rate get their own.
    try {
      return new Ctx({ sampleRate: manifest.rate, latencyHint: 'interactive' });
    } catch (e) {
      try { return new Ctx({ latencyHint: 'interactive' }); } catch (e2) { return null; }
    }
  }

  // Encoders put silence before and after the samples; a decoder that does
  // not take it off leaves `lead` extra frames in front. Cut to the exact
  // length so loops stay seamless.
  function trimmed(buf, frames) {
    const want = Math.round(frames * buf.sampleRate / manifest.rate);
    if (Math.abs(buf.length - want) <= 1 || buf.length < want) return buf;
    const lead = Math.min(Math.round(manifest.lead * buf.sampleRate / manifest.rate), buf.length - want);
    const cut = decoderCtx().createBuffer(buf.numberOfChannels, want, buf.sampleRate);
    for (let c = 0; c < buf.numberOfChannels; c++) {
      cut.copyToChannel(buf.getChannelData(c).subarray(lead, lead + want), c);
    }
    return cut;
  }

  function channelTotalMs(ch) {
    return Math.max(0, ch.durationMs - Math.max(0, ch.startMs)) + ch.durationMs * Math.max(0, ch.repeats);
  }

  // Starts a channel's audio where it should be by now: a sound played
  // before its data arrived, or before the first touch unlocked audio,
  // comes in late but ends on time.
  function startNode(id, ch) {
    const buf = buffers.get(ch.key);
    if (!buf || !audio || audio.state !== 'running' || ch.node) return;
    const elapsed = underTest ? 0 : performance.now() - ch.at;
    const remaining = channelTotalMs(ch) - elapsed;
    if (remaining <= 0) { channels.delete(id); return; }
    const loop = ch.repeats > 0;
    let offset = (Math.max(0, ch.startMs) + elapsed) / 1000;
    if (loop) offset %= buf.duration;
    else if (offset >= buf.duration) { channels.delete(id); return; }
    const node = audio.createBufferSource();
    node.buffer = buf;
    node.loop = loop;
    node.connect(out);
    node.onended = () => { if (channels.get(id) === ch) channels.delete(id); };
    node.start(0, offset);
    if (loop || remaining < (buf.duration - offset) * 1000 - 1) node.stop(audio.currentTime + remaining / 1000);
    ch.node = node;
    if (lastInputAt !== null) {
      stats.taps.push({ ms: performance.now() - lastInputAt, inHandlerMs: performance.now() - handledAt, baseLatency: audio.baseLatency || 0,
                        outputLatency: audio.outputLatency || 0 });
      lastInputAt = null;
    }
  }

  function startPending() {
    for (const [id, ch] of channels) startNode(id, ch);
  }

  function unlockAudio() {
    if (!ensureAudio() || audio.state === 'running') return;
    // iOS lets audio start only inside a touch's end; a silent sample opens it.
    const b = audio.createBuffer(1, 1, audio.sampleRate);
    const s = audio.createBufferSource();
    s.buffer = b;
    s.connect(audio.destination);
    s.start(0);
    audio.resume().then(startPending, () => {});
  }

  // Each sound is fetched, then decoded, once; a sound that failed either
  // way is tried again later (and at once when the toy asks for it), and
  // until then its channels run silent for their catalogued length.
  const loads = new Map();   // key -> {busy, tries, retry (timer), counted in the first round}
  const backgroundKeys = [];  // fetched after the first frame, leaving a connection free
  let firstPass = 0;          // sounds of the first round not yet tried once
  let firstPassDone = null;   // resolves once every sound was tried once
  const pending = [];         // fetched sounds waiting for their turn at the decoder
  let decodeScheduled = false;

  let toyRuns = null, startupDone = null;
  const toyStarted = new Promise((resolve) => { toyRuns = resolve; });
  const startupIn = new Promise((resolve) => { startupDone = resolve; });

  function loadOf(key) {
    let l = loads.get(key);
    if (!l) loads.set(key, l = { busy: false, tries: 0, retry: null, counted: false });
    return l;
  }

  async function fetchSound(key, priority) {
    const info = manifest.sounds[key];
    const resp = await fetch('sounds/' + info.file, { priority });
    if (!resp.ok) throw new Error(info.file + ': ' + resp.status);
    return resp.arrayBuffer();
  }

  // The promise form alone: with callbacks as well, a failed decode would
  // also reject a promise nobody holds.
  // The main thread's share of it, the longest step, is in toybeltStats.
  async function decodeSound(key, bytes) {
    const step = (since) => { stats.longestDecodeStepMs = Math.max(stats.longestDecodeStepMs, performance.now() - since); };
    let t = performance.now();
    const decoding = decoderCtx().decodeAudioData(bytes);
    step(t);
    const buf = await decoding;
    t = performance.now();
    buffers.set(key, trimmed(buf, manifest.sounds[key].frames));
    for (const [id, ch] of channels) if (ch.key === key) startNode(id, ch);
    step(t);
  }

  // Background sounds are handed to the decoder one per task, a few in
  // flight, so a touch or a frame always finds the main thread between two.
  let decoding = 0;
  function decodeInTurn(key, bytes) {
    return new Promise((resolve, reject) => { pending.push({ key, bytes, resolve, reject }); pumpDecodes(); });
  }
  function pumpDecodes() {
    if (decodeScheduled || !pending.length || decoding >= 4) return;
    decodeScheduled = true;
    setTimeout(() => {
      decodeScheduled = false;
      const job = pending.shift();
      decoding++;
      decodeSound(job.key, job.bytes).then(job.resolve, job.reject).finally(() => { decoding--; pumpDecodes(); });
      pumpDecodes();
    }, 0);
  }

  function settled(l) {
    l.busy = false;
    if (!l.counted) {
      l.counted = true;
      if (--firstPass === 0 && firstPassDone) firstPassDone();
    }
  }

  // Tried again later, a bad file fetched anew too: the copy that came may be the damaged one.
  function failed(key, l, e) {
    l.tries++;
    const wait = Math.min(60000, 2000 * 2 ** (l.tries - 1));
    console.warn('toybelt: sound ' + key + ' not loaded (' + e + '); trying again in ' + wait / 1000 + ' s');
    l.retry = setTimeout(() => { l.retry = null; loadSound(key, false); }, wait);
    settled(l);
  }

  // Fetches `key` and has it decoded; never rejects. `now`: the toy needs it,
  // or it is one of the start-up set, so it goes first and decodes at once,
  // and the promise waits for the decoding; otherwise only for the fetch.
  async function loadSound(key, now) {
    const l = loadOf(key);
    if (l.busy || buffers.has(key) || !decoderCtx()) return;
    l.busy = true;
    if (l.retry !== null) { clearTimeout(l.retry); l.retry = null; }
    let bytes;
    try {
      bytes = await fetchSound(key, now ? 'high' : 'low');
    } catch (e) {
      failed(key, l, e);
      return;
    }
    const decoded = (now ? decodeSound(key, bytes) : decodeInTurn(key, bytes)).then(() => settled(l), (e) => failed(key, l, e));
    if (now) await decoded;
  }

  // A sound the toy plays before it is in: fetched now, ahead of the rest.
  function needSound(key) {
    if (!decoderCtx() || buffers.has(key) || !manifest.sounds[key]) return;
    if (underTest && !params.has('allsounds')) return;
    loadSound(key, true);
  }

  async function runQueue(keys, n, now) {
    await Promise.all(Array.from({ length: n }, async () => {
      while (keys.length) await loadSound(keys.shift(), now);
    }));
  }

  // The start-up set as the toy starts; the rest after the first frame, at
  // low priority, so that nothing the first frame needs waits behind them.
  // Resolves once every sound was tried once.
  function loadSounds() {
    if (!decoderCtx()) { startupDone(); return Promise.resolve(); }
    const startup = manifest.order.slice(0, manifest.startup || 0);
    // A test page plays through its sounds' lengths, not their samples: the
    // start-up set is decoded (the real path), the rest only when asked for.
    const rest = underTest && !params.has('allsounds') ? [] : manifest.order.slice(startup.length);
    firstPass = startup.length + rest.length;
    const all = new Promise((resolve) => { firstPassDone = resolve; });
    if (!firstPass) firstPassDone();
    // Nothing can be tapped before the toy runs: the start-up set waits for
    // the wasm instead of sharing the network with it.
    toyStarted.then(() => runQueue(startup.slice(), 6, true))
      .then(() => { stats.startupDecoded = performance.now() - stats.start; startupDone(); });
    backgroundKeys.push(...rest);
    return all.then(() => { stats.allDecoded = performance.now() - stats.start; });
  }

  // After the first frame: the sounds that are not needed yet.
  function loadRest() {
    runQueue(backgroundKeys, 5, false);
  }

  // ---- drawing --------------------------------------------------------
  const ATLAS = 2048;
  const FONT = '"DejaVu Sans", Verdana, "Segoe UI", Roboto, Helvetica, Arial, sans-serif';
  let gl = null, prog = null, blit = null, vbo = null, ibo = null, tex = null, u = {};
  // The kept picture: a texture of the canvas's size on unit 2, drawn into
  // through `fbo`, shown with one full-screen quad. Null when the page cannot
  // keep one (every frame is then drawn whole into the canvas).
  let frame = null;
  let view = null;  // the size and letterbox the uniforms were last set for
  const atlas = document.createElement('canvas');
  atlas.width = atlas.height = ATLAS;
  const actx = atlas.getContext('2d', { willReadFrequently: true });
  let atlasUsed = false;

  // Whether WebGL is drawn on the CPU; a probe context, let go at once.
  function softwareRenderer() {
    const probe = document.createElement('canvas').getContext('webgl');
    if (!probe) return false;
    const info = probe.getExtension('WEBGL_debug_renderer_info');
    const name = String(probe.getParameter(probe.RENDERER)) + ' ' +
                 (info ? String(probe.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '');
    const lose = probe.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return /swiftshader|llvmpipe|softpipe|software/i.test(name);
  }

  function setupGl(software) {
    keepInCanvas = !fullRedraw && !showDamage && (keepSwitch !== null ? keepSwitch !== '0' : software);
    gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: false, stencil: false,
                                      premultipliedAlpha: false, preserveDrawingBuffer: keepInCanvas });
    if (!gl) return false;
    if (!gl.getExtension('OES_element_index_uint')) throw new Error('this browser lacks 32-bit WebGL indices');
    const vs = `attribute vec2 p; attribute vec2 t; attribute vec4 c;
      uniform vec3 m; uniform vec2 view; varying vec2 vt; varying vec4 vc;
      void main() { vec2 d = p * m.x + m.yz; gl_Position = vec4(d.x / view.x * 2.0 - 1.0, 1.0 - d.y / view.y * 2.0, 0.0, 1.0);
                    vt = t; vc = c; }`;
    // u from 2 on samples the picture atlas, from 0 the text atlas; shapes
    // (u below 0) are their colour alone.
    // Everything leaves premultiplied and is blended so: texels are smoothed
    // premultiplied (the text atlas is white, so its alpha is all there is;
    // the pictures are uploaded premultiplied), which leaves no dark fringe
    // round a scaled text or picture, as the app's own rasteriser leaves none.
    const fs = `precision mediump float; uniform sampler2D a; uniform sampler2D b; varying vec2 vt; varying vec4 vc;
      void main() { vec4 c = vec4(vc.rgb * vc.a, vc.a);
                    if (vt.x < 0.0) { gl_FragColor = c; return; }
                    gl_FragColor = vt.x >= 2.0 ? texture2D(b, vec2(vt.x - 2.0, vt.y)) * c : texture2D(a, vt).a * c; }`;
    const shader = (type, src) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, src);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
      return s;
    };
    const program = (vsrc, fsrc) => {
      const p = gl.createProgram();
      gl.attachShader(p, shader(gl.VERTEX_SHADER, vsrc));
      gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fsrc));
      gl.bindAttribLocation(p, 0, 'p');
      gl.bindAttribLocation(p, 1, 't');
      gl.bindAttribLocation(p, 2, 'c');
      gl.linkProgram(p);
      if (!gl.getProgramParameter(p, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(p));
      return p;
    };
    // The kept picture, texel for texel: the batch's last four vertices cover
    // the canvas in clip space. Pixel positions past 2048 need highp.
    blit = program('attribute vec2 p; varying vec2 q; void main() { q = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }',
      `#ifdef GL_FRAGMENT_PRECISION_HIGH
      precision highp float;
      #else
      precision mediump float;
      #endif
      uniform sampler2D f; varying vec2 q;
      void main() { gl_FragColor = texture2D(f, q); }`);
    gl.useProgram(blit);
    gl.uniform1i(gl.getUniformLocation(blit, 'f'), 2);
    prog = program(vs, fs);
    gl.useProgram(prog);
    u.m = gl.getUniformLocation(prog, 'm');
    u.view = gl.getUniformLocation(prog, 'view');
    vbo = gl.createBuffer();
    ibo = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ibo);
    // 20-byte vertices: x, y, u, v as floats, then r, g, b, a as bytes.
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
    gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
    gl.uniform1i(gl.getUniformLocation(prog, 'a'), 0);
    gl.uniform1i(gl.getUniformLocation(prog, 'b'), 1);
    tex = newTexture(gl.TEXTURE0, gl.LINEAR);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, ATLAS, ATLAS, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.clearColor(0, 0, 0, 1);
    // Every clear and draw is held to its rectangle.
    gl.enable(gl.SCISSOR_TEST);
    return true;
  }

  // A texture bound on `unit`, sampled with `filter`, clamped at its edges.
  function newTexture(unit, filter) {
    const t = gl.createTexture();
    gl.activeTexture(unit);
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return t;
  }

  // The kept picture for a canvas of w x h; false when the page cannot keep one.
  let frameRefused = '';
  function frameFor(w, h) {
    if (frame && frame.w === w && frame.h === h) return true;
    if (frameRefused === w + 'x' + h) return false;
    if (frame) {
      gl.deleteFramebuffer(frame.fbo);
      gl.deleteTexture(frame.tex);
      frame = null;
    }
    const t = newTexture(gl.TEXTURE2, gl.NEAREST);
    const max = gl.getParameter(gl.MAX_TEXTURE_SIZE);
    if (w <= max && h <= max) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.activeTexture(gl.TEXTURE0);
    const f = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, f);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
    const complete = w <= max && h <= max && gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE;
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    if (!complete) {
      gl.deleteFramebuffer(f);
      gl.deleteTexture(t);
      frameRefused = w + 'x' + h;
      console.warn('toybelt: no kept picture at ' + frameRefused + '; every frame is drawn whole');
      return false;
    }
    frame = { w, h, tex: t, fbo: f };
    return true;
  }

  // The bottles' pictures: fetched and decoded after the first frame, so
  // they never hold it up; until then bottles wear drawn emblems.
  let emblemSize = null;
  function loadEmblems() {
    return fetch('emblems.png', { priority: 'low' }).then((r) => (r.ok ? r.blob() : Promise.reject(new Error(String(r.status)))))
      // WebGL smooths them premultiplied; the 2D painter reads straight pixels.
      .then((b) => createImageBitmap(b, { premultiplyAlpha: gl ? 'premultiply' : 'none' }))
      .then((img) => {
        if (gl) {
          newTexture(gl.TEXTURE1, gl.LINEAR);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, img);
          gl.activeTexture(gl.TEXTURE0);
        } else {
          // The rasteriser reads the pictures' straight-alpha pixels.
          const c = document.createElement('canvas');
          c.width = img.width;
          c.height = img.height;
          const cx = c.getContext('2d', { willReadFrequently: true });
          cx.drawImage(img, 0, 0);
          const data = cx.getImageData(0, 0, img.width, img.height).data;
          // Allocated first: the module's memory may grow, and its old view go stale.
          const at = Module._toyweb_emblem_buffer(data.length);
          Module.HEAPU8.set(data, at);
        }
        emblemSize = [img.width, img.height];
        Module._toyweb_emblems_ready(img.width, img.height);
        stats.emblems = performance.now() - stats.start;
        wake();
        if (underTest) Module._toyweb_test_deliver();
      }, (e) => console.warn('toybelt: no emblem pictures (' + e + '); bottles wear drawn emblems'));
  }

  function font(px, bold) { return (bold ? 'bold ' : '') + px + 'px ' + FONT; }
  function metrics(s, px, bold) {
    actx.font = font(px, bold);
    const m = actx.measureText(s);
    const asc = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : px * 0.93;
    const desc = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : px * 0.24;
    return { w: Math.ceil(m.width) + 2, h: Math.ceil(asc + desc) + 2, asc: asc + 1 };
  }

  function uploadCell(x, y, w, h) {
    if (!gl) return;
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, gl.RGBA, gl.UNSIGNED_BYTE, actx.getImageData(x, y, w, h));
  }

  // The 2D painter's kept picture or canvas as readPixels gives WebGL's:
  // RGBA rows from the bottom.
  function bottomUp(rgba, w, h) {
    const out = new Uint8Array(w * h * 4);
    for (let y = 0; y < h; y++) out.set(rgba.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
    return out;
  }
  function readKept2d() {
    const w = canvas.width, h = canvas.height;
    const argb = new Uint8Array(Module.HEAPU8.buffer, Module._toyweb_raster_pixels(), w * h * 4).slice();
    for (let i = 0; i < argb.length; i += 4) { const b = argb[i]; argb[i] = argb[i + 2]; argb[i + 2] = b; }
    return bottomUp(argb, w, h);
  }

  // Rectangles of the rasteriser's picture to the 2D canvas: their RGBA
  // pixels follow each other in the module's memory from `at`. With
  // show-damage they are tinted on screen, and the last frame's tinted ones
  // are put back untinted first.
  let tinted = [];
  function showPixels(heap, at, boxes) {
    let pixels = 0;
    stats.lastBoxes = [];
    for (let i = 0; i < boxes.length; i += 4) {
      const [x, y, w, h] = boxes.subarray(i, i + 4);
      ctx2d.putImageData(new ImageData(new Uint8ClampedArray(heap.buffer, at + pixels * 4, w * h * 4), w, h), x, y);
      pixels += w * h;
      stats.lastBoxes.push([x, y, w, h]);
    }
    if (showDamage) {
      // The untinted picture comes back from the module's kept one.
      for (const [x, y, w, h] of tinted) {
        if (!stats.lastBoxes.some((b) => b[0] === x && b[1] === y && b[2] === w && b[3] === h)) untint(x, y, w, h);
      }
      ctx2d.fillStyle = 'rgba(255, 0, 160, 0.275)';
      for (const b of stats.lastBoxes) ctx2d.fillRect(...b);
      tinted = stats.lastBoxes;
    }
    stats.frames++;
    stats.lastDrawCalls = stats.lastBoxes.length;
    stats.lastTriangles = 0;
    stats.lastPixels = pixels;
    firstFrameDrawn();
  }

  function untint(x, y, w, h) {
    const cw = canvas.width;
    const kept = new Uint8Array(Module.HEAPU8.buffer, Module._toyweb_raster_pixels(), cw * canvas.height * 4);
    const img = ctx2d.createImageData(w, h);
    for (let r = 0; r < h; r++) {
      for (let c = 0; c < w; c++) {
        const s = ((y + r) * cw + x + c) * 4, d = (r * w + c) * 4;
        img.data[d] = kept[s + 2];
        img.data[d + 1] = kept[s + 1];
        img.data[d + 2] = kept[s];
        img.data[d + 3] = 255;
      }
    }
    ctx2d.putImageData(img, x, y);
  }

  function firstFrameDrawn() {
    if (stats.firstFrame !== null) return;
    stats.firstFrame = performance.now() - stats.start;
    // The rest waits for the start-up set too: the first tap needs it, and
    // on a slow network the rest would take its bandwidth.
    startupIn.then(() => setTimeout(() => { emblemsDone(loadEmblems()); loadRest(); }, 0));
  }

  // White text on a clear cell, as the atlas holds it, for the rasteriser.
  let textCanvas = null, tctx = null;
  function textPixels(s, px, bold, w, h) {
    if (!textCanvas) {
      textCanvas = document.createElement('canvas');
      tctx = textCanvas.getContext('2d', { willReadFrequently: true });
    }
    if (textCanvas.width < w || textCanvas.height < h) {
      textCanvas.width = Math.max(textCanvas.width, w);
      textCanvas.height = Math.max(textCanvas.height, h);
    }
    const m = metrics(s, px, bold);
    tctx.clearRect(0, 0, w, h);
    tctx.font = font(px, bold);
    tctx.fillStyle = '#fff';
    tctx.textBaseline = 'alphabetic';
    tctx.fillText(s, 1, m.asc);
    return tctx.getImageData(0, 0, w, h).data;
  }

  function readPixels(from) {
    const w = canvas.width, h = canvas.height;
    const px = new Uint8Array(w * h * 4);
    gl.bindFramebuffer(gl.FRAMEBUFFER, from ? from.fbo : null);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    return px;
  }

  // ---- the page's loop ------------------------------------------------
  let timer = null;
  let running = false;
  function turn() {
    timer = null;
    const t0 = performance.now();
    const framesBefore = stats.frames;
    const wait = Module._toyweb_turn();
    if (stats.frames !== framesBefore) {
      stats.frameCpuMs.push(performance.now() - t0);
      if (stats.frameCpuMs.length > 600) stats.frameCpuMs.shift();
    }
    schedule(wait);
  }
  function schedule(ms) {
    if (!running || underTest) return;
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(turn, Math.max(0, ms));
  }
  const wake = () => schedule(0);

  let lastDpr = null;
  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const r = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (running) {
      // Text is rasterised at its size in device pixels: a new ratio redraws it all.
      if (lastDpr !== null && dpr !== lastDpr) Module._toyweb_redraw_all();
      lastDpr = dpr;
      Module._toyweb_resize(w, h);
      wake();
    }
  }

  // ---- input ----------------------------------------------------------
  // One finger, as on the desktop; touches never turn into mouse events
  // because every touch event is taken here.
  let finger = null;
  let mouseHeld = false;
  let firstTap = true;
  function devicePoint(ev) {
    const r = canvas.getBoundingClientRect();
    return [(ev.clientX - r.left) * canvas.width / r.width, (ev.clientY - r.top) * canvas.height / r.height];
  }
  function pointer(down, ev, when) {
    if (!running) return;
    const [x, y] = devicePoint(ev);
    lastInputAt = when;
    handledAt = performance.now();
    stats.pointerEvents = (stats.pointerEvents || 0) + 1;
    Module._toyweb_pointer(down ? 1 : 0, x, y);
    // The touch is handled now, not on the next timer: the sound it starts
    // goes out within this event.
    if (!underTest) {
      if (timer !== null) clearTimeout(timer);
      turn();
    }
  }
  function firstGesture() {
    unlockAudio();
    if (!firstTap || underTest) return;
    firstTap = false;
    // Phones and tablets play full screen, held sideways, where allowed.
    // WebKit on older iPads has only the prefixed call, which returns nothing;
    // iPhones have neither (the home-screen app is full screen already).
    const root = document.documentElement;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    const inFull = document.fullscreenElement || document.webkitFullscreenElement;
    if (matchMedia('(pointer: coarse)').matches && enter && !inFull) {
      new Promise((resolve) => resolve(enter.call(root, { navigationUI: 'hide' }))).then(() => {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
      }, () => {});
    }
  }
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();
    if (ensureAudio() && audio.state !== 'running') audio.resume().then(startPending, () => {});
    if (finger !== null || mouseHeld) return;
    const t = e.changedTouches[0];
    finger = t.identifier;
    pointer(true, t, e.timeStamp);
  }, { passive: false });
  const touchEnd = (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      if (t.identifier !== finger) continue;
      finger = null;
      pointer(false, t, e.timeStamp);
    }
    firstGesture();
  };
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });
  canvas.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
  canvas.addEventListener('mousedown', (e) => {
    if (e.button !== 0 || finger !== null) return;
    mouseHeld = true;
    unlockAudio();
    pointer(true, e, e.timeStamp);
  });
  window.addEventListener('mouseup', (e) => {
    if (e.button !== 0 || !mouseHeld) return;
    mouseHeld = false;
    pointer(false, e, e.timeStamp);
    firstGesture();
  });
  window.addEventListener('keydown', unlockAudio);
  // Keyboard and switch play: Tab, Shift+Tab, the arrows, Enter and Space go
  // to the toy's focus while the canvas has the keyboard; Escape hands the
  // keyboard back to the page, so the toy never traps it.
  const playKeys = { Tab: 0, ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5, Enter: 6, ' ': 7 };
  function playKey(e, down) {
    if (down && e.key === 'Escape') { canvas.blur(); return; }
    if (!(e.key in playKeys) || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    if (!running || e.repeat) return;
    stats.keyEvents = (stats.keyEvents || 0) + 1;
    lastInputAt = e.timeStamp;
    handledAt = performance.now();
    Module._toyweb_key(e.key === 'Tab' && e.shiftKey ? 1 : playKeys[e.key], down ? 1 : 0);
    if (!underTest) {
      if (timer !== null) clearTimeout(timer);
      turn();
    }
  }
  canvas.addEventListener('keydown', (e) => playKey(e, true));
  canvas.addEventListener('keyup', (e) => playKey(e, false));
  // Space held when the keyboard goes elsewhere never comes up here: let go.
  canvas.addEventListener('blur', () => { if (running) { Module._toyweb_key(7, 0); wake(); } });
  // Less motion where the player asked for it in the system's settings.
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const followMotion = () => { if (running) { Module._toyweb_reduced_motion(lessMotion.matches ? 1 : 0); wake(); } };
  lessMotion.addEventListener('change', followMotion);

  // ---- what screen readers hear ---------------------------------------
  // Each caption as it shows and the focused control's name, in polite live
  // regions; a few recent captions stay so a reader catching up finds them.
  const said = document.getElementById('said'), focusedName = document.getElementById('focused');
  function mirror(region, text, keep) {
    const line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    while (region.childNodes.length > keep) region.removeChild(region.firstChild);
  }
  // A held crank is a long press: no menu, no selection, no zoom.
  for (const type of ['contextmenu', 'selectstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  window.addEventListener('resize', resize);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resize);

  // ---- screen wake lock -----------------------------------------------
  let wantAwake = false, lock = null;
  function requestLock() {
    if (!wantAwake || lock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then((l) => {
      lock = l;
      l.addEventListener('release', () => { lock = null; });
      if (!wantAwake) l.release();
    }, () => {});
  }
  document.addEventListener('visibilitychange', requestLock);

  // ---- the probe ------------------------------------------------------
  let inFlight = null;
  function probe(id, url, timeoutMs) {
    if (inFlight) inFlight.abort();
    const ac = new AbortController();
    inFlight = ac;
    const timeout = setTimeout(() => ac.abort(), timeoutMs);
    let target = url, mode = 'cors';
    try {
      const u2 = new URL(url, location.href);
      // Past every cache, the service worker's included.
      if (u2.origin === location.origin) u2.searchParams.set('t', Date.now().toString(36));
      else mode = 'no-cors';
      target = u2.href;
    } catch (e) { /* the toy traced the bad address */ }
    const done = (ok, detail) => {
      clearTimeout(timeout);
      if (inFlight === ac) inFlight = null;
      if (ac.signal.aborted && ok) return;
      Module.ccall('toyweb_http_done', null, ['number', 'number', 'string'], [id, ok ? 1 : 0, detail]);
      wake();
    };
    fetch(target, { cache: 'no-store', mode, signal: ac.signal, redirect: 'follow' })
      .then((r) => done(r.type === 'opaque' || r.ok, String(r.status)),
            (e) => done(false, ac.signal.aborted ? 'timed out or cancelled' : String(e)));
  }

  // ---- the toy's side -------------------------------------------------
  const trace = [];
  const testOptions = { labels: params.has('labels'),
                        soundMs: params.has('sound-ms') ? parseInt(params.get('sound-ms'), 10) : -1 };
  window.Module = {
    toy: {
      option(name) {
        if (name === 'test') return underTest ? 1 : 0;
        if (name === 'labels') return testOptions.labels ? 1 : 0;
        if (name === 'soundMs') return testOptions.soundMs;
        if (name === 'fullRedraw') return fullRedraw ? 1 : 0;
        if (name === 'showDamage') return showDamage ? 1 : 0;
        if (name === 'raster') return ctx2d ? 1 : 0;
        return 0;
      },
      resolveAddress(a) { try { return new URL(a, location.href).href; } catch (e) { return a; } },
      failed(message) { fail('The toy did not start: ' + message); },
      soundFrames(key) { const s = manifest.sounds[key]; return s ? s.frames : -1; },
      soundRate() { return manifest.rate; },
      play(id, key, startMs, repeats, durationMs) {
        const ch = { key, at: performance.now(), startMs, repeats, durationMs, node: null };
        channels.set(id, ch);
        if (buffers.has(key)) startNode(id, ch);
        else needSound(key);
      },
      stop(id) {
        const ch = channels.get(id);
        channels.delete(id);
        if (ch && ch.node) { ch.node.onended = null; ch.node.stop(); }
      },
      stopAll() {
        for (const ch of channels.values()) if (ch.node) { ch.node.onended = null; ch.node.stop(); }
        channels.clear();
      },
      fetch: probe,
      abortFetch() { if (inFlight) { inFlight.abort(); inFlight = null; } },
      measureText(s, px, bold) { const m = metrics(s, px, bold); return [m.w, m.h, m.asc]; },
      textPixels,
      showPixels,
      renderText(s, px, bold, x, y) {
        const m = metrics(s, px, bold);
        atlasUsed = true;
        actx.clearRect(x, y, m.w, m.h);
        actx.fillStyle = '#fff';
        actx.textBaseline = 'alphabetic';
        actx.fillText(s, x + 1, y + m.asc);
        uploadCell(x, y, m.w, m.h);
      },
      clearAtlas() {
        // A fresh atlas is clear already; clearing all of it is a long task on a phone.
        if (atlasUsed) actx.clearRect(0, 0, ATLAS, ATLAS);
        actx.fillStyle = '#fff';
        actx.fillRect(0, 0, 4, 4);
        if (gl) {
          gl.activeTexture(gl.TEXTURE0);
          gl.bindTexture(gl.TEXTURE_2D, tex);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, ATLAS, ATLAS, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
          uploadCell(0, 0, 4, 4);
        }
      },
      // One frame, as the module hands it over (PageFrame in WebWorld.cpp).
      // ranges: x, y, w, h (device pixels from the top left), first index
      // and index count, for each rectangle to clear and draw again.
      draw({ verts, idx, scale, offX, offY, w, h, ranges, whole, quad, tintFirst, tintCount }) {
        const kept = keepInCanvas || (!fullRedraw && frameFor(w, h));
        const offscreen = kept && !keepInCanvas;
        if (offscreen) gl.bindFramebuffer(gl.FRAMEBUFFER, frame.fbo);
        if (!view || view.w !== w || view.h !== h || view.scale !== scale || view.offX !== offX || view.offY !== offY) {
          view = { w, h, scale, offX, offY };
          gl.viewport(0, 0, w, h);
          gl.uniform3f(u.m, scale, offX, offY);
          gl.uniform2f(u.view, w, h);
        }
        if (whole || !kept) {
          // The bars stay black: nothing of the stage spills past its edges.
          gl.scissor(0, 0, w, h);
          gl.clear(gl.COLOR_BUFFER_BIT);
        }
        gl.bufferData(gl.ARRAY_BUFFER, verts, gl.STREAM_DRAW);
        gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STREAM_DRAW);
        let triangles = 0, pixels = 0, calls = 0;
        for (let i = 0; i < ranges.length; i += 6) {
          const [x, y, rw, rh, first, count] = ranges.subarray(i, i + 6);
          gl.scissor(x, h - y - rh, rw, rh);
          if (!whole) gl.clear(gl.COLOR_BUFFER_BIT);
          if (count > 0) {
            gl.drawElements(gl.TRIANGLES, count, gl.UNSIGNED_INT, first * 4);
            calls++;
          }
          triangles += count / 3;
          pixels += rw * rh;
        }
        if (offscreen) {
          gl.bindFramebuffer(gl.FRAMEBUFFER, null);
          gl.scissor(0, 0, w, h);
          // Copied as it is: blending would only read the pixels it overwrites.
          gl.disable(gl.BLEND);
          gl.useProgram(blit);
          gl.drawArrays(gl.TRIANGLE_FAN, quad, 4);
          gl.useProgram(prog);
          gl.enable(gl.BLEND);
          calls++;
        }
        if (tintCount > 0) {
          if (!offscreen) gl.scissor(0, 0, w, h);
          gl.drawElements(gl.TRIANGLES, tintCount, gl.UNSIGNED_INT, tintFirst * 4);
          calls++;
        }
        stats.frames++;
        stats.drawCalls += calls;
        stats.lastDrawCalls = calls;
        stats.lastTriangles = triangles;
        stats.lastPixels = pixels;
        stats.lastBoxes = [];
        for (let i = 0; i < ranges.length; i += 6) stats.lastBoxes.push(Array.from(ranges.subarray(i, i + 4)));
        firstFrameDrawn();
        return kept;
      },
      trace(t, line) {
        if (underTest) trace.push(String(t).padStart(7, ' ') + ' ' + line);
        else console.log('toybelt: ' + line);
      },
      caption(words) { mirror(said, words, 4); },
      focused(name) { mirror(focusedName, name, 1); },
      // A buzz with each burst, where the device can (the toy leaves it out
      // when muted or with less motion).
      buzz(pattern) { if (navigator.vibrate && !underTest) navigator.vibrate(pattern); },
      keepAwake(on) {
        wantAwake = on;
        if (on) requestLock();
        else if (lock) { lock.release(); lock = null; }
      },
    },
    postRun: [() => {
      running = true;
      toyRuns();
      followMotion();
      canvas.focus({ preventScroll: true });
      resize();
      // Under test the first frame is drawn at once; time waits for the test.
      if (underTest) Module._toyweb_test_deliver();
      else wake();
    }],
    print: (s) => console.log(s),
    printErr: (s) => console.warn(s),
  };

  // ---- what a test drives ---------------------------------------------
  if (underTest) {
    window.toybeltTest = {
      trace,
      line(text) { return JSON.parse(Module.ccall('toyweb_test_line', 'string', ['string'], [text])); },
      deliver() { Module._toyweb_test_deliver(); },
      // The stage's frame drawn now, even if nothing changed; whole, or where it changed.
      present(whole) { Module._toyweb_test_present(whole ? 1 : 0); },
      // The picture as drawn (the kept one, without any tint), RGBA rows from the bottom.
      readFrame() { return gl ? readPixels(frame) : readKept2d(); },
      // What the canvas shows now, tint included, read before the page composites it.
      readCanvas() {
        if (gl) return readPixels(null);
        const w = canvas.width, h = canvas.height;
        return bottomUp(new Uint8Array(ctx2d.getImageData(0, 0, w, h).data.buffer), w, h);
      },
      // A fresh toy at time 0 in the same page, for the next scenario.
      restart(soundMs, labels) {
        Module.toy.stopAll();
        finger = null;
        mouseHeld = false;
        testOptions.soundMs = soundMs === null || soundMs === undefined ? -1 : soundMs;
        testOptions.labels = !!labels;
        trace.length = 0;
        Module._toyweb_test_restart();
        resize();
        if (emblemSize) Module._toyweb_emblems_ready(emblemSize[0], emblemSize[1]);
        Module._toyweb_test_deliver();
      },
      // A clip's box in CSS pixels of the page.
      bounds(path) {
        const b = JSON.parse(Module.ccall('toyweb_test_bounds', 'string', ['string'], [path]));
        if (!b) return null;
        const r = canvas.getBoundingClientRect(), k = r.width / canvas.width;
        return [r.left + b[0] * k, r.top + b[1] * k, b[2] * k, b[3] * k];
      },
      dpr: () => window.devicePixelRatio || 1,
      gl: () => gl,
      // Where the last picture is kept.
      keptIn: () => (ctx2d ? 'pixels' : keepInCanvas ? 'canvas' : frame ? 'texture' : 'nowhere'),
      rect: () => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height, canvas.width, canvas.height]; },
      audioState: () => (audio ? audio.state : 'none'),
      decoded: () => buffers.size,
      samples: (key, from, n) => (buffers.has(key) ? Array.from(buffers.get(key).getChannelData(0).subarray(from, from + n)) : null),
      buffers: () => [...buffers].map(([k, b]) => [k, b.length, b.sampleRate, manifest.sounds[k].frames]),
    };
  }

  // ---- the offline copy and new releases -------------------------------
  // The worker is registered once this visit has fetched what it needs, so
  // that it makes its copy from what the browser already has instead of
  // fetching everything a second time beside the page. It tells how far the
  // copy is; what it lacks is asked for again with backoff while the page is
  // open, and on the next visit.
  const offlineBox = document.getElementById('offline');
  const updateButton = document.getElementById('update');
  let offlineTries = 0, offlineTimer = null, offlineHideTimer = null;
  stats.offlineReady = null;

  function showOffline(text, stay) {
    offlineBox.textContent = text;
    offlineBox.hidden = false;
    clearTimeout(offlineHideTimer);
    if (!stay) offlineHideTimer = setTimeout(() => { offlineBox.hidden = true; }, 5000);
  }

  // The next try after `offlineTries` failures: 2 s, 4 s, 8 s ... a minute.
  function askForMissing() {
    clearTimeout(offlineTimer);
    const wait = Math.min(60000, 2000 * 2 ** offlineTries++);
    offlineTimer = setTimeout(() => {
      navigator.serviceWorker.getRegistration().then((reg) => {
        if (reg && reg.active) reg.active.postMessage({ type: 'fill' });
        else registerWorker();
      }, registerWorker);
    }, wait);
  }

  async function offlineReport(m, from) {
    // A new release's own copy in the making is not this page's; it takes
    // over only once complete, and is looked for again on the next visit.
    const reg = await navigator.serviceWorker.getRegistration();
    if (reg && reg.active && from !== reg.active) return;
    if (m.essentialMissing || m.missing) {
      showOffline('offline copy: ' + (m.total - m.missing) + ' of ' + m.total + ' files, trying again', true);
      askForMissing();
      return;
    }
    offlineTries = 0;
    if (stats.offlineReady === null) {
      stats.offlineReady = performance.now() - stats.start;
      showOffline('ready to play offline', false);
    }
  }

  // Told once, in the toy's own words; the tap hands over to the new release,
  // and every page of the old one starts again on it.
  function offerUpdate(worker) {
    if (!updateButton.hidden || stats.updateOffered) return;
    stats.updateOffered = performance.now() - stats.start;
    updateButton.hidden = false;
    updateButton.onclick = () => {
      updateButton.hidden = true;
      worker.postMessage({ type: 'update-now' });
    };
  }

  function watchForUpdates(reg) {
    let controlled = !!navigator.serviceWorker.controller;
    const consider = (w) => {
      if (!w) return;
      const check = () => { if (w.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(w); };
      w.addEventListener('statechange', check);
      check();
    };
    consider(reg.waiting);
    consider(reg.installing);
    reg.addEventListener('updatefound', () => consider(reg.installing));
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      // A first copy taking over the page changes nothing; a release
      // replacing the one this page runs does.
      if (controlled) location.reload();
      controlled = true;
      if (reg.active) reg.active.postMessage({ type: 'fill' });
    });
  }

  function registerWorker() {
    const sw = navigator.serviceWorker;
    sw.register('sw.js').then((reg) => {
      if (!watching) watchForUpdates(reg);
      watching = true;
      // The copy may lack files from an earlier visit; a new release is looked for.
      if (reg.active) {
        reg.active.postMessage({ type: 'fill' });
        if (sw.controller) reg.update().catch(() => {});
      }
    }, (e) => {
      console.warn('toybelt: no offline copy yet: ' + e);
      showOffline('not ready to play offline yet', false);
      askForMissing();
    });
  }
  let watching = false;

  function startOfflineCopy(everythingTried) {
    if (!('serviceWorker' in navigator) || params.has('nosw')) return;
    // A first visit says from the start that the copy is still to come.
    if (!navigator.serviceWorker.controller) showOffline('saving the toy to play offline', true);
    navigator.serviceWorker.addEventListener('message', (e) => {
      if (e.data && e.data.type === 'offline') offlineReport(e.data, e.source);
    });
    everythingTried.then(registerWorker);
  }

  // ---- start ----------------------------------------------------------
  let emblemsDone = null;
  const emblemsTried = new Promise((resolve) => { emblemsDone = resolve; });
  // Setting up takes a few tasks, not one long one, so the page answers
  // in between; the wasm and its script are on their way meanwhile (the
  // page preloads them).
  const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
  fetch('sounds.json').then((r) => r.json()).then(async (m) => {
    manifest = m;
    // A test page has its context from the start, as its checks expect.
    if (underTest) ensureAudio();
    await nextTask();
    const software = keepSwitch === null && !force2d && softwareRenderer();
    await nextTask();
    try {
      if ((force2d || !setupGl(software)) && !(ctx2d = canvas.getContext('2d', { alpha: false }))) {
        fail('This browser cannot draw the toy (neither WebGL nor a 2D canvas).');
        return;
      }
    } catch (e) { fail('The toy cannot draw here: ' + e.message); return; }
    await nextTask();
    Module.toy.clearAtlas();
    const s = document.createElement('script');
    s.src = 'toybelt.js';
    s.onerror = () => fail('The toy could not be loaded.');
    document.body.appendChild(s);
    startOfflineCopy(Promise.all([loadSounds(), emblemsTried]));
  }, (e) => fail('The toy could not be loaded: ' + e));
  canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); location.reload(); });
})();
