#pragma once

#include <QComboBox>

namespace KM {

// The kinds of public place of a Hungarian street address, and the prompt "Válasszon!" as the
// last fixed entry. The box is editable: a type it lacks is appended. Callers read the chosen
// type with value(); the indexes of the fixed entries are part of the contract.
class PublicPlaceTypeComboBox : public QComboBox
{
    Q_OBJECT

public:
    static constexpr int LotNumberIndex = 10; // "helyrajzi szám"
    static constexpr int StreetIndex = 33;    // "utca", selected at first
    static constexpr int PromptIndex = 35;    // "Válasszon!"

    explicit PublicPlaceTypeComboBox(QWidget* parent = nullptr);

    // Selects the entry of exactly this text, appending it when there is none; an empty text
    // selects the prompt and gives false.
    bool setValue(const QString& value);
    void selectPrompt();
    // The type chosen or typed, trimmed; empty while the prompt stands. The prompt is shown as
    // the field's placeholder, so that what the user types is the type, not appended to it.
    QString value() const;

    // The fixed types, in the order of the box.
    static const QStringList& types();
};

} // namespace KM
