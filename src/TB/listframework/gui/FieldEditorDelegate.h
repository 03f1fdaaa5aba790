#pragma once

#include "KM/StringValidator.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QItemDelegate>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPair>
#include <QVariant>
#include <functional>

class QValidator;

namespace TB {

// The editor of one field row of an item table: how it is made, filled from the model and
// written back. An empty function falls back on a plain line edit of the display text.
struct RowEditor
{
    std::function<QWidget*(QWidget* parent)> create;
    std::function<void(QWidget* editor, const QModelIndex& index)> load;
    std::function<void(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index)> store;

    // A line edit of the display text, written back with the edit role. The validator is
    // not owned and must outlive the editor (the family's delegate keeps it).
    static RowEditor lineEdit(const QValidator* validator = nullptr, QLineEdit::EchoMode echo = QLineEdit::Normal);
    // Spin boxes of the display value, written back with the edit role; typed with a decimal
    // comma or point, and what cannot be read or kept is refused under the box, named with the
    // row's caption.
    static RowEditor spinBox(int minimum, int maximum);
    static RowEditor doubleSpinBox(const NumberRule& rule);
    // A fixed combo box of coded texts in code order: shows the entry whose code equals the
    // Qt::UserRole value and writes the chosen code with Qt::UserRole (nothing when none).
    static RowEditor codeComboBox(const QMap<int, QString>& names);
    // The same over entries (text, id) read when the editor opens, for choices that come from
    // a list (groups): the entry is found by id, never by its text, which may repeat.
    using Entries = std::function<QList<QPair<QString, QVariant>>()>;
    static RowEditor comboBox(Entries entries);
};

// Whether the user changed what a cell editor showed when it opened; an editor whose opening is
// not known counts as changed.
bool cellEditorChanged(const QWidget* editor);
// Remembers what a cell editor shows now as what it opened with, unless that is known already.
void rememberCellEditorOpening(QWidget* editor);

// Item-table delegate whose rows are declared as a table of row editors; rows beyond the
// table and columns other than 0 get a plain line edit. A cell editor that the user left as it
// was opened writes nothing back, so a value the editor cannot show as stored (a code without
// text, a number beyond a spin box's range or decimals) stays as stored. A text typed into a
// number row that cannot be read or kept is stored nowhere: the cell shows it, marked, the
// dialog says why under the table and its OK refuses until a number is typed.
class FieldEditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit FieldEditorDelegate(QObject* parent = nullptr);
    FieldEditorDelegate(QList<RowEditor> rows, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Why the rows' editors were not stored, a line each by row; empty when everything typed was.
    QString refusal() const { return refusals.sentences(); }

signals:
    // A row's text was refused, or a number typed over it.
    void refusalsChanged();

protected:
    void setRows(QList<RowEditor> rowEditors) { rows = std::move(rowEditors); }

    // How many characters a column's line edit wants besides the most its table's editor takes:
    // any, at least one, or exactly that many (a code).
    enum class Length { Any, Required, Exact };
    // A line edit of a text column, as long as the table's description lets the editor take it.
    template <typename Table>
    RowEditor columnLineEdit(const Table& table, const char* column, Length length = Length::Any)
    {
        const int most = table.editorWidth(QLatin1String(column));
        const int least = length == Length::Exact ? most : length == Length::Required ? 1 : 0;
        return RowEditor::lineEdit(new KM::StringValidator(this, least, most));
    }

private:
    const RowEditor* rowEditor(const QModelIndex& index) const;
    QList<RowEditor> rows;
    mutable HeldRefusals refusals;
};

} // namespace TB
