#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// An e-mail as the SMTP server is handed it: headers in 7-bit ASCII, the names and the subject
// as UTF-8 encoded words, the text and every attachment in base64. Nothing a user types ever
// reaches a header raw, so no name or subject can add a header of its own.
namespace mime {

struct Attachment
{
    QString fileName;
    QByteArray contentType; // "application/pdf"
    QByteArray data;
};

struct Message
{
    QString fromName;
    QString fromAddress;
    QString toName;
    QString toAddress;
    QString subject;
    QString text;
    QList<Attachment> attachments;
};

// An address SMTP can carry as it is: local@domain, ASCII, no spaces, quotes, angle brackets
// or control characters, a domain of dot-separated labels.
bool validAddress(const QString &address);

// What is wrong with the message before it is sent (Hungarian), empty when nothing is.
QString problem(const Message &message);

// The whole message, lines ending in CRLF. `messageId` is the part before "@" of its
// Message-ID (the sender's domain follows it).
QByteArray compose(const Message &message, const QDateTime &when, const QByteArray &messageId);

// A header text as UTF-8 encoded words where it needs them, line breaks and other control
// characters turned into spaces first.
QByteArray encodedWords(const QString &text);

} // namespace mime
