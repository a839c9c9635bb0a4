/*
 * One trimmed query is run against five tables, and each matching row is turned into the same hit
 * record, with a title, a subtitle and an in-app path. Every kind pairs an SQL text with a row
 * mapper, whose column types must follow the SELECT list in number and order. Journal and
 * maintenance go through match_rows with the trimmed query, while pantry, barter and crops share
 * one LIKE pattern built from it. global_search supplies the connection and the default limit, and
 * global_search_impl gathers the hits into a single list.
 */
#include "commands/search.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>
#include <vector>

#include "db/query.hpp"
#include "search/match_rows.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace fennmoor::commands::search {
namespace {

namespace fts = fennmoor::search;

using models::GlobalSearchHit;

// Applies to each kind separately, so with five kinds a search that names no limit returns at most
// 25 hits.
constexpr std::int64_t kDefaultPerKindLimit = 5;
// Shared by both full-text queries, so journal and maintenance excerpts are asked for at the same
// length.
constexpr int kSnippetTokens = 10;

// The LIKE kinds show a row's whole notes as the snippet; empty notes become an absent snippet
// rather than a blank one.
std::optional<std::string> unless_empty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// One row's columns read as `T...` and turned into a hit by `make`.
template <class... T, class Make>
auto hit_of(Make make) {
    // This is the callable the query functions run on a row. `make` is captured by value because
    // the mapper outlives the call to hit_of. std::apply spreads the columns over its parameters,
    // so `make` needs one parameter for each T, in the same order. A column that cannot be read as
    // its type gives an error, not a hit.
    return [make](const db::Statement& row) -> Result<GlobalSearchHit> {
        auto columns = db::read_columns<T...>(row);
        if (!columns) return forward_error(columns);
        return std::apply(make, std::move(*columns));
    };
}

const auto journal_hit =
    hit_of<std::int64_t, std::string, std::string>([](std::int64_t id, std::string date, std::string snippet) {
        // The date fills the title, the date and the link, so it is copied each time and only the
        // snippet is moved. An entry of 2024-05-03 links to /journal?date=2024-05-03.
        return GlobalSearchHit{.entity_type = "journal",
                               .id = id,
                               .title = date,
                               .subtitle = "Journal entry",
                               .snippet = std::move(snippet),
                               .date = date,
                               .path = "/journal?date=" + date};
    });

// The parameters follow kMaintenanceSql, where status comes before category, although the subtitle
// shows category first. Apart from the id they are all strings, so swapping two columns in the SQL
// would still compile and merely show the wrong text.
const auto maintenance_hit = hit_of<std::int64_t, std::string, std::string, std::string, std::string, std::string>(
    [](std::int64_t id, std::string title, const std::string& status, const std::string& category,
       const std::string& location, std::string snippet) {
        std::string subtitle = "Maintenance \u00b7 " + category + " \u00b7 " + status;
        // The separator is added together with the location, so a task without one reads
        // "Maintenance · Fences · open" with no dangling dot at the end.
        if (!location.empty()) subtitle += " \u00b7 " + location;
        return GlobalSearchHit{.entity_type = "maintenance",
                               .id = id,
                               .title = std::move(title),
                               .subtitle = std::move(subtitle),
                               .snippet = std::move(snippet),
                               .date = std::nullopt,
                               .path = "/maintenance"};
    });

// There is no full-text index behind this kind, so the snippet is the full notes text rather than
// an excerpt around the match, and it may not contain the searched words when the name or location
// matched.
const auto pantry_hit = hit_of<std::int64_t, std::string, std::string, std::string, std::string>(
    [](std::int64_t id, std::string name, const std::string& category, const std::string& location, std::string notes) {
        std::string subtitle = "Pantry \u00b7 " + category;
        if (!location.empty()) subtitle += " \u00b7 " + location;
        return GlobalSearchHit{.entity_type = "pantry",
                               .id = id,
                               .title = std::move(name),
                               .subtitle = std::move(subtitle),
                               .snippet = unless_empty(std::move(notes)),
                               .date = std::nullopt,
                               .path = "/pantry"};
    });

// An exchange has no title column in its query, so the title is made from the counterparty and the
// subtitle from both sides of the trade. The date is used once here and can be moved.
const auto barter_hit = hit_of<std::int64_t, std::string, std::string, std::string, std::string, std::string>(
    [](std::int64_t id, std::string date, const std::string& counterparty, const std::string& given,
       const std::string& received, std::string notes) {
        return GlobalSearchHit{.entity_type = "barter",
                               .id = id,
                               .title = "Exchange with " + counterparty,
                               .subtitle = "Given: " + given + " \u00b7 Received: " + received,
                               .snippet = unless_empty(std::move(notes)),
                               .date = std::move(date),
                               .path = "/barter"};
    });

const auto crop_hit = hit_of<std::int64_t, std::string, std::string, std::string>(
    [](std::int64_t id, std::string name, const std::string& variety, std::string notes) {
        // With name "Tomato" and variety "Roma" the title is "Tomato — Roma"; with no variety it
        // is "Tomato" alone. Only one branch of the conditional runs, so the name is never read
        // after being moved.
        return GlobalSearchHit{.entity_type = "crop",
                               .id = id,
                               .title = variety.empty() ? std::move(name) : name + " \u2014 " + variety,
                               .subtitle = "Crop catalog",
                               .snippet = unless_empty(std::move(notes)),
                               .date = std::nullopt,
                               .path = "/garden"};
    });

// The index's rowid equals the entry's id, which is what the join relies on to fetch the date. ?1
// is the match expression and ?2 the limit; ordering by rank comes before the cut, so the limit
// keeps the best matches.
const std::string kJournalSql = "SELECT j.id, j.entry_date, " +
                                fts::snippet_sql("journal_entries_fts", 0, kSnippetTokens) +
                                " FROM journal_entries_fts f JOIN journal_entries j ON j.id = f.rowid "
                                "WHERE journal_entries_fts MATCH ?1 AND " +
                                fts::rank_sql("f") + " ORDER BY rank LIMIT ?2";
const std::string kMaintenanceSql = "SELECT t.id, t.title, t.status, t.category, t.location, " +
                                    fts::snippet_sql("maintenance_tasks_fts", 1, kSnippetTokens) +
                                    " FROM maintenance_tasks_fts f JOIN maintenance_tasks t ON t.id = f.rowid "
                                    "WHERE maintenance_tasks_fts MATCH ?1 AND " +
                                    fts::rank_sql("f") + " ORDER BY rank LIMIT ?2";
// casefold on the column side: the pattern is folded the same way (text::fold_case).
constexpr std::string_view kPantrySql =
    "SELECT id, name, category, location, notes FROM pantry_items "
    "WHERE casefold(name) LIKE ?1 OR casefold(location) LIKE ?1 OR casefold(notes) LIKE ?1 "
    "ORDER BY date_added DESC LIMIT ?2";
// ?1 is bound once and tested against four columns joined by OR, so an exchange that matches in
// several of them is still one hit. Newest come first, and a limit therefore drops the oldest.
constexpr std::string_view kBarterSql =
    "SELECT id, date, counterparty, given_item, received_item, notes FROM barter_exchanges "
    "WHERE casefold(counterparty) LIKE ?1 OR casefold(given_item) LIKE ?1 "
    "OR casefold(received_item) LIKE ?1 OR casefold(notes) LIKE ?1 "
    "ORDER BY date DESC LIMIT ?2";
// Crops are ordered by name, so here the limit keeps the first names in that order, not the most
// recent rows.
constexpr std::string_view kCropSql =
    "SELECT id, name, variety, notes FROM crops "
    "WHERE casefold(name) LIKE ?1 OR casefold(variety) LIKE ?1 OR casefold(notes) LIKE ?1 "
    "ORDER BY name LIMIT ?2";

// The substring kinds' LIKE pattern: "%", the query folded, "%". It holds the words the full-text
// kinds keep, so that a pasted page of text searches the same words in every kind, and no more of
// them than SQLite takes: a longer pattern fails with SQLite's "LIKE or GLOB pattern too complex".
std::string substring_pattern(const db::Connection& conn, std::string_view trimmed) {
    // Folding comes before the length check because it can change the number of bytes, and the
    // bytes of the final pattern are what SQLite limits.
    std::string folded = text::fold_case(fts::first_search_words(trimmed));
    // Passing -1 reads the connection's limit without changing it. Two bytes are kept for the "%"
    // signs, so a limit of 50000 leaves room for 49998. The max with 0 stops a tiny limit from
    // going negative and turning into a huge unsigned size.
    const auto room =
        static_cast<std::size_t>(std::max(sqlite3_limit(conn.raw(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1) - 2, 0));
    if (folded.size() > room) {
        // Whole characters only: the text is longer than the room, so the walk ends inside it.
        std::size_t whole = 0;
        // With room for 5 bytes and a text starting "abcdé", the walk reaches 4 after the "d"; the
        // two-byte "é" would end at 6, so 4 bytes are kept. Cutting at 5 would leave half a
        // character.
        for (std::size_t next; (next = whole + text::utf8_step(folded, whole).length) <= room;) whole = next;
        folded.resize(whole);
    }
    return "%" + folded + "%";
}

// Moves one kind's hits to the end of the list; an error ends the whole search.
Result<void> append(Result<std::vector<GlobalSearchHit>> rows, std::vector<GlobalSearchHit>& hits) {
    if (!rows) return forward_error(rows);
    // `rows` belongs to this function, so its strings can be moved out instead of copied.
    hits.insert(hits.end(), std::make_move_iterator(rows->begin()), std::make_move_iterator(rows->end()));
    return {};
}

}  // namespace

Result<models::GlobalSearchResults> global_search_impl(const db::Connection& conn, const std::string& query,
                                                       std::int64_t limit) {
    // The query is returned as it was typed, with its outer white space; only the searching uses
    // the trimmed text.
    models::GlobalSearchResults results{.query = query, .hits = {}};
    const auto trimmed = text::trim_white_space(query);
    // A blank query is a success with no hits. Without this return the LIKE pattern would be "%%",
    // which matches any text.
    if (trimmed.empty()) return results;

    // The kinds run one after another; the first failure ends the search, with no partial list.
    Result<void> found = append(fts::match_rows(conn, kJournalSql, journal_hit, trimmed, limit), results.hits);
    if (found) found = append(fts::match_rows(conn, kMaintenanceSql, maintenance_hit, trimmed, limit), results.hits);
    // The query's own "%" and "_" stay LIKE wildcards.
    const std::string pattern = substring_pattern(conn, trimmed);
    // From here on the same pattern is bound for three kinds, and each `if (found)` skips its
    // query once an earlier one has failed.
    if (found) found = append(db::query(conn, kPantrySql, pantry_hit, pattern, limit), results.hits);
    if (found) found = append(db::query(conn, kBarterSql, barter_hit, pattern, limit), results.hits);
    if (found) found = append(db::query(conn, kCropSql, crop_hit, pattern, limit), results.hits);
    if (!found) return forward_error(found);
    return results;
}

// Only an absent limit is replaced by the default; a 0 or a negative number from the caller is
// passed on as it stands.
Result<models::GlobalSearchResults> global_search(db::Db& db, const GlobalSearchArgs& args) {
    return db.with_conn([&](db::Connection& conn) {
        return global_search_impl(conn, args.query, args.per_kind_limit.value_or(kDefaultPerKindLimit));
    });
}

void register_commands(ipc::CommandTable& table) { table.add("global_search", &global_search); }

}  // namespace fennmoor::commands::search
