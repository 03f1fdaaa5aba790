#pragma once

#include <QString>

// A mail address with its display name.
class EmailAddress
{
public:
    EmailAddress() = default;
    EmailAddress(const QString& address, const QString& name = QString());

    QString getAddress() const { return address; }
    QString getName() const { return name; }
    void setAddress(const QString& value) { address = value; }
    void setName(const QString& value) { name = value; }

    // An address is only ever written between angle brackets into the SMTP dialogue and the
    // headers, so one that holds a line break, a NUL or another control character, or an angle
    // bracket could smuggle in commands or headers; such an address, and an empty one, is refused.
    bool isValid() const;

private:
    QString address;
    QString name;
};
