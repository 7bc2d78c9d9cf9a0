// sandolin-rcgen: writes the Windows resource script of sandolin.exe. The menu and the dialogs come
// from the program's own menu and dialog data, the other resources are the files under resources/
// with the ids of the one resource table, so the script never holds a second copy of any of them.
//
// usage: sandolin-rcgen OUTPUT RESOURCE_DIR MANIFEST VERSION [FILE|TYPE|ID ...]

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ProgramResourceIds.h"
#include "ui/DialogTemplates.h"
#include "ui/MainMenu.h"

namespace
{
// The program's texts are UTF-8; the script's code page is 1252, which holds the characters
// below U+0100 that the templates use at their own numbers (any other becomes '?').
std::string inScriptCodePage(const std::string& utf8)
{
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size(); ++at)
    {
        const auto c = static_cast<unsigned char>(utf8[at]);
        if (c < 0x80)
            bytes += static_cast<char>(c);
        else if ((c == 0xC2 || c == 0xC3) && at + 1 < utf8.size())
            bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++at]) & 0x3F));
        else if ((c & 0xC0) != 0x80)
            bytes += '?';
    }
    return bytes;
}

// A text as a resource-script string: quotes doubled, backslashes escaped, bytes outside ASCII
// as octal escapes (Windows-1252, as the script's code page says).
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (unsigned char c : inScriptCodePage(text))
    {
        if (c == '"')
            result += "\"\"";
        else if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else if (c < 0x20 || c >= 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            result += escaped;
        }
        else
            result += static_cast<char>(c);
    }
    return result + "\"";
}

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

void writeMenuItems(std::ostream& out, const std::vector<MenuItemData>& items, const std::string& indent)
{
    for (const MenuItemData& item : items)
    {
        if (!item.popup.empty())
        {
            out << indent << "POPUP " << quoted(item.caption);
            if (!item.enabled)
                out << ", INACTIVE";
            out << "\n" << indent << "BEGIN\n";
            writeMenuItems(out, item.popup, indent + "    ");
            out << indent << "END\n";
            continue;
        }
        out << indent << "MENUITEM " << quoted(item.caption) << ", " << item.command;
        if (item.checked)
            out << ", CHECKED";
        if (!item.enabled)
            out << ", INACTIVE";
        out << "\n";
    }
}

const char* controlClass(DialogControlKind kind)
{
    switch (kind)
    {
    case DialogControlKind::edit:
        return "EDIT";
    case DialogControlKind::staticText:
        return "STATIC";
    default:
        return "BUTTON";
    }
}

void writeDialog(std::ostream& out, const DialogTemplate& dialog)
{
    out << dialog.id << " DIALOGEX 0, 0, " << dialog.width << ", " << dialog.height << "\n";
    out << "STYLE " << hex(dialog.style) << "\n";
    out << "FONT " << dialog.fontPoints << ", " << quoted(dialog.fontName) << "\n";
    out << "BEGIN\n";
    for (const DialogControl& control : dialog.controls)
    {
        out << "    CONTROL " << quoted(control.text) << ", " << control.id << ", "
            << quoted(controlClass(control.kind)) << ", " << hex(control.style) << ", " << control.x << ", "
            << control.y << ", " << control.width << ", " << control.height << ", " << hex(control.extendedStyle)
            << "\n";
    }
    out << "END\n\n";
}

const char* resourceType(const std::string& type)
{
    if (type == "RcData")
        return "RCDATA";
    if (type == "Wave")
        return "WAVE";
    if (type == "IconGroup")
        return "ICON";
    return nullptr;
}

std::string pathText(const std::string& path)
{
    std::string result = "\"";
    for (char c : path)
        result += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return result + "\"";
}

bool writeVersion(std::ostream& out, const std::string& version)
{
    unsigned parts[4] = {0, 0, 0, 0};
    std::istringstream numbers(version);
    std::string part;
    for (unsigned& number : parts)
    {
        if (!std::getline(numbers, part, '.'))
            break;
        try
        {
            number = static_cast<unsigned>(std::stoul(part));
        }
        catch (...)
        {
            return false;
        }
    }
    const std::string comma = std::to_string(parts[0]) + "," + std::to_string(parts[1]) + "," +
                              std::to_string(parts[2]) + "," + std::to_string(parts[3]);
    out << "1 VERSIONINFO\n"
        << "FILEVERSION " << comma << "\n"
        << "PRODUCTVERSION " << comma << "\n"
        << "FILEOS 0x40004\n" // VOS_NT_WINDOWS32
        << "FILETYPE 0x1\n"   // VFT_APP
        << "BEGIN\n"
        << "    BLOCK \"StringFileInfo\"\n    BEGIN\n"
        << "        BLOCK \"040904E4\"\n        BEGIN\n"
        << "            VALUE \"CompanyName\", \"brimlo\"\n"
        << "            VALUE \"FileDescription\", \"Sandolin\"\n"
        << "            VALUE \"FileVersion\", " << quoted(version) << "\n"
        << "            VALUE \"InternalName\", \"sandolin\"\n"
        << "            VALUE \"LegalCopyright\", \"The Sandolin developers, MIT License\"\n"
        << "            VALUE \"OriginalFilename\", \"sandolin.exe\"\n"
        << "            VALUE \"ProductName\", \"Sandolin\"\n"
        << "            VALUE \"ProductVersion\", " << quoted(version) << "\n"
        << "        END\n    END\n"
        << "    BLOCK \"VarFileInfo\"\n    BEGIN\n"
        << "        VALUE \"Translation\", 0x409, 1252\n"
        << "    END\n"
        << "END\n\n";
    return true;
}
}

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::cerr << "usage: sandolin-rcgen OUTPUT RESOURCE_DIR MANIFEST VERSION [FILE|TYPE|ID ...]\n";
        return 2;
    }
    const std::string output = argv[1];
    const std::string resourceDir = argv[2];
    const std::string manifest = argv[3];
    const std::string version = argv[4];

    std::ostringstream script;
    script << "// Generated at build time from the program's menu and dialog data and the files under\n"
           << "// resources/; do not edit.\n"
           << "#pragma code_page(1252)\n"
           << "LANGUAGE 0x09, 0x01\n\n";
    for (int i = 5; i < argc; ++i)
    {
        const std::string row = argv[i];
        const std::size_t first = row.find('|');
        const std::size_t second = row.find('|', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos)
        {
            std::cerr << "sandolin-rcgen: bad resource row " << row << "\n";
            return 2;
        }
        const char* type = resourceType(row.substr(first + 1, second - first - 1));
        if (type == nullptr)
        {
            std::cerr << "sandolin-rcgen: unknown resource type in " << row << "\n";
            return 2;
        }
        script << row.substr(second + 1) << " " << type << " " << pathText(resourceDir + "/" + row.substr(0, first))
               << "\n";
    }
    script << "\n" << resourceId::mainMenu << " MENU\nBEGIN\n";
    writeMenuItems(script, mainMenu(), "    ");
    script << "END\n\n";
    for (int id : {resourceId::informationDialog, resourceId::registrationDialog, resourceId::yesNoDialog,
                   resourceId::sendGameDialog})
    {
        const DialogTemplate* dialog = dialogTemplate(id);
        if (dialog == nullptr)
        {
            std::cerr << "sandolin-rcgen: no data for dialog " << id << "\n";
            return 1;
        }
        writeDialog(script, *dialog);
    }
    if (!writeVersion(script, version))
    {
        std::cerr << "sandolin-rcgen: bad version " << version << "\n";
        return 2;
    }
    // The application manifest: resource 1 of type RT_MANIFEST (24).
    script << "1 24 " << pathText(manifest) << "\n";

    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << script.str();
    if (!file)
    {
        std::cerr << "sandolin-rcgen: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
