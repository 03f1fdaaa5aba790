#pragma once

#include <QString>
#include <functional>

namespace TB {

// The answer of the online check of a Hungarian tax number at the tax authority.
struct TaxNumberCheck
{
    enum class Outcome {
        Valid,       // the authority knows the taxpayer and declares it valid
        Invalid,     // the authority says the tax number does not exist or is invalid
        Unavailable, // no answer: no client, no network, no settings, a time-out
        Cancelled    // the user stopped the check
    };
    Outcome outcome = Outcome::Unavailable;
    QString message; // for the user, whenever the outcome is not Valid
};

using TaxNumberChecker = std::function<TaxNumberCheck(const QString& taxNumber)>;

} // namespace TB
