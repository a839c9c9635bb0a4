-- Phase 5 (Home Maintenance): tasks, projects, materials, annual recurring.
-- Categories: 'plumbing' | 'painting' | 'carpentry' | 'electrical' | 'hvac' | 'grounds' | 'appliances' | 'seasonal' | 'other'

-- Created first: tasks and materials refer to it.
CREATE TABLE maintenance_projects (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    title              TEXT NOT NULL,
    category           TEXT NOT NULL,
    start_date         TEXT,                    -- YYYY-MM-DD
    completion_date    TEXT,                    -- YYYY-MM-DD, NULL while open
    is_diy             INTEGER NOT NULL DEFAULT 1,
    total_cost         REAL NOT NULL DEFAULT 0,
    hours_spent        REAL NOT NULL DEFAULT 0,
    contractor_name    TEXT NOT NULL DEFAULT '',
    contractor_contact TEXT NOT NULL DEFAULT '',
    notes              TEXT NOT NULL DEFAULT '',
    created_at         TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at         TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE TABLE maintenance_tasks (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    title        TEXT NOT NULL,
    category     TEXT NOT NULL,
    priority     TEXT NOT NULL DEFAULT 'med',   -- 'low' | 'med' | 'high'
    location     TEXT NOT NULL DEFAULT '',
    description  TEXT NOT NULL DEFAULT '',
    status       TEXT NOT NULL DEFAULT 'open',  -- 'open' | 'in-progress' | 'done' | 'deferred'
    opened_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d', 'now')),
    completed_at TEXT,                          -- YYYY-MM-DD
    cost         REAL NOT NULL DEFAULT 0,
    project_id   INTEGER REFERENCES maintenance_projects(id) ON DELETE SET NULL,
    created_at   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_maintenance_tasks_status ON maintenance_tasks(status);
CREATE INDEX idx_maintenance_tasks_project ON maintenance_tasks(project_id);
CREATE INDEX idx_maintenance_tasks_opened ON maintenance_tasks(opened_at);

-- External-content index: the text lives in maintenance_tasks, the triggers keep it in step.
CREATE VIRTUAL TABLE maintenance_tasks_fts USING fts5(
    title,
    description,
    location,
    content='maintenance_tasks',
    content_rowid='id',
    tokenize='porter unicode61'
);

CREATE TRIGGER maintenance_tasks_ai AFTER INSERT ON maintenance_tasks
FOR EACH ROW
BEGIN
    INSERT INTO maintenance_tasks_fts (rowid, title, description, location)
    VALUES (new.id, new.title, new.description, new.location);
END;

-- The 'delete' command must be given exactly the values that were indexed.
CREATE TRIGGER maintenance_tasks_ad AFTER DELETE ON maintenance_tasks
FOR EACH ROW
BEGIN
    INSERT INTO maintenance_tasks_fts (maintenance_tasks_fts, rowid, title, description, location)
    VALUES ('delete', old.id, old.title, old.description, old.location);
END;

CREATE TRIGGER maintenance_tasks_au AFTER UPDATE ON maintenance_tasks
FOR EACH ROW
BEGIN
    INSERT INTO maintenance_tasks_fts (maintenance_tasks_fts, rowid, title, description, location)
    VALUES ('delete', old.id, old.title, old.description, old.location);
    INSERT INTO maintenance_tasks_fts (rowid, title, description, location)
    VALUES (new.id, new.title, new.description, new.location);
END;

CREATE TABLE maintenance_materials (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    name          TEXT NOT NULL,
    type          TEXT NOT NULL,                -- 'paint' | 'hardware' | 'filter' | 'fixture' | 'other'
    brand         TEXT NOT NULL DEFAULT '',
    sku           TEXT NOT NULL DEFAULT '',
    color_or_spec TEXT NOT NULL DEFAULT '',
    location_used TEXT NOT NULL DEFAULT '',
    purchase_date TEXT,                         -- YYYY-MM-DD
    vendor        TEXT NOT NULL DEFAULT '',
    project_id    INTEGER REFERENCES maintenance_projects(id) ON DELETE SET NULL,
    notes         TEXT NOT NULL DEFAULT '',
    created_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_materials_type ON maintenance_materials(type);
CREATE INDEX idx_materials_brand ON maintenance_materials(brand);
CREATE INDEX idx_materials_project ON maintenance_materials(project_id);

CREATE TABLE annual_maintenance (
    id                       INTEGER PRIMARY KEY AUTOINCREMENT,
    name                     TEXT NOT NULL,
    category                 TEXT NOT NULL,
    recurrence_interval_days INTEGER NOT NULL DEFAULT 365,
    last_completed           TEXT,              -- YYYY-MM-DD
    next_due                 TEXT,              -- YYYY-MM-DD
    notes                    TEXT NOT NULL DEFAULT '',
    created_at               TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at               TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_annual_maint_next_due ON annual_maintenance(next_due);
