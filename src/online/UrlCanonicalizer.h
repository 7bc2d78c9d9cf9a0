#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Brings a web address into canonical form: spaces, control bytes, bytes above 0x7E and the
// characters " < > \ ^ ` { | } in path, query and fragment become %XX escapes (a "%" stays as
// it is), and "." and ".." segments of the path are resolved. Scheme and host stay unchanged.
// False when the result would be longer than capacity characters.
bool canonicalizeWebAddress(std::string_view address, std::size_t capacity, std::string& canonical);
