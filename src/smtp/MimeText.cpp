/*
 * Builds a text part by presetting the base class and keeping its content equal to the text's
 * UTF-8 bytes.
 */
#include "smtp/MimeText.h"

MimeText::MimeText(const QString& text) : MimeText(text, QStringLiteral("text/plain")) {}

MimeText::MimeText(const QString& text, const QString& contentType)
{
    setContentType(contentType);
    setCharset(QStringLiteral("utf-8"));
    setEncoding(QuotedPrintable);
    setText(text);
}

void MimeText::setText(const QString& value)
{
    text = value;
    setContent(value.toUtf8());
}
