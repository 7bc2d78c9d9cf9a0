#pragma once

// How long one exchange may take. The defaults are the program's own, the same on every platform,
// so that a server that accepts the connection and never answers cannot hold the program for long.
struct HttpTimeouts
{
    // Until the connection to the server stands.
    long connectMilliseconds = 10000;
    // The whole exchange, from the start of the connection to the end of the reply.
    long exchangeMilliseconds = 20000;
};
