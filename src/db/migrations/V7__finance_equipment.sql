-- Phase 6 (Finance & Equipment): transactions, goals, tractor, barter.
CREATE TABLE financial_transactions (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    date           TEXT NOT NULL,               -- YYYY-MM-DD
    amount         REAL NOT NULL DEFAULT 0,     -- USD, always stored positive
    category       TEXT NOT NULL,               -- 'supplies', 'equipment', 'maintenance', 'food', 'utilities', 'taxes', 'insurance', 'other', 'income'
    description    TEXT NOT NULL DEFAULT '',
    payment_method TEXT NOT NULL DEFAULT '',
    direction      TEXT NOT NULL DEFAULT 'out', -- 'in' | 'out'
    notes          TEXT NOT NULL DEFAULT '',
    created_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_transactions_date ON financial_transactions(date);
CREATE INDEX idx_transactions_category ON financial_transactions(category);

CREATE TABLE financial_goals (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    name            TEXT NOT NULL,
    category        TEXT NOT NULL,              -- one of the transaction categories
    target_amount   REAL NOT NULL DEFAULT 0,
    target_date     TEXT,                       -- YYYY-MM-DD
    progress_amount REAL NOT NULL DEFAULT 0,
    kind            TEXT NOT NULL DEFAULT 'savings',  -- 'savings' | 'spend-cap'
    notes           TEXT NOT NULL DEFAULT '',
    created_at      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE TABLE tractor_sessions (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    date            TEXT NOT NULL,              -- YYYY-MM-DD
    hours_start     REAL NOT NULL DEFAULT 0,
    hours_end       REAL NOT NULL DEFAULT 0,
    activity        TEXT NOT NULL DEFAULT '',
    fuel_added_gal  REAL NOT NULL DEFAULT 0,
    implements_used TEXT NOT NULL DEFAULT '',
    notes           TEXT NOT NULL DEFAULT '',
    created_at      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_tractor_sessions_date ON tractor_sessions(date);

CREATE TABLE tractor_service (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    date             TEXT NOT NULL,             -- YYYY-MM-DD
    hours_at_service REAL NOT NULL DEFAULT 0,
    service_type     TEXT NOT NULL,             -- e.g. 'oil-change', '250-hr', '500-hr', '1000-hr', 'custom'
    parts            TEXT NOT NULL DEFAULT '',
    cost             REAL NOT NULL DEFAULT 0,
    notes            TEXT NOT NULL DEFAULT '',
    created_at       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_tractor_service_hours ON tractor_service(hours_at_service);

CREATE TABLE barter_exchanges (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    date           TEXT NOT NULL,               -- YYYY-MM-DD
    counterparty   TEXT NOT NULL,
    given_item     TEXT NOT NULL DEFAULT '',
    given_quantity TEXT NOT NULL DEFAULT '',    -- free text
    received_item  TEXT NOT NULL DEFAULT '',
    received_value TEXT NOT NULL DEFAULT '',    -- free text
    notes          TEXT NOT NULL DEFAULT '',
    created_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_barter_date ON barter_exchanges(date);
