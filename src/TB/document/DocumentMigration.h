#pragma once

namespace TB {

// Registers with the schema upgrade how the document headers move into the structure of 1.8
// (number prefixes, business documents as type 2 with their subtype, status and tax policy).
void registerDocumentDataMigrations();

} // namespace TB
