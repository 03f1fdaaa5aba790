#pragma once

#include "TB/items/TrunkPropertyFamily.h"
#include "TB/items/gui/TrunkPropertyItemEditorDelegate.h"
#include "TB/items/gui/TrunkPropertyItemEditorDlg.h"
#include "TB/listframework/gui/ItemListDlgT.h"

namespace TB {

// The MDI list of the item property definitions. The main window makes it with itself as
// parent and Qt::SubWindow and hands it to the workspace.
class TrunkPropertyListDlg : public ItemListDlgT<TrunkPropertyFamily>
{
    Q_OBJECT

public:
    explicit TrunkPropertyListDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};

} // namespace TB
