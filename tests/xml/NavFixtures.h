#pragma once

#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QXmlParseException>
#include <memory>

// Hand-made answers of the tax authority's service (tests/data/nav) and small helpers shared by
// the request and answer tests.
namespace NavFixtures {

inline QString path(const QString& fileName)
{
    return QDir(TestPaths::testDataDir() + QStringLiteral("/nav")).filePath(fileName);
}

// Runs f and returns the message of the parse exception it throws (empty when none is thrown).
template <class F>
QString thrownMessage(F&& f)
{
    try {
        f();
    } catch (QXmlParseException* e) {
        std::unique_ptr<QXmlParseException> owned(e);
        return owned->message();
    }
    return QString();
}

} // namespace NavFixtures
