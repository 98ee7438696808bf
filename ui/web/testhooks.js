// The test hooks' side in the page (WebTestHooks.cpp): what a test needs of the browser that the
// page cannot do itself (a screenshot, real mouse and key input) is asked of the driver that runs
// the test page (tests/web/run_page_tests.py), through the function tamloDriver it defines in the
// page before the page's scripts; the driver answers through TamloTest.reply. As in layer.js, nothing
// here runs the program: the program awaits these promises, and the one call into the module is
// malloc, for the screen's copy that a waiting call of the program's takes (malloc never suspends).
var TamloTest = (function () {
  'use strict';
  const pending = new Map();
  let next = 0;

  function ask(request) {
    return new Promise((resolve, reject) => {
      if (typeof tamloDriver !== 'function') {
        reject(new Error('The test page runs only under its driver (tests/web/run_page_tests.py)'));
        return;
      }
      request.id = ++next;
      pending.set(request.id, resolve);
      tamloDriver(JSON.stringify(request));
    });
  }

  function rect(h) { return TamloLayer.record(h).element.getBoundingClientRect(); }

  function clickMiddle(element) {
    const r = element.getBoundingClientRect();
    return ask({ kind: 'click', x: r.left + r.width / 2, y: r.top + r.height / 2, button: 0 });
  }

  // What the screen shows of the text boxes: their texts as the last frame the browser drew had
  // them. A text set while the program holds the page (a long search) reaches the screen only with
  // the next frame, but a screenshot makes the browser draw the page as it is at that moment: for
  // the length of the screenshot the text boxes are given back what the last frame showed.
  const shown = new Map();
  function noteFrame() {
    for (const input of document.querySelectorAll('input.tamlo-edit'))
      shown.set(input, input.value);
    requestAnimationFrame(noteFrame);
  }
  requestAnimationFrame(noteFrame);

  async function asShown(shoot) {
    // (No destructuring here: this Emscripten's JavaScript optimiser does not read it.)
    const changed = [];
    shown.forEach((value, input) => {
      if (!input.isConnected) {
        shown.delete(input);
      } else if (input.value !== value) {
        changed.push({ input: input, value: input.value });
        input.value = value;
      }
    });
    try {
      return await shoot();
    } finally {
      changed.forEach((entry) => { entry.input.value = entry.value; });
    }
  }

  // Paints counted per form, by a wrap of the layer's beginPaint that the test application puts on
  // (the page's scripts are loaded in no set order, so not before it asks).
  const paints = new Map();

  return {
    countPaints: function () {
      if (TamloLayer.beginPaint.counted)
        return;
      const beginPaint = TamloLayer.beginPaint;
      TamloLayer.beginPaint = function (h) {
        paints.set(h, (paints.get(h) || 0) + 1);
        return beginPaint.call(this, h);
      };
      TamloLayer.beginPaint.counted = true;
    },
    paints: function (form) { return paints.get(form) || 0; },

    reply: function (id, value) {
      const resolve = pending.get(id);
      pending.delete(id);
      resolve(value);
    },

    // The form's client area as the browser shows it now, as width, height, then RGBA rows, in
    // memory of malloc's; 0 when the form is not shown.
    screen: async function (form) {
      const record = TamloLayer.record(form);
      const r = rect(form);
      const width = record.element.clientWidth, height = record.element.clientHeight;
      if (record.element.hidden || width <= 0 || height <= 0)
        return 0;
      const png = await asShown(() => ask({
        kind: 'screenshot', x: r.left + record.element.clientLeft, y: r.top + record.element.clientTop,
        width: width, height: height }));
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                             { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, width, height).data;
      const at = _malloc(8 + pixels.length);
      if (!at)
        return 0;
      HEAP32[at >> 2] = width;
      HEAP32[(at >> 2) + 1] = height;
      HEAPU8.set(pixels, at + 8);
      return at;
    },

    // A real press and release at a point of the form's client area, or over the middle of a control.
    clickForm: function (form, button, x, y) {
      const r = rect(form);
      return ask({ kind: 'click', x: r.left + x, y: r.top + y, button: button });
    },
    clickControl: function (control) { return clickMiddle(TamloLayer.record(control).element); },
    // A click where the box's OK shows, if it shows there: a box covered by another one (a box
    // opened over it) cannot be clicked, and the click would land on the other one.
    clickOk: function (box) {
      const record = TamloLayer.record(box);
      const r = record.ok.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return record.box.contains(hit) ? clickMiddle(record.ok) : Promise.resolve();
    },
    // A press at one point of the form's client area and the release at another, the button held
    // on the way.
    pressAndRelease: function (form, button, x, y, tox, toy) {
      const r = rect(form);
      return ask({ kind: 'click', x: r.left + x, y: r.top + y, button: button,
                   releasex: r.left + tox, releasey: r.top + toy });
    },
    // A real key on the form's focused control: Tab, Shift+Tab, Enter, Space, the arrows up, down,
    // left and right, Home, End, then the main keyboard's digits 1 to 9 (the test hooks' Key, in its
    // order). Where the focus is elsewhere (a
    // box), the form's control it last had takes it back first, as a click on it would; a form
    // that cannot take the focus (inert under a box) gets no key.
    pressKey: function (form, key) {
      const record = TamloLayer.record(form);
      if (!record.element.contains(document.activeElement) && record.focus)
        record.focus.focus();
      if (!record.element.contains(document.activeElement) && document.activeElement !== document.body)
        return Promise.resolve();
      return ask({ kind: 'key', key: key });
    },

    // A real key wherever the focus is (a box's button, or nothing), as pressKey numbers them.
    pressKeyWhereTheFocusIs: function (key) { return ask({ kind: 'key', key: key }); },

    // Enter on the box, where its focus is, as the user presses it.
    enterOnBox: function (h) {
      const record = TamloLayer.record(h);
      const target = record.element.contains(document.activeElement) ? document.activeElement : record.box;
      target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true }));
    },
  };
})();

// A test program's main suspends in the loop, and this Emscripten does not carry the value main
// finally returns to exit(): the page starts main itself and exits with that value once the last
// suspension has finished.
Module['noInitialRun'] = true;
Module['onRuntimeInitialized'] = function () {
  const finish = (code) => {
    try {
      exit(code);
    } catch (thrown) {
      if (!(thrown instanceof ExitStatus))
        throw thrown;
    }
  };
  const code = callMain(Module['arguments'] || []);
  if (Asyncify.currData)
    Asyncify.whenDone().then(finish);
  else
    finish(code);
};
