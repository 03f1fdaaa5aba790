#pragma once

#include "KM/AbstractThread.h"

#include <QString>
#include <atomic>
#include <memory>

namespace TB {

// Keeps the main database connection usable. A Qt SQL connection belongs to the thread that
// opened it, so the main connection is only ever touched on the GUI thread; what may wait on a
// server that stops answering happens on the checker's own thread, on a connection of its own:
// it asks the server whether the main connection's session still exists. The answer is posted
// to this object, which stays on the GUI thread, and only there is the main connection reopened
// (after the server has been seen to answer).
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

    // One whole check cycle on the calling thread (the GUI thread): the look at the server and
    // what follows from it.
    void checkConnection();

    // What the checker's own connection learnt about the main connection's session.
    enum class Verdict { Alive, SessionGone, ServerSilent, NoServer };
    class Probe;

protected:
    void run() override;

private:
    // On the GUI thread: acts on a verdict about the session given.
    void apply(Verdict verdict, qint64 session);

    QString name;
    std::atomic<int> intervalMs{5000};
    // A cycle is not posted again while the previous one waits for the GUI thread.
    std::atomic<bool> checkPending{false};
    std::unique_ptr<Probe> directProbe;
};

} // namespace TB
