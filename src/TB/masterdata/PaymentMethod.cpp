/*
 * Maps PaymentMethod to the table TFIZMOD and presents the two format tables as one list of
 * choices with translated names. Obsolete formats stay in that list, marked as not offered, so a
 * payment method that still uses one can show its name.
 */
#include "TB/masterdata/PaymentMethod.h"

#include "TB/masterdata/DocumentFormatTable.h"

namespace TB {

const SqlTable<PaymentMethod>& PaymentMethod::table()
{
    static const auto table =
        SqlTable<PaymentMethod>(QStringLiteral("TFIZMOD"))
            .generatedKey(QStringLiteral("FAZONOSITO"), &PaymentMethod::getId, &PaymentMethod::setId)
            .column(QStringLiteral("FNEV"), &PaymentMethod::getName, &PaymentMethod::setName)
            .column(QStringLiteral("FFIZHAT"), &PaymentMethod::deadlineDays, &PaymentMethod::setDeadlineDays)
            .column(QStringLiteral("FSZLAFORMAT"), &PaymentMethod::documentFormat, &PaymentMethod::setDocumentFormat)
            .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")}})
            .editorWidths({{"FNEV", 70}})
            .versioned()
            .orderedBy(QStringLiteral("FNEV"));
    return table;
}

QList<DocumentFormatChoice> documentFormatChoices()
{
    QList<DocumentFormatChoice> choices;
    // Built-in formats come first, so code that takes the first offered choice gets one of them
    // before any partner format.
    for (const QList<FormatDescription>* table : {&DocumentFormatTable::builtIn(), &DocumentFormatTable::partnerSystem()})
        for (const FormatDescription& format : *table)
            choices.append({format.id, format.translatedName(), DocumentFormatTable::isOffered(format)});
    return choices;
}

QString documentFormatName(int id, bool* found)
{
    // The whole list is built and translated again on each call, so the name follows the current
    // language.
    for (const DocumentFormatChoice& format : documentFormatChoices()) {
        if (format.id == id) {
            if (found)
                *found = true;
            return format.name;
        }
    }
    // Set on failure too, so the caller need not initialise it; found may be null when only the
    // name matters.
    if (found)
        *found = false;
    return QString();
}

} // namespace TB
