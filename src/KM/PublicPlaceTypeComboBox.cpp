/*
 * Fills an editable combo box with fixed street types followed by a prompt, and translates between
 * the box's state and a plain string. The prompt is an ordinary entry whose text is cleared from
 * the field on selection, so the placeholder shows in its stead and value() reads empty. New types
 * go behind the prompt, which keeps the fixed indexes valid.
 */
#include "KM/PublicPlaceTypeComboBox.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace KM {

// The index constants in the header are positions in this list. Its 35 entries take 0 to 34, so
// the prompt added after them lands on 35; adding, removing or moving an entry means adjusting the
// constants.
const QStringList& PublicPlaceTypeComboBox::types()
{
    static const QStringList list{QStringLiteral("árok"),
                                  QStringLiteral("átjáró"),
                                  QStringLiteral("dűlő"),
                                  QStringLiteral("dűlőút"),
                                  QStringLiteral("erdősor"),
                                  QStringLiteral("fasor"),
                                  QStringLiteral("forduló"),
                                  QStringLiteral("gát"),
                                  QStringLiteral("határsor"),
                                  QStringLiteral("határút"),
                                  QStringLiteral("helyrajzi szám"),
                                  QStringLiteral("kapu"),
                                  QStringLiteral("körönd"),
                                  QStringLiteral("körtér"),
                                  QStringLiteral("körút"),
                                  QStringLiteral("köz"),
                                  QStringLiteral("lejáró"),
                                  QStringLiteral("lejtő"),
                                  QStringLiteral("lépcső"),
                                  QStringLiteral("liget"),
                                  QStringLiteral("mélyút"),
                                  QStringLiteral("orom"),
                                  QStringLiteral("ösvény"),
                                  QStringLiteral("park"),
                                  QStringLiteral("part"),
                                  QStringLiteral("pincesor"),
                                  QStringLiteral("rakpart"),
                                  QStringLiteral("sétány"),
                                  QStringLiteral("sor"),
                                  QStringLiteral("sugárút"),
                                  QStringLiteral("tér"),
                                  QStringLiteral("udvar"),
                                  QStringLiteral("út"),
                                  QStringLiteral("utca"),
                                  QStringLiteral("üdülőpart")};
    return list;
}

PublicPlaceTypeComboBox::PublicPlaceTypeComboBox(QWidget* parent) : QComboBox(parent)
{
    addItems(types());
    addItem(QCoreApplication::translate("KM::PublicPlaceTypeComboBox", "Válasszon!"));
    setCurrentIndex(StreetIndex);
    // The line edit exists only once the box is editable, so the placeholder and the connection
    // come after this.
    setEditable(true);
    // A type entered by the user lands after the prompt, from index 36 on; inserting elsewhere
    // could shift the fixed entries.
    setInsertPolicy(QComboBox::InsertAtBottom);
    lineEdit()->setPlaceholderText(itemText(PromptIndex));
    // Selecting an entry copies its text into the field; for the prompt that text is taken out
    // again, leaving the placeholder.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index == PromptIndex)
            lineEdit()->clear();
    });
}

QString PublicPlaceTypeComboBox::value() const
{
    const QString text = currentText().trimmed();
    return text == itemText(PromptIndex) ? QString() : text;
}

// The match is exact and respects case: "utca" selects index 33, while "Utca" is appended as an
// entry of its own. The value is not trimmed here.
bool PublicPlaceTypeComboBox::setValue(const QString& value)
{
    if (value.isEmpty()) {
        selectPrompt();
        return false;
    }
    const int found = findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found >= 0) {
        setCurrentIndex(found);
        return true;
    }
    addItem(value);
    setCurrentIndex(count() - 1);
    return true;
}

void PublicPlaceTypeComboBox::selectPrompt()
{
    setCurrentIndex(PromptIndex);
    // When the prompt is already current, setCurrentIndex() emits no change and the handler does
    // not run, so text typed meanwhile must be cleared here.
    lineEdit()->clear();
}

} // namespace KM
