-- Text in this database is utf8mb4 whatever the server's default: the tables say so themselves, and
-- the routines' parameters and variables take the database's default when they are made.
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
