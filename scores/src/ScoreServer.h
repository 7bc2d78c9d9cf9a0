#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>

#include "AttemptLimiter.h"
#include "ScoreStore.h"
#include "ServerConfig.h"

namespace httplib
{
class Server;
struct Request;
struct Response;
}

// The HTTP side of the competition: the game's registration form and every page the game opens,
// on a pool of worker threads. The log names method, path and status of each request, never a
// query, a body or a password.
class ScoreServer
{
public:
    ScoreServer(ServerConfig config, ScoreDatabase& database, std::ostream& log);
    ~ScoreServer();

    // Binds the listening socket; false when the address cannot be used.
    bool bind();
    std::uint16_t port() const { return boundPort; }
    // Serves until stop() is called from another thread (or a signal handler's helper).
    void run();
    // Ends run(), also when it is called just before run() begins to serve or instead of it.
    void stop();

private:
    void routes();
    void registration(const httplib::Request& request, httplib::Response& response);
    void redirect(const httplib::Request& request, httplib::Response& response);
    void competition(const httplib::Request& request, httplib::Response& response);
    void signUpForm(const httplib::Request& request, httplib::Response& response);
    void signUp(const httplib::Request& request, httplib::Response& response);
    void passwordReminder(const httplib::Request& request, httplib::Response& response);
    void passwordResetForm(const httplib::Request& request, httplib::Response& response);
    void passwordReset(const httplib::Request& request, httplib::Response& response);
    void versionPage(const httplib::Request& request, httplib::Response& response);
    void sendGame(const httplib::Request& request, httplib::Response& response);
    void accountPage(const httplib::Request& request, httplib::Response& response);
    void login(const httplib::Request& request, httplib::Response& response);
    // The account check shared by the account page's address and the login form.
    void logIn(const httplib::Request& request, httplib::Response& response, const std::string& name,
               const std::string& password);
    // Whether name and password belong to an account, with failed attempts counted and limited
    // per account and per client address.
    enum class Login { Accepted, UnknownAccount, WrongPassword, Limited };
    Login checkLogin(const std::string& name, const std::string& password, const std::string& address,
                     Account& account);
    std::string publicUrl() const;

    ServerConfig config;
    ScoreStore store;
    std::ostream& log;
    std::mutex logLock;
    std::unique_ptr<httplib::Server> http;
    std::uint16_t boundPort = 0;
    std::mutex runLock;
    bool stopRequested = false;
    std::atomic<bool> serving{false};
    AttemptLimiter failedLoginsPerAccount;
    AttemptLimiter failedLoginsPerAddress;
    AttemptLimiter mailsPerAddress;
};
