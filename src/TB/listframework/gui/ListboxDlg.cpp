#include "TB/listframework/gui/ListboxDlg.h"

#include <QListWidgetItem>

namespace TB {

namespace {
ListboxDlg::Runner& runner()
{
    static ListboxDlg::Runner installed;
    return installed;
}
}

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
    return item ? item->data(Qt::UserRole) : QVariant(-1);
}

int ListboxDlg::run() { return runner() ? runner()(this) : exec(); }

void ListboxDlg::setRunner(Runner installed) { runner() = std::move(installed); }

} // namespace TB
