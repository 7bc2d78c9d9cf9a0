#pragma once

#include <cstdint>
#include <string>

// The name of a program resource, an archive member or a file: either a numeric id or a text, as
// Win32 resource names are. A text of the form "#123" names the numeric id 123, as FindResourceA
// reads it; any other text is a plain name.
class ResourceName
{
public:
    ResourceName(int id);
    ResourceName(const char* text);
    ResourceName(std::string text);

    bool isNumeric() const { return numeric; }
    // The numeric id; 0 for a plain name.
    std::uint16_t id() const { return numericId; }
    // The text as given; empty for a numeric id given as a number.
    const std::string& text() const { return name; }
    // Whether two names find the same resource: equal ids, or texts equal ignoring ASCII case.
    bool sameResourceAs(const ResourceName& other) const;

private:
    std::string name;
    std::uint16_t numericId = 0;
    bool numeric = false;
};
