#include "TB/mailing/MailDelivery.h"

#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "smtp/SmtpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcMailing)

namespace TB {

namespace {

// The exchange itself, on whichever thread runs it.
struct MailExchange
{
    MailServer server;
    const MimeMessage* message = nullptr;
    std::function<void(MailDelivery::Step)> report;
    bool sent = false;
    MailDelivery::Failure failure;
    QString error;

    void run()
    {
        SmtpClient client(server.host, server.port, SmtpClient::ConnectionType(server.connectionType));
        const auto failed = [this, &client] {
            error = client.failureText();
            failure.serverSilent = client.serverDidNotAnswer();
            failure.refusedRecipient = client.refusedRecipient();
        };
        report(MailDelivery::Step::Connecting);
        bool connected = false;
        for (int attempt = 0; attempt < MailDelivery::connectAttempts() && !connected; ++attempt) {
            client.connectToHost();
            connected = client.waitForReadyConnected(server.waitMs);
            if (!connected) {
                qCWarning(lcMailing) << "connection attempt" << attempt + 1 << "failed:" << client.errorText();
                // A server that did not answer, or a fault that another attempt meets again, is
                // not tried again.
                if (client.failedForGood())
                    break;
            }
        }
        if (!connected) {
            failed();
            return;
        }
        report(MailDelivery::Step::LoggingIn);
        client.login(server.user, server.password, SmtpClient::AuthLogin);
        server.password.clear();
        if (!client.waitForAuthenticated(server.waitMs)) {
            qCWarning(lcMailing) << "login failed:" << client.errorText();
            failed();
            return;
        }
        report(MailDelivery::Step::Sending);
        client.sendMail(*message);
        if (!client.waitForMailSent(server.waitMs)) {
            qCWarning(lcMailing) << "sending failed:" << client.errorText();
            failed();
            return;
        }
        client.quit();
        sent = true;
    }
};

} // namespace

MailServer MailServer::of(const Settings& settings)
{
    MailServer server;
    server.host = settings.getSmtpServer();
    server.port = settings.getSmtpPort();
    server.connectionType = settings.getSmtpConnectionType();
    server.user = settings.getSmtpUsername();
    server.password = settings.getSmtpPassword();
    server.waitMs = seam(&Seams::mailWaitMs);
    return server;
}

bool MailDelivery::send(const MailServer& server, const MimeMessage& message, QString& error, Failure* failure,
                        const StepReport& report)
{
    MailExchange exchange;
    exchange.server = server;
    exchange.message = &message;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        exchange.report = [&report](Step step) {
            if (report)
                report(step);
        };
        exchange.run();
    } else {
        // The waits run on a thread of their own while this one delivers its events: the window
        // that sends stays painted and can show that it is busy.
        const MailActivity::Scope inFlight;
        QObject relay;
        exchange.report = [&relay, report](Step step) {
            if (report)
                QMetaObject::invokeMethod(
                    &relay, [report, step] { report(step); }, Qt::QueuedConnection);
        };
        std::unique_ptr<QThread> thread(QThread::create([&exchange] { exchange.run(); }));
        QEventLoop loop;
        // Queued to this thread after the steps' reports: delivered inside exec(), however soon
        // the work ends, and after them.
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        thread->start();
        loop.exec();
        // A quit of the application ends every event loop: the exchange still ends within its
        // waits.
        thread->wait();
    }
    if (failure)
        *failure = exchange.failure;
    if (!exchange.sent)
        error = exchange.error;
    return exchange.sent;
}

MailActivity& MailActivity::instance()
{
    static MailActivity activity;
    return activity;
}

void MailActivity::requestStop()
{
    if (stopping)
        return;
    stopping = true;
    emit stopRequestedNow();
}

MailActivity::Scope::Scope() { ++instance().scopes; }

MailActivity::Scope::~Scope()
{
    MailActivity& activity = instance();
    if (--activity.scopes > 0)
        return;
    activity.stopping = false;
    emit activity.idle();
}

} // namespace TB
