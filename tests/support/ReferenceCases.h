#pragma once

#include <QString>
#include <QStringList>

// The references that saves write, each with the record it points at: a save and a delete of
// that record tried in both orders and at the same instant, by the tests and by the other
// workstations of tst_actor. Everything runs on the main connection as the logged-in user; the
// documents' company, their 27 % rate, the forint and the payment method "Készpénz" are stored
// as Docs::useDatabase stores them.
namespace ReferenceCases {

// The cases, as "item's VAT rate", "document line's item", "default currency"...
QStringList names();

// Stores what the case's save needs besides and the record the save points at; the key that the
// delete of that record takes, as text (empty on failure, with the reason in error).
QString prepare(const QString& name, QString& error);
// The save of the case pointing at the record of the key, as the program makes it; false with
// its sentence.
bool save(const QString& name, const QString& key, QString& error);
// The delete of that record, as its list or window makes it; false with its sentence.
bool remove(const QString& name, const QString& key, QString& error);

// The sentence of the save refused once the record is gone, and of the delete refused once the
// save has stored its use.
QString saveRefusal(const QString& name);
QString deleteRefusal(const QString& name);

// Whether the record of the key is still there, and how many stored rows point at it.
bool exists(const QString& name, const QString& key);
int uses(const QString& name, const QString& key);

} // namespace ReferenceCases
