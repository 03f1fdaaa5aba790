#pragma once

#include <QString>

namespace TB {

// How a database names the key of its secrets (DatabaseKey.h): by the key's fingerprint, with the
// workstation and the date it was made on.
struct DatabaseKeyRecord
{
    QString fingerprint;
    QString workstation;
    QString made;

    bool named() const { return !fingerprint.isEmpty(); }
    // The stored text: "fingerprint;made;workstation".
    static DatabaseKeyRecord parse(const QString& stored);
    QString text() const;
};

} // namespace TB
