/*
 * Checks the two parsers that feed a run: SimScriptParser, which turns script text into timed
 * events and a separate list of answer lines, and SimOptionParser, which turns command-line
 * arguments into SimOptions. Both return an empty optional and fill the error string when they
 * refuse their input. The tests compare these messages word for word, so rewording one in a parser
 * means changing its row here.
 */
#include <gtest/gtest.h>

#include "SimOptions.h"
#include "SimScript.h"
#include "platform/KeySource.h"

TEST(SimScript, ReadsEveryVerbInTickOrderAndSkipsCommentsAndBlankLines)
{
    std::string error;
    // The lines are out of order on purpose: the events must come back sorted by tick, and the two
    // of tick 5 must keep the order in which the script gives them. The text also mixes in a CR LF
    // ending, a tab and repeated blanks, all of which must separate words like a single blank.
    std::optional<SimScript> script = SimScriptParser::parse("# a comment\n"
                                                             "\n"
                                                             "20 up space\r\n"
                                                             "  # indented comment\n"
                                                             "5 down space\n"
                                                             "5\ttap   f1\n"
                                                             "7 command 40028\n"
                                                             "9 focus off\n"
                                                             "10 focus on\n",
                                                             error);
    ASSERT_TRUE(script) << error;
    using Verb = SimEvent::Verb;
    // What the argument means depends on the verb: a virtual key code for down, up and tap, the
    // command number for command, and 1 or 0 for focus on or off.
    struct Expected
    {
        std::uint32_t tick;
        Verb verb;
        std::uint32_t argument;
    };
    const Expected expected[] = {
        {5, Verb::Down, VirtualKey::space},
        {5, Verb::Tap, VirtualKey::f1},
        {7, Verb::Command, 40028},
        {9, Verb::Focus, 0},
        {10, Verb::Focus, 1},
        {20, Verb::Up, VirtualKey::space},
    };
    // The loop indexes both lists by the length of the expected one, so a shorter result has to
    // end the test here.
    ASSERT_EQ(script->events.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(script->events[i].tick, expected[i].tick) << i;
        EXPECT_EQ(script->events[i].verb, expected[i].verb) << i;
        EXPECT_EQ(script->events[i].argument, expected[i].argument) << i;
    }
}

TEST(SimScript, NamesTheFirstMalformedLine)
{
    struct Case
    {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"1 down space\n0 up space\n", "line 2: the tick must be a whole number of at least 1, not \"0\""},
        {"-3 down up\n", "line 1: the tick must be a whole number of at least 1, not \"-3\""},
        {"1x down up\n", "line 1: the tick must be a whole number of at least 1, not \"1x\""},
        {"99999999999 down up\n", "line 1: the tick must be a whole number of at least 1, not \"99999999999\""},
        {"4\n", "line 1: a verb must follow the tick"},
        {"4 jump up\n", "line 1: unknown verb \"jump\" (verbs: down, up, tap, command, focus, menu)"},
        {"4 down\n", "line 1: \"down\" takes exactly one argument"},
        {"4 down up left\n", "line 1: \"down\" takes exactly one argument"},
        {"4 down escape\n", "line 1: unknown key \"escape\" (keys: up, down, left, right, space, enter, f1)"},
        {"4 tap SPACE\n", "line 1: unknown key \"SPACE\" (keys: up, down, left, right, space, enter, f1)"},
        {"\n\n4 command 65536\n", "line 3: the command must be a number from 0 to 65535, not \"65536\""},
        {"4 command start\n", "line 1: the command must be a number from 0 to 65535, not \"start\""},
        {"4 focus maybe\n", "line 1: focus is \"on\" or \"off\", not \"maybe\""},
        {"4 dialog 135 yes\n", "line 1: an answer to a dialog or message box takes no tick: it is used when one needs "
                               "an answer"},
        {"dialog 135 maybe\n", "line 1: dialog 135 has no answer \"maybe\""},
        {"\ndialog 131 ok onlyuser\n", "line 2: wrong number of texts for \"ok\""},
        {"dialog 380 send \"open quote\n", "line 1: unterminated quote"},
        {"messagebox later\n", "line 1: a message box takes yes, no, ok or cancel"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(SimScriptParser::parse(c.script, error)) << c.script;
        EXPECT_EQ(error, c.message) << c.script;
    }
}

// Answers have no tick, so they are neither sorted nor mixed with the events: they stay in script
// order while the events at 30 and 10 change places.
TEST(SimScript, KeepsTheAnswersInTheirOwnOrderBesideTheTimedEvents)
{
    std::string error;
    std::optional<SimScript> script = SimScriptParser::parse("dialog 135 yes\n"
                                                             "30 command 40007\n"
                                                             "  dialog 131 ok \"a b@example.org\" \"\"\r\n"
                                                             "10 tap space\n"
                                                             "messagebox ok\n",
                                                             error);
    ASSERT_TRUE(script) << error;
    // An answer is kept as written, with its leading blanks and quotes, and only the line ending
    // is gone, CR included. Breaking it into words is left for later.
    EXPECT_EQ(script->answers, (std::vector<std::string>{"dialog 135 yes", "  dialog 131 ok \"a b@example.org\" \"\"",
                                                         "messagebox ok"}));
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_EQ(script->events[0].tick, 10u);
    EXPECT_EQ(script->events[1].tick, 30u);
}

TEST(SimOptions, ReadsEveryOptionAndKeepsTheDefaults)
{
    std::string error;
    // No arguments at all is valid input and yields the defaults.
    std::optional<SimOptions> defaults = SimOptionParser::parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->ticks, 250u);
    EXPECT_EQ(defaults->passMs, 20u);
    EXPECT_EQ(defaults->clockStart, 1000000u);
    EXPECT_FALSE(defaults->wantsFrameAt(1));
    EXPECT_TRUE(defaults->settingsDirectory.empty());
    EXPECT_FALSE(defaults->scoreServer);
    EXPECT_EQ(defaults->answerMs, 0u);

    // The ticks of --frame-at need not be in order, and --clock-start gets the largest 32-bit
    // value to show that the whole range is accepted.
    std::optional<SimOptions> options = SimOptionParser::parse(
        {"--ticks",       "12",         "--script",   "-",      "--state",        "out.jsonl",
         "--frames",      "shots",      "--frame-at", "3,1,40", "--pass-ms",      "7",
         "--clock-start", "4294967295", "--settings", "conf",   "--score-server", "127.0.0.1:8080",
         "--answer-ms",   "60000"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->ticks, 12u);
    EXPECT_EQ(options->scriptPath, "-");
    EXPECT_EQ(options->statePath, "out.jsonl");
    EXPECT_EQ(options->framesDirectory, "shots");
    EXPECT_TRUE(options->wantsFrameAt(1));
    EXPECT_TRUE(options->wantsFrameAt(40));
    EXPECT_FALSE(options->wantsFrameAt(2));
    // The limit tested next follows from 40 ms of pass time per tick: 10 ticks allow a pass of 10
    // * 40 = 400 ms, and 400 itself is still accepted.
    EXPECT_EQ(options->passMs, 7u);
    // The longest pass runs exactly the ticks asked for.
    EXPECT_TRUE(SimOptionParser::parse({"--ticks", "10", "--pass-ms", "400"}, error)) << error;
    EXPECT_EQ(options->clockStart, 4294967295u);
    EXPECT_EQ(options->settingsDirectory, "conf");
    ASSERT_TRUE(options->scoreServer);
    EXPECT_EQ(options->scoreServer->host, "127.0.0.1");
    EXPECT_EQ(options->scoreServer->port, 8080);
    EXPECT_EQ(options->answerMs, 60000u);

    std::optional<SimOptions> all = SimOptionParser::parse({"--frames", "d", "--frame-at", "all"}, error);
    ASSERT_TRUE(all);
    // With "all" there is no list to look in, so any tick will do, even one far past the default
    // number of ticks.
    EXPECT_TRUE(all->wantsFrameAt(12345));
}

TEST(SimOptions, RejectsWhatWouldMisleadOrHang)
{
    struct Case
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The limit on --pass-ms depends on two options, so it has to be checked once all arguments
    // are read: the row that gives --pass-ms before --ticks expects the same limit of 400 as the
    // row with the usual order. Without --ticks the default of 250 counts, so the limit is 250 *
    // 40 = 10000 and 10001 is the first value refused. The value 4294967296 is one more than 32
    // bits can hold and must be refused, not wrapped to 0.
    const Case cases[] = {
        {{"--tics", "3"}, "unknown option \"--tics\""},
        {{"--ticks"}, "--ticks needs a value"},
        {{"--ticks", "-1"}, "--ticks takes a whole number from 0 to 4294967295, not \"-1\""},
        {{"--clock-start", "4294967296"},
         "--clock-start takes a whole number from 0 to 4294967295, not \"4294967296\""},
        {{"--pass-ms", "0"}, "--pass-ms must be at least 1"},
        // One pass would run every tick due in it: hours of ticks for 10 asked, or no end at all.
        {{"--ticks", "10", "--pass-ms", "1073741824"},
         "--pass-ms 1073741824 runs more ticks in one pass than --ticks 10 asks for: at most 400"},
        {{"--pass-ms", "2147483648", "--ticks", "10"},
         "--pass-ms 2147483648 runs more ticks in one pass than --ticks 10 asks for: at most 400"},
        {{"--pass-ms", "10001"},
         "--pass-ms 10001 runs more ticks in one pass than --ticks 250 asks for: at most 10000"},
        {{"--frames", "d", "--frame-at", "3,,4"},
         "--frame-at takes \"all\" or ticks of at least 1 separated by commas, not \"3,,4\""},
        {{"--frames", "d", "--frame-at", "0"},
         "--frame-at takes \"all\" or ticks of at least 1 separated by commas, not \"0\""},
        {{"--frame-at", "5"}, "--frames and --frame-at go together"},
        {{"--frames", "d"}, "--frames and --frame-at go together"},
        {{"--state", ""}, "--state needs a file or directory name"},
        {{"--settings", ""}, "--settings needs a file or directory name"},
        {{"--score-server", "127.0.0.1:0"},
         "--score-server takes HOST:PORT with a port from 1 to 65535, not \"127.0.0.1:0\""},
        {{"--score-server", ":80"}, "--score-server takes HOST:PORT with a port from 1 to 65535, not \":80\""},
    };
    for (const Case& c : cases)
    {
        std::string error;
        // The first argument labels a failure, so each row needs at least one.
        EXPECT_FALSE(SimOptionParser::parse(c.arguments, error)) << c.arguments[0];
        EXPECT_EQ(error, c.message);
    }
}
