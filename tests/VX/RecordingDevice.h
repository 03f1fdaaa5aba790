/*
 * Captures what is painted through QPainter as data, without rendering. A painter opened on Device
 * is given its Engine, which maps text origins and lines through the painter's current transform
 * and appends them to its lists; pixmaps, polygons and paths are dropped. Page number and lists
 * outlive a painter, since begin resets nothing. Nothing here advances the page, so whoever lays
 * out several pages must set it before drawing on the next.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTextItem>
#include <climits>

// A paint device that draws nothing and records what a layout draws on it: every text item
// with its font, pen colour, baseline origin in device pixels and page, and every line.
namespace Recording {

struct Text
{
    int page;
    QString text;
    QFont font;
    QColor colour;
    QPointF origin; // left end of the baseline
};

struct Line
{
    int page;
    QLineF line;
};

class Engine : public QPaintEngine
{
public:
    // With all features claimed, QPainter leaves transforms to the engine, which is why the draw
    // functions map the coordinates themselves.
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        texts << Text{page, item.text(), item.font(), painter()->pen().color(), painter()->combinedTransform().map(point)};
    }
    void drawLines(const QLineF* lines, int count) override
    {
        // The parameter hides the member of the same name, hence this->lines.
        for (int i = 0; i < count; ++i)
            this->lines << Line{page, painter()->combinedTransform().map(lines[i])};
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines << Line{page, painter()->combinedTransform().map(QLineF(lines[i]))};
    }
    Type type() const override { return QPaintEngine::User; }

    int page = 1;
    QList<Text> texts;
    QList<Line> lines;
};

// An A4 sheet at 300 dots per inch.
class Device : public QPaintDevice
{
public:
    static constexpr int dpi = 300;

    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            // 210 mm gives 2480.3 and so 2480 pixels; the height of 297 mm gives 3507.9 and so
            // 3508.
            return qRound(210 / 25.4 * dpi);
        case PdmHeight:
            return qRound(297 / 25.4 * dpi);
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

    // Mutable because paintEngine() is const but must hand out an engine that can be changed.
    mutable Engine engine;
};

} // namespace Recording
