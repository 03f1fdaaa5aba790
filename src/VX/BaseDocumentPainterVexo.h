#pragma once

#include "TB/printing/DocumentLayout.h"

#include <QStringList>
#include <QVector>

namespace VX {

// The Hungarian layout of invoices imported from the partner system. It takes the loading,
// the rows (one per line, remark line, VAT subtotal and the grand total), the fonts, the title
// and the block heights from the printing code's layout and draws the parties, remarks,
// details header, rows and footer as the partner system's form has them: one line per item
// with its code, eight columns, a 20 mm footer.
class BaseDocumentPainterVexo : public TB::DocumentLayout
{
public:
    explicit BaseDocumentPainterVexo(int documentKind = 0);

    void drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top) override;
    void drawDetail(QPainter* painter, int index, const QSizeF& size) override;
    double getDetailHeight(QPainter* painter, int index) override;
    void drawFooter(QPainter* painter, int page, const QSizeF& size) override;

    // A bank account followed by its SWIFT code: the code goes on a line of its own.
    static QString formatBankAccount(const QString& account);
    // The exchange rate (and the home-currency amounts) are printed only on an invoice in a
    // foreign currency whose rate was given.
    bool printsExchangeRate() const;

protected:
    BaseDocumentPainterVexo(int documentKind, const TB::LayoutStyle& style);
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainterVexo(*this); }

    // One column of the item grid: x = units * c + gaps * g, the width in column units c.
    struct GridColumn
    {
        double units;
        int gaps;
        double width;
        Qt::Alignment alignment;
    };
    // Eight columns on c = (W - 10 g) / 100, or, under the reverse charge, five on (W - 8 g) / 100.
    static const QVector<GridColumn>& eightColumns();
    static const QVector<GridColumn>& fiveColumns();

    enum class DataRules { Inset, FullWidth };
    // The document data table of page 1 from top; returns the y under it.
    double drawDataTable(QPainter* painter, double width, double top, bool deliveryCaptions, const QString& dueCaption,
                         DataRules rules);
    // The item column captions: the upper line one line below top, the lower line under it.
    void drawColumnCaptions(QPainter* painter, double width, double top, const QVector<GridColumn>& grid,
                            const QStringList& upper, const QStringList& lower);
    bool deliveryCaptions() const;

    double rowHeight(QPainter* painter, int index, bool vatSubtotals);
    // The rows: Hungarian, bilingual (the subtotal and total labels in both languages, the home
    // currency's totals), or under the reverse charge, Hungarian in both reverse-charge layouts:
    // five columns, no subtotals, the net total with the reverse-charge note.
    enum class Rows { Hungarian, Bilingual, ReverseCharge };
    void drawRow(QPainter* painter, int index, const QSizeF& size, Rows rows);

    QString partyName(const TB::DocumentParty& party) const override;
    QVector<PartyLine> partyLines(const TB::DocumentParty& party) const override;
    QStringList remarkEntries() const override;

    QString itemName(const TB::DocumentItem& item) const;
    // The texts of an item row's columns (eight, or five under the reverse charge).
    QStringList itemCells(const TB::DocumentItem& item, bool reverseCharge) const;
    QString withCurrency(const QString& amount) const;
    QString exchangeRateText(const QString& label) const;

private:
    void drawItemLine(QPainter* painter, const TB::DocumentItem& item, const QSizeF& size, bool reverseCharge);
    // The lines the tallest cell of an item row wraps into.
    int itemLines(QPainter* painter, const TB::DocumentItem& item, double width, bool reverseCharge);
    double remarkWidth(QPainter* painter, double width) const;
    static void summaryRule(QPainter* painter, double width, bool inset);
    void drawSubtotal(QPainter* painter, const TB::VatSubtotal& sums, const QSizeF& size, bool bilingual);
    void drawGrandTotal(QPainter* painter, const QSizeF& size, bool bilingual);
    void drawReverseChargeTotal(QPainter* painter, const QSizeF& size);
};

} // namespace VX
