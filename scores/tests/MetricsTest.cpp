/*
 * Runs a server with a second listener for metrics, sends it three requests through the public
 * port and reads the counts back from the other one. The counts are exact, so any extra request on
 * the public port before the scrape changes the expected lines.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace
{
class MetricsEndpoint : public ServerFixture
{
protected:
    void configure(ServerConfig& config) override
    {
        config.serveMetrics = true;
        // Port 0 makes the system pick a free port; the test learns the real one from
        // metricsPort().
        config.metricsPort = 0;
    }
};
}

TEST_F(MetricsEndpoint, AreServedApartWithHealth)
{
    addUser("ann@example.org", "Ann", "secret1");
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 100))->body, "1");
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "wrong12", 100))->body, "3");
    // Counted under the route "other", not under its own path; with the two posts it makes the 3
    // durations expected below.
    client->Get("/no/such/page");
    ASSERT_NE(server->metricsPort(), 0);
    httplib::Client metrics("127.0.0.1", server->metricsPort());
    const httplib::Result health = metrics.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok\n");
    const httplib::Result scraped = metrics.Get("/metrics");
    ASSERT_TRUE(scraped);
    EXPECT_EQ(scraped->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    for (const char* line :
         {"sandolin_http_requests_total{route=\"/r0005.asp\",status=\"200\"} 2\n",
          "sandolin_http_requests_total{route=\"other\",status=\"404\"} 1\n",
          "sandolin_registrations_total{code=\"1\"} 1\n", "sandolin_registrations_total{code=\"3\"} 1\n",
          "sandolin_http_request_duration_seconds_count 3\n", "sandolin_database_errors_total 0\n"})
        EXPECT_NE(scraped->body.find(line), std::string::npos) << line << " in\n" << scraped->body;
    EXPECT_EQ(client->Get("/metrics")->status, 404) << "not on the public address";
    EXPECT_EQ(client->Get("/healthz")->body, "ok\n") << "health is, for the proxy";
}
