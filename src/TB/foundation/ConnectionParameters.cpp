/*
 * Moves connection settings between a QSettings object and the fields of ConnectionParameters.
 * Both groups go through the same code: keysOf picks the key names, and key joins group and name
 * to a path such as "VEXO/DBHost". An unusable port does not stop read; its text is kept with the
 * key and file name, which portError later puts into its message. The password passes through as
 * stored, without being deciphered.
 */
#include "TB/foundation/ConnectionParameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace TB {

namespace {
struct Keys
{
    const char* group;
    const char* driver;
    const char* host;
    const char* port;
    const char* name;
    const char* user;
    const char* password;
    const char* characterSet; // null: not kept in this group
};

const Keys& keysOf(ConnectionParameters::Group group)
{
    static const Keys main{"Database", "Type", "Host", "Port", "Name", "Username", "Password", "Encoding"};
    static const Keys partner{"VEXO", "DBType", "DBHost", "DBPort", "DBName", "DBUsername", "DBPassword", nullptr};
    return group == ConnectionParameters::Group::Main ? main : partner;
}

QString key(const Keys& keys, const char* name) { return QLatin1String(keys.group) + QLatin1Char('/') + QLatin1String(name); }
}

QString ConnectionParameters::portError() const
{
    if (portIsReadable())
        return QString();
    // One arg call fills all three places in a single pass, so a %2 inside the path or the value
    // is not taken for a placeholder.
    return QCoreApplication::translate("Main", "The connection file %1 gives \"%2\" as the port (%3), which is not a number "
                                               "from 1 to 65535.")
        .arg(QDir::toNativeSeparators(iniFile), unreadablePort, portKey);
}

ConnectionParameters ConnectionParameters::read(const QSettings& ini, Group group, const ConnectionParameters& defaults)
{
    const Keys& keys = keysOf(group);
    ConnectionParameters p;
    p.driver = ini.value(key(keys, keys.driver), defaults.driver).toString();
    p.host = ini.value(key(keys, keys.host), defaults.host).toString();
    const QVariant port = ini.value(key(keys, keys.port));
    p.port = defaults.port;
    if (port.isValid()) {
        // QSettings reads an unquoted comma as a list: 5432,5433 arrives as two strings, for which
        // toString would give an empty text. Joined, the message can show "5432, 5433".
        const QString text =
            port.typeId() == QMetaType::QStringList ? port.toStringList().join(QStringLiteral(", ")) : port.toString();
        bool number = false;
        // Blanks around the number are accepted; 70000 converts but fails the range check below.
        const int value = text.trimmed().toInt(&number);
        // Not read as 0, which would be the usual port: the file would name a server it does not.
        // Nor is a port given as empty or 0: a file without the key is the one that names none.
        if (number && value >= 1 && value <= 65535) {
            p.port = value;
        } else {
            p.port = 0;
            p.unreadablePort = text;
            p.portKey = key(keys, keys.port);
            p.iniFile = ini.fileName();
        }
    }
    p.databaseName = ini.value(key(keys, keys.name), defaults.databaseName).toString();
    p.userName = ini.value(key(keys, keys.user), defaults.userName).toString();
    p.enciphered = ini.value(key(keys, keys.password), defaults.enciphered).toString();
    // For the partner group characterSet stays empty, whatever the defaults hold.
    if (keys.characterSet)
        p.characterSet = ini.value(key(keys, keys.characterSet), defaults.characterSet).toString();
    return p;
}

ConnectionParameters ConnectionParameters::read(const QSettings& ini, Group group)
{
    return read(ini, group, ConnectionParameters());
}

void ConnectionParameters::write(QSettings& ini, Group group) const
{
    // characterSet is not written, so an Encoding entry in the file stays as it was.
    const Keys& keys = keysOf(group);
    ini.setValue(key(keys, keys.driver), driver);
    ini.setValue(key(keys, keys.host), host);
    ini.setValue(key(keys, keys.port), port);
    ini.setValue(key(keys, keys.name), databaseName);
    ini.setValue(key(keys, keys.user), userName);
    ini.setValue(key(keys, keys.password), enciphered);
}

bool ConnectionParameters::isPresent(const QSettings& ini, Group group)
{
    // childGroups looks below the current group, so no beginGroup may be open on ini. A single key
    // in the group is enough.
    return ini.childGroups().contains(QLatin1String(keysOf(group).group));
}

} // namespace TB
