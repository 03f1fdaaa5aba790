/*
 * Shows recurring invoice definitions through two Qt table models, a list with one row per
 * definition and an editor with one row per field. Both number the fields 0 to 6 in the same
 * order, as columns in the list and as rows in the editor, and both take their display text from
 * fieldText. That function turns stored ids and codes into readable text with the help of the
 * partner and pattern lists. The list model reloads all three lists together in refresh, while the
 * editor model writes accepted values straight into the one definition it was given.
 */
#include "TB/mailing/AutoInvoiceModels.h"

#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerList.h"

#include <QColor>
#include <QCoreApplication>
#include <QLocale>

namespace TB {

namespace AutoInvoiceTexts {

// Scans the list and takes the first partner with the id. An unknown id gives an empty text, so
// the cell stays blank.
QString customer(const PartnerList& partners, int customerId)
{
    for (const Partner& partner : partners)
        if (partner.getId() == customerId)
            return partner.getName();
    return QString();
}

// The text joins the pattern's number and remark with a dash. An id that is not in the list gives
// an empty text.
QString pattern(const DocumentList& patterns, int patternId)
{
    for (const Document& document : patterns)
        if (document.getId() == patternId)
            return document.numberText() + QStringLiteral(" - ") + document.remark();
    return QString();
}

// A code that periodNames does not hold is shown as undefined instead of leaving the cell empty.
QString frequency(int code) { return periodNames.value(code, QCoreApplication::translate("Basic", " - Undefined - ")); }

// Only the year and the month name are shown, in the default locale's language. The day carries no
// information, as the editor sets it to the first of the month.
QString month(const QDate& date) { return QLocale().toString(date, QStringLiteral("yyyy. MMMM")); }

// The array keeps the untranslated source texts and each call translates anew, so a static
// initialised once does not freeze the language. The order must match the field numbers in
// fieldText. A field outside 0 to 6 gives an empty text.
QString caption(int field)
{
    static const char* const captions[fieldCount] = {QT_TRANSLATE_NOOP("Basic", "Customer"),
                                                     QT_TRANSLATE_NOOP("Basic", "Pattern"),
                                                     QT_TRANSLATE_NOOP("Basic", "Registration Id/Code"),
                                                     QT_TRANSLATE_NOOP("Basic", "Order Id"),
                                                     QT_TRANSLATE_NOOP("Basic", "Reference number"),
                                                     QT_TRANSLATE_NOOP("Basic", "Frequency"),
                                                     QT_TRANSLATE_NOOP("Basic", "Next generatoin")};
    return field >= 0 && field < fieldCount ? QCoreApplication::translate("Basic", captions[field]) : QString();
}

} // namespace AutoInvoiceTexts

namespace {
// Both models come here for their display text, so a list cell and the editor's row for the same
// field read alike. The numbers are the positions of the captions. A field added or moved here
// must change in caption, in fieldCount and in the editor's data and setData too.
QString fieldText(const AutoInvoice& d, int field, const PartnerList& partners, const DocumentList& patterns)
{
    switch (field) {
    case 0:
        // A customer marked as gone is not looked up by name: the text is made from the id that
        // the definition still holds.
        return d.customerGone ? AutoInvoice::goneCustomerText(d.customerId) : AutoInvoiceTexts::customer(partners, d.customerId);
    case 1:
        if (d.patternGone)
            return AutoInvoice::gonePatternText(d.patternId);
        // A negative id means that no pattern is chosen, which shows as an empty cell.
        return d.patternId < 0 ? QString() : AutoInvoiceTexts::pattern(patterns, d.patternId);
    case 2:
        return d.registrationCode;
    case 3:
        return d.orderId;
    case 4:
        return d.referenceNumber;
    case 5:
        return AutoInvoiceTexts::frequency(d.frequency);
    case 6:
        return AutoInvoiceTexts::month(d.nextGeneration);
    default:
        return QString();
    }
}
} // namespace

// Loads at once, so the three lists are replaced as soon as the model is built. Whatever they held
// before is not kept for the caller.
AutoInvoiceListTableModel::AutoInvoiceListTableModel(PartnerList* partners, DocumentList* patterns, AutoInvoiceList* definitions,
                                                     DBConnection* connection)
    : AbstractListTableModel(connection), partners(partners), patterns(patterns), definitions(definitions)
{
    refresh();
}

int AutoInvoiceListTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : definitions->size(); }

int AutoInvoiceListTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : AutoInvoiceTexts::fieldCount;
}

QVariant AutoInvoiceListTableModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the list itself because the list belongs to the caller and may
    // have become shorter than the view's index assumes.
    if (!index.isValid() || index.row() >= definitions->size())
        return QVariant();
    const AutoInvoice& definition = definitions->at(index.row());
    // A definition nothing is made of stands out, and says why.
    const bool gone = definition.customerGone || definition.patternGone;
    // Colour and tooltip depend on the whole row and not on the column, so each cell of a
    // definition with a missing customer or pattern turns red and gives the same reason.
    if (role == Qt::ForegroundRole)
        return gone ? QVariant(QColor(Qt::red)) : QVariant();
    if (role == Qt::ToolTipRole)
        return gone ? QVariant(AutoInvoice::notMadeText(definition.getId(), definition.customerGone, definition.patternGone))
                    : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    return fieldText(definition, index.column(), *partners, *patterns);
}

QVariant AutoInvoiceListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return AutoInvoiceTexts::caption(section);
}

void AutoInvoiceListTableModel::refresh()
{
    // The reset must enclose all three loads. Views drop their indexes at its start and read again
    // at its end, so they do not ask for rows of a list that is being replaced.
    beginResetModel();
    const QSqlDatabase db = database();
    partners->loadFromDB(db);
    QString ignored;
    patterns->loadByType(db, Document::Pattern, ignored);
    definitions->loadFromDB(db);
    endResetModel();
}

bool AutoInvoiceListTableModel::removeItem(int row)
{
    if (row < 0 || row >= definitions->size())
        return false;
    definitions->removeAt(row);
    return true;
}

// Views must be told the position before the list grows. With three definitions the new one is
// announced as row 3, both first and last, and then appended there.
void AutoInvoiceListTableModel::addItem(const AutoInvoice& definition)
{
    beginInsertRows(QModelIndex(), definitions->size(), definitions->size());
    definitions->append(definition);
    endInsertRows();
}

AutoInvoiceItemTableModel::AutoInvoiceItemTableModel(PartnerList* partners, DocumentList* patterns, AutoInvoice* definition,
                                                     DBConnection* connection)
    : AbstractListTableModel(connection), partners(partners), patterns(patterns), record(definition)
{
}

// Tells the editor whether there is a pattern to choose from. A null list counts the same as an
// empty one.
bool AutoInvoiceItemTableModel::hasPatterns() const { return patterns && !patterns->isEmpty(); }

int AutoInvoiceItemTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : AutoInvoiceTexts::fieldCount;
}

int AutoInvoiceItemTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

// DisplayRole gives the readable text and EditRole the stored value behind it. Row 5, for example,
// shows the name of the frequency but hands the editor its code. Other roles get nothing.
QVariant AutoInvoiceItemTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    if (role == Qt::DisplayRole)
        return fieldText(*record, index.row(), *partners, *patterns);
    if (role != Qt::EditRole)
        return QVariant();
    switch (index.row()) {
    case 0:
        return record->customerId;
    case 1:
        return record->patternId;
    case 2:
        return record->registrationCode;
    case 3:
        return record->orderId;
    case 4:
        return record->referenceNumber;
    case 5:
        return record->frequency;
    case 6:
        return record->nextGeneration;
    default:
        return QVariant();
    }
}

// The role says how a value was obtained. Rows 0, 1 and 5 hold ids or codes picked from a list and
// are accepted under UserRole only; rows 2, 3, 4 and 6 are typed and are accepted under EditRole
// only. A wrong pairing returns false and leaves the definition untouched.
bool AutoInvoiceItemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0)
        return false;
    const int row = index.row();
    if (role == Qt::UserRole) {
        if (row == 0) {
            record->customerId = value.toInt();
            return true;
        }
        if (row == 1) {
            // The pattern must be in the loaded list. An unknown id is refused and the previous
            // choice stays.
            for (const Document& pattern : std::as_const(*patterns)) {
                if (pattern.getId() == value.toInt()) {
                    record->patternId = pattern.getId();
                    return true;
                }
            }
            return false;
        }
        if (row == 5) {
            // Only codes with a name in periodNames may be stored; otherwise the frequency would
            // show as undefined.
            if (!periodNames.contains(value.toInt()))
                return false;
            record->frequency = value.toInt();
            return true;
        }
        return false;
    }
    if (role != Qt::EditRole)
        return false;
    switch (row) {
    case 2:
        record->registrationCode = value.toString();
        return true;
    case 3:
        record->orderId = value.toString();
        return true;
    case 4:
        record->referenceNumber = value.toString();
        return true;
    case 6: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return false;
        // Definitions fall due by month, so the day is dropped: the 17th of a month is stored as
        // its 1st. An invalid date has been refused before this point.
        record->nextGeneration = QDate(date.year(), date.month(), 1);
        return true;
    }
    default:
        return false;
    }
}

// The captions stand on the vertical header here, since the fields are rows. The single column has
// its own title, and further horizontal sections have none.
QVariant AutoInvoiceItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section == 0 ? QCoreApplication::translate("Basic", "Value") : QVariant();
    return AutoInvoiceTexts::caption(section);
}

// Editable is added to what the base class allows, for each valid cell. Whether a value is taken
// is decided later, in setData.
Qt::ItemFlags AutoInvoiceItemTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = AbstractListTableModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace TB
