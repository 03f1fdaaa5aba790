#pragma once

#include "audit2013/AuditExport2013.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TB {

class Document;

// The tax office's audit export: the issued invoices of a period of issue dates, or of a booking
// year and a range of serial numbers, as one audit XML file of the 2013 "szamla" schema. Reads
// the database only.
class TaxOfficeExport
{
public:
    // One numbered invoice of the selection.
    struct SelectedInvoice
    {
        int id = -1;
        QString number;
    };

    // The invoices issued on the days from first to last, both included.
    void setPeriod(const QDate& first, const QDate& last);
    // The invoices of the booking year whose serial numbers lie from first to last, as typed.
    void setNumbers(int year, const QString& first, const QString& last);

    // The numbered invoices (every subtype) of the range in the order of their rows. False with
    // the sentence to show: numbers that are not whole numbers, a first number above the last,
    // a failed statement.
    bool selectInvoices(const QSqlDatabase& db, QList<SelectedInvoice>& invoices, QString& error) const;
    // Selects, loads and maps every invoice of the range. The first failure stops the run with
    // the reason; an empty selection is refused, as a file without invoices has no numbers.
    bool buildExport(const QSqlDatabase& db, AuditExport2013::Szamlak& root, QString& error) const;
    // buildExport, then the file, written whole or not at all; exported is the invoice count.
    bool exportToFile(const QSqlDatabase& db, const QString& fileName, int& exported, QString& error) const;

    // The invoice's record: header, parties, clauses, optional data, lines and summary.
    static AuditExport2013::Szamla invoiceRecord(const Document& invoice);
    // One line record per document line, in the document's order, and the summary: one row per
    // VAT percentage and the grand totals, all as the invoice's totals give them.
    static void fillItemsAndSummary(const Document& invoice, AuditExport2013::Osszesites& summary,
                                    QList<AuditExport2013::TermekSzolgaltatasTetelek>& items);

private:
    bool byDate = true;
    QDate firstDay;
    QDate lastDay;
    int year = 0;
    QString firstNumber;
    QString lastNumber;
};

} // namespace TB
