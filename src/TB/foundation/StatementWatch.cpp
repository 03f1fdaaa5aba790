#include "TB/foundation/StatementWatch.h"

#include <QVariant>
#include <QtDebug>
#include <dlfcn.h>
#include <sys/socket.h>

namespace TB {

namespace {
// The client libraries are loaded by the Qt drivers already; the program only looks them up, so
// that it needs neither of them unless their driver is in use.
void* loadedSymbol(const char* library, const char* symbol)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    return handle ? dlsym(handle, symbol) : nullptr;
}

using SocketOfConnection = int (*)(const void* connection);
// ISC_STATUS* status vector, isc_db_handle*, the kind of cancel.
using CancelOperation = long (*)(long* status, unsigned int* handle, unsigned short option);
constexpr unsigned short cancelRaise = 3; // fb_cancel_raise: the server ends the running statement
constexpr unsigned short cancelAbort = 4; // fb_cancel_abort: the client closes its end at once
} // namespace

StatementWatch::StatementWatch() = default;

StatementWatch::~StatementWatch()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (thread.joinable())
        thread.join();
}

qintptr StatementWatch::targetOf(DatabaseKind::Interrupt how, const QVariant& driverHandle)
{
    if (!driverHandle.isValid() || !driverHandle.constData())
        return 0;
    switch (how) {
    case DatabaseKind::Interrupt::None:
        break;
    case DatabaseKind::Interrupt::CloseSocket: {
        static const auto socketOf = reinterpret_cast<SocketOfConnection>(loadedSymbol("libpq.so.5", "PQsocket"));
        const void* connection = *static_cast<void* const*>(driverHandle.constData());
        const int socket = socketOf && connection ? socketOf(connection) : -1;
        return socket >= 0 ? qintptr(socket) : 0;
    }
    case DatabaseKind::Interrupt::CancelOperation:
        return qintptr(*static_cast<const unsigned int*>(driverHandle.constData()));
    }
    return 0;
}

void StatementWatch::setTarget(DatabaseKind::Interrupt method, qintptr handle)
{
    std::lock_guard<std::mutex> lock(mutex);
    how = handle ? method : DatabaseKind::Interrupt::None;
    target = handle;
}

void StatementWatch::arm(int lockMs, int statementMs, int graceMs)
{
    bool wakeUp = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (how == DatabaseKind::Interrupt::None || statementMs <= 0)
            return;
        if (!thread.joinable())
            thread = std::thread([this]() { loop(); });
        const Clock::time_point now = Clock::now();
        lockAt = now + std::chrono::milliseconds(lockMs);
        statementAt = now + std::chrono::milliseconds(statementMs);
        cutAt = statementAt + std::chrono::milliseconds(qMax(0, graceMs));
        stage = lockMs > 0 && lockMs < statementMs ? Stage::Lock : Stage::Statement;
        ended = Ended::No;
        armed = true;
        // A thread asleep until an earlier deadline looks again then; one asleep until a later
        // one (a statement's limit, where this one has a shorter lock limit) must look now.
        wakeUp = idle || (stage == Stage::Lock ? lockAt : statementAt) < sleepsUntil;
    }
    if (wakeUp)
        wake.notify_one();
}

StatementWatch::Ended StatementWatch::disarm()
{
    std::lock_guard<std::mutex> lock(mutex);
    armed = false;
    return ended;
}

void StatementWatch::interrupt(bool abort)
{
    switch (how) {
    case DatabaseKind::Interrupt::None:
        break;
    case DatabaseKind::Interrupt::CloseSocket:
        // The driver's wait for the answer ends at once, as when the server closes the session.
        ::shutdown(int(target), SHUT_RDWR);
        break;
    case DatabaseKind::Interrupt::CancelOperation: {
        static const auto cancel = reinterpret_cast<CancelOperation>(loadedSymbol("libfbclient.so.2", "fb_cancel_operation"));
        if (!cancel)
            break;
        long status[20] = {};
        unsigned int handle = static_cast<unsigned int>(target);
        cancel(status, &handle, abort ? cancelAbort : cancelRaise);
        break;
    }
    }
}

void StatementWatch::loop()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (!armed || stage == Stage::Done) {
            idle = true;
            wake.wait(lock, [this]() { return stopping || (armed && stage != Stage::Done); });
            idle = false;
            continue;
        }
        const Clock::time_point due = stage == Stage::Lock ? lockAt : stage == Stage::Statement ? statementAt : cutAt;
        if (Clock::now() < due) {
            // Woken early by a stop or a statement with an earlier deadline; otherwise a statement
            // armed meanwhile has a later one, which the next round sleeps until.
            sleepsUntil = due;
            wake.wait_until(lock, due);
            sleepsUntil = Clock::time_point::max();
            continue;
        }
        // Under the lock: the statement cannot end, nor its connection close, meanwhile.
        switch (stage) {
        case Stage::Lock:
            qDebug() << "StatementWatch: a lock wait outlasted its limit; it is cancelled";
            interrupt(false);
            ended = Ended::LockLimit;
            stage = Stage::Statement;
            break;
        case Stage::Statement:
            qDebug() << "StatementWatch: a statement outlasted its limit; it is cancelled";
            if (how == DatabaseKind::Interrupt::CancelOperation)
                interrupt(false);
            // A lock wait already cancelled ends by that cancel, however slowly the server takes
            // it; only the cut tells a server that does not answer at all.
            if (ended != Ended::LockLimit)
                ended = Ended::StatementLimit;
            stage = Stage::Cut;
            break;
        case Stage::Cut:
            qWarning() << "StatementWatch: the database server does not answer; the connection is closed";
            interrupt(true);
            ended = Ended::StatementLimit;
            stage = Stage::Done;
            break;
        case Stage::Done:
            break;
        }
    }
}

} // namespace TB
