#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace TB {

// Every message box and question of the program goes through one replaceable function (the
// messages of Seams.h), so that the core stays free of widgets and tests can answer questions
// themselves.
enum class MessageKind { Information, Warning, Critical, Question };

namespace Button {
// Same values as QMessageBox::StandardButton.
constexpr int Ok = 0x00000400;
constexpr int Yes = 0x00004000;
constexpr int No = 0x00010000;
constexpr int Cancel = 0x00400000;
}

using MessageHandler =
    std::function<int(MessageKind kind, const QString& title, const QString& text, int buttons, int defaultButton)>;

// Without a handler the message is logged and answered with the default button (Ok when none
// is given).
int showMessage(MessageKind kind, const QString& title, const QString& text, int buttons = Button::Ok, int defaultButton = 0);

inline void information(const QString& title, const QString& text) { showMessage(MessageKind::Information, title, text); }
inline void warning(const QString& title, const QString& text) { showMessage(MessageKind::Warning, title, text); }
inline void critical(const QString& title, const QString& text) { showMessage(MessageKind::Critical, title, text); }
inline bool askYesNo(const QString& title, const QString& text, int defaultButton)
{
    return showMessage(MessageKind::Question, title, text, Button::Yes | Button::No, defaultButton) == Button::Yes;
}

// The clock of the program: the system's unless the registry's clock replaces it.
QDateTime currentDateTime();

} // namespace TB
