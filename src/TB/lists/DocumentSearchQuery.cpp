/*
 * Turns the ticked rows of the search grid into SQL text plus a map of named values, and supplies
 * the amounts and type words that go with a document. build pairs each property with a condition
 * by its position in the list, so the grid's order and enum Condition have to stay in step. The
 * statement is only composed here; preparing it and binding the map are left to the caller.
 */
#include "TB/lists/DocumentSearchQuery.h"

#include "TB/document/Document.h"
#include "TB/listframework/SearchWidgetProperty.h"
#include "TB/numbers/Money.h"

#include <QCoreApplication>

namespace TB {
namespace DocumentSearchQuery {

QString build(const QList<SearchWidgetProperty*>& properties, QMap<QString, QVariant>& values)
{
    // A map reused from an earlier search must not bring along placeholders that the new text
    // lacks.
    values.clear();
    // The columns stand in the order of enum Column; a new one needs the same place in both.
    QString text =
        QStringLiteral("SELECT TBIZONYLATFEJ.FBIZTIP, TBIZONYLATFEJ.FSZEV, TBIZONYLATFEJ.FSZSZAM, TBIZONYLATFEJ.FVEVONEV, "
                       "TBIZONYLATFEJ.FTELJDATUM, TBIZONYLATFEJ.FKIALLDATUM, TBIZONYLATFEJ.FFIZDATUM, TBIZONYLATFEJ.FFIZMOD, "
                       "TBIZONYLATFEJ.FVALUTA, TBIZONYLATFEJ.FTIPUS, TBIZONYLATFEJ.FSTORNOSZLA, TBIZONYLATFEJ.FSTORNOKIALLDATUM, "
                       "TBIZONYLATFEJ.FSTATUS, TBIZONYLATFEJ.FPELDANY, TBIZONYLATFEJ.FNYOMTATVA, TBIZONYLATFEJ.FIDO, "
                       "TBIZONYLATFEJ.FUSER, TBIZONYLATFEJ.FAZONOSITO, TBIZONYLATFEJ.FSZSZAMELOTAG, "
                       "TBIZONYLATFEJ.FSZSZAMSZOVEG, TBIZONYLATFEJ.FSTORNOSZLASZOVEG FROM TBIZONYLATFEJ");
    bool first = true;
    for (int index = 0; index < properties.size() && index < ConditionCount; ++index) {
        const SearchWidgetProperty* property = properties.at(index);
        if (!property->checked)
            continue;
        // The first ticked condition opens the WHERE clause and later ones join with AND. With
        // only the partner and the currency ticked, the partner gets WHERE and the currency AND;
        // with nothing ticked there is no WHERE and every document is selected.
        text += first ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        first = false;
        switch (index) {
        case TypeCondition:
            text += QStringLiteral(" TBIZONYLATFEJ.FBIZTIP = :PBIZTIP ");
            values.insert(QStringLiteral(":PBIZTIP"), property->value.toInt());
            break;
        case PartnerCondition:
            text += QStringLiteral(" (TBIZONYLATFEJ.FVEVONEV = :PVEVONEV OR TBIZONYLATFEJ.FVEVOAZONOSITO = :PVEVOAZON) ");
            values.insert(QStringLiteral(":PVEVONEV"), property->valueText.toString());
            values.insert(QStringLiteral(":PVEVOAZON"), property->value.toInt());
            break;
        // Whole days, half-open, bound as dates: the last day is in whatever time a value holds.
        case StartDate:
            text += QStringLiteral(" (TBIZONYLATFEJ.FKIALLDATUM >= :PSTART) ");
            values.insert(QStringLiteral(":PSTART"), property->value.toDate());
            break;
        case EndDate:
            text += QStringLiteral(" (TBIZONYLATFEJ.FKIALLDATUM < :PEND) ");
            values.insert(QStringLiteral(":PEND"), property->value.toDate().addDays(1));
            break;
        case StateCondition:
            text += QStringLiteral(" (TBIZONYLATFEJ.FSTATUS = :PSTATUS) ");
            values.insert(QStringLiteral(":PSTATUS"), property->value.toInt());
            break;
        case CurrencyCondition:
            text += QStringLiteral(" (TBIZONYLATFEJ.FVALUTA = :PVALUTA) ");
            values.insert(QStringLiteral(":PVALUTA"), property->value.toString());
            break;
        default:
            // Only ClosedCondition reaches this. Being ticked switches the condition on and the
            // value picks the side: true asks for positive numbers, false for negative ones.
            text += property->value.toBool() ? QStringLiteral(" (TBIZONYLATFEJ.FSZSZAM > 0) ")
                                             : QStringLiteral(" (TBIZONYLATFEJ.FSZSZAM < 0) ");
            break;
        }
    }
    return text + QStringLiteral(" ORDER BY TBIZONYLATFEJ.FBIZTIP, TBIZONYLATFEJ.FSZEV, TBIZONYLATFEJ.FSZSZAM");
}

Amounts shownAmounts(const Document& document)
{
    // One call yields all three amounts, so they come from the same calculation.
    const Document::PrintedTotals totals = document.printedTotals();
    return {totals.net, totals.vat, totals.gross};
}

QString invoiceTypeText(int type, int subtype)
{
    if (type != Document::Invoice)
        return QString();
    switch (subtype) {
    case 0:
        return QCoreApplication::translate("Document", "Normal invoice");
    case 1:
        return QCoreApplication::translate("Document", "Cancelled invoice");
    case 2:
        return QCoreApplication::translate("Document", "Invoice to refir");
    default:
        return QString();
    }
}

} // namespace DocumentSearchQuery
} // namespace TB
