// The dialogs and message boxes, and the pages the game opens in new tabs.
import { boxButtons } from './page-common.js';

// Methods of the page (sandolin-page.js), which the program calls as Module.page.NAME.
export const dialogMethods = {
  // A dialog larger than the window (a phone's) is shown smaller, whole.
  fitDialog(element) {
    if (!element.open)
      return;
    element.style.zoom = '';
    const margin = 8;
    const fit = Math.min(1, (window.innerWidth - margin) / element.offsetWidth,
      (window.innerHeight - margin) / element.offsetHeight);
    if (fit < 1)
      element.style.zoom = String(fit);
  },

  // Dialogs from the program's dialog data: each control where the data puts it.
  openDialog(description) {
    const id = ++this.dialogsMade;
    const element = document.createElement('dialog');
    element.className = 'sandolin-dialog';
    const header = document.createElement('header');
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.id = `dialog-${id}-caption`;
    element.setAttribute('aria-labelledby', caption.id);
    header.appendChild(caption);
    const body = document.createElement('div');
    body.className = 'body';
    body.style.width = `${description.width}px`;
    body.style.height = `${description.height}px`;
    const dialog = { element, caption, controls: new Map(), commands: [], waiter: null, busy: false, shown: false,
      focusWanted: null, defaultId: 0, cancelId: 0 };
    if (description.closeBox) {
      const close = document.createElement('button');
      close.type = 'button';
      close.textContent = '\u00d7';
      close.dataset.word = 'close';
      close.ariaLabel = this.words().close;
      close.tabIndex = -1;
      close.addEventListener('click', () => this.dialogCommand(dialog, 2));
      header.appendChild(close);
    }
    for (const control of description.controls)
      body.appendChild(this.dialogControl(dialog, control));
    this.nameFields(id, description.controls, dialog.controls);
    element.append(header, body);
    this.holdBackHeldKeys(element);
    element.addEventListener('cancel', (cancel) => {
      cancel.preventDefault();
      // Escape is the cancel button's, and does nothing in a dialog without one.
      if (dialog.cancelId !== 0)
        this.dialogCommand(dialog, dialog.cancelId);
    });
    element.addEventListener('keydown', (key) => {
      if (key.key !== 'Enter' || key.target.tagName === 'BUTTON' ||
          (key.target.tagName === 'TEXTAREA' && !key.target.readOnly))
        return;
      key.preventDefault();
      if (dialog.defaultId !== 0)
        this.dialogCommand(dialog, dialog.defaultId);
    });
    element.addEventListener('close', () => {
      if (dialog.waiter)
        dialog.waiter(-1);
      dialog.waiter = null;
    });
    document.body.appendChild(element);
    this.dialogs.set(id, dialog);
    return id;
  },

  dialogControl(dialog, control) {
    let element;
    let text;
    switch (control.kind) {
      case 'defaultButton':
      case 'button':
        element = text = document.createElement('button');
        element.type = 'button';
        if (control.kind === 'defaultButton') {
          element.classList.add('default');
          dialog.defaultId = control.id;
        }
        if (control.id === 2)
          dialog.cancelId = 2;
        element.addEventListener('click', () => this.dialogCommand(dialog, control.id));
        break;
      case 'edit':
        if (control.multiLine) {
          element = text = document.createElement('textarea');
          element.style.overflowY = control.scroll ? 'auto' : 'hidden';
        } else {
          element = text = document.createElement('input');
          element.type = control.password ? 'password' : 'text';
          element.autocomplete = control.password ? 'current-password' : 'username';
        }
        element.readOnly = control.readOnly;
        if (control.readOnly && control.whiteReadOnly)
          element.classList.add('white');
        break;
      case 'group':
        element = document.createElement('fieldset');
        text = document.createElement('legend');
        element.appendChild(text);
        break;
      default:
        element = text = document.createElement('div');
        element.className = 'static';
        break;
    }
    element.dataset.control = control.id;
    Object.assign(element.style, { left: `${control.x}px`, top: `${control.y}px`, width: `${control.width}px`,
      height: `${control.height}px` });
    dialog.controls.set(control.id, text);
    this.writeControl(text, control.text);
    return element;
  },

  // A text field is named by the group box around it, as the desktops' screen readers name it.
  nameFields(id, controls, elements) {
    const inside = (inner, outer) => inner.x >= outer.x && inner.y >= outer.y &&
      inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
    for (const field of controls.filter((control) => control.kind === 'edit')) {
      const group = controls.find((control) => control.kind === 'group' && inside(field, control));
      if (!group)
        continue;
      const legend = elements.get(group.id);
      legend.id = `dialog-${id}-group-${group.id}`;
      elements.get(field.id).setAttribute('aria-labelledby', legend.id);
    }
  },

  writeControl(element, text) {
    if (element.tagName === 'INPUT' || element.tagName === 'TEXTAREA')
      element.value = text;
    else
      element.textContent = text;
  },

  dialogCommand(dialog, command) {
    if (dialog.busy)
      return;
    if (dialog.waiter) {
      const waiter = dialog.waiter;
      dialog.waiter = null;
      waiter(command);
    } else {
      dialog.commands.push(command);
    }
  },

  setDialogCaption(id, text) {
    const dialog = this.dialogs.get(id);
    if (dialog)
      dialog.caption.textContent = text;
  },

  setDialogText(id, control, text) {
    const dialog = this.dialogs.get(id);
    const element = dialog && dialog.controls.get(control);
    if (element)
      this.writeControl(element, text);
  },

  dialogText(id, control) {
    const dialog = this.dialogs.get(id);
    const element = dialog && dialog.controls.get(control);
    if (!element)
      return '';
    return element.tagName === 'INPUT' || element.tagName === 'TEXTAREA' ? element.value : element.textContent;
  },

  focusDialogControl(id, control) {
    const dialog = this.dialogs.get(id);
    if (!dialog)
      return;
    dialog.focusWanted = control;
    const element = dialog.controls.get(control);
    if (dialog.shown && element)
      element.focus();
  },

  setDialogBusy(id, busy) {
    const dialog = this.dialogs.get(id);
    if (!dialog)
      return;
    dialog.busy = busy;
    dialog.element.classList.toggle('busy', busy);
  },

  waitForDialogCommand(id) {
    const dialog = this.dialogs.get(id);
    if (!dialog)
      return Promise.resolve(-1);
    if (!dialog.shown) {
      dialog.shown = true;
      this.closePopup(false);
      dialog.element.showModal();
      this.fitDialog(dialog.element);
      const wanted = dialog.controls.get(dialog.focusWanted);
      if (wanted)
        wanted.focus();
    }
    if (dialog.commands.length > 0)
      return Promise.resolve(dialog.commands.shift());
    return new Promise((resolve) => { dialog.waiter = resolve; });
  },

  closeDialog(id) {
    const dialog = this.dialogs.get(id);
    if (!dialog)
      return;
    this.dialogs.delete(id);
    dialog.waiter = null;
    if (dialog.element.open)
      dialog.element.close();
    dialog.element.remove();
    this.returnFocus();
  },

  // A message box: the text and the buttons of the set; Escape dismisses it (answer 0).
  messageBox(text, caption, buttons) {
    return new Promise((resolve) => {
      const element = document.createElement('dialog');
      element.className = 'sandolin-dialog box';
      element.setAttribute('role', 'alertdialog');
      const header = document.createElement('header');
      const title = document.createElement('span');
      title.className = 'caption';
      title.textContent = caption;
      header.appendChild(title);
      const body = document.createElement('div');
      body.className = 'text';
      body.textContent = text;
      const row = document.createElement('div');
      row.className = 'buttons';
      let answered = false;
      const answer = (value) => {
        if (answered)
          return;
        answered = true;
        element.close();
        element.remove();
        this.dialogs.delete(key);
        this.returnFocus();
        resolve(value);
      };
      const key = `box${++this.dialogsMade}`;
      title.id = `${key}-caption`;
      body.id = `${key}-text`;
      element.setAttribute('aria-labelledby', title.id);
      element.setAttribute('aria-describedby', body.id);
      for (const [word, value] of boxButtons[buttons] || boxButtons[0]) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = this.words()[word];
        button.dataset.answer = value;
        button.addEventListener('click', () => answer(value));
        row.appendChild(button);
      }
      this.holdBackHeldKeys(element);
      element.addEventListener('cancel', (cancel) => {
        cancel.preventDefault();
        answer(0);
      });
      element.append(header, body, row);
      document.body.appendChild(element);
      this.dialogs.set(key, { element });
      element.showModal();
      this.fitDialog(element);
      row.firstChild.focus();
    });
  },

  // A new tab may open only within a gesture of the user (pop-up blockers allow no other). A
  // page asked for later, as when an exchange with the server ends, is offered as a link in the
  // dialog in front (or above the game), which the player's click opens.
  openInNewTab(url) {
    this.openedPages.push(url);
    const activation = navigator.userActivation;
    if (!activation || activation.isActive) {
      try {
        window.open(url, '_blank', 'noopener');
        return true;
      } catch (error) {
        // Refused: offered as a link.
      }
    }
    this.offerLink(url);
    return true;
  },

  offerLink(url) {
    const open = Array.from(this.dialogs.values()).filter((dialog) => dialog.element.open);
    const place = open.length > 0 ? open[open.length - 1].element : document.getElementById('opener');
    let notice = place.querySelector('.opener');
    if (!notice) {
      notice = document.createElement('p');
      notice.className = 'opener';
      notice.setAttribute('role', 'status');
      place.appendChild(notice);
    }
    notice.textContent = `${this.words().open} `;
    const link = document.createElement('a');
    link.href = url;
    link.target = '_blank';
    link.rel = 'noopener';
    link.textContent = url;
    link.addEventListener('click', () => notice.remove());
    notice.appendChild(link);
    place.hidden = false;
  },
};
