#pragma once

#include <QString>

namespace XML {

// The five schemas of the Online Invoice interface. Every element the binding writes belongs to one
// of them; the enum is what member tables and leaf classes carry instead of the URI text.
enum class Schema : quint8 { None, Common, Base, Data, Api, Annul };

// Namespace URI of a schema (empty for Schema::None).
const QString& schemaUri(Schema schema);
// Conventional prefix of a schema: "common", "base", "data", "annul"; empty for api and None.
const QString& schemaPrefix(Schema schema);

// Interface version texts that this program speaks.
const QString& requestVersion(); // "3.0"
const QString& headerVersion();  // "1.0"

} // namespace XML
