// The bare baseline of the start-up benchmark: Qt's widgets on the same platform, the same
// SQLite file opened and queried, and a main window of the program's size painted once.
// It says so on the same logging category and at the same point as the program. With --text the
// window also shows one line in its status bar, so that it pays for the font system as every
// window with text does.
// Usage: bench_startup_bare SQLITE_FILE [--text]
#include <QApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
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
        window.statusBar()->showMessage(window.windowTitle());
    window.installEventFilter(new FirstPaint(&window));
    window.show();
    return app.exec();
}
