#include "xml/Schema.h"

namespace XML {

// Function-local tables: safe to use from any initialiser, built once on first use.

const QString& schemaUri(Schema schema)
{
    // The authority's published schema address; the paths name the schema and its version.
    static const QString uris[] = {
        QString(),
        QStringLiteral("http://schemas.nav.gov.hu/NTCA/1.0/common"),
        QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/base"),
        QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/data"),
        QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/api"),
        QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/annul"),
    };
    return uris[static_cast<int>(schema)];
}

const QString& schemaPrefix(Schema schema)
{
    static const QString prefixes[] = {
        QString(), QStringLiteral("common"), QStringLiteral("base"), QStringLiteral("data"), QString(), QStringLiteral("annul"),
    };
    return prefixes[static_cast<int>(schema)];
}

const QString& requestVersion()
{
    static const QString text = QStringLiteral("3.0");
    return text;
}

const QString& headerVersion()
{
    static const QString text = QStringLiteral("1.0");
    return text;
}

} // namespace XML
