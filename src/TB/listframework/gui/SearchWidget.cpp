/*
 * Keeps a grid of conditions in step with their property objects, empties and refills a result
 * table, and exports that table as HTML or CSV. Edits in the grid travel through itemChanged to
 * the tick, and from the tick to the condition's checked flag. The data that setResultItem stores
 * under Qt::UserRole drives both the sort order and the form of the CSV fields. For CSV, a column
 * chooser runs before the file is written, and its last accepted choice is read from and kept in
 * the shared INI settings.
 */
#include "TB/listframework/gui/SearchWidget.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/listframework/gui/FileExportDialog.h"
#include "TB/listframework/gui/ListboxDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMutexLocker>
#include <QSettings>
#include <QTableWidgetItem>

namespace TB {

namespace {
const QString exportGroup = QStringLiteral("Export Columns");
const QString cellStyle = QStringLiteral("style=\"border: 1px solid #C3C3C3; border-collapse: collapse;\"");

// A column without a header item gives an empty caption, so the exports still get a field for it.
QString caption(const QTableWidget* table, int column)
{
    const QTableWidgetItem* header = table->horizontalHeaderItem(column);
    return header ? header->text().trimmed() : QString();
}

// A result cell that sorts by its data (amounts, dates, ids) when both cells carry data of one
// type, and by its text otherwise.
class ResultItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Doubles 9 and 10 sort in that order, where their texts would put "10" before "9". Differing
    // types fall back to the text, since their values have no common order.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(Qt::UserRole);
        const QVariant theirs = other.data(Qt::UserRole);
        if (mine.isValid() && theirs.isValid() && mine.metaType() == theirs.metaType())
            return QVariant::compare(mine, theirs) == QPartialOrdering::Less;
        return QTableWidgetItem::operator<(other);
    }
};

// The lock covers both the null test and the read, as the settings object is shared. Empty means
// nothing is remembered, which toCsv takes as every column ticked.
QString rememberedColumns(const QString& key)
{
    QMutexLocker lock(&Settings::iniMutex());
    if (!settings.iniSettings)
        return QString();
    return settings.iniSettings->value(exportGroup + QLatin1Char('/') + key).toString();
}

void rememberColumns(const QString& key, const QString& captions)
{
    QMutexLocker lock(&Settings::iniMutex());
    if (settings.iniSettings)
        settings.iniSettings->setValue(exportGroup + QLatin1Char('/') + key, captions);
}
}

SearchWidget::SearchWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    btnClose->hide();
    // A tick can arrive by both signals; onClickedProperties only copies the present state, so
    // running twice does no harm.
    connect(twProperties, &QTableWidget::itemClicked, this, &SearchWidget::onClickedProperties);
    connect(btnRefresh, &QPushButton::released, this, &SearchWidget::onClickRefresh);
    connect(twProperties, &QTableWidget::itemChanged, this, &SearchWidget::onItemChanged);
    connect(btnExport, &QPushButton::released, this, &SearchWidget::onClickExport);
    btnExport->setEnabled(true);
}

// Each condition must come from new and stand in the list once, because qDeleteAll deletes every
// pointer it finds.
SearchWidget::~SearchWidget() { qDeleteAll(properties); }

void SearchWidget::initProperties() { properties.clear(); }

// Kept apart from the constructor because a virtual call made there would reach the base
// initProperties, not that of the subclass.
void SearchWidget::setupProperties()
{
    initProperties();
    // Filling the cells emits itemChanged, and onItemChanged would tick every row whose preset
    // value is not blank. With the signals blocked, all conditions start unticked.
    const QSignalBlocker quiet(twProperties);
    twProperties->clear();
    twProperties->setColumnCount(3);
    twProperties->setHorizontalHeaderLabels({tr("Property"), tr("Value"), tr("Description")});
    twProperties->setColumnWidth(PropertyColumn, 180);
    twProperties->setColumnWidth(ValueColumn, 120);
    twProperties->setColumnWidth(DescriptionColumn, 320);
    twProperties->setRowCount(int(properties.size()));
    for (int row = 0; row < properties.size(); ++row) {
        const SearchWidgetProperty* condition = properties.at(row);
        auto* caption = new QTableWidgetItem(condition->getName());
        caption->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        caption->setCheckState(Qt::Unchecked);
        twProperties->setItem(row, PropertyColumn, caption);
        auto* value = new QTableWidgetItem(condition->valueText.toString());
        value->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        twProperties->setItem(row, ValueColumn, value);
        auto* description = new QTableWidgetItem(condition->description);
        description->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        twProperties->setItem(row, DescriptionColumn, description);
        // An empty header item replaces the row number Qt would show.
        twProperties->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
    }
}

void SearchWidget::updatePropertyCheck(int row)
{
    const QTableWidgetItem* value = twProperties->item(row, ValueColumn);
    QTableWidgetItem* caption = twProperties->item(row, PropertyColumn);
    if (caption && (!value || value->text().trimmed().isEmpty()))
        caption->setCheckState(Qt::Unchecked);
}

void SearchWidget::onClickedProperties(QTableWidgetItem* cell)
{
    if (!cell || cell->column() != PropertyColumn || cell->row() >= properties.size())
        return;
    const bool ticked = cell->checkState() == Qt::Checked;
    // The flag must be set before updatePropertyCheck. On a blank value that call unticks the
    // caption, which comes back here through itemChanged and sets the flag to false; assigning
    // afterwards would overwrite it with true.
    properties.at(cell->row())->checked = ticked;
    if (ticked)
        updatePropertyCheck(cell->row());
}

void SearchWidget::onItemChanged(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    if (cell->column() == PropertyColumn) {
        onClickedProperties(cell);
        return;
    }
    if (cell->column() != ValueColumn)
        return;
    // Typing "5" ticks the caption, whose own itemChanged then sets the condition's flag. The
    // chain ends there, because setting an unchanged check state emits nothing.
    if (QTableWidgetItem* caption = twProperties->item(cell->row(), PropertyColumn))
        caption->setCheckState(cell->text().trimmed().isEmpty() ? Qt::Unchecked : Qt::Checked);
}

void SearchWidget::onClickRefresh()
{
    twResult->setUpdatesEnabled(false);
    twResult->clear();
    // QTableWidget::clear removes items and headers but keeps the dimensions, so rows and columns
    // are set to zero separately.
    twResult->setRowCount(0);
    twResult->setColumnCount(0);
    twResult->setUpdatesEnabled(true);
    // Paints the emptied table at once: a directly connected search runs inside the emit, before
    // the event loop could paint.
    twResult->repaint();
    emit refreshResultTable();
}

// The column count must be set first: Qt ignores labels beyond the existing columns, and
// onClickRefresh leaves none.
void SearchWidget::setResultHeaderLabels(const QStringList& labels) { twResult->setHorizontalHeaderLabels(labels); }

void SearchWidget::initResultRows(int rows)
{
    twResult->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        twResult->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
}

// The row and column must already exist. The table owns the returned cell, which the caller may
// still adjust. A double or QDate passed as data also decides how toCsv writes the field.
QTableWidgetItem* SearchWidget::setResultItem(int row, int column, const QString& text, const QVariant& data)
{
    auto* cell = new ResultItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (data.isValid())
        cell->setData(Qt::UserRole, data);
    twResult->setItem(row, column, cell);
    return cell;
}

void SearchWidget::onClickExport()
{
    if (twResult->rowCount() < 2) {
        warning(tr("Warning"), tr("Empty content"));
        return;
    }
    QString selectedFilter;
    const QString chosen = FileExportDialog::askSaveFileName(
        this, tr("HTML Files (*.html *.htm)") + QStringLiteral(";;") + tr("CSV Files (*.csv)"), selectedFilter);
    if (chosen.trimmed().isEmpty())
        return;
    const QString fileName = withDefaultSuffix(chosen, selectedFilter);
    // Lower case lets "Report.CSV" take the CSV branch.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("html")) {
        const QWidget* active = QApplication::activeWindow();
        exportToHtml(fileName, active ? QString::fromLatin1(active->metaObject()->className()) : tr("Export"));
    } else if (suffix == QLatin1String("csv")) {
        // This separator also joins and splits the remembered captions. With another one, a stored
        // "Name;Amount" would be read as a single caption and tick neither column.
        exportToCsv(fileName, QLatin1Char(';'));
    } else {
        warning(tr("Warning"), tr("Invalid file extension"));
    }
}

QString SearchWidget::tableToHtml(const QTableWidget* table)
{
    QString html = QStringLiteral("<table ") + cellStyle + QStringLiteral("><thead><tr>");
    for (int column = 0; column < table->columnCount(); ++column)
        html +=
            QStringLiteral("<th ") + cellStyle + QLatin1Char('>') + htmlEscaped(caption(table, column)) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    for (int row = 0; row < table->rowCount(); ++row) {
        html += QStringLiteral("<tr ") + cellStyle + QLatin1Char('>');
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem* cell = table->item(row, column);
            // A missing cell still gets an empty td, so later cells stay under their headers.
            html += QStringLiteral("<td ") + cellStyle + QLatin1Char('>') +
                    (cell ? htmlEscaped(cell->text().trimmed()) : QString()) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table>");
}

QString SearchWidget::toHtml(const QString& title) const
{
    QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
                                  "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                                  "<title>") +
                   htmlEscaped(title) + QStringLiteral("</title></head><body>");
    bool anyTicked = false;
    for (int row = 0; row < twProperties->rowCount(); ++row) {
        const QTableWidgetItem* name = twProperties->item(row, PropertyColumn);
        anyTicked = anyTicked || (name && name->checkState() == Qt::Checked);
    }
    // One ticked row is enough to bring in the conditions section.
    if (anyTicked)
        html += QStringLiteral("<h2>Felt\u00e9telek</h2>") + tableToHtml(twProperties) + QStringLiteral("<br />");
    return html + tableToHtml(twResult) + QStringLiteral("</body></html>");
}

QString SearchWidget::toCsv(const QTableWidget* table, QChar separator)
{
    ListboxDlg dialog(this);
    dialog.setWindowTitle(tr("Select columns"));
    dialog.buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    const QString remembered = rememberedColumns(settingsName);
    QStringList chosen;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QString name = caption(table, column);
        auto* entry = new QListWidgetItem(name);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        // With "Name;Amount" remembered, a table of Name, Date and Amount opens with entries 0 and
        // 2 ticked. A column renamed since then comes up unticked.
        const bool ticked = remembered.isEmpty() || remembered.split(separator).contains(name);
        entry->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        dialog.addItem(entry);
    }
    const bool accepted = dialog.run() == QDialog::Accepted;
    QList<int> columns;
    // Entries were added in column order, so an entry's index is its table column; ticks at 0 and
    // 2 give columns {0, 2}.
    for (int column = 0; column < dialog.lwItems->count(); ++column)
        if (dialog.lwItems->item(column)->checkState() == Qt::Checked) {
            columns << column;
            chosen << caption(table, column);
        }
    // Returning here leaves the remembered choice as it was, and exportToCsv reports the empty
    // text.
    if (columns.isEmpty())
        return QString();
    if (accepted)
        rememberColumns(settingsName, chosen.join(separator));

    CsvWriter csv(separator);
    csv.addRow(chosen);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column : columns) {
            const QTableWidgetItem* cell = table->item(row, column);
            // A missing cell gives an invalid QVariant, which matches neither type and ends as an
            // empty field, keeping the row as long as the header.
            const QVariant data = cell ? cell->data(Qt::UserRole) : QVariant();
            if (data.typeId() == QMetaType::Double)
                csv.addMoney(data.toDouble());
            else if (data.typeId() == QMetaType::QDate)
                // The file keeps the form programs read, whatever the window shows.
                csv.addText(data.toDate().toString(Qt::ISODate));
            else
                csv.addText(cell ? cell->text().trimmed() : QString());
        }
        csv.endRow();
    }
    return csv.toString();
}

bool SearchWidget::exportToHtml(const QString& fileName, const QString& title)
{
    QString error;
    // UTF-8 must match the charset that toHtml declares in the document head.
    if (!writeExportFile(fileName, toHtml(title).toUtf8(), error)) {
        critical(tr("Critical error"), error);
        return false;
    }
    return true;
}

bool SearchWidget::exportToCsv(const QString& fileName, QChar separator)
{
    // The text is complete before the file is touched, so choosing no column leaves an existing
    // file alone.
    const QString text = toCsv(twResult, separator);
    if (text.isEmpty()) {
        warning(tr("Warning"), tr("Empty content"));
        return false;
    }
    QString error;
    if (!writeExportFile(fileName, text.toUtf8(), error)) {
        critical(tr("Critical error"), error);
        return false;
    }
    return true;
}

} // namespace TB
