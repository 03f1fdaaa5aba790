#pragma once

#include "KM/EntityWithAddress.h"
#include "KM/TAbstractID.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TB {

// A business partner (buyer, supplier or both) with its structured address and the defaults
// that a new document takes from it. One row of TPARTNEREK.
class Partner : public KM::TAbstractID<int, QString>, public KM::EntityWithAddress, public StoredRecord<Partner>
{
public:
    // The stored partner types; their texts are in partnerTypeNames.
    enum Type { Both = 0, Supplier = 1, Buyer = 2 };

    Partner();
    Partner(const Partner& other);
    Partner& operator=(const Partner& other);
    ~Partner() override;

    int getType() const { return type; }
    void setType(int value) { type = value; }
    QString getPhone() const { return phone; }
    void setPhone(const QString& value) { phone = value; }
    QString getFax() const { return fax; }
    void setFax(const QString& value) { fax = value; }
    QString getEmail() const { return email; }
    void setEmail(const QString& value) { email = value; }
    QString getTaxNumber() const { return taxNumber; }
    void setTaxNumber(const QString& value) { taxNumber = value; }
    QString getBankAccount() const { return bankAccount; }
    void setBankAccount(const QString& value) { bankAccount = value; }
    QString getCardNumber() const { return cardNumber; }
    void setCardNumber(const QString& value) { cardNumber = value; }
    // Percent.
    double getDiscount() const { return discount; }
    void setDiscount(double value) { discount = value; }
    const Currency& getDefaultCurrency() const { return defaultCurrency; }
    void setDefaultCurrency(const Currency& value) { defaultCurrency = value; }
    int getDefaultCurrencyId() const { return defaultCurrency.getId(); }
    // Days; the whole stored value, never cut to 16 bits.
    int getPaymentDeadline() const { return paymentDeadline; }
    void setPaymentDeadline(int value) { paymentDeadline = value; }
    int getCopies() const { return copies; }
    void setCopies(int value) { copies = value; }
    // Bitwise OR of the ids of the notification kinds the partner receives.
    int getNotifications() const { return notifications; }
    void setNotifications(int value) { notifications = value; }
    bool isElectronicDataService() const { return electronicDataService; }
    void setElectronicDataService(bool value) { electronicDataService = value; }
    // The country code as the user chose it among the countries (not stored as such): the save
    // then refuses a country deleted meanwhile. A code given otherwise (the default of a new
    // partner, a stored one) may be a text the countries lack, and is kept as it is.
    void chooseCountryCode(const QString& code)
    {
        setCountryCode(code);
        countryChosen = true;
    }
    bool isCountryChosen() const { return countryChosen; }

    // Update-then-insert (see StoredRecord); a new partner gets the id the database gave it
    // (never looked up by name: names repeat). FUSER receives userId. A delete is false with an
    // empty error text when the row was already gone.
    using StoredRecord<Partner>::saveToDB;
    using StoredRecord<Partner>::deleteFromDB;
    bool saveToDB(QSqlDatabase* db, const QString& userId, QString& errorText);
    bool deleteFromDB(QSqlDatabase* db, QString& errorText) const;
    // Fills the partner from the row of the id (as a combo box's item data gives it); the
    // partner stays as it was when there is none.
    bool loadFromDB(QSqlDatabase* db, const QString& id, QString& errorText);
    // Whether a stored partner has exactly this tax number (main database); its name is
    // written to name when one is given.
    static bool taxNumberExists(const QString& taxNumber, QString* name = nullptr);

    // The description of TPARTNEREK. The default currency is read as its id only; the loaders
    // complete it from the currencies (completeCurrency).
    static const SqlTable<Partner>& table();
    // Takes symbol and code of the default currency from the list; a currency that is not in
    // it keeps its stored id, so that a save does not change what the user did not touch.
    void completeCurrency(const QList<Currency>& currencies);
    // The default currency and the country of the address (chosen: see chooseCountryCode), checked
    // by the save; what names no row is kept when the partner is stored with it already.
    References references() const;

private:
    int type = Buyer;
    QString phone;
    QString fax;
    QString email;
    QString taxNumber;
    QString bankAccount;
    QString cardNumber;
    double discount = 0.0;
    Currency defaultCurrency;
    int paymentDeadline = 0;
    int copies = 0;
    int notifications = 0;
    bool electronicDataService = false;
    bool countryChosen = false;
};

} // namespace TB
