#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <thread>

#include "HttpLimits.h"
#include "KnownBuilds.h"
#include "RoundSchedule.h"
#include "online/OnlineConfig.h"

// How one score server runs.
struct ServerConfig
{
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 8080; // 0 picks a free port
    std::string databaseUrl;
    ScrambleKey scrambleKey = OnlineConfig{}.scrambleKey;
    KnownBuilds knownBuilds;
    // The newest release; the game declares itself version 1, so anything above makes every
    // reply announce it.
    std::int32_t currentVersion = 1;
    // Where the game's buttons for the client's and the maker's sites lead.
    std::string clientSite = "http://" + OnlineConfig{}.clientWebHost + "/";
    std::string makerSite = "/";
    // The server's own address as mails name it, e.g. "http://scores.example.org"; empty for the
    // listening address.
    std::string publicUrl;
    // The game's built web files, served under /play/.
    std::string webRoot = SANDOLIN_DEFAULT_WEB_ROOT;
    unsigned workers = 16;
    // A reverse proxy whose forwarded client address and scheme are believed; empty for none.
    std::string trustedProxy;
    HttpLimits limits;
    // Whether, and where, /metrics and /healthz are served apart from the public address.
    bool serveMetrics = false;
    std::string metricsHost = "127.0.0.1";
    std::uint16_t metricsPort = 0;
    // The game's headless program that plays uploaded replays again (sandolin-sim); empty for
    // none, which leaves every upload unverified.
    std::string verifier;
    // What one verification may use before it is killed and its score left unverified; a memory
    // limit of 0 sets none.
    unsigned verifierCpuSeconds = 30;
    unsigned verifierMemoryMb = 1024;
    // The verifier programs of other game versions than the server's own (which is verifier).
    std::map<std::string, std::string> versionVerifiers;
    // Workers of this process that verify replays from the database's queue, which every
    // instance shares; 0 for none (other processes verify).
    unsigned verifiers = std::max(1u, std::thread::hardware_concurrency());
    // Whether the competition ranks proven scores only.
    bool rankVerifiedOnly = false;
    // The competition's rounds, each ranked apart beside the all-time ranking.
    RoundSchedule rounds;
};
