#include "TB/foundation/gui/WidgetMessages.h"

#include "TB/foundation/Seams.h"
#include "TB/foundation/gui/BusyWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSpacerItem>

namespace TB {

namespace {
// A run of text without a blank (a key, an address, a service's text of one long word) is never
// broken by the box: it would widen the box past the screen and be cut off there. It may break
// after every so many characters instead.
QString breakableRuns(const QString& text)
{
    constexpr int longestRun = 60;
    QString shown;
    shown.reserve(text.size());
    int run = 0;
    for (const QChar c : text) {
        shown += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run >= longestRun && !c.isHighSurrogate()) {
            shown += QChar(0x200B);
            run = 0;
        }
    }
    return shown;
}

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
        QMessageBox box(iconOf(kind), title, breakableRuns(text), standardButtons, QApplication::activeWindow());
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
    // A window of its own while the program waits for another workstation: shown at once, its
    // sentence kept up to date, "Mégse" stops the wait.
    setSeam(&Seams::waitNotice, [](const QString& text) {
        static QPointer<QProgressDialog> shown;
        if (text.isEmpty()) {
            delete shown;
            return true;
        }
        if (!shown) {
            shown = new QProgressDialog(QApplication::activeWindow());
            shown->setWindowTitle(QCoreApplication::translate("Main", "Database upgrade"));
            auto* label = new QLabel(shown);
            label->setWordWrap(true);
            label->setTextFormat(Qt::PlainText);
            shown->setLabel(label);
            shown->setMinimumWidth(shown->fontMetrics().averageCharWidth() * 60);
            shown->setRange(0, 0);
            shown->setAutoClose(false);
            shown->setAutoReset(false);
            shown->setMinimumDuration(0);
            shown->setWindowModality(Qt::ApplicationModal);
            shown->show();
        }
        shown->setLabelText(text);
        QCoreApplication::processEvents();
        return !shown->wasCanceled();
    });
}

} // namespace TB
