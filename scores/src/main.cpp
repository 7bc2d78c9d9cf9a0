// sandolin-scores: the score server and its operator's commands.

#include <csignal>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "AccountRules.h"
#include "CommandLine.h"
#include "ConfigFile.h"
#include "DatabaseBackup.h"
#include "ModerationCommands.h"
#include "PasswordHasher.h"
#include "ScoreServer.h"
#include "WebRoot.h"
#include "ScoreStore.h"

namespace
{
// The usage code also stands for a known build that cannot be read; exitUnusable is for what fails
// beyond the options, such as a file, a socket, an account or the database.
constexpr int exitDone = 0;
constexpr int exitUnusable = 1;
constexpr int exitUsage = 2;

// SIGINT and SIGTERM are taken by one thread, which stops the server; blocked everywhere else.
sigset_t stopSignals()
{
    sigset_t signals;
    // sigwait needs its signals blocked, so main blocks this same set that the waiting threads
    // later take from.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Every connection held open is a file: the usual soft limit of 1024 would turn clients away
// long before the server's own connection limit.
void raiseOpenFileLimit()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max)
    {
        // Raising the soft limit as far as the hard one needs no privilege. When a call fails the
        // old limit stays and the server starts all the same.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

// The game's headless program that verifies replays, found from this program's own place: where
// the package installs it (libexec beside sbin), otherwise the one built in the same tree. Both
// are relative, so no path of the build machine stays in an installed server.
std::string defaultVerifier()
{
    std::error_code error;
    // The link names the running binary itself, whatever the working directory or the way it was
    // started.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    for (const char* relative : {SANDOLIN_INSTALLED_VERIFIER, SANDOLIN_BUILT_VERIFIER})
    {
        if (*relative == '\0')
            continue;
        // Joined and tidied as text: from /usr/sbin, "../libexec/x" gives /usr/libexec/x. The
        // first candidate that is a file wins; whether it can be run is tested in
        // prepareVerification.
        const std::filesystem::path candidate = (self.parent_path() / relative).lexically_normal();
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

// The verifiers and the known builds of serve and verify; false (with the message said) when a
// known build cannot be read.
bool prepareVerification(Command& command)
{
    // The results go into command.server, so this has to run before the server or the workers are
    // built from it. A verifier named by the operator is kept even when it cannot be run, which
    // then gives a warning and does not end the program.
    if (!command.verifierGiven)
        command.server.verifier = defaultVerifier();
    if (command.server.verifier.empty() || access(command.server.verifier.c_str(), X_OK) != 0)
        std::cerr << "sandolin-scores: no verifier program (--verifier) for game version " << serverGameVersion
                  << ": its replays will be unverifiable\n";
    for (const auto& [version, program] : command.server.versionVerifiers)
        if (access(program.c_str(), X_OK) != 0)
            std::cerr << "sandolin-scores: the verifier of game version " << version << " (" << program
                      << ") cannot be run: its replays will be unverifiable\n";
    for (const std::string& file : command.knownBuildFiles)
    {
        const std::optional<ProgramFileCheck> build = KnownBuilds::ofFile(file);
        if (!build)
        {
            std::cerr << "sandolin-scores: cannot read the known build " << file << "\n";
            return false;
        }
        // Builds given as single files count as the server's own game version and are labelled
        // with the bare file name, so /srv/game.wasm is listed as game.wasm.
        command.server.knownBuilds.add(*build, serverGameVersion, std::filesystem::path(file).filename().string());
    }
    for (const std::string& list : command.knownBuildLists)
    {
        std::string error;
        if (!command.server.knownBuilds.readList(list, error))
        {
            std::cerr << "sandolin-scores: " << error << "\n";
            return false;
        }
    }
    // Asked after both sources are read, since either of them alone may fill the list.
    if (command.server.knownBuilds.all().empty())
        std::cerr << "sandolin-scores: no --known-build or --known-builds given: every registration will be "
                     "refused\n";
    return true;
}

// Workers alone: they verify the replays of every instance on the database until a signal.
int verify(Command& command, ScoreDatabase& database)
{
    if (!prepareVerification(command))
        return exitUsage;
    // Without workers the command would sit waiting for a signal and verify nothing.
    if (command.server.verifiers == 0)
    {
        std::cerr << "sandolin-scores: verify needs --verifiers of at least 1\n";
        return exitUsage;
    }
    ScoreStore store(database);
    VerificationQueue queue(database, store);
    // Done before the workers exist, so that replays kept as text are already in the replays table
    // when the first one is claimed.
    queue.moveTextReplays();
    Metrics metrics;
    std::map<std::string, std::string> programs = command.server.versionVerifiers;
    // emplace leaves an existing entry alone: a verifier listed for the server's own version wins
    // over the general one.
    programs.emplace(serverGameVersion, command.server.verifier);
    {
        // The inner block ends the workers as soon as the signal has come, while the queue and the
        // metrics they were given still exist.
        ReplayVerifier workers(queue, command.server.knownBuilds,
                               ReplayVerifier::Limits{programs, command.server.verifierCpuSeconds,
                                                      command.server.verifierMemoryMb, command.server.verifiers},
                               metrics);
        std::cout << "verifying with " << command.server.verifiers << " workers" << std::endl;
        // No second thread is needed here, as the main thread has nothing else to do. A signal
        // that came during the start was blocked and is still pending, so sigwait takes it at
        // once.
        const sigset_t signals = stopSignals();
        int received = 0;
        sigwait(&signals, &received);
    }
    return exitDone;
}

int describeBuild(const Command& command)
{
    // Reads the file with the same function as prepareVerification, so the printed line describes
    // a build just as the server would see it. It touches neither the database nor libsodium,
    // which is why main can run it before opening them.
    const std::optional<ProgramFileCheck> build = KnownBuilds::ofFile(command.buildFile);
    if (!build)
    {
        std::cerr << "sandolin-scores: cannot read the program file " << command.buildFile << "\n";
        return exitUnusable;
    }
    const std::string name =
        command.buildName.empty() ? std::filesystem::path(command.buildFile).filename().string() : command.buildName;
    std::cout << KnownBuilds::line({command.gameVersion, *build, name}) << "\n";
    return exitDone;
}

int serve(Command& command, ScoreDatabase& database)
{
    raiseOpenFileLimit();
    if (!prepareVerification(command))
        return exitUsage;
    // A root without a page is just a warning: the server goes on without it.
    if (const std::string problem = WebRoot(command.server.webRoot).problem(); !problem.empty())
        std::cerr << "sandolin-scores: " << problem
                  << ": /play/ answers 404 (cmake --preset web && cmake --build --preset web builds the files)\n";
    ScoreServer server(command.server, database, std::cout);
    if (!server.bind())
    {
        std::cerr << "sandolin-scores: cannot listen on " << command.server.listenHost << ":"
                  << command.server.listenPort
                  << (command.server.serveMetrics ? " or on the metrics address " + command.server.metricsHost + ":" +
                                                        std::to_string(command.server.metricsPort)
                                                  : std::string())
                  << "\n";
        return exitUnusable;
    }
    // The port is asked of the bound server, not taken from the options. std::endl flushes, so a
    // program reading the output through a pipe sees the line at once.
    std::cout << "listening on http://" << command.server.listenHost << ":" << server.port() << std::endl;
    if (command.server.serveMetrics)
        std::cout << "metrics on http://" << command.server.metricsHost << ":" << server.metricsPort() << "/metrics"
                  << std::endl;
    const sigset_t signals = stopSignals();
    // run keeps the main thread busy, so this thread waits for the signal and stops the server
    // from outside. It holds a reference to the server and must therefore be joined before serve
    // returns.
    std::thread stopper([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
    server.run();
    // The server also ends when its socket fails; the stopper thread then still waits.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // After a normal stop the extra signal finds nothing left to do. After a failed socket it
    // wakes the stopper, which calls stop on a server that has already ended; without it this join
    // would wait until an operator sent a signal.
    stopper.join();
    return exitDone;
}

int addUser(const Command& command, ScoreStore& store)
{
    std::string password;
    std::getline(std::cin, password);
    // Input with Windows line ends leaves a carriage return after getline; "secret1\r" has to
    // become "secret1", or the return would be judged and hashed as part of the password.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (!AccountRules::isPassword(password))
    {
        std::cerr << "sandolin-scores: the password (first line of standard input) needs 6 to 16 plain characters\n";
        return exitUsage;
    }
    // Asked first so that the message can say which of the two is taken. Another process may still
    // take one before the insert, and that case arrives below as SqlConflict.
    const SignUpClash clash = store.signUpClash(command.email, command.displayName);
    if (clash != SignUpClash::None)
    {
        std::cerr << "sandolin-scores: "
                  << (clash == SignUpClash::Email ? command.email + " already has an account"
                                                  : "the name " + command.displayName + " is taken")
                  << "\n";
        return exitUnusable;
    }
    try
    {
        store.createAccount(command.email, command.displayName, PasswordHasher::hash(password), wallClockMs());
    }
    catch (const SqlConflict&)
    {
        std::cerr << "sandolin-scores: " << command.email << " or the name was taken meanwhile\n";
        return exitUnusable;
    }
    std::cout << "added " << command.email << "\n";
    return exitDone;
}

int top(const Command& command, ScoreStore& store)
{
    // The name comes last, so spaces in it do not disturb the tab-separated columns.
    for (const RankedPlayer& player : store.top(command.count))
        std::cout << player.rank << '\t' << player.bestScore << '\t' << player.displayName << '\n';
    return exitDone;
}

int backup(const Command& command)
{
    // copy answers with the reason it failed, and an empty text means success.
    const std::string failure = DatabaseBackup::copy(command.server.databaseUrl, command.backupFile);
    if (!failure.empty())
    {
        std::cerr << "sandolin-scores: " << failure << "\n";
        return exitUnusable;
    }
    std::cout << "backed up " << command.server.databaseUrl << " to " << command.backupFile << "\n";
    return exitDone;
}

int outbox(ScoreStore& store)
{
    for (const OutboxMail& mail : store.outbox())
        std::cout << "mail " << mail.id << "\nTo: " << mail.recipient << "\nSubject: " << mail.subject << "\n\n"
                  << mail.body << "\n\n";
    return exitDone;
}
}

int main(int argc, char** argv)
{
    // Has to come before any thread is started: threads inherit the mask, and one without it could
    // receive the signal and end the process by the default action.
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed would otherwise kill the process; now the
    // write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    const std::optional<std::vector<std::string>> arguments =
        withConfigFile(std::vector<std::string>(argv + 1, argv + argc), error);
    // When the configuration file has failed, parsing is skipped and error still holds that
    // reason, so one branch reports both kinds of failure.
    std::optional<Command> command = arguments ? parseCommandLine(*arguments, error) : std::nullopt;
    if (!command)
    {
        std::cerr << "sandolin-scores: " << error << "\n" << usageText();
        return exitUsage;
    }
    if (command->kind == Command::Kind::Help)
    {
        std::cout << usageText();
        return exitDone;
    }
    // A backup reads the database as it is: opening it as a store would bring its schema up to
    // date, which is the serving program's business.
    if (command->kind == Command::Kind::Backup)
        return backup(*command);
    if (command->kind == Command::Kind::DescribeBuild)
        return describeBuild(*command);
    // libsodium must be initialised before its other functions are used, so this precedes the
    // commands that may hash a password.
    if (!PasswordHasher::initialise())
    {
        std::cerr << "sandolin-scores: libsodium cannot be initialised\n";
        return exitUnusable;
    }
    // The commands run inside this try, so a standard exception they let through also ends in the
    // message below and exit code 1, not in an abort.
    try
    {
        ScoreDatabase database(command->server.databaseUrl);
        // Built before the switch, so the schema is up to date even for the commands that are
        // handed the database alone.
        ScoreStore store(database);
        switch (command->kind)
        {
        case Command::Kind::Serve:
            return serve(*command, database);
        case Command::Kind::AddUser:
            return addUser(*command, store);
        case Command::Kind::Top:
            return top(*command, store);
        case Command::Kind::Outbox:
            return outbox(store);
        case Command::Kind::Verify:
            return verify(*command, database);
        case Command::Kind::HideScore:
        case Command::Kind::BanUser:
        case Command::Kind::UnbanUser:
        case Command::Kind::ListUsers:
        case Command::Kind::ShowUser:
        case Command::Kind::EraseUser:
            return runModerationCommand(*command, database, std::cout, std::cerr);
        // Help, Backup and DescribeBuild have returned above and do not get this far.
        default:
            return exitUsage;
        }
    }
    catch (const std::exception& failure)
    {
        // SqlUnavailable, or a schema the migrations cannot bring up to date.
        std::cerr << "sandolin-scores: the database cannot be used: " << failure.what() << "\n";
        return exitUnusable;
    }
}
