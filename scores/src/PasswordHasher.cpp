/*
 * Hashes and checks passwords with libsodium, and makes random tokens and the hashes kept of them.
 * hash and matches each hold a HashTurn while they compute; it counts them in turnsTaken under
 * turnsLock and makes them wait once turnsAllowed are running. initialise has to succeed before
 * the rest is used.
 */
#include "PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "online/HexText.h"

namespace
{
std::mutex turnsLock;
std::condition_variable turnFree;
// hardware_concurrency may return 0 when it cannot tell; with no turn allowed, a hash would wait
// forever.
unsigned turnsAllowed = std::max(1u, std::thread::hardware_concurrency());
unsigned turnsTaken = 0;

// One of the limited places for a hash computation, held while it lasts.
class HashTurn
{
public:
    HashTurn()
    {
        std::unique_lock<std::mutex> guard(turnsLock);
        turnFree.wait(guard, [] { return turnsTaken < turnsAllowed; });
        ++turnsTaken;
    }
    ~HashTurn()
    {
        {
            std::lock_guard<std::mutex> guard(turnsLock);
            --turnsTaken;
        }
        turnFree.notify_one();
    }
    HashTurn(const HashTurn&) = delete;
    HashTurn& operator=(const HashTurn&) = delete;
};
}

bool PasswordHasher::initialise()
{
    return sodium_init() >= 0;
}

void PasswordHasher::limitConcurrentHashes(unsigned count)
{
    {
        std::lock_guard<std::mutex> guard(turnsLock);
        turnsAllowed = std::max(1u, count);
    }
    // A raised limit can free several places, so all waiters look again; after a lowered one,
    // running hashes finish first.
    turnFree.notify_all();
}

std::string PasswordHasher::hash(const std::string& password)
{
    HashTurn turn;
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(stored, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return stored;
}

bool PasswordHasher::matches(const std::string& storedHash, const std::string& password)
{
    // crypto_pwhash_STRBYTES counts the closing zero, so a string that long cannot come from hash.
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    HashTurn turn;
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::spendCheck(const std::string& password)
{
    // Made once, with the cost of every real hash; no password matches it that matters.
    static const std::string nobody = hash(newToken());
    // hash has given its turn back by now; one turn held across both calls would block forever at
    // a limit of 1.
    matches(nobody, password);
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
    // No key and no salt: the same token must give the same hash, so that it can be looked up.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return hexOf(digest, sizeof digest);
}

bool PasswordHasher::isToken(const std::string& text)
{
    // 32 bytes make 64 digits; lower case ones are refused.
    return text.size() == 64 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}
