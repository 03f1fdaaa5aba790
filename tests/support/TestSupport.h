#pragma once

#include "TB/foundation/MessageService.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Records every message box and answers the questions from a queue (the default button when
// the queue is empty).
class MessageRecorder
{
public:
    struct Message
    {
        TB::MessageKind kind;
        QString title;
        QString text;
    };
    MessageRecorder();
    ~MessageRecorder();
    QList<Message> messages;
    QList<int> answers;
    bool contains(const QString& fragment) const;
    QString all() const;
};

// Connection data of one database made for a test; dropped again by the destructor.
class TestDatabase
{
public:
    ~TestDatabase();
    QString driver;
    QString host;
    int port = 0;
    QString name;
    QString user;
    QString password;

    // Opens the program's main connection on it.
    bool openMain(QString& error) const;
    QSqlDatabase adminConnection() const;

    // A fresh, empty database of the driver, or null with the reason (no server configured).
    static std::unique_ptr<TestDatabase> create(const QString& driver, QString& skipReason);
    static QStringList drivers();
    // The same, brought to the current schema and opened as the main connection.
    static std::unique_ptr<TestDatabase> createCurrent(const QString& driver, QString& skipReason); // QSQLITE first, then the servers the environment names

private:
    QTemporaryDir dir;
    QString adminName;
};

// Points HOME and the cipher key file at a fresh folder for the lifetime of the object.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QByteArray oldHome;
};

// Adds a "driver" column with one row per database kind the tests can reach (skips the test
// when serversOnly is set and no server runs).
void addDriverRows(bool serversOnly = false);

// Resets the process-wide state that start-up and the tests change.
void resetGlobals();

// Brings the main connection's database to the given version by running the chain's scripts.
bool runChainTo(int major, int minor, QString& error);
