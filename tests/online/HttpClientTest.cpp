#include <gtest/gtest.h>

#include "online/HttpClient.h"
#include "platform/Service.h"

namespace
{
// A library whose session cannot be opened and which then reports the failure with a code that
// a score server could also send.
class FailingLibrary : public InternetLibrary
{
public:
    explicit FailingLibrary(std::int32_t code) : code(code) {}

    bool load(InternetLibraryMissing&) override { return true; }
    InternetHandle openRoot(const std::string&) override { return nullptr; }
    InternetHandle connect(InternetHandle, const std::string&, std::uint16_t) override { return nullptr; }
    InternetHandle openRequest(InternetHandle, const std::string&, const std::string&) override { return nullptr; }
    bool sendRequest(InternetHandle, const std::string&, const std::string&) override { return false; }
    int statusCode(InternetHandle) override { return 0; }
    bool read(InternetHandle, char*, std::size_t, std::size_t&) override { return false; }
    void lastError(std::int32_t& lastCode, std::string& text) override
    {
        lastCode = code;
        text = std::string(300, 'e');
    }
    void close(InternetHandle) override {}
    bool canonicalizeUrl(const std::string&, std::size_t, std::string&) override { return false; }

    std::int32_t code;
};

TEST(HttpClient, AFailureNeverLooksLikeAnAnswer)
{
    const struct
    {
        std::int32_t reported;
        std::int32_t recorded;
    } cases[] = {{0, 12000}, {1, 12000}, {3, 12000}, {-1, 12000}, {4, 4}, {12029, 12029}};
    for (const auto& c : cases)
    {
        FailingLibrary library(c.reported);
        ScopedService<InternetLibrary> installed{library};
        InternetResult result;
        EXPECT_FALSE(HttpClient().connect(result));
        EXPECT_EQ(result.resultCode, c.recorded) << c.reported;
        EXPECT_EQ(result.resultText.size(), 127u);
    }
}

TEST(HttpClient, WithoutCanonicalisationTheAddressStaysAsItIs)
{
    FailingLibrary library(12000);
    ScopedService<InternetLibrary> installed{library};
    EXPECT_EQ(HttpClient().canonicalizeUrl("http://h.example/a b"), "http://h.example/a b");
}
}
