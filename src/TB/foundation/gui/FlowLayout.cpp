/*
 * Implements a wrapping row as a Qt layout that owns its list of items. One routine, arrange,
 * walks the items both to measure (heightForWidth) and to place them (setGeometry), so the height
 * promised for a width is the height used. Empty items, such as hidden widgets, take no room in
 * any of the size calculations.
 */
#include "TB/foundation/gui/FlowLayout.h"

#include <QBoxLayout>
#include <QStyle>
#include <QWidget>

namespace TB {

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // takeAt gives null once the list is empty, which ends the loop. The items are deleted here,
    // not the widgets they stand for.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

FlowLayout* FlowLayout::replace(QBoxLayout* box)
{
    QWidget* owner = box ? box->parentWidget() : nullptr;
    // Only the layout set on the widget itself can be replaced; a box nested in another layout is
    // left as it is and the caller gets null.
    if (!owner || owner->layout() != box)
        return nullptr;
    // Widgets, margins and spacing are read before the box is deleted, and the flow is created
    // after it: a widget accepts a new layout only while it has none.
    QList<QWidget*> widgets;
    for (int i = 0; i < box->count(); ++i)
        if (QWidget* widget = box->itemAt(i)->widget())
            widgets << widget;
    const QMargins margins = box->contentsMargins();
    const int spacing = box->spacing();
    // A widget keeps its parent when its layout goes.
    delete box;
    auto* flow = new FlowLayout(owner);
    flow->setContentsMargins(margins);
    flow->setSpacing(spacing);
    for (QWidget* widget : std::as_const(widgets))
        flow->addWidget(widget);
    return flow;
}

void FlowLayout::addItem(QLayoutItem* item) { items.append(item); }

int FlowLayout::count() const { return int(items.size()); }

// An index out of range gives null, which Qt relies on when it walks a layout's items.
QLayoutItem* FlowLayout::itemAt(int index) const { return items.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) { return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr; }

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    // At least the widest item: each one stands whole in a row of its own.
    QSize size;
    for (const QLayoutItem* item : items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All in one row.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = qMax(height, hint.height());
        ++shown;
    }
    // Gaps stand between items only: three items have two. The lower bound keeps an empty layout
    // from subtracting a gap.
    width += qMax(0, shown - 1) * gap(Qt::Horizontal);
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::gap(Qt::Orientation orientation) const
{
    // A negative spacing means none was set; then the style of the parent widget decides.
    if (spacing() >= 0)
        return spacing();
    const QWidget* owner = parentWidget();
    if (!owner)
        return 6;
    return owner->style()->pixelMetric(
        orientation == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing : QStyle::PM_LayoutVerticalSpacing, nullptr, owner);
}

// With a width of 200, no margins, gaps of 6 and three items of 80 x 20, the second ends at 166
// and stays in the row; the third would end at 252, so it starts a row at y 26, and the result is
// 46.
int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int across = gap(Qt::Horizontal);
    const int down = gap(Qt::Vertical);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        // The minimum is applied last, so it wins over a smaller maximum.
        const QSize hint = item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        // A new row where this item would pass the right edge; the first of a row stays in it.
        if (rowHeight > 0 && x + hint.width() > area.x() + area.width()) {
            x = area.x();
            y += rowHeight + down;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(qMin(hint.width(), area.width()), hint.height())));
        x += hint.width() + across;
        rowHeight = qMax(rowHeight, hint.height());
    }
    const QMargins margins = contentsMargins();
    // The top margin is already in y through area; subtracting rect.y() makes the result a height,
    // wherever the rectangle lies.
    return y + rowHeight - rect.y() + margins.bottom();
}

} // namespace TB
