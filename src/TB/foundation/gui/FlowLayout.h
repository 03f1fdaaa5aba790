#pragma once

#include <QLayout>
#include <QList>

class QBoxLayout;

namespace TB {

// Lays its widgets out in a row, left to right, and goes on in a new row where the width ends:
// a row of buttons wider than its window wraps instead of hiding its last buttons.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    // Puts a flow in the place of a box layout of a form: its widgets in their order (spacers
    // left out), the same margins and spacing.
    static FlowLayout* replace(QBoxLayout* box);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rect (only measures without apply); the height they take.
    int arrange(const QRect& rect, bool apply) const;
    int gap(Qt::Orientation orientation) const;

    QList<QLayoutItem*> items;
};

} // namespace TB
