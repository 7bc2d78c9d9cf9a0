#pragma once

#include <windows.h>

// The dots per inch that Windows draws a window at, and the system's fonts for them. The
// per-monitor functions of Windows 10 are looked up in USER32 at run time, so that the program
// still starts on earlier versions, where every window is at the system's DPI.
constexpr UINT defaultDpi = 96;

UINT dpiOfWindow(HWND window);
// The font of message boxes and dialogs (NONCLIENTMETRICS lfMessageFont) at that DPI.
LOGFONTW messageFontAt(UINT dpi);
