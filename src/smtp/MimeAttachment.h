#pragma once

#include "smtp/MimePart.h"

#include <memory>

class QFile;

// A file sent as an attachment, read when the message is sent. The part takes over the file
// object. The name shown to the recipient is the given one, or the file's own name when empty.
class MimeAttachment : public MimePart
{
public:
    MimeAttachment(QFile* file, const QString& name = QString());
    ~MimeAttachment() override;

    QString fileName() const;

protected:
    bool readContent(QByteArray& out, QString& error) const override;
    QByteArray extraHeaders() const override;
    QByteArray contentTypeParameters() const override;

private:
    std::unique_ptr<QFile> file;
    QString name;
};
