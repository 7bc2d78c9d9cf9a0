// What the parts of the page share: the frame's and panel's sizes, the page's options, the
// window events it queues for the program, its own words, and its messages.
export const frameWidth = 420;
export const frameHeight = 263;
export const panelWidth = 127;
export const options = new URLSearchParams(location.search);

export const event = { command: 1, maximize: 2, deactivated: 3, pointerButton: 4, pointerMoved: 5, menuOpened: 6, menuClosed: 7 };

// The page's own words in the game's languages; the button words are the game's own.
export const pageTexts = {
  en: { ok: 'OK', cancel: 'Cancel', yes: 'Yes', no: 'No', close: 'Close', fullscreen: 'Full screen', open: 'Open the page:' },
  fr: { ok: 'OK', cancel: 'Annuler', yes: 'Oui', no: 'Non', close: 'Fermer', fullscreen: 'Plein écran', open: 'Ouvrir la page :' },
  de: { ok: 'OK', cancel: 'Abbruch', yes: 'Ja', no: 'Nein', close: 'Schließen', fullscreen: 'Vollbild', open: 'Seite öffnen:' },
};
// The message boxes' button sets as the word and answer of each button, in the numbers the
// program's web platform gives them (WebDialogs.cpp).
export const boxButtons = { 0: [['ok', 1]], 1: [['ok', 1], ['cancel', 2]], 4: [['yes', 6], ['no', 7]] };

export function showMessage(text) {
  const message = document.getElementById('message');
  message.textContent = text;
  message.hidden = false;
}

// "&" marks a mnemonic in the program's captions; "&&" is a plain "&".
export function withoutMnemonic(text) {
  return text.replace(/&(&?)/g, (all, second) => second);
}

export function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = source;
    script.onload = resolve;
    script.onerror = reject;
    document.head.appendChild(script);
  });
}
