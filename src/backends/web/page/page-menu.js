// The menu bar and the panel from the program's data, by mouse, touch and keyboard.
import { frameWidth, event, withoutMnemonic } from './page-common.js';

// Methods of the page (sandolin-page.js), which the program calls as Module.page.NAME.
export const menuMethods = {
  returnFocus() {
    if (this.dialogs.size === 0)
      this.canvas.focus();
  },

  command(number, control) {
    this.events.push([event.command, number, control]);
    this.returnFocus();
  },

  // The menu bar from the program's menu data. As on the desktops: F10, or Enter, Space or Down
  // on a focused title, opens a menu with its first item focused; Up and Down move in it, Left
  // and Right to the next menu; Escape closes it and gives the focus back to where it was.
  createMenu(items) {
    this.menubar.textContent = '';
    this.menus = [];
    items.forEach((item, position) => {
      const path = String(position);
      if (item.popup.length === 0) {
        const spacer = document.createElement('span');
        spacer.className = 'spacer';
        spacer.textContent = withoutMnemonic(item.text);
        this.menuTexts.set(path, spacer);
        this.menubar.appendChild(spacer);
        return;
      }
      const menu = document.createElement('div');
      menu.className = 'menu';
      const title = document.createElement('button');
      title.type = 'button';
      title.className = 'title';
      title.id = `menu-title-${path}`;
      title.textContent = withoutMnemonic(item.text);
      title.setAttribute('aria-haspopup', 'menu');
      title.setAttribute('aria-expanded', 'false');
      title.addEventListener('mousedown', (mouse) => mouse.preventDefault());
      const popup = document.createElement('div');
      popup.className = 'popup';
      popup.id = `menu-${path}`;
      popup.setAttribute('role', 'menu');
      popup.setAttribute('aria-labelledby', title.id);
      title.setAttribute('aria-controls', popup.id);
      popup.hidden = true;
      const entry = { menu, popup, title };
      title.addEventListener('click', (click) => {
        const wasOpen = this.openPopup && this.openPopup.popup === popup;
        this.closePopup(false);
        // A click from the keyboard (Enter, Space) has no mouse button count.
        if (!wasOpen)
          this.openMenu(entry, click.detail === 0 ? title : this.canvas, click.detail === 0);
      });
      title.addEventListener('keydown', (key) => {
        if (key.key === 'ArrowDown' && !this.openPopup) {
          key.preventDefault();
          this.openMenu(entry, title, true);
        } else if ((key.key === 'ArrowLeft' || key.key === 'ArrowRight') && !this.openPopup) {
          key.preventDefault();
          const titles = this.menus.map((each) => each.title);
          const at = titles.indexOf(title) + (key.key === 'ArrowRight' ? 1 : -1);
          titles[(at + titles.length) % titles.length].focus();
        }
      });
      title.addEventListener('mouseenter', () => {
        if (this.openPopup && this.openPopup.popup !== popup)
          this.openMenu(entry, this.openPopup.returnTo, false);
      });
      popup.addEventListener('keydown', (key) => this.menuKey(key));
      item.popup.forEach((data, index) => popup.appendChild(this.menuItem(data, `${path}.${index}`)));
      this.menuTexts.set(path, title);
      menu.append(title, popup);
      this.menubar.appendChild(menu);
      this.menus.push(entry);
    });
    const fullscreen = document.createElement('button');
    fullscreen.type = 'button';
    fullscreen.className = 'title fullscreen';
    fullscreen.textContent = '\u26f6';
    fullscreen.dataset.word = 'fullscreen';
    fullscreen.title = fullscreen.ariaLabel = this.words().fullscreen;
    fullscreen.addEventListener('mousedown', (mouse) => mouse.preventDefault());
    fullscreen.addEventListener('click', () => {
      this.events.push([event.maximize]);
      this.returnFocus();
    });
    this.menubar.appendChild(fullscreen);
  },

  // Opens one menu (closing another); returnTo gets the focus when it closes by Escape.
  openMenu(entry, returnTo, focusFirst) {
    if (!entry)
      return;
    if (this.openPopup)
      this.closePopup(false);
    entry.popup.hidden = false;
    entry.title.classList.add('open');
    entry.title.setAttribute('aria-expanded', 'true');
    this.openPopup = { ...entry, returnTo: returnTo || this.canvas };
    this.events.push([event.menuOpened]);
    if (focusFirst)
      this.focusMenuItem(0, 1);
  },

  // Focuses the enabled item at position (or the next one in the direction given).
  focusMenuItem(position, direction) {
    const items = Array.from(this.openPopup.popup.querySelectorAll('.item'));
    for (let step = 0; step < items.length; ++step) {
      const item = items[((position + step * direction) % items.length + items.length) % items.length];
      if (!item.disabled) {
        item.focus();
        return;
      }
    }
    this.openPopup.popup.focus();
  },

  menuKey(key) {
    const open = this.openPopup;
    if (!open)
      return;
    const items = Array.from(open.popup.querySelectorAll('.item'));
    const at = items.indexOf(document.activeElement);
    const moves = {
      ArrowDown: () => this.focusMenuItem(at + 1, 1),
      ArrowUp: () => this.focusMenuItem(at < 0 ? items.length - 1 : at - 1, -1),
      Home: () => this.focusMenuItem(0, 1),
      End: () => this.focusMenuItem(items.length - 1, -1),
      ArrowRight: () => this.nextMenu(1),
      ArrowLeft: () => this.nextMenu(-1),
      Escape: () => this.closePopup(true),
      Tab: () => this.closePopup(false),
    };
    const move = moves[key.key];
    if (!move)
      return;
    if (key.key !== 'Tab')
      key.preventDefault();
    key.stopPropagation();
    move();
  },

  nextMenu(direction) {
    const at = this.menus.findIndex((entry) => entry.popup === this.openPopup.popup);
    this.openMenu(this.menus[(at + direction + this.menus.length) % this.menus.length], this.openPopup.returnTo, true);
  },

  menuItem(entry, path) {
    const item = document.createElement('button');
    item.type = 'button';
    item.className = 'item';
    item.tabIndex = -1;
    item.textContent = withoutMnemonic(entry.text);
    item.disabled = !entry.enabled;
    item.dataset.command = entry.command;
    const roles = { check: 'menuitemcheckbox', radio: 'menuitemradio', none: 'menuitem' };
    item.setAttribute('role', roles[entry.mark]);
    if (entry.mark !== 'none')
      item.setAttribute('aria-checked', String(entry.checked));
    item.addEventListener('mousedown', (mouse) => mouse.preventDefault());
    item.addEventListener('click', () => {
      this.closePopup(false);
      if (entry.command !== 0)
        this.command(entry.command, 0);
    });
    this.menuTexts.set(path, item);
    return item;
  },

  closePopup(giveFocusBack) {
    const open = this.openPopup;
    if (!open)
      return;
    open.popup.hidden = true;
    open.title.classList.remove('open');
    open.title.setAttribute('aria-expanded', 'false');
    this.openPopup = null;
    this.events.push([event.menuClosed]);
    if (giveFocusBack)
      (open.returnTo || this.canvas).focus();
  },

  setMenuText(path, text) {
    const element = this.menuTexts.get(path);
    if (element)
      element.textContent = withoutMnemonic(text);
  },

  setMenuMark(command, checked) {
    for (const item of this.menubar.querySelectorAll(`[data-command="${command}"][aria-checked]`))
      item.setAttribute('aria-checked', String(checked));
  },

  // The panel's buttons, placed in the client area's pixels beside the frame.
  createButton(id, caption, multiLine, x, y, width, height) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = caption;
    if (multiLine)
      button.className = 'multi';
    button.addEventListener('mousedown', (mouse) => mouse.preventDefault());
    button.addEventListener('click', () => this.command(0, id));
    this.buttons.set(id, button);
    this.moveButton(id, x, y, width, height);
    this.panel.appendChild(button);
  },

  setButtonText(id, caption) {
    const button = this.buttons.get(id);
    if (button)
      button.textContent = caption;
  },

  moveButton(id, x, y, width, height) {
    const button = this.buttons.get(id);
    if (!button)
      return;
    Object.assign(button.style, { left: `${x - frameWidth}px`, top: `${y}px`, width: `${width}px`, height: `${height}px` });
  },
};
