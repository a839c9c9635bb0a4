#pragma once
// The global search's statements as its command runs them (search_maintenance_tasks runs its task
// statement too), written out here so that a raw figure owes nothing to the commands' code. ?1 is
// the match text or the LIKE pattern, ?2 the limit.
namespace fennmoor::bench {

// The two full-text kinds, with their marked excerpt.
inline constexpr const char* kGlobalJournalSql =
    "SELECT j.id, j.entry_date, marked_excerpt(journal_entries_fts, 0, '<<', '>>', ' \u2026 ', 10) "
    "FROM journal_entries_fts f JOIN journal_entries j ON j.id = f.rowid "
    "WHERE journal_entries_fts MATCH ?1 ORDER BY rank LIMIT ?2";
inline constexpr const char* kGlobalTaskSql =
    "SELECT t.id, t.title, t.status, t.category, t.location, "
    "marked_excerpt(maintenance_tasks_fts, 1, '<<', '>>', ' \u2026 ', 10) "
    "FROM maintenance_tasks_fts f JOIN maintenance_tasks t ON t.id = f.rowid "
    "WHERE maintenance_tasks_fts MATCH ?1 ORDER BY rank LIMIT ?2";
inline constexpr const char* kGlobalFullTextSql[] = {kGlobalJournalSql, kGlobalTaskSql};

// The same two without their excerpt column: what a command costs beyond them is, nearly all of
// it, the excerpt.
inline constexpr const char* kGlobalJournalBareSql =
    "SELECT j.id, j.entry_date FROM journal_entries_fts f JOIN journal_entries j ON j.id = f.rowid "
    "WHERE journal_entries_fts MATCH ?1 ORDER BY rank LIMIT ?2";
inline constexpr const char* kGlobalTaskBareSql =
    "SELECT t.id, t.title, t.status, t.category, t.location FROM maintenance_tasks_fts f "
    "JOIN maintenance_tasks t ON t.id = f.rowid WHERE maintenance_tasks_fts MATCH ?1 ORDER BY rank LIMIT ?2";

// The three substring kinds.
inline constexpr const char* kGlobalSubstringSql[] = {
    "SELECT id, name, category, location, notes FROM pantry_items "
    "WHERE casefold(name) LIKE ?1 OR casefold(location) LIKE ?1 OR casefold(notes) LIKE ?1 "
    "ORDER BY date_added DESC LIMIT ?2",
    "SELECT id, date, counterparty, given_item, received_item, notes FROM barter_exchanges "
    "WHERE casefold(counterparty) LIKE ?1 OR casefold(given_item) LIKE ?1 "
    "OR casefold(received_item) LIKE ?1 OR casefold(notes) LIKE ?1 ORDER BY date DESC LIMIT ?2",
    "SELECT id, name, variety, notes FROM crops "
    "WHERE casefold(name) LIKE ?1 OR casefold(variety) LIKE ?1 OR casefold(notes) LIKE ?1 ORDER BY name LIMIT ?2",
};

}  // namespace fennmoor::bench
