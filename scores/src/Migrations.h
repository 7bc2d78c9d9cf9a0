#pragma once

class SqlConnection;

// Brings the schema up to the newest version: each numbered step the database has not seen runs
// once, in order, in its own transaction, and is recorded in schema_migrations.
void applyMigrations(SqlConnection& connection);
