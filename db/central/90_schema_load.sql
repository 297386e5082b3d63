-- What the set-up loaded into each database of the server: the digest of the db/ folder (and of
-- each catalogue file), so that a second run knows there is nothing to do.
CREATE TABLE IF NOT EXISTS TBL_SchemaLoad (
    Name     VARCHAR(200) NOT NULL,
    Digest   CHAR(64)     NOT NULL,
    LoadedAt DATETIME     NOT NULL,
    PRIMARY KEY (Name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
