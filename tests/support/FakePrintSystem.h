#pragma once

#include "KM/PrintSystem.h"

#include <QPrinter>
#include <QString>
#include <QStringList>

// A print system with one printer whose jobs land in a PDF file, for machines where none runs;
// installed while it lives. The printer may go away and come back, and refuse jobs (from a given
// one on) before they are handed over or when they are.
class FakePrintSystem
{
public:
    enum Refusal { Takes, RefusesBefore, RefusesWhenHandedOver };

    explicit FakePrintSystem(const QString& output, const QString& name = QStringLiteral("Irodai")) : output(output), name(name)
    {
        KM::PrintSystem system;
        system.printers = [this] { return present ? QStringList{this->name} : QStringList(); };
        system.defaultPrinter = [this] { return present ? this->name : QString(); };
        system.select = [this](QPrinter* printer, const QString& chosen) {
            if (!present || chosen != this->name)
                return false;
            printer->setOutputFileName(this->output);
            return true;
        };
        system.printerOf = [this](const QPrinter* printer) {
            return printer->outputFileName() == this->output ? this->name : QString();
        };
        system.copiesOf = [this](const QPrinter* printer) {
            copies << printer->copyCount();
            jobs << printer->docName();
            return qMax(1, printer->copyCount());
        };
        system.refusal = [this](const QString& printer, bool afterJob) {
            if (!afterJob)
                ++attempts;
            const bool refused = refusal == (afterJob ? RefusesWhenHandedOver : RefusesBefore) && attempts >= refusedFrom;
            return refused ? KM::refusalText(printer, true, false, 3) : QString();
        };
        KM::setPrintSystem(system);
    }
    ~FakePrintSystem() { KM::setPrintSystem({}); }
    FakePrintSystem(const FakePrintSystem&) = delete;
    FakePrintSystem& operator=(const FakePrintSystem&) = delete;

    const QString output;
    const QString name;
    bool present = true;
    Refusal refusal = Takes;
    // The refusal holds from this job on (the first is 1): the jobs before it are taken.
    int refusedFrom = 1;
    int attempts = 0;
    // The copies and the name of each job that got to the printer.
    QList<int> copies;
    QStringList jobs;
};
