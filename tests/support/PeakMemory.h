#pragma once

#include <QByteArray>
#include <QFile>
#include <malloc.h>

// The process's peak resident memory (Linux), for the tests and benchmarks that bound what one
// piece of work adds to it.
namespace PeakMemory {

// A "Vm...:" line of /proc/self/status, in kB; 0 when there is none.
inline qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

inline qint64 peakKb() { return statusKb("VmHWM:"); }

// Starts the peak again from what the process holds now (clear_refs 5) and returns that resident
// size; 0 where the peak cannot be reset. What the process freed goes back to the system first:
// the work measured would otherwise reuse it unseen.
inline qint64 reset()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 0;
    clear.close();
    return statusKb("VmRSS:");
}

} // namespace PeakMemory
