/*
 * Passes the command line to the registered tests and exits with their result.
 */
#include "TestRegistry.h"

int main(int argc, char** argv)
{
    return runRegisteredTests(argc, argv);
}
