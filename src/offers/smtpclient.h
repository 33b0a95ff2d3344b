#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Sends messages to the agency's SMTP server over libcurl. The connection made for the first
// message serves the next ones of the same run. A message counts as sent only when the server
// has accepted the whole of it (its answer to the end of the data): anything less is a failure
// with the cause named.
//
// The calls block, so a window makes them off its own thread.
class SmtpClient
{
public:
    enum class Security { StartTls, Ssl, None };

    struct Settings
    {
        QString host;
        int port = 587;
        Security security = Security::StartTls;
        QString user; // empty: no login
        QString password;
        // A CA certificate file trusted besides the system's store (an office's own CA).
        QString caFile;
        int timeoutSeconds = 30;
    };

    enum class Outcome {
        Sent,
        InvalidHost, // the name is empty, malformed or cannot be resolved
        ConnectionFailed, // refused, or no greeting
        NoTls, // STARTTLS asked for and not offered
        UntrustedCertificate,
        LoginRefused,
        SenderRefused,
        RecipientRefused,
        ConnectionLost, // dropped or silent in the middle
        Stopped, // the progress callback said stop
        Failed, // any other answer that was no acceptance
    };

    struct Result
    {
        Outcome outcome = Outcome::Sent;
        QString message; // what happened, Hungarian, naming the cause
        QString reply; // the server's last answer, as it gave it
        bool ok() const { return outcome == Outcome::Sent; }
    };

    // Bytes of the message sent so far and its size; returns false to stop.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    explicit SmtpClient(Settings settings);
    ~SmtpClient();
    SmtpClient(const SmtpClient &) = delete;
    SmtpClient &operator=(const SmtpClient &) = delete;

    // The default port of each security: 587, 465, 25.
    static int defaultPort(Security security);

    Result send(const QString &from, const QStringList &recipients, const QByteArray &message,
                const Progress &progress = {});

private:
    struct Transfer;
    Result outcome(int code, const Transfer &transfer) const;

    Settings m_settings;
    void *m_curl = nullptr;
    char m_errorBuffer[256] = {};
};
