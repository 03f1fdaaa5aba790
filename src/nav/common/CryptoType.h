#pragma once

#include "nav/common/CommonBase.h"

namespace NAVCOMMON {

// A digest text with the attribute "cryptoType" naming its algorithm ("SHA-512", "SHA3-512").
// Set only when both the digest and the algorithm name are there.
class CryptoType : public CommonBase
{
public:
    CryptoType() = default;
    CryptoType(const CryptoType& other) = default;
    CryptoType& operator=(const CryptoType& other) = default;

    void setCryptoType(const QString& name);
    QString cryptoType() const { return m_cryptoType; }

    void fromDomElement(const QDomElement& element) override;
    void writeContent(QXmlStreamWriter& writer) override;
    void setValue(const QString& text) override;
    bool isSet() const override;
    void clear() override;
    QString elementName() const override;

private:
    QString m_cryptoType;
};

} // namespace NAVCOMMON
