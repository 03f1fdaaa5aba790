/*
 * Gives folder paths fixed at compile time by the macros TB_SOURCE_DIR and TB_RUNTIME_DIR.
 */
#include "TestPaths.h"

namespace TestPaths {

QString sourceDir() { return QStringLiteral(TB_SOURCE_DIR); }

QString runtimeDir() { return QStringLiteral(TB_RUNTIME_DIR); }

QString testDataDir() { return QStringLiteral(TB_SOURCE_DIR "/tests/data"); }

} // namespace TestPaths
