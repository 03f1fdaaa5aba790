#pragma once

#include "smtp/MimePart.h"

// A plain text part, UTF-8 in quoted-printable.
class MimeText : public MimePart
{
public:
    explicit MimeText(const QString& text = QString());
    void setText(const QString& text);
    QString getText() const { return text; }

protected:
    MimeText(const QString& text, const QString& contentType);

private:
    QString text;
};
