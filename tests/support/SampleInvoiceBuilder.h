#pragma once

// The invoice-data builder of the sender's tests and benchmark: an official sample invoice
// (a storno sample for a storno invoice) with the document's own number.

#include "XmlTestUtil.h"

#include "TB/document/Document.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

inline int sampleInvoiceBuilder(const QString&, TB::Document& document, QString& xml, QString& error)
{
    const QString sample = document.subtype() == TB::Document::StornoInvoice
                               ? QStringLiteral("Modositas_es_ervenytelenites_1.xml")
                               : QStringLiteral("Belfoldi_termekertekesites.xml");
    QFile file(XmlTestUtil::navPath(QStringLiteral("samples/data/") + sample));
    xml = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    static const QRegularExpression number(QStringLiteral("<invoiceNumber>[^<]*</invoiceNumber>"));
    const QRegularExpressionMatch match = number.match(xml);
    if (!match.hasMatch()) {
        error = QStringLiteral("The sample invoice %1 cannot be read.").arg(sample);
        return -1;
    }
    xml.replace(match.capturedStart(), match.capturedLength(),
                QStringLiteral("<invoiceNumber>%1</invoiceNumber>").arg(document.numberText()));
    return 0;
}
