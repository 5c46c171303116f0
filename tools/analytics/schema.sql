-- The analytics table of Ball Sort 3D on a single ClickHouse server (18.16 or later).
-- One row per event the game recorded. A batch the game sends again after a lost answer carries the
-- same (install_id, sequence), and ReplacingMergeTree keeps one row per key: read with FINAL (or
-- group by the key) to count every event once before the background merges have caught up.
-- For a cluster, README.md shows the Replicated and Distributed form of the same columns.
CREATE DATABASE IF NOT EXISTS ballsort;

CREATE TABLE IF NOT EXISTS ballsort.events
(
    install_id String,          -- random per install, made on its first run
    sequence UInt64,            -- per install, never handed out twice
    event String,               -- login, level_up, level_finish_N
    level Nullable(Int32),      -- the N of level_finish_N, the "level" of level_up
    time Nullable(Float64),     -- the "time" parameter: seconds the level took
    client_time DateTime,       -- when the game recorded it (the player's clock)
    build_id String             -- the game's source revision
)
ENGINE = ReplacingMergeTree()
PARTITION BY toYYYYMM(client_time)
ORDER BY (install_id, sequence);
