#pragma once

#include <QString>

class QSettings;

namespace TB {

// Where a connection goes, as the INI file keeps it: the "Database" group for the main database
// and the "VEXO" group (other key names, same meaning) for the partner system. The password is
// kept enciphered as stored; password() deciphers it when it is needed.
class ConnectionParameters
{
public:
    enum class Group { Main, PartnerSystem };

    QString driver;
    QString host;
    int port = 0;
    QString databaseName;
    QString userName;
    QString characterSet; // Firebird's client character set; empty: the kind's default

    // The INI file's port is no port (not a whole number from 1 to 65535, an empty one and 0
    // among them): port is then 0, and portError names the file, the key and the value. Without
    // the key, port is the default's (0: the kind's usual port).
    bool portIsReadable() const { return unreadablePort.isNull(); }
    QString portError() const;

    // Empty when the stored password cannot be read; passwordError says why in a sentence
    // (ConnectionPassword.cpp).
    QString password() const;
    QString passwordError() const;
    void setPassword(const QString& plain);
    QString storedPassword() const { return enciphered; }

    // Reads the group; a key that is absent takes the value of the defaults. The caller holds
    // the lock of a shared INI object (Settings::iniMutex).
    static ConnectionParameters read(const QSettings& ini, Group group, const ConnectionParameters& defaults);
    static ConnectionParameters read(const QSettings& ini, Group group = Group::Main);
    void write(QSettings& ini, Group group = Group::Main) const;
    static bool isPresent(const QSettings& ini, Group group);

private:
    QString enciphered;
    QString unreadablePort; // null: the port was read
    QString portKey;
    QString iniFile;
};

} // namespace TB
