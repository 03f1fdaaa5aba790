#include "TestRegistry.h"

#include "TB/app/HeapPages.h"

#include <QFile>
#include <QtTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum ChildResult { Advised = 0, NotApplied = 10, SmallPages = 11, NoMapping = 12, TooMuchFree = 13, ForkFailed = -1 };

std::string readWhole(const char* path)
{
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(fd);
    return text;
}

// Whether the mapping that holds the address is advised for huge pages ("hg" among its flags).
int adviceAt(std::uintptr_t address)
{
    const std::string smaps = readWhole("/proc/self/smaps");
    std::size_t line = 0;
    bool inside = false;
    while (line < smaps.size()) {
        const std::size_t next = smaps.find('\n', line);
        const std::string text = smaps.substr(line, next == std::string::npos ? std::string::npos : next - line);
        unsigned long start = 0;
        unsigned long end = 0;
        if (std::sscanf(text.c_str(), "%lx-%lx ", &start, &end) == 2)
            inside = start <= address && address < end;
        else if (inside && text.rfind("VmFlags:", 0) == 0)
            return (text + ' ').find(" hg ") != std::string::npos ? Advised : SmallPages;
        if (next == std::string::npos)
            break;
        line = next + 1;
    }
    return NoMapping;
}

// In a child process, whose heap is a copy of this one: the test program's own heap stays as it is.
int inChild(std::size_t beyondFreeSpace)
{
    const pid_t child = ::fork();
    if (child < 0)
        return ForkFailed;
    if (child == 0) {
        if (!TB::useHugePagesForHeap())
            ::_exit(NotApplied);
        // Larger than all the heap's free blocks together: it is taken from new memory, and its
        // end lies past what the heap held before.
        const struct mallinfo2 heap = mallinfo2();
        const std::size_t size = heap.fordblks - heap.keepcost + beyondFreeSpace;
        // A block that large would get a mapping of its own.
        if (size >= (32u << 20))
            ::_exit(TooMuchFree);
        auto* block = static_cast<char*>(std::malloc(size));
        if (!block)
            ::_exit(NoMapping);
        block[size - 1] = 1;
        ::_exit(adviceAt(reinterpret_cast<std::uintptr_t>(block + size - 1)));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return ForkFailed;
    return WEXITSTATUS(status);
}

} // namespace

class HeapPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // New memory of the heap, small blocks and the size of a main window's backing store alike,
    // lies in memory advised for huge pages.
    void newMemoryAdvised_data()
    {
        QTest::addColumn<qint64>("beyondFreeSpace");
        QTest::newRow("a small block") << qint64(64);
        QTest::newRow("a backing store of 900 x 650") << qint64(900 * 650 * 4);
    }
    void newMemoryAdvised()
    {
        QFETCH(qint64, beyondFreeSpace);
        QFile enabled(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        if (!enabled.open(QIODevice::ReadOnly) || enabled.readAll().contains("[never]"))
            QSKIP("The system has no transparent huge pages.");
        const int result = inChild(std::size_t(beyondFreeSpace));
        if (result == TooMuchFree)
            QSKIP("The test program's heap holds too much free memory to tell new memory apart.");
        QCOMPARE(result, int(Advised));
    }
};

TB_REGISTER_TEST(HeapPagesTest)
#include "tst_HeapPages.moc"
