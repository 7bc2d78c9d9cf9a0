/*
 * Bridges the program and the page's script in two layers: JavaScript bodies that convert
 * arguments and call the page object, and C++ wrappers that give them ordinary types. Numbers pass
 * directly, texts as zero-terminated UTF-8, and larger results through program memory. Texts
 * coming back are allocated on the program's heap and freed by the wrapper that takes them. Dialog
 * commands, message boxes and fetches suspend the program until the page answers; the other calls
 * return at once.
 */
#include "backends/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

// Every function below is a thin call of the page object that the page hands the program at
// start (Module.page); the page's script does the work.

// Kept out of the formatter: the bodies are JavaScript, which the C++ rules would respace.
// clang-format off
EM_JS(void, pageProgramEnded, (), { Module.page.programEnded(); });
EM_JS(void, pageReplayRefused, (const char* reason), { Module.page.replayRefused(UTF8ToString(reason)); });
EM_JS(double, pageClockNow, (), { return Module.page.clockNow(); });
EM_JS(int, pageClockIsVirtual, (), { return Module.page.clockIsVirtual() ? 1 : 0; });
// A double holds every 32-bit millisecond count exactly.
EM_JS(void, pageAdvanceClock, (double milliseconds), { Module.page.advanceVirtualClock(milliseconds); });

// Takes one event off the page's queue and writes two ints, so key must point to room for both.
// HEAP32 is indexed in ints, hence the shift: byte address 1024 is index 256.
EM_JS(int, pageNextKey, (int* key), {
    var next = Module.page.nextKey();
    if (!next)
        return 0;
    HEAP32[key >> 2] = next[0];
    HEAP32[(key >> 2) + 1] = next[1] ? 1 : 0;
    return 1;
});
EM_JS(void, pageKeySampled, (int key), { Module.page.keySampled(key); });
// The first element of the page's event is its kind, returned, and the next four are its fields.
// The "| 0" makes an absent field 0. With no event waiting the result is 0 and the fields stay
// untouched.
EM_JS(int, pageNextWindowEvent, (int* fields), {
    var next = Module.page.nextWindowEvent();
    if (!next)
        return 0;
    for (var i = 0; i < 4; ++i)
        HEAP32[(fields >> 2) + i] = next[i + 1] | 0;
    return next[0];
});

// Each controller takes nine floats in a row, so the second one starts at index 9. Controllers
// beyond the capacity are dropped, which keeps the writes inside the caller's array.
EM_JS(int, pageGamepads, (float* values, int capacity), {
    var pads = Module.page.gamepads();
    var count = Math.min(pads.length, capacity);
    for (var i = 0; i < count; ++i)
        for (var j = 0; j < 9; ++j)
            HEAPF32[(values >> 2) + i * 9 + j] = pads[i][j];
    return count;
});
EM_JS(void, pageCreateWindow, (const char* title, int width, int height),
      { Module.page.createWindow(UTF8ToString(title), width, height); });
EM_JS(int, pageIsForeground, (), { return Module.page.isForeground() ? 1 : 0; });
// The page gets a view of the program's memory, not a copy: four bytes a pixel, so 640 by 480 is
// 1,228,800 bytes. The pixels have to be used before the call returns, as the program may
// overwrite them later.
EM_JS(void, pageDrawFrame, (const unsigned char* rgba, int width, int height),
      { Module.page.drawFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, pageSetFullscreen, (int on), { Module.page.setFullscreen(on != 0); });
// JSON.parse throws on malformed text, so the captions inside must have been escaped by
// jsonString.
EM_JS(void, pageCreateMenu, (const char* json), { Module.page.createMenu(JSON.parse(UTF8ToString(json))); });
EM_JS(void, pageSetMenuText, (const char* path, const char* text),
      { Module.page.setMenuText(UTF8ToString(path), UTF8ToString(text)); });
EM_JS(void, pageSetMenuMark, (int command, int checked), { Module.page.setMenuMark(command, checked != 0); });
EM_JS(void, pageSetLanguage, (const char* code), { Module.page.setLanguage(UTF8ToString(code)); });
EM_JS(void, pageCreateButton, (int id, const char* caption, int multiLine, int x, int y, int width, int height),
      { Module.page.createButton(id, UTF8ToString(caption), multiLine != 0, x, y, width, height); });
EM_JS(void, pageSetButtonText, (int id, const char* caption),
      { Module.page.setButtonText(id, UTF8ToString(caption)); });
EM_JS(void, pageMoveButton, (int id, int x, int y, int width, int height),
      { Module.page.moveButton(id, x, y, width, height); });

// Writes no more than capacity keys and returns how many it wrote, not how many are down.
EM_JS(int, pageKeysDown, (int* keys, int capacity), {
    var down = Module.page.keysDown();
    var count = Math.min(down.length, capacity);
    for (var i = 0; i < count; ++i)
        HEAP32[(keys >> 2) + i] = down[i];
    return count;
});
EM_JS(int, pageOpenDialog, (const char* json), { return Module.page.openDialog(JSON.parse(UTF8ToString(json))); });
EM_JS(void, pageSetDialogCaption, (int dialog, const char* text),
      { Module.page.setDialogCaption(dialog, UTF8ToString(text)); });
EM_JS(void, pageSetDialogText, (int dialog, int control, const char* text),
      { Module.page.setDialogText(dialog, control, UTF8ToString(text)); });
// The size is counted in UTF-8 bytes, plus one for the terminating zero: "é" needs 3. The caller
// owns the allocated copy and must free it.
EM_JS(char*, pageDialogText, (int dialog, int control), {
    var text = Module.page.dialogText(dialog, control);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, pageFocusDialogControl, (int dialog, int control), { Module.page.focusDialogControl(dialog, control); });
EM_JS(void, pageSetDialogBusy, (int dialog, int busy), { Module.page.setDialogBusy(dialog, busy != 0); });
// The program stops here until the promise settles, while the browser goes on handling events. The
// page can call into the program meanwhile, as it does to ask whether a dialog key passes.
EM_ASYNC_JS(int, pageWaitForDialogCommand, (int dialog),
            { return await Module.page.waiting(Module.page.waitForDialogCommand(dialog)); });
EM_JS(void, pageCloseDialog, (int dialog), { Module.page.closeDialog(dialog); });
EM_ASYNC_JS(int, pageMessageBox, (const char* text, const char* caption, int buttons),
            {
                return await Module.page.waiting(
                    Module.page.messageBox(UTF8ToString(text), UTF8ToString(caption), buttons));
            });

EM_JS(int, pageSampleRate, (), { return Module.page.sound.sampleRate(); });
// slice makes a copy, so the page may keep or decode the sound after the program has released its
// own bytes.
EM_JS(void, pageAddEffect, (int id, const unsigned char* wave, unsigned size),
      { Module.page.sound.addEffect(id, HEAPU8.slice(wave, wave + size)); });
EM_JS(void, pagePlayEffect, (int id), { Module.page.sound.playEffect(id); });
// A 32-bit value reaches JavaScript signed; the shift by 0 makes it unsigned again, so 0x80000000
// arrives as 2147483648 and not as a negative number.
EM_JS(void, pageSendMidi, (unsigned event), { Module.page.sound.sendMidi(event >>> 0); });
EM_JS(void, pageRenderMusic, (int offset, int frames), { Module.page.sound.renderMusic(offset, frames); });
EM_JS(void, pageSilenceMusic, (), { Module.page.sound.silenceMusic(); });

// A null pointer means that nothing is stored, whereas a stored empty text gives a valid pointer
// to a single zero byte.
EM_JS(char*, pageLoadSettings, (const char* name), {
    var text = Module.page.loadSettings(UTF8ToString(name));
    if (text === null)
        return 0;
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(int, pageStoreSettings, (const char* name, const char* text),
      { return Module.page.storeSettings(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0; });
EM_JS(char*, pageHostName, (), {
    var text = Module.page.host();
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// Needs the view that subarray gives: the page writes through it straight into the caller's bytes,
// while a slice would fill a copy.
EM_JS(int, pageRandomBytes, (unsigned char* bytes, int count),
      { return Module.page.randomBytes(HEAPU8.subarray(bytes, bytes + count)) ? 1 : 0; });
EM_JS(int, pageOpenInNewTab, (const char* url), { return Module.page.openInNewTab(UTF8ToString(url)) ? 1 : 0; });
// The texts are converted and the body is copied before the wait begins, so the request does not
// depend on program memory while the program is suspended.
EM_ASYNC_JS(int, pageFetch, (const char* method, const char* path, const char* headers, const unsigned char* body,
                             int bodySize, double timeout),
            {
                return await Module.page.waiting(Module.page.fetchFromOrigin(
                    UTF8ToString(method), UTF8ToString(path), UTF8ToString(headers),
                    HEAPU8.slice(body, body + bodySize), timeout));
            });
// The reply is collected in two steps, its size first and then its bytes, so that the program can
// allocate the room. Both read the page's lastReply, which the next fetch may replace.
EM_JS(int, pageReplySize, (), { return Module.page.lastReply.length; });
EM_JS(void, pageCopyReply, (unsigned char* to), { HEAPU8.set(Module.page.lastReply, to); });
// clang-format on

namespace
{
// Takes over a text allocated by one of the functions above: copies it into a string and frees the
// original. Null gives an empty string, and freeing null does nothing.
std::string taken(char* text)
{
    std::string copy = text != nullptr ? text : "";
    std::free(text);
    return copy;
}
}

namespace webPage
{
void programEnded()
{
    pageProgramEnded();
}
void replayRefused(const std::string& reason)
{
    pageReplayRefused(reason.c_str());
}
double clockNow()
{
    return pageClockNow();
}
bool clockIsVirtual()
{
    return pageClockIsVirtual() != 0;
}
void advanceVirtualClock(std::uint32_t milliseconds)
{
    pageAdvanceClock(milliseconds);
}

bool nextKey(int& virtualKey, bool& down)
{
    int key[2] = {};
    // With the queue empty, the caller's variables keep their values.
    if (pageNextKey(key) == 0)
        return false;
    virtualKey = key[0];
    down = key[1] != 0;
    return true;
}

void keySampled(int virtualKey)
{
    pageKeySampled(virtualKey);
}

// The fields hold an event's data only when the returned kind is not 0.
WindowEventKind nextWindowEvent(int (&fields)[4])
{
    return static_cast<WindowEventKind>(pageNextWindowEvent(fields));
}

std::vector<Gamepad> gamepads()
{
    constexpr int capacity = 8;
    // Has to match the nine floats a controller that pageGamepads writes: 8 times 9 gives 72.
    float values[capacity * 9] = {};
    const int count = pageGamepads(values, capacity);
    std::vector<Gamepad> pads;
    for (int i = 0; i < count; ++i)
    {
        const float* pad = values + i * 9;
        // The first float is the controller's index, the next six are flags where anything but 0
        // counts as pressed, and the last two are the stick's position.
        pads.push_back({static_cast<int>(pad[0]), pad[1] != 0, pad[2] != 0, pad[3] != 0, pad[4] != 0, pad[5] != 0,
                        pad[6] != 0, pad[7], pad[8]});
    }
    return pads;
}

void createWindow(const std::string& title, int clientWidth, int clientHeight)
{
    pageCreateWindow(title.c_str(), clientWidth, clientHeight);
}
bool isForeground()
{
    return pageIsForeground() != 0;
}
void drawFrame(const std::uint8_t* rgba, int width, int height)
{
    pageDrawFrame(rgba, width, height);
}
void setFullscreen(bool on)
{
    pageSetFullscreen(on ? 1 : 0);
}
void createMenu(const std::string& json)
{
    pageCreateMenu(json.c_str());
}
void setMenuText(const std::string& path, const std::string& text)
{
    pageSetMenuText(path.c_str(), text.c_str());
}
void setMenuMark(std::uint16_t command, bool checked)
{
    pageSetMenuMark(command, checked ? 1 : 0);
}
void setLanguage(const std::string& code)
{
    pageSetLanguage(code.c_str());
}
void createButton(int id, const std::string& caption, bool multiLine, int x, int y, int width, int height)
{
    pageCreateButton(id, caption.c_str(), multiLine ? 1 : 0, x, y, width, height);
}
void setButtonText(int id, const std::string& caption)
{
    pageSetButtonText(id, caption.c_str());
}
void moveButton(int id, int x, int y, int width, int height)
{
    pageMoveButton(id, x, y, width, height);
}

std::set<int> keysDown()
{
    // Room for 64 keys; further ones would be left out. The set drops duplicates.
    int keys[64] = {};
    const int count = pageKeysDown(keys, 64);
    return std::set<int>(keys, keys + count);
}

int openDialog(const std::string& json)
{
    return pageOpenDialog(json.c_str());
}
void setDialogCaption(int dialog, const std::string& text)
{
    pageSetDialogCaption(dialog, text.c_str());
}
void setDialogText(int dialog, int control, const std::string& text)
{
    pageSetDialogText(dialog, control, text.c_str());
}
std::string dialogText(int dialog, int control)
{
    // taken frees the page's copy, so the string returned is the only one left.
    return taken(pageDialogText(dialog, control));
}
void focusDialogControl(int dialog, int control)
{
    pageFocusDialogControl(dialog, control);
}
void setDialogBusy(int dialog, bool busy)
{
    pageSetDialogBusy(dialog, busy ? 1 : 0);
}
int waitForDialogCommand(int dialog)
{
    return pageWaitForDialogCommand(dialog);
}
void closeDialog(int dialog)
{
    pageCloseDialog(dialog);
}
int messageBox(const std::string& text, const std::string& caption, int buttons)
{
    return pageMessageBox(text.c_str(), caption.c_str(), buttons);
}

int audioSampleRate()
{
    return pageSampleRate();
}
void addEffect(int id, const std::uint8_t* wave, std::uint32_t size)
{
    pageAddEffect(id, wave, size);
}
void playEffect(int id)
{
    pagePlayEffect(id);
}
void sendMidi(std::uint32_t event)
{
    pageSendMidi(event);
}
void renderMusic(int offset, int frames)
{
    pageRenderMusic(offset, frames);
}
void silenceMusic()
{
    pageSilenceMusic();
}

bool loadSettings(const std::string& name, std::string& text)
{
    char* stored = pageLoadSettings(name.c_str());
    // Null has to be told apart before taken, which would turn it into an empty text; the caller's
    // text is left alone.
    if (stored == nullptr)
        return false;
    text = taken(stored);
    return true;
}
bool storeSettings(const std::string& name, const std::string& text)
{
    return pageStoreSettings(name.c_str(), text.c_str()) != 0;
}
std::string pageHost()
{
    return taken(pageHostName());
}
bool randomBytes(std::uint8_t* bytes, std::size_t count)
{
    return pageRandomBytes(bytes, static_cast<int>(count)) != 0;
}
bool openInNewTab(const std::string& url)
{
    return pageOpenInNewTab(url.c_str()) != 0;
}

// The page answers the status, 0 when no reply came, -1 when the time ran out.
FetchOutcome fetchFromOrigin(const std::string& method, const std::string& path, const std::string& headers,
                             const std::string& body, long timeoutMilliseconds, std::string& reply)
{
    // The body goes with its size and may contain zero bytes. The method, path and headers are
    // read up to their first zero.
    const int status =
        pageFetch(method.c_str(), path.c_str(), headers.c_str(), reinterpret_cast<const unsigned char*>(body.data()),
                  static_cast<int>(body.size()), static_cast<double>(timeoutMilliseconds));
    // The old content is replaced whatever the status, so after a failure the caller must not take
    // the text for an answer. The string is given its full size first because the page copies
    // straight into it.
    reply.assign(static_cast<std::size_t>(pageReplySize()), '\0');
    if (!reply.empty())
        pageCopyReply(reinterpret_cast<unsigned char*>(reply.data()));
    // Any positive status counts as a reply, errors of the server included: 404 gives none with
    // 404. A status of -1 gives timedOut and 0 gives noReply, both with status 0.
    if (status > 0)
        return {FetchFailure::none, status};
    return {status < 0 ? FetchFailure::timedOut : FetchFailure::noReply, 0};
}
}
