#pragma once

#include "smtp/MimeText.h"

// An HTML part, UTF-8 in quoted-printable.
class MimeHtml : public MimeText
{
public:
    explicit MimeHtml(const QString& html = QString());
    void setHtml(const QString& html) { setText(html); }
    QString getHtml() const { return getText(); }
};
