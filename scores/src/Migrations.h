#pragma once

class SqlConnection;

// Brings the schema up to the newest version: each numbered step the database has not seen runs
// once, in order, and is recorded in schema_migrations; the whole run is one transaction under
// one lock.
void applyMigrations(SqlConnection& connection);

// Inside the caller's transaction: every account's display key folded again as sign-up folds it
// (a later account whose key now equals an earlier one's keeps its name and gets a key of its own).
void refoldDisplayKeys(SqlConnection& connection);
