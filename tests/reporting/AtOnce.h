#pragma once

// Workstations acting at the same instant: each action runs in a thread of its own, on a
// connection of its own to the database of the main connection (named for the action), and all
// are released together once every connection is open.

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/reporting/ReportingSender.h"

#include <QList>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <functional>

using ConnectionAction = std::function<void(const QString& connectionName)>;

inline void runAtOnce(const QList<ConnectionAction>& actions)
{
    QSemaphore ready;
    std::atomic<bool> go{false};
    QList<QThread*> threads;
    for (int i = 0; i < actions.size(); ++i) {
        threads << QThread::create([&, i] {
            const QString name = QStringLiteral("at-once-%1").arg(i);
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(TB::mainDbConnection.connectionName(), name);
                db.open();
                ready.release();
                while (!go.load()) {
                }
                actions.at(i)(name);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        threads.last()->start();
    }
    ready.acquire(int(actions.size()));
    go = true;
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
}

// Two lists' annulments of the row as read, from two workstations at the same instant.
inline QList<TB::ReportingSender::AnnulmentOutcome> annulTwiceAtOnce(const TB::NAVOnlineInvoice& read)
{
    using Outcome = TB::ReportingSender::AnnulmentOutcome;
    QList<Outcome> outcomes{Outcome::Failed, Outcome::Failed};
    const auto annul = [&](int i) {
        return [&, i](const QString& connectionName) {
            TB::ReportingSender lists(connectionName, false, QUuid::createUuid().toString());
            TB::NAVOnlineInvoice row(read);
            QString message;
            outcomes[i] = lists.annul(row, message);
        };
    };
    runAtOnce({annul(0), annul(1)});
    return outcomes;
}
