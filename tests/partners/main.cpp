/*
 * Resets the global state, then runs the registered tests.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

int main(int argc, char** argv)
{
    resetGlobals();
    return runRegisteredTests(argc, argv);
}
