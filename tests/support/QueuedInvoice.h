#pragma once

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"

#include <QtDebug>

// Queues a stored invoice as its final save does: "_CREATED", this program the owner, a lease of
// 300 s. False (with a warning) when the row cannot be written.
inline bool queueStoredInvoice(int documentId)
{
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
