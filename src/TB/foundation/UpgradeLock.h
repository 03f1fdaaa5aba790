#pragma once

#include <QString>
#include <memory>

namespace TB {

class DBConnection;

// One workstation at a time makes or upgrades the schema of a database: the lock is taken before
// the version is read and held to the end of the upgrade, as the kind offers it
// (DatabaseKind::upgradeLock). A workstation that finds it held waits, saying so, at most for the
// seams' upgradeWaitMs.
class UpgradeLock
{
public:
    explicit UpgradeLock(DBConnection& connection);
    ~UpgradeLock();
    UpgradeLock(const UpgradeLock&) = delete;
    UpgradeLock& operator=(const UpgradeLock&) = delete;

    enum class Attempt { Taken, Held, Failed };
    // One try. Held: another workstation holds the lock (holder: its name, where the server tells
    // it). Failed: error says why, as a sentence.
    Attempt tryTake(QString& holder, QString& error);
    // Tries until the lock is taken, with the notice while another workstation holds it. False
    // when the wait ran out or a try failed (both said in a message) or the user stopped waiting.
    bool take();
    // Lets the lock go. A transaction that is the lock and is still open is rolled back: what is
    // to stay is committed before.
    void release();
    bool isHeld() const { return held; }
    // Whether the lock is the connection's open transaction (a file's write lock), in which the
    // upgrade runs.
    bool isTransaction() const;

private:
    bool openRowConnection(QString& error);
    QString holderName();

    DBConnection& connection;
    // Row: the connection whose open transaction holds the lock row.
    std::unique_ptr<DBConnection> rowConnection;
    bool held = false;
    bool named = false;
};

} // namespace TB
