/*
 * Passes its text to MimeText with the HTML content type.
 */
#include "smtp/MimeHtml.h"

MimeHtml::MimeHtml(const QString& html) : MimeText(html, QStringLiteral("text/html")) {}
