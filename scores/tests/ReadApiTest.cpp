/*
 * Compares the JSON competition API with the HTML competition page of the same server and checks
 * the lookup of a single player. addPlayers writes accounts and registrations straight into the
 * store, then the tests fetch both forms over HTTP. htmlRows and apiRows reduce the two answers to
 * the same kind of strings, so a difference in rank, name, score or replay link shows up as
 * unequal vectors.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"

namespace
{
class ReadApi : public ServerFixture
{
protected:
    // Players "Player 0" .. with falling scores; every third one's score proven by its replay.
    void addPlayers(int count)
    {
        // Scores fall by one per player, so player i has rank i + 1: i = 123 gives the score 9877
        // and rank 124.
        for (int i = 0; i < count; ++i)
        {
            const std::string n = std::to_string(i);
            const std::int64_t user = store->createAccount("p" + n + "@example.org", "Player " + n, "no hash", i);
            SubmittedScore form;
            form.score = 10000 - i;
            store->recordRegistration(user, form, true, 1000 + i);
            if (i % 3 == 0)
                withConnection(*database, [&](SqlConnection& sql) {
                    SqlTransaction transaction(sql);
                    // The registration becomes pending first, the state an uploaded replay waits
                    // in, and gets its verdict in the same transaction. Each of these users has a
                    // single registration, so the first returned row is the right one.
                    const std::string id =
                        sql.run("UPDATE registrations SET verification = 'pending' WHERE user_id = $1 RETURNING id",
                                {user})
                            .at(0)
                            .at(0);
                    store->markVerification(sql, std::stoll(id), Verification::verified);
                    transaction.commit();
                });
        }
    }
    // The rows of the HTML page as the API writes them: "rank name score replay".
    static std::vector<std::string> htmlRows(const std::string& page)
    {
        std::vector<std::string> rows;
        // Each search starts one character after the last hit; starting at the hit itself would
        // find the same row forever.
        for (std::size_t at = page.find("<tr id=\"place-"); at != std::string::npos;
             at = page.find("<tr id=\"place-", at + 1))
        {
            const std::string row = page.substr(at, page.find("</tr>", at) - at);
            std::vector<std::string> cells;
            // The tag is 4 characters long, so the text starts at cell + 4. For "<td>12</td>" at 0
            // the closing tag is at 6 and the length is 6 - 0 - 4 = 2.
            for (std::size_t cell = row.find("<td>"); cell != std::string::npos; cell = row.find("<td>", cell + 1))
                cells.push_back(row.substr(cell + 4, row.find("</td>", cell) - cell - 4));
            // at(3) throws if a row has fewer than four cells, which fails the test instead of
            // reading past the vector. The link runs from "/replays/" to the quote that ends the
            // attribute.
            const std::size_t replay = cells.at(3).find("/replays/");
            rows.push_back(
                cells[0] + " " + cells[1] + " " + cells[2] + " " +
                (replay == std::string::npos ? "-" : cells[3].substr(replay, cells[3].find('"', replay) - replay)));
        }
        return rows;
    }
    static std::vector<std::string> apiRows(const nlohmann::json& body)
    {
        std::vector<std::string> rows;
        // The replay field is read only for a verified player; the others get "-", as htmlRows
        // gives a row without a link.
        for (const nlohmann::json& player : body.at("players"))
            rows.push_back(std::to_string(player.at("rank").get<std::int64_t>()) + " " +
                           player.at("name").get<std::string>() + " " +
                           std::to_string(player.at("score").get<std::int64_t>()) + " " +
                           (player.at("verified").get<bool>() ? player.at("replay").get<std::string>() : "-"));
        return rows;
    }
};
}

TEST_F(ReadApi, ThePagesOfTheApiHoldTheRowsOfTheHtmlPages)
{
    // At 100 players a page, 150 fill one page and half of a second, so both a full and a partial
    // page are compared.
    addPlayers(150);
    for (const auto& [html, api] : {std::pair<std::string, std::string>{"/competition", "/api/competition"},
                                    {"/competition?page=2", "/api/competition?page=2"},
                                    {"/competition?round=all&page=2", "/api/competition?round=all&page=2"}})
    {
        const httplib::Result page = client->Get(html.c_str());
        const httplib::Result answer = client->Get(api.c_str());
        ASSERT_TRUE(page && answer);
        ASSERT_EQ(answer->status, 200) << api;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "public, max-age=5");
        const nlohmann::json body = nlohmann::json::parse(answer->body);
        const std::vector<std::string> rows = apiRows(body);
        EXPECT_EQ(rows, htmlRows(page->body)) << api;
        // Two empty lists would be equal too, so the comparison above proves something only with
        // rows present.
        EXPECT_FALSE(rows.empty());
    }
    const nlohmann::json first = nlohmann::json::parse(client->Get("/api/competition")->body);
    EXPECT_EQ(first.at("players").size(), 100u);
    EXPECT_EQ(first.at("next"), "/api/competition?round=all&page=2");
    EXPECT_TRUE(first.at("previous").is_null());
    EXPECT_TRUE(first.at("round").is_null()) << "no rounds declared";
    EXPECT_EQ(first.at("players").at(0).at("replay"), "/replays/1");

    // Validated like the page: unchanged, 304; a new registration, a new tag.
    const httplib::Result tagged = client->Get("/api/competition?page=2");
    const std::string tag = tagged->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(client->Get("/api/competition?page=2", {{"If-None-Match", tag}})->status, 304);
    SubmittedScore form;
    // Higher than every score addPlayers gives, the best of which is 10000.
    form.score = 20000;
    store->recordRegistration(2, form, true, 5000);
    EXPECT_EQ(client->Get("/api/competition?page=2", {{"If-None-Match", tag}})->status, 200);

    // Page 0 is malformed and gets 400; page 9 is well formed but lies beyond the two pages of 150
    // players, so it gets 404.
    for (const auto& [target, status] : {std::pair<const char*, int>{"/api/competition?page=0", 400},
                                         {"/api/competition?page=9", 404},
                                         {"/api/competition?round=spring", 404},
                                         {"/api/players/Nobody", 404}})
    {
        const httplib::Result refused = client->Get(target);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, status) << target;
        EXPECT_TRUE(nlohmann::json::parse(refused->body).contains("error")) << target;
    }
    EXPECT_NE(client->Post("/api/competition", "", "text/plain")->status, 200) << "reading only";
}

TEST_F(ReadApi, APlayersPlaceAndTheApiPageThatShowsHim)
{
    addPlayers(150);
    // The name is asked for in lower case, with its space escaped, and still finds "Player 123".
    const httplib::Result answer = client->Get("/api/players/player%20123");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const nlohmann::json body = nlohmann::json::parse(answer->body);
    EXPECT_EQ(body.at("name"), "Player 123");
    EXPECT_EQ(body.at("rank"), 124);
    EXPECT_EQ(body.at("players"), 150);
    EXPECT_EQ(body.at("score"), 10000 - 123);
    // 123 is divisible by 3, so addPlayers had this score verified.
    EXPECT_EQ(body.at("verified"), true);
    EXPECT_EQ(body.at("page"), "/api/competition?round=all&page=2");
    EXPECT_EQ(body.dump().find("@example.org"), std::string::npos) << "no e-mail address is shown";
    const nlohmann::json page = nlohmann::json::parse(client->Get("/api/competition?page=2")->body);
    // Page 2 starts at rank 101, so rank 124 sits at index 124 - 101 = 23.
    EXPECT_EQ(page.at("players").at(23).at("name"), "Player 123");
    EXPECT_EQ(page.at("players").at(23).at("replay"), body.at("replay"));
}
