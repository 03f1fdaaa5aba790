/*
 * Finds the network module's library in a list of folders, calls its entry point and hands out the
 * module and its HTTP clients. The first call of networkModule() does the loading, and
 * newHttpClient() goes through it. The outcome is kept for the life of the process, so a failed
 * load is not tried again.
 */
#include "TB/foundation/NetworkAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

namespace TB {

namespace {

const char kModuleFile[] = "tallowbridge-network.so";
const char kEntryPoint[] = "tallowbridgeNetworkModule";

} // namespace

// Folders are tried in order and the first module wins; a problem in an earlier folder is then
// dropped and error stays empty.
NetworkModule* loadNetworkModule(const QStringList& folders, QString& error)
{
    error.clear();
    QStringList problems;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kModuleFile));
        if (!QFileInfo::exists(path))
            continue;
        // Kept loaded for the program's life: its objects live in threads until the end.
        auto* library = new QLibrary(path);
        const auto entry = reinterpret_cast<TbNetworkModuleEntry>(library->resolve(kEntryPoint));
        if (NetworkModule* module = entry ? entry() : nullptr)
            return module;
        // The text is fetched first because the library object is deleted below.
        problems << library->errorString();
        library->unload();
        delete library;
    }
    // No problems here means that no folder held the file at all.
    error = problems.isEmpty()
                ? QCoreApplication::translate("TB::NetworkAccess", "The program's network module %1 is missing from %2.")
                      .arg(QString::fromLatin1(kModuleFile), QDir::toNativeSeparators(folders.join(QStringLiteral(", "))))
                : QCoreApplication::translate("TB::NetworkAccess", "The program's network module cannot be loaded: %1")
                      .arg(problems.join(QStringLiteral("; ")));
    return nullptr;
}

NetworkModule* networkModule(QString* error)
{
    struct Loaded
    {
        NetworkModule* module = nullptr;
        QString error;
    };
    // Only the program's own folders are searched, never the working folder or a library path
    // that the environment could point elsewhere.
    static const Loaded loaded = [] {
        Loaded result;
        const QString programDir = QCoreApplication::applicationDirPath();
        // With the program in /opt/app/bin, the second folder is /opt/app/lib/tallowbridge.
        result.module =
            loadNetworkModule({programDir, QDir::cleanPath(programDir + QStringLiteral("/../lib/tallowbridge"))}, result.error);
        if (!result.module)
            qWarning().noquote() << result.error;
        return result;
    }();
    // Copied on each call, so later callers also learn why the one load failed.
    if (error)
        *error = loaded.error;
    return loaded.module;
}

std::unique_ptr<HttpClient> newHttpClient(QString* error)
{
    NetworkModule* module = networkModule(error);
    return module ? module->newHttpClient() : nullptr;
}

} // namespace TB
