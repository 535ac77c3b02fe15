// The page side of the web back end, linked before Emscripten's own code
// (--pre-js): elements kept by number for the C++ side (page.cpp calls these
// through EM_JS), native events passed into the program, the menu bar's
// keyboard (the WAI-ARIA menubar pattern), modal boxes, and the program's end.
// Written for the page's Content-Security-Policy: no inline script or style
// attribute, no eval; styles are set through the CSS object model only.
var LudoriaDom = new class {
  constructor() {
    this.elements = [null];  // by number; 0 is none
    this.shortcuts = [];     // {key, ctrl, shift, alt, item}
    this.menubar = null;
    this.focusBeforeMenu = null;  // where the focus goes back when the menus close
    this.boxes = 0;               // boxes made, for their captions' ids
    this.ended = false;           // the program has ended: no event reaches it
    this.swallowing = false;      // a press closed the menus: its click goes nowhere
    this.handles = [];  // by number, the C++ handle (its address) of each element that has one
    this.announceAgainAfterMs = 100;  // announce: the empty region's time on the page
  }

  add(element) {
    this.elements.push(element);
    return this.elements.length - 1;
  }
  get(number) { return this.elements[number]; }
  remove(number) {
    const element = this.elements[number];
    if (element) element.remove();
    this.elements[number] = null;
    this.handles[number] = 0;
  }

  // Native events, into the program. The program's end (exit) arrives here
  // as Emscripten's ExitStatus.
  listen(number, event, handle) {
    this.handles[number] = handle;
    const element = this.get(number);
    const fire = () => this.fire(number);
    if (event === 'checkbox') this.checkBox(element, fire);
    else if (event === 'menuitem') element.addEventListener('click', () => this.choose(fire));
    else element.addEventListener(event, fire);
  }
  fire(number) {
    const handle = this.handles[number];
    if (!handle || this.ended) return;
    try {
      Module['_ludoria_web_event'](handle);
    } catch (e) {
      // exit() in a handler: where Module['quit'] is no longer read (Emscripten
      // 3.1.69), its ExitStatus is all that says so.
      if (e && e.name === 'ExitStatus') this.end(e.status);
      else if (e !== 'unwind') throw e;
    }
  }

  make(parent, tag, id, className) {
    const element = document.createElement(tag);
    if (id) element.id = id;
    if (className) element.className = className;
    (parent ? this.get(parent) : document.getElementById('ludoria')).append(element);
    return this.add(element);
  }

  // A caption with its "&" mnemonic: the letter underlined, "&&" a lone "&".
  setMnemonicCaption(element, caption) {
    element.replaceChildren();
    let mnemonic = '';
    for (let i = 0; i < caption.length; ++i) {
      const c = caption[i];
      if (c === '&' && i + 1 < caption.length) {
        const next = caption[++i];
        if (next !== '&' && !mnemonic) {
          mnemonic = next.toLowerCase();
          const u = document.createElement('u');
          u.textContent = next;
          element.append(u);
          continue;
        }
        element.append(next);
      } else {
        element.append(c);
      }
    }
    element.dataset.mnemonic = mnemonic;
  }

  // A label's text, replaced as a whole only when it changes, so that a
  // screen reader hears one change per caption set. A caption waiting to be
  // shown again (announce) is the label's text already.
  setText(element, text) {
    if (element.tagName === 'INPUT') {
      element.value = text;
      return;
    }
    if (this.text(element) === text && !element.pending) return;
    clearTimeout(element.pending);
    element.pending = 0;
    element.caption = text;
    element.textContent = text;
  }
  text(element) {
    if (element.tagName === 'INPUT') return element.value;
    return element.pending ? element.caption : element.textContent;
  }

  // A live region is heard when its text is inserted. The same caption set
  // again is not a change, so it is taken away and, once the page has drawn
  // (and readers have been told of) the empty region, put back.
  announce(element) {
    if (element.firstChild && element.firstChild === element.announcedNode) {
      element.caption = element.textContent;
      element.textContent = '';
      element.pending = setTimeout(() => {
        element.pending = 0;
        element.textContent = element.caption;
        element.announcedNode = element.firstChild;
      }, this.announceAgainAfterMs);
      return;
    }
    element.announcedNode = element.firstChild;
  }

  checkBox(element, fire) {
    const toggle = () => {
      element.setAttribute('aria-checked', element.getAttribute('aria-checked') === 'true' ? 'false' : 'true');
      fire();
    };
    element.addEventListener('click', toggle);
    element.addEventListener('keydown', (event) => {
      if (event.key === ' ' && !event.repeat) event.preventDefault();  // no scrolling; toggles on release
    });
    element.addEventListener('keyup', (event) => {
      if (event.key === ' ') toggle();
    });
  }

  // Focus into the menu bar, and back to where it was when the menus close.
  menuTitles() { return Array.from(this.menubar.querySelectorAll(':scope > .menu-title')); }
  openMenu(title, focusItem) {
    this.closeMenus(false);
    if (!this.menubar.contains(document.activeElement)) this.focusBeforeMenu = document.activeElement;
    title.setAttribute('aria-expanded', 'true');
    const menu = title.nextElementSibling;
    menu.style.left = title.offsetLeft + 'px';
    menu.hidden = false;
    const items = Array.from(menu.children);
    if (focusItem === 'last') items[items.length - 1].focus();
    else if (focusItem !== 'none' && items.length) items[0].focus();
    else title.focus();
  }
  closeMenus(restoreFocus) {
    if (!this.menubar) return;
    for (const title of this.menuTitles()) {
      title.setAttribute('aria-expanded', 'false');
      title.nextElementSibling.hidden = true;
    }
    if (restoreFocus) {
      const back = this.focusBeforeMenu;
      this.focusBeforeMenu = null;
      if (back && back.isConnected) back.focus();
    }
  }
  focusTitle(title) {
    if (!this.menubar.contains(document.activeElement)) this.focusBeforeMenu = document.activeElement;
    title.focus();
  }
  choose(fire) {
    this.closeMenus(true);
    fire();
  }

  // A menu on the bar: its title, then its menu, hidden until opened.
  makeMenuTitle(bar, id, caption) {
    const number = this.make(bar, 'div', id, 'menu-title');
    const title = this.get(number);
    title.setAttribute('role', 'menuitem');
    title.setAttribute('aria-haspopup', 'menu');
    title.setAttribute('aria-expanded', 'false');
    title.tabIndex = -1;
    this.setMnemonicCaption(title, caption);
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', title.textContent);
    menu.hidden = true;
    title.after(menu);
    title.addEventListener('click', () => {
      if (title.getAttribute('aria-expanded') === 'true') this.closeMenus(true);
      else this.openMenu(title, 'none');
    });
    return number;
  }
  // An item in the menu of the title numbered title.
  makeMenuItem(title, id, caption, shortcutText, key, ctrl, shift, alt) {
    const item = document.createElement('div');
    item.id = id;
    item.className = 'menu-item';
    this.get(title).nextElementSibling.append(item);
    const number = this.add(item);
    item.setAttribute('role', 'menuitem');
    item.tabIndex = -1;
    const label = document.createElement('span');
    this.setMnemonicCaption(label, caption);
    item.dataset.mnemonic = label.dataset.mnemonic;
    item.append(label);
    if (shortcutText) {
      const shown = document.createElement('span');
      shown.className = 'shortcut';
      shown.setAttribute('aria-hidden', 'true');
      shown.textContent = shortcutText;
      item.append(shown);
      item.setAttribute('aria-keyshortcuts', shortcutText.replace('Ctrl', 'Control'));
      this.shortcuts.push({key, ctrl: !!ctrl, shift: !!shift, alt: !!alt, item});  // C++'s bools arrive as 0 and 1
    }
    item.addEventListener('mousemove', () => item.focus());
    return number;
  }

  makeMenubar(number) {
    const bar = this.get(number);
    bar.setAttribute('role', 'menubar');
    this.menubar = bar;
    bar.addEventListener('keydown', (event) => this.menuKey(event));
    bar.addEventListener('focusout', (event) => {
      if (!bar.contains(event.relatedTarget)) this.closeMenus(false);
    });
    bar.addEventListener('mousedown', () => {  // before a click focuses a title
      if (!bar.contains(document.activeElement)) this.focusBeforeMenu = document.activeElement;
    });
    document.addEventListener('keydown', (event) => this.pageKey(event), true);
    // A press outside an open menu closes it and does nothing else, as on
    // the desktop: the field or button under it is not pressed, and the
    // focus goes back where it was. A hit area (fit.js) stands for its
    // control.
    const ofBar = (target) => bar.contains(target) ||
      !!(target.dataset && target.dataset.for && bar.contains(document.getElementById(target.dataset.for)));
    document.addEventListener('pointerdown', (event) => {
      this.swallowing = false;
      if (ofBar(event.target) || !this.menuTitles().some((t) => t.getAttribute('aria-expanded') === 'true')) return;
      this.swallowing = true;
      this.closeMenus(true);
    }, true);
    for (const type of ['mousedown', 'mouseup', 'click']) {
      document.addEventListener(type, (event) => {
        if (!this.swallowing) return;
        event.preventDefault();
        event.stopPropagation();
        if (type === 'click') this.swallowing = false;
      }, true);
    }
  }

  // On the bar: Left and Right move, Down, Enter and Space open, Escape
  // leaves; in a menu: Up and Down move, Enter and Space choose, a
  // mnemonic letter chooses, Escape goes back to the bar.
  menuKey(event) {
    const titles = this.menuTitles();
    const target = event.target;
    const onTitle = target.classList.contains('menu-title');
    const title = onTitle ? target : target.parentElement.previousElementSibling;
    const at = titles.indexOf(title);
    const open = title.getAttribute('aria-expanded') === 'true';
    const items = Array.from(title.nextElementSibling.children);
    const key = event.key;
    let handled = true;
    if (key === 'ArrowRight' || key === 'ArrowLeft') {
      const next = titles[(at + (key === 'ArrowRight' ? 1 : titles.length - 1)) % titles.length];
      if (open) this.openMenu(next);
      else next.focus();
    } else if (key === 'Escape') {
      if (open) { this.closeMenus(false); title.focus(); } else this.closeMenus(true);
    } else if (key === 'Tab') {
      this.closeMenus(true);
    } else if (onTitle && (key === 'ArrowDown' || key === 'Enter' || key === ' ')) {
      this.openMenu(title);
    } else if (onTitle && key === 'ArrowUp') {
      this.openMenu(title, 'last');
    } else if (!onTitle && (key === 'ArrowDown' || key === 'ArrowUp')) {
      const i = items.indexOf(target) + (key === 'ArrowDown' ? 1 : items.length - 1);
      items[i % items.length].focus();
    } else if (!onTitle && (key === 'Home' || key === 'End')) {
      items[key === 'Home' ? 0 : items.length - 1].focus();
    } else if (!onTitle && (key === 'Enter' || key === ' ')) {
      target.click();
    } else if (key.length === 1 && !event.ctrlKey && !event.metaKey) {
      const letter = key.toLowerCase();
      const within = onTitle && !open ? titles : items;
      const found = within.find((element) => element.dataset.mnemonic === letter);
      if (found) found.click();
      else handled = false;
    } else {
      handled = false;
    }
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  }

  // Anywhere on the page: Alt and a menu's letter opens it, F10 goes to the
  // bar, and the items' shortcuts choose them (Ctrl+R reseeds, not reloads).
  // Letters go by the key's place (event.code), so that they work on every
  // keyboard layout: Ctrl+R is Ctrl+R on a Russian one too, where the key
  // types "к". A box up blocks them all, as it blocks clicks: each is still
  // kept from the browser, and does nothing.
  pageKey(event) {
    if (!this.menubar || this.ended) return;
    const blocked = document.querySelector('dialog[open]') !== null;
    const letter = event.code && event.code.startsWith('Key') ? event.code.slice(3).toLowerCase() : event.key.toLowerCase();
    const keep = () => {
      event.preventDefault();
      event.stopPropagation();
    };
    if (event.altKey && !event.ctrlKey && !event.metaKey) {
      const title = this.menuTitles().find((element) => element.dataset.mnemonic === letter);
      if (title) {
        keep();
        if (!blocked) this.openMenu(title);
        return;
      }
    }
    if (event.key === 'F10' && !event.altKey && !event.ctrlKey && !event.shiftKey) {
      keep();
      if (!blocked) this.focusTitle(this.menuTitles()[0]);
      return;
    }
    for (const shortcut of this.shortcuts) {
      if (shortcut.key === letter && shortcut.ctrl === event.ctrlKey && shortcut.shift === event.shiftKey &&
          shortcut.alt === event.altKey && !event.metaKey) {
        keep();
        if (!blocked && !event.repeat) shortcut.item.click();
        return;
      }
    }
  }

  // A modal box: everything behind it is inert until OK, Enter or Escape;
  // then the focus is where it was.
  messageBox(text, caption, stop) {
    const before = document.activeElement;
    const box = document.createElement('dialog');
    box.className = 'message-box';
    const id = 'box-caption-' + (++this.boxes);
    box.setAttribute('aria-labelledby', id);
    const title = document.createElement('div');
    title.className = 'box-caption';
    title.id = id;
    title.textContent = caption;
    const body = document.createElement('div');
    body.className = 'box-body';
    if (stop) {
      const icon = document.createElement('span');
      icon.className = 'box-stop-icon';
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-label', 'Error');
      body.append(icon);
    }
    const message = document.createElement('p');
    message.className = 'box-text';
    message.textContent = text;
    body.append(message);
    const buttons = document.createElement('div');
    buttons.className = 'box-buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', () => box.close());
    buttons.append(ok);
    box.append(title, body, buttons);
    box.addEventListener('close', () => {
      box.remove();
      if (before && before.isConnected && before !== document.body) before.focus();
    });
    document.body.append(box);
    box.showModal();
    ok.focus();
  }

  // The program has ended (File > Exit, its window closed): a page cannot
  // close its own tab, so the window gives way to a line saying so and a
  // button that starts the program again.
  end(status) {
    if (this.ended) return;
    this.ended = true;
    for (const box of document.querySelectorAll('dialog')) box.remove();
    const root = document.getElementById('ludoria') || document.body;
    const line = document.createElement('p');
    line.id = 'ended';
    line.dataset.status = String(status);
    line.textContent = 'Ludoria has ended.';
    const again = document.createElement('button');
    again.type = 'button';
    again.id = 'startAgain';
    again.textContent = 'Start Ludoria again';
    again.addEventListener('click', () => location.reload());
    root.replaceChildren(line, again);
    again.focus();
  }
}();

// exit() ends the program here, whatever called it (Emscripten before 3.1.69).
Module['quit'] = (status, toThrow) => {
  LudoriaDom.end(status);
  throw toThrow;
};
