// Velmora's page: loads the game's WebAssembly module and gives it what it
// asks of the browser (a tiny WASI, the canvas, text, sound, storage, links,
// notifications), then runs its frames. Plain JavaScript, no build step.
"use strict";
(() => {
  const PREFS_KEY = "velmora.prefs";
  const DRAW_FLOATS = 13;  // see platform/web/JsImports.h
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d", {alpha: false});
  const textCanvas = new OffscreenCanvas(1, 1);
  const textCtx = textCanvas.getContext("2d", {willReadFrequently: true});
  // The desktop's font, shipped with the page, so texts measure as they do there.
  const FONT = '"Velmora Sans", "DejaVu Sans", sans-serif';
  const FACES = [["DejaVuSans.woff2", "400"], ["DejaVuSans-Bold.woff2", "700"]];
  let fontsReady = false, fontsAt = 0;
  function loadFonts() {
    return Promise.all(FACES.map(([url, weight]) => {
      const face = new FontFace("Velmora Sans", `url(${url})`, {weight});
      document.fonts.add(face);
      return face.load();
    })).then(() => { fontsReady = true; fontsAt = performance.now(); },
      (e) => console.warn("The page's font did not load (" + e + "); texts use the system's"));
  }
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  let wasm = null;  // the module's exports
  let memory = null;
  let size = {w: 1, h: 1, dpr: 1};

  const bytes = () => new Uint8Array(memory.buffer);
  const str = (p, n) => decoder.decode(new Uint8Array(memory.buffer, p, n));
  const cstr = (p) => {
    const b = bytes();
    let e = p;
    while (b[e]) e++;
    return decoder.decode(b.subarray(p, e));
  };
  const withString = (s, fn) => {
    const data = encoder.encode(s);
    const p = wasm.velmora_alloc(data.length);
    bytes().set(data, p);
    try { return fn(p, data.length); } finally { wasm.velmora_free(p); }
  };

  // --- the WASI calls the C and C++ libraries make ---
  const lines = {1: "", 2: ""};
  const wasi = {
    fd_write(fd, iovs, count, written) {
      const view = new DataView(memory.buffer);
      let total = 0;
      for (let i = 0; i < count; i++) {
        const p = view.getUint32(iovs + i * 8, true), n = view.getUint32(iovs + i * 8 + 4, true);
        lines[fd] = (lines[fd] || "") + str(p, n);
        total += n;
      }
      let nl;
      while ((nl = lines[fd].indexOf("\n")) >= 0) {
        const line = lines[fd].slice(0, nl);
        lines[fd] = lines[fd].slice(nl + 1);
        (fd === 2 ? console.warn : console.log)(line);
      }
      view.setUint32(written, total, true);
      return 0;
    },
    clock_time_get(id, precision, out) {
      const ms = id === 0 ? Date.now() : performance.now();
      new DataView(memory.buffer).setBigUint64(out, BigInt(Math.round(ms * 1e6)), true);
      return 0;
    },
    random_get(p, n) {
      for (let i = 0; i < n; i += 65536) crypto.getRandomValues(new Uint8Array(memory.buffer, p + i, Math.min(65536, n - i)));
      return 0;
    },
    environ_sizes_get(count, size) {
      const v = new DataView(memory.buffer);
      v.setUint32(count, 0, true);
      v.setUint32(size, 0, true);
      return 0;
    },
    environ_get() { return 0; },
    args_sizes_get(count, size) { return wasi.environ_sizes_get(count, size); },
    args_get() { return 0; },
    fd_prestat_get() { return 8; },  // no directories: EBADF ends the library's scan
    proc_exit(code) { throw new Error("velmora: the game ended with status " + code); },
  };
  const wasiImports = new Proxy(wasi, {get: (t, k) => t[k] || (() => 52)});  // ENOSYS for the rest

  // --- textures: our rasterizer's pictures and the browser's text lines ---
  const textures = new Map();  // id -> {canvas, mask, tinted: Map}
  function makeCanvas(w, h) {
    const c = new OffscreenCanvas(w, h);
    return c;
  }
  function canvasOf(p, w, h) {
    const c = makeCanvas(w, h);
    c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(memory.buffer, p, w * h * 4), w, h), 0, 0);
    return c;
  }
  function textureRgba(id, p, w, h) {
    textures.set(id, {canvas: canvasOf(p, w, h), mask: false, tinted: new Map()});
  }
  function textureEnlarged(id, p, sw, sh, w, h) {
    const c = makeCanvas(w, h);
    const x = c.getContext("2d");
    x.imageSmoothingEnabled = true;
    x.imageSmoothingQuality = "low";  // bilinear, as the module's own enlarging
    x.drawImage(canvasOf(p, sw, sh), 0, 0, w, h);
    textures.set(id, {canvas: c, mask: false, tinted: new Map()});
  }
  function textureMask(id, p, w, h) {
    const src = new Uint8Array(memory.buffer, p, w * h);
    const rgba = new Uint8ClampedArray(w * h * 4);
    for (let i = 0; i < w * h; i++) {
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
      rgba[i * 4 + 3] = src[i];
    }
    const c = makeCanvas(w, h);
    c.getContext("2d").putImageData(new ImageData(rgba, w, h), 0, 0);
    textures.set(id, {canvas: c, mask: true, tinted: new Map()});
  }
  // The texture multiplied by a colour, made once a colour.
  function tinted(t, r, g, b) {
    const key = ((r * 255) | 0) << 16 | ((g * 255) | 0) << 8 | ((b * 255) | 0);
    let c = t.tinted.get(key);
    if (c) return c;
    c = makeCanvas(t.canvas.width, t.canvas.height);
    const x = c.getContext("2d");
    x.drawImage(t.canvas, 0, 0);
    x.globalCompositeOperation = "multiply";
    x.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
    x.fillRect(0, 0, c.width, c.height);
    x.globalCompositeOperation = "destination-in";
    x.drawImage(t.canvas, 0, 0);
    t.tinted.set(key, c);
    return c;
  }
  let frameDraws = 0;
  function paint(p, count, r, g, b, rp, rects) {
    const d = new Float32Array(memory.buffer, p, count * DRAW_FLOATS);
    ctx.restore();
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = `rgb(${r * 255},${g * 255},${b * 255})`;
    if (rects > 0) {
      // Only the damage changes; the rest of the canvas stays as it was.
      const q = new Int32Array(memory.buffer, rp, rects * 4);
      ctx.beginPath();
      for (let i = 0; i < rects; i++) ctx.rect(q[i * 4], q[i * 4 + 1], q[i * 4 + 2], q[i * 4 + 3]);
      ctx.clip();
      for (let i = 0; i < rects; i++) ctx.fillRect(q[i * 4], q[i * 4 + 1], q[i * 4 + 2], q[i * 4 + 3]);
    } else {
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    ctx.imageSmoothingEnabled = true;
    for (let i = 0; i < count; i++) {
      const o = i * DRAW_FLOATS;
      const t = textures.get(d[o]);
      if (!t) continue;
      const white = d[o + 8] >= 0.999 && d[o + 9] >= 0.999 && d[o + 10] >= 0.999;
      const image = white ? t.canvas : tinted(t, d[o + 8], d[o + 9], d[o + 10]);
      ctx.setTransform(d[o + 1], d[o + 2], d[o + 3], d[o + 4], d[o + 5], d[o + 6]);
      ctx.globalAlpha = d[o + 7];
      ctx.drawImage(image, 0, 0);
    }
    frameDraws = count;
  }
  let lastText = null;
  function textMeasure(p, n, px, bold, metrics) {
    const font = `${bold ? "bold " : ""}${px}px ${FONT}`;
    if (!fontsReady) window.velmora.textsBeforeFont++;
    textCtx.font = font;
    const text = str(p, n);
    const m = textCtx.measureText(text);
    const ascent = Math.ceil(m.fontBoundingBoxAscent), descent = Math.ceil(m.fontBoundingBoxDescent);
    const w = Math.max(1, Math.ceil(Math.max(m.width, m.actualBoundingBoxRight))), h = Math.max(1, ascent + descent);
    if (textCanvas.width < w || textCanvas.height < h) {
      textCanvas.width = Math.max(textCanvas.width, w);
      textCanvas.height = Math.max(textCanvas.height, h);
    }
    textCtx.clearRect(0, 0, w, h);
    textCtx.font = font;
    textCtx.fillStyle = "#fff";
    textCtx.textBaseline = "alphabetic";
    textCtx.fillText(text, 0, ascent);
    lastText = {w, h, data: textCtx.getImageData(0, 0, w, h).data};
    const v = new Int32Array(memory.buffer, metrics, 3);
    v[0] = w; v[1] = h; v[2] = ascent;
  }
  function textCopy(p) {
    const {w, h, data} = lastText;
    const out = new Uint8Array(memory.buffer, p, w * h);
    for (let i = 0; i < w * h; i++) out[i] = data[i * 4 + 3];
  }

  // --- sound: Web Audio, allowed only after the first touch ---
  const audio = {ctx: null, clips: new Map(), players: new Map(), started: []};
  function audioClip(id, p, n, rate) {
    const pcm = new Int16Array(memory.buffer.slice(p, p + n * 2));
    const f = new Float32Array(n);
    for (let i = 0; i < n; i++) f[i] = pcm[i] / 32768;
    audio.clips.set(id, {samples: f, rate, buffer: null});
  }
  function startVoice(pl) {
    const clip = audio.clips.get(pl.clip);
    if (!audio.ctx || !clip || audio.ctx.state !== "running") return;
    if (!clip.buffer) {
      clip.buffer = audio.ctx.createBuffer(1, clip.samples.length || 1, clip.rate);
      clip.buffer.copyToChannel(clip.samples, 0);
    }
    const src = audio.ctx.createBufferSource();
    src.buffer = clip.buffer;
    src.loop = pl.loop;
    pl.gain = pl.gain || audio.ctx.createGain();
    pl.gain.gain.value = pl.volume;
    src.connect(pl.gain).connect(audio.ctx.destination);
    src.start();
    pl.source = src;
    if (audio.started.length < 100) audio.started.push([pl.clip, pl.loop]);
  }
  function audioPlay(player, clip, loop, volume) {
    audioStop(player);
    const pl = audio.players.get(player) || {};
    Object.assign(pl, {clip, loop: !!loop, volume, playing: true});
    audio.players.set(player, pl);
    startVoice(pl);
  }
  function audioStop(player) {
    const pl = audio.players.get(player);
    if (!pl) return;
    pl.playing = false;
    if (pl.source) { try { pl.source.stop(); } catch (e) { /* never started */ } pl.source = null; }
  }
  function audioVolume(player, v) {
    const pl = audio.players.get(player) || {};
    pl.volume = v;
    audio.players.set(player, pl);
    if (pl.gain) pl.gain.gain.value = v;
  }
  // Browsers let sound start on a press of a mouse or key but only on the
  // lift of a finger; a context made too early is resumed at the next lift.
  function unlockAudio() {
    if (audio.ctx && audio.ctx.state !== "suspended") return;
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    audio.ctx = audio.ctx || new AC();
    audio.ctx.resume().then(() => {
      // A loop asked for before the touch (the music) starts now.
      for (const pl of audio.players.values()) if (pl.playing && pl.loop && !pl.source) startVoice(pl);
    });
  }

  // --- the rest of the browser ---
  function openLink(p, n) {
    const url = str(p, n);
    if (/^(https:|mailto:)/i.test(url)) window.open(url, "_blank", "noopener");
  }
  // The reminder: shown only where the player allows notifications. The
  // browser asks them once, on a touch after the game first wants one (it
  // wants one as the page is left, and cancels it on coming back, so the
  // wish outlives the cancel); the reminders from then on are shown.
  let reminder = 0, askPermission = false;
  function notify(tp, tn, xp, xn, delay) {
    notifyCancel();
    if (!("Notification" in window)) return;
    const title = str(tp, tn), body = str(xp, xn);
    if (Notification.permission === "granted")
      reminder = setTimeout(() => new Notification(title, {body, icon: "icon-256.png"}), delay * 1000);
    else if (Notification.permission === "default") askPermission = true;
  }
  function notifyCancel() {
    if (reminder) clearTimeout(reminder);
    reminder = 0;
  }
  function askForNotifications() {
    if (!askPermission) return;
    askPermission = false;
    Notification.requestPermission().catch(() => {});
  }
  const logTo = [console.log, console.warn, console.error];
  // localStorage for the module's own stores (the saved game, the score book).
  const storageImports = {
    storage_read(kp, kn, lengthAt) {
      let text = null;
      try { text = localStorage.getItem(str(kp, kn)); } catch (e) { /* storage off */ }
      if (text === null) {
        new Int32Array(memory.buffer, lengthAt, 1)[0] = -1;
        return 0;
      }
      const data = encoder.encode(text);
      const p = wasm.velmora_alloc(data.length);
      bytes().set(data, p);
      new Int32Array(memory.buffer, lengthAt, 1)[0] = data.length;
      return p;
    },
    storage_write(kp, kn, p, n) {
      try { localStorage.setItem(str(kp, kn), str(p, n)); return 1; } catch (e) { return 0; }
    },
    storage_remove(kp, kn) {
      try { localStorage.removeItem(str(kp, kn)); } catch (e) { /* storage off */ }
    },
  };

  const imports = {
    wasi_snapshot_preview1: wasiImports,
    velmora: {
      log: (p, n, level) => logTo[level](str(p, n)),
      open_link: openLink,
      texture_rgba: textureRgba,
      texture_mask: textureMask,
      texture_enlarged: textureEnlarged,
      texture_free: (id) => textures.delete(id),
      paint,
      text_measure: textMeasure,
      text_copy: textCopy,
      prefs_write: (p, n) => {
        try { localStorage.setItem(PREFS_KEY, str(p, n)); } catch (e) { console.warn("Cannot store the preferences: " + e); }
      },
      ...storageImports,
      audio_clip: audioClip,
      audio_play: audioPlay,
      audio_stop: audioStop,
      audio_volume: audioVolume,
      notify,
      notify_cancel: notifyCancel,
      local_seconds: () => {
        const d = new Date();
        return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
      },
      local_seconds_steady: () => Date.now() / 1000 - new Date().getTimezoneOffset() * 60,
    },
  };

  // --- frames: only while something changes ---
  let scheduled = 0, timer = 0, last = 0;
  function measure() {
    const dpr = window.devicePixelRatio || 1;
    const r = canvas.getBoundingClientRect();
    const w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    return {w, h, dpr};
  }
  function landscape(s) {
    const o = screen.orientation && screen.orientation.type;
    // The viewport's shape decides; the screen's own turn only breaks a tie.
    return s.w > s.h || (s.w === s.h && !!o && o.startsWith("landscape"));
  }
  // Main-thread milliseconds of the last frames (stepping and painting);
  // with ?measure the canvas' own drawing is finished inside the frame too.
  const frameTimes = [];
  const measuring = new URLSearchParams(location.search).has("measure");
  function frame(now) {
    scheduled = 0;
    const dt = last ? Math.max(0, (now - last) / 1000) : 1 / 60;
    last = now;
    const start = performance.now(), painted = frameDraws;
    frameDraws = -1;
    const next = wasm.velmora_frame(dt);
    if (frameDraws >= 0) {
      if (measuring) ctx.getImageData(0, 0, 1, 1);
      frameTimes.push(performance.now() - start);
      if (frameTimes.length > 600) frameTimes.shift();
    } else {
      frameDraws = painted;
    }
    if (next === 0) wake();
    else if (isFinite(next)) timer = setTimeout(() => { timer = 0; wake(); }, next * 1000);
    else last = 0;  // idle: the next frame starts a fresh clock
  }
  function wake() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (!scheduled) {
      if (!last) last = performance.now();
      scheduled = requestAnimationFrame(frame);
    }
  }
  function resize() {
    if (!wasm) return;  // still loading: the start measures the canvas itself
    const s = measure();
    if (s.w === size.w && s.h === size.h && s.dpr === size.dpr) return;
    size = s;
    canvas.width = s.w;
    canvas.height = s.h;
    wasm.velmora_resize(s.w, s.h, landscape(s) ? 1 : 0);
    wake();
  }

  // --- input ---
  let pointerId = null;
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * size.w / r.width, (e.clientY - r.top) * size.h / r.height];
  }
  canvas.addEventListener("pointerdown", (e) => {
    if (!wasm) return;
    if (e.pointerType !== "touch") {
      unlockAudio();
      if (e.isTrusted) askForNotifications();
    }
    if (pointerId !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    pointerId = e.pointerId;
    if (canvas.setPointerCapture && e.isTrusted) try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone */ }
    wasm.velmora_pointer(112, ...at(e));
    e.preventDefault();
    wake();
  });
  canvas.addEventListener("pointermove", (e) => {
    if (!wasm) return;
    if (pointerId === null ? e.pointerType !== "mouse" || driven : e.pointerId !== pointerId) return;
    wasm.velmora_pointer(109, ...at(e));
    wake();
  });
  const end = (e) => {
    unlockAudio();
    if (e.isTrusted) askForNotifications();
    if (!wasm || e.pointerId !== pointerId) return;
    pointerId = null;
    wasm.velmora_pointer(114, ...at(e));
    wake();
  };
  canvas.addEventListener("pointerup", end);
  canvas.addEventListener("pointercancel", end);
  window.addEventListener("keydown", (e) => {
    unlockAudio();
    if (!wasm) return;
    if (e.key === "Escape") {
      wasm.velmora_back();
    } else {
      const names = {ArrowLeft: "Left", ArrowRight: "Right", ArrowUp: "Up", ArrowDown: "Down", Enter: "Return", " ": "Space", Tab: "Tab"};
      let name = names[e.key] || (/^[a-z]$/i.test(e.key) ? e.key.toUpperCase() : /^F\d+$/.test(e.key) ? e.key : "");
      if (!name || (e.repeat && !name.match(/^(Left|Right|Up|Down)$/))) return;
      if (name === "Tab" && e.shiftKey) name = "Shift+Tab";
      else if (e.ctrlKey) name = "Ctrl+" + name;
      withString(name, (p, n) => wasm.velmora_key(p, n));
    }
    e.preventDefault();
    wake();
  });
  // The browser's back is the game's back key: a page state of our own takes it.
  window.addEventListener("popstate", () => {
    if (!wasm) return;
    history.pushState({velmora: true}, "");
    wasm.velmora_back();
    wake();
  });
  document.addEventListener("visibilitychange", () => {
    if (!wasm) return;
    wasm.velmora_pause(document.hidden ? 1 : 0);
    last = 0;
    wake();
  });
  window.addEventListener("resize", resize);
  if (screen.orientation) screen.orientation.addEventListener("change", resize);

  // --- the driver: window.velmora ---
  let driven = false;
  function dispatch(kind, x, y) {
    const r = canvas.getBoundingClientRect();
    const clientX = r.left + (x + 0.5) * r.width / size.w, clientY = r.top + (y + 0.5) * r.height / size.h;
    const type = {p: "pointerdown", m: "pointermove", r: "pointerup"}[kind];
    const target = document.elementFromPoint(clientX, clientY) || canvas;
    target.dispatchEvent(new PointerEvent(type, {
      bubbles: true, cancelable: true, composed: true, pointerId: 1, pointerType: "touch", isPrimary: true,
      clientX, clientY, buttons: kind === "r" ? 0 : 1, button: kind === "m" ? -1 : 0, width: 20, height: 20, pressure: kind === "r" ? 0 : 0.5,
    }));
  }
  window.velmora = {
    ready: null,
    run(line) {
      driven = true;
      const answer = JSON.parse(withString(line, (p, n) => cstr(wasm.velmora_run(p, n))));
      if (answer.error) throw new Error(line + ": " + answer.error);
      if (answer.at) return answer.at;
      if (answer.points) for (const [k, x, y] of answer.points) dispatch(k, x, y);
      wake();
      return answer.dump || true;
    },
    dump: () => JSON.parse(cstr(wasm.velmora_dump())),
    frames: () => wasm.velmora_painted(),
    frameTimes: () => frameTimes.slice(),
    // Paints the whole canvas afresh at the next frame.
    repaint() {
      wasm.velmora_resize(size.w, size.h, landscape(size) ? 1 : 0);
      wake();
    },
    // Back to real time after run() drove the game.
    drive(on) {
      driven = !!on;
      wasm.velmora_drive(driven ? 1 : 0);
      wake();
    },
    lastDraws: () => frameDraws,
    // The sound so far: the context's state (null before the first touch),
    // the voices started ([clip, loop]) and the loops waiting for a touch.
    sound: () => ({
      context: audio.ctx ? audio.ctx.state : null,
      started: audio.started.slice(),
      waiting: [...audio.players.values()].filter((pl) => pl.playing && pl.loop && !pl.source).length,
    }),
    firstFrame: 0,
    clips: 0,  // the sounds made, once the first frame is shown
    textsBeforeFont: 0,  // lines measured before the page's font was ready
  };

  async function start() {
    const stored = (() => { try { return localStorage.getItem(PREFS_KEY) || ""; } catch (e) { return ""; } })();
    const response = fetch("velmora.wasm");
    const fonts = loadFonts();
    const {instance} = await (WebAssembly.instantiateStreaming
      ? WebAssembly.instantiateStreaming(response, imports)
      : response.then((r) => r.arrayBuffer()).then((b) => WebAssembly.instantiate(b, imports)));
    const loaded = performance.now();
    await fonts;  // the splash's first frame already has text
    wasm = instance.exports;
    memory = wasm.memory;
    if (wasm._initialize) wasm._initialize();
    wasm.velmora_prepare();  // while the font may still be on its way
    const prepared = performance.now();
    size = measure();
    canvas.width = size.w;
    canvas.height = size.h;
    withString(stored, (p, n) => wasm.velmora_start(p, n, size.w, size.h, landscape(size) ? 1 : 0));
    const started = performance.now();
    // ?driven: game time moves only by window.velmora.run, from the start.
    if (new URLSearchParams(location.search).has("driven")) {
      driven = true;
      wasm.velmora_drive(1);
    }
    wasm.velmora_frame(0);
    // Measuring, the canvas finishes that drawing now rather than when the
    // browser next shows it, so the mark is the frame's whole cost.
    if (measuring) ctx.getImageData(0, 0, 1, 1);
    window.velmora.firstFrame = performance.now();
    window.velmora.timings = {loaded, prepared, fonts: fontsAt, started, painted: window.velmora.firstFrame};
    history.pushState({velmora: true}, "");
    wake();
    // The sounds are made once that frame is on the screen.
    requestAnimationFrame(() => setTimeout(() => { window.velmora.clips = wasm.velmora_make_sounds(); }, 0));
  }
  window.velmora.ready = start().catch((e) => { console.error("Velmora could not start: " + e); throw e; });
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("No offline copy: " + e));
})();
