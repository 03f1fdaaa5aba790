#pragma once

#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class QPaintDevice;
class QPainter;

namespace KM {

class DocumentPainter;

// Ends a job painter (its fonts) before deleting it.
struct DocumentPainterDeleter
{
    void operator()(DocumentPainter* painter) const;
};
using DocumentPainterPtr = std::unique_ptr<DocumentPainter, DocumentPainterDeleter>;

// Page painter of one document format: a layout answers how high its header, each detail row
// and its footer are and draws them; the kernel splits the rows into pages and draws a page.
//
// The format registry keeps one painter per format as a prototype. Every preview, print or
// PDF job works on its own clone (cloneForJob), in this order: set the parameter, loadDocument,
// setSizeClientArea, calculatePageSizes with the painter that will draw, then drawPage for each
// page. Heights are measured once per job and cached, so the layout sees each row's height
// asked once; pages may be drawn in any order and each on its own (the preview draws only the
// visible ones), so a layout must not carry state from one drawn row or page to the next.
class DocumentPainter
{
public:
    DocumentPainter();
    virtual ~DocumentPainter();
    DocumentPainter& operator=(const DocumentPainter&) = delete;

    // What a layout implements. Pages count from 1, rows from 0; sizes are device pixels of
    // the device the job draws on (paintDevice()).
    virtual void drawHeader(QPainter* painter, int page, const QSizeF& sizeClientArea);
    virtual double getHeaderHeight(QPainter* painter, int page) = 0;
    virtual void drawDetail(QPainter* painter, int index, const QSizeF& size);
    virtual double getDetailHeight(QPainter* painter, int index) = 0;
    virtual int getDetailCount() const = 0;
    virtual void drawFooter(QPainter* painter, int page, const QSizeF& size);
    virtual double getFooterHeight(int page) = 0;
    virtual void createFonts() = 0;
    virtual void deleteFonts() = 0;
    // Loads the document named by the parameter and builds the rows; false with errorText()
    // set when it cannot, and the job is then refused.
    virtual bool loadDocument(int mode) = 0;
    virtual void setParameter(const QVariant& value) = 0;
    virtual QVariant parameter() const = 0;

    // A painter for one job: the same layout with this painter's settings and parameter, its
    // own fonts (when this one has begun), and no document, device or pages yet.
    DocumentPainterPtr cloneForJob() const;

    void begin();
    void end();
    bool hasBegun() const { return begun; }

    void setSizeClientArea(const QSizeF& sizeClientArea);
    const QSizeF& sizeClientArea() const { return clientArea; }

    // Measures the header, footer and every row with the painter that is about to draw (it
    // is left as it was) and assigns the rows to pages; the device is the painter's.
    void calculatePageSizes(QPainter* painter);
    // The same with a painter of its own, for a device that nothing paints on yet; false when
    // the device is busy (a device takes one painter at a time: measure with that one).
    bool calculatePageSizes(QPaintDevice* device);
    // Draws one page with the origin at the top-left corner of the client area; lays the
    // pages out first when the job has not done so for this painter's device.
    void drawPage(QPainter* painter, int page);
    int getPageCount() const { return pageCount; }
    QPaintDevice* paintDevice() const { return device; }

    double getDetailsHeightOnPage(QPainter* painter, int page);
    void drawDetails(QPainter* painter, int page, const QSizeF& size);
    // The rows the fit rule puts on a page: [first, first + count).
    int firstDetailOnPage(int page) const;
    int detailCountOnPage(int page) const;

    void setRounding(int unit) { roundingUnit = unit; }
    int rounding() const { return roundingUnit; }
    int getRounding() const { return roundingUnit; }

    // The reason of the last failed load.
    const QString& errorText() const { return loadError; }

    static double mmToInch(double mm);
    static double inchToPixel(QPaintDevice* device, double inch);
    static double mmToPixel(QPaintDevice* device, double mm);
    // The locale of every printed number: Hungarian (Hungary).
    static QLocale moneyLocale();
    // 0 decimals when amounts are rounded (unit 1 or 5), 2 otherwise; the value is not rounded here.
    QString formatMoney(double value) const;

protected:
    // Copies the settings (rounding) but no job state; layouts copy their own settings and
    // parameter and must not share anything they delete (hold fonts by value).
    DocumentPainter(const DocumentPainter& other);
    // A copy of the layout, e.g. "return new MyLayout(*this);".
    virtual DocumentPainter* clone() const = 0;
    void setErrorText(const QString& text) { loadError = text; }

private:
    void layOut(QPainter* painter);
    double measuredDetailsHeight(int page) const;

    QSizeF clientArea{-1.0, -1.0};
    int pageCount = 0;
    QPaintDevice* device = nullptr;
    int roundingUnit = 0;
    bool begun = false;
    QString loadError;

    // The job's measurements: valid for `device` and `clientArea` until either changes.
    bool laidOut = false;
    QVector<double> detailHeights;
    QVector<double> headerHeights; // per page
    QVector<double> footerHeights; // per page
    QVector<int> firstDetail;      // per page, plus the row count at the end
};

} // namespace KM
