/*
 * Checks a tabbed window area from the outside: which windows stay open as tabs, what becomes of
 * one that is refused or closed, and where the background image is painted. Windows come from a
 * small helper and are handed over through showSubWindow, and their titles are read back in
 * creation order, so the tests compare plain string lists. Deletion is watched through QPointer,
 * which turns null when its object dies. The painting test grabs the widget and samples pixels of
 * a four-coloured image.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/app/ImgWorkspace.h"

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QtTest>

namespace {
QMdiSubWindow* windowTitled(const QString& title, QWidget* parent)
{
    auto* window = new QMdiSubWindow(parent, Qt::SubWindow);
    window->setWindowTitle(title);
    return window;
}

// Creation order does not change when a tab is activated, so opening Groups, Types and then Groups
// again still reads as Groups, Types.
QStringList openTitles(const TB::ImgWorkspace& workspace)
{
    QStringList titles;
    for (QMdiSubWindow* window : workspace.subWindowList(QMdiArea::CreationOrder))
        titles << window->windowTitle();
    return titles;
}

// Four quadrants of distinct colours, so that a grab tells where the image's centre landed.
QPixmap quadrants(int width, int height)
{
    QPixmap image(width, height);
    QPainter painter(&image);
    // The right and bottom quadrants take the remainder of the halving, so an odd size leaves no
    // unpainted strip. An image of 60 x 40 is split at x = 30 and y = 20.
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}
}

class WorkspaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showSubWindow_data()
    {
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("active");
        QTest::newRow("one window") << QStringList{"Groups"} << QStringList{"Groups"} << QStringLiteral("Groups");
        QTest::newRow("same title twice") << QStringList{"Groups", "Groups"} << QStringList{"Groups"} << QStringLiteral("Groups");
        QTest::newRow("titles differing in case")
            << QStringList{"Groups", "groups"} << QStringList{"Groups", "groups"} << QStringLiteral("groups");
        QTest::newRow("an earlier tab activated again")
            << QStringList{"Groups", "Types", "Groups"} << QStringList{"Groups", "Types"} << QStringLiteral("Groups");
    }
    void showSubWindow()
    {
        QFETCH(QStringList, requested);
        QFETCH(QStringList, open);
        QFETCH(QString, active);
        // Declared before the workspace so that it is destroyed after it; in the other order the
        // parent would delete a child that lives on the stack.
        QWidget parent;
        TB::ImgWorkspace workspace(nullptr, &parent);
        workspace.resize(600, 400);
        parent.show();

        QList<QPointer<QMdiSubWindow>> handed;
        QList<bool> shownAtHandOver;
        for (const QString& title : requested) {
            handed << windowTitled(title, &parent);
            workspace.showSubWindow(handed.last());
            // Visibility is noted right after each hand-over, so that windows handed over later
            // cannot affect it. The null check comes first because a duplicate is already deleted
            // here.
            shownAtHandOver << (handed.last() && handed.last()->isVisible());
        }
        QCOMPARE(openTitles(workspace), open);
        QVERIFY(workspace.activeSubWindow());
        QCOMPARE(workspace.activeSubWindow()->windowTitle(), active);
        QCOMPARE(workspace.viewMode(), QMdiArea::TabbedView);
        QVERIFY(workspace.tabsClosable());

        // A duplicate is deleted at once, never shown; every kept window is a tab of its own.
        QStringList seen;
        for (int i = 0; i < handed.size(); ++i) {
            // For Groups, Types, Groups the third entry is the duplicate: its pointer must be
            // null, while the first two windows live on.
            const bool duplicate = seen.contains(requested[i]);
            seen << requested[i];
            QCOMPARE(handed[i].isNull(), duplicate);
            QCOMPARE(shownAtHandOver[i], !duplicate);
        }
    }

    void nullWindowIgnored()
    {
        TB::ImgWorkspace workspace(nullptr, nullptr);
        workspace.showSubWindow(windowTitled(QStringLiteral("Groups"), nullptr));
        // The null follows a real window, so the list below also shows that the call left the open
        // tab alone.
        workspace.showSubWindow(nullptr);
        QCOMPARE(openTitles(workspace), QStringList{QStringLiteral("Groups")});
    }

    void closingATabDeletesItsWindow()
    {
        QWidget parent;
        TB::ImgWorkspace workspace(nullptr, &parent);
        workspace.resize(600, 400);
        parent.show();
        QPointer<QMdiSubWindow> first = windowTitled(QStringLiteral("Groups"), &parent);
        workspace.showSubWindow(first);
        workspace.showSubWindow(windowTitled(QStringLiteral("Types"), &parent));

        auto* tabs = workspace.findChild<QTabBar*>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        // The close button of the first tab, as the user presses it.
        auto* close = qobject_cast<QAbstractButton*>(tabs->tabButton(0, QTabBar::RightSide));
        QVERIFY(close);
        close->click();
        // The deletion may wait for the event loop, so the check processes events until the
        // pointer is null or the limit has passed.
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), kWaitLimitMs);
        QCOMPARE(openTitles(workspace), QStringList{QStringLiteral("Types")});

        // The title of a closed window is free again: the new window is kept, and it comes after
        // Types because it was created later.
        QPointer<QMdiSubWindow> again = windowTitled(QStringLiteral("Groups"), &parent);
        workspace.showSubWindow(again);
        QVERIFY(!again.isNull());
        QCOMPARE(openTitles(workspace), (QStringList{QStringLiteral("Types"), QStringLiteral("Groups")}));
    }

    void backgroundImageCentred_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::newRow("smaller than the workspace") << QSize(60, 40);
        QTest::newRow("larger than the workspace") << QSize(1500, 1100);
    }
    void backgroundImageCentred()
    {
        QFETCH(QSize, imageSize);
        // The workspace gets the address of this pixmap, so the image is declared first and
        // outlives it.
        QPixmap image = quadrants(imageSize.width(), imageSize.height());
        TB::ImgWorkspace workspace(&image, nullptr);
        // White is none of the four quadrant colours, so a background pixel cannot be mistaken for
        // the image.
        workspace.setBackground(QBrush(Qt::white, Qt::SolidPattern));
        workspace.resize(400, 300);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));

        const QImage shot = workspace.grab().toImage();
        const QPoint centre(workspace.width() / 2, workspace.height() / 2);
        // Six pixels off the centre on each diagonal leave room for rounding at the seams and
        // still lie inside the small image, which reaches 30 and 20 pixels from its centre.
        const int d = 6;
        QCOMPARE(QColor(shot.pixel(centre + QPoint(-d, -d))), QColor(Qt::red));
        QCOMPARE(QColor(shot.pixel(centre + QPoint(d, -d))), QColor(Qt::green));
        QCOMPARE(QColor(shot.pixel(centre + QPoint(-d, d))), QColor(Qt::blue));
        QCOMPARE(QColor(shot.pixel(centre + QPoint(d, d))), QColor(Qt::yellow));
        // Outside a small image the background shows; a large one covers everything.
        const QColor corner(shot.pixel(10, 10));
        // Centred on 400 x 300, the large image starts at (200 - 750, 150 - 550) = (-550, -400),
        // so this pixel falls into its red quadrant. The small one covers x from 170 to 229 and y
        // from 130 to 169, far from the corner.
        QCOMPARE(corner, imageSize.width() < 400 ? QColor(Qt::white) : QColor(Qt::red));
    }
};

TB_REGISTER_TEST(WorkspaceTest)
#include "tst_Workspace.moc"
