#include "offers/mimemessage.h"
#include "offers/smtpclient.h"
#include "tests/support/smtpserverfixture.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QtTest>

// Offers go out through a real SMTP server: what a buyer's mail program reads is what was
// written, and nothing counts as sent that the server did not accept whole.
class TestSmtpClient : public QObject
{
    Q_OBJECT

    static SmtpClient::Settings plain(const SmtpServerFixture &server)
    {
        SmtpClient::Settings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.security = SmtpClient::Security::None;
        s.timeoutSeconds = 10;
        return s;
    }
    static mime::Message offer()
    {
        mime::Message m;
        m.fromName = QStringLiteral("Pelmora Ingatlaniroda, \"Győr\"");
        m.fromAddress = QStringLiteral("iroda@pelmora.hu");
        m.toName = QStringLiteral("Őri Árpád");
        m.toAddress = QStringLiteral("arpad.ori@example.hu");
        // A line break in a subject must never start a header of its own.
        m.subject = QStringLiteral("Ajánlat: ÉK-12, ÉK-13\r\nBcc: titok@example.hu");
        m.text = QStringLiteral("Tisztelt Őri Árpád!\n\nÁrvíztűrő tükörfúrógép.\n.\nÜdvözlettel");
        m.attachments
            << mime::Attachment {QStringLiteral("ÉK-12 exposé.pdf"), "application/pdf",
                                 QByteArray("%PDF-1.4\0\r\n\xff", 12).repeated(300)}
            << mime::Attachment {
                   QStringLiteral(
                       "ÉK-13 hosszú nevű exposé, Győr-Moson-Sopron vármegye, Öttevény.pdf"),
                   "application/pdf", QByteArray("%PDF-1.7 masodik")};
        return m;
    }
    static QByteArray composed(const mime::Message &m)
    {
        return mime::compose(m, QDateTime(QDate(2026, 12, 10), QTime(9, 30)), "ajanlat-1");
    }

private slots:
    void addressesAndHeaders()
    {
        for (const char *good : {"a@b.hu", "kiss.anna+ajanlat@iroda-1.example.com"})
            QVERIFY2(mime::validAddress(QString::fromUtf8(good)), good);
        for (const char *bad :
             {"", "anna", "anna@", "@b.hu", "a b@c.hu", "a@b", "a@b.hu\r\nBcc: x@y.hu", "<a@b.hu>",
              "a@-b.hu", "árpád@b.hu", "a..b@c.hu"})
            QVERIFY2(!mime::validAddress(QString::fromUtf8(bad)), bad);
        mime::Message m = offer();
        QVERIFY(mime::problem(m).isEmpty());
        m.toAddress.clear();
        QVERIFY(mime::problem(m).contains(QStringLiteral("címzett")));
        m.toAddress = QStringLiteral("nem cím");
        QVERIFY(mime::problem(m).contains(QStringLiteral("hibás")));

        const QByteArray raw = composed(offer());
        // Headers and all: 7-bit, no line longer than the standard allows.
        for (const QByteArray &line : raw.split('\n')) {
            QVERIFY2(line.size() <= 78, line.constData());
            for (const char c : line)
                QVERIFY(uchar(c) < 0x80);
        }
        QVERIFY(!raw.contains("\r\nBcc:"));
        QCOMPARE(mime::encodedWords(QStringLiteral("plain =?x?= text")).left(10),
                 QByteArray("=?UTF-8?B?"));
    }

    // The message as the buyer's mail program reads it, twice over one connection.
    void messageArrivesWhole()
    {
        SmtpServerFixture server;
        QVERIFY(server.isListening());
        SmtpClient client(plain(server));
        const mime::Message m = offer();
        qint64 lastDone = 0;
        const SmtpClient::Result sent =
            client.send(m.fromAddress, {m.toAddress}, composed(m), [&](qint64 done, qint64) {
                lastDone = done;
                return true;
            });
        QVERIFY2(sent.ok(), qPrintable(sent.message));
        QVERIFY(sent.reply.startsWith(QStringLiteral("250")));
        QCOMPARE(lastDone, composed(m).size());
        mime::Message second = m;
        second.subject = QString(200, QChar(0x0151)); // long, folded over several words
        second.attachments.clear();
        QVERIFY(client.send(m.fromAddress, {m.toAddress}, composed(second)).ok());
        QCOMPARE(server.accepted(), 2);

        const QJsonObject read = server.parsed(1);
        QCOMPARE(read.value(QStringLiteral("defects")).toArray().size(), 0);
        QCOMPARE(read.value(QStringLiteral("from")).toString(),
                 QStringLiteral("\"Pelmora Ingatlaniroda, \\\"Győr\\\"\" <iroda@pelmora.hu>"));
        QCOMPARE(read.value(QStringLiteral("to")).toString(),
                 QStringLiteral("Őri Árpád <arpad.ori@example.hu>"));
        QCOMPARE(read.value(QStringLiteral("subject")).toString(),
                 QStringLiteral("Ajánlat: ÉK-12, ÉK-13 Bcc: titok@example.hu"));
        QVERIFY(!read.value(QStringLiteral("headers")).toArray().contains(QStringLiteral("Bcc")));
        QCOMPARE(read.value(QStringLiteral("message_id")).toString(),
                 QStringLiteral("<ajanlat-1@pelmora.hu>"));
        // The text travels with the standard's CRLF line ends.
        QCOMPARE(
            read.value(QStringLiteral("text")).toString().replace(u"\r\n"_qs, u"\n"_qs).trimmed(),
            m.text);
        const QJsonArray files = read.value(QStringLiteral("attachments")).toArray();
        QCOMPARE(files.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QJsonObject file = files[i].toObject();
            QCOMPARE(file.value(QStringLiteral("filename")).toString(), m.attachments[i].fileName);
            QCOMPARE(file.value(QStringLiteral("type")).toString(),
                     QStringLiteral("application/pdf"));
            QCOMPARE(
                QByteArray::fromBase64(file.value(QStringLiteral("data")).toString().toLatin1()),
                m.attachments[i].data);
        }
        QCOMPARE(server.envelope(1).value(QStringLiteral("to")).toArray(),
                 (QJsonArray {QStringLiteral("arpad.ori@example.hu")}));
        QCOMPARE(server.parsed(2).value(QStringLiteral("subject")).toString(), second.subject);
    }

    // STARTTLS with the office's own CA and a login; TLS from the start; and what each
    // refusal says.
    void encryptedWithLogin()
    {
        SmtpServerFixture server({QStringLiteral("--tls-cert"), QStringLiteral("--login"),
                                  QStringLiteral("iroda:Titok-42")});
        QVERIFY(server.isListening());
        SmtpClient::Settings s = plain(server);
        s.security = SmtpClient::Security::StartTls;
        s.user = QStringLiteral("iroda");
        s.password = QStringLiteral("rossz");
        s.caFile = server.certificate();
        const mime::Message m = offer();
        SmtpClient::Result result = SmtpClient(s).send(m.fromAddress, {m.toAddress}, composed(m));
        QCOMPARE(result.outcome, SmtpClient::Outcome::LoginRefused);
        QVERIFY2(result.message.contains(QStringLiteral("jelszót")), qPrintable(result.message));

        s.password = QStringLiteral("Titok-42");
        SmtpClient::Settings untrusted = s;
        untrusted.caFile.clear();
        result = SmtpClient(untrusted).send(m.fromAddress, {m.toAddress}, composed(m));
        QCOMPARE(result.outcome, SmtpClient::Outcome::UntrustedCertificate);
        QCOMPARE(server.accepted(), 0);

        result = SmtpClient(s).send(m.fromAddress, {m.toAddress}, composed(m));
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(server.accepted(), 1);

        SmtpServerFixture ssl({QStringLiteral("--tls-cert"), QStringLiteral("--ssl")});
        QVERIFY(ssl.isListening());
        SmtpClient::Settings direct = plain(ssl);
        direct.security = SmtpClient::Security::Ssl;
        direct.caFile = ssl.certificate();
        result = SmtpClient(direct).send(m.fromAddress, {m.toAddress}, composed(m));
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(ssl.accepted(), 1);

        SmtpServerFixture cleartext;
        SmtpClient::Settings wantsTls = plain(cleartext);
        wantsTls.security = SmtpClient::Security::StartTls;
        result = SmtpClient(wantsTls).send(m.fromAddress, {m.toAddress}, composed(m));
        QCOMPARE(result.outcome, SmtpClient::Outcome::NoTls);
        QCOMPARE(cleartext.accepted(), 0);
    }

    // Nothing that the server did not accept whole counts as sent.
    void faultsSendNothing()
    {
        const mime::Message m = offer();
        SmtpServerFixture refusing({QStringLiteral("--refuse"), m.toAddress});
        SmtpClient::Result result =
            SmtpClient(plain(refusing)).send(m.fromAddress, {m.toAddress}, composed(m));
        QCOMPARE(result.outcome, SmtpClient::Outcome::RecipientRefused);
        QVERIFY2(result.message.contains(QStringLiteral("550")), qPrintable(result.message));
        QCOMPARE(refusing.accepted(), 0);

        SmtpServerFixture dropping({QStringLiteral("--drop-in-data")});
        result = SmtpClient(plain(dropping)).send(m.fromAddress, {m.toAddress}, composed(m));
        QVERIFY(!result.ok());
        QCOMPARE(result.outcome, SmtpClient::Outcome::ConnectionLost);
        QCOMPARE(dropping.accepted(), 0);

        SmtpServerFixture stopped;
        result = SmtpClient(plain(stopped))
                     .send(m.fromAddress, {m.toAddress}, composed(m),
                           [](qint64 done, qint64) { return done == 0; });
        QCOMPARE(result.outcome, SmtpClient::Outcome::Stopped);
        QCOMPARE(stopped.accepted(), 0);

        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        SmtpClient::Settings down;
        down.host = QStringLiteral("127.0.0.1");
        down.port = closed.serverPort();
        down.security = SmtpClient::Security::None;
        closed.close();
        result = SmtpClient(down).send(m.fromAddress, {m.toAddress}, composed(m));
        QCOMPARE(result.outcome, SmtpClient::Outcome::ConnectionFailed);
        down.host = QStringLiteral("rossz név/x");
        QCOMPARE(SmtpClient(down).send(m.fromAddress, {m.toAddress}, composed(m)).outcome,
                 SmtpClient::Outcome::InvalidHost);
    }
};

QTEST_GUILESS_MAIN(TestSmtpClient)
#include "test_smtpclient.moc"
