/*
 * Passes messages and clock queries to the replaceable functions of the seams registry, and falls
 * back to the log and the system clock when none is set.
 */
#include "TB/foundation/MessageService.h"

#include "TB/foundation/Seams.h"

#include <QCoreApplication>
#include <QtDebug>

namespace TB {

namespace {
int defaultHandler(MessageKind kind, const QString& title, const QString& text, int, int defaultButton)
{
    // Indexed by the enum's value, so the order must stay that of MessageKind.
    const char* kinds[] = {"information", "warning", "critical", "question"};
    qWarning().noquote() << "showMessage" << kinds[int(kind)] << title << text;
    // A default of 0 means none was given: warning() gets Ok here, while askYesNo() with
    // Button::No gets No.
    return defaultButton ? defaultButton : Button::Ok;
}
}

int showMessage(MessageKind kind, const QString& title, const QString& givenText, int buttons, int defaultButton)
{
    QString text = givenText;
    if (text.trimmed().isEmpty() && kind != MessageKind::Information) {
        // A box without a text tells the user nothing; the log shows where it came from.
        qWarning().noquote() << "showMessage: a message without text, titled" << title;
        // Replaced before the handler is chosen, so a handler and the log show the same text.
        text = QCoreApplication::translate("Main", "The operation failed, and the program was given no reason for it.");
    }
    const MessageHandler handler = seam(&Seams::messages);
    if (handler)
        return handler(kind, title, text, buttons, defaultButton);
    return defaultHandler(kind, title, text, buttons, defaultButton);
}

QDateTime currentDateTime()
{
    const std::function<QDateTime()> clock = seam(&Seams::clock);
    return clock ? clock() : QDateTime::currentDateTime();
}

} // namespace TB
