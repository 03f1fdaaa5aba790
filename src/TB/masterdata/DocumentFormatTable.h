#pragma once

#include <QList>
#include <QString>

namespace TB {

// A print format as plain data: its id (stored with documents and payment methods), its name
// (translated in the context "Document Format"), the document type and subtype it serves, its
// rounding step (1, 5, or 0 for two decimals) and whether it is no longer offered. The layouts
// that print them belong to the printing code, which attaches one to each.
struct FormatDescription
{
    int id;
    const char* name;
    int type;
    int subtype;
    int rounding;
    bool obsolete;

    QString translatedName() const;
};

namespace DocumentFormatTable {

// The program's own formats, in the order they are offered.
const QList<FormatDescription>& builtIn();
// The formats of the partner system's invoices; known on every workstation.
const QList<FormatDescription>& partnerSystem();
// A format of the partner system's table.
bool isPartnerSystem(int formatId);
// Whether a new document (or a payment method) is offered the format: not obsolete, and of the
// partner system only where its settings are (its imported invoices still print everywhere).
bool isOffered(const FormatDescription& format);
// The format of the id in either table; null when unknown.
const FormatDescription* find(int formatId);

// The layout of a format also marks the invoice's tax treatment: reporting, printing and the
// audit export all decide reverse charge by this one test.
bool isReverseCharge(int formatId);
// The rounding step of a known format; false when unknown.
bool roundingOf(int formatId, int& rounding);
// The subtype a known format serves; 21 (delivery note) for an unknown id.
int subtypeOf(int formatId);
// For a known format of the document type that rounds to whole forints, the names of it and of
// the format with two decimals that serves the same kind of document with the same tax
// treatment (a document in another currency must use that one); false for a format with two
// decimals, one of another type or unknown, or one whose kind of document has no format with
// two decimals.
bool twoDecimalInstead(int formatId, int documentType, QString& roundingName, QString& twoDecimalName);

} // namespace DocumentFormatTable
} // namespace TB
