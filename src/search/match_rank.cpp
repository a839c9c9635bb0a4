/*
 * Scores one matching row per call with the BM25 formula. The figures that depend on the whole
 * table are worked out at the query's first row and kept as FTS5 auxiliary data, so later rows
 * read only their own size and matches. An FTS5 call that fails ends the scoring, and its code
 * becomes the SQL function's error.
 */
#include "search/match_rank.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/fts5_api.hpp"

namespace fennmoor::search {
namespace {

// bm25()'s constants.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

// What bm25() works out once per query: each phrase's inverse document frequency and the mean
// row size in tokens.
struct QueryData {
    std::vector<double> idf;
    double mean_tokens = 0;
};

// FTS5 calls this once for each row that holds the phrase, however often it occurs there, so the
// total counts rows, not matches.
int count_row(const Fts5ExtensionApi*, Fts5Context*, void* count) {
    ++*static_cast<std::int64_t*>(count);
    return SQLITE_OK;
}

int query_data(const Fts5ExtensionApi* api, Fts5Context* fts, QueryData*& out) {
    out = static_cast<QueryData*>(api->xGetAuxdata(fts, 0));
    if (out) return SQLITE_OK;
    auto data = std::make_unique<QueryData>();
    sqlite3_int64 rows = 0;
    sqlite3_int64 tokens = 0;
    if (int rc = api->xRowCount(fts, &rows); rc != SQLITE_OK) return rc;
    if (int rc = api->xColumnTotalSize(fts, -1, &tokens); rc != SQLITE_OK) return rc;
    data->mean_tokens = static_cast<double>(tokens) / static_cast<double>(rows);
    const int phrases = api->xPhraseCount(fts);
    for (int p = 0; p < phrases; ++p) {
        std::int64_t hits = 0;
        if (int rc = api->xQueryPhrase(fts, p, &hits, &count_row); rc != SQLITE_OK) return rc;
        const double idf =
            std::log((static_cast<double>(rows) - static_cast<double>(hits) + 0.5) / (static_cast<double>(hits) + 0.5));
        // A phrase in more than half the rows has a negative logarithm: 60 of 100 rows give
        // log(40.5 / 60.5), about -0.4. The small positive floor keeps such a match from counting
        // against its row.
        data->idf.push_back(idf <= 0.0 ? 1e-6 : idf);
    }
    out = data.get();
    if (int rc = api->xSetAuxdata(fts, data.get(), [](void* p) { delete static_cast<QueryData*>(p); });
        rc != SQLITE_OK) {
        out = nullptr;
        return rc;
    }
    (void)data.release();
    return SQLITE_OK;
}

int rank(const Fts5ExtensionApi* api, Fts5Context* fts, double& score) {
    QueryData* data = nullptr;
    if (int rc = query_data(api, fts, data); rc != SQLITE_OK) return rc;
    int row_tokens = 0;
    if (int rc = api->xColumnSize(fts, -1, &row_tokens); rc != SQLITE_OK) return rc;
    const double size = static_cast<double>(row_tokens);
    score = 0.0;
    for (std::size_t p = 0; p < data->idf.size(); ++p) {
        // bm25() adds 1.0 per match, so the sum is the count, exactly.
        double frequency = 0.0;
        Fts5PhraseIter iter;
        int column = 0;
        int offset = 0;
        if (int rc = api->xPhraseFirst(fts, static_cast<int>(p), &iter, &column, &offset); rc != SQLITE_OK) return rc;
        // The column is negative once the phrase has no more matches, at once when the row lacks
        // it.
        for (; column >= 0; api->xPhraseNext(fts, &iter, &column, &offset)) frequency += 1.0;
        // One match in a row of mean size gives 2.2 / (1 + 1.2) = 1, so the phrase adds exactly
        // its idf; at twice the mean size it adds 2.2 / 3.1, about 0.71 of it.
        score +=
            data->idf[p] * ((frequency * (kK1 + 1.0)) / (frequency + kK1 * (1 - kB + kB * size / data->mean_tokens)));
    }
    // ORDER BY rank sorts ascending, so the best row needs the lowest score.
    score = -1.0 * score;
    return SQLITE_OK;
}

void match_rank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int, sqlite3_value**) {
    double score = 0.0;
    if (const int rc = rank(api, fts, score); rc != SQLITE_OK) return sqlite3_result_error_code(context, rc);
    sqlite3_result_double(context, score);
}

}  // namespace

Result<void> register_match_rank(const db::Connection& conn) {
    auto fts5 = fts5_api_of(conn);
    if (!fts5) return forward_error(fts5);
    const int rc = (*fts5)->xCreateFunction(*fts5, kMatchRankFunction, nullptr, &match_rank, nullptr);
    if (rc != SQLITE_OK) return std::unexpected(db::sqlite_error(conn.raw(), rc));
    return {};
}

}  // namespace fennmoor::search
