#pragma once

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

// Queues a stored invoice as its final save does: "_CREATED", this program the owner, a lease of
// 300 s. False (with a warning) when the row cannot be written.
inline bool queueStoredInvoice(int documentId)
{
    // The save may have queued it already (in test mode for the test service): the fixture's row
    // replaces that one.
    QSqlQuery drop(TB::mainDatabase());
    drop.prepare(QStringLiteral("DELETE FROM TNAVONLINESZAMLA WHERE FSZAMLA = ?"));
    drop.addBindValue(documentId);
    if (!drop.exec()) {
        qWarning().noquote() << drop.lastError().text();
        return false;
    }
    TB::NAVOnlineInvoice row;
    row.setId(documentId);
    row.setProgramInstance(TB::programInstanceId);
    row.setStatus(TB::NAVOnlineInvoice::statusCreated);
    row.setValidUntil(TB::currentDateTime().addSecs(300));
    QString error;
    if (!row.insertToDB(TB::mainDatabase(), error)) {
        qWarning().noquote() << error;
        return false;
    }
    return true;
}
