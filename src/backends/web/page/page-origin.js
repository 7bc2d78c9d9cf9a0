// The page's own site: its host, the exchanges with its server, random bytes of the browser.

// Methods of the page (sandolin-page.js), which the program calls as Module.page.NAME.
export const originMethods = {
  host() { return location.host; },

  randomBytes(bytes) {
    try {
      crypto.getRandomValues(bytes);
      return true;
    } catch (error) {
      return false;
    }
  },

  // One HTTP exchange with the page's own origin: its status, 0 when no reply came, -1 when it
  // took longer than timeout milliseconds.
  async fetchFromOrigin(method, path, headerLines, body, timeout) {
    this.lastReply = new Uint8Array(0);
    // Only the page's own server is ever asked ("//host/..." would name another).
    let address;
    try {
      address = new URL(path, location.origin);
    } catch (error) {
      return 0;
    }
    if (!path.startsWith('/') || address.origin !== location.origin)
      return 0;
    const headers = new Headers();
    for (const line of headerLines.split('\r\n')) {
      const colon = line.indexOf(':');
      if (colon <= 0)
        continue;
      try {
        headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
      } catch (error) {
        // A line that is no header is not sent.
      }
    }
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), timeout);
    try {
      const reply = await fetch(address, {
        method, headers, body: method === 'GET' || method === 'HEAD' ? undefined : body,
        credentials: 'same-origin', cache: 'no-store', redirect: 'error', signal: stop.signal,
      });
      this.lastReply = new Uint8Array(await reply.arrayBuffer());
      return reply.status;
    } catch (error) {
      return stop.signal.aborted ? -1 : 0;
    } finally {
      clearTimeout(timer);
    }
  },
};
