// The test server itself, started as the browser tests start it: the port it is given, a command,
// and the page's assets as the build compressed them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ipc/json.hpp"
#include "shell/assets.hpp"
#include "support/free_port.hpp"
#include "support/payloads.hpp"
#include "support/server_process.hpp"
#include "support/temp_dir.hpp"

namespace fennmoor::testing {
namespace {

// Exercises a real server process over HTTP, starting a new one for each test on a free loopback
// port with a temporary data folder. The members are built in declaration order, so the folder and
// the port exist before the process that takes them as arguments, and the process is destroyed
// before its folder. Each test first checks the url the process reports, then sends requests
// through a fresh client and compares status, headers and raw bytes. What a reply cannot show is
// read elsewhere: stored entries through a second command, the listening address from the kernel's
// socket tables.
class TestServerTest : public ::testing::Test {
protected:
    TempDir data_home_;
    const int port_ = free_port();
    ServerProcess server_{
        FENNMOOR_TEST_SERVER, data_home_.path(), {"--port", std::to_string(port_), "--today", "2025-06-15"}};

    // A client that shows the bytes as they came: no decompression.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_decompress(false);
        return c;
    }
};

TEST_F(TestServerTest, ListensOnTheGivenPortAndAnswersACommand) {
    // An instance that did not come up fails here as well, because an empty url cannot equal the
    // expected one.
    ASSERT_EQ(server_.url(), "http://127.0.0.1:" + std::to_string(port_));
    auto reply = client().Post("/ipc/get_app_info", "{}", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // Only that the body parses as JSON is checked; the raw body is printed when it does not.
    EXPECT_TRUE(ipc::parse_json(reply->body)) << reply->body;
}

// One Accept-Encoding header and whether the reply to it must be the brotli bytes; false means the
// plain bytes with no Content-Encoding at all.
struct Accepting {
    const char* accept_encoding;
    bool brotli;
};

TEST_F(TestServerTest, SendsTheAssetsAsTheBuildCompressedThemOrDecompressedWithoutBrotli) {
    ASSERT_FALSE(server_.url().empty());
    // Brotli is expected wherever the client accepts it, even where gzip has the higher weight
    // (q=1.0 against 0.5), and no case expects gzip. "br;q=0" names brotli but refuses it, so a
    // plain search for "br" in the header would give the wrong answer.
    const Accepting cases[] = {
        {"gzip, deflate, br", true}, {"br", true},      {"gzip;q=1.0, br;q=0.5", true},
        {"gzip, deflate", false},    {"br;q=0", false}, {"identity", false},
    };
    auto c = client();
    for (const auto& asset : shell::embedded_assets()) {
        // Built with an explicit size because compressed data may hold zero bytes, at which a C
        // string would end.
        const std::string embedded(reinterpret_cast<const char*>(asset.brotli.data()), asset.brotli.size());
        const std::string plain = shell::decompress(asset);
        for (const auto& accepting : cases) {
            SCOPED_TRACE(std::string(asset.path) + " for " + accepting.accept_encoding);
            auto reply = c.Get("/" + std::string(asset.path), {{"Accept-Encoding", accepting.accept_encoding}});
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, 200);
            EXPECT_EQ(reply->get_header_value("Content-Type"), asset.media_type);
            EXPECT_EQ(reply->get_header_value("Content-Encoding"), accepting.brotli ? "br" : "");
            // get_header_value gives "" both for a missing header and for an empty one, so the
            // count is what proves the header absent, or sent exactly once.
            EXPECT_EQ(reply->get_header_value_count("Content-Encoding"), accepting.brotli ? 1u : 0u);
            // Compared inside EXPECT_TRUE so that a mismatch prints the size and not a whole
            // asset, which may be binary.
            EXPECT_TRUE(reply->body == (accepting.brotli ? embedded : plain)) << reply->body.size() << " bytes";
            EXPECT_EQ(reply->has_header("Content-Security-Policy"), shell::policy_for(asset).has_value());
        }
    }
}

TEST_F(TestServerTest, AttachmentsAreSentWithTheirLengthEvenWhenEmpty) {
    ASSERT_FALSE(server_.url().empty());
    const auto folder = data_home_.path() / "com.brackmerefarm.fennmoor" / "attachments" / "journal_entry";
    std::filesystem::create_directories(folder);
    const std::pair<const char*, std::string> files[] = {{"empty.txt", ""}, {"notes.txt", "rain at noon\n"}};
    auto c = client();
    for (const auto& [name, content] : files) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the request asks for it.
        std::ofstream(folder / name, std::ios::binary) << content;
        // The page encodes the whole absolute path; a temporary folder's name needs only its slashes encoded.
        std::string encoded;
        // "/tmp/x/notes.txt" becomes "%2Ftmp%2Fx%2Fnotes.txt", which leaves the whole path as one
        // segment after "/asset/".
        for (char ch : (folder / name).string()) encoded += ch == '/' ? std::string("%2F") : std::string(1, ch);
        auto reply = c.Get("/asset/" + encoded, {{"Accept-Encoding", "gzip, br"}});
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->status, 200) << name;
        // "0" for the empty file and "13" for the note. A missing header would read as "" and fail
        // even for the empty file. The request offers gzip and br, so this also requires the
        // length of the file as it is on disk.
        EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(content.size())) << name;
        EXPECT_EQ(reply->body, content) << name;
    }
}

// One kind of caller: the headers it adds to its requests and the status that its write, its
// queued dialog answer and its page load must all get.
struct Sender {
    const char* what;
    httplib::Headers headers;
    int status;
};

// A page of another site (or a document whose origin is "null") may post to the loopback address
// through the browser, and a name that a resolver points at 127.0.0.1 may reach it under a foreign
// Host: neither runs a command, stores a write or gets the page.
TEST_F(TestServerTest, AnswersOnlyRequestsFromItsOwnPageAndChangesNothingForOthers) {
    ASSERT_FALSE(server_.url().empty());
    const std::string port = std::to_string(port_);
    // A valid port that differs from the server's own: one higher, or 65534 when the server has
    // 65535, since 65536 is no port.
    const std::string other_port = std::to_string(port_ == 65535 ? port_ - 1 : port_ + 1);
    const Sender senders[] = {
        {"no Origin", {}, 200},
        {"its own origin", {{"Origin", "http://127.0.0.1:" + port}}, 200},
        {"its own origin by name", {{"Host", "localhost:" + port}, {"Origin", "http://localhost:" + port}}, 200},
        {"its own address by name", {{"Origin", "http://localhost:" + port}}, 200},
        {"another site", {{"Origin", "http://evil.example"}}, 403},
        {"a document without an origin", {{"Origin", "null"}}, 403},
        {"its address over another scheme", {{"Origin", "https://127.0.0.1:" + port}}, 403},
        {"another port", {{"Origin", "http://127.0.0.1:" + other_port}}, 403},
        {"a look-alike host", {{"Origin", "http://127.0.0.1:" + port + ".evil.example"}}, 403},
        {"two origins", {{"Origin", "http://127.0.0.1:" + port}, {"Origin", "http://evil.example"}}, 403},
        {"a foreign Host", {{"Host", "evil.example:" + port}}, 403},
        {"a foreign Host without a port", {{"Host", "evil.example"}}, 403},
        {"its Host on another port", {{"Host", "127.0.0.1:" + other_port}}, 403},
        {"a foreign Host from its own origin", {{"Host", "evil.example"}, {"Origin", "http://127.0.0.1:" + port}}, 403},
    };
    auto c = client();
    std::vector<std::string> stored;
    for (std::size_t i = 0; i < std::size(senders); ++i) {
        const Sender& sender = senders[i];
        SCOPED_TRACE(sender.what);
        // A day of January of its own for each sender.
        const std::size_t day = i + 1;
        // Index 0 gives "2025-01-01" and index 9 gives "2025-01-10". With a date for each sender,
        // the list read at the end shows whose write was stored.
        const std::string date = "2025-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        const std::string entry = payload_args(journal_entry_payload({{"entry_date", date}, {"text", "x"}}));
        auto write = c.Post("/ipc/upsert_journal_entry", sender.headers, entry, "application/json");
        ASSERT_TRUE(write);
        EXPECT_EQ(write->status, sender.status);
        // Dates are added in ascending order, which lets the sorted list from the server be
        // compared with this one directly.
        if (sender.status == 200) stored.push_back(date);
        auto queued = c.Post("/test/dialog-answers", sender.headers, R"(["/tmp/picked"])", "application/json");
        ASSERT_TRUE(queued);
        EXPECT_EQ(queued->status, sender.status);
        auto page = c.Get("/", sender.headers);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, sender.status);
        // The status alone would not show a refusal that still carried the page in its body.
        if (sender.status == 403) {
            EXPECT_EQ(page->body.find("<html"), std::string::npos);
        }
    }
    // Sent without extra headers, like the first sender, so it is answered. The range covers all
    // of January and so would also show a row left by a refused sender.
    auto listed = c.Post("/ipc/list_journal_entries_in_range", R"({"start":"2025-01-01","end":"2025-01-31"})",
                         "application/json");
    ASSERT_TRUE(listed);
    const auto entries = ipc::parse_json(listed->body);
    ASSERT_TRUE(entries && entries->is_array()) << listed->body;
    std::vector<std::string> dates;
    for (const auto& entry : *entries) dates.push_back(entry["entry_date"].get<std::string>());
    std::sort(dates.begin(), dates.end());
    // Exact equality works both ways: an accepted write that was lost and a refused write that was
    // stored both fail.
    EXPECT_EQ(dates, stored);
}

// The local address of every listening socket on `port`, as the kernel lists them
// ("0100007F" is 127.0.0.1; tcp6 lists IPv6 ones).
std::vector<std::string> listening_addresses(int port) {
    // Four upper-case hex digits, as the kernel prints ports: 8080 becomes "1F90". Five of the
    // eight bytes are used, counting the final zero.
    char port_hex[8];
    std::snprintf(port_hex, sizeof port_hex, "%04X", port);
    std::vector<std::string> found;
    // Both tables are read because an IPv6 socket is listed only in the second. A table that
    // cannot be opened adds nothing, as its reads fail at once.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const auto colon = local.rfind(':');
            // State "0A" is a listening socket; without this check, connections that use the same
            // port would be counted too. "0100007F:1F90" splits at the last colon into address and
            // port.
            if (state == "0A" && local.substr(colon + 1) == port_hex) found.push_back(local.substr(0, colon));
        }
    }
    return found;
}

TEST_F(TestServerTest, ListensOnTheLoopbackAddressOnly) {
    ASSERT_FALSE(server_.url().empty());
    // The whole list must match, so a socket on all addresses ("00000000"), an additional IPv6 one
    // or no listener at all fails.
    EXPECT_EQ(listening_addresses(port_), std::vector<std::string>{"0100007F"});
}

}  // namespace
}  // namespace fennmoor::testing
