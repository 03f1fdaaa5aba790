#pragma once

#include <QObject>
#include <QString>
#include <functional>

class MimeMessage;

namespace TB {

class Settings;

// The mail server a mail goes through: the company's settings, or the values a form holds.
struct MailServer
{
    QString host;
    int port = 25;
    int connectionType = 0; // SmtpClient::ConnectionType
    QString user;
    QString password;
    // Each wait of the exchange: a connection attempt, the login, the transfer.
    int waitMs = 30000;

    // The server of the settings, with the wait of the mail seam; the password as it deciphers.
    static MailServer of(const Settings& settings);
};

// One mail's exchange with its server: up to connectAttempts() connection attempts (one when
// another could not go otherwise), the login and the transfer, each waited for at most waitMs.
// Called on the GUI thread, the exchange runs on a thread of its own while this one delivers its
// events, and counts as mail in flight (MailActivity); the caller keeps its window from acting
// meanwhile (BusyWindow). Elsewhere it runs where it is called. Never call it inside a
// transaction.
class MailDelivery
{
public:
    enum class Step { Connecting, LoggingIn, Sending };
    static int connectAttempts() { return 3; }

    // Told each step as it begins, on the calling thread.
    using StepReport = std::function<void(Step step)>;

    // What made a send fail, besides its sentence: the server did not answer within its wait,
    // or it refused one recipient address (which the others would not meet).
    struct Failure
    {
        bool serverSilent = false;
        QString refusedRecipient;
    };

    // True when the server accepted the mail; false with the reason as the user reads it.
    static bool send(const MailServer& server, const MimeMessage& message, QString& error, Failure* failure = nullptr,
                     const StepReport& report = {});
};

// Mail in flight on this workstation, for the quit of the program. Each mail, and each action
// that sends mails and tells their outcome, holds a Scope from before its first mail until its
// outcome was told. A quit meanwhile asks first; when the user agrees, the runs stop after the
// mail in hand (stopRequested) and the program quits once the last scope has ended (idle). Lives
// on the GUI thread.
class MailActivity : public QObject
{
    Q_OBJECT

public:
    static MailActivity& instance();

    bool busy() const { return scopes > 0; }
    // Asked by the quit: the runs of mails end after the mail in hand.
    void requestStop();
    bool stopRequested() const { return stopping; }

    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

Q_SIGNALS:
    // The quit asked the runs to stop: a window that shows its run says so.
    void stopRequestedNow();
    // The last scope has ended.
    void idle();

private:
    MailActivity() = default;
    int scopes = 0;
    bool stopping = false;
};

} // namespace TB
