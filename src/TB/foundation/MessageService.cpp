#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QMutex>
#include <QtDebug>

namespace TB {

namespace {
QMutex seamMutex;
MessageHandler messageHandler;
std::function<QDateTime()> clockFunction;

int defaultHandler(MessageKind kind, const QString& title, const QString& text, int, int defaultButton)
{
    const char* kinds[] = {"information", "warning", "critical", "question"};
    qWarning().noquote() << "showMessage" << kinds[int(kind)] << title << text;
    return defaultButton ? defaultButton : Button::Ok;
}
}

void setMessageHandler(MessageHandler handler)
{
    QMutexLocker lock(&seamMutex);
    messageHandler = std::move(handler);
}

int showMessage(MessageKind kind, const QString& title, const QString& givenText, int buttons, int defaultButton)
{
    QString text = givenText;
    if (text.trimmed().isEmpty() && kind != MessageKind::Information) {
        // A box without a text tells the user nothing; the log shows where it came from.
        qWarning().noquote() << "showMessage: a message without text, titled" << title;
        text = QCoreApplication::translate("Main", "The operation failed, and the program was given no reason for it.");
    }
    MessageHandler handler;
    {
        QMutexLocker lock(&seamMutex);
        handler = messageHandler;
    }
    if (handler)
        return handler(kind, title, text, buttons, defaultButton);
    return defaultHandler(kind, title, text, buttons, defaultButton);
}

void setClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&seamMutex);
    clockFunction = std::move(clock);
}

QDateTime currentDateTime()
{
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&seamMutex);
        clock = clockFunction;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

} // namespace TB
