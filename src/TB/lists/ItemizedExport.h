#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace TB {

class CsvWriter;
class Document;

// The itemized export of invoices: a CSV line per invoice line, the invoice's columns repeated
// on each of its lines, the invoices in the order of the list query.
namespace ItemizedExport {

QStringList header();
// The lines of one invoice loaded with its lines and totals.
void appendInvoice(CsvWriter& csv, const Document& invoice);

// Reads the ids (column "FAZONOSITO") of the executed query, loads the invoices in chunks and
// writes the file; the previous file stays when anything fails. progress gets the number of
// invoices written and returns false to cancel. False with a sentence (empty when cancelled).
bool write(const QSqlDatabase& db, QSqlQuery& query, const QString& fileName, QChar separator, QString& error,
           const std::function<bool(int done, int total)>& progress = {});

} // namespace ItemizedExport
} // namespace TB
