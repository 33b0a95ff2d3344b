#include "tests/support/smtpserverfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

QString python()
{
    const QString named = qEnvironmentVariable("PELMORA_TEST_PYTHON");
    return named.isEmpty() ? QStringLiteral("/usr/bin/python3") : named;
}

QString supportFile(const char *name)
{
    return qEnvironmentVariable("PELMORA_TEST_SUPPORT_DIR") + QLatin1Char('/') +
        QLatin1String(name);
}

QJsonObject jsonOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace

SmtpServerFixture::SmtpServerFixture(const QStringList &extraArguments)
{
    QStringList arguments {supportFile("smtpserver.py"), QStringLiteral("--dir"),
                           QDir::cleanPath(m_mail.path())};
    arguments += extraArguments;
    const qsizetype cert = arguments.indexOf(QStringLiteral("--tls-cert"));
    if (cert >= 0)
        arguments.insert(cert + 1, certificate());
    m_process.setStandardErrorFile(m_state.filePath(QStringLiteral("server.err")));
    m_process.start(python(), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(15000);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf("LISTENING ");
        const qsizetype end = out.indexOf('\n', at);
        if (at >= 0 && end > at) {
            m_port = out.mid(at + 10, end - at - 10).trimmed().toInt();
            break;
        }
    }
    if (m_port <= 0) {
        QFile err(m_state.filePath(QStringLiteral("server.err")));
        err.open(QIODevice::ReadOnly);
        qWarning("SMTP server did not start: %s", err.readAll().constData());
    }
}

SmtpServerFixture::~SmtpServerFixture()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

int SmtpServerFixture::accepted() const
{
    return int(QDir(m_mail.path()).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
}

QByteArray SmtpServerFixture::raw(int n) const
{
    QFile file(m_mail.filePath(QStringLiteral("%1.eml").arg(n)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject SmtpServerFixture::envelope(int n) const
{
    QFile file(m_mail.filePath(QStringLiteral("%1.json").arg(n)));
    return file.open(QIODevice::ReadOnly) ? jsonOf(file.readAll()) : QJsonObject();
}

QJsonObject SmtpServerFixture::parsed(int n) const
{
    QProcess parser;
    parser.start(python(),
                 {supportFile("mailparse.py"), m_mail.filePath(QStringLiteral("%1.eml").arg(n))});
    if (!parser.waitForFinished(30000) || parser.exitCode() != 0) {
        qWarning("mailparse failed: %s", parser.readAllStandardError().constData());
        return {};
    }
    return jsonOf(parser.readAllStandardOutput());
}
