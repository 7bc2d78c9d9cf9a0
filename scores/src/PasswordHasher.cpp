#include "PasswordHasher.h"

#include <sodium.h>

#include "online/HexText.h"

bool PasswordHasher::initialise()
{
    return sodium_init() >= 0;
}

std::string PasswordHasher::hash(const std::string& password)
{
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(stored, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return stored;
}

bool PasswordHasher::matches(const std::string& storedHash, const std::string& password)
{
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

namespace
{
std::string hexOf(const unsigned char* bytes, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
        appendHexByte(text, bytes[i]);
    return text;
}
}

std::string PasswordHasher::newToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return hexOf(bytes, sizeof bytes);
}

std::string PasswordHasher::tokenHash(const std::string& token)
{
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return hexOf(digest, sizeof digest);
}
