#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

class Document;

// The files of a numbered document, written after its save was committed: only numbered
// documents have output files. Each is replaced only by a complete file; false with a sentence
// for the user.
namespace OutputFiles {

// Renders the stored document through its format's layout as its first copy into a PDF file;
// an empty fileName becomes the default name in the auto-save folder and is handed back.
bool exportPdf(const Document& document, QString& fileName, int copyIndex, QString& error);
// The invoice-data XML of the reporting row, or built anew from the document when the row
// holds none; an empty fileName becomes the default name and is handed back.
bool writeXmlFile(const Document& document, const QSqlDatabase& db, QString& fileName, int copyIndex, QString& error);
// The electronic-invoice hash of an electronic invoice that the tax authority has accepted.
bool writeHashFile(const Document& document, const QSqlDatabase& db, const QString& fileName, QString& error);
// The PDF and, for an invoice, the invoice data file, both as the first copy, into the folder;
// the names of the files not written go to notWritten with the reason.
bool writeSavedFiles(const Document& document, const QString& folder, QStringList& notWritten);

} // namespace OutputFiles
} // namespace TB
