/*
 * Gives the first column the spare width; the other columns are fitted to their contents once, at
 * construction.
 */
#include "TB/items/gui/TrunkPropertyListDlg.h"

#include <QHeaderView>

namespace TB {

TrunkPropertyListDlg::TrunkPropertyListDlg(QWidget* parent, Qt::WindowFlags flags) : ItemListDlgT(parent, flags)
{
    tviewItemList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tviewItemList->resizeColumnsToContents();
}

} // namespace TB
