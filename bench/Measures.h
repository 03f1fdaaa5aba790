#pragma once

// What the benchmarks share: a series of one figure over the rounds, the machine's load printed
// beside the figures, the process's memory, and where SQLite's test files are made.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <sys/vfs.h>

namespace Bench {

// One figure over the rounds: the median and the range (min - max).
struct Series
{
    QList<double> values;
    // The value at a share (0 to 1) of the rounds in sorted order: 0.5 the median, 0.9 the p90.
    double at(double share) const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(std::min(sorted.size() - 1, qsizetype(share * double(sorted.size()))));
    }
    double median() const { return at(0.5); }
    double min() const { return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// The load average of the last 1, 5 and 15 minutes.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

// A memory figure of /proc/self/status in MB: VmRSS (resident now) or VmHWM (its peak, since the
// start or the last reset through /proc/self/clear_refs); -1 where there is none.
inline double statusMegabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Whether the folder is on a memory file system (tmpfs).
inline bool inMemory(const QString& folder)
{
    struct statfs info
    {
    };
    return statfs(QFile::encodeName(folder).constData(), &info) == 0 && info.f_type == 0x01021994;
}

// Where SQLite's test files are made while the guard lives: the folder given, or the system's.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString& folder) : before(qgetenv("TMPDIR"))
    {
        if (!folder.isEmpty())
            qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolder() { qputenv("TMPDIR", before); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    QByteArray before;
};

} // namespace Bench
