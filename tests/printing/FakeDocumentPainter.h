#pragma once

#include "KM/DocumentPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMap>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <QTransform>

// A small layout for the kernel's tests and benchmark: a header, rows and a footer of fixed
// heights (device pixels, or millimetres on the job's device) that print their texts in
// Helvetica. Documents come from a table keyed by the parameter instead of a database.
class FakeDocumentPainter : public KM::DocumentPainter
{
public:
    struct Document
    {
        QString number;
        QList<double> rowHeights;
        int columns = 1; // texts per row
    };

    struct Call
    {
        QString kind; // "header", "detail" or "footer"
        int pageOrIndex;
        QPointF origin; // where the layout's origin lies on the device
        QSizeF size;
        QRectF clip; // the clip in the layout's coordinates
    };

    struct Text
    {
        int page;
        QPointF position; // device coordinates
        QString text;
    };

    // Stands in for the database; loadDocument copies from here.
    static QMap<int, Document>& documents()
    {
        static QMap<int, Document> table;
        return table;
    }

    FakeDocumentPainter() = default;

    double firstHeaderHeight = 30;
    double headerHeight = 15;
    double footerHeight = 20;
    bool millimetres = false;

    int documentId = 0;
    Document document;
    int loadedMode = -1;
    int fontsCreated = 0;
    bool hasFonts = false;

    // Per painter, so a job's counts are its own.
    int headerCalls = 0;
    int detailCalls = 0;
    int footerCalls = 0;
    QList<Call> calls;
    QList<Text>* textRecorder = nullptr;

    int heightCalls() const { return headerCalls + detailCalls + footerCalls; }

    double getHeaderHeight(QPainter* painter, int page) override
    {
        ++headerCalls;
        painter->setFont(font); // measuring changes the painter; the kernel must restore it
        return length(page == 1 ? firstHeaderHeight : headerHeight);
    }

    double getDetailHeight(QPainter*, int index) override
    {
        ++detailCalls;
        return index >= 0 && index < document.rowHeights.size() ? length(document.rowHeights.at(index)) : 0.0;
    }

    int getDetailCount() const override { return int(document.rowHeights.size()); }

    double getFooterHeight(int) override
    {
        ++footerCalls;
        return length(footerHeight);
    }

    void drawHeader(QPainter* painter, int page, const QSizeF& size) override
    {
        record(painter, QStringLiteral("header"), page, size);
        currentPage = page;
        drawLine(painter, QStringLiteral("Document %1").arg(document.number), 0);
    }

    void drawDetail(QPainter* painter, int index, const QSizeF& size) override
    {
        record(painter, QStringLiteral("detail"), index, size);
        drawLine(painter, QStringLiteral("Row %1 of %2").arg(index + 1, 3, 10, QLatin1Char('0')).arg(document.number), 0);
        const double column = size.width() / (document.columns + 1);
        for (int c = 1; c < document.columns; ++c)
            drawLine(painter, formatMoney(1000.5 * c + index), column * (c + 1));
    }

    void drawFooter(QPainter* painter, int page, const QSizeF& size) override
    {
        record(painter, QStringLiteral("footer"), page, size);
        drawLine(painter, QStringLiteral("Page %1/%2").arg(page).arg(getPageCount()), 0);
    }

    void createFonts() override
    {
        ++fontsCreated;
        hasFonts = true;
    }
    void deleteFonts() override { hasFonts = false; }

    bool loadDocument(int mode) override
    {
        loadedMode = mode;
        const auto found = documents().constFind(documentId);
        if (found == documents().constEnd()) {
            document = Document();
            setErrorText(QStringLiteral("The document %1 does not exist.").arg(documentId));
            return false;
        }
        document = *found;
        setErrorText(QString());
        return true;
    }

    void setParameter(const QVariant& value) override { documentId = value.toInt(); }
    QVariant parameter() const override { return documentId; }

    QList<int> drawnDetails() const
    {
        QList<int> indexes;
        for (const Call& call : calls)
            if (call.kind == QLatin1String("detail"))
                indexes << call.pageOrIndex;
        return indexes;
    }

    // The pages whose header or footer was drawn, each once, in the order drawn.
    QList<int> drawnPages() const
    {
        QList<int> pages;
        for (const Call& call : calls)
            if (call.kind != QLatin1String("detail") && !pages.contains(call.pageOrIndex))
                pages << call.pageOrIndex;
        return pages;
    }

protected:
    // A clone keeps the settings and the parameter, not the loaded document or any record.
    FakeDocumentPainter(const FakeDocumentPainter& other)
        : KM::DocumentPainter(other), firstHeaderHeight(other.firstHeaderHeight), headerHeight(other.headerHeight),
          footerHeight(other.footerHeight), millimetres(other.millimetres), documentId(other.documentId),
          textRecorder(other.textRecorder)
    {
    }

    KM::DocumentPainter* clone() const override { return new FakeDocumentPainter(*this); }

private:
    double length(double value) const { return millimetres ? mmToPixel(paintDevice(), value) : value; }

    void record(QPainter* painter, const QString& kind, int pageOrIndex, const QSizeF& size)
    {
        const QRectF clip = painter->hasClipping() ? painter->clipBoundingRect() : QRectF();
        calls << Call{kind, pageOrIndex, painter->transform().map(QPointF(0, 0)), size, clip};
    }

    void drawLine(QPainter* painter, const QString& text, double x)
    {
        if (painter->font() != font)
            painter->setFont(font);
        if (ascentDevice != painter->device()) {
            ascentDevice = painter->device();
            ascent = QFontMetricsF(font, ascentDevice).ascent();
        }
        const QPointF position(x, ascent);
        painter->drawText(position, text);
        if (textRecorder)
            textRecorder->append(Text{currentPage, painter->transform().map(position), text});
    }

    QFont font{QStringLiteral("Helvetica"), 8};
    int currentPage = 0;
    QPaintDevice* ascentDevice = nullptr;
    double ascent = 0.0;
};
