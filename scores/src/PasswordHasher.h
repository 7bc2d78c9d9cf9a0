#pragma once

#include <string>

// Passwords kept only as argon2id hashes (libsodium's string form, which carries its salt and
// cost). The cost is libsodium's "interactive" limits: meant for a check on every login.
namespace PasswordHasher
{
// False when libsodium cannot be initialised; call once before serving.
bool initialise();
// At most this many hashes are computed at once (each takes 64 MiB), however many requests are
// served at the same time; the others wait their turn.
void limitConcurrentHashes(unsigned count);
// Empty when the hash could not be made (out of memory).
std::string hash(const std::string& password);
bool matches(const std::string& storedHash, const std::string& password);
// The work of a check against a hash of no account, so that an unknown account answers as slowly
// as a known one.
void spendCheck(const std::string& password);
// A random token for a session or a reset link, as 64 hex digits, and the hash kept of it.
std::string newToken();
std::string tokenHash(const std::string& token);
// Whether text has the form of a token that newToken makes.
bool isToken(const std::string& text);
}
