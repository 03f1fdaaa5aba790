#include "TB/masterdata/PaymentMethod.h"

namespace TB {

namespace {
std::function<QList<DocumentFormatChoice>()>& formatSource()
{
    static std::function<QList<DocumentFormatChoice>()> source;
    return source;
}
}

const SqlTable<PaymentMethod>& PaymentMethod::table()
{
    static const auto table =
        SqlTable<PaymentMethod>(QStringLiteral("TFIZMOD"))
            .generatedKey(QStringLiteral("FAZONOSITO"), &PaymentMethod::getId, &PaymentMethod::setId)
            .column(QStringLiteral("FNEV"), &PaymentMethod::getName, &PaymentMethod::setName)
            .column(QStringLiteral("FFIZHAT"), &PaymentMethod::deadlineDays, &PaymentMethod::setDeadlineDays)
            .column(QStringLiteral("FSZLAFORMAT"), &PaymentMethod::documentFormat, &PaymentMethod::setDocumentFormat)
            .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")}})
            .stamped()
            .orderedBy(QStringLiteral("FNEV"));
    return table;
}

void setDocumentFormatChoices(std::function<QList<DocumentFormatChoice>()> source) { formatSource() = std::move(source); }

QList<DocumentFormatChoice> documentFormatChoices() { return formatSource() ? formatSource()() : QList<DocumentFormatChoice>(); }

QString documentFormatName(int id, bool* found)
{
    for (const DocumentFormatChoice& format : documentFormatChoices()) {
        if (format.id == id) {
            if (found)
                *found = true;
            return format.name;
        }
    }
    if (found)
        *found = false;
    return QString();
}

} // namespace TB
