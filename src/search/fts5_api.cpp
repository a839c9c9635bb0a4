#include "search/fts5_api.hpp"

#include "db/statement.hpp"

namespace fennmoor::search {

Result<fts5_api*> fts5_api_of(const db::Connection& conn) {
    // FTS5 hands out its API only through a pointer bound to this statement.
    auto stmt = db::Statement::prepare(conn.raw(), "SELECT fts5(?1)");
    if (!stmt) return forward_error(stmt);
    fts5_api* fts5 = nullptr;
    if (int rc = sqlite3_bind_pointer(stmt->raw(), 1, static_cast<void*>(&fts5), "fts5_api_ptr", nullptr);
        rc != SQLITE_OK)
        return std::unexpected(db::sqlite_error(conn.raw(), rc));
    if (auto stepped = stmt->step(); !stepped) return forward_error(stepped);
    if (!fts5) return std::unexpected(AppError::database("FTS5 is not available"));
    return fts5;
}

}  // namespace fennmoor::search
