#pragma once

#include "KM/AbstractThread.h"

#include <QString>
#include <atomic>

namespace TB {

// Keeps the main database connection usable. The thread only paces the cycles: a Qt SQL
// connection belongs to the thread that opened it, so each cycle is posted to this object,
// which stays on the GUI thread, and the check and any reopening run there.
class DBConnCheckerThread : public KM::AbstractThread
{
    Q_OBJECT

public:
    explicit DBConnCheckerThread(QObject* parent = nullptr, const QString& name = QStringLiteral("DBConnCheckerThread"),
                                 bool stopped = false);
    ~DBConnCheckerThread() override;

    // Pause before the first cycle and between cycles; set it before start.
    int interval() const { return intervalMs; }
    void setInterval(int milliseconds) { intervalMs = milliseconds; }

    // One check cycle of the main connection, on the GUI thread.
    void checkConnection();

protected:
    void run() override;

private:
    QString name;
    std::atomic<int> intervalMs{5000};
    // A cycle is not posted again while the previous one waits for the GUI thread.
    std::atomic<bool> checkPending{false};
};

} // namespace TB
