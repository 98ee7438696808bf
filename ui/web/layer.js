// The page's side of the form layer on the web: the elements behind forms, controls and boxes, the
// timers, and the queue of events that the layer's one message loop (WebLoop.cpp) takes.
//
// THE RULE: nothing here ever calls into C++. Listeners and timers only put events on the queue (a
// timer's tick at most once until the loop has taken it) and wake the loop if it waits; the loop,
// suspended in one wait (ASYNCIFY), is then the only thing that runs C++. Two C++ stacks suspended
// at once would each be rewound by the other's resumption.
var TamloLayer = (function () {
  'use strict';

  // The event kinds, as WebLoop.cpp reads them.
  const TICK = 1, CLICK = 2, MOUSEUP = 3, PAINT = 4, RESIZE = 5, ANSWER = 6;

  const objects = [null]; // handle -> record; 0 is no object
  const queue = [];
  let wake = null; // resolves the loop's wait

  function add(record) {
    objects.push(record);
    return objects.length - 1;
  }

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

  function css(colour) {
    return 'rgb(' + (colour & 255) + ',' + ((colour >> 8) & 255) + ',' + ((colour >> 16) & 255) + ')';
  }

  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  const boxes = []; // the open boxes, innermost last

  // The forms take no input while a box is open; of the boxes, only the innermost does.
  function updateInert() {
    for (const record of objects)
      if (record && record.kind === 'form')
        record.element.inert = boxes.length > 0;
    boxes.forEach((box, i) => { box.element.inert = i !== boxes.length - 1; });
  }

  function shiftOf(e) {
    // ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle
    return (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) |
      ((e.buttons & 1) ? 8 : 0) | ((e.buttons & 2) ? 16 : 0) | ((e.buttons & 4) ? 32 : 0);
  }

  return {
    TICK: TICK, CLICK: CLICK, MOUSEUP: MOUSEUP, PAINT: PAINT, RESIZE: RESIZE, ANSWER: ANSWER,

    // The next event, or null. A tick waits while any other event is queued, as the Windows timer
    // message waits for an empty queue: input queued behind a long handler goes first.
    take: function () {
      const first = queue.findIndex((e) => e.kind !== TICK);
      const event = queue.splice(first < 0 ? 0 : first, 1)[0] || null;
      if (event && event.kind === TICK && objects[event.target])
        objects[event.target].queued = false;
      return event;
    },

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
    // size, or fills the viewport once it is the page's main form.
    makeForm: function (caption, colour, font, fontsize, left, top, width, height) {
      const element = document.createElement('div');
      element.className = 'tamlo-form';
      element.style.backgroundColor = css(colour);
      element.style.fontFamily = font;
      element.style.fontSize = fontsize + 'px';
      element.hidden = true;
      place(element, left, top, width, height);
      const canvas = document.createElement('canvas');
      element.appendChild(canvas);
      const record = {
        kind: 'form', element: element, canvas: canvas, context: null, caption: caption,
        width: width, height: height, pressedcontrol: false
      };
      const h = add(record);
      const free = (target) => target === element || target === canvas;
      element.addEventListener('pointerdown', (e) => {
        if (!free(e.target)) {
          record.pressedcontrol = true;
          return;
        }
        // The form holds the pointer until the button comes up, wherever it goes meanwhile.
        e.preventDefault();
        element.setPointerCapture(e.pointerId);
        post({ kind: MOUSEUP, target: h, down: true, button: e.button, shift: shiftOf(e), x: 0, y: 0 });
      });
      element.addEventListener('pointerup', (e) => {
        if (record.pressedcontrol && !free(e.target)) {
          record.pressedcontrol = false;
          return;
        }
        record.pressedcontrol = false;
        if (!free(e.target))
          return;
        const r = element.getBoundingClientRect();
        post({
          kind: MOUSEUP, target: h, down: false, button: e.button, shift: shiftOf(e),
          x: Math.floor(e.clientX - r.left), y: Math.floor(e.clientY - r.top)
        });
      });
      element.addEventListener('lostpointercapture', () => {
        post({ kind: MOUSEUP, target: h, down: true, button: -1, shift: 0, x: 0, y: 0 });
      });
      element.addEventListener('contextmenu', (e) => e.preventDefault());
      record.observer = new ResizeObserver(() => {
        if (element.clientWidth !== record.width || element.clientHeight !== record.height)
          this.resized(h);
      });
      record.observer.observe(element);
      (document.getElementById('tamlo-desktop') || document.body).appendChild(element);
      return h;
    },

    resized: function (h) {
      const record = objects[h];
      record.width = record.element.clientWidth;
      record.height = record.element.clientHeight;
      postOnce(RESIZE, h);
      postOnce(PAINT, h);
    },

    destroy: function (h) {
      const record = objects[h];
      if (!record)
        return;
      if (record.observer)
        record.observer.disconnect();
      if (record.interval)
        clearInterval(record.interval);
      if (record.element)
        record.element.remove();
      objects[h] = null;
      for (let i = queue.length - 1; i >= 0; --i)
        if (queue[i].target === h)
          queue.splice(i, 1);
    },

    showForm: function (h, show) {
      const record = objects[h];
      record.element.hidden = !show;
      if (show) {
        if (record.focus && document.activeElement === document.body)
          record.focus.focus();
        postOnce(PAINT, h);
      }
    },

    visible: function (h) { return !objects[h].element.hidden; },

    // The page's main form: its client area is the viewport, its caption the page's title.
    fillViewport: function (h) {
      const record = objects[h];
      record.element.classList.add('tamlo-main');
      document.title = record.caption;
    },

    setClientSize: function (h, width, height) {
      const record = objects[h];
      record.element.style.width = width + 'px';
      record.element.style.height = height + 'px';
      if (record.element.clientWidth !== record.width || record.element.clientHeight !== record.height)
        this.resized(h);
    },

    clientWidth: function (h) { return objects[h].element.clientWidth; },
    clientHeight: function (h) { return objects[h].element.clientHeight; },
    caption: function (h) { return objects[h].caption; },

    // Painting: the canvas takes the client size, then the form's colour, then whatever the form's
    // OnPaint draws, at whole pixels only.
    beginPaint: function (h, colour) {
      const record = objects[h];
      const w = record.element.clientWidth, ht = record.element.clientHeight;
      if (record.canvas.width !== w || record.canvas.height !== ht || !record.context) {
        record.canvas.width = w;
        record.canvas.height = ht;
        record.canvas.style.width = w + 'px';
        record.canvas.style.height = ht + 'px';
        record.context = record.canvas.getContext('2d', { alpha: false });
      }
      record.context.fillStyle = css(colour);
      record.context.fillRect(0, 0, w, ht);
    },

    fill: function (h, colour, left, top, width, height) {
      const context = objects[h].context;
      context.fillStyle = css(colour);
      context.fillRect(left, top, width, height);
    },

    // Controls, children of their form: labels, edit boxes, buttons, check boxes, radio buttons.
    makeControl: function (form, kind, name, text, left, top, width, height, taborder, flag) {
      const parent = objects[form];
      let element, input;
      if (kind === 'label') {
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
        if (kind === 'radio')
          input.name = 'tamlo-radios-' + form;
        input.checked = flag;
        const span = document.createElement('span');
        span.textContent = text;
        element.appendChild(input);
        element.appendChild(span);
      }
      element.id = name;
      element.classList.add('tamlo-control', 'tamlo-' + kind);
      place(element, left, top, width, height);
      const record = { kind: kind, element: element, input: input || null };
      const h = add(record);
      if (input) {
        input.tabIndex = taborder >= 0 ? taborder + 1 : -1;
        if (kind !== 'edit')
          input.addEventListener('click', () => post({ kind: CLICK, target: h }));
        if (taborder >= 0 && (!parent.focus || taborder < parent.focusorder)) {
          parent.focus = input;
          parent.focusorder = taborder;
        }
      }
      parent.element.appendChild(element);
      return h;
    },

    text: function (h) {
      const record = objects[h];
      if (record.kind === 'edit')
        return record.input.value;
      if (record.kind === 'checkbox' || record.kind === 'radio')
        return record.element.lastChild.textContent;
      return record.element.textContent;
    },

    setText: function (h, text) { objects[h].input.value = text; },
    readOnly: function (h) { return objects[h].input.readOnly; },
    checked: function (h) { return objects[h].input.checked; },
    setChecked: function (h, on) { objects[h].input.checked = on; },
    focused: function (h) {
      const input = objects[h].input;
      return input !== null && document.activeElement === input;
    },
    setFocus: function (h) {
      const input = objects[h].input;
      if (input)
        input.focus();
    },

    // Timers: each tick is queued once at most until the loop takes it.
    makeTimer: function () { return add({ kind: 'timer', interval: 0, queued: false }); },
    setTimer: function (h, ms) {
      const record = objects[h];
      if (record.interval)
        clearInterval(record.interval);
      record.interval = 0;
      if (ms <= 0)
        return;
      record.interval = setInterval(() => {
        if (!record.queued) {
          record.queued = true;
          post({ kind: TICK, target: h });
        }
      }, ms);
    },

    // Modal boxes: caption, text, OK (the default, Enter) and Cancel, the stop icon for errors.
    makeBox: function (caption, text, cancel, stopicon) {
      const layer = document.createElement('div');
      layer.className = 'tamlo-box-layer';
      const box = document.createElement('div');
      box.className = 'tamlo-box';
      box.setAttribute('role', 'alertdialog');
      const title = document.createElement('div');
      title.className = 'tamlo-box-caption';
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
      layer.appendChild(box);
      const record = { kind: 'box', element: layer, box: box, ok: ok, cancel: no, stop: stopicon };
      const h = add(record);
      const answer = (which) => post({ kind: ANSWER, target: h, answer: which });
      ok.addEventListener('click', () => answer(1));
      if (no)
        no.addEventListener('click', () => answer(2));
      layer.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          answer(no && document.activeElement === no ? 2 : 1);
        } else if (e.key === 'Escape') {
          e.preventDefault();
          answer(no ? 2 : 1);
        }
      });
      document.body.appendChild(layer);
      record.returnfocus = document.activeElement;
      boxes.push(record);
      updateInert();
      ok.focus();
      return h;
    },

    closeBox: function (h) {
      const i = boxes.indexOf(objects[h]);
      if (i >= 0)
        boxes.splice(i, 1);
      const focus = objects[h].returnfocus;
      this.destroy(h);
      updateInert();
      if (boxes.length > 0)
        boxes[boxes.length - 1].ok.focus();
      else if (focus && focus.isConnected)
        focus.focus();
    },

    // A string for C++, in memory of malloc's that the C++ side frees.
    cString: function (s) {
      const size = lengthBytesUTF8(s) + 1;
      const at = _malloc(size);
      stringToUTF8(s, at, size);
      return at;
    },

    record: function (h) { return objects[h]; },
    boxes: boxes,
    objects: objects,
  };
})();
