/*
 * Declares small types of an id with a caption, a list type for each, and the global lists and
 * maps built of them. The types take their constructors from KM::TAbstractID and the lists add
 * nothing to AbstractList, so a stored id is looked up with findById. The globals are empty until
 * their init functions have run, and a lookup before that finds nothing.
 */
#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "smtp/SmtpClient.h"

#include <QMap>
#include <QString>

namespace TB {

// The fixed choices of company-wide settings; an entry's id is the stored value.
class TAXPolicy : public KM::TAbstractID<QString, QString>
{
public:
    using KM::TAbstractID<QString, QString>::TAbstractID;
    // These are C strings: wrap them in QLatin1String to build or compare an id, as comparing the
    // pointers would not compare the text.
    static const char* const DEFAULT;
    static const char* const EVA;
    static const char* const KATA;
    static const char* const KIVA;
    static const char* const FORDITOTT;
};
class TAXPolicyList : public AbstractList<TAXPolicy>
{
};

class PasswordHashAlgirythm : public KM::TAbstractID<int, QString>
{
public:
    using KM::TAbstractID<int, QString>::TAbstractID;
};
class PasswordHashAlgirythmList : public AbstractList<PasswordHashAlgirythm>
{
};

class PasswordHashEncoder : public KM::TAbstractID<QString, QString>
{
public:
    using KM::TAbstractID<QString, QString>::TAbstractID;
    static const char* const BASE64;
    static const char* const HEX;
};
class PasswordHashEncoderList : public AbstractList<PasswordHashEncoder>
{
};

class PasswordSaltMergeFunction : public KM::TAbstractID<QString, QString>
{
public:
    using KM::TAbstractID<QString, QString>::TAbstractID;
    static const char* const MSG_DIGEST;
};
class PasswordSaltMergeFunctionList : public AbstractList<PasswordSaltMergeFunction>
{
};

// The id is the mail client's own enum, so a plain number has to be cast to it before a lookup.
class SmtpConnectionType : public KM::TAbstractID<SmtpClient::ConnectionType, QString>
{
public:
    using KM::TAbstractID<SmtpClient::ConnectionType, QString>::TAbstractID;
};
class SmtpConnectionTypeList : public AbstractList<SmtpConnectionType>
{
};

// Not const, since findById and the filter methods of AbstractList are not const methods.
extern TAXPolicyList taxPolicyList;
extern PasswordHashAlgirythmList passwordHashAlgirythmList;
extern PasswordHashEncoderList passwordHashEncoderList;
extern PasswordSaltMergeFunctionList passwordSaltMergeFunctionList;
extern SmtpConnectionTypeList smtpConnectionTypeList;

// Each of these five appends to its list, so a second call would double the entries.
void initTAXPolicyList();
void initPasswordHashAlgirythmList();
void initPasswordHashEncoderList();
void initPasswordSaltMergeFunctionList();
void initSmtpConnectionTypeList();

// Codes stored in the database and their translated display texts.
extern QMap<int, QString> propertyTypeNames;
extern QMap<int, QString> groupFunctionNames;
extern QMap<int, QString> partnerTypeNames;
extern QMap<QString, QString> userRightNames;

void initPropertyTypeNames();
void initGroupFunctionNames();
void initPartnerTypeNames();
void initUserRightNames();

} // namespace TB
