// The settings in the page's localStorage.

// The page's localStorage, or null where the browser gives none. A storage that refuses writes
// (full, private mode) is still read: each write finds out for itself.
export function openStorage() {
  try {
    return window.localStorage || null;
  } catch (error) {
    return null;
  }
}

// Methods of the page (sandolin-page.js), which the program calls as Module.page.NAME.
export const storageMethods = {
  loadSettings(name) {
    try {
      return this.storage ? this.storage.getItem(name) : null;
    } catch (error) {
      return null;
    }
  },

  storeSettings(name, text) {
    try {
      if (!this.storage)
        return false;
      this.storage.setItem(name, text);
      return true;
    } catch (error) {
      return false;
    }
  },
};
