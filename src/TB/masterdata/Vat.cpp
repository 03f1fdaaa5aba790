/*
 * Maps VAT rates to their table, decides whether a rate may be stored and maintains the shared
 * list of rates. Saving runs refusal() first, so a rate that breaks a rule is not written. Both
 * reloads fill a new VatList before taking the mutex and install it only after a successful load;
 * the mutex covers just the exchange or copy of the pointer. The exemption texts must be filled by
 * initVatExemptionNames() beforehand, otherwise exemptionText() gives its numbered form.
 */
#include "TB/masterdata/Vat.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/TableChanges.h"
#include "TB/listframework/Numbers.h"
#include "TB/numbers/Money.h"

#include <QCoreApplication>
#include <QMutex>
#include <cmath>

namespace TB {

QMap<int, QString> vatExemptionNames;

void initVatExemptionNames()
{
    vatExemptionNames = {
        {0, QStringLiteral("Nem mentes, az Áfa tv. hatálya alá tartozik")},
        {1000, QStringLiteral("AAM - Alanyi adómentes")},
        {1001,
         QStringLiteral("TAM - „Tárgyi adómentes” ill. a tevékenység közérdekű vagy speciális jellegére tekintettel adómentes")},
        {1002, QStringLiteral("KBAET - Adómentes Közösségen belüli termékértékesítés, új közlekedési eszköz nélkül")},
        {1003, QStringLiteral("KBAUK - Adómentes Közösségen belüli új közlekedési eszköz értékesítés")},
        {1004, QStringLiteral("EAM - Adómentes termékértékesítés a Közösség területén kívülre (termékexport harmadik országba)")},
        {1005, QStringLiteral("NAM - Egyéb nemzetközi ügyletekhez kapcsolódó jogcímen megállapított adómentesség")},
        {2001, QStringLiteral("ATK - Áfa tárgyi hatályán kívül")},
        {2003, QStringLiteral("EUFAD37 - Áfa tv. 37. §-a alapján másik tagállamban teljesített, fordítottan adózó ügylet")},
        {2004,
         QStringLiteral("EUFADE - Másik tagállamban teljesített, nem az Áfa tv. 37. §-a alá tartozó, fordítottan adózó ügylet")},
        {2005, QStringLiteral("EUE - Másik tagállamban teljesített, nem fordítottan adózó ügylet")},
        {2006, QStringLiteral("HO - Harmadik országban teljesített ügylet")},
    };
}

const SqlTable<Vat>& Vat::table()
{
    static const auto table = SqlTable<Vat>(QStringLiteral("TAFATIPUSOK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &Vat::getId, &Vat::setId)
                                  .column(QStringLiteral("FNEV"), &Vat::getName, &Vat::setName)
                                  .column(QStringLiteral("FAFA"), &Vat::percentage, &Vat::setPercentage)
                                  .column(QStringLiteral("FMENTESSEG"), &Vat::exemption, &Vat::setExemption)
                                  .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")}})
                                  .editorWidths({{"FNEV", 70}})
                                  .versioned()
                                  .orderedBy(QStringLiteral("FNEV"));
    return table;
}

// 27 % with code 0 gives false; 0 % with code 1000 gives true if the name has more than blanks.
// With a blank name the result is false, so shownRate() falls back to the percentage instead of
// showing nothing.
bool Vat::isShownByName() const { return (exemptionCode != 0 || percent == 0.0) && !getName().trimmed().isEmpty(); }

QString Vat::shownRate() const { return isShownByName() ? getName().trimmed() : percentText(percent); }

QString Vat::exemptionText() const
{
    // constFind leaves the map untouched, whereas operator[] would insert an empty entry for an
    // unknown code while another thread may be reading.
    const auto found = vatExemptionNames.constFind(exemptionCode);
    return found != vatExemptionNames.cend() ? found.value() : QStringLiteral("Exemption %1").arg(exemptionCode);
}

// The outputs are written only on a match: 2003 gives "EUFAD37" and true, while 0 or 2002 return
// false and leave both arguments as the caller passed them.
bool Vat::reportedCase(int exemptionCode, QString& caseCode, bool& outOfScope)
{
    static const struct
    {
        int code;
        bool outOfScope;
        const char* caseCode;
    } cases[] = {
        {1000, false, "AAM"},   {1001, false, "TAM"}, {1002, false, "KBAET"}, {1003, false, "KBAUK"},
        {1004, false, "EAM"},   {1005, false, "NAM"}, {2001, true, "ATK"},    {2003, true, "EUFAD37"},
        {2004, true, "EUFADE"}, {2005, true, "EUE"},  {2006, true, "HO"},
    };
    for (const auto& c : cases) {
        if (c.code == exemptionCode) {
            caseCode = QLatin1String(c.caseCode);
            outOfScope = c.outOfScope;
            return true;
        }
    }
    return false;
}

bool Vat::hasReportedCase() const
{
    QString caseCode;
    bool outOfScope = false;
    return reportedCase(exemptionCode, caseCode, outOfScope);
}

// 27.125 is rejected because rounding to two decimals changes it. 100 passes here, although
// refusal() stops below 100.
bool Vat::isReportablePercentage(double percentage)
{
    // roundTo works on the decimal form the user typed: 27.1 stays 27.1, 27.004 becomes 27.
    return std::isfinite(percentage) && percentage >= 0 && percentage <= 100 && roundTo(2, percentage) == percentage;
}

QString Vat::refusal() const
{
    // The order decides which message appears, as the first broken rule ends the search: an empty
    // name at 120 % reports only the name. The range rule negates the whole test, so a NaN
    // percentage, for which both comparisons are false, also counts as broken.
    static const struct
    {
        bool (*broken)(const Vat&);
        const char* message;
    } rules[] = {
        {[](const Vat& vat) { return vat.getName().isEmpty(); },
         QT_TRANSLATE_NOOP("TB::VatItemEditorDlg", "Name can not be empty!")},
        {[](const Vat& vat) { return !(vat.percentage() >= 0 && vat.percentage() < 100); },
         QT_TRANSLATE_NOOP("TB::VatItemEditorDlg",
                           "VAT percentage should be greater than or equal with zero and less then 100!")},
        // The invoice data would report a rate of more decimals as another one.
        {[](const Vat& vat) { return !vat.hasReportablePercentage(); },
         QT_TRANSLATE_NOOP("TB::VatItemEditorDlg", "The VAT percentage can have at most two decimals: the invoice data "
                                                   "reported to the tax authority carries no more.")},
        // The tax authority takes a rate of 0 % only with the case that makes it 0 %.
        {[](const Vat& vat) { return vat.percentage() == 0 && !vat.hasReportedCase(); },
         QT_TRANSLATE_NOOP("TB::VatItemEditorDlg", "A VAT rate of 0 % needs an exemption or out-of-scope case: choose it under "
                                                   "\"Marking tax exemption\".")},
    };
    // The table only marks its messages for translation; they are looked up here, at the time of
    // the call, and the context must be the one used in the marks.
    for (const auto& rule : rules)
        if (rule.broken(*this))
            return QCoreApplication::translate("TB::VatItemEditorDlg", rule.message);
    return QString();
}

bool Vat::saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
{
    errorText = refusal();
    if (!errorText.isEmpty())
        return false;
    // The qualification is essential: an unqualified call would find this method again and recurse
    // without end.
    return StoredRecord<Vat>::saveToDB(db, userId, errorText);
}

bool Vat::loadFromDB(const QSqlDatabase& db, QString& error)
{
    // The fields stay as they are unless the whole row was read.
    Vat loaded(*this);
    QString databaseError;
    if (table().load(db, loaded, databaseError)) {
        *this = loaded;
        error.clear();
        return true;
    }
    // A failed load without a database text is reported as a missing row, any other failure with
    // the text of the query error.
    error =
        databaseError.isEmpty()
            ? QCoreApplication::translate("QObject", "Failed retrive VAT rate #%1 (it does not exists in the database)").arg(id)
            : QCoreApplication::translate("QObject", "Failed to execute SQL query for retriving VAT rate #%1:\n%2")
                  .arg(id)
                  .arg(databaseError);
    return false;
}

// Several 0 % rates can stand in the list, so a search for 0 gives the first of them and does not
// tell the exemption cases apart.
int VatList::findIndexByPercentage(double wanted) const
{
    for (int i = 0; i < size(); ++i)
        if (at(i).percentage() == wanted)
            return i;
    return -1;
}

// Of 27, 18 and 5 percent with code 0, the 27 percent rate wins; rates with an exemption code are
// passed over. The strict comparison keeps the earlier of two equal rates.
int VatList::generalRateId() const
{
    const Vat* general = nullptr;
    for (const Vat& rate : *this)
        if (rate.exemption() == 0 && (!general || rate.percentage() > general->percentage()))
            general = &rate;
    return general ? general->getId() : -1;
}

namespace {
QMutex vatListMutex;
// Returns the shared pointer itself, so callers must hold vatListMutex while they use the
// reference. It starts with an empty list, which means a snapshot taken before the first reload is
// not null.
std::shared_ptr<const VatList>& processVatList()
{
    static std::shared_ptr<const VatList> list = std::make_shared<const VatList>();
    return list;
}

// After the swap the parameter holds the old list. It is destroyed after the local lock, so
// freeing a large old list does not keep readers waiting.
void installVatList(std::shared_ptr<const VatList> fresh)
{
    QMutexLocker lock(&vatListMutex);
    // The old snapshot lives on while a reader still holds it.
    processVatList().swap(fresh);
}
}

std::shared_ptr<const VatList> vatListSnapshot()
{
    QMutexLocker lock(&vatListMutex);
    // The returned pointer is copied before the lock is released; from then on the caller's copy
    // keeps that list alive.
    return processVatList();
}

bool reloadVatList(const QSqlDatabase& db, QString& error)
{
    auto fresh = std::make_shared<VatList>();
    // On failure the half-filled list is dropped and readers keep getting the previous one.
    if (!fresh->load(db, error))
        return false;
    installVatList(std::move(fresh));
    return true;
}

// The static initialiser connects once, however often this is called. It runs before the load, so
// even if the first load fails, a later change of the rates triggers another attempt.
bool reloadVatList()
{
    // From the first reload on, the list follows the rates' change counter: a rate added, changed
    // or deleted here or on another workstation reaches the editors' rate lists.
    static const bool following = (QObject::connect(&TableChanges::instance(), &TableChanges::changed,
                                                    [](const QString& table) {
                                                        if (table == Vat::table().name())
                                                            reloadVatList();
                                                    }),
                                   true);
    Q_UNUSED(following)
    auto fresh = std::make_shared<VatList>();
    if (!fresh->loadFromDB(mainDatabase()))
        return false;
    installVatList(std::move(fresh));
    return true;
}

} // namespace TB
