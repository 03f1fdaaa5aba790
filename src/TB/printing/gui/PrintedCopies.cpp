/*
 * Turns a finished print job into a counted copy: follow ties AfterPrint to count, which asks
 * about paper output, reloads the document and hands DocumentState the number of copies.
 */
#include "TB/printing/gui/PrintedCopies.h"

#include "KM/PrintPreview.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/issuing/DocumentState.h"

#include <QCoreApplication>
#include <QtDebug>

namespace TB {
namespace PrintedCopies {

void count(const KM::PrintPreview& preview, const KM::DocumentPainter* job)
{
    if (!job)
        return;
    // For a file the first test is already false, so the question is not asked.
    if (!preview.lastOutputIsFile() &&
        !askYesNo(QCoreApplication::translate("TB::DocumentListsDlg", "Question"),
                  QCoreApplication::translate("TB::DocumentListsDlg", "Printing of this copy was correct?"), Button::Yes))
        return;
    Document document;
    QString error;
    if (!document.loadFromDB(job->parameter().toInt(), false, false, mainDatabase(), error)) {
        qWarning().noquote() << "PrintedCopies: the document could not be read:" << error;
        critical(QCoreApplication::translate("TB::DocumentListsDlg", "Critical error"), error);
        return;
    }
    // Only a numbered document counts its copies (the model's rule); paper as many times as the
    // print dialog asked for.
    DocumentState::countPrinted(document, preview.lastOutputIsFile() ? 1 : qMax(1, preview.lastCopies()));
}

void follow(KM::PrintPreview* preview)
{
    // The preview is also the context object, so the connection ends with it and the captured
    // pointer is not used after that.
    QObject::connect(preview, &KM::PrintPreview::AfterPrint, preview,
                     [preview](KM::DocumentPainter* job) { count(*preview, job); });
}

} // namespace PrintedCopies
} // namespace TB
