#include "TB/foundation/gui/WidgetMessages.h"

#include "TB/foundation/Seams.h"
#include "TB/foundation/gui/BusyWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace TB {

namespace {
QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Critical:
        return QMessageBox::Critical;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
}

void installWidgetMessageHandler()
{
    setSeam(&Seams::messages, [](MessageKind kind, const QString& title, const QString& text, int buttons, int defaultButton) {
        const auto standardButtons = buttons ? QMessageBox::StandardButtons(buttons) : QMessageBox::Ok;
        QMessageBox box(iconOf(kind), title, text, standardButtons, QApplication::activeWindow());
        // The texts carry names users typed (a customer, a user): never read as markup.
        box.setTextFormat(Qt::PlainText);
        if (defaultButton)
            box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
        // A short text makes a box narrower than its title: the window manager would cut the
        // title ("Info…ció"). The title and the title bar's buttons always fit.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(
                new QSpacerItem(box.fontMetrics().horizontalAdvance(title) + 160, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
        const AskingCursor asking;
        return box.exec();
    });
}

} // namespace TB
