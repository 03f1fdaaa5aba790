#pragma once

#include <QLabel>

namespace TB {

// A one-line label that may be narrower than its text: it shows the text shortened in the
// middle with an ellipsis (a path keeps its start and its file name) and keeps a small gap to
// its right neighbour, instead of cutting the text off at its edge. text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // What the label shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace TB
