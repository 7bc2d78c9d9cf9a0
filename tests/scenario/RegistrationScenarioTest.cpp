/*
 * Runs a scripted game to its end in a headless session and checks how a new best score is offered
 * for registration and what goes to the score server. Script text answers dialog 135, the prompt,
 * then dialog 131, the registration form, whose OK sends an HTTP request to a LoopbackHttpServer
 * holding the replies in order. SimRecording collects the dialogs, message boxes and opened
 * addresses, which the tests read after run() returns. decodedForm turns a request body back into
 * readable fields. Watchers work during the run, to note or change the game's state at a given
 * tick.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/LoopbackHttpServer.h"
#include "SimRecording.h"
#include "game/CounterDisplay.h"
#include "game/GameWideValues.h"
#include "objects/GuardedCounter.h"
#include "online/MachineIdentity.h"
#include "online/OnlineConfig.h"

namespace
{
// Yes in the prompt, then OK in the form with a login and a password; what may come up after the
// server's reply is scripted by each test.
const char* const okWithUser = "dialog 135 yes\ndialog 131 ok \"ann@example.org\" secret\n";

SimOptions onlineOptions(std::uint16_t port)
{
    SimOptions options;
    options.ticks = ticksPastScriptedGame;
    options.scoreServer = HostAndPort{"127.0.0.1", port};
    // Generous: a sanitized build on a loaded machine may take seconds to answer on loopback.
    options.serverTimeouts = {20000, 60000};
    return options;
}

// The form's fields in the order they came, with every value but f2 unscrambled.
std::vector<std::pair<std::string, std::string>> decodedForm(const std::string& body)
{
    const ScrambleKey key = OnlineConfig{}.scrambleKey;
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = 0;
    // Running up to and including the size keeps an empty field after a closing '&'; without one,
    // at becomes size + 1 and the loop ends.
    while (at <= body.size())
    {
        std::size_t end = body.find('&', at);
        if (end == std::string::npos)
            end = body.size();
        const std::string field = body.substr(at, end - at);
        // A field without '=' becomes a name with an empty value, since substr accepts npos as a
        // length.
        const std::size_t equals = field.find('=');
        std::string name = field.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : field.substr(equals + 1);
        if (name != "f2")
        {
            std::string plain;
            // Two hex digits make one byte, and the eight key bytes repeat: digits 16 and 17 are
            // byte 8, which is undone with key[0]. An odd last digit is dropped.
            for (std::size_t i = 0; i + 1 < value.size(); i += 2)
                plain += static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16) ^ key[(i / 2) % 8]);
            value = plain;
        }
        fields.emplace_back(std::move(name), std::move(value));
        at = end + 1;
    }
    return fields;
}

bool allDigits(const std::string& text, bool signAllowed = false)
{
    // The length check refuses an empty text and a lone minus: for "-" start is 1 and the size is
    // not above it.
    std::size_t start = signAllowed && !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}
}

TEST(RegistrationScenario, TheBestScorePromptComesOnceRightAfterTheGameOverFreeze)
{
    SimOptions options;
    // The 200 extra ticks give a second prompt time to appear; the script has an answer for one.
    options.ticks = ticksPastScriptedGame + 200;
    SimRecording run(scriptedGame() + "dialog 135 no\n", options);
    std::vector<std::pair<std::uint32_t, bool>> gameOverFrozen;
    run.watcher = [&](const SimTickReport& report) {
        Game& game = run.session.program().game();
        if (game.currentScene() == &game.gameOverScene())
            gameOverFrozen.emplace_back(report.tick, game.currentScene()->frozen);
    };
    run.run();

    EXPECT_EQ(run.dialogs(), std::vector<int>{135});
    const SimTickReport* prompt = run.firstWithDialog(135);
    ASSERT_NE(prompt, nullptr);
    ASSERT_FALSE(gameOverFrozen.empty());
    // The prompt opens in the pass of the first tick that shows the game-over screen unfrozen.
    std::uint32_t firstUnfrozen = 0;
    // 0 stands for not found yet, so the first unfrozen tick is kept and later ones are passed
    // over.
    for (auto [tick, frozen] : gameOverFrozen)
        if (!frozen && firstUnfrozen == 0)
            firstUnfrozen = tick;
    // The dialog shows up in the report of the tick after, hence the 1.
    EXPECT_EQ(prompt->tick, firstUnfrozen + 1);
    // No leaves the best score raised and registers nothing.
    EXPECT_EQ(run.bestScore().get(), scoreOfThatGame());
    EXPECT_EQ(run.game().score().get(), scoreOfThatGame());
    EXPECT_TRUE(run.urls().empty());
}

TEST(RegistrationScenario, TheServerReceivesTheWholeFormInItsOrder)
{
    // Lives outside the loop so that the second run is compared with the first.
    std::string firstSpeedCount;
    for (bool tampered : {false, true})
    {
        SCOPED_TRACE(tampered ? "tampered" : "untampered");
        LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
        SimRecording run(scriptedGame() + okWithUser + "messagebox cancel\n", onlineOptions(server.port()));
        // The guard's alarm goes off after the game ended and before the registration.
        run.watcher = [&](const SimTickReport& report) {
            if (tampered && report.tick == 590)
                run.game().tamperFlag = true;
        };
        run.run();

        const std::vector<LoopbackHttpServer::Request> requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].head.rfind("POST /r0005.asp HTTP/1.1\r\n", 0), 0u) << requests[0].head;
        // The last three names with nothing after them make exactly 12 characters.
        EXPECT_EQ(requests[0].body.substr(requests[0].body.size() - 12), "&fg=&fh=&fi=");

        const auto fields = decodedForm(requests[0].body);
        std::vector<std::string> names;
        std::map<std::string, std::string> value;
        for (const auto& [name, text] : fields)
        {
            // The list keeps the order and would show a repeated name; the map gives access by
            // name.
            names.push_back(name);
            value[name] = text;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9", "fa",
                                                   "fb", "fc", "fd", "fe", "ff", "fg", "fh", "fi"}));
        // A raised flag shows as a minus sign before the score, and fields f4, fa and fb carry it
        // alike: a score of 120 goes out as -120.
        const std::string sentScore = (tampered ? "-" : "") + std::to_string(scoreOfThatGame());
        EXPECT_EQ(value["f1"], "ann@example.org");
        EXPECT_EQ(value["f2"], "33");
        EXPECT_EQ(value["f3"], "secret");
        EXPECT_EQ(value["f4"], sentScore);
        EXPECT_EQ(value["f5"], std::to_string(run.game().gamePlayTime));
        EXPECT_EQ(value["f5b"], std::to_string(run.game().runPlayTime));
        EXPECT_GT(run.game().gamePlayTime, 0u);
        EXPECT_TRUE(allDigits(value["f6"])) << value["f6"];
        // The calendar clock of a headless run is virtual: every run counts the same.
        if (firstSpeedCount.empty())
            firstSpeedCount = value["f6"];
        EXPECT_EQ(value["f6"], firstSpeedCount);
        EXPECT_FALSE(value["f7"].empty());
        EXPECT_TRUE(allDigits(value["f8"]));
        EXPECT_EQ(value["f9"], "0") << "a headless run has no program file";
        EXPECT_EQ(value["fa"], sentScore + "ann@example.org");
        EXPECT_EQ(value["fb"], sentScore);
        EXPECT_EQ(value["fc"], computerIdText());
        EXPECT_EQ(value["fd"], "0");
        EXPECT_TRUE(allDigits(value["fe"], true));
        EXPECT_TRUE(allDigits(value["ff"], true));
        EXPECT_EQ(value["fg"] + value["fh"] + value["fi"], "");
    }
}

namespace
{
const char* const versionPage5 = "http://www.brimlo.example/version.asp?gameid=5";
const char* const versionPage3 = "http://www.brimlo.example/version.asp?gameid=3";
const char* const downloadPage = "http://www.brimlo.example/dll/";
const char* const newUserPage = "http://go.brimlo.example/redirect.asp?gameid=33&button=new_user";
const char* const passwordPage = "http://www.brimlo.example/getpass.asp?mail=ann@example.org";
// Stands for the account page, whose address carries this machine's identifier.
const char* const accountPage = "account page";

// One server reply, or a series of them, with what must follow: the addresses opened, whether the
// score is taken and what message is shown.
struct ReplyCase
{
    const char* name;
    // None: the score server's port refuses connections.
    std::vector<LoopbackHttpServer::Reply> replies;
    // What the user answers after pressing OK the first time.
    const char* laterAnswers;
    std::vector<std::string> urls;
    // Codes 0 and 1 are the accepting ones in this table; a refusal followed by an accepting reply
    // also counts as true.
    bool accepted;
    // The failure message's line that says why the score was not taken; none when nothing failed.
    const char* reason = nullptr;
};

void PrintTo(const ReplyCase& replyCase, std::ostream* output)
{
    *output << replyCase.name;
}

class ServerReply : public testing::TestWithParam<ReplyCase>
{
};

std::string expandedUrl(const std::string& url)
{
    // Compares the text, as url is a std::string; the address is built at run time because the
    // identifier belongs to the machine.
    if (url != accountPage)
        return url;
    return "http://www.brimlo.example/user/default.asp?computerid=" + computerIdText() +
           "&gameid=33&loginname=ann@example.org&loginpassword=secret&showable=1";
}

using Server = LoopbackHttpServer;
// Used for the codes that open a page but leave the dialog open.
const char* const cancelAgain = "dialog 131 cancel\n";
// The failure message is read, then the dialog is left.
const char* const failedThenCancel = "messagebox ok\ndialog 131 cancel\n";
}

// The first line of an answer is the code and the second, if present, a version number whose page
// opens first: 0 followed by 5 opens the version 5 page, then the account page once OK is
// answered. Blanks and line ends around a code are accepted, as in " 3 ". After an accepted score,
// OK in the message box leads to the account page and Cancel opens nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, ServerReply,
    testing::Values(
        ReplyCase{"Code0ThenOk", {Server::answer("0")}, "messagebox ok\n", {accountPage}, true},
        ReplyCase{"Code1ThenCancel", {Server::answer("1\r\n")}, "messagebox cancel\n", {}, true},
        ReplyCase{"Code0WithVersion5", {Server::answer("0\n5")}, "messagebox ok\n", {versionPage5, accountPage}, true},
        ReplyCase{"Code2", {Server::answer("2")}, cancelAgain, {newUserPage}, false},
        ReplyCase{"Code3", {Server::answer(" 3 ")}, cancelAgain, {passwordPage}, false},
        ReplyCase{"CodeMinus1", {Server::answer("-1")}, cancelAgain, {downloadPage}, false},
        ReplyCase{"Code7StaysOpen",
                  {Server::answer("7")},
                  failedThenCancel,
                  {},
                  false,
                  "The score server refused the score (7)."},
        // A version notice ends the dialog at once, so no further answer is needed.
        ReplyCase{"Code2WithVersion3", {Server::answer("2\n3")}, "", {versionPage3, newUserPage}, false},
        ReplyCase{"Code7ThenOkAgainAccepted",
                  {Server::answer("7"), Server::answer("0")},
                  "messagebox ok\ndialog 131 ok\nmessagebox cancel\n",
                  {},
                  true,
                  "The score server refused the score (7)."},
        ReplyCase{"RefusedConnection",
                  {},
                  failedThenCancel,
                  {},
                  false,
                  "There is no connection to the score server: please check your Internet connection."},
        ReplyCase{"SilentServer", {Server::silent()}, failedThenCancel, {}, false, "The score server did not answer."},
        ReplyCase{"ErrorPage",
                  {Server::errorPage("0")},
                  failedThenCancel,
                  {},
                  false,
                  "The score server refused the score (HTTP 500)."},
        ReplyCase{"NoAnswerInThePage",
                  {Server::answer("<html>busy</html>")},
                  failedThenCancel,
                  {},
                  false,
                  "The score server did not answer."}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_P(ServerReply, DecidesWhatTheRegistrationDialogDoes)
{
    const ReplyCase& replyCase = GetParam();
    LoopbackHttpServer server(replyCase.replies);
    // With no replies the server stays unused: the game is pointed at a port that refuses, and the
    // server must have received nothing.
    const std::uint16_t port = replyCase.replies.empty() ? LoopbackHttpServer::refusingPort() : server.port();
    SimOptions options = onlineOptions(port);
    if (!replyCase.replies.empty() && replyCase.replies.front().kind == LoopbackHttpServer::Reply::Kind::Silent)
    {
        // The time the game gives a server that never answers is what this case is about.
        options.serverTimeouts = {1000, 1500};
    }
    SimRecording run(scriptedGame() + okWithUser + replyCase.laterAnswers, options);
    run.run();

    EXPECT_FALSE(run.session.answersFailed()) << run.session.error();
    EXPECT_EQ(run.session.ticksRun(), ticksPastScriptedGame) << "the run goes on after the dialog";
    // One request per reply: the silent server still receives its request, and a retry after a
    // refusal sends a second one.
    EXPECT_EQ(server.requests().size(), replyCase.replies.size());
    std::vector<std::string> expectedUrls;
    for (const std::string& url : replyCase.urls)
        expectedUrls.push_back(expandedUrl(url));
    EXPECT_EQ(run.urls(), expectedUrls);
    // A retry after a refusal happens in the same dialog, so 131 is listed once even when OK is
    // pressed twice.
    EXPECT_EQ(run.dialogs(), (std::vector<int>{135, 131}));
    const std::optional<SettingsValue> lastLogin = run.setting("lastLogin");
    std::vector<std::string> boxes;
    // Failure comes before success: refused with 7 and then accepted with 0, a run shows both
    // boxes in this order.
    if (replyCase.reason)
        boxes.push_back("Score not registered");
    if (replyCase.accepted)
        boxes.push_back("Registration OK");
    EXPECT_EQ(run.messageBoxes(), boxes);
    if (replyCase.reason)
    {
        const std::vector<HeadlessMessageBox::Shown>& shown = run.session.platform().messageBoxes.shown();
        ASSERT_FALSE(shown.empty());
        // The line breaks on both sides require the reason to stand on a line of its own.
        EXPECT_NE(shown.front().text.find(std::string("\n") + replyCase.reason + "\n"), std::string::npos)
            << shown.front().text;
    }
    // Taking the score clears both counters and stores the login; without that, both scores stay
    // and no login is stored.
    if (replyCase.accepted)
    {
        EXPECT_EQ(run.bestScore().get(), 0);
        EXPECT_EQ(run.game().score().get(), 0);
        ASSERT_TRUE(lastLogin.has_value());
        EXPECT_EQ(lastLogin->bytes, "ann@example.org");
    }
    else
    {
        EXPECT_EQ(run.bestScore().get(), scoreOfThatGame());
        EXPECT_EQ(run.game().score().get(), scoreOfThatGame());
        EXPECT_FALSE(lastLogin.has_value());
    }
}

TEST(RegistrationScenario, TheStateLinesNeverShowThePassword)
{
    LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
    std::string error;
    // OK in the message box is needed here, as it opens the account page, whose address carries
    // the login and password.
    SimSession session(onlineOptions(server.port()),
                       *SimScriptParser::parse(scriptedGame() + okWithUser + "messagebox ok\n", error));
    std::ostringstream state;
    ASSERT_TRUE(session.run(&state)) << session.error();

    const std::string lines = state.str();
    EXPECT_EQ(lines.find("secret"), std::string::npos);
    // The address with the masked password must be there, or the check before it would pass on
    // output that left the address out.
    EXPECT_NE(lines.find("&loginname=ann@example.org&loginpassword=********&showable=1\"]"), std::string::npos);
}

// Three games in one run: the first left with F1 in the middle of play, the second and the third
// (started from the game-over screen with the menu's new game) played to the end and registered.
// Each registration sends its own game's play time (f5) and the run's play time so far (f5b) as
// the virtual clock measured them; the play clock is read once per pass, so within one tick.
TEST(RegistrationScenario, EveryGameOfARunCountsItsPlayTime)
{
    // Two games are registered, so two replies are queued; the game left with F1 sends nothing.
    LoopbackHttpServer server({LoopbackHttpServer::answer("0"), LoopbackHttpServer::answer("0")});
    SimOptions options = onlineOptions(server.port());
    options.ticks = 1800;
    const std::string registered = std::string(okWithUser) + "messagebox cancel\n";
    SimRecording run("60 tap space\n400 tap f1\n" + scriptedGame(500) + registered + "1100 command 40001\n" +
                         scriptedGame(1140) + registered,
                     options);
    // The virtual clock at the first tick of each stay in the play scene and at the first tick after.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stays;
    // The previous tick's state, so that entering and leaving play are each seen once.
    bool playing = false;
    run.watcher = [&](const SimTickReport&) {
        const bool inPlay = run.game().inPlay;
        const std::uint32_t now = run.session.platform().clock.milliseconds();
        // A stay begins as an empty span and gets its end at the first tick out of play, so one
        // still open when the run ends would count 0.
        if (inPlay && !playing)
            stays.emplace_back(now, now);
        if (!inPlay && playing)
            stays.back().second = now;
        playing = inPlay;
    };
    run.run();

    ASSERT_FALSE(run.session.answersFailed()) << run.session.error();
    EXPECT_EQ(run.dialogs(), (std::vector<int>{135, 131, 135, 131}));
    ASSERT_EQ(stays.size(), 3u);
    std::vector<double> played;
    for (auto [entered, left] : stays)
        played.push_back(static_cast<double>(left - entered));
    const std::vector<LoopbackHttpServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    std::vector<std::map<std::string, std::string>> forms;
    for (const LoopbackHttpServer::Request& request : requests)
    {
        std::map<std::string, std::string> value;
        for (const auto& [name, text] : decodedForm(request.body))
            value[name] = text;
        EXPECT_EQ(value["f4"], std::to_string(scoreOfThatGame()));
        forms.push_back(value);
    }
    const std::uint32_t secondGame = std::stoul(forms[0]["f5"]);
    const std::uint32_t secondRun = std::stoul(forms[0]["f5b"]);
    const std::uint32_t thirdGame = std::stoul(forms[1]["f5"]);
    const std::uint32_t thirdRun = std::stoul(forms[1]["f5b"]);
    const double tick = 40;
    EXPECT_NEAR(secondGame, played[1], tick);
    EXPECT_NEAR(thirdGame, played[2], tick);
    // If the first game lasts 13000 ms and the second 8000, f5 is 8000 and f5b 21000, which leaves
    // 13000 for the first; a third of 9000 then makes f5b 30000.
    EXPECT_NEAR(secondRun - secondGame, played[0], tick) << "the game left with F1 counts in the run";
    EXPECT_EQ(thirdRun, secondRun + thirdGame);
    EXPECT_EQ(run.game().runPlayTime, thirdRun) << "nothing was played after the third game";
}

// The best score lies in the registration record; a value written there behind the counter's back
// raises the tamper flag of the running game, and the next game starts clean.
TEST(RegistrationScenario, ABestScoreAlteredInTheRecordRaisesTheGamesTamperFlag)
{
    SimOptions options;
    options.ticks = 5;
    SimRecording run("", options);
    run.run();
    ASSERT_FALSE(run.game().tamperFlag);
    run.session.program().commands().record().bestValueCell = 9999;
    // The altered value is handed out as it was written; the flag is looked at after this read.
    EXPECT_EQ(run.bestScore().get(), 9999);
    EXPECT_TRUE(run.game().tamperFlag);
    run.game().newGame();
    EXPECT_FALSE(run.game().tamperFlag);
}
