#pragma once

#include <string>
#include <string_view>

// The text made safe for an HTML element or a quoted attribute: & < > " ' as character references.
std::string escapeHtml(std::string_view text);
