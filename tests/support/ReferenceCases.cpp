/*
 * Keeps a table of cases in which one stored record points at another, and plays them against the
 * database. prepare stores the record pointed at and returns its key, save stores the record
 * pointing at it, remove deletes the first, and exists and uses count what is left of each side. A
 * case is found by its name and names in turn the kind of its target, which supplies the storing,
 * deleting and counting. Removing before saving calls for the text of saveRefusal, saving before
 * removing for that of deleteRefusal. Both texts are built from the sample names stored here, so
 * names and texts have to change together.
 */
#include "ReferenceCases.h"

#include "SampleDocument.h"
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/issuing/Issuer.h"
#include "TB/items/Trunk.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/masterdata/CountryFamily.h"
#include "TB/masterdata/GroupFamily.h"
#include "TB/masterdata/PaymentMethodFamily.h"
#include "TB/masterdata/StorageFamily.h"
#include "TB/masterdata/VatFamily.h"
#include "TB/partners/PartnerFamily.h"

#include <QMap>
#include <QSqlQuery>
#include <functional>

namespace ReferenceCases {

namespace {

const QSqlDatabase& db() { return TB::mainDatabase(); }

// A statement with values bound in order; the first column of its first row.
QVariant value(const QString& sql, const QVariantList& values = {})
{
    // A failed prepare, a failed run and an empty result all give an invalid QVariant. Its toInt
    // is 0, so a caller that counts sees no rows and a caller that looks for an id gets 0.
    QSqlQuery query(db());
    if (!query.prepare(sql))
        return QVariant();
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// A row of a table whose key the database gives; the key, or -1.
int insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    // Getting a new key back differs between databases, so the kind of the driver both completes
    // the statement and reads the key after it has run. A driver without a kind ends in -1.
    const TB::DatabaseKind* kind = TB::DatabaseKind::of(db().driverName());
    // One mark per column: FNEV, FAFA and FMENTESSEG give "(FNEV,FAFA,FMENTESSEG) VALUES (?,?,?)".
    // The values must therefore come in the number and order of the columns.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query(db());
    if (!kind ||
        !query.prepare(kind->insertReturning(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                             QStringLiteral("FAZONOSITO"))))
        return -1;
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return -1;
    const QVariant id = kind->newId(query);
    return id.isValid() ? id.toInt() : -1;
}

// The kinds of record pointed at: how one is stored, deleted and told apart from a gone one.
struct Target
{
    // Gives the new key, or a negative number on failure. The item, keyed by text, gives 1 merely
    // as a sign of success.
    std::function<int()> store;
    // Deletes through the program's own classes and not by plain SQL, so that their check for uses
    // and its message take part. False means not deleted, with the reason in error.
    std::function<bool(const QString& key, QString& error)> remove;
    // Takes the key as its single bound value and counts the rows still there, so 0 means gone.
    QString existsStatement;
};

// Works for a family that has a Record type with setId and a static remove. The record handed over
// carries nothing but its id, which is why one template serves all the number-keyed kinds that
// have such a family.
template <typename Family>
bool removeAs(const QString& key, QString& error)
{
    typename Family::Record record;
    record.setId(key.toInt());
    return Family::remove(record, TB::mainDatabase(), error);
}

// Built on the first call and shared afterwards. The keys of the map are the texts that
// Case::target uses, and they also appear in the error of prepare when storing fails.
const QMap<QString, Target>& targets()
{
    static const QMap<QString, Target> all{
        {QStringLiteral("VAT rate"),
         {[] {
              // The row goes in by plain SQL, past the save of the family. 18 % keeps it apart
              // from the 27 % rate of the sample lines, so only the case's own record points at
              // it.
              return insert(QStringLiteral("TAFATIPUSOK"), {"FNEV", "FAFA", "FMENTESSEG"}, {QStringLiteral("18%"), 18.0, 0});
          },
          removeAs<TB::VatFamily>, QStringLiteral("SELECT COUNT(*) FROM TAFATIPUSOK WHERE FAZONOSITO = ?")}},
        {QStringLiteral("group type"),
         {[] {
              // The group column gets -1 instead of the key of a stored group, so this case needs
              // no second record.
              return insert(QStringLiteral("TTIPUSOK"), {"FNEV", "FCSOPORT"}, {QStringLiteral("Gyertyák"), -1});
          },
          removeAs<TB::GroupTypeFamily>, QStringLiteral("SELECT COUNT(*) FROM TTIPUSOK WHERE FAZONOSITO = ?")}},
        {QStringLiteral("group"),
         {[] {
              return insert(QStringLiteral("TCSOPORTOK"), {"FNEV", "FFUNKCIO"}, {QStringLiteral("Kellékek"), 0});
          },
          removeAs<TB::GroupFamily>, QStringLiteral("SELECT COUNT(*) FROM TCSOPORTOK WHERE FAZONOSITO = ?")}},
        {QStringLiteral("partner"),
         {[] {
              return insert(QStringLiteral("TPARTNEREK"), {"FNEV", "FTIPUS"}, {QStringLiteral("Alfa Bt."), 0});
          },
          removeAs<TB::PartnerFamily>, QStringLiteral("SELECT COUNT(*) FROM TPARTNEREK WHERE FAZONOSITO = ?")}},
        {QStringLiteral("payment method"),
         {[] {
              // Documents and settings refer to a payment method by its name, so this text must
              // equal the one in their saves and in their counting statements.
              return insert(QStringLiteral("TFIZMOD"), {"FNEV", "FFIZHAT"}, {QStringLiteral("Utánvét"), 5});
          },
          removeAs<TB::PaymentMethodFamily>, QStringLiteral("SELECT COUNT(*) FROM TFIZMOD WHERE FAZONOSITO = ?")}},
        {QStringLiteral("currency"),
         {[] {
              // Documents refer to the currency by the code EUR, while partners and settings use
              // the id, so both have to fit this row.
              return insert(QStringLiteral("TVALUTAK"), {"FJEL", "FKOD"}, {QStringLiteral("€"), QStringLiteral("EUR")});
          },
          removeAs<TB::CurrencyFamily>, QStringLiteral("SELECT COUNT(*) FROM TVALUTAK WHERE FAZONOSITO = ?")}},
        {QStringLiteral("country"),
         {[] {
              // The code AT is what the counting statements of the partner and of the company look
              // for; the name is what the refusals quote.
              return insert(QStringLiteral("TORSZAGOK"), {"FNEV", "FKOD"}, {QStringLiteral("Ausztria"), QStringLiteral("AT")});
          },
          removeAs<TB::CountryFamily>, QStringLiteral("SELECT COUNT(*) FROM TORSZAGOK WHERE FAZONOSITO = ?")}},
        {QStringLiteral("storage"),
         {[] {
              // The same row serves as the default storage in one case and as the default cost
              // centre in another.
              return insert(QStringLiteral("TKOLTSEGHELYEK"), {"FNEV", "FTIPUS"}, {QStringLiteral("Főraktár"), 1});
          },
          removeAs<TB::StorageFamily>, QStringLiteral("SELECT COUNT(*) FROM TKOLTSEGHELYEK WHERE FAZONOSITO = ?")}},
        // An article is keyed by its storage code; its window deletes it in a transaction of its own.
        {QStringLiteral("item"),
         {[] {
              // insert cannot be used here, since it asks the database for a numeric FAZONOSITO.
              // The 1 returned only says that the row is there; prepare hands out the code GY-1 as
              // the key.
              QSqlQuery query(db());
              query.prepare(QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FEGYSEG) VALUES (?, ?, ?)"));
              query.addBindValue(QStringLiteral("GY-1"));
              query.addBindValue(QStringLiteral("Gyertya"));
              query.addBindValue(QStringLiteral("db"));
              return query.exec() ? 1 : -1;
          },
          [](const QString& key, QString& error) {
              TB::Trunk article;
              article.setId(key);
              const TB::RetryOutcome outcome = TB::runRetriedTransaction(
                  db(), TB::defaultRetryLimitMs,
                  [&](QString& attemptError) {
                      // Declared inside the attempt, so that each run starts with an empty error
                      // and cannot be judged by the failure of the run before.
                      QSqlError failure;
                      return TB::attemptOfWrite(db(), article.deleteFromDB(db(), attemptError, &failure), failure);
                  },
                  error);
              // Any other last result counts as not deleted, and the caller finds the reason in
              // error.
              return outcome.last == TB::AttemptResult::Done;
          },
          QStringLiteral("SELECT COUNT(*) FROM TTORZS WHERE FRAKTKOD = ?")}},
        // A pattern is deleted from the document lists: it keeps its row, marked deleted.
        {QStringLiteral("pattern"),
         {[] {
              // The type 99 and a status other than 5 are what the counting statement below asks
              // for, so the row counts as existing until it is cancelled.
              return insert(QStringLiteral("TBIZONYLATFEJ"), {"FBIZTIP", "FTIPUS", "FSZSZAM", "FSTATUS", "FMEGJEGYZES"},
                            {99, 0, 0, 0, QStringLiteral("Havi díj")});
          },
          [](const QString& key, QString& error) {
              // The whole document is loaded first, because cancel works on a document and not on
              // an id. A failed load already ends the removal with its error.
              TB::Document pattern;
              if (!pattern.loadFromDB(key.toInt(), true, true, db(), error))
                  return false;
              // cancel wants somewhere to put the number and id of a storno; neither is read here,
              // as only its success matters.
              QString storno;
              int stornoId = 0;
              return TB::Issuer::cancel(pattern, db(), storno, stornoId, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FAZONOSITO = ? AND FBIZTIP = 99 AND "
                         "(FSTATUS IS NULL OR FSTATUS <> 5)")}},
    };
    return all;
}

// The stored 27 % rate of the documents' lines.
TB::Vat standardRate()
{
    // MIN settles on one row should several rates bear the name. Without such a rate it yields
    // NULL, and the id becomes 0.
    const int id =
        value(QStringLiteral("SELECT MIN(FAZONOSITO) FROM TAFATIPUSOK WHERE FNEV = ?"), {QStringLiteral("27%")}).toInt();
    return TB::Vat(id, QStringLiteral("27%"), 0, 27);
}

// The default code SZ-1 differs from the stored article GY-1, so a line points at that article
// only in the case that asks for it.
TB::DocumentItem line(const TB::Vat& rate, const QString& code = QStringLiteral("SZ-1"))
{
    TB::DocumentItem item;
    item.setItemCode(code);
    item.setName(QStringLiteral("Gyertya"));
    item.setUnit(QStringLiteral("db"));
    item.setPrice(1000);
    item.setQuantity(2);
    item.setVat(rate);
    return item;
}

// A draft invoice of the sample customer "Alfa Kft." with one line, saved to be continued.
TB::Document draft()
{
    // Nothing is stored at this point: a case first changes the one reference it is about and then
    // hands the document to saveDocument.
    TB::Document document = sampleDocument(TB::Document::Invoice, TB::Document::Normal);
    document.items().append(line(standardRate()));
    return document;
}

bool saveDocument(TB::Document& document, bool forContinue, QString& error)
{
    // The totals are worked out here and not in draft, because the cases still change lines, rates
    // and currency after the document is built.
    document.calculateTotals();
    // With forContinue true the document stays unissued and can still be changed; with false it is
    // saved for good. This decides whether a later deletion is refused with the text of inUse or
    // of keptBy.
    return TB::Issuer::save(document, TB::IssueRequest(forContinue, false, false), db(), error);
}

// pointAt sets the one reference under test on an otherwise plain article. The code CS-4 and the
// name Csavar return in the expected refusals.
bool saveArticle(const std::function<void(TB::Trunk&)>& pointAt, QString& error)
{
    TB::Trunk article;
    article.setId(QStringLiteral("CS-4"));
    article.setName(QStringLiteral("Csavar"));
    article.setUnit(QStringLiteral("db"));
    pointAt(article);
    // As the item window saves it: in a transaction of its own, run again after a collision.
    const TB::Trunk edited = article;
    const TB::RetryOutcome outcome = TB::runRetriedTransaction(
        db(), TB::defaultRetryLimitMs,
        [&](QString& attemptError) {
            // Every attempt starts from the untouched copy, since a save that was rolled back may
            // have left its marks on the article.
            article = edited;
            QSqlError failure;
            return TB::attemptOfWrite(db(), article.saveToDB(db(), TB::currentUserId.value(), attemptError, &failure), failure);
        },
        error);
    return outcome.last == TB::AttemptResult::Done;
}

bool saveSettings(const std::function<void(TB::Settings&)>& change, QString& error)
{
    // A separate object loaded from the database, so the running program's TB::settings is not
    // touched. Loading before the change keeps the other stored settings as they were when the
    // whole is saved again.
    TB::Settings company;
    company.initPropertyCatalogue();
    if (!company.loadFromDB(db(), error))
        return false;
    change(company);
    return company.saveToDB(db(), TB::currentUserId.value(), error);
}

// The partner has only a name besides the reference that pointAt sets; that name, Gamma Bt., is
// how the refusals identify it.
bool savePartner(const std::function<void(TB::Partner&)>& pointAt, QString& error)
{
    TB::Partner partner;
    partner.setName(QStringLiteral("Gamma Bt."));
    pointAt(partner);
    return TB::PartnerFamily::save(partner, TB::mainDatabase(), error);
}

// The customer for the case that tests the pattern of a recurring invoice. It is named differently
// from Alfa Bt., the partner under test, so the save can find it by name.
int storedPartner() { return insert(QStringLiteral("TPARTNEREK"), {"FNEV", "FTIPUS"}, {QStringLiteral("Béta Zrt."), 0}); }

// The counterpart for the case that tests the customer. Its remark differs from that of the
// pattern under test, Havi díj, and is what the save searches for.
int storedPattern()
{
    return insert(QStringLiteral("TBIZONYLATFEJ"), {"FBIZTIP", "FTIPUS", "FSZSZAM", "FSTATUS", "FMEGJEGYZES"},
                  {99, 0, 0, 0, QStringLiteral("Negyedéves díj")});
}

// A definition points at a customer and a pattern at once, so each case passes the key under test
// for one of them and a record stored besides for the other. The fixed date keeps the runs alike.
bool saveDefinition(int customer, int pattern, QString& error)
{
    TB::AutoInvoice definition;
    definition.customerId = customer;
    definition.patternId = pattern;
    definition.nextGeneration = QDate(2024, 4, 1);
    return definition.saveToDB(db(), TB::currentUserId.value(), error);
}

// inUse(rate, screw) gives: The VAT rate "18%" is still in use: the item "Csavar" (CS-4) uses it.
// Change that first, then delete it. The record opens the sentence and so needs a capital, the
// user stands inside it.
QString inUse(const QString& record, const QString& user)
{
    return record + QStringLiteral(" is still in use: ") + user + QStringLiteral(" uses it. Change that first, then delete it.");
}

// A record that an issued document names: no change of that document lets it go.
QString keptBy(const QString& record, const QString& document)
{
    return record + QStringLiteral(" cannot be deleted: ") + document +
           QStringLiteral(" uses it, and a stored document keeps it for its storno and its copies.");
}

// One reference from a saved record to a target. The entries of cases() fill the fields by
// position, so their order here must not change alone.
struct Case
{
    // Must equal a key of targets() exactly; a text not found there gives a target without
    // functions.
    QString target;
    // The save pointing at the record of the key.
    std::function<bool(const QString& key, QString& error)> save;
    // The rows pointing at the record of the key.
    QString usesStatement;
    // The error expected from save once the record pointed at has been deleted.
    QString saveRefusal;
    // The error expected from remove while a stored record still points at the target.
    QString deleteRefusal;
};

// These pieces are filled in at program start, whereas cases() builds its map at the first call,
// so they must be complete before anyone asks for a case. The quoted names repeat what the targets
// store.
const QString rate = QStringLiteral("The VAT rate \"18%\"");
const QString alfa = QStringLiteral("The partner \"Alfa Bt.\"");
const QString cod = QStringLiteral("The payment method \"Utánvét\"");
const QString euro = QStringLiteral("The currency \"EUR\"");
const QString austria = QStringLiteral("The country \"Ausztria\"");
const QString storage = QStringLiteral("The storage \"Főraktár\"");
const QString screw = QStringLiteral("the item \"Csavar\" (CS-4)");
// A document saved to be continued is named by its customer, where the issued one is named by its
// number.
const QString unissued = QStringLiteral("the unissued document of \"Alfa Kft.\"");
// Goes between the kind and the closing word, hence the blanks at both ends: "The supplier" + this
// + "supplier." makes the full refusal.
const QString notSavedItem = QStringLiteral(" chosen for the item \"Csavar\" was deleted on another workstation, so the item was "
                                            "not saved. Choose another ");
// Used in the same way after a text such as "The storage chosen as the default", and closed by
// "default storage."
const QString notSavedSettings = QStringLiteral(" was deleted on another workstation, so the settings were not saved. Choose "
                                                "another ");

// Each save gets the key as text. The cases whose reference is a name or a code ignore it, and
// their counting statements bind it in "? > 0", so that uses can bind one value for every case.
const QMap<QString, Case>& cases()
{
    static const QMap<QString, Case> all{
        {QStringLiteral("item's VAT rate"),
         {QStringLiteral("VAT rate"),
          [](const QString& key, QString& error) {
              // The key is captured by reference, which holds because saveArticle calls the
              // function before it returns.
              return saveArticle([&key](TB::Trunk& a) { a.setVatRate(key.toInt()); }, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TTORZS WHERE FAFATIPUS = ?"),
          QStringLiteral("The VAT rate") + notSavedItem + QStringLiteral("VAT rate."), inUse(rate, screw)}},
        {QStringLiteral("item's group type"),
         {QStringLiteral("group type"),
          [](const QString& key, QString& error) {
              return saveArticle([&key](TB::Trunk& a) { a.setGroupType(key.toInt()); }, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TTORZS WHERE FCSOPTIP = ?"),
          QStringLiteral("The group type") + notSavedItem + QStringLiteral("group type."),
          inUse(QStringLiteral("The group type \"Gyertyák\""), screw)}},
        {QStringLiteral("item's supplier"),
         {QStringLiteral("partner"),
          [](const QString& key, QString& error) {
              return saveArticle([&key](TB::Trunk& a) { a.setSupplier(key.toInt()); }, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TTORZS WHERE FBESZALLITO = ?"),
          QStringLiteral("The supplier") + notSavedItem + QStringLiteral("supplier."), inUse(alfa, screw)}},
        {QStringLiteral("item's producer"),
         {QStringLiteral("partner"),
          [](const QString& key, QString& error) {
              // Supplier and producer are two columns of TTORZS that lead to the same kind of
              // partner, so a check that looks at one of them would not cover the other.
              return saveArticle([&key](TB::Trunk& a) { a.setProducer(key.toInt()); }, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TTORZS WHERE FGYARTO = ?"),
          QStringLiteral("The producer") + notSavedItem + QStringLiteral("producer."), inUse(alfa, screw)}},
        {QStringLiteral("group type's group"),
         {QStringLiteral("group"),
          [](const QString& key, QString& error) {
              // The id -1 stands for a group type not yet stored; the key under test goes in as
              // its group.
              TB::GroupType type(-1, QStringLiteral("Mécsesek"), key.toInt(), QString());
              return TB::GroupTypeFamily::save(type, TB::mainDatabase(), error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TTIPUSOK WHERE FCSOPORT = ?"),
          QStringLiteral("The group chosen for the group type \"Mécsesek\" was deleted on another workstation, so the group "
                         "type was not saved. Choose another group."),
          inUse(QStringLiteral("The group \"Kellékek\""), QStringLiteral("the group type \"Mécsesek\""))}},
        {QStringLiteral("document's customer"),
         {QStringLiteral("partner"),
          [](const QString& key, QString& error) {
              TB::Document document = draft();
              // Only the id is turned to the stored partner. The name on the document stays Alfa
              // Kft., which is why the refusal of the save says Alfa Kft. and that of the deletion
              // Alfa Bt.
              document.customer().id = key.toInt();
              return saveDocument(document, true, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FVEVOAZONOSITO = ?"),
          QStringLiteral("The customer Alfa Kft. was deleted on another workstation after it was chosen, so the document was "
                         "not saved. Choose the customer again."),
          inUse(alfa, unissued)}},
        {QStringLiteral("document's payment method"),
         {QStringLiteral("payment method"),
          [](const QString&, QString& error) {
              TB::Document document = draft();
              // The document holds the name of the payment method, so the key is not needed and
              // the rows are counted by FFIZMOD.
              document.setPaymentMethod(QStringLiteral("Utánvét"));
              return saveDocument(document, true, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FFIZMOD = 'Utánvét' AND ? > 0"),
          QStringLiteral("The payment method \"Utánvét\" was deleted on another workstation, so the document was not saved. "
                         "Choose another payment method."),
          inUse(cod, unissued)}},
        {QStringLiteral("document's currency"),
         {QStringLiteral("currency"),
          [](const QString&, QString& error) {
              TB::Document document = draft();
              document.setCurrency(QStringLiteral("€"));
              // The code is the reference: the rows are counted by FVALUTAKOD and the refusal of
              // the save speaks of EUR, not of the sign.
              document.setCurrencyCode(QStringLiteral("EUR"));
              document.setExchangeRate(400);
              document.setFormatId(1105);
              return saveDocument(document, true, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FVALUTAKOD = 'EUR' AND ? > 0"),
          QStringLiteral("The currency EUR was deleted on another workstation, so the document was not saved. Choose another "
                         "currency."),
          inUse(euro, unissued)}},
        {QStringLiteral("document line's VAT rate"),
         {QStringLiteral("VAT rate"),
          [](const QString& key, QString& error) {
              TB::Document document = draft();
              document.items().first().setVat(TB::Vat(key.toInt(), QStringLiteral("18%"), 0, 18));
              return saveDocument(document, true, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL WHERE FAFAAZON = ?"),
          QStringLiteral("The VAT rate 18% of line 1 was deleted on another workstation, so the document was not saved. "
                         "Choose the rate of the line again."),
          inUse(rate, unissued)}},
        {QStringLiteral("issued invoice line's VAT rate"),
         {QStringLiteral("VAT rate"),
          [](const QString& key, QString& error) {
              TB::Document document = draft();
              document.items().first().setVat(TB::Vat(key.toInt(), QStringLiteral("18%"), 0, 18));
              // Issued at once, unlike the case before, so the deletion is refused for good. The
              // expected number SZ 2024/00001 requires this to be the first invoice of its series
              // in the database.
              return saveDocument(document, false, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL WHERE FAFAAZON = ?"),
          QStringLiteral("The VAT rate 18% of line 1 was deleted on another workstation, so the document was not saved. "
                         "Choose the rate of the line again."),
          keptBy(rate, QStringLiteral("the document SZ 2024/00001"))}},
        {QStringLiteral("document line's item"),
         {QStringLiteral("item"),
          [](const QString& key, QString& error) {
              TB::Document document = draft();
              document.items().first().setItemCode(key);
              // Lines of other cases carry the code SZ-1 without this mark. Here the code belongs
              // to a stored article, and the mark says that the line was taken from it.
              document.items().first().setFromItemMaster(true);
              return saveDocument(document, true, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL WHERE FTETELKOD = ?"),
          QStringLiteral("The item GY-1 of line 1 was deleted on another workstation, so the document was not saved. Choose "
                         "the item of the line again."),
          inUse(QStringLiteral("The item \"Gyertya\""), unissued)}},
        {QStringLiteral("pattern's customer"),
         {QStringLiteral("partner"),
          [](const QString& key, QString& error) {
              TB::Document pattern = sampleDocument(TB::Document::Pattern, 0);
              pattern.items().append(line(standardRate()));
              // The remark serves as the name of the pattern, and the refusal of the deletion
              // quotes it.
              pattern.setRemark(QStringLiteral("Takarítás"));
              pattern.customer().id = key.toInt();
              return saveDocument(pattern, false, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FVEVOAZONOSITO = ?"),
          QStringLiteral("The customer Alfa Kft. was deleted on another workstation after it was chosen, so the document was "
                         "not saved. Choose the customer again."),
          inUse(alfa, QStringLiteral("the invoice pattern \"Takarítás\""))}},
        {QStringLiteral("recurring invoice's customer"),
         {QStringLiteral("partner"),
          [](const QString& key, QString& error) {
              // Finds the pattern that prepare stored besides. MAX takes the latest one if earlier
              // runs left others with the same remark.
              const int pattern = value(QStringLiteral("SELECT MAX(FAZONOSITO) FROM TBIZONYLATFEJ WHERE FMEGJEGYZES = ?"),
                                        {QStringLiteral("Negyedéves díj")})
                                      .toInt();
              return saveDefinition(key.toInt(), pattern, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TAUTOBIZONYLAT WHERE FSZLAVEVO = ?"),
          QStringLiteral("The customer chosen for the recurring invoice was deleted on another workstation, so the recurring "
                         "invoice was not saved. Choose another customer."),
          inUse(alfa, QStringLiteral("the recurring invoice of partner \"Alfa Bt.\""))}},
        {QStringLiteral("recurring invoice's pattern"),
         {QStringLiteral("pattern"),
          [](const QString& key, QString& error) {
              // The mirror of the case above: here the customer is the record stored besides, and
              // the key under test is the pattern.
              const int customer =
                  value(QStringLiteral("SELECT MAX(FAZONOSITO) FROM TPARTNEREK WHERE FNEV = ?"), {QStringLiteral("Béta Zrt.")})
                      .toInt();
              return saveDefinition(customer, key.toInt(), error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TAUTOBIZONYLAT WHERE FSZLAMINTA = ?"),
          QStringLiteral("The pattern chosen for the recurring invoice was deleted on another workstation, so the recurring "
                         "invoice was not saved. Choose another pattern."),
          inUse(QStringLiteral("The invoice pattern \"Havi díj\""),
                QStringLiteral("the recurring invoice of partner \"Béta Zrt.\""))}},
        {QStringLiteral("partner's currency"),
         {QStringLiteral("currency"),
          [](const QString& key, QString& error) {
              return savePartner(
                  [&key](TB::Partner& p) {
                      // A partner keeps the id of its default currency, so the key counts here;
                      // the sign and the code come along for the message.
                      p.setDefaultCurrency(TB::Currency(key.toInt(), QStringLiteral("€"), QStringLiteral("EUR")));
                  },
                  error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TPARTNEREK WHERE FDEFVALUTA = ?"),
          QStringLiteral("The currency \"EUR\" chosen as the default of the partner \"Gamma Bt.\" was deleted on another "
                         "workstation, so the partner was not saved. Choose another default currency."),
          inUse(euro, QStringLiteral("the partner \"Gamma Bt.\""))}},
        {QStringLiteral("partner's country"),
         {QStringLiteral("country"),
          [](const QString&, QString& error) {
              return savePartner(
                  [](TB::Partner& p) {
                      // Name and code are set together: the refusal quotes the name, while the
                      // counting statement looks for the code.
                      p.setCountry(QStringLiteral("Ausztria"));
                      p.chooseCountryCode(QStringLiteral("AT"));
                  },
                  error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TPARTNEREK WHERE FORSZAGKOD = 'AT' AND ? > 0"),
          QStringLiteral("The country \"Ausztria\" of the partner \"Gamma Bt.\" was deleted on another workstation, so the "
                         "partner was not saved. Choose another country."),
          inUse(austria, QStringLiteral("the partner \"Gamma Bt.\""))}},
        {QStringLiteral("default payment method"),
         {QStringLiteral("payment method"),
          [](const QString&, QString& error) {
              // As on a document, the default payment method is kept by name, so the key stays
              // unused.
              return saveSettings([](TB::Settings& s) { s.defaultPaymentMethod = QStringLiteral("Utánvét"); }, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBEALLIT WHERE FDEFFIZMOD = 'Utánvét' AND ? > 0"),
          QStringLiteral("The payment method \"Utánvét\" chosen as the default") + notSavedSettings +
              QStringLiteral("default payment method."),
          inUse(cod, QStringLiteral("the default payment method in Settings"))}},
        {QStringLiteral("default currency"),
         {QStringLiteral("currency"),
          [](const QString& key, QString& error) {
              return saveSettings(
                  [&key](TB::Settings& s) {
                      // Unlike the payment method, the default currency is kept by its id, and
                      // FDEFVALUTA is compared with the key.
                      s.defaultCurrency = TB::Currency(key.toInt(), QStringLiteral("€"), QStringLiteral("EUR"));
                  },
                  error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBEALLIT WHERE FDEFVALUTA = ?"),
          QStringLiteral("The currency \"EUR\" chosen as the default") + notSavedSettings + QStringLiteral("default currency."),
          inUse(euro, QStringLiteral("the default currency in Settings"))}},
        {QStringLiteral("default storage"),
         {QStringLiteral("storage"),
          [](const QString& key, QString& error) {
              return saveSettings([&key](TB::Settings& s) { s.defaultStorageId = key.toInt(); }, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBEALLIT WHERE FDEFRAKTAR = ?"),
          QStringLiteral("The storage chosen as the default") + notSavedSettings + QStringLiteral("default storage."),
          inUse(storage, QStringLiteral("the default storage in Settings"))}},
        {QStringLiteral("default cost centre"),
         {QStringLiteral("storage"),
          [](const QString& key, QString& error) {
              // A cost centre comes from the same table as a storage but is kept in a column of
              // its own, so the refusals must tell the two uses apart although the record is the
              // same.
              return saveSettings([&key](TB::Settings& s) { s.defaultCostCentreId = key.toInt(); }, error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBEALLIT WHERE FDEFKTGH = ?"),
          QStringLiteral("The cost centre chosen as the default") + notSavedSettings + QStringLiteral("default cost centre."),
          inUse(storage, QStringLiteral("the default cost centre in Settings"))}},
        {QStringLiteral("company's country"),
         {QStringLiteral("country"),
          [](const QString&, QString& error) {
              return saveSettings(
                  [](TB::Settings& s) {
                      s.setCountry(QStringLiteral("Ausztria"));
                      // The code AT is what ties the company's address to the country; the name is
                      // there for the refusal.
                      s.setCountryCode(QStringLiteral("AT"));
                  },
                  error);
          },
          QStringLiteral("SELECT COUNT(*) FROM TBEALLIT WHERE FCEGORSZAGKOD = 'AT' AND ? > 0"),
          QStringLiteral("The country \"Ausztria\" of the company's address") + notSavedSettings + QStringLiteral("country."),
          inUse(austria, QStringLiteral("the company's address in Settings"))}},
    };
    return all;
}

} // namespace

// A QMap gives its keys in sorted order, so the names do not come in the order in which the cases
// are written.
QStringList names() { return cases().keys(); }

QString prepare(const QString& name, QString& error)
{
    error.clear();
    // An unknown name gives an empty case, which finds no store function below and ends in the
    // "was not stored" error. For both recurring invoice cases the customer and the pattern are
    // stored besides, although each case then uses only one of them.
    const Case c = cases().value(name);
    // What the recurring invoices point at besides.
    if (name.startsWith(QLatin1String("recurring invoice")) && (storedPartner() < 0 || storedPattern() < 0)) {
        error = QStringLiteral("the other customer or pattern was not stored");
        return QString();
    }
    // Without a store function the result is -1, the same as for a failed insert, so both take the
    // one error path.
    const int stored = targets().value(c.target).store ? targets().value(c.target).store() : -1;
    if (stored < 0) {
        error = QStringLiteral("the %1 was not stored").arg(c.target);
        return QString();
    }
    // For an item the number only said that storing worked; its real key is the code. Every other
    // kind returns its new id as text, for example "7" for 7.
    return c.target == QLatin1String("item") ? QStringLiteral("GY-1") : QString::number(stored);
}

// The name must be one of names(): an unknown one gives an empty function, and calling that
// throws. The key is the one that prepare returned.
bool save(const QString& name, const QString& key, QString& error)
{
    error.clear();
    return cases().value(name).save(key, error);
}

// The case serves only to find its target, so the draft and the issued invoice with the same VAT
// rate are tried with the same deletion. As in save, the name must be known.
bool remove(const QString& name, const QString& key, QString& error)
{
    error.clear();
    return targets().value(cases().value(name).target).remove(key, error);
}

// Applies when remove has succeeded between prepare and save.
QString saveRefusal(const QString& name) { return cases().value(name).saveRefusal; }

// Applies when save has succeeded and its record still points at the target.
QString deleteRefusal(const QString& name) { return cases().value(name).deleteRefusal; }

bool exists(const QString& name, const QString& key)
{
    const QString target = cases().value(name).target;
    // The item's code is bound as text and all other keys as numbers, to suit the key columns. A
    // statement that fails counts as 0, so the record is then reported as gone.
    return value(targets().value(target).existsStatement,
                 {target == QLatin1String("item") ? QVariant(key) : QVariant(key.toInt())})
               .toInt() > 0;
}

int uses(const QString& name, const QString& key)
{
    const Case c = cases().value(name);
    // Counts the pointing rows: a refused save should leave none, and a refused deletion should
    // leave them as they were. Where the reference is a name or a code, a positive key merely
    // keeps the condition true.
    return value(c.usesStatement, {c.target == QLatin1String("item") ? QVariant(key) : QVariant(key.toInt())}).toInt();
}

} // namespace ReferenceCases
