#pragma once

#include "TB/foundation/MessageService.h"

#include <QLabel>

namespace TB {

// A one-line label that shows what matters of a sentence in a few words and tells the whole
// sentence in its tool tip and in a message box when it is clicked. text() is the short text.
class SummaryLabel : public QLabel
{
    Q_OBJECT

public:
    explicit SummaryLabel(QWidget* parent = nullptr);

    // The few words shown, the whole sentence, and the kind and title of the box that tells it.
    void setSummary(const QString& shortText, const QString& sentence, MessageKind kind, const QString& title);
    QString sentence() const { return whole; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString whole;
    MessageKind boxKind = MessageKind::Information;
    QString boxTitle;
};

} // namespace TB
