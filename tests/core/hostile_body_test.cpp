// Bodies that do not fit a command never crash the process and never write anything: each gets
// its argument error, or, when it is not JSON, where and why it is not. Runs under
// AddressSanitizer and UndefinedBehaviorSanitizer in the test command.
#include <gtest/gtest.h>

#include "ipc/dispatch.hpp"
#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

// The five fields cover an optional, a string, a floating-point number, a boolean and a list, so
// each kind can be given a wrong value. Their order matters, because a payload may also arrive as
// an array that is read by position.
FENNMOOR_RECORD(MetaUpsert,
    (std::optional<std::int64_t>, id),
    (std::string, key),
    (double, amount),
    (bool, flag),
    (std::vector<std::string>, tags));

// Both keys are required. A body can therefore fail in the payload, in count, or because count is
// absent.
FENNMOOR_ARGS(WriteMetaArgs, (MetaUpsert, payload), (std::int64_t, count));

// Writes one app_meta row: the probe that shows whether a hostile body reached a command.
Result<void> write_meta(db::Db& db, const WriteMetaArgs& args) {
    return db.with_conn([&](db::Connection& conn) -> Result<void> {
        auto stmt = conn.prepare("INSERT INTO app_meta (key, value) VALUES (?1, ?2)");
        if (!stmt) return std::unexpected(stmt.error());
        // Just key and count reach the row; the other fields exist to be type-checked. A failed
        // bind is returned before the statement runs.
        if (auto b = stmt->bind_all(args.payload.key, std::to_string(args.count)); !b) return b;
        return stmt->run();
    });
}

// Builds the deep and long bodies. The full size is reserved first, so appending up to 100000
// pieces does not reallocate, and zero times gives an empty string.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

class HostileBodyTest : public CoreTest {
protected:
    void SetUp() override {
        // The base set-up has to come first; then the probe is registered under the name that the
        // bodies below are sent to.
        CoreTest::SetUp();
        table_.add("write_meta", &write_meta);
    }
};

TEST_F(HostileBodyTest, BodiesThatDoNotFitGetTheirArgumentErrorAndWriteNothing) {
    // The count is taken before and after instead of being assumed zero, so rows already in
    // app_meta do not matter.
    const std::string before = query_text("SELECT COUNT(*) FROM app_meta");
    // This payload fits MetaUpsert. Where a body uses it, the failure must come from count or from
    // the text around it.
    const std::string good = R"({"id":null,"key":"k","amount":1,"flag":true,"tags":[]})";
    // The list mixes text that is not JSON with JSON that does not fit: integers just outside 64
    // bits, a duplicate key, and arrays of four or six values for five fields. The two long bodies
    // near the end have a valid count, but their payloads leave out required fields such as
    // amount.
    const std::vector<std::string> bodies = {
        "",
        "\xff\xfe\x00\x01",
        "{",
        "{\"payload\":",
        repeated("[", 100000),
        repeated("[", 100000) + repeated("]", 100000),
        repeated("{\"a\":", 50000) + "1" + repeated("}", 50000),
        "{\"payload\":" + repeated("[", 5000) + repeated("]", 5000) + ",\"count\":1}",
        R"({"payload":)" + good + R"(,"count":1e999999})",
        R"({"payload":)" + good + R"(,"count":-1e999999})",
        R"({"payload":)" + good + R"(,"count":123456789012345678901234567890})",
        R"({"payload":)" + good + R"(,"count":18446744073709551615})",
        R"({"payload":)" + good + R"(,"count":-9223372036854775809})",
        R"({"payload":)" + good + R"(,"count":NaN})",
        R"({"payload":)" + good + R"(,"count":"1"})",
        R"({"payload":)" + good + R"(,"count":[1]})",
        R"({"payload":{"id":"1","key":"k","amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":7,"amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":"1","flag":true,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":1,"flag":1,"tags":[]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":1,"flag":true,"tags":[1]},"count":1})",
        R"({"payload":{"id":null,"key":"k","amount":1,"flag":true,"tags":"a"},"count":1})",
        R"({"payload":{"id":null,"key":"k","key":"j","amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":[null,"k",1,true],"count":1})",
        R"({"payload":[null,"k",1,true,[],null],"count":1})",
        R"({"payload":true,"count":1})",
        "{\"payload\":{\"id\":null,\"key\":\"\xc3\x28\",\"amount\":1,\"flag\":true,\"tags\":[]},\"count\":1}",
        R"({"payload":{"id":null,"key":"\ud800","amount":1,"flag":true,"tags":[]},"count":1})",
        R"({"payload":)" + good + R"(,"count":1} trailing)",
        R"({"payload":)" + good + "}",
        "{\"payload\":{\"key\":\"" + repeated("x", 1 << 20) + "\"},\"count\":1}",
        "{\"payload\":{\"tags\":[" + repeated("\"t\",", 100000) + "\"t\"]},\"count\":1}",
    };
    for (const std::string& body : bodies) {
        // Some bodies are a megabyte long, so the trace shows just their first 80 bytes.
        SCOPED_TRACE(body.substr(0, 80));
        const auto reply = call("write_meta", body);
        ASSERT_FALSE(reply.ok);
        // An error reply is itself a JSON string, so it has to be parsed before its text can be
        // examined.
        auto message = ipc::parse_json(reply.json);
        ASSERT_TRUE(message && message->is_string()) << reply.json;
        const auto text = message->get<std::string>();
        EXPECT_TRUE(text.starts_with("invalid args `") || text.starts_with("invalid JSON at byte ")) << text;
    }
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM app_meta"), before);

    // A NUL inside a string is text like any other, and the command then runs.
    ASSERT_TRUE(
        call("write_meta", R"({"payload":{"id":null,"key":"a\u0000b","amount":1,"flag":true,"tags":[]},"count":1})")
            .ok);
    // SQLite's length() stops at the first NUL in a text value and would give 1 here. Cast to a
    // blob, the key counts as its three bytes: a, NUL and b.
    EXPECT_EQ(query_text("SELECT length(CAST(key AS BLOB)) FROM app_meta WHERE key LIKE 'a%'"), "3");
}

TEST_F(HostileBodyTest, ABodyThatIsNotJsonIsAnsweredWithWhereAndWhyAndNamesNoKey) {
    const std::string good = R"({"id":null,"key":"k","amount":1,"flag":true,"tags":[]})";
    // Everything up to the value of count is valid, so head.size() is the offset of that value's
    // first byte. With "1.}" appended, the digit is missing where the brace stands, which is
    // head.size() + 2.
    const std::string head = R"({"payload":)" + good + R"(,"count":)";
    const std::string after_head = std::to_string(head.size());
    // Finds the expected offset in the body itself, counted in bytes from 0. For an escape this is
    // the position of its backslash.
    auto at = [](const std::string& body, std::string_view what) { return std::to_string(body.find(what)); };
    auto invalid = [](const std::string& where, std::string_view why) {
        return "invalid JSON at byte " + where + ": " + std::string(why);
    };
    // A high surrogate needs a low one right after it, and a low one needs a high one before it.
    // Each of the next two bodies breaks one half of that rule.
    const std::string lone = R"({"payload":{"id":null,"key":"\ud800","amount":1,"flag":true,"tags":[]},"count":1})";
    const std::string low = R"({"payload":{"id":null,"key":"x\udc00","amount":1,"flag":true,"tags":[]},"count":1})";
    // The byte c3 opens a two-byte sequence, but 28 is not a continuation byte. The reported
    // offset is that of c3, where the broken sequence starts.
    const std::string not_utf8 = "{\"payload\":{\"id\":null,\"key\":\"ab\xc3\x28\",\"amount\":1},\"count\":1}";
    // Syntax errors carry an offset and no key; values that parse but do not fit name the key and
    // the command. Depth 128 is the last one allowed: the 129th "[" is at byte 128, and the 129th
    // "{" is at 128 * 5 = 640, since each level takes five bytes. A 1 with 300 zeros is still a
    // JSON integer, and the message cuts it to 200 digits and an ellipsis.
    const struct {
        std::string body;
        std::string reply;
    } cases[] = {
        {head + "1e400}", invalid(after_head, "number out of range")},
        {head + "-1e400}", invalid(after_head, "number out of range")},
        {head + "NaN}", invalid(after_head, "expected a value")},
        {head + "Infinity}", invalid(after_head, "expected a value")},
        {head + "-x}", invalid(std::to_string(head.size() + 1), "invalid number")},
        {head + "1.}", invalid(std::to_string(head.size() + 2), "invalid number")},
        {lone, invalid(at(lone, "\\ud800"), "unpaired surrogate")},
        {low, invalid(at(low, "\\udc00"), "unpaired surrogate")},
        {not_utf8, invalid(at(not_utf8, "\xc3"), "invalid UTF-8")},
        {repeated("[", 100000) + repeated("]", 100000), invalid("128", "nested deeper than 128")},
        {repeated("{\"a\":", 50000) + "1" + repeated("}", 50000), invalid("640", "nested deeper than 128")},
        {"", invalid("0", "unexpected end of text")},
        {"{\"payload\":", invalid("11", "unexpected end of text")},
        {head + "1} trailing", invalid(std::to_string(head.size() + 3), "text after the value")},
        {head + "1,}", invalid(std::to_string(head.size() + 2), "expected a member name")},
        {R"({"payload" 1})", invalid("11", "expected ':'")},
        {R"({"payload":[1 2]})", invalid("14", "expected ',' or ']'")},
        {R"({"payload":{} "count":1})", invalid("14", "expected ',' or '}'")},
        {"{\"key\":\"a\tb\"}", invalid("9", "control character in a string")},
        {R"({"key":"a\qb"})", invalid("9", "invalid escape")},
        // Numbers that are JSON but beyond the kind are named as the page wrote them.
        {head + "-9223372036854775809}",
         "invalid args `count` for command `write_meta`: invalid type: integer `-9223372036854775809`, expected i64"},
        {head + "123456789012345678901234567890}",
         "invalid args `count` for command `write_meta`: invalid type: integer `123456789012345678901234567890`, "
         "expected i64"},
        {head + "18446744073709551615}",
         "invalid args `count` for command `write_meta`: invalid value: integer `18446744073709551615`, expected i64"},
        {head + "1e3}",
         "invalid args `count` for command `write_meta`: invalid type: floating point `1000.0`, expected i64"},
        {head + "1" + repeated("0", 300) + "}",
         "invalid args `count` for command `write_meta`: invalid type: integer `1" + repeated("0", 199) +
             "\u2026`, expected i64"},
    };
    const std::string before = query_text("SELECT COUNT(*) FROM app_meta");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 80));
        const auto reply = call("write_meta", c.body);
        EXPECT_FALSE(reply.ok);
        // The expected text is encoded the same way as the reply, so quotes, backslashes and the
        // ellipsis compare exactly.
        EXPECT_EQ(reply.json, ipc::dump_json(ipc::Json(c.reply)));
    }
    // A command without keys is answered the same way, and does not run.
    EXPECT_EQ(fail("list_beds", head + "1e400}"), invalid(after_head, "number out of range"));
    // The offset counts from the start of the body: {"id": takes bytes 0 to 5, so NaN starts at 6.
    EXPECT_EQ(fail("delete_bed", R"({"id":NaN})"), invalid("6", "expected a value"));
    EXPECT_EQ(query_text("SELECT COUNT(*) FROM app_meta"), before);
}

}  // namespace
}  // namespace fennmoor::testing
