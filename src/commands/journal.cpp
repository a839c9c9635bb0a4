/*
 * Stores journal entries under their date and reads them back by date, by range, as calendar marks
 * or by text search. The command handlers only take a connection from Db and pass their arguments
 * to the matching _impl function, which holds the checks and the SQL. Dates pass check_date before
 * a statement uses them, and a failed check returns before the database is touched. Tags go
 * through the kTagText codec on both the write and the reads of entries and hits.
 */
#include "commands/journal.hpp"

#include "clock.hpp"
#include "dates.hpp"
#include "db/query.hpp"
#include "search/match_rows.hpp"

namespace fennmoor::commands::journal {
namespace {

// Only validates: statements use the text as received, so the key is exactly what the page sent.
Result<void> check_date(const std::string& value) {
    // The parsed date is dropped; only whether parsing worked counts.
    if (dates::parse_iso_date(value)) return {};
    return std::unexpected(AppError::other("invalid date '" + shown_value(value) + "' (expected YYYY-MM-DD)"));
}

// Entries and hits keep their tags as one text.
constexpr auto kEntryRows = db::with_codecs<models::JournalEntry>(models::journal::kTagText);
constexpr auto kHitRows = db::with_codecs<models::JournalSearchHit>(models::journal::kTagText);

}  // namespace

// Writes the entry, then reads it back by its date, so the caller gets the row as stored. It fails
// if the date is invalid, the write fails or the row can't be found again.
Result<models::JournalEntry> upsert_impl(db::Connection& conn, const models::JournalEntryUpsert& payload) {
    if (auto r = check_date(payload.entry_date); !r) return forward_error(r);
    const auto now = clock::now_iso();
    // The write must use the same tag codec as kEntryRows, or the read-back below could not make
    // out the stored tags.
    auto written = db::upsert_row(conn, payload, now, models::journal::kTagText);
    if (!written) return forward_error(written);

    // Holds three outcomes: an error, no entry for the date, or the entry. After a write the
    // second is an error too, though get_by_date_impl itself treats it as a normal answer.
    auto stored = get_by_date_impl(conn, payload.entry_date);
    if (!stored) return forward_error(stored);
    if (!*stored) return std::unexpected(AppError::other("failed to load entry after upsert"));
    return std::move(**stored);
}

Result<std::optional<models::JournalEntry>> get_by_date_impl(db::Connection& conn, const std::string& date) {
    if (auto r = check_date(date); !r) return forward_error(r);
    static const std::string sql = db::select_sql<models::JournalEntry>() + " WHERE entry_date = ?1";
    // A date without an entry gives an empty optional, not an error.
    return db::query_optional(conn, sql, kEntryRows, date);
}

Result<ipc::Encoded<std::vector<models::JournalEntry>>> list_in_range_impl(db::Connection& conn,
                                                                           const std::string& start,
                                                                           const std::string& end) {
    if (auto r = check_date(start); !r) return forward_error(r);
    if (auto r = check_date(end); !r) return forward_error(r);
    // Both ends are inclusive, and YYYY-MM-DD texts sort in date order, so comparing text is
    // enough. A start after the end matches nothing and gives an empty list.
    static const std::string sql = db::select_sql<models::JournalEntry>() +
                                   " WHERE entry_date >= ?1 AND entry_date <= ?2 ORDER BY entry_date DESC";
    return db::query_json(conn, sql, kEntryRows, start, end);
}

// One row for each entry in the range, oldest first; days without an entry have no row. The tag
// count is the number of commas plus one: for "a,b,c" the length is 5, without commas 3, so 5 - 3
// + 1 = 3. Empty tags need their own case, since the sum would give 1 for them.
Result<std::vector<models::JournalDayIndicator>> day_indicators_impl(db::Connection& conn, const std::string& start,
                                                                     const std::string& end) {
    if (auto r = check_date(start); !r) return forward_error(r);
    if (auto r = check_date(end); !r) return forward_error(r);
    // Only U+0020 counts as blank for has_text: a text of line breaks is something written. The
    // attachments are counted per entry through the entity index, so a month's calendar reads its
    // own entries' rows and not every journal attachment.
    return db::query(
        conn,
        "SELECT e.entry_date, length(trim(e.text, ' ')) > 0, "
        "CASE WHEN e.tags = '' THEN 0 ELSE length(e.tags) - length(replace(e.tags, ',', '')) + 1 END, "
        "(SELECT count(*) FROM attachments a WHERE a.entity_type = 'journal_entry' AND a.entity_id = e.id) "
        "FROM journal_entries e "
        "WHERE e.entry_date >= ?1 AND e.entry_date <= ?2 ORDER BY e.entry_date ASC",
        db::row_of<models::JournalDayIndicator>, start, end);
}

Result<std::vector<models::JournalSearchHit>> search_impl(db::Connection& conn, const std::string& query,
                                                          std::int64_t limit) {
    // The index's rowid is the entry's id, so the join finds the date and tags of each hit. The
    // query text and the limit are bound as parameters, while the snippet and rank parts are built
    // into the statement.
    static const std::string sql =
        "SELECT e.id, e.entry_date, " + search::snippet_sql("journal_entries_fts", 0, 12) +
        ", e.tags FROM journal_entries_fts JOIN journal_entries e ON e.id = journal_entries_fts.rowid "
        "WHERE journal_entries_fts MATCH ?1 AND " +
        search::rank_sql("journal_entries_fts") + " ORDER BY rank LIMIT ?2";
    return search::match_rows(conn, sql, kHitRows, query, limit);
}

Result<models::JournalEntry> upsert_journal_entry(db::Db& db,
                                                  const ipc::PayloadArgs<models::JournalEntryUpsert>& args) {
    return db.with_conn([&](db::Connection& conn) { return upsert_impl(conn, args.payload); });
}

Result<std::optional<models::JournalEntry>> get_journal_entry_by_date(db::Db& db,
                                                                      const GetJournalEntryByDateArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return get_by_date_impl(conn, args.date); });
}

Result<ipc::Encoded<std::vector<models::JournalEntry>>> list_journal_entries_in_range(
    db::Db& db, const ListJournalEntriesInRangeArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return list_in_range_impl(conn, args.start, args.end); });
}

Result<std::vector<models::JournalDayIndicator>> list_journal_day_indicators(db::Db& db,
                                                                             const ListJournalDayIndicatorsArgs& args) {
    return db.with_conn([&](db::Connection& conn) { return day_indicators_impl(conn, args.start, args.end); });
}

// Deletes by id, though entries are otherwise looked up by date.
Result<void> delete_journal_entry(db::Db& db, const ipc::IdArgs& args) {
    return db::delete_by_id<models::JournalEntry>(db, args.id);
}

Result<std::vector<models::JournalSearchHit>> search_journal(db::Db& db, const SearchJournalArgs& args) {
    return db.with_conn([&](db::Connection& conn) {
        // Only an absent limit takes the default; one that is sent is passed on as it is.
        return search_impl(conn, args.query, args.limit.value_or(search::kDefaultSearchLimit));
    });
}

void register_commands(ipc::CommandTable& table) {
    // These texts are the names callers use, so they must stay the same even if a handler is
    // renamed.
    table.add("upsert_journal_entry", &upsert_journal_entry);
    table.add("get_journal_entry_by_date", &get_journal_entry_by_date);
    table.add("list_journal_entries_in_range", &list_journal_entries_in_range);
    table.add("list_journal_day_indicators", &list_journal_day_indicators);
    table.add("delete_journal_entry", &delete_journal_entry);
    table.add("search_journal", &search_journal);
}

}  // namespace fennmoor::commands::journal
