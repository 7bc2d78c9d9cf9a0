// The Win32 platform layer's own rules, run under wine: registry values of the wrong form, the
// older keys under HKEY_LOCAL_MACHINE, HTTP through WinINet (a library that cannot be loaded, an
// exchange with a loopback server, its time-out), text conversion.

#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <thread>

#include "backends/win32/Win32HttpTransport.h"
#include "backends/win32/Win32Registry.h"
#include "backends/win32/Win32Text.h"

namespace
{
const char* const testKeyPath = "SOFTWARE\\brimlo\\Sandolin test keys";

// Gives each registry test an empty test key under both roots. Writing under HKEY_LOCAL_MACHINE
// needs the rights for it, which a normal Windows account lacks.
class RegistryTest : public ::testing::Test
{
protected:
    // Cleans up beforehand as well, since a run that was broken off may have left its values
    // behind.
    void SetUp() override { removeKeys(); }
    void TearDown() override { removeKeys(); }

    static void removeKeys()
    {
        // The results are ignored because the key often does not exist. RegDeleteKeyA also refuses
        // a key that has subkeys, so the tests must not create any.
        RegDeleteKeyA(HKEY_CURRENT_USER, testKeyPath);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, testKeyPath);
    }

    // Writes through the Windows API and not through Win32Registry, so that a test can store types
    // and sizes which do not suit the class. For strings the size includes the closing NUL.
    static void store(HKEY root, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, testKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    Win32Registry registry;
};

TEST_F(RegistryTest, ValuesOfTheProgramsFormsRoundTripUnderTheUsersKey)
{
    std::unique_ptr<SettingsKey> key = registry.openKey(testKeyPath, "REG_DWORD");
    ASSERT_NE(key, nullptr);
    // The number has its top bit set. The binary value starts with a NUL and so needs its explicit
    // length: 4 escaped bytes and 12 letters make 16. Its literal is split because the a after
    // \xFF would otherwise be read as part of the escape.
    const SettingsValue values[] = {
        SettingsValue::ofNumber(0xFFFFFED8u),
        SettingsValue::ofString("anna@example.org"),
        SettingsValue::ofBinary(std::string("\x00\x01\xFE\xFF"
                                            "abcdefghijkl",
                                            16)),
    };
    const char* names[] = {"time", "lastLogin", "ID"};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(key->write(names[i], values[i])) << names[i];
        EXPECT_EQ(key->read(names[i]), values[i]) << names[i];
    }
    // Looks past the class at the registry itself, to check where the values went and under which
    // types.
    HKEY user = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, testKeyPath, 0, KEY_QUERY_VALUE, &user), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(user, "time", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(RegQueryValueExA(user, "lastLogin", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    RegCloseKey(user);
}

TEST_F(RegistryTest, ValuesOfAnotherTypeOrSizeReadAsAbsent)
{
    const std::uint64_t wide = 7;
    const std::uint16_t narrow = 7;
    store(HKEY_CURRENT_USER, "quad", REG_QWORD, &wide, sizeof wide);
    // The registry stores the type and size as given and does not compare them, so this REG_DWORD
    // holds only 2 bytes.
    store(HKEY_CURRENT_USER, "short", REG_DWORD, &narrow, sizeof narrow);
    store(HKEY_CURRENT_USER, "expand", REG_EXPAND_SZ, "%TEMP%", 7);
    std::unique_ptr<SettingsKey> key = registry.openKey(testKeyPath, "REG_DWORD");
    ASSERT_NE(key, nullptr);
    // The value that was never stored shows that unsuitable and absent values read alike.
    for (const char* name : {"quad", "short", "expand", "missing"})
        EXPECT_FALSE(key->read(name).has_value()) << name;
}

TEST_F(RegistryTest, AValueMissingForTheUserIsReadFromTheEarlierMachineKey)
{
    const DWORD earlierLanguage = 2;
    const DWORD userTime = 5;
    const DWORD earlierTime = 9;
    store(HKEY_LOCAL_MACHINE, "language", REG_DWORD, &earlierLanguage, sizeof earlierLanguage);
    store(HKEY_LOCAL_MACHINE, "time", REG_DWORD, &earlierTime, sizeof earlierTime);
    store(HKEY_CURRENT_USER, "time", REG_DWORD, &userTime, sizeof userTime);
    // The user's lastLogin exists but has an unsuitable type, while the machine key holds a good
    // string. The read must not fall back to it: only a value absent for the user is taken from
    // the machine key.
    const std::uint64_t unreadable = 1;
    store(HKEY_LOCAL_MACHINE, "lastLogin", REG_SZ, "older@example.org", 18);
    store(HKEY_CURRENT_USER, "lastLogin", REG_QWORD, &unreadable, sizeof unreadable);

    std::unique_ptr<SettingsKey> key = registry.openKey(testKeyPath, "REG_DWORD");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(2));
    EXPECT_EQ(key->read("time"), SettingsValue::ofNumber(5)) << "the user's own value comes first";
    EXPECT_FALSE(key->read("lastLogin").has_value()) << "an unreadable value of the user's is not replaced";

    // From here on the user has a language too, so the next read gives 1 although the machine key
    // still holds 2.
    ASSERT_TRUE(key->write("language", SettingsValue::ofNumber(1)));
    EXPECT_EQ(key->read("language"), SettingsValue::ofNumber(1));
    HKEY machine = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, testKeyPath, 0, KEY_QUERY_VALUE, &machine), ERROR_SUCCESS);
    DWORD stored = 0;
    DWORD size = sizeof stored;
    EXPECT_EQ(RegQueryValueExA(machine, "language", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(stored, 2u) << "writes go to the user's key only";
    RegCloseKey(machine);
}

TEST(Win32HttpTransport, ALibraryThatCannotBeLoadedOrLacksAFunctionIsReported)
{
    HttpLibraryMissing missing;
    // The constructor takes the name of the library to load; a failure is nevertheless reported
    // under the name WinInet.dll.
    Win32HttpTransport absent("sandolin-no-such-library");
    EXPECT_FALSE(absent.load(missing));
    EXPECT_EQ(missing.library, "WinInet.dll");
    EXPECT_TRUE(missing.function.empty());
    EXPECT_FALSE(absent.load(missing)) << "a failed load is tried again and fails again";
    // An exchange reports the missing library in its reply, so a caller that never called load()
    // learns of it too.
    const HttpReply reply = absent.exchange(HttpRequest{});
    EXPECT_EQ(reply.failure, HttpFailure::libraryMissing);
    EXPECT_EQ(reply.missing.library, "WinInet.dll");

    // kernel32 does load but has no InternetOpenA, so this time the report names the function as
    // well.
    Win32HttpTransport lacking("kernel32");
    EXPECT_FALSE(lacking.load(missing));
    EXPECT_EQ(missing.library, "WinInet.dll");
    EXPECT_EQ(missing.function, "InternetOpenA");

    Win32HttpTransport system;
    EXPECT_TRUE(system.load(missing));
    // Loading again after a success must succeed too.
    EXPECT_TRUE(system.load(missing));
}

// A TCP socket listening on a free loopback port. The system completes the connections it is
// offered, so without accepting them it is a server that accepts and never answers.
class LoopbackListener
{
public:
    LoopbackListener()
    {
        WSADATA data;
        // Winsock counts its start-ups, so each listener pairs this with the WSACleanup in its
        // destructor.
        WSAStartup(MAKEWORD(2, 2), &data);
        listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, which makes the system pick a free one; getsockname below
        // reads back which.
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 4);
        int length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~LoopbackListener()
    {
        closesocket(listener);
        WSACleanup();
    }

    // Takes one connection, reads the request up to the end of its body and answers it.
    std::string answerOnce(const std::string& response)
    {
        // Blocks until a client connects, so it must run on another thread than the exchange.
        SOCKET client = accept(listener, nullptr, nullptr);
        std::string request;
        char chunk[4096];
        while (true)
        {
            const std::size_t headerEnd = request.find("\r\n\r\n");
            if (headerEnd != std::string::npos)
            {
                const std::size_t lengthAt = request.find("Content-Length: ");
                const std::size_t length =
                    lengthAt == std::string::npos ? 0 : std::stoul(request.substr(lengthAt + 16));
                // The blank line takes 4 bytes and the body follows it. With the blank line at 200
                // and a body of 11 bytes, the request is complete at 215; without a Content-Length
                // the body counts as empty. A request may arrive in several pieces, so this is
                // tested before each receive.
                if (request.size() >= headerEnd + 4 + length)
                    break;
            }
            const int received = recv(client, chunk, sizeof chunk, 0);
            // The client closed the connection or the receive failed; whatever arrived so far is
            // answered and returned.
            if (received <= 0)
                break;
            request.append(chunk, static_cast<std::size_t>(received));
        }
        send(client, response.data(), static_cast<int>(response.size()), 0);
        // Tells the client that the reply has ended. The test's reply carries no Content-Length,
        // so the end of the connection is what marks the end of its body.
        shutdown(client, SD_SEND);
        closesocket(client);
        return request;
    }

    SOCKET listener = INVALID_SOCKET;
    // In host byte order, ready for HttpRequest::port.
    std::uint16_t port = 0;
};

HttpRequest formPost(std::uint16_t port)
{
    HttpRequest request;
    request.method = "POST";
    request.host = "127.0.0.1";
    request.port = port;
    request.path = "/r0005.asp";
    request.userAgent = "SpelHttp";
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    request.body = "f1=AB&f2=33";
    request.replyLimit = 16383;
    return request;
}

TEST(Win32HttpTransport, OneExchangeSendsTheFormAndReadsTheReply)
{
    LoopbackListener server;
    std::string seen;
    // The listener is already listening, so the exchange can connect even before this thread
    // reaches accept.
    std::thread answering([&] { seen = server.answerOnce("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n0\n5"); });
    Win32HttpTransport transport;
    const HttpReply reply = transport.exchange(formPost(server.port));
    // The other thread writes seen, so it may be read only after the join.
    answering.join();
    EXPECT_EQ(reply.failure, HttpFailure::none);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "0\n5");
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(seen.rfind("POST /r0005.asp HTTP/1.1\r\n", 0), 0u) << seen;
    EXPECT_NE(seen.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << seen;
    // The body must follow the blank line at once and end the request, with nothing after it.
    EXPECT_TRUE(seen.ends_with("\r\n\r\nf1=AB&f2=33")) << seen;
}

TEST(Win32HttpTransport, AServerThatNeverAnswersEndsTheExchangeAtItsTimeOut)
{
    LoopbackListener silent;
    HttpRequest request = formPost(silent.port);
    // The system completes the connection although nobody accepts it, so what runs out here is the
    // wait for the reply.
    request.timeouts = {2000, 700};
    Win32HttpTransport transport;
    EXPECT_EQ(transport.exchange(request).failure, HttpFailure::timedOut);
}

TEST(Win32HttpTransport, ARefusedConnectionIsReportedAsSuch)
{
    std::uint16_t port = 0;
    {
        // Closed at the end of this block, which leaves a port number on which nothing listens any
        // more.
        LoopbackListener closed;
        port = closed.port;
    }
    Win32HttpTransport transport;
    EXPECT_EQ(transport.exchange(formPost(port)).failure, HttpFailure::cannotConnect);
}

TEST(Win32Text, Utf8TextsBecomeUtf16AndBack)
{
    // The literal is split after \x9F because the following e is a hex digit and would join the
    // escape. The euro sign shrinks from the three bytes E2 82 AC to the one unit 20AC, and D0 98
    // becomes 0418.
    EXPECT_EQ(widenText("R\xC3\xA9sultat \xC3\xA0 Stra\xC3\x9F"
                        "e \xE2\x82\xAC \xD0\x98"),
              L"R\u00E9sultat \u00E0 Stra\u00DFe \u20AC \u0418");
    EXPECT_EQ(narrowText(std::wstring(L"R\u00E9sultat \u20AC \u0416")), "R\xC3\xA9sultat \xE2\x82\xAC \xD0\x96");
    // Empty texts must come back empty in both directions, without a stray NUL.
    EXPECT_EQ(widenText(""), L"");
    EXPECT_EQ(narrowText(std::wstring()), "");
}
}
