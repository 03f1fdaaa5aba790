/*
 * Fills a list with entries, shows it and reads the current entry back; the data that addDataItem
 * stores under Qt::UserRole is what currentData returns.
 */
#include "TB/listframework/gui/ListboxDlg.h"

#include "TB/foundation/Seams.h"

#include <QListWidgetItem>

namespace TB {

ListboxDlg::ListboxDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) { setupUi(this); }

void ListboxDlg::addItem(QListWidgetItem* item) { lwItems->addItem(item); }

void ListboxDlg::addDataItem(const QString& text, const QVariant& data)
{
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    lwItems->addItem(item);
}

void ListboxDlg::clear() { lwItems->clear(); }

int ListboxDlg::currentIndex() const { return lwItems->currentItem() ? lwItems->currentRow() : -1; }

QString ListboxDlg::currentText() const
{
    const QListWidgetItem* item = lwItems->currentItem();
    return item ? item->text() : QString();
}

QVariant ListboxDlg::currentData() const
{
    const QListWidgetItem* item = lwItems->currentItem();
    // An entry added without data gives an invalid QVariant, so -1 stays distinct from that case.
    return item ? item->data(Qt::UserRole) : QVariant(-1);
}

// A runner replaces exec, so its result must be a QDialog code: SearchWidget::toCsv compares it
// with Accepted.
int ListboxDlg::run()
{
    const auto runner = seam(&Seams::runChooser);
    return runner ? runner(this) : exec();
}

} // namespace TB
