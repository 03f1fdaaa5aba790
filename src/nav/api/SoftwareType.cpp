/*
 * Fills each new software block from one process-wide identification guarded by a mutex. The
 * constructor takes a copy of it and derives the software id and the main version from the name
 * and version numbers. Replacing the identification therefore affects only blocks constructed
 * later, so it has to be set before the first request is built.
 */
#include "nav/api/SoftwareType.h"

#include <QMutex>
#include <QMutexLocker>

namespace NAVAPI {

namespace {
constexpr int kSoftwareIdLength = 18;

struct DefaultIdentification
{
    QMutex mutex;
    SoftwareIdentification identification;
};

DefaultIdentification& defaults()
{
    // Constructed on first use; C++ guarantees that this happens once even when several threads
    // arrive together.
    static DefaultIdentification instance;
    return instance;
}

bool isSoftwareIdCharacter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('-');
}
}

SoftwareType::SoftwareType()
{
    // One copy taken under one lock, so all fields below belong together even if another thread
    // replaces the identification meanwhile.
    const SoftwareIdentification id = defaultIdentification();
    m_softwareId.setValue(composeSoftwareId(id.applicationName, id.majorVersion, id.minorVersion));
    m_softwareName.setValue(id.applicationName);
    m_softwareOperation.setValue(id.operation);
    m_softwareMainVersion.setValue(composeMainVersion(id.majorVersion, id.minorVersion));
    m_softwareDevName.setValue(id.developerName);
    m_softwareDevContact.setValue(id.developerContact);
    m_softwareDevCountryCode.setValue(id.developerCountryCode);
    m_softwareDevTaxNumber.setValue(id.developerTaxNumber);
}

void SoftwareType::setDefaultIdentification(const SoftwareIdentification& identification)
{
    DefaultIdentification& d = defaults();
    QMutexLocker locker(&d.mutex);
    d.identification = identification;
}

SoftwareIdentification SoftwareType::defaultIdentification()
{
    DefaultIdentification& d = defaults();
    QMutexLocker locker(&d.mutex);
    return d.identification;
}

QString SoftwareType::composeSoftwareId(const QString& applicationName, quint16 majorVersion, quint16 minorVersion)
{
    const QString number = QString::number(uint(majorVersion) * 10u + minorVersion);
    QString name = applicationName.toUpper().left(kSoftwareIdLength - number.size());
    // Upper-casing keeps accented letters, which fall outside the plain A to Z range and so turn
    // into '-' here.
    for (QChar& c : name) {
        if (!isSoftwareIdCharacter(c))
            c = QLatin1Char('-');
    }
    // The number fills whatever the name leaves: "QtTallowbridge" has 14 characters, so version
    // 1.7 gives 17, padded to 4 digits: "QTTALLOWBRIDGE0017".
    return name + number.rightJustified(kSoftwareIdLength - name.size(), QLatin1Char('0'));
}

QString SoftwareType::composeMainVersion(quint16 majorVersion, quint16 minorVersion)
{
    return QString::number(majorVersion) + QLatin1Char('.') + QString::number(minorVersion);
}

} // namespace NAVAPI
