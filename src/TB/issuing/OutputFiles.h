#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

class Document;

// One file of a document that was asked for, and what became of it.
struct OutputFile
{
    enum class Kind { Pdf, InvoiceData, Hash };
    Kind kind = Kind::Pdf;
    int copy = 1;
    QString fileName;
    bool written = false;
    // Why it was not written: a sentence for the user.
    QString error;
};

// The files of a numbered document, written after its save was committed: only numbered
// documents have output files. Each is replaced only by a complete file; false with a sentence
// for the user.
namespace OutputFiles {

// Print modes of a PDF: which copy the layouts that number their copies show. The output files
// are the first copy; the mail's attachment is a copy beyond the printed ones, so it reads
// "Másolat" whatever the number of copies: the customer's original is the paper one.
constexpr int firstCopyMode = 1;
constexpr int mailedCopyMode = 4;

// The one writer of a document's PDF (the output files, the mail's attachment): renders the
// stored document through its format's layout in the print mode into a PDF file that replaces
// fileName only when complete; an empty fileName becomes the default name of the copy in the
// auto-save folder and is handed back.
bool exportPdf(const Document& document, QString& fileName, int copyIndex, QString& error, int printMode = firstCopyMode);
// The document's format is registered with a layout that renders it.
bool hasLayout(const Document& document);
// The invoice-data XML of the reporting row, or built anew from the document when the row
// holds none; an empty fileName becomes the default name and is handed back.
bool writeXmlFile(const Document& document, const QSqlDatabase& db, QString& fileName, int copyIndex, QString& error);
// The electronic-invoice hash of an electronic invoice that the tax authority has accepted.
bool writeHashFile(const Document& document, const QSqlDatabase& db, const QString& fileName, QString& error);
// The files of one copy in the folder: the PDF and, of an invoice, the invoice data; with hash
// also the electronic-invoice hash of an electronic invoice. Each is appended to files, written
// or not.
void writeCopy(const Document& document, const QSqlDatabase& db, const QString& folder, int copy, bool hash,
               QList<OutputFile>& files);
// "file (reason)" of each file not written.
QStringList notWritten(const QList<OutputFile>& files);
// The sentence for files asked for where no folder is set.
QString noFolderText();

} // namespace OutputFiles
} // namespace TB
