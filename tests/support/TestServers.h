#pragma once

// The local SMTP servers and the tax authority stand-in that scripts/netservers.sh starts:
// their addresses come from TB_* variables, and their certificates from a test CA that the
// tests add to the trusted CAs here (verification stays on).

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QtGlobal>

namespace TestServers {

inline QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// The reason to skip when the variables are missing (a plain ctest without the script).
inline QString missing(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (qEnvironmentVariableIsEmpty(name))
            return QStringLiteral("%1 is not set: run the tests through scripts/test.sh, or "
                                  "\"source scripts/netservers.sh start\" first")
                .arg(QLatin1String(name));
    }
    return QString();
}

// Adds (true) or removes (false) the test CA in the default SSL configuration, which every new
// socket and network request copies.
inline bool trustTestCa(bool trust = true)
{
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(env("TB_TEST_CA"));
    if (ca.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> certificates = configuration.caCertificates();
    for (const QSslCertificate& certificate : ca) {
        certificates.removeAll(certificate);
        if (trust)
            certificates.append(certificate);
    }
    configuration.setCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

} // namespace TestServers
