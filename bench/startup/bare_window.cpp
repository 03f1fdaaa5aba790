// The bare baseline of the start-up benchmark: Qt's widgets on the same platform, the same
// SQLite file opened and queried, and a main window of the program's size painted once.
// It says so on the same logging category and at the same point as the program. With --text the
// window shows the text of the program's first window in the same fonts, as a first start on
// SQLite in test mode shows it in Hungarian: the menus' titles (all but the first disabled until
// the login), the status bar's labels with the mode's label in bold, and at the bottom of the
// workspace the mode in 24 pt bold with the service's address in 12 pt above it. Each font costs
// the font system as much in any program, so the program is measured against what it shows.
// Usage: bench_startup_bare SQLITE_FILE [--text]
#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStartup, "tallowbridge.startup", QtWarningMsg)

namespace {

// The program's rule: the first paint event of the window, reported once the paint has been
// flushed and the event loop is free again.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this]() {
                qCDebug(lcStartup) << "The main window is painted";
                deleteLater();
            });
        }
        return false;
    }
};

// The workspace's banner: drawn where and as the program draws it.
class Banner : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QFont font = painter.font();
        font.setWeight(QFont::Bold);
        font.setPointSize(24);
        painter.setFont(font);
        painter.setPen(QColor(Qt::red));
        painter.drawText(QRect(5, 5, width() - 5, height() - 5), Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("NAV Online Számla - TESZT üzemmód"));
        const int bannerHeight = painter.fontMetrics().height();
        font.setWeight(QFont::Normal);
        font.setPointSize(12);
        painter.setFont(font);
        painter.setPen(QColor(Qt::gray));
        painter.drawText(QRect(5, 5, width() - 10, height() - 5 - bannerHeight), Qt::AlignLeft | Qt::AlignBottom,
                         painter.fontMetrics().elidedText(QStringLiteral("https://api-test.onlineszamla.nav.gov.hu/"),
                                                          Qt::ElideMiddle, width() - 10));
    }
};

// The database file's label: in a narrow status bar it gives way, shortened in its middle.
class PathLabel : public QLabel
{
public:
    PathLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setContentsMargins(0, 0, fontMetrics().averageCharWidth(), 0);
        setMinimumWidth(12 * fontMetrics().averageCharWidth());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()), foregroundRole());
    }
};

void showProgramText(QMainWindow& window, const QString& databaseFile)
{
    const QStringList menus{QStringLiteral("&Rendszer"), QStringLiteral("&Alapadatok"), QStringLiteral("Bizonylatok"),
                            QStringLiteral("Keresések")};
    for (const QString& title : menus)
        window.menuBar()->addMenu(title)->setEnabled(title == menus.first());
    window.statusBar()->addWidget(new QLabel(QStringLiteral("SQLite Adatbázis >> "), &window));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("Kiszolgáló: localhost"), &window));
    window.statusBar()->addWidget(new PathLabel(QStringLiteral("Név: ") + databaseFile, &window));
    // The login's label, empty until someone logs in.
    window.statusBar()->addWidget(new QLabel(&window));
    auto* mode = new QLabel(QStringLiteral("NAV TESZT üzemmód: nincs beküldés"), &window);
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::red);
    mode->setPalette(palette);
    QFont bold;
    bold.setBold(true);
    mode->setFont(bold);
    window.statusBar()->addPermanentWidget(mode);
    window.setCentralWidget(new Banner(&window));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString databaseFile = QString::fromLocal8Bit(argv[1]);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(databaseFile);
    if (!db.open())
        return 1;
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("SELECT FMAJOR, FMINOR FROM TVERSION")) || !version.next())
        return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("%1.%2").arg(version.value(0).toInt()).arg(version.value(1).toInt()));
    // The program's main window is never smaller (the minimum size of its form): a window of the
    // same size fills as many pixels in its first paint.
    window.resize(900, 650);
    if (argc > 2 && qstrcmp(argv[2], "--text") == 0)
        showProgramText(window, databaseFile);
    window.installEventFilter(new FirstPaint(&window));
    window.show();
    return app.exec();
}
