#pragma once

#include "TestSupport.h"

#include "SharedDatabases.h"

#include <QString>

// The item master tests' databases: the shared ones, with the tables of the item master and of
// what its articles refer to emptied, and the reference rows the articles point to.
namespace Items {

using SharedDatabases::actAs;
using SharedDatabases::db;
using SharedDatabases::exec;
using SharedDatabases::insert;
using SharedDatabases::rows;
using SharedDatabases::stampTime;
using SharedDatabases::value;

// False (the test skipped or failed) when that kind cannot be reached; emptied false keeps
// what earlier cases stored.
bool useDatabase(const QString& driver, bool emptied = true);

int partner(const QString& name, int type = 1);
int group(const QString& name, int function = 0);
int groupType(const QString& name, int groupId);
int vat(const QString& name, double percentage);
int property(const QString& name, int type);

} // namespace Items
