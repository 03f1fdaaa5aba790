#pragma once

#include <QString>
#include <utility>

// Helpers for tests of the XML binding: the official schemas and samples, validation with
// xmllint and a namespace-aware comparison of documents.
namespace XmlTestUtil {

// The namespaces of the tax authority's schemas.
inline const QString kApi = QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/api");
inline const QString kCommon = QStringLiteral("http://schemas.nav.gov.hu/NTCA/1.0/common");
inline const QString kBase = QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/base");

// The folder of the official schemas and samples: shared/nav beside the repository, or the
// folder the environment variable TB_NAV_DIR names. When it does not hold schemas/all.xsd the
// test program stops at once with a message saying so (every later check would fail on it).
QString navDir();
// A file below navDir(), e.g. navPath("samples/api/manageInvoice.xml").
QString navPath(const QString& relativePath);
// The UTF-8 text of a file; empty when it cannot be read.
QString readText(const QString& path);

// Path of xmllint, empty when it is not installed (tests then QSKIP, see TB_REQUIRE_XMLLINT).
QString xmllintPath();
// Validates a whole document against schemas/all.xsd. Returns (valid, xmllint's messages).
std::pair<bool, QString> validateWithXmllint(const QString& xml);

// Compares two documents as element trees: elements by (namespace URI, local name), attributes
// by (namespace URI, local name, value), children in order; prefixes, comments, declarations
// and indentation do not count. Texts are compared trimmed and "values as values": decimals
// (12.5 = 12.50 = +12.500), booleans (true = 1), timestamps (…:00Z = …:00.000Z) and dates by
// value. On a difference, *diff (when given) says where and what.
// With ignoreXsi, attributes of the XML Schema instance namespace (xsi:schemaLocation) do not
// count either.
bool equalNamespaceAware(const QString& a, const QString& b, QString* diff = nullptr, bool ignoreXsi = false);

// Number of elements with the given local name in a document.
int countElements(const QString& xml, const QString& localName);
// The occurrence-th element (0-based) with that local name as a standalone document that declares
// every namespace it uses; empty when there is none.
QString extractElement(const QString& xml, const QString& localName, int occurrence = 0);
// The document with the occurrence-th element of that local name replaced by replacementXml
// (a document or fragment; its XML declaration is dropped). Empty when there is no such element.
QString replaceElement(const QString& document, const QString& localName, int occurrence, const QString& replacementXml);

} // namespace XmlTestUtil

#define TB_REQUIRE_XMLLINT()                                                                                                     \
    do {                                                                                                                         \
        if (XmlTestUtil::xmllintPath().isEmpty())                                                                                \
            QSKIP("xmllint is not installed");                                                                                   \
    } while (false)
