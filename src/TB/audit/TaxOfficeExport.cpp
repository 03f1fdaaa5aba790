#include "TB/audit/TaxOfficeExport.h"

#include "TB/document/DateRange.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentTotals.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/masterdata/DocumentFormatTable.h"
#include "TB/numbers/Money.h"

#include <QCoreApplication>
#include <QMap>

namespace TB {

using namespace AuditExport2013;

namespace {

QString trExport(const char* text) { return QCoreApplication::translate("TB::TaxOfficeExportDialog", text); }

// What a paper invoice is called in the file.
const QString paperInvoice = QStringLiteral("papír alapon továbbított számla");

// The file requires a text that the invoice data leaves out when there is none: "-" says so,
// as for a street. An issued invoice cannot be completed, so its period is exported all the same.
QString textOrNone(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("-") : text; }

template <class Address>
Address addressOf(const DocumentParty& party)
{
    Address address;
    address.setIranyitoszam(Iranyitoszam(party.postalCode));
    address.setTelepules(Telepules(party.town + QStringLiteral(" (") + party.country + QLatin1Char(')')));
    address.setKerulet(Kerulet(party.district));
    // Foreign addresses and small villages often have no street name.
    address.setKozteruletNeve(KozteruletNeve(textOrNone(party.publicPlaceName)));
    address.setKozteruletJellege(KozteruletJellege(party.publicPlaceType));
    address.setHazszam(Hazszam(party.houseNumber));
    address.setEpulet(Epulet(party.building));
    address.setLepcsohaz(Lepcsohaz(party.staircase));
    address.setSzint(Szint(party.floor));
    address.setAjto(Ajto(party.door));
    return address;
}

// What a required element of an invoice's record holds, for the sentence that names the gap;
// path is the element's path below szamla, as missingValues gives it.
QString missingValueName(const QString& path)
{
    static const QMap<QString, const char*> names{
        {QStringLiteral("fejlec/szladatum"), QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "issue date")},
        {QStringLiteral("fejlec/teljdatum"), QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "delivery date")},
        {QStringLiteral("szamlakibocsato/adoszam"), QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "seller's tax number")},
        {QStringLiteral("szamlakibocsato/nev"), QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "seller's name")},
        {QStringLiteral("szamlakibocsato/cim/iranyitoszam"),
         QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "seller's postal code")},
        {QStringLiteral("vevo/nev"), QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "customer's name")},
        {QStringLiteral("vevo/cim/iranyitoszam"), QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "customer's postal code")},
    };
    const char* name = names.value(path);
    return name ? trExport(name) : path;
}

QString lineName(const DocumentItem& line)
{
    if (line.remarkLines().isEmpty())
        return line.getName();
    return line.getName() + QStringLiteral(" (") + line.remarkLines().join(QStringLiteral(" || ")) + QLatin1Char(')');
}

} // namespace

void TaxOfficeExport::setPeriod(const QDate& first, const QDate& last)
{
    byDate = true;
    firstDay = first;
    lastDay = last;
}

void TaxOfficeExport::setNumbers(int bookingYear, const QString& first, const QString& last)
{
    byDate = false;
    year = bookingYear;
    firstNumber = first;
    lastNumber = last;
}

bool TaxOfficeExport::selectInvoices(const QSqlDatabase& db, QList<SelectedInvoice>& invoices, QString& error) const
{
    invoices.clear();
    int first = 0;
    int last = 0;
    if (!byDate) {
        bool firstOk = false;
        bool lastOk = false;
        first = firstNumber.trimmed().toInt(&firstOk);
        last = lastNumber.trimmed().toInt(&lastOk);
        if (!firstOk || !lastOk) {
            error = trExport(QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "The invoice numbers must be whole numbers."));
            return false;
        }
        if (first > last) {
            error = trExport(
                QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "The first invoice number is greater than the last one."));
            return false;
        }
    }

    // Whole days, compared half-open: an invoice of the first or the last day is always in.
    const DateRange period(firstDay, lastDay);
    QString sql = QStringLiteral("SELECT FAZONOSITO, FSZSZAMELOTAG, FSZEV, FSZSZAM, FSZSZAMSZOVEG FROM TBIZONYLATFEJ"
                                 " WHERE FBIZTIP = :BIZTIP AND FSZSZAM > 0 AND ");
    if (byDate)
        sql += period.condition(QStringLiteral("FKIALLDATUM"), QStringLiteral("KIALLDATUM"));
    else
        sql += QStringLiteral("FSZEV = :SZEV AND FSZSZAM >= :SZSZAM_FROM AND FSZSZAM <= :SZSZAM_TO");
    sql += QStringLiteral(" ORDER BY FAZONOSITO");

    Statement select(db, sql);
    select.bind(QStringLiteral(":BIZTIP"), int(Document::Invoice));
    if (byDate) {
        period.bind(select, QStringLiteral("KIALLDATUM"));
    } else {
        select.bind(QStringLiteral(":SZEV"), year)
            .bind(QStringLiteral(":SZSZAM_FROM"), first)
            .bind(QStringLiteral(":SZSZAM_TO"), last);
    }
    QString databaseError;
    if (!select.exec(databaseError)) {
        error = trExport(QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "Error during SQL query: %1")).arg(databaseError);
        return false;
    }
    while (select.next())
        invoices.append({select.value(0).toInt(), Document::issuedNumberText(select.value(4), select.value(1).toString(),
                                                                             select.value(2), select.value(3))});
    return true;
}

bool TaxOfficeExport::buildExport(const QSqlDatabase& db, Szamlak& root, QString& error) const
{
    root = Szamlak();
    root.setExportDatuma(ExportDatuma(currentDateTime().date()));

    QList<SelectedInvoice> selected;
    if (!selectInvoices(db, selected, error))
        return false;
    // An empty range is refused rather than written: it is most often a mistyped range, and the
    // file would replace an earlier export under the remembered name with one holding no invoice.
    if (selected.isEmpty()) {
        error = trExport(
            QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "No invoice was found in the chosen range, nothing was written."));
        return false;
    }

    QDate firstIssued;
    QDate lastIssued;
    QString firstNumberText;
    QString lastNumberText;
    bool first = true;
    QStringList incomplete;
    for (const SelectedInvoice& entry : std::as_const(selected)) {
        Document invoice;
        QString loadError;
        if (!invoice.loadFromDB(entry.id, true, true, db, loadError)) {
            error = trExport(QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "Unable to load invoice %1: %2"))
                        .arg(entry.number, loadError);
            return false;
        }
        // The format says how the invoice was printed and reported: one unknown here is refused.
        if (!DocumentFormatTable::find(invoice.formatId())) {
            error =
                trExport(QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog", "Invalid invoice format: %1")).arg(invoice.numberText());
            return false;
        }
        if (first) {
            firstIssued = invoice.issueDate();
            firstNumberText = invoice.numberText();
            first = false;
        }
        lastIssued = invoice.issueDate();
        lastNumberText = invoice.numberText();
        const Szamla record = invoiceRecord(invoice);
        // A file that leaves out what the schema requires is refused, not written as a success.
        QStringList missing = missingValues(record);
        if (!missing.isEmpty()) {
            for (QString& path : missing)
                path = missingValueName(path);
            incomplete << QStringLiteral("%1 (%2)").arg(invoice.numberText(), missing.join(QStringLiteral(", ")));
        }
        root.addSzamla(record);
    }
    if (!incomplete.isEmpty()) {
        error = trExport(QT_TRANSLATE_NOOP("TB::TaxOfficeExportDialog",
                                           "These invoices lack data that the audit file requires, nothing was written: %1"))
                    .arg(incomplete.join(QStringLiteral("; ")));
        return false;
    }

    // A period of dates is the period asked for, also when its first or last days had no invoice:
    // the file states the whole period it covers, not just the days that happen to have invoices.
    root.setKezdoIdo(KezdoIdo(byDate ? firstDay : firstIssued));
    root.setZaroIdo(ZaroIdo(byDate ? lastDay : lastIssued));
    root.setKezdoSzlaSzam(KezdoSzlaSzam(firstNumberText));
    root.setZaroSzlaSzam(ZaroSzlaSzam(lastNumberText));
    root.setExportSzlaDb(ExportSzlaDb(int(selected.size())));
    error.clear();
    return true;
}

bool TaxOfficeExport::exportToFile(const QSqlDatabase& db, const QString& fileName, int& exported, QString& error) const
{
    exported = 0;
    Szamlak root;
    if (!buildExport(db, root, error) || !saveToFile(root, fileName, error))
        return false;
    exported = root.exportSzlaDb().value();
    return true;
}

Szamla TaxOfficeExport::invoiceRecord(const Document& invoice)
{
    Szamla record;

    Fejlec header;
    header.setSzlasorszam(Szlasorszam(invoice.numberText()));
    header.setSzladatum(Szladatum(invoice.issueDate()));
    header.setTeljdatum(Teljdatum(invoice.fulfilmentDate()));
    const bool storno = invoice.subtype() == Document::StornoInvoice;
    header.setSzlatipus(Szlatipus(storno ? Szlatipus_4 : Szlatipus_1));
    if (storno) {
        // The invoice it cancels, by the number that invoice was issued with.
        ModositoSzla modified;
        modified.setEredetiSorszam(EredetiSorszam(invoice.stornoReferenceText()));
        record.setModositoSzla({modified});
    }
    record.setFejlec(header);

    const DocumentParty& buyer = invoice.customer();
    Vevo customer;
    customer.setAdoszam(Adoszam(buyer.taxNumber));
    customer.setNev(Nev(buyer.name));
    customer.setCim(addressOf<Cim>(buyer));
    record.setVevo(customer);

    const DocumentParty& issuer = invoice.seller();
    Szamlakibocsato seller;
    seller.setAdoszam(Adoszam(issuer.taxNumber));
    seller.setKozadoszam(Kozadoszam(issuer.euTaxNumber));
    seller.setKisadozo(Kisadozo(invoice.taxPolicy() == QLatin1String("KATA")));
    seller.setNev(Nev(issuer.name));
    seller.setCim(addressOf<Cim>(issuer));
    // As the invoice was issued (and printed), whatever the company's settings say today.
    seller.setEgyeniVallalkozo(EgyeniVallalkozo(invoice.singleEntrepreneur()));
    if (invoice.singleEntrepreneur()) {
        seller.setEvNyilvTartSzam(EvNyilvTartSzam(issuer.registrationNumber));
        seller.setEvNeve(EvNeve(issuer.name));
    }
    record.setSzamlakibocsato(seller);

    NemKotelezo extras;
    extras.setFizHatarido(FizHatarido(invoice.paymentDueDate()));
    extras.setFizMod(FizMod(invoice.paymentMethod()));
    extras.setPenznem(Penznem(invoice.currency()));
    extras.setSzlaForma(SzlaForma(paperInvoice));
    extras.setKibocsatoBankszla(KibocsatoBankszla(issuer.bankAccount));
    extras.setBefogadoBankszla(BefogadoBankszla(buyer.bankAccount));
    record.setNemKotelezo(extras);

    Zaradekok clauses;
    if (DocumentFormatTable::isReverseCharge(invoice.formatId()))
        clauses.setFordAdo(FordAdo(true));
    if (invoice.cashAccounting())
        clauses.setPenzforgelsz(Penzforgelsz(true));
    record.setZaradekok(clauses);

    Osszesites summary;
    QList<TermekSzolgaltatasTetelek> items;
    fillItemsAndSummary(invoice, summary, items);
    record.setTermekSzolgaltatasTetelek(items);
    record.setOsszesites(summary);
    return record;
}

void TaxOfficeExport::fillItemsAndSummary(const Document& invoice, Osszesites& summary, QList<TermekSzolgaltatasTetelek>& items)
{
    // The figures of the stored and reported invoice: its lines' amounts as it states them (no
    // VAT under the reverse charge) and its totals as the sums of its VAT-rate groups.
    const DocumentTotals totals = invoice.totals();
    for (const DocumentItem& line : invoice.items()) {
        const qint64 vatCents = totals.lineVatCents(line);
        TermekSzolgaltatasTetelek record;
        // A line of an imported order may have no name and no unit; the invoice data then
        // states neither.
        record.setTermeknev(Termeknev(textOrNone(lineName(line))));
        record.setBesorszam(Besorszam(line.statisticalCode()));
        record.setMenny(Menny(line.quantity()));
        record.setMertekegys(Mertekegys(textOrNone(line.unit())));
        record.setKozvSzolgaltatas(KozvSzolgaltatas(line.intermediatedService()));
        record.setNettoar(Nettoar(fromCents(line.netCents())));
        record.setAdokulcs(Adokulcs(totals.lineVatPercentage(line)));
        record.setNettoegysar(Nettoegysar(line.unitPrice(false)));
        record.setAdoertek(Adoertek(fromCents(vatCents)));
        record.setBruttoar(Bruttoar(fromCents(line.netCents() + vatCents)));
        // A percentage, as the line holds it, not an amount.
        record.setArengedm(Arengedm(line.discountPercent()));
        record.setVkistag(Vkistag(record.vellenertek().value() + record.vkozteher().value() + record.vktg().value()));
        items.append(record);
    }

    // The file has one row per percentage: groups of one percentage (two exemption cases at 0 %)
    // are added up, in the order the print shows them.
    QList<double> percentages;
    QList<TotalAmounts> sums;
    for (int index : totals.printedGroupOrder()) {
        const VatGroupTotal& group = totals.groups.at(index);
        const double percentage = totals.lineVatPercentage(invoice.items().at(group.lines.first()));
        qsizetype row = percentages.indexOf(percentage);
        if (row < 0) {
            row = percentages.size();
            percentages.append(percentage);
            sums.append(TotalAmounts());
        }
        sums[row].netCents += group.netCents;
        sums[row].vatCents += group.vatCents;
    }
    QList<Afarovat> rows;
    for (qsizetype row = 0; row < sums.size(); ++row) {
        Afarovat rate;
        rate.setNettoar(Nettoar(sums.at(row).net()));
        rate.setAdokulcs(Adokulcs(percentages.at(row)));
        rate.setAdoertek(Adoertek(sums.at(row).vat()));
        rate.setBruttoar(Bruttoar(sums.at(row).gross()));
        rows.append(rate);
    }
    summary.setAfarovat(rows);

    // The gross as reported: cash rounding changes only what is payable.
    Vegosszeg grand;
    grand.setAfaertekossz(Afaertekossz(totals.vat()));
    grand.setBruttoarossz(Bruttoarossz(totals.gross()));
    grand.setNettoarossz(Nettoarossz(totals.net()));
    summary.setVegosszeg(grand);
}

} // namespace TB
