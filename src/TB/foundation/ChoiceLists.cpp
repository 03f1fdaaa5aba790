/*
 * Fills the program's global choice lists and code-to-name maps with translated captions. All of
 * them start empty, so an init function has to run before its list or map is read. The captions
 * are translated at the moment of filling and kept as plain strings, so the translators must be
 * installed first. The list functions append without clearing and are meant to run once; the map
 * functions can be called again without doubling entries.
 */
#include "TB/foundation/ChoiceLists.h"

#include <QCoreApplication>

namespace TB {

// Pointers to literals need no start-up code, so these ids can be used even while globals of other
// files are being constructed.
const char* const TAXPolicy::DEFAULT = "DEFAULT";
const char* const TAXPolicy::EVA = "EVA";
const char* const TAXPolicy::KATA = "KATA";
const char* const TAXPolicy::KIVA = "KIVA";
const char* const TAXPolicy::FORDITOTT = "FORDITOTT";
const char* const PasswordHashEncoder::BASE64 = "BASE64";
const char* const PasswordHashEncoder::HEX = "HEX";
const char* const PasswordSaltMergeFunction::MSG_DIGEST = "MSG_DIGEST";

TAXPolicyList taxPolicyList;
PasswordHashAlgirythmList passwordHashAlgirythmList;
PasswordHashEncoderList passwordHashEncoderList;
PasswordSaltMergeFunctionList passwordSaltMergeFunctionList;
SmtpConnectionTypeList smtpConnectionTypeList;

QMap<int, QString> propertyTypeNames;
QMap<int, QString> groupFunctionNames;
QMap<int, QString> partnerTypeNames;
QMap<QString, QString> userRightNames;

void initTAXPolicyList()
{
    // The context "QApplication", the source text and the note "Basic" together are the key of the
    // translation: changing one of them here without the translation files shows the English text.
    taxPolicyList.append(
        TAXPolicy(QLatin1String(TAXPolicy::DEFAULT), QCoreApplication::translate("QApplication", "Default TAX policy", "Basic")));
    taxPolicyList.append(
        TAXPolicy(QLatin1String(TAXPolicy::EVA), QCoreApplication::translate("QApplication", "'EVA' TAX policy", "Basic")));
    taxPolicyList.append(
        TAXPolicy(QLatin1String(TAXPolicy::KATA), QCoreApplication::translate("QApplication", "'KATA' TAX policy", "Basic")));
    taxPolicyList.append(
        TAXPolicy(QLatin1String(TAXPolicy::KIVA), QCoreApplication::translate("QApplication", "'KIVA' TAX policy", "Basic")));
    taxPolicyList.append(TAXPolicy(QLatin1String(TAXPolicy::FORDITOTT),
                                   QCoreApplication::translate("QApplication", "Reverse TAX policy", "Basic")));
}

// The numbers skip what is not offered, such as 3 (SHA-224) and 5 (SHA-384), so an id is not a
// position in the list: id 4 is the fourth entry, but id 6 is the fifth.
void initPasswordHashAlgirythmList()
{
    // The ids are QCryptographicHash's algorithm numbers.
    const std::pair<int, const char*> algorithms[] = {{0, "MD4"},        {1, "MD5"},         {2, "SHA1"},       {4, "SHA2 - 256"},
                                                      {6, "SHA2 - 512"}, {12, "SHA3 - 256"}, {14, "SHA3 - 512"}};
    for (const auto& [id, name] : algorithms)
        passwordHashAlgirythmList.append(PasswordHashAlgirythm(id, QLatin1String(name)));
}

void initPasswordHashEncoderList()
{
    passwordHashEncoderList.append(PasswordHashEncoder(QLatin1String(PasswordHashEncoder::BASE64),
                                                       QCoreApplication::translate("QApplication", "Base64 encoder", "Basic")));
    passwordHashEncoderList.append(PasswordHashEncoder(QLatin1String(PasswordHashEncoder::HEX),
                                                       QCoreApplication::translate("QApplication", "Hexadecimal", "Basic")));
}

void initPasswordSaltMergeFunctionList()
{
    passwordSaltMergeFunctionList.append(
        PasswordSaltMergeFunction(QLatin1String(PasswordSaltMergeFunction::MSG_DIGEST),
                                  QCoreApplication::translate("QApplication", "Message Digest encoder", "Basic")));
}

void initSmtpConnectionTypeList()
{
    smtpConnectionTypeList.append(
        SmtpConnectionType(SmtpClient::TcpConnection, QCoreApplication::translate("QApplication", "Unsecured", "Basic")));
    smtpConnectionTypeList.append(
        SmtpConnectionType(SmtpClient::TcpConnectionClearAuth,
                           QCoreApplication::translate("QApplication", "Unsecured, password sent unencrypted", "Basic")));
    // Protocol names are the same in every language and are not translated.
    smtpConnectionTypeList.append(SmtpConnectionType(SmtpClient::SslConnection, QStringLiteral("SSL/TLS")));
    smtpConnectionTypeList.append(SmtpConnectionType(SmtpClient::TlsConnection, QStringLiteral("STARTTLS")));
}

void initPropertyTypeNames()
{
    // A filled map is kept, so after a change of language this one keeps its first texts, unlike
    // the three maps below, which are cleared and filled anew.
    if (!propertyTypeNames.isEmpty())
        return;
    // The macro only marks the texts for the translation tools; the loop below translates them. A
    // text's position is its stored code, "Date" being 4, so new names go at the end and the
    // loop's bound grows with them.
    const char* const names[] = {
        QT_TRANSLATE_NOOP("PropertyType", "Undefined"), QT_TRANSLATE_NOOP("PropertyType", "Text/String"),
        QT_TRANSLATE_NOOP("PropertyType", "Integer"),   QT_TRANSLATE_NOOP("PropertyType", "Double float"),
        QT_TRANSLATE_NOOP("PropertyType", "Date"),      QT_TRANSLATE_NOOP("PropertyType", "Time")};
    for (int code = 0; code < 6; ++code)
        propertyTypeNames.insert(code, QCoreApplication::translate("PropertyType", names[code]));
}

void initGroupFunctionNames()
{
    groupFunctionNames.clear();
    groupFunctionNames.insert(0, QCoreApplication::translate("Group", "Storage item"));
    groupFunctionNames.insert(1, QCoreApplication::translate("Group", "Activity"));
    groupFunctionNames.insert(2, QCoreApplication::translate("Group", "Unit"));
}

void initPartnerTypeNames()
{
    partnerTypeNames.clear();
    partnerTypeNames.insert(0, QCoreApplication::translate("Partner", "Both"));
    partnerTypeNames.insert(1, QCoreApplication::translate("Partner", "Supplier"));
    partnerTypeNames.insert(2, QCoreApplication::translate("Partner", "Buyer"));
}

void initUserRightNames()
{
    // QMap sorts by key, so a walk through the map gives Admin, Documents, Maintenance, Query,
    // Storage whatever the order of these inserts.
    userRightNames.clear();
    userRightNames.insert(QStringLiteral("Admin"), QCoreApplication::translate("User", "Administrator"));
    userRightNames.insert(QStringLiteral("Documents"), QCoreApplication::translate("User", "Create Documents"));
    userRightNames.insert(QStringLiteral("Maintenance"), QCoreApplication::translate("User", "Maintain Basics"));
    userRightNames.insert(QStringLiteral("Query"), QCoreApplication::translate("User", "Run Query"));
    userRightNames.insert(QStringLiteral("Storage"), QCoreApplication::translate("User", "Handle Stock"));
}

} // namespace TB
