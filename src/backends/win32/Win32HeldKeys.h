#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/HeldKeyFilter.h"

// For as long as it lives, the dialog or message box that the thread runs does not see the keys
// that were down when it opened (HeldKeyFilter). The system's modal loops hand every message to
// the thread's message filter before they dispatch it; key messages of a held key, and the
// characters translated from them, stop there. Keys are told apart by their scan code, which a
// key's presses, characters and release share.
class Win32HeldKeys
{
public:
    // For settleMs after the opening, the keys pressed as it appears are kept out too.
    explicit Win32HeldKeys(std::uint32_t settleMs = 0);
    ~Win32HeldKeys();
    Win32HeldKeys(const Win32HeldKeys&) = delete;
    Win32HeldKeys& operator=(const Win32HeldKeys&) = delete;

private:
    static LRESULT CALLBACK filter(int code, WPARAM wParam, LPARAM lParam);

    HeldKeyFilter keys;
    HHOOK hook = nullptr;
    Win32HeldKeys* outer = nullptr;
};
