#include "offers/smtpclient.h"

#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace {

CURL *handle(void *curl)
{
    return static_cast<CURL *>(curl);
}

} // namespace

struct SmtpClient::Transfer
{
    const QByteArray *message = nullptr;
    qint64 sent = 0;
    const Progress *progress = nullptr;
    bool stopped = false;
    // What went each way, line by line, for telling which step the server refused.
    QByteArray lastCommand;
    QByteArray lastReply;
    // The last answer that refused something, and the command it refused: after a refusal
    // libcurl says goodbye, and the server's farewell is no cause.
    QByteArray refusal;
    QByteArray refusedCommand;

    static size_t read(char *buffer, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const qint64 left = t->message->size() - t->sent;
        const qint64 n = std::min<qint64>(left, qint64(size * count));
        std::memcpy(buffer, t->message->constData() + t->sent, size_t(n));
        t->sent += n;
        return size_t(n);
    }

    static int progressed(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto *t = static_cast<Transfer *>(self);
        if (*t->progress && !(*t->progress)(t->sent, t->message->size())) {
            t->stopped = true;
            return 1;
        }
        return 0;
    }

    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const QByteArray text = QByteArray(data, qsizetype(size)).trimmed();
        if (type == CURLINFO_HEADER_OUT) {
            t->lastCommand = text.left(text.indexOf(' ') < 0 ? text.size() : 64);
        } else if (type == CURLINFO_HEADER_IN) {
            // A reply of several lines ends with the one whose code has a space after it.
            const QList<QByteArray> lines = text.split('\n');
            t->lastReply = lines.last().trimmed();
            if (t->lastReply.startsWith('4') || t->lastReply.startsWith('5')) {
                t->refusal = t->lastReply;
                t->refusedCommand = t->lastCommand;
            }
        }
        return 0;
    }
};

SmtpClient::SmtpClient(Settings settings)
    : m_settings(std::move(settings))
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
}

SmtpClient::~SmtpClient()
{
    if (m_curl)
        curl_easy_cleanup(handle(m_curl));
}

int SmtpClient::defaultPort(Security security)
{
    switch (security) {
    case Security::Ssl:
        return 465;
    case Security::None:
        return 25;
    case Security::StartTls:
        break;
    }
    return 587;
}

SmtpClient::Result SmtpClient::send(const QString &from, const QStringList &recipients,
                                    const QByteArray &message, const Progress &progress)
{
    const QString host = m_settings.host.trimmed();
    QUrl url;
    url.setScheme(m_settings.security == Security::Ssl ? QStringLiteral("smtps")
                                                       : QStringLiteral("smtp"));
    url.setHost(host, QUrl::StrictMode);
    url.setPort(m_settings.port);
    if (!m_curl || host.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        host.contains(QLatin1Char('/')))
        return {Outcome::InvalidHost,
                QStringLiteral("Az SMTP-kiszolgáló neve hibás: \"%1\"").arg(host),
                {}};
    CURL *curl = handle(m_curl);
    Transfer transfer;
    transfer.message = &message;
    transfer.progress = &progress;

    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray sender = '<' + from.toUtf8() + '>';
    curl_slist *rcpt = nullptr;
    for (const QString &r : recipients)
        rcpt = curl_slist_append(rcpt, ('<' + r.toUtf8() + '>').constData());
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray caFile = m_settings.caFile.toLocal8Bit();

    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     m_settings.security == Security::StartTls ? long(CURLUSESSL_ALL)
                                                               : long(CURLUSESSL_NONE));
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Transfer::read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::progressed);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &Transfer::debug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_settings.timeoutSeconds));
    // A server gone silent in the middle is a lost connection, not a hang.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_settings.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    m_errorBuffer[0] = '\0';
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_slist_free_all(rcpt);
    return outcome(code, transfer);
}

SmtpClient::Result SmtpClient::outcome(int code, const Transfer &transfer) const
{
    const bool refused = !transfer.refusal.isEmpty();
    const QString reply = QString::fromUtf8(refused ? transfer.refusal : transfer.lastReply);
    const QString detail = reply.isEmpty() ? QString::fromUtf8(m_errorBuffer) : reply;
    const QByteArray step = transfer.refusedCommand.toUpper();
    if (code == CURLE_OK && !refused) {
        if (reply.startsWith(QStringLiteral("250")))
            return {Outcome::Sent, QStringLiteral("A kiszolgáló átvette a levelet: %1").arg(reply),
                    reply};
        return {Outcome::Failed,
                QStringLiteral("A kiszolgáló nem igazolta a levél átvételét: %1").arg(detail),
                reply};
    }
    if (transfer.stopped || code == CURLE_ABORTED_BY_CALLBACK)
        return {Outcome::Stopped, QStringLiteral("A küldés megszakítva."), reply};
    if (refused && step.startsWith("RCPT"))
        return {Outcome::RecipientRefused,
                QStringLiteral("A kiszolgáló nem fogadta el a címzettet: %1").arg(reply), reply};
    if (refused && step.startsWith("MAIL"))
        return {Outcome::SenderRefused,
                QStringLiteral("A kiszolgáló nem fogadta el a feladó címét: %1").arg(reply), reply};
    if (code == CURLE_LOGIN_DENIED || (refused && step.startsWith("AUTH")))
        return {Outcome::LoginRefused,
                QStringLiteral("Az SMTP-kiszolgáló nem fogadta el a felhasználónevet vagy a "
                               "jelszót: %1")
                    .arg(detail),
                reply};
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return {Outcome::InvalidHost,
                QStringLiteral("Az SMTP-kiszolgáló neve nem található: %1").arg(m_settings.host),
                reply};
    case CURLE_COULDNT_CONNECT:
        return {Outcome::ConnectionFailed,
                QStringLiteral("Az SMTP-kiszolgáló nem érhető el (%1, %2. port): %3")
                    .arg(m_settings.host)
                    .arg(m_settings.port)
                    .arg(QString::fromUtf8(m_errorBuffer)),
                reply};
    case CURLE_USE_SSL_FAILED:
        return {Outcome::NoTls,
                QStringLiteral("Az SMTP-kiszolgáló nem kínál titkosított kapcsolatot "
                               "(STARTTLS)."),
                reply};
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return {Outcome::UntrustedCertificate,
                QStringLiteral("Az SMTP-kiszolgáló tanúsítványa nem megbízható: %1")
                    .arg(QString::fromUtf8(m_errorBuffer)),
                reply};
    default:
        break;
    }
    if (refused)
        return {Outcome::Failed,
                QStringLiteral("A kiszolgáló elutasította a levelet: %1").arg(reply), reply};
    return {Outcome::ConnectionLost,
            QStringLiteral("Megszakadt a kapcsolat az SMTP-kiszolgálóval, a levél nem ment el: %1")
                .arg(QString::fromUtf8(m_errorBuffer)),
            reply};
}
