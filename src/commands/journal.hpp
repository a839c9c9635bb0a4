/*
 * Declares the journal's commands, their arguments, and the _impl functions that do the work on a
 * connection the caller already holds. A command takes a Db and unpacks its arguments; the _impl
 * form lets other code do the same work without going through Db.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/handle.hpp"
#include "ipc/dispatch.hpp"
#include "models/journal.hpp"

namespace fennmoor::commands::journal {

Result<models::JournalEntry> upsert_journal_entry(db::Db& db, const ipc::PayloadArgs<models::JournalEntryUpsert>& args);
FENNMOOR_ARGS(GetJournalEntryByDateArgs, (std::string, date));
// None when the date has no entry; an invalid date is an error.
Result<std::optional<models::JournalEntry>> get_journal_entry_by_date(db::Db& db,
                                                                      const GetJournalEntryByDateArgs& args);
FENNMOOR_ARGS(ListJournalEntriesInRangeArgs, (std::string, start), (std::string, end));
Result<ipc::Encoded<std::vector<models::JournalEntry>>> list_journal_entries_in_range(
    db::Db& db, const ListJournalEntriesInRangeArgs& args);
FENNMOOR_ARGS(ListJournalDayIndicatorsArgs, (std::string, start), (std::string, end));
Result<std::vector<models::JournalDayIndicator>> list_journal_day_indicators(db::Db& db,
                                                                             const ListJournalDayIndicatorsArgs& args);
Result<void> delete_journal_entry(db::Db& db, const ipc::IdArgs& args);
// Without a limit, the search module's default applies.
FENNMOOR_ARGS(SearchJournalArgs, (std::string, query), (std::optional<std::int64_t>, limit));
Result<std::vector<models::JournalSearchHit>> search_journal(db::Db& db, const SearchJournalArgs& args);

// Returns the entry as read back after the write, not the payload.
Result<models::JournalEntry> upsert_impl(db::Connection& conn, const models::JournalEntryUpsert& payload);
Result<std::optional<models::JournalEntry>> get_by_date_impl(db::Connection& conn, const std::string& date);
// Both dates are inclusive and must be valid; newest entry first.
Result<ipc::Encoded<std::vector<models::JournalEntry>>> list_in_range_impl(db::Connection& conn,
                                                                           const std::string& start,
                                                                           const std::string& end);
// Takes the same inclusive range but answers oldest first.
Result<std::vector<models::JournalDayIndicator>> day_indicators_impl(db::Connection& conn, const std::string& start,
                                                                     const std::string& end);
// Here the limit must be given; the default is filled in by search_journal.
Result<std::vector<models::JournalSearchHit>> search_impl(db::Connection& conn, const std::string& query,
                                                          std::int64_t limit);

void register_commands(ipc::CommandTable& table);

}  // namespace fennmoor::commands::journal
