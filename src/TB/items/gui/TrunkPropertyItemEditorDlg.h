#pragma once

#include "TB/items/TrunkPropertyFamily.h"
#include "TB/listframework/gui/ItemListDlgT.h"

namespace TB {

// The editor of one property definition; OK is enabled for users who maintain the basics.
class TrunkPropertyItemEditorDlg : public ItemEditorDlgT<TrunkPropertyFamily>
{
    Q_OBJECT

public:
    explicit TrunkPropertyItemEditorDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // A name (blanks count) and a type other than "Undefined".
    bool validate(QString& error) override;
};

} // namespace TB
