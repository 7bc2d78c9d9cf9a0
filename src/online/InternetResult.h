#pragma once

#include <cstdint>
#include <string>

// Why an exchange brought no usable answer, as the player is told it.
enum class ExchangeProblem
{
    none,
    // The server could not be reached (no network, unknown name, connection refused).
    noConnection,
    // The server was reached but its answer did not come, or was not one.
    noAnswer,
    // The server answered with a refusal (an HTTP error status).
    refused,
};

// How an online operation ended: a code and a message or reply text.
struct InternetResult
{
    static constexpr std::size_t textCapacity = 255;

    // -1 when the internet library or one of its functions is missing; otherwise the library's
    // code for the last failure, or the number a score server's reply begins with.
    std::int32_t resultCode = 0;
    std::string resultText; // at most textCapacity characters
    ExchangeProblem problem = ExchangeProblem::none;
    // The HTTP status of a refusal.
    int refusalStatus = 0;
};
