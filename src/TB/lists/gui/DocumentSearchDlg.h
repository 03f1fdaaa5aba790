#pragma once

#include "TB/lists/gui/SearchDlg.h"

#include <QMap>
#include <QVariant>

class QSqlQuery;

namespace TB {

class PartnerList;

// Searches the documents of every type by the ticked conditions and lists them with their net,
// VAT and gross amounts and a summary row; a double-click previews the row's document.
class DocumentSearchDlg : public SearchDlg
{
    Q_OBJECT

public:
    explicit DocumentSearchDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DocumentSearchDlg() override;

    QString genQuery();
    void bindQueryValues(QSqlQuery& query) const;

    QMap<QString, QVariant> queryValues;
    int currentDocumentId = -1;
    PartnerList* partnerList = nullptr;

protected:
    void createSearchWidget() override;
    void fillResultTable() override;
    void showResultTableItem(QTableWidgetItem* item) override;
};

} // namespace TB
