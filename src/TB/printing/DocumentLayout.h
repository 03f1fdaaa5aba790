#pragma once

#include "KM/DocumentPainter.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentDetail.h"
#include "TB/printing/LayoutStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPen>
#include <QPixmap>
#include <QVector>
#include <array>

namespace TB {

// The small pieces every layout draws with.
namespace Layout {
// A number in the printed numbers' locale (Hungarian), fixed notation.
QString fixed(double value, int decimals = 2);
// "yyyy.MM.dd.", nothing for no date.
QString dateText(const QDate& date);
// The painter's pen in black of width 1, or in red.
QPen blackPen(const QPainter* painter);
QPen redPen(const QPainter* painter);
// Millimetres in pixels of the painter's device.
double mm(const QPainter* painter, double millimetres);
// The notes printed on electronic invoices and under the reverse charge.
const QString& electronicInvoiceNote();
const QString& reverseChargeNote();
} // namespace Layout

// The drawing of every built-in page layout, both families and their variants: a title
// block, on page 1 the parties and the remarks, a details header with the document data and
// the column captions, one row per document line, remark text line, VAT subtotal and the
// grand total, and a footer with the legal notes, signatures and the page number. The layout
// classes differ only in their LayoutStyle.
//
// What a page shows depends only on the loaded document and the page number, never on what
// was drawn before, so the pages may be drawn in any order (the preview draws the visible
// ones); the running item numbers are given to the rows when the document is loaded.
class DocumentLayout : public KM::DocumentPainter
{
public:
    enum FontIndex { TitleFont, NameFont, BoldFont, TextFont, BodyFont, SmallFont, TinyFont, FontCount };

    ~DocumentLayout() override;

    void drawHeader(QPainter* painter, int page, const QSizeF& sizeClientArea) override;
    double getHeaderHeight(QPainter* painter, int page) override;
    void drawDetail(QPainter* painter, int index, const QSizeF& size) override;
    double getDetailHeight(QPainter* painter, int index) override;
    int getDetailCount() const override;
    void drawFooter(QPainter* painter, int page, const QSizeF& size) override;
    double getFooterHeight(int page) override;
    void createFonts() override;
    void deleteFonts() override;
    // Loads the document named by the parameter with its lines over the main connection and
    // turns it into rows. Mode 1, 2 and 3 print it as having been printed 0, 1 and 2 times.
    bool loadDocument(int mode) override;
    void setParameter(const QVariant& value) override;
    QVariant parameter() const override;

    // The blocks of the header, each drawn from the y coordinate top.
    virtual void drawTitle(QPainter* painter, int page, const QSizeF& size, double top);
    virtual void drawParties(QPainter* painter, int page, const QSizeF& size, double top);
    virtual int countRemarkLines() const;
    virtual void drawRemarks(QPainter* painter, int page, const QSizeF& size, double top);
    virtual void drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top);
    virtual double getTitleHeight(QPainter* painter, int page);
    virtual double getPartiesHeight(QPainter* painter, int page);
    virtual double getRemarksHeight(QPainter* painter, int page);
    virtual double getDetailsHeaderHeight(QPainter* painter, int page);
    // One party box; y moves down by the box's full height, whatever lines are empty.
    void drawPartyBox(const DocumentParty& party, QPainter* painter, double& y, double x, double width);

    const Document& document() const { return loadedDocument; }
    const DocumentDetailList& details() const { return rows; }
    const LayoutStyle& style() const { return layoutStyle; }
    const QFont& font(FontIndex index) const { return fonts[index]; }
    // 22 prints business documents as pro forma invoices, 23 as prepayment requests, 21 gives
    // the delivery-note captions, anything else prints delivery notes (where the style reads
    // the kind from the painter).
    int painterDocumentType() const { return documentType; }
    // The buyer owes the VAT: no VAT columns, subtotals or VAT totals.
    bool isReverseChargeLayout() const { return layoutStyle.total == LayoutStyle::Total::ReverseCharge; }

protected:
    DocumentLayout(int documentType, const LayoutStyle& style);
    // A painter for another job: the same layout and parameter, nothing loaded.
    DocumentLayout(const DocumentLayout& other);
    LayoutStyle& mutableStyle() { return layoutStyle; }

    // Sets the font on the painter; the line height is its pixel size on the device times factor.
    double lineHeight(QPainter* painter, FontIndex index, double factor);
    void useFont(QPainter* painter, FontIndex index);
    // Forgets which font the painter holds (after the painter's font was set directly).
    void forgetFont() { currentFont = -1; }
    // QPainter::drawText into a box in the font last used, a text of one line placed directly:
    // the same place and the same clipping to the box, without a paragraph layout per text.
    void drawText(QPainter* painter, const QRectF& box, int flags, const QString& text);
    // What loading the document found: any line an intermediated service; the home currency's code.
    bool hasIntermediatedItems() const { return intermediated; }
    const QString& homeCurrency() const { return homeCurrencyCode; }
    // The loaded document's totals, which the subtotal and grand total rows print.
    const DocumentTotals& totals() const { return documentTotals; }
    // A total in the decimals of the totals: none in whole forints, otherwise 2.
    QString totalAmount(double value) const;
    // A forint amount of the home-currency column, in whole forints.
    static QString homeAmount(double forints) { return Layout::fixed(double(roundToMultiple(1, forints)), 0); }
    // The caption of the payable amount under cash rounding, with the gross it is made from.
    QString payableCaption(bool twoDecimals) const;

private:
    void measureFonts(QPainter* painter);
    double columnUnit(double width, double padding) const;
    int businessKind() const;
    QString title(QString& subtitle) const;
    void drawItemRow(QPainter* painter, int index, const QSizeF& size);
    void drawSubtotalRow(QPainter* painter, const DocumentDetail& row, const QSizeF& size);
    void drawTotalRow(QPainter* painter, const DocumentDetail& row, const QSizeF& size);
    void drawReverseChargeTotalRow(QPainter* painter, const DocumentDetail& row, const QSizeF& size);
    QString itemCell(const ItemColumn& column, const DocumentItem& item) const;
    QString notes() const;
    bool showsExchangeRate() const;

    LayoutStyle layoutStyle;
    int documentType = 0;
    int documentId = 0;
    std::array<QFont, FontCount> fonts;
    // The fonts' pixel sizes at the resolution they were measured for (0: not measured).
    int measuredDpi = 0;
    std::array<int, FontCount> pixelSizes{};
    QVector<QFontMetricsF> metrics;
    // Per font the widths of the texts drawn so far: the preview draws the same texts again.
    std::array<QHash<QString, double>, FontCount> textWidths;
    int currentFont = -1;

    // The job's document.
    Document loadedDocument;
    DocumentTotals documentTotals;
    DocumentDetailList rows;
    QVector<int> itemNumbers; // per row: the running number of an item row
    // Per item row its name line and its column texts, formatted once per job: the preview
    // repaints them often.
    QVector<QStringList> itemTexts;
    bool intermediated = false;
    QString homeCurrencyCode;
    QPixmap logo;
};

} // namespace TB
