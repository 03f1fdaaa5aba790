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
// A number with the decimals it carries, at least least and at most most (rounded there, halves
// away from zero), as discounts and exchange rates are printed: 0.333 is "0,333", 385.5 is
// "385,50".
QString withDecimals(double value, int least = 2, int most = 6);
// A unit price or a quantity with the decimals the invoice data gives it (up to ten): the paper
// shows what is reported and what the line editor and the lists show, so that a line of a large
// quantity multiplies out to its net and 0,0000000001 db is not printed as 0,00 db.
QString unitPriceText(double price);
QString quantityText(double quantity);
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
    // One line of a party box: its text, whether it is printed, and the lines of the box it keeps
    // whether printed or not (a bank account with its SWIFT code keeps two).
    struct PartyLine
    {
        QString text;
        bool shown;
        int lines;
    };
    virtual QString partyName(const DocumentParty& party) const;
    virtual QVector<PartyLine> partyLines(const DocumentParty& party) const;
    // The texts of the remarks block in the order printed; an empty one keeps a line unprinted.
    virtual QStringList remarkEntries() const;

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
    // the same place, without a paragraph layout per text. A line wider than the box is drawn
    // narrower to fit it, never cut; one taller than the box is clipped to it.
    void drawText(QPainter* painter, const QRectF& box, int flags, const QString& text);
    // A text broken into the lines that fit the width in the font: at its line feeds, between
    // words, and a word wider than the width between its characters. Always at least one line;
    // a width of 0 or less (no page yet) breaks at the line feeds only.
    QStringList wrappedText(QPainter* painter, FontIndex index, const QString& text, double width);
    int lineCount(QPainter* painter, FontIndex index, const QString& text, double width)
    {
        return int(wrappedText(painter, index, text, width).size());
    }
    // Draws a text wrapped to the width of firstLine, its lines one pitch apart from there down,
    // each placed in a box of firstLine's size with the alignment of flags; the lines drawn.
    int drawWrapped(QPainter* painter, FontIndex index, const QRectF& firstLine, int flags, const QString& text, double pitch);
    // The line spacing of the font on the painter's device, the pitch of free text (the notes).
    double lineSpacing(QPainter* painter, FontIndex index);
    // The width of the rows: the client area's (0 before the job knows its page).
    double rowWidth() const { return qMax(0.0, sizeClientArea().width()); }
    // The notes of the grand total row: the intermediated-service note and the remark.
    QString notes() const;
    // How much the notes outgrow a box of the given height.
    double notesOverflow(QPainter* painter, double width, double boxHeight);
    // What loading the document found: any line an intermediated service; the home currency's code.
    bool hasIntermediatedItems() const { return intermediated; }
    const QString& homeCurrency() const { return homeCurrencyCode; }
    // The loaded document's totals, which the subtotal and grand total rows print.
    const DocumentTotals& totals() const { return documentTotals; }
    // A total in the decimals of the totals: none in whole forints, otherwise 2.
    QString totalAmount(double value) const;
    // The box of an amount right of a right-aligned label (or another amount) that ends at
    // labelRight: it starts a millimetre after it at the earliest, so that an amount too wide for
    // its column is drawn narrower instead of over the label.
    static QRectF besideLabel(const QPainter* painter, QRectF amount, double labelRight);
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
    bool showsExchangeRate() const;
    double itemRowHeight(QPainter* painter, int index);
    double partyBoxHeight(QPainter* painter, const DocumentParty& party, double width);
    double remarksColumn(QPainter* painter, double width) const;

    LayoutStyle layoutStyle;
    int documentType = 0;
    int documentId = 0;
    std::array<QFont, FontCount> fonts;
    // The fonts' pixel sizes at the resolution they were measured for (0: not measured).
    int measuredDpi = 0;
    std::array<int, FontCount> pixelSizes{};
    QVector<QFontMetricsF> metrics;
    // Per font the widths of the texts drawn so far and the lines of the texts wrapped so far
    // (keyed by width and text): the preview draws the same texts again.
    std::array<QHash<QString, double>, FontCount> textWidths;
    std::array<QHash<QString, QStringList>, FontCount> wrappedTexts;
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
