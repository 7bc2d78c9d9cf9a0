#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "PasswordHasher.h"
#include "ScoreServer.h"
#include "TestDatabase.h"
#include "objects/GuardedCounter.h"
#include "online/RegistrationRecord.h"
#include "online/ScoreForm.h"

// A score server in the test's process on a free loopback port, with its own fresh database and
// a client that does not follow redirects.
class ServerFixture : public testing::Test
{
protected:
    static constexpr std::uint32_t buildIntegrity = 0x1234ABCDu;
    static constexpr std::uint32_t buildLength = 1500000u;

    void SetUp() override
    {
        ASSERT_TRUE(PasswordHasher::initialise());
        database = std::make_unique<ScoreDatabase>(testDatabase.url());
        store = std::make_unique<ScoreStore>(*database);
        ServerConfig config;
        config.listenPort = 0;
        config.workers = 4;
        config.knownBuilds.add({buildIntegrity, buildLength});
        configure(config);
        server = std::make_unique<ScoreServer>(config, *database, log);
        ASSERT_TRUE(server->bind());
        serving = std::thread([this] { server->run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(std::chrono::seconds(20));
    }
    void TearDown() override { stopServer(); }
    // Stops serving; the log is complete afterwards.
    void stopServer()
    {
        if (server)
            server->stop();
        if (serving.joinable())
            serving.join();
    }
    // Lets a test change the configuration before the server starts.
    virtual void configure(ServerConfig&) {}

    // The registrations stored, as "score ranked" lines in the order they came.
    std::vector<std::string> storedRegistrations()
    {
        std::vector<std::string> lines;
        for (const SqlRow& row : testDatabase.connect()->run("SELECT score, ranked FROM registrations ORDER BY id", {}))
            lines.push_back(row[0] + " " + row[1]);
        return lines;
    }

    std::int64_t addUser(const std::string& email, const std::string& name, const std::string& password)
    {
        return store->createAccount(email, name, PasswordHasher::hash(password), wallClockMs());
    }

    static constexpr const char* gameComputer = "01234567-89AB-CDEF-0123-456789ABCDEF";
    // The form the game sends for this score, from a known build and the same computer unless
    // told otherwise.
    static std::string gameForm(const std::string& user, const std::string& password, std::int32_t score,
                                std::uint32_t integrity = buildIntegrity, const std::string& computer = gameComputer)
    {
        RegistrationRecord record;
        record.userName = user;
        record.password = password;
        record.gameId = 33;
        record.submittedScore = score;
        record.scorePlayTime = 60000;
        record.totalPlayTime = 120000;
        record.bestValueCell = score;
        record.bestCheckCell = GuardedCounter::checkFor(score);
        ScoreMeasurements measured{2000, "CPU INTEL PENTIUM Ver 5.1 Build 2600", integrity, buildLength, computer};
        return buildScoreForm(record, measured, OnlineConfig{}.scrambleKey);
    }
    httplib::Result post(const std::string& path, const std::string& body,
                         const char* type = "application/x-www-form-urlencoded")
    {
        return client->Post(path.c_str(), body, type);
    }

    // A browser's view of a form page: its form cookie and the token of the form it shows.
    struct FormSession
    {
        std::string cookies;
        std::string token;
    };
    // Opens the page as a browser with these cookies would and reads its form.
    FormSession openForm(const std::string& path, const std::string& cookies = {})
    {
        FormSession form{cookies, {}};
        httplib::Headers headers;
        if (!cookies.empty())
            headers.emplace("Cookie", cookies);
        const httplib::Result page = client->Get(path.c_str(), headers);
        if (!page)
            return form;
        for (const auto& [name, value] : page->headers)
            if (name == "Set-Cookie" && value.rfind("sandolin_form=", 0) == 0)
                form.cookies += (form.cookies.empty() ? "" : "; ") + value.substr(0, value.find(';'));
        const std::string marker = "name=\"form_token\" value=\"";
        const std::size_t at = page->body.find(marker);
        if (at != std::string::npos)
            form.token =
                page->body.substr(at + marker.size(), page->body.find('"', at + marker.size()) - at - marker.size());
        return form;
    }
    // Posts the fields with the form's token and cookies, and any further headers.
    httplib::Result postForm(const std::string& path, const FormSession& form, const std::string& fields,
                             httplib::Headers headers = {})
    {
        headers.emplace("Cookie", form.cookies);
        return client->Post(path.c_str(), headers, fields + "&form_token=" + form.token,
                            "application/x-www-form-urlencoded");
    }

    TestDatabase testDatabase;
    std::unique_ptr<ScoreDatabase> database;
    std::unique_ptr<ScoreStore> store;
    std::ostringstream log;
    std::unique_ptr<ScoreServer> server;
    std::thread serving;
    std::unique_ptr<httplib::Client> client;
};
