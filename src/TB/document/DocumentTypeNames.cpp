/*
 * Fills the lookup maps from the stored numbers of document types, states and periods to their
 * names on screen. The maps are empty until initTypeNames runs, and they keep the language
 * installed at that moment, so a change of language needs another call.
 */
#include "TB/document/Document.h"
#include "TB/masterdata/Vat.h"

#include <QCoreApplication>

namespace TB {

QMap<int, QString> documentTypeNames;
QMap<int, QString> documentStateNames;
QMap<int, QString> periodNames;

void Document::initTypeNames()
{
    reloadVatList();

    documentTypeNames.clear();
    documentTypeNames.insert(1, QCoreApplication::translate("Document", "Invoice"));
    documentTypeNames.insert(2, QCoreApplication::translate("Document", "Business documents"));
    documentTypeNames.insert(3, QCoreApplication::translate("Document", "Worksheet"));
    documentTypeNames.insert(4, QCoreApplication::translate("Document", "Inventory Sheet"));
    documentTypeNames.insert(99, QCoreApplication::translate("Document", "Document Patterns"));

    // The translation contexts differ because each text is looked up where it was translated;
    // moving one to another context would lose its translation. The numbers are those kept in the
    // header row, where 4 and 5 make a document read-only.
    documentStateNames.clear();
    documentStateNames.insert(0, QCoreApplication::translate("Invoice", "Not payed"));
    documentStateNames.insert(1, QCoreApplication::translate("Invoice", "Payed"));
    documentStateNames.insert(2, QCoreApplication::translate("Worksheet", "Active"));
    documentStateNames.insert(3, QCoreApplication::translate("Worksheet", "Closed"));
    documentStateNames.insert(4, QCoreApplication::translate("Worksheet", "Invoiced"));
    documentStateNames.insert(5, QCoreApplication::translate("Worksheet", "Deleted"));
    documentStateNames.insert(6, QCoreApplication::translate("Worksheet", "Warranty"));
    documentStateNames.insert(7, QCoreApplication::translate("Worksheet", "Order"));

    periodNames.clear();
    periodNames.insert(1, QCoreApplication::translate("Invoice", "Monthly"));
    periodNames.insert(2, QCoreApplication::translate("Invoice", "Quarterly"));
    periodNames.insert(3, QCoreApplication::translate("Invoice", "Semmi-Annual"));
    periodNames.insert(4, QCoreApplication::translate("Invoice", "Annual"));
}

} // namespace TB
