#include "commands/journal.hpp"

#include "clock.hpp"
#include "dates.hpp"
#include "search/fts_match_query.hpp"

namespace fennmoor::commands::journal {
namespace {

constexpr std::int64_t kDefaultSearchLimit = 25;

constexpr const char* kEntryColumns = "SELECT id, entry_date, text, tags, created_at, updated_at FROM journal_entries ";

// Only validates: statements use the text as received, so the key is exactly what the page sent.
Result<void> check_date(const std::string& value) {
    if (dates::parse_iso_date(value)) return {};
    return std::unexpected(AppError::other("invalid date '" + value + "' (expected YYYY-MM-DD)"));
}

template <class Record, class Map>
Result<std::vector<Record>> collect(db::Statement& stmt, Map&& map) {
    std::vector<Record> out;
    for (;;) {
        auto row = stmt.step();
        if (!row) return std::unexpected(row.error());
        if (!*row) return out;
        auto record = map(stmt);
        if (!record) return std::unexpected(record.error());
        out.push_back(std::move(*record));
    }
}

Result<models::JournalDayIndicator> row_to_indicator(const db::Statement& row) {
    auto date = row.get_text(0);
    if (!date) return std::unexpected(date.error());
    auto has_text = row.get_bool(1);
    if (!has_text) return std::unexpected(has_text.error());
    auto tag_count = row.get_int(2);
    if (!tag_count) return std::unexpected(tag_count.error());
    auto attachment_count = row.get_int(3);
    if (!attachment_count) return std::unexpected(attachment_count.error());
    return models::JournalDayIndicator{std::move(*date), *has_text, *tag_count, *attachment_count};
}

Result<models::JournalSearchHit> row_to_hit(const db::Statement& row) {
    auto id = row.get_int(0);
    if (!id) return std::unexpected(id.error());
    auto date = row.get_text(1);
    if (!date) return std::unexpected(date.error());
    auto snippet = row.get_text(2);
    if (!snippet) return std::unexpected(snippet.error());
    auto tags = row.get_text(3);
    if (!tags) return std::unexpected(tags.error());
    return models::JournalSearchHit{*id, std::move(*date), std::move(*snippet), models::journal::split_tags(*tags)};
}

}  // namespace

Result<models::JournalEntry> row_to_entry(const db::Statement& row) {
    auto id = row.get_int(0);
    if (!id) return std::unexpected(id.error());
    auto date = row.get_text(1);
    if (!date) return std::unexpected(date.error());
    auto text = row.get_text(2);
    if (!text) return std::unexpected(text.error());
    auto tags = row.get_text(3);
    if (!tags) return std::unexpected(tags.error());
    auto created = row.get_text(4);
    if (!created) return std::unexpected(created.error());
    auto updated = row.get_text(5);
    if (!updated) return std::unexpected(updated.error());
    return models::JournalEntry{*id, std::move(*date), std::move(*text), models::journal::split_tags(*tags),
                                std::move(*created), std::move(*updated)};
}

Result<models::JournalEntry> upsert_impl(db::Connection& conn, const models::JournalEntryUpsert& payload) {
    if (auto r = check_date(payload.entry_date); !r) return std::unexpected(r.error());
    const auto tags = models::journal::normalize_tags(payload.tags);
    const auto now = clock::now_iso();
    auto stmt = conn.prepare(
        "INSERT INTO journal_entries (entry_date, text, tags, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4) "
        "ON CONFLICT(entry_date) DO UPDATE SET text = excluded.text, tags = excluded.tags, "
        "updated_at = excluded.updated_at");
    if (!stmt) return std::unexpected(stmt.error());
    if (auto r = stmt->bind_all(payload.entry_date, payload.text, tags, now); !r) return std::unexpected(r.error());
    if (auto r = stmt->run(); !r) return std::unexpected(r.error());

    auto stored = get_by_date_impl(conn, payload.entry_date);
    if (!stored) return std::unexpected(stored.error());
    if (!*stored) return std::unexpected(AppError::other("failed to load entry after upsert"));
    return std::move(**stored);
}

Result<std::optional<models::JournalEntry>> get_by_date_impl(db::Connection& conn, const std::string& date) {
    if (auto r = check_date(date); !r) return std::unexpected(r.error());
    auto stmt = conn.prepare(std::string(kEntryColumns) + "WHERE entry_date = ?1");
    if (!stmt) return std::unexpected(stmt.error());
    if (auto r = stmt->bind_all(date); !r) return std::unexpected(r.error());
    auto row = stmt->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::nullopt;
    auto entry = row_to_entry(*stmt);
    if (!entry) return std::unexpected(entry.error());
    return std::move(*entry);
}

Result<std::vector<models::JournalEntry>> list_in_range_impl(db::Connection& conn, const std::string& start,
                                                             const std::string& end) {
    if (auto r = check_date(start); !r) return std::unexpected(r.error());
    if (auto r = check_date(end); !r) return std::unexpected(r.error());
    auto stmt = conn.prepare(std::string(kEntryColumns) +
                             "WHERE entry_date >= ?1 AND entry_date <= ?2 ORDER BY entry_date DESC");
    if (!stmt) return std::unexpected(stmt.error());
    if (auto r = stmt->bind_all(start, end); !r) return std::unexpected(r.error());
    return collect<models::JournalEntry>(*stmt, row_to_entry);
}

Result<std::vector<models::JournalDayIndicator>> day_indicators_impl(db::Connection& conn, const std::string& start,
                                                                     const std::string& end) {
    if (auto r = check_date(start); !r) return std::unexpected(r.error());
    if (auto r = check_date(end); !r) return std::unexpected(r.error());
    // Only U+0020 counts as blank for has_text: a text of line breaks is something written.
    auto stmt = conn.prepare(
        "SELECT e.entry_date, length(trim(e.text, ' ')) > 0, "
        "CASE WHEN e.tags = '' THEN 0 ELSE length(e.tags) - length(replace(e.tags, ',', '')) + 1 END, "
        "coalesce(a.n, 0) "
        "FROM journal_entries e "
        "LEFT JOIN (SELECT entity_id, count(*) AS n FROM attachments WHERE entity_type = 'journal_entry' "
        "GROUP BY entity_id) a ON a.entity_id = e.id "
        "WHERE e.entry_date >= ?1 AND e.entry_date <= ?2 ORDER BY e.entry_date ASC");
    if (!stmt) return std::unexpected(stmt.error());
    if (auto r = stmt->bind_all(start, end); !r) return std::unexpected(r.error());
    return collect<models::JournalDayIndicator>(*stmt, row_to_indicator);
}

Result<std::vector<models::JournalSearchHit>> search_impl(db::Connection& conn, const std::string& query,
                                                          std::int64_t limit) {
    const auto match = search::fts_match_query(query);
    if (match.outcome != search::FtsMatchQuery::Outcome::Expression) return std::vector<models::JournalSearchHit>{};
    auto stmt = conn.prepare(
        "SELECT e.id, e.entry_date, snippet(journal_entries_fts, 0, '<<', '>>', ' \u2026 ', 12), e.tags "
        "FROM journal_entries_fts JOIN journal_entries e ON e.id = journal_entries_fts.rowid "
        "WHERE journal_entries_fts MATCH ?1 ORDER BY rank LIMIT ?2");
    if (!stmt) return std::unexpected(stmt.error());
    if (auto r = stmt->bind_all(match.expression, limit); !r) return std::unexpected(r.error());
    return collect<models::JournalSearchHit>(*stmt, row_to_hit);
}

Result<models::JournalEntry> upsert_journal_entry(db::Db& db, models::JournalEntryUpsert payload) {
    return db.with_conn([&](db::Connection& conn) { return upsert_impl(conn, payload); });
}

Result<std::optional<models::JournalEntry>> get_journal_entry_by_date(db::Db& db, std::string date) {
    return db.with_conn([&](db::Connection& conn) { return get_by_date_impl(conn, date); });
}

Result<std::vector<models::JournalEntry>> list_journal_entries_in_range(db::Db& db, std::string start,
                                                                        std::string end) {
    return db.with_conn([&](db::Connection& conn) { return list_in_range_impl(conn, start, end); });
}

Result<std::vector<models::JournalDayIndicator>> list_journal_day_indicators(db::Db& db, std::string start,
                                                                              std::string end) {
    return db.with_conn([&](db::Connection& conn) { return day_indicators_impl(conn, start, end); });
}

Result<void> delete_journal_entry(db::Db& db, std::int64_t id) {
    return db.with_conn([&](db::Connection& conn) -> Result<void> {
        auto stmt = conn.prepare("DELETE FROM journal_entries WHERE id = ?1");
        if (!stmt) return std::unexpected(stmt.error());
        if (auto r = stmt->bind_all(id); !r) return std::unexpected(r.error());
        return stmt->run();
    });
}

Result<std::vector<models::JournalSearchHit>> search_journal(db::Db& db, std::string query,
                                                              std::optional<std::int64_t> limit) {
    return db.with_conn(
        [&](db::Connection& conn) { return search_impl(conn, query, limit.value_or(kDefaultSearchLimit)); });
}

void register_commands(ipc::CommandTable& table) {
    table.add("upsert_journal_entry", &upsert_journal_entry, {"payload"});
    table.add("get_journal_entry_by_date", &get_journal_entry_by_date, {"date"});
    table.add("list_journal_entries_in_range", &list_journal_entries_in_range, {"start", "end"});
    table.add("list_journal_day_indicators", &list_journal_day_indicators, {"start", "end"});
    table.add("delete_journal_entry", &delete_journal_entry, {"id"});
    table.add("search_journal", &search_journal, {"query", "limit"});
}

}  // namespace fennmoor::commands::journal
