#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server (aiosmtpd, run with the interpreter PELMORA_TEST_PYTHON names) on
// 127.0.0.1 at a free port, for the length of one test. It keeps every message it accepts;
// extra arguments stage the rest: "--login user:password", "--tls-cert" (the PEM it makes, to
// speak STARTTLS, or TLS from the start with "--ssl"), "--refuse ADDRESS", "--drop-in-data".
class SmtpServerFixture
{
public:
    explicit SmtpServerFixture(const QStringList &extraArguments = {});
    ~SmtpServerFixture();

    bool isListening() const { return m_port > 0; }
    int port() const { return m_port; }
    // The certificate the server made with "--tls-cert", to trust as the office's CA.
    QString certificate() const { return m_state.filePath(QStringLiteral("server.pem")); }
    // How many messages it accepted.
    int accepted() const;
    // The accepted message n (from 1) as Python's e-mail parser reads it, and its envelope.
    QJsonObject parsed(int n) const;
    QJsonObject envelope(int n) const;
    QByteArray raw(int n) const;

private:
    QTemporaryDir m_mail;
    QTemporaryDir m_state;
    QProcess m_process;
    int m_port = 0;
};
