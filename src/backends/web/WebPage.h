#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The calls from the program into the page's script (page/sandolin-page.js), which owns every
// element of the page: the canvas, the menu bar, the panel, the dialogs, the sound graph. Texts
// cross as UTF-8. The calls marked as waiting suspend the program (ASYNCIFY) until the page has
// the answer, so that they are blocking calls to the code above, as on the other platforms.
namespace webPage
{
// The program has returned from its main loop.
void programEnded();
// The replay the page was opened to show cannot be played, for the reason given; the program has
// ended without a window.
void replayRefused(const std::string& reason);

// Clock.
double clockNow();
bool clockIsVirtual();
void advanceVirtualClock(std::uint32_t milliseconds);

// Input, queued by the page's event handlers: key transitions, and the window's events as
// WindowEventKind with up to four numbers.
bool nextKey(int& virtualKey, bool& down);
// The program looked at a key; the page counts the looks (the right arrow is looked at once per
// game tick, which the page's figures count ticks by).
void keySampled(int virtualKey);
enum class WindowEventKind : int
{
    none = 0,
    command = 1,       // command number, control token
    maximize = 2,      //
    deactivated = 3,   // other window in front
    pointerButton = 4, // PointerButton bit, down
    pointerMoved = 5,  // x, y, PointerButton bits
    menuOpened = 6,    //
    menuClosed = 7,    //
};
WindowEventKind nextWindowEvent(int (&fields)[4]);

// The game controllers the browser knows now, by the browser's number.
struct Gamepad
{
    int index = 0;
    bool up = false, down = false, left = false, right = false, south = false, start = false;
    float stickX = 0.0f, stickY = 0.0f;
};
std::vector<Gamepad> gamepads();

// The window.
void createWindow(const std::string& title, int clientWidth, int clientHeight);
bool isForeground();
// rgba holds width x height pixels of four bytes, red first, alpha opaque.
void drawFrame(const std::uint8_t* rgba, int width, int height);
void setFullscreen(bool on);
void createMenu(const std::string& json);
void setMenuText(const std::string& path, const std::string& text);
void setMenuMark(std::uint16_t command, bool checked);
// The game's language as the page's (its lang, the words the page itself shows): "en", "fr", "de".
void setLanguage(const std::string& code);
void createButton(int id, const std::string& caption, bool multiLine, int x, int y, int width, int height);
void setButtonText(int id, const std::string& caption);
void moveButton(int id, int x, int y, int width, int height);

// The keys held down now, by the page's key codes (KeyboardEvent.keyCode).
std::set<int> keysDown();

// Dialogs: a <dialog> element built from the dialog data (JSON), shown modally.
int openDialog(const std::string& json);
void setDialogCaption(int dialog, const std::string& text);
void setDialogText(int dialog, int control, const std::string& text);
std::string dialogText(int dialog, int control);
void focusDialogControl(int dialog, int control);
void setDialogBusy(int dialog, bool busy);
// Waiting: the id of the next button pressed (Enter and Escape give theirs), or -1 when the
// dialog is gone.
int waitForDialogCommand(int dialog);
void closeDialog(int dialog);
// Waiting: the answer's number (the page's, WebDialogs.cpp), or 0 when the box was dismissed.
int messageBox(const std::string& text, const std::string& caption, int buttons);

// Sound. The sample rate of the page's audio output, 0 without one.
int audioSampleRate();
void addEffect(int id, const std::uint8_t* wave, std::uint32_t size);
void playEffect(int id);
void sendMidi(std::uint32_t event);
void renderMusic(int offset, int frames);
void silenceMusic();

// Settings, machine and internet.
// False when no text is stored under the name (or the storage cannot be read).
bool loadSettings(const std::string& name, std::string& text);
bool storeSettings(const std::string& name, const std::string& text);
std::string pageHost();
bool randomBytes(std::uint8_t* bytes, std::size_t count);
bool openInNewTab(const std::string& url);
// Waiting: one exchange with the page's origin, given up after timeoutMilliseconds; the reply's
// body is then in reply.
enum class FetchFailure
{
    none,
    noReply,
    timedOut,
};
struct FetchOutcome
{
    FetchFailure failure = FetchFailure::none;
    int status = 0;
};
FetchOutcome fetchFromOrigin(const std::string& method, const std::string& path, const std::string& headers,
                             const std::string& body, long timeoutMilliseconds, std::string& reply);
}
