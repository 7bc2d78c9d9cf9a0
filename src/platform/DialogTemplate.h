#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A dialog described as data, in dialog units; every platform builds its real dialog from it.

enum class DialogControlKind
{
    defaultPushButton,
    pushButton,
    edit,
    groupBox,
    staticText, // left aligned
};

struct DialogControl
{
    DialogControlKind kind;
    int id;
    // Shown until the dialog's procedure puts the translated text in place.
    std::string text;
    int x, y, width, height;
    // All style bits of the control (platform/ControlStyles.h), including child and visible.
    std::uint32_t style;
    std::uint32_t extendedStyle;
};

struct DialogTemplate
{
    int id;
    int width, height;
    std::uint32_t style;
    std::string fontName;
    int fontPoints;
    // Read-only edits show black text on white, the rest of the control light grey.
    bool readOnlyEditsOnWhite;
    std::vector<DialogControl> controls;
};
