/*
 * Holds the whole database schema as one script and adapts it to a database by filling in its form
 * of an auto-numbered id column. The rest of the script is shared, so it has to stay within SQL
 * that both stores accept; flags, for example, are SMALLINT limited to 0 and 1. The script also
 * writes the schema_version row that the PostgreSQL store reads back when it starts.
 */
#include "server/schema.h"

namespace server {

namespace {

// Tables come after those they reference, and nothing says IF NOT EXISTS, so the script must run
// once, on an empty database. Deleting a player cascades to stations, queue entries, parts,
// rifles, results and friend links, while invited_by just becomes NULL. A queue entry names
// exactly one of rifle or part, so its references cascade: setting one to NULL would break that
// CHECK. A friendship is one row with the smaller id first: if 9 asks 4, user_low is 4, user_high
// 9 and requester 9. The mission_result_top index orders equal scores by earlier best_at, then by
// user_id.
constexpr std::string_view kScript = R"sql(
CREATE TABLE server_meta (
  meta_name   TEXT PRIMARY KEY,
  meta_value  BIGINT NOT NULL
);
INSERT INTO server_meta (meta_name, meta_value) VALUES ('schema_version', 1), ('guest_seq', 0);

CREATE TABLE player (
  user_id          {AUTO_ID},
  main_key         TEXT    NOT NULL UNIQUE,
  login_kind       TEXT    NOT NULL CHECK (login_kind IN ('guest','gs')),
  login_id         TEXT    NOT NULL,
  display_name     TEXT    NOT NULL CHECK (length(display_name) BETWEEN 1 AND 32),
  name_fold        TEXT    NOT NULL,
  money            INTEGER NOT NULL DEFAULT 0,
  gold             INTEGER NOT NULL DEFAULT 0,
  xp               INTEGER NOT NULL DEFAULT 0,
  mission_info     INTEGER NOT NULL DEFAULT 0,
  slot_bought      SMALLINT NOT NULL DEFAULT 0 CHECK (slot_bought IN (0,1)),
  slot_build_start TEXT    NOT NULL DEFAULT '',
  guide_finished   INTEGER NOT NULL DEFAULT 0,
  last_login_time  TEXT    NOT NULL DEFAULT '',
  days_in_row      INTEGER NOT NULL DEFAULT 1,
  bonus_name       TEXT    NOT NULL DEFAULT '',
  bonus_time       TEXT    NOT NULL DEFAULT '',
  invited_by       INTEGER NULL REFERENCES player(user_id) ON DELETE SET NULL,
  created_at       BIGINT  NOT NULL,
  updated_at       BIGINT  NOT NULL,
  UNIQUE (login_kind, login_id)
);
CREATE INDEX player_name_fold  ON player (name_fold);
CREATE INDEX player_invited_by ON player (invited_by);

CREATE TABLE station (
  station_key   TEXT PRIMARY KEY,
  user_id       INTEGER NOT NULL REFERENCES player(user_id) ON DELETE CASCADE,
  station_kind  TEXT    NOT NULL CHECK (station_kind IN ('rifle','parts')),
  level         INTEGER NOT NULL DEFAULT 1,
  upgrade_start TEXT    NOT NULL DEFAULT '',
  paid_gold     SMALLINT NOT NULL DEFAULT 0 CHECK (paid_gold IN (0,1)),
  UNIQUE (user_id, station_kind)
);

CREATE TABLE owned_part (
  part_id    {AUTO_ID},
  user_id    INTEGER NOT NULL REFERENCES player(user_id) ON DELETE CASCADE,
  item_name  TEXT    NOT NULL CHECK (length(item_name) BETWEEN 1 AND 64),
  part_kind  SMALLINT NOT NULL CHECK (part_kind BETWEEN 0 AND 3),
  built      SMALLINT NOT NULL CHECK (built IN (0,1)),
  created_at BIGINT  NOT NULL
);
CREATE INDEX owned_part_user ON owned_part (user_id, part_id);

CREATE TABLE owned_rifle (
  rifle_id        {AUTO_ID},
  user_id         INTEGER NOT NULL REFERENCES player(user_id) ON DELETE CASCADE,
  item_name       TEXT    NOT NULL CHECK (length(item_name) BETWEEN 1 AND 64),
  mag_part_id     INTEGER NULL REFERENCES owned_part(part_id) ON DELETE SET NULL,
  scope_part_id   INTEGER NULL REFERENCES owned_part(part_id) ON DELETE SET NULL,
  bipod_part_id   INTEGER NULL REFERENCES owned_part(part_id) ON DELETE SET NULL,
  bullets_part_id INTEGER NULL REFERENCES owned_part(part_id) ON DELETE SET NULL,
  selected        SMALLINT NOT NULL DEFAULT 0 CHECK (selected IN (0,1)),
  built           SMALLINT NOT NULL CHECK (built IN (0,1)),
  created_at      BIGINT  NOT NULL
);
CREATE INDEX owned_rifle_user ON owned_rifle (user_id, rifle_id);

CREATE TABLE build_queue (
  queue_seq    {AUTO_ID},
  queue_key    TEXT    NOT NULL UNIQUE,
  station_key  TEXT    NOT NULL REFERENCES station(station_key) ON DELETE CASCADE,
  rifle_id     INTEGER NULL REFERENCES owned_rifle(rifle_id) ON DELETE CASCADE,
  part_id      INTEGER NULL REFERENCES owned_part(part_id)   ON DELETE CASCADE,
  item_name    TEXT    NOT NULL,
  part_kind    SMALLINT NULL CHECK (part_kind BETWEEN 0 AND 3),
  build_start  TEXT    NOT NULL DEFAULT '',
  paid_gold    SMALLINT NOT NULL CHECK (paid_gold IN (0,1)),
  created_at   BIGINT  NOT NULL,
  CHECK ((rifle_id IS NULL) <> (part_id IS NULL))
);
CREATE INDEX build_queue_station ON build_queue (station_key, queue_seq);

CREATE TABLE mission_result (
  user_id      INTEGER NOT NULL REFERENCES player(user_id) ON DELETE CASCADE,
  mission_id   INTEGER NOT NULL CHECK (mission_id BETWEEN 0 AND 999),
  best_score   INTEGER NOT NULL,
  best_at      BIGINT  NOT NULL,
  first_won_at BIGINT  NOT NULL,
  PRIMARY KEY (user_id, mission_id)
);
CREATE INDEX mission_result_top ON mission_result (mission_id, best_score DESC, best_at, user_id);

CREATE TABLE friend_link (
  user_low     INTEGER NOT NULL REFERENCES player(user_id) ON DELETE CASCADE,
  user_high    INTEGER NOT NULL REFERENCES player(user_id) ON DELETE CASCADE,
  requester    INTEGER NOT NULL,
  accepted     SMALLINT NOT NULL DEFAULT 0 CHECK (accepted IN (0,1)),
  requested_at BIGINT  NOT NULL,
  accepted_at  BIGINT  NULL,
  PRIMARY KEY (user_low, user_high),
  CHECK (user_low < user_high),
  CHECK (requester = user_low OR requester = user_high)
);
CREATE INDEX friend_link_high ON friend_link (user_high);
)sql";

}  // namespace

// Returns a copy of the script with each mark replaced; the constant itself is untouched. The
// given text is the column's full definition after its name and must make it a key, because
// user_id, part_id and rifle_id are targets of REFERENCES and the script declares no key for them
// elsewhere.
std::string schemaScript(std::string_view autoIdColumn) {
  std::string out(kScript);
  constexpr std::string_view kMark = "{AUTO_ID}";
  for (std::size_t at = out.find(kMark); at != std::string::npos; at = out.find(kMark, at)) {
    out.replace(at, kMark.size(), autoIdColumn);
    // Moves past the inserted text, so the search never looks inside it; a replacement that
    // contained the mark would otherwise be expanded without end.
    at += autoIdColumn.size();
  }
  return out;
}

}  // namespace server
