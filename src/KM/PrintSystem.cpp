/*
 * Answers questions about printers through a table of functions: which printers exist, how to
 * point a QPrinter at one, and why a job was refused. One static table holds them, filled from the
 * platform on first use. printSystem() hands it out by reference and setPrintSystem() overwrites
 * it in place, so a reference taken earlier sees the new functions. The platform's refusal check
 * loads CUPS at run time, reads the status of the last request or the printer's options, and lets
 * refusalText() word the result. That status belongs to the thread, so the check after a job must
 * run on the thread that handed the job over.
 */
#include "KM/PrintSystem.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace KM {

namespace {

// The few functions of the CUPS library asked here, loaded when first asked (Qt's print support
// has it loaded by then). Its structures as the library declares them.
struct CupsOption
{
    char* name;
    char* value;
};

// Memory filled by CUPS is read through this struct, so the order and types of its members must
// match the library's own declaration.
struct CupsDestination
{
    char* name;
    char* instance;
    int isDefault;
    int optionCount;
    CupsOption* options;
};

struct Cups
{
    using GetNamedDest = CupsDestination* (*)(void* connection, const char* name, const char* instance);
    using FreeDests = void (*)(int count, CupsDestination* destinations);
    using LastError = int (*)();
    GetNamedDest getNamedDest = nullptr;
    FreeDests freeDests = nullptr;
    // The status of the last request of this thread, as Qt's hand-over of a job left it.
    LastError lastError = nullptr;

    // All three or none: a destination fetched without freeDests could not be given back.
    bool usable() const { return getNamedDest && freeDests && lastError; }
};

// Loading is tried once, at the first call, and a failure is remembered too: the table then stays
// empty and usable() is false. The QLibrary going out of scope does not unload the library, so the
// resolved pointers stay valid.
const Cups& cups()
{
    static const Cups loaded = [] {
        Cups found;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return found;
        found.getNamedDest = reinterpret_cast<Cups::GetNamedDest>(library.resolve("cupsGetNamedDest"));
        found.freeDests = reinterpret_cast<Cups::FreeDests>(library.resolve("cupsFreeDests"));
        found.lastError = reinterpret_cast<Cups::LastError>(library.resolve("cupsLastError"));
        return found;
    }();
    return loaded;
}

// Statuses from here on are errors (client errors 0x04xx, server errors 0x05xx and above).
constexpr int firstErrorStatus = 0x0400;

struct PrinterState
{
    bool found = false;
    bool accepting = true;
    int state = 3; // idle; 4 printing, 5 stopped
};

// A name such as "office/duplex" is split at the first slash into the printer "office" and the
// instance "duplex"; without a slash the instance is passed as null. Options CUPS does not report
// leave the defaults: accepting and idle.
PrinterState stateOf(const Cups& library, const QString& printer)
{
    PrinterState result;
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toLocal8Bit();
    CupsDestination* destination =
        library.getNamedDest(nullptr, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!destination)
        return result;
    result.found = true;
    for (int i = 0; i < destination->optionCount; ++i) {
        // QByteArray copies both strings, so nothing here points into the destination once it is
        // freed.
        const QByteArray option = destination->options[i].name;
        const QByteArray value = destination->options[i].value;
        if (option == "printer-is-accepting-jobs")
            result.accepting = value != "false";
        else if (option == "printer-state")
            result.state = value.toInt();
    }
    library.freeDests(1, destination);
    return result;
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks at the callers: those let the
// translation tools find the literals, this call looks them up.
QString trPrintSystem(const char* text) { return QCoreApplication::translate("KM::PrintSystem", text); }

// Any value other than 4 and 5 reads as idle, including the 0 that toInt() gives for text that is
// no number.
QString printerStateText(int state)
{
    switch (state) {
    case 4:
        return trPrintSystem(QT_TRANSLATE_NOOP("KM::PrintSystem", "printing"));
    case 5:
        return trPrintSystem(QT_TRANSLATE_NOOP("KM::PrintSystem", "stopped"));
    default:
        return trPrintSystem(QT_TRANSLATE_NOOP("KM::PrintSystem", "idle"));
    }
}

// Before a job, a printer is refused only when CUPS knows it and says it takes no jobs; an unknown
// one passes. After a job the status alone decides, and the printer's state merely picks the
// sentence. Without a usable library the answer is empty in both cases.
QString cupsRefusal(const QString& printer, bool afterJob)
{
    const Cups& library = cups();
    if (!library.usable())
        return QString();
    // Read before stateOf(), whose own request to CUPS can replace the status the job left. A
    // status of 0x03ff still counts as taken, 0x0400 does not.
    if (afterJob && library.lastError() < firstErrorStatus)
        return QString();
    const PrinterState state = stateOf(library, printer);
    if (!afterJob && (!state.found || state.accepting))
        return QString();
    return refusalText(printer, state.found, state.accepting, state.state);
}

PrintSystem platformPrintSystem()
{
    PrintSystem system;
    system.printers = [] { return QPrinterInfo::availablePrinterNames(); };
    system.defaultPrinter = [] { return QPrinterInfo::defaultPrinterName(); };
    system.select = [](QPrinter* printer, const QString& name) {
        // The paper chosen stays.
        const QPageLayout layout = printer->pageLayout();
        // A file name left from an earlier print to file would keep the output going there, so it
        // is cleared before the native format and the printer are set.
        printer->setOutputFileName(QString());
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(name);
        // Set last, since changing the format or the printer can replace the layout.
        printer->setPageLayout(layout);
        // The setters return nothing, so success is read back from the printer.
        return printer->outputFormat() == QPrinter::NativeFormat && printer->printerName() == name && printer->isValid();
    };
    system.printerOf = [](const QPrinter* printer) {
        return printer->outputFormat() == QPrinter::NativeFormat ? printer->printerName() : QString();
    };
    system.copiesOf = [](const QPrinter* printer) {
        // A copy count of 3 gives 3 on a printer that makes copies itself, and 1 for a file or a
        // printer that does not. qMax keeps the result at 1 or more.
        return printer->outputFormat() == QPrinter::NativeFormat && printer->supportsMultipleCopies()
                   ? qMax(1, printer->copyCount())
                   : 1;
    };
    system.refusal = cupsRefusal;
    return system;
}

PrintSystem& installedPrintSystem()
{
    static PrintSystem system = platformPrintSystem();
    return system;
}

} // namespace

// The order of the tests matters: for a printer that is not found, accepting and state hold mere
// defaults, so they are not looked at.
QString refusalText(const QString& printer, bool found, bool accepting, int state)
{
    if (!found)
        return trPrintSystem(QT_TRANSLATE_NOOP("KM::PrintSystem",
                                               "The print system did not take the job: the printer %1 is no longer there."))
            .arg(printer);
    // Both values go into one arg() call, which fills the places in a single pass: a printer name
    // containing "%2" is not filled in again.
    if (!accepting)
        return trPrintSystem(
                   QT_TRANSLATE_NOOP("KM::PrintSystem", "The printer %1 refuses new jobs: it is %2 and set not to accept any."))
            .arg(printer, printerStateText(state));
    return trPrintSystem(
               QT_TRANSLATE_NOOP("KM::PrintSystem", "The print system did not take the job for the printer %1 (it is %2)."))
        .arg(printer, printerStateText(state));
}

// Empty members are filled from a fresh platform table, not from the one installed before. Passing
// a default-made PrintSystem therefore restores the platform, and a table with only refusal set
// drops an earlier replacement of printers.
void setPrintSystem(const PrintSystem& system)
{
    const PrintSystem fallback = platformPrintSystem();
    PrintSystem& target = installedPrintSystem();
    target.printers = system.printers ? system.printers : fallback.printers;
    target.defaultPrinter = system.defaultPrinter ? system.defaultPrinter : fallback.defaultPrinter;
    target.select = system.select ? system.select : fallback.select;
    target.printerOf = system.printerOf ? system.printerOf : fallback.printerOf;
    target.copiesOf = system.copiesOf ? system.copiesOf : fallback.copiesOf;
    target.refusal = system.refusal ? system.refusal : fallback.refusal;
}

const PrintSystem& printSystem() { return installedPrintSystem(); }

} // namespace KM
