// Compiled on its own with QT_STATICPLUGIN (src/TB/CMakeLists.txt): the engine's plugin is built
// into the program, which imports it.
#include "TB/foundation/gui/PngIcons.h"

#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QImageReader>
#include <QList>
#include <QPixmap>

namespace TB {

QImage readPng(const QString& fileName)
{
    QImageReader png(fileName, "png");
    // Without it the reader would ask every plugin first.
    png.setAutoDetectImageFormat(false);
    QImage image = png.read();
    if (image.isNull()) {
        QImageReader any(fileName);
        image = any.read();
    }
    return image;
}

namespace {

// Holds the files and reads them at the first use into an icon of Qt's own engine, which then
// answers as for any icon made of pixmaps (sizes, the disabled look).
class PngIconEngine : public QIconEngine
{
public:
    void addFile(const QString& fileName, const QSize&, QIcon::Mode mode, QIcon::State state) override
    {
        // As Qt's engine, a file that is not there adds nothing.
        if (!fileName.isEmpty() && QFileInfo::exists(fileName))
            files.append({fileName, mode, state});
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        read().addPixmap(pixmap, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return read().pixmap(size, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return read().pixmap(size / scale, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        read().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return read().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return read().availableSizes(mode, state); }
    bool isNull() override { return files.isEmpty() && icon.isNull(); }
    QString key() const override { return QStringLiteral("TB::PngIconEngine"); }
    QIconEngine* clone() const override { return new PngIconEngine(*this); }

private:
    struct File
    {
        QString name;
        QIcon::Mode mode;
        QIcon::State state;
    };

    QIcon& read()
    {
        for (const File& file : std::as_const(files)) {
            const QImage image = readPng(file.name);
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image), file.mode, file.state);
        }
        files.clear();
        return icon;
    }

    QList<File> files;
    QIcon icon;
};

} // namespace

// Qt asks the icon engine plugins by the file's suffix before it falls back to its own engine.
class PngIconEnginePlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "PngIconEnginePlugin.json")

public:
    // The icon adds the file itself.
    QIconEngine* create(const QString&) override { return new PngIconEngine; }
};

} // namespace TB

#include "PngIcons.moc"
