#include "TestRegistry.h"

#include "TB/foundation/gui/PngIcons.h"

#include <QCborMap>
#include <QCborValue>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QPainter>
#include <QPixmap>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

// As the program does.
Q_IMPORT_PLUGIN(PngIconEnginePlugin)

namespace {

// A picture with colour, transparency and detail enough that a scaled or dimmed copy differs.
QImage picture(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colour));
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(size / 4.0, size / 4.0, size / 3.0, size / 5.0));
    return image;
}

QIconEngine* engineOfThePlugin(const QString& fileName)
{
    for (QObject* instance : QPluginLoader::staticInstances())
        if (auto* plugin = qobject_cast<QIconEnginePlugin*>(instance); plugin && instance->inherits("TB::PngIconEnginePlugin"))
            return plugin->create(fileName);
    return nullptr;
}

} // namespace

class PngIconsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

    // The file in the given format under the name given.
    QString write(const QString& name, const QImage& image, const char* format)
    {
        const QString path = folder.filePath(name);
        if (!image.save(path, format))
            return QString();
        return path;
    }

private Q_SLOTS:
    // Qt asks its icon engine plugins by the file's suffix: the program's engine answers for
    // ".png", so every icon of a PNG file (the forms', Qt's own) is read by it.
    void theEngineTakesPngFiles()
    {
        QStringList keys;
        for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
            const QCborMap metaData = QCborValue::fromJsonValue(plugin.metaData().value(QStringLiteral("MetaData"))).toMap();
            if (plugin.metaData().value(QStringLiteral("className")).toString() == QLatin1String("PngIconEnginePlugin"))
                for (const QCborValue& key : metaData.value(QStringLiteral("Keys")).toArray())
                    keys << key.toString();
        }
        QCOMPARE(keys, QStringList{QStringLiteral("png")});
    }

    // An icon of the engine looks as Qt's own icon of the same file, in every mode and at the
    // sizes a window asks for: the picture's own, smaller (scaled down) and larger (not enlarged).
    void looksAsQtDrawsIt_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<int>("mode");
        QTest::newRow("own size") << 24 << QSize(24, 24) << int(QIcon::Normal);
        QTest::newRow("smaller") << 32 << QSize(16, 16) << int(QIcon::Normal);
        QTest::newRow("larger") << 16 << QSize(48, 48) << int(QIcon::Normal);
        QTest::newRow("not square") << 24 << QSize(24, 12) << int(QIcon::Normal);
        QTest::newRow("disabled") << 24 << QSize(24, 24) << int(QIcon::Disabled);
        QTest::newRow("disabled, smaller") << 32 << QSize(16, 16) << int(QIcon::Disabled);
        QTest::newRow("selected") << 24 << QSize(24, 24) << int(QIcon::Selected);
        QTest::newRow("active") << 24 << QSize(24, 24) << int(QIcon::Active);
    }
    void looksAsQtDrawsIt()
    {
        QFETCH(int, side);
        QFETCH(QSize, asked);
        QFETCH(int, mode);
        const QImage image = picture(side, qRgba(40, 140, 220, 200));
        const QString png = write(QStringLiteral("icon%1.png").arg(side), image, "PNG");
        // Another suffix, so that Qt's own engine reads it.
        const QString same = write(QStringLiteral("icon%1.image").arg(side), image, "PNG");
        QVERIFY(!png.isEmpty() && !same.isEmpty());
        QIconEngine* engine = engineOfThePlugin(png);
        QVERIFY(engine);
        QIcon icon(engine);
        icon.addFile(png);
        const QIcon qtIcon(same);
        const auto iconMode = QIcon::Mode(mode);
        QCOMPARE(icon.isNull(), false);
        QCOMPARE(icon.actualSize(asked, iconMode), qtIcon.actualSize(asked, iconMode));
        QCOMPARE(icon.availableSizes(iconMode), qtIcon.availableSizes(iconMode));
        QCOMPARE(icon.pixmap(asked, iconMode).toImage(), qtIcon.pixmap(asked, iconMode).toImage());
        // The suffix alone takes a plain QIcon to the engine.
        QCOMPARE(QIcon(png).pixmap(asked, iconMode).toImage(), qtIcon.pixmap(asked, iconMode).toImage());
    }

    // An icon made of several files (as Qt's own toolbar icons are) draws the one of the size asked.
    void severalSizes()
    {
        QIcon icon;
        QList<QImage> images;
        for (int side : {8, 16, 32}) {
            images << picture(side, qRgba(side * 7, 90, 30, 255));
            const QString path = write(QStringLiteral("sized%1.png").arg(side), images.last(), "PNG");
            QVERIFY(!path.isEmpty());
            icon.addFile(path, QSize(side, side));
        }
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(8, 8), QSize(16, 16), QSize(32, 32)}));
        QCOMPARE(icon.pixmap(QSize(16, 16)).toImage(), QPixmap::fromImage(images.at(1)).toImage());
        QCOMPARE(icon.pixmap(QSize(32, 32)).toImage(), QPixmap::fromImage(images.at(2)).toImage());
    }

    // A file that is not there gives no icon; one named .png that holds another format is read
    // as Qt reads any picture.
    void missingOrOtherContent()
    {
        QVERIFY(QIcon(folder.filePath(QStringLiteral("missing.png"))).isNull());
        QVERIFY(QIcon(folder.filePath(QStringLiteral("missing.png"))).pixmap(QSize(16, 16)).isNull());
        const QImage image = picture(20, qRgba(200, 30, 30, 255)).convertToFormat(QImage::Format_RGB32);
        const QString bmp = write(QStringLiteral("notpng.png"), image, "BMP");
        QVERIFY(!bmp.isEmpty());
        QCOMPARE(QIcon(bmp).pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_RGB32), image);
    }

    // The pictures the windows draw themselves: PNG, other content under a .png name, or none.
    void readPng_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QStringLiteral("back.png") << QByteArray("PNG");
        QTest::newRow("BMP named .png") << QStringLiteral("back-bmp.png") << QByteArray("BMP");
        QTest::newRow("missing") << QStringLiteral("nothing.png") << QByteArray();
    }
    void readPng()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        const QImage image = picture(40, qRgba(20, 160, 60, 255)).convertToFormat(QImage::Format_RGB32);
        const QString path = format.isEmpty() ? folder.filePath(name) : write(name, image, format.constData());
        QVERIFY(!path.isEmpty());
        const QImage read = TB::readPng(path);
        if (format.isEmpty())
            QVERIFY(read.isNull());
        else
            QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
    }
};

TB_REGISTER_TEST(PngIconsTest)
#include "tst_PngIcons.moc"
