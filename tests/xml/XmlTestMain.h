#pragma once

// XML test classes register themselves with TB_XML_TEST, in the registry the other test
// executables use (tests/support/TestRegistry.h): an exception from one class fails that
// class only.
#include "TestRegistry.h"

#define TB_XML_TEST(Class) TB_REGISTER_TEST(Class)
