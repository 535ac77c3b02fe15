// The window fitted to the device, linked before Emscripten's own code
// (--pre-js) after dom.js. A CSS pixel on a phone is physically far smaller
// than on a desktop monitor, so where the primary pointer is a finger the
// window is drawn scaled as a whole, as the desktop builds scale it by
// density: the largest scale at which it fits the page with a margin, up to
// MAX_TOUCH_SCALE. With a mouse it stays at the design's size, scaled down
// only where it would not fit. The scale goes by the layout viewport, which
// neither pinch zoom nor, in most browsers, an on-screen keyboard changes.
// The box and the end screen are drawn at the window's scale on touch.
//
// On touch, every control also gets a hit area: a transparent element under
// the window's controls, grown toward 44 CSS px each way and stopped half way
// to each neighbour, so that no finger's tap lands on another control.
var LudoriaFit = new class {
  constructor() {
    this.MARGIN = 12;           // CSS px kept free around the window
    this.MAX_TOUCH_SCALE = 2;   // a tablet: the window at twice the design, no larger
    this.TOUCH_TARGET = 44;     // CSS px, the hit area a finger wants
    this.coarse = matchMedia('(pointer: coarse)');
    this.window = null;
    this.scale = 1;
    this.room = null;           // the layout viewport last fitted to
    this.keyboard = false;      // a finger put the focus in a field: an on-screen keyboard may be up
    this.watching = [];         // the hit areas' observers of their controls
  }

  start(windowElement) {
    this.window = windowElement;
    // Whenever the page's size changes, and whenever the window's own does
    // (a style sheet that arrives after the program starts).
    const observer = new ResizeObserver(() => this.fit());
    observer.observe(document.documentElement);
    observer.observe(windowElement);
    this.coarse.addEventListener('change', () => this.fit(true));
    // An on-screen keyboard comes up for a field a finger puts the focus in
    // (or moves it to, by the keyboard's own keys), not for one the program
    // focuses, and goes with the focus.
    let touched = false;
    const typing = () => {
      this.keyboard = touched && document.activeElement !== null && document.activeElement.tagName === 'INPUT';
    };
    document.addEventListener('pointerdown', (event) => { touched = event.pointerType === 'touch'; }, true);
    document.addEventListener('focusin', typing);
    document.addEventListener('click', typing);  // a tap on the field that has the focus already
    document.addEventListener('focusout', () => { this.keyboard = false; });
  }

  fit(force) {
    if (!this.window.isConnected) return;  // the program has ended
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const room = this.room;
    this.room = {width, height};
    // Only the height taken while a field is being typed in: an on-screen
    // keyboard that resizes the page. The scale stays; the browser scrolls
    // the field into view. Otherwise it is a split screen, followed.
    if (!force && room && width === room.width && height < room.height && this.keyboard) return;
    const w = this.window;
    const fits = Math.min((width - 2 * this.MARGIN) / w.offsetWidth, (height - 2 * this.MARGIN) / w.offsetHeight);
    const touch = this.coarse.matches;
    this.scale = Math.max(0.1, touch ? Math.min(fits, this.MAX_TOUCH_SCALE) : Math.min(fits, 1));
    w.style.setProperty('--fit', String(this.scale));
    // The page lays the window out at the size it is drawn: centred, and
    // scrolled only as far as it is drawn.
    w.style.margin = `${(this.scale - 1) * w.offsetHeight / 2}px ${(this.scale - 1) * w.offsetWidth / 2}px`;
    w.classList.toggle('touch', touch);
    document.documentElement.style.setProperty('--page-fit', String(touch ? this.scale : 1));
    this.placeHits(touch);
  }

  // The window's targets and what they must keep clear of, in the window's
  // own (design) pixels: the menu titles, and every control in the client
  // area except the Total's description, never drawn.
  controls() {
    const w = this.window;
    const client = w.querySelector('.client');
    const titles = Array.from(w.querySelectorAll('.menu-title'));
    const inClient = Array.from(client.children).filter((e) => !e.classList.contains('description'));
    // Drawn boxes, unscaled: offsetLeft and offsetWidth are whole pixels,
    // and two titles that meet must not seem apart or overlapping.
    const frame = w.getBoundingClientRect();
    const at = (x, from) => (x - from) / this.scale;
    return [...titles, ...inClient].map((element) => {
      const r = element.getBoundingClientRect();
      const target = element.classList.contains('menu-title') || element.tabIndex >= 0;
      return {element, target, box: {left: at(r.left, frame.left) - w.clientLeft, top: at(r.top, frame.top) - w.clientTop,
                                     right: at(r.right, frame.left) - w.clientLeft,
                                     bottom: at(r.bottom, frame.top) - w.clientTop}};
    });
  }

  placeHits(touch) {
    const w = this.window;
    for (const hit of w.querySelectorAll(':scope > .hit')) hit.remove();
    for (const observer of this.watching.splice(0)) observer.disconnect();
    if (!touch) return;
    const want = (this.TOUCH_TARGET + 0.01) / this.scale;  // 44 once drawn, rounding aside
    const edge = this.MARGIN / this.scale;  // a hit area may reach into the margin, no further
    const all = this.controls();
    for (const control of all) {
      if (!control.target) continue;
      // In the padding box's pixels, where the boxes and the hit areas are; the margin is beyond the border.
      const hit = this.hitBox(control.box, all.filter((other) => other !== control).map((other) => other.box), want, {
        left: -w.clientLeft - edge, top: -w.clientTop - edge,
        right: w.offsetWidth - w.clientLeft + edge, bottom: w.offsetHeight - w.clientTop + edge});
      this.makeHit(control.element, hit);
    }
  }

  // box grown to want each way, centred, within bounds, and stopped half way
  // to each neighbour whose own hit area it would reach (along the axis with
  // the wider gap, so that two neighbours stop at the same line); a side held
  // back gives what it could not take to the other side.
  hitBox(box, others, want, bounds) {
    const needX = Math.max(0, want - (box.right - box.left));
    const needY = Math.max(0, want - (box.bottom - box.top));
    // The most each neighbour's hit area can take: its box grown by all it lacks, each way.
    const reaches = others.map((other) => {
      const x = Math.max(0, want - (other.right - other.left));
      const y = Math.max(0, want - (other.bottom - other.top));
      return {box: other,
              reach: {left: other.left - x, top: other.top - y, right: other.right + x, bottom: other.bottom + y}};
    });
    const first = this.grown(box, reaches, bounds, [needX / 2, needY / 2, needX / 2, needY / 2]);
    const got = [box.left - first.left, box.top - first.top, first.right - box.right, first.bottom - box.bottom];
    const need = [needX, needY, needX, needY];
    // Side i's opposite is side (i + 2) % 4.
    return this.grown(box, reaches, bounds, got.map((mine, i) => {
      const opposite = got[(i + 2) % 4];
      return opposite < need[i] / 2 ? need[i] - opposite : mine;
    }));
  }

  // box grown by [left, top, right, bottom], clipped to bounds, and stopped
  // half way to each neighbour ({box, reach}) whose reach it meets.
  grown(box, neighbours, bounds, [left, top, right, bottom]) {
    const hit = {left: Math.max(bounds.left, box.left - left), right: Math.min(bounds.right, box.right + right),
                 top: Math.max(bounds.top, box.top - top), bottom: Math.min(bounds.bottom, box.bottom + bottom)};
    for (const {box: other, reach} of neighbours) {
      if (hit.left >= reach.right || hit.right <= reach.left || hit.top >= reach.bottom || hit.bottom <= reach.top)
        continue;
      const gapX = Math.max(other.left - box.right, box.left - other.right);
      const gapY = Math.max(other.top - box.bottom, box.top - other.bottom);
      if (gapX >= gapY) {
        if (other.left >= box.right) hit.right = Math.min(hit.right, box.right + gapX / 2);
        else hit.left = Math.max(hit.left, box.left - gapX / 2);
      } else if (other.top >= box.bottom) {
        hit.bottom = Math.min(hit.bottom, box.bottom + gapY / 2);
      } else {
        hit.top = Math.max(hit.top, box.top - gapY / 2);
      }
    }
    return hit;
  }

  // A tap on a control's hit area is a tap on the control: a field takes the
  // focus, anything else is clicked. Shown while the control is.
  makeHit(control, box) {
    const hit = document.createElement('div');
    hit.className = 'hit';
    hit.setAttribute('aria-hidden', 'true');
    hit.dataset.for = control.id;
    hit.style.left = box.left + 'px';
    hit.style.top = box.top + 'px';
    hit.style.width = box.right - box.left + 'px';
    hit.style.height = box.bottom - box.top + 'px';
    hit.hidden = control.hidden;
    const observer = new MutationObserver(() => { hit.hidden = control.hidden; });
    observer.observe(control, {attributes: true, attributeFilter: ['hidden']});
    this.watching.push(observer);
    // Pressed, it keeps the focus where it is (a menu open stays open)
    // until the click passes it on.
    hit.addEventListener('mousedown', (event) => event.preventDefault());
    hit.addEventListener('click', () => {
      if (control.hidden || control.disabled) return;
      if (control.tagName === 'INPUT') control.focus();
      else control.click();
    });
    this.window.prepend(hit);
  }
}();
