#include "TB/foundation/gui/WidgetMessages.h"

#include "TB/foundation/MessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace TB {

void installWidgetMessageHandler()
{
    setMessageHandler([](MessageKind kind, const QString& title, const QString& text, int buttons, int defaultButton) {
        const auto standardButtons = QMessageBox::StandardButtons(buttons);
        const auto defaultOne = QMessageBox::StandardButton(defaultButton);
        QWidget* parent = QApplication::activeWindow();
        switch (kind) {
        case MessageKind::Information:
            return int(QMessageBox::information(parent, title, text, standardButtons, defaultOne));
        case MessageKind::Warning:
            return int(QMessageBox::warning(parent, title, text, standardButtons, defaultOne));
        case MessageKind::Critical:
            return int(QMessageBox::critical(parent, title, text, standardButtons, defaultOne));
        case MessageKind::Question:
            return int(QMessageBox::question(parent, title, text, standardButtons, defaultOne));
        }
        return int(QMessageBox::NoButton);
    });
}

} // namespace TB
