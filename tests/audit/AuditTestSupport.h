#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

// Files of the audit tests: the expected files and the structural schema in tests/data/audit,
// and checks of written files.
namespace AuditFiles {

QString dataPath(const QString& name);
QString structurePath();
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& content);
bool haveXmllint();
// Validates a file against the structural schema of the audit file, or another schema;
// (valid, xmllint's output).
std::pair<bool, QString> validate(const QString& path, const QString& schema = structurePath());
// The texts of the file's elements by path below the root ("szamla/fejlec/szlatipus"), in
// document order; an element that holds elements has no entry of its own.
QMap<QString, QStringList> elementTexts(const QByteArray& xml);

} // namespace AuditFiles
