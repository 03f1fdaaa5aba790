#pragma once

#include "TB/document/DocumentItem.h"
#include "TB/listframework/AbstractListTableModel.h"
#include "TB/numbers/TypedNumber.h"

#include <QColor>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QPair>
#include <QSet>

namespace TB {

class DocumentItemList;

Q_DECLARE_LOGGING_CATEGORY(itemEditorTableLog)

// The lines of the document being edited, one row per line in ten columns. Editing a derived
// column (discounted price, line total) works the discount or the unit price back out; an
// item code typed into the first column fills the line from the item master. A number typed
// into a cell is taken as typed or refused with a sentence: the cell then shows the text typed,
// marked, the line keeps its value and the save refuses. The lines belong to the document; the
// model never touches the database except to read one article.
class DocumentItemListTableModel : public AbstractListTableModel
{
    Q_OBJECT

public:
    enum Column {
        ItemCode,
        CustomsCode,
        Name,
        Amount,
        UnitPrice,
        Preference,
        NetItemPrice,
        VatColumn,
        ItemTotal,
        MediatedService,
        ColumnCount
    };
    enum Role {
        UnitRole = Qt::UserRole + 1,
        StorageCodeLoadRole = Qt::UserRole + 2,
        CurrencyRole = Qt::UserRole + 3,
        // The text typed into a cell that was not taken; invalid for a cell that holds none.
        TypedTextRole = Qt::UserRole + 4
    };

    // The largest amount a line may carry: what the document's save accepts.
    static constexpr double maxAmount = DocumentItem::maxAmount;

    DocumentItemListTableModel(DocumentItemList* items, DBConnection* connection, bool editable);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void refresh() override;
    bool removeItem(int row) override;
    void addItem(const DocumentItem& item);

    // Marks the cells that stop a save; false when a line has no name, no quantity or no price.
    bool validateItems();
    QList<int> invalidColumns() const { return invalidColumnList; }
    int firstInvalidRow() const { return firstInvalidRowIndex; }

    // What a number column takes, named with its caption (none negative: a return is typed in
    // the line editor); other columns have no rule (no name).
    NumberRule numberRule(int column) const;
    // A text typed into a cell that was not taken: the line keeps its value, the cell shows the
    // text, and a save refuses the document, naming the line, until the cell is typed again.
    void refuseCell(const QModelIndex& index, const QString& typed, const QString& sentence);
    void forgetRefusal(const QModelIndex& index);
    // Every cell's text not taken, a line each, naming its line; empty when none is held.
    QString refusal() const;
    // Removes the lines without a name and an item code, as long as some line stays; a line
    // the user typed anything into stays (a text not taken too), the save says why. True when
    // one went.
    bool removeEmptyLines();
    // The user typed into the row: a value taken that changed the line, or a text not taken.
    bool holdsTyping(int row) const;

    bool isEditable() const { return editable; }
    void setEditable(bool value) { editable = value; }

    // The single starting line follows the document's currency until an article was entered.
    void setLineCurrency(const QString& currency, double exchangeRateDivisor);
    // Fills the line from the article of the storage code; a warning names what failed.
    bool loadItemDetails(const QString& storageCode, DocumentItem& item);

    static QColor markColor();

signals:
    void itemEdited(const QModelIndex& index);
    void refreshTotals();

private:
    bool fitsAmounts(const DocumentItem& item) const;
    // Holds the refused text of the cell and tells the view; false, as the edit was not taken.
    bool refuse(const QModelIndex& index, const QString& typed, const QString& sentence);
    bool holdsRefusal(int row) const;

    DocumentItemList* items;
    bool markInvalid = false;
    QList<int> invalidColumnList;
    int firstInvalidRowIndex = -1;
    bool itemLoaded = false;
    bool editable;
    struct Refused
    {
        QString typed;
        QString sentence;
    };
    QMap<QPair<int, int>, Refused> refusals; // by row and column
    // The rows whose line a value typed changed; an item code of no article starts its line again.
    QSet<int> typedRows;
};

} // namespace TB
