// The page's side of the web driver: the elements behind forms, controls and boxes, the timers, and
// the queue of events that the driver's Process (WebLoop.cpp) takes. Every record is named by the
// form layer's handle for its object.
//
// THE RULE: the page never runs the program on its own. Listeners and timers only put events on
// the queue and wake the loop if it waits; the loop, suspended (ASYNCIFY) while it waits, is the
// only thing that takes them and runs the program with them. The one function of the module the
// page calls is malloc, for a string it hands back from inside a call the program made (cString);
// malloc never suspends. Two C++ stacks suspended at once would each be rewound by the other's
// resumption.
//
// What each event and key means is the layer's: the page reports what happens, and does what the
// driver's calls say (which box and which form take input, where the focus goes, which keys the
// program takes instead of the browser).
var TamloLayer = (function () {
  'use strict';

  // The event kinds and the keys, as WebLoop.cpp reads them (the keys in the order of the layer's
  // events::Key).
  const TICK = 1, CLICK = 2, PRESS = 3, RELEASE = 4, LOST = 5, KEY = 6, PAINT = 7, RESIZE = 8,
    ANSWER = 9, FOCUS = 10, COLUMN = 11;
  const KEYS = { Enter: 0, ArrowUp: 1, ArrowDown: 2, ArrowLeft: 3, ArrowRight: 4, Home: 5, End: 6,
                 ' ': 7 };
  const DIGIT1 = 8;

  // The layer's number of a key event's key, or -1: the digits of the main keyboard and of the
  // keypad alike (a keypad without Num Lock gives Home, End and the arrows instead).
  function keyOf(e) {
    if (e.key in KEYS)
      return KEYS[e.key];
    if (/^[1-9]$/.test(e.key) && /^(Digit|Numpad)[1-9]$/.test(e.code))
      return DIGIT1 + Number(e.key) - 1;
    return -1;
  }

  const records = new Map(); // the layer's handle -> record
  const queue = [];
  let wake = null; // resolves the loop's wait
  // The keys the program takes on each kind of control, as the layer's table says (reportKeys):
  // kind -> a bit for each key of KEYS.
  const reported = new Map();
  // The fallback faces made so far: the face and its size -> the family the page named it.
  const fallbacks = new Map();
  // The form whose font an ownerless box takes: the main form, else the last one made.
  let fontform = null;

  function post(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // Events of one kind for one target that wait once at most (paints, resizes).
  function postOnce(kind, target) {
    if (!queue.some((e) => e.kind === kind && e.target === target))
      post({ kind: kind, target: target });
  }

  // Takes the target's queued events of the kind (of every kind when kind is 0) off the queue.
  function drop(target, kind) {
    for (let i = queue.length - 1; i >= 0; --i)
      if (queue[i].target === target && (kind === 0 || queue[i].kind === kind))
        queue.splice(i, 1);
  }

  function css(colour) {
    return 'rgb(' + (colour & 255) + ',' + ((colour >> 8) & 255) + ',' + ((colour >> 16) & 255) + ')';
  }

  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // ---- The main form in the viewport ----
  // The main form's client area is the viewport at every size, so that the board the game paints
  // below the settings strip fills whatever the screen leaves. The strip is an element of its own
  // over the top of the client area, holding the form's controls at their designed places. Where
  // the viewport is smaller than the designed client area in either direction (a phone in either
  // orientation, a small window, a zoomed page), the strip scrolls sideways on its own, under a
  // finger, the wheel or the focus, over a board that stays put; its controls keep their designed
  // left edges and widths, and those a finger is to hit are made as tall as their row, at least
  // 24 pixels, the rows spaced within the strip's designed height. Text keeps its designed size.
  // At the designed size and above every control is at its designed place, as drawn before.

  // A control's designed box in the strip: left, top, width, height (makeStrip).
  function designed(control) {
    return control.tamloDesigned;
  }

  // The controls' rows: the controls grouped by their designed boxes, each row the controls whose
  // vertical extents overlap, from the top down.
  function rowsOf(controls) {
    const sorted = controls.slice().sort((a, b) => designed(a)[1] - designed(b)[1]);
    const rows = [];
    let bottom = -Infinity;
    for (const element of sorted) {
      const [, top, , height] = designed(element);
      if (top >= bottom) {
        rows.push([]);
        bottom = top;
      }
      rows[rows.length - 1].push(element);
      bottom = Math.max(bottom, top + height);
    }
    return rows;
  }

  // The least height of what a finger is to hit, in CSS pixels.
  const TARGET = 24;

  // Lays the strip out for the viewport: its designed places, or, on a viewport smaller than the
  // designed client area, rows a finger can hit, scrolling sideways.
  function layOut(record) {
    const element = record.element, strip = record.strip;
    // A hidden form has no size: it is laid out once it shows (the observer in makeStrip).
    if (element.hidden)
      return;
    const small = element.clientWidth < record.designedwidth ||
                  element.clientHeight < record.designedheight;
    if (small === record.small)
      return;
    record.small = small;
    element.classList.toggle('tamlo-small', small);
    const controls = [...strip.children].filter((child) => designed(child));
    if (!small) {
      strip.scrollLeft = 0;
      for (const control of controls)
        place(control, ...designed(control));
      return;
    }
    const rows = rowsOf(controls);
    const heights = rows.map((row) =>
      Math.max(TARGET, ...row.map((control) => designed(control)[3])));
    const spare = parseFloat(strip.style.height) - heights.reduce((sum, height) => sum + height, 0);
    const gap = Math.max(0, Math.floor(spare / (rows.length + 1)));
    let top = gap;
    rows.forEach((row, i) => {
      for (const control of row) {
        const [left, , width, height] = designed(control);
        // A label is no target: it keeps its height, in the middle of its row.
        if (control.classList.contains('tamlo-label'))
          place(control, left, top + Math.floor((heights[i] - height) / 2), width, height);
        else
          place(control, left, top, width, heights[i]);
      }
      top += heights[i] + gap;
    });
  }

  // Whether a child of the main form belongs in its strip: every control but a columns control.
  function inStrip(child) {
    return child.classList.contains('tamlo-control') && !child.classList.contains('tamlo-columns');
  }

  // Makes the main form's strip and moves the controls into it, and those the form is given later.
  function makeStrip(record) {
    const element = record.element;
    const strip = document.createElement('div');
    strip.className = 'tamlo-strip';
    strip.style.setProperty('--tamlo-designed-width', record.designedwidth + 'px');
    record.strip = strip;
    record.small = false;
    let bottom = 0;
    const take = (control) => {
      const style = control.style;
      control.tamloDesigned = [style.left, style.top, style.width, style.height].map(parseFloat);
      bottom = Math.max(bottom, control.tamloDesigned[1] + control.tamloDesigned[3]);
      strip.style.height = bottom + 'px';
      // Moved, an element loses the focus: what had it takes it back.
      const active = document.activeElement;
      const focused = active !== null && control.contains(active);
      strip.appendChild(control);
      if (focused)
        active.focus({ preventScroll: true });
    };
    // After the canvas and before a columns control (the board below the strip, over the canvas),
    // which stays where it is: the document's order is the tab order.
    record.canvas.after(strip);
    [...element.children].filter(inStrip).forEach(take);
    new MutationObserver(() => {
      const later = [...element.children].filter(inStrip);
      later.forEach(take);
      if (later.length > 0 && record.small) {
        record.small = false;
        layOut(record);
      }
    }).observe(element, { childList: true });
    // A wheel turned over the strip, which scrolls only sideways, scrolls it sideways.
    strip.addEventListener('wheel', (e) => {
      if (!record.small || e.ctrlKey || Math.abs(e.deltaY) <= Math.abs(e.deltaX))
        return;
      const before = strip.scrollLeft;
      strip.scrollLeft += e.deltaY * (e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? strip.clientWidth : 1);
      if (strip.scrollLeft !== before)
        e.preventDefault();
    }, { passive: false });
    new ResizeObserver(() => layOut(record)).observe(element);
    layOut(record);
  }

  function shiftOf(e) {
    // ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle
    return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) |
      ((e.buttons & 1) ? 8 : 0) | ((e.buttons & 2) ? 16 : 0) | ((e.buttons & 4) ? 32 : 0);
  }

  // The control an element of a form belongs to, or 0 for the form's free area.
  function controlOf(element) {
    const control = element.closest ? element.closest('.tamlo-control') : null;
    return control ? control.tamloHandle : 0;
  }

  // Gives an element the focus; an edit box given it selects its text, as a dialog's edit box
  // does on the desktop, so that the first key typed replaces it.
  function give(element) {
    // The board over the canvas may reach past a form smaller than its designed size: brought into
    // view, it would scroll the form, and the picture with it, away from where the pointer is
    // measured.
    element.focus(element.classList.contains('tamlo-columns') ? { preventScroll: true } : undefined);
    if (element.tagName === 'INPUT' && element.type === 'text' && document.activeElement === element)
      element.select();
  }

  function focusable(element) {
    return element && element.isConnected && !element.closest('[inert], [hidden]');
  }

  // Gives the element the focus when nothing on the page has it, as a window shown again gets its
  // own focus back.
  function regain(element) {
    const active = document.activeElement;
    if (focusable(element) && (!active || active === document.body))
      give(element);
  }

  // A CSS font family's name, quoted.
  function quoted(name) { return '"' + name.replace(/["\\]/g, '\\$&') + '"'; }

  // The family of the fallback face at the given size relative to the designed face's: a face of
  // the system's, loaded at once so that the first caption drawn in it is drawn at its size.
  function fallbackFamily(face, adjust) {
    const key = face + '/' + adjust;
    let family = fallbacks.get(key);
    if (!family) {
      family = 'Tamlo fallback ' + (fallbacks.size + 1);
      fallbacks.set(key, family);
      const font = new FontFace(family, 'local(' + quoted(face) + ')',
                                { sizeAdjust: (adjust * 100).toFixed(3) + '%' });
      document.fonts.add(font);
      font.load().catch(() => {});
    }
    return family;
  }

  // Whether the program takes the key (a number of KEYS) on a control of the kind.
  function reports(kind, key) { return ((reported.get(kind) || 0) >> key & 1) !== 0; }

  // Tab and Shift+Tab on a form, as a dialog's go: round the form's tab stops in the layer's order,
  // from the last to the first, never out of the form.
  function tab(form, from, back) {
    const stops = [];
    records.forEach((r) => {
      if (r.form === form && r.input && r.stop && r.order >= 0 && focusable(r.input))
        stops.push(r);
    });
    if (stops.length === 0)
      return;
    stops.sort((a, b) => a.order - b.order);
    // From the focused control's place in the order (before the first when it has none).
    const current = records.get(controlOf(from));
    const place = current ? current.order : -1;
    const next = back ? stops.filter((r) => r.order < place).pop() || stops[stops.length - 1]
                      : stops.find((r) => r.order > place) || stops[0];
    give(next.input);
  }

  // Puts the form's controls in the document in the tab order, each label just before the control
  // it names, the rest after them in the order they were made: the order a screen reader reads the
  // form in, and the browser's own. A columns control stays in the form, after the strip (makeStrip);
  // the others go into the strip where the form has one. What had the focus keeps it.
  function arrange(form) {
    const controls = [];
    records.forEach((r) => { if (r.form === form && r.element) controls.push(r); });
    const place = (r) => r.order >= 0 ? r.order : r.labels && r.labels.order >= 0 ? r.labels.order - 0.5
                                                                                : Infinity;
    controls.sort((a, b) => place(a) - place(b));
    const active = document.activeElement;
    for (const r of controls)
      (form.strip && r.kind !== 'columns' ? form.strip : form.element).appendChild(r.element);
    if (active && active !== document.activeElement && active.isConnected)
      active.focus({ preventScroll: true });
  }

  const layer = {
    TICK: TICK, CLICK: CLICK, PRESS: PRESS, RELEASE: RELEASE, LOST: LOST, KEY: KEY, PAINT: PAINT,
    RESIZE: RESIZE, ANSWER: ANSWER, FOCUS: FOCUS, COLUMN: COLUMN,

    // The next event, the oldest first, or null.
    take: function () { return queue.shift() || null; },

    // The layer's table of the keys it takes on a kind of control: a bit for each key of KEYS.
    reportKeys: function (kind, keys) { reported.set(kind, keys); },

    // Resolves when an event is queued, or after ms milliseconds (never when ms < 0).
    wait: function (ms) {
      if (queue.length > 0)
        return Promise.resolve();
      return new Promise((resolve) => {
        let timer = 0;
        wake = () => { clearTimeout(timer); resolve(); };
        if (ms >= 0)
          timer = setTimeout(() => { wake = null; resolve(); }, ms);
      });
    },

    // Resolves once the browser has put a frame on the screen: one animation frame, then a task.
    // A page the browser does not show gets no animation frames; it waits a tenth of a second.
    frame: function () {
      return new Promise((resolve) => {
        let done = false;
        const next = () => { if (!done) { done = true; setTimeout(resolve, 0); } };
        requestAnimationFrame(next);
        setTimeout(next, 100);
      });
    },

    // Forms. A form is hidden until shown; it sits at its designed place with the given client
    // size, or fills the viewport once it is the page's main form. Its font is the designed face
    // at fontsize, where the page has it, else the fallback face at fallbacksize.
    makeForm: function (h, caption, colour, face, fontsize, fallbackface, fallbacksize, left, top,
                        width, height) {
      const element = document.createElement('div');
      element.className = 'tamlo-form';
      element.style.backgroundColor = css(colour);
      element.style.fontFamily = quoted(face) + ', ' +
        (fallbackface ? quoted(fallbackFamily(fallbackface, fallbacksize / fontsize)) + ', ' : '') +
        'sans-serif';
      element.style.fontSize = fontsize + 'px';
      element.hidden = true;
      place(element, left, top, width, height);
      // The canvas is a picture only: what it shows is told to assistive technology by the
      // controls over it (a columns control's buttons).
      const canvas = document.createElement('canvas');
      canvas.setAttribute('aria-hidden', 'true');
      element.appendChild(canvas);
      const record = {
        kind: 'form', element: element, canvas: canvas, context: null, caption: caption,
        width: width, height: height, designedwidth: width, designedheight: height, focus: null,
        touches: new Set(), gesture: false
      };
      records.set(h, record);
      if (!fontform || !fontform.element.classList.contains('tamlo-main'))
        fontform = record;
      // Two fingers on the form at once are a gesture (a pinch, a two-finger tap), which is no
      // press of the layer's: the press of the first finger loses its click, and nothing more of
      // the gesture is reported until every finger has come up.
      const touched = (e) => {
        if (e.pointerType !== 'touch')
          return false;
        if (e.type === 'pointerdown') {
          record.touches.add(e.pointerId);
          if (record.touches.size > 1 && !record.gesture) {
            record.gesture = true;
            post({ kind: LOST, target: h });
          }
        } else {
          record.touches.delete(e.pointerId);
          const was = record.gesture;
          if (record.touches.size === 0)
            record.gesture = false;
          return was;
        }
        return record.gesture;
      };
      element.addEventListener('pointercancel', touched);
      const release = (e) => {
        if (touched(e))
          return;
        const r = element.getBoundingClientRect();
        post({
          kind: RELEASE, target: controlOf(e.target) || h, button: e.button, shift: shiftOf(e),
          x: Math.floor(e.clientX - r.left), y: Math.floor(e.clientY - r.top)
        });
      };
      element.addEventListener('pointerdown', (e) => {
        if (touched(e))
          return;
        const control = controlOf(e.target);
        if (!control) {
          // The form holds the pointer until the button comes up, wherever it goes meanwhile.
          e.preventDefault();
          element.setPointerCapture(e.pointerId);
        }
        post({ kind: PRESS, target: control || h, button: e.button });
      });
      element.addEventListener('pointerup', release);
      element.addEventListener('lostpointercapture', () => post({ kind: LOST, target: h }));
      element.addEventListener('contextmenu', (e) => e.preventDefault());
      // The keys the layer takes on the focused control's kind come to it instead of the browser;
      // every other key keeps the browser's meaning, but for Tab, which goes round the form.
      element.addEventListener('keydown', (e) => {
        if (e.altKey || e.ctrlKey || e.metaKey)
          return;
        if (e.key === 'Tab') {
          e.preventDefault();
          tab(record, e.target, e.shiftKey);
          return;
        }
        const control = controlOf(e.target);
        const target = control ? records.get(control) : null;
        const key = keyOf(e);
        if (!target || key < 0 || !reports(target.kind, key))
          return;
        e.preventDefault();
        post({ kind: KEY, target: control, button: key });
      });
      // The control that had the focus last, as a window keeps it while it is away.
      element.addEventListener('focusin', (e) => { record.focus = e.target; });
      record.observer = new ResizeObserver(() => {
        if (element.clientWidth !== record.width || element.clientHeight !== record.height)
          this.resized(h);
      });
      record.observer.observe(element);
      (document.getElementById('tamlo-desktop') || document.body).appendChild(element);
    },

    resized: function (h) {
      const record = records.get(h);
      record.width = record.element.clientWidth;
      record.height = record.element.clientHeight;
      postOnce(RESIZE, h);
      postOnce(PAINT, h);
    },

    destroy: function (h) {
      const record = records.get(h);
      if (!record)
        return;
      if (record.observer)
        record.observer.disconnect();
      if (record.interval)
        clearInterval(record.interval);
      if (record.element)
        record.element.remove();
      if (record.live)
        record.live.remove();
      if (record === fontform)
        fontform = null;
      records.delete(h);
      drop(h, 0);
    },

    showForm: function (h, show) {
      const record = records.get(h);
      record.element.hidden = !show;
      if (show) {
        regain(record.focus);
        postOnce(PAINT, h);
      }
    },

    visible: function (h) { return !records.get(h).element.hidden; },

    // The page's main form: its client area is the viewport at every size, its controls in the
    // strip over it (makeStrip), its caption the page's title.
    fillViewport: function (h) {
      const record = records.get(h);
      record.element.classList.add('tamlo-main');
      fontform = record;
      makeStrip(record);
      document.title = record.caption;
    },

    setClientSize: function (h, width, height) {
      const record = records.get(h);
      record.element.style.width = width + 'px';
      record.element.style.height = height + 'px';
      if (record.element.clientWidth !== record.width || record.element.clientHeight !== record.height)
        this.resized(h);
    },

    clientWidth: function (h) { return records.get(h).element.clientWidth; },
    clientHeight: function (h) { return records.get(h).element.clientHeight; },
    caption: function (h) { return records.get(h).caption; },

    // A form or a box takes the mouse and the keyboard, or neither (inert), as the layer says.
    setInput: function (h, enabled) { records.get(h).element.inert = !enabled; },
    takesInput: function (h) { return !records.get(h).element.inert; },

    // Painting: the canvas takes the client size; the layer fills it, at whole pixels only.
    beginPaint: function (h) {
      const record = records.get(h);
      const w = record.element.clientWidth, ht = record.element.clientHeight;
      if (record.canvas.width !== w || record.canvas.height !== ht || !record.context) {
        record.canvas.width = w;
        record.canvas.height = ht;
        record.canvas.style.width = w + 'px';
        record.canvas.style.height = ht + 'px';
        record.context = record.canvas.getContext('2d', { alpha: false });
      }
    },

    fill: function (h, colour, left, top, width, height) {
      const record = records.get(h);
      if (!record || !record.context)
        return;
      record.context.fillStyle = css(colour);
      record.context.fillRect(left, top, width, height);
    },

    // The keyboard focus's frame as the desktop draws it: every other pixel of the rectangle's
    // edge inverted, on a checkerboard of the canvas's own pixels, so that it shows on any colour
    // and a second frame drawn over it would take it away.
    focusRect: function (h, left, top, width, height) {
      const record = records.get(h);
      if (!record || !record.context || width <= 0 || height <= 0)
        return;
      const invert = (x, y, w, ht) => {
        if (w <= 0 || ht <= 0)
          return;
        const image = record.context.getImageData(x, y, w, ht);
        const data = image.data;
        for (let row = 0; row < ht; ++row)
          for (let column = 0; column < w; ++column)
            if ((x + column + y + row) % 2 === 0) {
              const at = (row * w + column) * 4;
              data[at] = 255 - data[at];
              data[at + 1] = 255 - data[at + 1];
              data[at + 2] = 255 - data[at + 2];
            }
        record.context.putImageData(image, x, y);
      };
      invert(left, top, width, 1);
      if (height > 1)
        invert(left, top + height - 1, width, 1);
      invert(left, top + 1, 1, height - 2);
      if (width > 1)
        invert(left + width - 1, top + 1, 1, height - 2);
    },

    // Controls, children of their form: labels, edit boxes, buttons, check boxes, radio buttons.
    // Radio buttons are not grouped by the browser (no name): the layer keeps the group. Tab skips
    // a control until the layer gives it its place in the tab order.
    makeControl: function (h, form, kind, name, text, left, top, width, height, flag) {
      const parent = records.get(form);
      let element, input;
      if (kind === 'columns') {
        element = input = this.makeColumns(h, text);
      } else if (kind === 'label') {
        element = document.createElement('div');
        element.textContent = text;
      } else if (kind === 'edit') {
        element = input = document.createElement('input');
        input.type = 'text';
        input.value = text;
        input.readOnly = flag;
        input.spellcheck = false;
        input.autocomplete = 'off';
      } else if (kind === 'button') {
        element = input = document.createElement('button');
        input.type = 'button';
        input.textContent = text;
      } else {
        element = document.createElement('label');
        input = document.createElement('input');
        input.type = kind;
        input.checked = flag;
        const span = document.createElement('span');
        span.textContent = text;
        element.appendChild(input);
        element.appendChild(span);
      }
      element.id = name;
      element.classList.add('tamlo-control', 'tamlo-' + kind);
      element.tamloHandle = h;
      place(element, left, top, width, height);
      const record = { kind: kind, element: element, input: input || null, form: parent, order: -1,
                       stop: true, left: left, top: top };
      records.set(h, record);
      if (input) {
        input.tabIndex = -1;
        if (kind !== 'edit' && kind !== 'columns')
          input.addEventListener('click', () => post({ kind: CLICK, target: h }));
      }
      parent.element.appendChild(element);
      if (kind === 'columns')
        this.makeLiveRegion(record);
    },

    // A columns control: a group named by its text, over the form's canvas, that the pointer goes
    // through (the form takes the presses on what it draws), holding a button per column
    // (setColumn). The group keeps the keyboard focus itself and names the chosen column as its
    // active descendant: the focus never moves between elements as the keys choose, so the group's
    // focus in and out is the control's own, and a column's button is never the target of Enter or
    // Space, which the layer takes. Its focus is the frame the layer draws on the canvas.
    makeColumns: function (h, text) {
      const element = document.createElement('div');
      element.setAttribute('role', 'group');
      element.setAttribute('aria-label', text);
      const changed = (e) => {
        if (!element.contains(e.relatedTarget))
          post({ kind: FOCUS, target: h });
      };
      element.addEventListener('focusin', changed);
      element.addEventListener('focusout', changed);
      return element;
    },

    // Where the control's announcements are read: a polite status region, put in the page when
    // the control is made, so that it is in the accessibility tree before any text comes. It is
    // outside the forms, which a box makes inert (and so absent from the tree), in the page's main
    // region.
    makeLiveRegion: function (record) {
      const live = document.createElement('div');
      live.className = 'tamlo-live';
      live.setAttribute('role', 'status');
      live.setAttribute('aria-live', 'polite');
      // Each line added is read alone, not the region's whole text again (a status is atomic
      // unless told not to be).
      live.setAttribute('aria-atomic', 'false');
      live.setAttribute('aria-relevant', 'additions');
      record.live = live;
      (document.getElementById('tamlo-desktop') || document.body).appendChild(live);
    },

    // The control's columns now: buttons made or removed at the end, so that a column that stays
    // keeps its element.
    setColumnCount: function (h, count) {
      const record = records.get(h);
      const group = record.element;
      while (group.children.length > count)
        group.lastChild.remove();
      while (group.children.length < count) {
        const index = group.children.length;
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'tamlo-column';
        button.tabIndex = -1;
        button.id = group.id + '-column-' + (index + 1);
        // Pressed by assistive technology (the pointer goes through it): the layer plays it. A
        // button of a column that has gone is no longer in the page and presses nothing.
        button.addEventListener('click', () => {
          if (button.parentNode === group)
            post({ kind: COLUMN, target: h, button: index });
        });
        group.appendChild(button);
      }
      if (record.chosen >= count)
        this.setChosenColumn(h, -1);
    },

    // A column's place in the form's client area and its name; only what differs is touched, so
    // that assistive technology hears of the columns that changed alone.
    setColumn: function (h, column, left, top, width, height, name) {
      const record = records.get(h);
      const button = record.element.children[column];
      const style = button.style;
      const box = [left - record.left + 'px', top - record.top + 'px', width + 'px', height + 'px'];
      if (style.left !== box[0] || style.top !== box[1] || style.width !== box[2] ||
          style.height !== box[3])
        [style.left, style.top, style.width, style.height] = box;
      if (button.getAttribute('aria-label') !== name)
        button.setAttribute('aria-label', name);
    },

    // The chosen column, the group's active descendant (-1: none).
    setChosenColumn: function (h, column) {
      const record = records.get(h);
      record.chosen = column;
      const button = column >= 0 ? record.element.children[column] : null;
      if (button)
        record.element.setAttribute('aria-activedescendant', button.id);
      else
        record.element.removeAttribute('aria-activedescendant');
    },

    // Each announcement is a node of its own added to the live region, which a screen reader reads
    // once, after what it is reading; two in one task are both added (a move and the reply to it).
    // Only the last few stay: a removal is not read.
    announce: function (h, text) {
      const live = records.get(h).live;
      const line = document.createElement('div');
      line.textContent = text;
      live.appendChild(line);
      while (live.children.length > 3)
        live.firstChild.remove();
    },

    // What assistive technology calls a control where its text does not say it: by its label
    // (label, a handle, not 0), or by the name alone (the status box). A label comes before its
    // control in the document (arrange).
    setAccessibleName: function (h, name, label) {
      const record = records.get(h);
      const target = record.input || record.element;
      const by = records.get(label);
      if (by) {
        target.setAttribute('aria-labelledby', by.element.id);
        by.labels = record;
        arrange(record.form);
      } else {
        target.setAttribute('aria-label', name);
      }
    },

    text: function (h) {
      const record = records.get(h);
      if (record.kind === 'columns')
        return record.element.getAttribute('aria-label');
      if (record.kind === 'edit')
        return record.input.value;
      if (record.kind === 'checkbox' || record.kind === 'radio')
        return record.element.lastChild.textContent;
      return record.element.textContent;
    },

    setText: function (h, text) {
      const record = records.get(h);
      if (record.kind === 'columns')
        record.element.setAttribute('aria-label', text);
      else if (record.kind === 'edit')
        record.input.value = text;
      else if (record.kind === 'checkbox' || record.kind === 'radio')
        record.element.lastChild.textContent = text;
      else
        record.element.textContent = text;
    },
    checked: function (h) { const input = records.get(h).input; return input !== null && input.checked; },
    setChecked: function (h, on) { const input = records.get(h).input; if (input) input.checked = on; },

    // Tab visits the controls by their place in the order, skipping those that are not stops. The
    // browser's own Tab is not used (tab above), but the document's order is the same (arrange),
    // and a stop has tabindex 0: what a screen reader's reading or a browser's own order meets is
    // the layer's order.
    setTabOrder: function (h, place) {
      const record = records.get(h);
      record.order = place;
      this.setTabStop(h, record.stop);
    },
    setTabStop: function (h, stop) {
      const record = records.get(h);
      record.stop = stop;
      if (record.input)
        record.input.tabIndex = stop && record.order >= 0 ? 0 : -1;
    },

    // A columns control has the focus also where a screen reader gave it to one of its columns.
    focused: function (h) {
      const record = records.get(h);
      if (record.kind === 'columns')
        return record.element.contains(document.activeElement);
      return record.input !== null && document.activeElement === record.input;
    },

    arrange: function (h) { arrange(records.get(h)); },
    // Given as Tab gives it. A control of a form that does not show yet is the form's focus, which
    // it has once the form shows.
    setFocus: function (h) {
      const record = records.get(h);
      if (!record.input)
        return;
      record.form.focus = record.input;
      if (focusable(record.input))
        give(record.input);
    },

    // Timers: each period's end is queued as a tick, and the ticks still queued when the timer
    // stops or starts afresh are taken back (how many a timer is owed is the layer's).
    makeTimer: function (h) { records.set(h, { kind: 'timer', interval: 0 }); },
    stopTimer: function (h) {
      const record = records.get(h);
      if (record.interval)
        clearInterval(record.interval);
      record.interval = 0;
      drop(h, TICK);
    },
    startTimer: function (h, ms) {
      this.stopTimer(h);
      records.get(h).interval = setInterval(() => post({ kind: TICK, target: h }), ms);
    },

    // Modal boxes: caption, text, OK (the default, Enter) and Cancel, the stop icon for errors,
    // in the font of the form they are over (owner, else the main form). Made apart, then shown
    // over every form, and over the box named above (0 for none) whatever is raised later.
    makeBox: function (h, caption, text, cancel, stopicon, owner, above) {
      const element = document.createElement('div');
      element.className = 'tamlo-box-layer';
      const font = records.get(owner) || fontform;
      if (font) {
        element.style.fontFamily = font.element.style.fontFamily;
        element.style.fontSize = font.element.style.fontSize;
      }
      const under = records.get(above);
      const depth = under ? under.depth + 1 : 1;
      element.style.zIndex = depth;
      const box = document.createElement('div');
      box.className = 'tamlo-box';
      // An alert named by its caption and described by its text, modal: assistive technology reads
      // both when it opens, and nothing outside it meanwhile.
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      box.setAttribute('aria-labelledby', 'tamlo-box-' + h + '-caption');
      box.setAttribute('aria-describedby', 'tamlo-box-' + h + '-text');
      const title = document.createElement('div');
      title.className = 'tamlo-box-caption';
      title.id = 'tamlo-box-' + h + '-caption';
      title.textContent = caption;
      const body = document.createElement('div');
      body.className = 'tamlo-box-body';
      if (stopicon) {
        const icon = document.createElement('div');
        icon.className = 'tamlo-box-icon tamlo-box-stop';
        body.appendChild(icon);
      }
      const message = document.createElement('div');
      message.className = 'tamlo-box-text';
      message.id = 'tamlo-box-' + h + '-text';
      message.textContent = text;
      body.appendChild(message);
      const buttons = document.createElement('div');
      buttons.className = 'tamlo-box-buttons';
      const ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'tamlo-box-ok tamlo-box-default';
      ok.textContent = 'OK';
      buttons.appendChild(ok);
      let no = null;
      if (cancel) {
        no = document.createElement('button');
        no.type = 'button';
        no.className = 'tamlo-box-cancel';
        no.textContent = 'Cancel';
        buttons.appendChild(no);
      }
      box.appendChild(title);
      box.appendChild(body);
      box.appendChild(buttons);
      element.appendChild(box);
      const record = { kind: 'box', element: element, box: box, ok: ok, cancel: no, depth: depth };
      records.set(h, record);
      const answer = (yes) => post({ kind: ANSWER, target: h, button: yes ? 1 : 0 });
      ok.addEventListener('click', () => answer(true));
      if (no)
        no.addEventListener('click', () => answer(false));
      // The box keeps its focus where a press lands outside its buttons (on the box or on the
      // layer over the page round it), as a desktop box keeps its own: Space, Enter and Escape then
      // still act on it. Tab goes round its buttons.
      element.addEventListener('mousedown', (e) => {
        if (!e.target.closest('button'))
          e.preventDefault();
      });
      element.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          answer(!(no && document.activeElement === no));
        } else if (e.key === 'Escape') {
          e.preventDefault();
          answer(!no);
        } else if (e.key === 'Tab') {
          e.preventDefault();
          const order = no ? [ok, no] : [ok];
          const at = order.indexOf(document.activeElement);
          order[at < 0 ? 0 : (at + (e.shiftKey ? order.length - 1 : 1)) % order.length].focus();
        }
      });
    },

    // Shown with its OK focused, as a desktop box opens.
    showBox: function (h) {
      const record = records.get(h);
      document.body.appendChild(record.element);
      record.ok.focus();
    },

    // The keyboard to the box, on its OK; it stays under the boxes above it.
    raiseBox: function (h) {
      const record = records.get(h);
      if (record.element.isConnected)
        record.ok.focus();
    },

    boxShown: function (h) {
      const record = records.get(h);
      return record !== undefined && record.element.isConnected;
    },

    closeBox: function (h) { this.destroy(h); },

    // The box of last resort, made and shown at once over every other box, covering the page (the
    // layer takes the input from the forms and the other boxes meanwhile, and gives the focus back
    // after). Where the page cannot even show it, it is answered at once; false then.
    showLastResort: function (h, caption) {
      try {
        this.makeBox(h, caption, 'Out of memory.', false, true, 0, 0);
        const record = records.get(h);
        records.forEach((other) => {
          if (other.kind === 'box' && other !== record)
            record.depth = Math.max(record.depth, other.depth + 1);
        });
        record.element.style.zIndex = record.depth;
        this.showBox(h);
        return true;
      } catch (error) {
        this.destroy(h);
        post({ kind: ANSWER, target: h, button: 1 });
        return false;
      }
    },
    closeLastResort: function (h) { this.destroy(h); },

    // A string for C++, in memory of malloc's that the C++ side frees; 0 when there is no memory
    // for it. Called only from inside a call of the program's, which waits for it.
    cString: function (s) {
      const size = lengthBytesUTF8(s) + 1;
      const at = _malloc(size);
      if (!at)
        return 0;
      stringToUTF8(s, at, size);
      return at;
    },

    record: function (h) { return records.get(h); },
    records: records,
  };
  return layer;
})();
