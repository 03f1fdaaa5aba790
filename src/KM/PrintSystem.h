#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace KM {

// The print system behind the platform's printers (CUPS), asked at each print: which printers
// there are now, and whether a printer takes jobs. Qt hands a job over without saying whether
// the print system took it, so a refusal is asked of the print system itself. Replaceable, so
// that tests stand in for a print system they cannot run.
struct PrintSystem
{
    // The printers that can be used now, and the default among them (empty when none is).
    std::function<QStringList()> printers;
    std::function<QString()> defaultPrinter;
    // Points the printer at the named one; false when it cannot be used.
    std::function<bool(QPrinter* printer, const QString& name)> select;
    // The printer of the print system that the printer's jobs go to; empty when they go to a file.
    std::function<QString(const QPrinter* printer)> printerOf;
    // The copies the print system makes of a job for the printer: those the print dialog set,
    // where it makes them (a file holds the pages once).
    std::function<int(const QPrinter* printer)> copiesOf;
    // Before a job: empty when the printer takes jobs now. After a job was handed over: empty
    // when the print system took it. Otherwise a sentence naming the printer and its state.
    std::function<QString(const QString& printer, bool afterJob)> refusal;
};

// The sentence for a job the print system refused, by what it says of the printer: whether it
// is there, whether it accepts jobs, and its state (3 idle, 4 printing, 5 stopped). It tells the
// refusal only: what came out and was counted before it is the caller's to say.
QString refusalText(const QString& printer, bool found, bool accepting, int state);

// Installs the functions; members left empty fall back to the platform's print system.
void setPrintSystem(const PrintSystem& system);
const PrintSystem& printSystem();

} // namespace KM
