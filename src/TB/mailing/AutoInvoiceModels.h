/*
 * Declares the two Qt models that show invoice definitions and the text functions they share. The
 * list model lays out all definitions with a column per field, and the item model lays out one
 * definition with a row per field. Both work directly on lists and records passed in as pointers,
 * so changes are seen by whoever else holds them.
 */
#pragma once

#include "TB/listframework/AbstractListTableModel.h"

namespace TB {

class AutoInvoice;
class AutoInvoiceList;
class DBConnection;
class DocumentList;
class PartnerList;

// The texts of a definition as the windows show them.
namespace AutoInvoiceTexts {
QString customer(const PartnerList& partners, int customerId);
QString pattern(const DocumentList& patterns, int patternId);
QString frequency(int code);
QString month(const QDate& date);
QString caption(int field);
// Serves as column count of the list and row count of the editor, and must equal the number of
// captions and of field cases in the source file.
constexpr int fieldCount = 7;
}

// The definitions, one row each: customer, pattern, the three texts, frequency, next month.
class AutoInvoiceListTableModel : public AbstractListTableModel
{
    Q_OBJECT

public:
    AutoInvoiceListTableModel(PartnerList* partners, DocumentList* patterns, AutoInvoiceList* definitions,
                              DBConnection* connection);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Loads partners, patterns and definitions afresh.
    void refresh() override;
    bool removeItem(int row) override;
    void addItem(const AutoInvoice& definition);

private:
    // These objects belong to the caller and must outlive the model, which does not delete them.
    PartnerList* partners;
    DocumentList* patterns;
    AutoInvoiceList* definitions;
};

// One definition as seven rows of one column, for the editor.
class AutoInvoiceItemTableModel : public AbstractListTableModel
{
    Q_OBJECT

public:
    AutoInvoiceItemTableModel(PartnerList* partners, DocumentList* patterns, AutoInvoice* definition, DBConnection* connection);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // There is nothing to load: the record is the caller's, and edits made in it stay.
    void refresh() override {}
    AutoInvoice* definition() const { return record; }
    bool hasPatterns() const;

private:
    PartnerList* partners;
    DocumentList* patterns;
    // setData changes this object in place, so there is no separate step to take the edits over.
    AutoInvoice* record;
};

} // namespace TB
