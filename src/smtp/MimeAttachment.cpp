/*
 * Supplies a file's bytes and name to the MIME part it derives from. The file is opened only when
 * the content is asked for, and both headers take the same name from fileName().
 */
#include "smtp/MimeAttachment.h"

#include "smtp/MailEncoding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

MimeAttachment::MimeAttachment(QFile* file, const QString& name) : file(file), name(name) { setEncoding(Base64); }

// Defined here, where QFile is a complete type, as deleting it through the unique_ptr requires.
MimeAttachment::~MimeAttachment() = default;

QString MimeAttachment::fileName() const
{
    if (!name.isEmpty())
        return name;
    return file ? QFileInfo(file->fileName()).fileName() : QString();
}

bool MimeAttachment::readContent(QByteArray& out, QString& error) const
{
    if (!file || !file->open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "MimeAttachment:" << (file ? file->fileName() : QString())
                             << "cannot be read:" << (file ? file->errorString() : QString());
        // The log names the full path, the user's message only the displayed name.
        error = QCoreApplication::translate("MimeMessage", "The attachment %1 cannot be read.").arg(fileName());
        return false;
    }
    out = file->readAll();
    file->close();
    return true;
}

QByteArray MimeAttachment::extraHeaders() const
{
    return "Content-Disposition: attachment; " + MailEncoding::fileNameParameter(QStringLiteral("filename"), fileName()) + "\r\n";
}

QByteArray MimeAttachment::contentTypeParameters() const
{
    // Starts with ";" because it continues a Content-Type value.
    return "; " + MailEncoding::fileNameParameter(QStringLiteral("name"), fileName());
}
