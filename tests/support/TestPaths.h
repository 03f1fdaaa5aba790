#pragma once

#include <QString>

// The folders of the checkout and of the build the tests come from. Only TestPaths.cpp is
// compiled with them, so that the other test files compile the same in every checkout and a
// compiler cache shared by several checkouts serves them.
namespace TestPaths {

// The checkout (scripts/, sql/, templates/).
QString sourceDir();
// The programs and their data files (build/bin).
QString runtimeDir();
// tests/data of the checkout.
QString testDataDir();

} // namespace TestPaths
