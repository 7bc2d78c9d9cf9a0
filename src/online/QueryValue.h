#pragma once

#include <string>

// The user's text as one value of a web address's query: everything but letters, digits and
// "-._~@" is percent-escaped, so that characters such as "&", "#", "+" or "%" stay part of the
// value instead of changing the query the maker's site receives. The bytes escaped are the
// text's Windows-1252 form, which the maker's pages have always read.
std::string escapeQueryValue(const std::string& text);
